#include "battle/actuator/BulletManager.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>

#include "assets/objectpool/ObjectPoolManager.h"
#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/BulletBombController.h"
#include "battle/actuator/BulletParentBaseController.h"
#include "battle/actuator/BulletRecordRoom.h"
#include "battle/actuator/BulletTouchTaker.h"
#include "battle/field/CreateParamRoom.h"
#include "battle/field/InPlaceWalk.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/ObjectManager.h"
#include "data/master/SkillRecords.h"
#include "engine/core/Debug.h"
#include "engine/core/GuidText.h"
#include "engine/core/KeptLinks.h"
#include "engine/core/World.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "framework/input/TouchManager.h"
#include "framework/utility/MathUtils.h"
#include "engine/json/JsonUtility.h"
#include "engine/json/JsonWriteInto.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/BattlePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

using Battle::EnemyBaseController;
using Framework::Utility::ObjectPool::ObjectPoolManager;

namespace {
// The kinds that start moving at once instead of appearing: the bomb, the penetrator, the
// explosion and the target penetrator's child fly off with no target; the diffusion penetrator
// follows the ball in play.
constexpr ObjectID kDiffusionPenetrator = ObjectID(27);
constexpr ObjectID kMovesAtOnce[] = {ObjectID(37), ObjectID(41), ObjectID(82), ObjectID(158)};

// The kind at `index` of the owner's bullets in the pools' tables; Invalid, with `error` logged,
// when there is none.
template <class OwnerID>
ObjectID BulletKindOf(OwnerID owner, int32_t index, const char* error) {
    const ObjectPoolManager* pools = ObjectPoolManager::Instance();
    const ObjectID kind = pools ? pools->GetBulletObjectID(owner, index) : ObjectID::Invalid;
    if (kind == ObjectID::Invalid) Engine::Debug::LogError(error);
    return kind;
}

// The record a creation sends, kept on the thread from one creation to the next so that its
// texts keep their storage; a creation made while another is sent (a parent's children, made
// in its set-up) takes an inner one.
struct KeptRecord {
    BulletCreateParam record;
    bool inUse = false;
    std::unique_ptr<KeptRecord> inner;
};

class RecordLease {
public:
    // The creator's record, or one marked as none; copied over the kept one's storage.
    explicit RecordLease(const BulletCreateParam* param) : lease_(Kept()) {
        static const BulletCreateParam kNone = [] {
            BulletCreateParam none;
            none.IsNullData = true;
            return none;
        }();
        lease_.link().record = param ? *param : kNone;
    }
    BulletCreateParam& record() { return lease_.link().record; }

private:
    static KeptRecord& Kept() {
        thread_local KeptRecord kept;
        return kept;
    }
    Engine::LinkLease<KeptRecord> lease_;
};
}  // namespace

BulletManager::BulletManager(Engine::World& world) : world_(world) {
    ObjectTypeManagers::Set(world_, ObjectTypeID::Bullet, this);
    // The passes copy the lists each time; room for a busy field up front keeps them from
    // growing during a battle.
    lists_.reserve(64);
    tempLists_.reserve(64);
    removeLists_.reserve(16);
    tempRemoveLists_.reserve(16);
}

BulletManager::~BulletManager() {
    ObjectTypeManagers::Clear(world_, ObjectTypeID::Bullet, this);
    if (!listening_) return;
    Engine::World::Scope scope(world_);
    if (auto* touch = Framework::Touch::TouchManager::Instance()) touch->OnTouchEvent -= touchHandler_;
}

void BulletManager::ListenToTouches() {
    // The touch input is the application's, made long before a battle: one look is enough.
    if (listening_ || lookedForTouches_) return;
    lookedForTouches_ = true;
    auto* touch = Framework::Touch::TouchManager::Instance();
    if (!touch) return;
    touchHandler_ = Engine::Delegate<void(Framework::Touch::TouchParameter&)>(
        [this](Framework::Touch::TouchParameter& t) { OnTouchEvent(t); });
    touch->OnTouchEvent += touchHandler_;
    listening_ = true;
}

BulletManager* BulletManager::Of(Engine::World& world) {
    // Asked every frame: the manager is nearly always of this very class, which a type
    // comparison confirms without the cast's walk of the bases.
    ObjectTypeManager* manager = ObjectTypeManagers::Get(world, ObjectTypeID::Bullet);
    if (manager && typeid(*manager) == typeid(BulletManager)) return static_cast<BulletManager*>(manager);
    return dynamic_cast<BulletManager*>(manager);
}

bool BulletManager::IsMyTurn() const { return AppNetworkManager::Of(world_).IsMyTurn(); }

// --- creation ----------------------------------------------------------------------------------

void BulletManager::CreateBullet(PlayerSkillID skillID, int32_t index, const Engine::Vector3& position,
                                 const Engine::Vector3& rotation, const BulletCreateParam* param) {
    if (!IsMyTurn()) return;
    const ObjectID kind = BulletKindOf(skillID, index, "BulletManager:CreateBullet:不正なPlayerSkillIDです。Bullet生成に失敗しました。");
    if (kind == ObjectID::Invalid) return;
    RecordLease lease(param);
    BulletCreateParam& record = lease.record();
    if (record.ShooterType == static_cast<int32_t>(BulletShooterType::None)) {
        record.ShooterType = static_cast<int32_t>(BulletShooterType::PlayerSkill);
    }
    record.ShooterSubID = static_cast<uint32_t>(skillID);
    Entry(kind, position, rotation, record);
}

void BulletManager::CreateBullet(ObjectID enemyExtraObjectID, int32_t index, const Engine::Vector3& position,
                                 const Engine::Vector3& rotation, const BulletCreateParam& param) {
    if (!IsMyTurn()) return;
    const ObjectID kind = BulletKindOf(enemyExtraObjectID, index, "BulletManager:CreateBullet:不正なObjectIDです。Bullet生成に失敗しました。");
    if (kind == ObjectID::Invalid) return;
    RecordLease lease(&param);
    BulletCreateParam& record = lease.record();
    record.ShooterType = static_cast<int32_t>(BulletShooterType::EnemyExtra);
    record.ShooterSubID = static_cast<uint32_t>(enemyExtraObjectID);
    Entry(kind, position, rotation, record);
}

void BulletManager::CreateBulletBySkill(int32_t enemySkillID, int32_t index, const Engine::Vector3& position,
                                        const Engine::Vector3& rotation, const BulletCreateParam& param) {
    CreateBullet(static_cast<EnemySkillID>(enemySkillID), index, position, rotation, &param);
}

void BulletManager::CreateBullet(EnemySkillID enemySkillID, int32_t index, const Engine::Vector3& position,
                                 const Engine::Vector3& rotation, const BulletCreateParam* param) {
    if (!IsMyTurn()) return;
    const ObjectID kind = BulletKindOf(enemySkillID, index, "BulletManager:CreateBullet:不正なEnemySkillIDです。Bullet生成に失敗しました。");
    if (kind == ObjectID::Invalid) return;
    RecordLease lease(param);
    BulletCreateParam& record = lease.record();
    record.ShooterType = static_cast<int32_t>(BulletShooterType::EnemySkill);
    record.ShooterSubID = static_cast<uint32_t>(enemySkillID);
    Entry(kind, position, rotation, record);
}

void BulletManager::Create(ObjectID objectID, const Engine::Vector3& position, const Engine::Vector3& rotaion,
                           const BulletCreateParam& param) {
    Entry(objectID, position, rotaion, param);
}

void BulletManager::Entry(ObjectID objectID, const Engine::Vector3& position, const Engine::Vector3& rotation,
                          const BulletCreateParam& param) {
    ObjectManager* registry = ObjectManager::Instance();
    if (!registry) {
        Engine::Debug::LogError("BulletManager:Entry: no object registry; bullet " +
                                std::to_string(static_cast<int32_t>(objectID)) + " is not made");
        return;
    }
    // Written into this thread's kept line, which the creation copies.
    thread_local Engine::JsonUtility::KeptJsonLine keptBulletParam;
    Engine::JsonUtility::KeptJsonLease line(keptBulletParam);
    registry->Entry(objectID, ObjectTypeID::Bullet, position, rotation, 0, line.Write(param));
}

// --- set-up from the creation event ------------------------------------------------------------

bool BulletManager::ReadCreateParam(const std::optional<std::string>& text, std::any& param, std::string& why) const {
    std::any room = std::move(param);
    param.reset();
    if (!text || text->empty()) return true;
    // The last records read, by their text: a ball laying bullets on its way sends the same
    // record for each, and reading one is a function of its text alone.
    struct Known {
        std::string text;
        BulletCreateParam record;
    };
    thread_local std::array<Known, 4> known;
    thread_local size_t next = 0;
    for (const Known& k : known) {
        if (!k.text.empty() && k.text == *text) {
            HoldParam(param, room, k.record);
            return true;
        }
    }
    // Read into the slot it will be known by, over the room of the record it held. A slot too
    // small grows every slot to the longest record yet (and a Guid's text), so that a later
    // battle, whose records take the slots in another order, finds room in each.
    Known& slot = known[next % known.size()];
    if (slot.text.capacity() < text->size() || slot.record.GuidString.capacity() < Engine::GuidText::kLength) {
        const size_t longest = std::max(text->size(), slot.text.capacity());
        for (Known& k : known) {
            k.text.reserve(longest);
            k.record.GuidString.reserve(Engine::GuidText::kLength);
        }
    }
    slot.text.clear();
    if (!ReadBulletCreateParam(*text, slot.record, why)) return false;
    ++next;
    slot.text = *text;
    HoldParam(param, room, slot.record);
    return true;
}

void BulletManager::SetUpObject(ObjectBaseController& object, const std::any& param, bool /*isResume*/) {
    auto* bullet = dynamic_cast<BulletBaseController*>(&object);
    const auto* p = std::any_cast<BulletCreateParam>(&param);
    // A pooled bullet forgets the object its last record named.
    if (bullet) bullet->CreatorGuid.reset();
    if (bullet && p) {
        bullet->ShooterType = static_cast<BulletShooterType>(p->ShooterType);
        bullet->ShooterSubID = p->ShooterSubID;
    }
    if (bullet && p && !p->IsNullData) {
        bullet->SetEntryBallSkillID(p->EntryBallSkillID);
        bullet->SetEntrySkillEffectID(p->SkillTableID);
        bullet->SetEnemyTurnSkillTableID(p->EnemyTurnSkillTableID);
        BulletAttackSources sources;
        if (const auto* director = world_.Find<Network::Ports::IBattleDirector>()) {
            sources.unionVorchAttribute = director->unionVorchAttribute();
            sources.unionVorchAttackPower = director->unionVorchAttackPower();
        }
        // A bullet of a special ball falls back on its move's effect; one of no move has none.
        if (const auto& effect = bullet->SpecialMoveEffect()) {
            sources.specialMoveAttribute = static_cast<int32_t>(effect->attribute);
            sources.specialMovePower = effect->power;
        }
        const BulletAttack attack = DecideBulletAttack(*p, object.objectID, sources);
        bullet->attributeID = static_cast<AttributeID>(attack.attribute);
        bullet->attackPower = attack.attackPower;
        bullet->delayTime = p->DelayTime;
        bullet->isEnemy = p->IsEnemy;
        bullet->leftTime = p->LeftTime;
        bullet->ResourceID = p->ResourceID;
        // A body new to this battle takes the room a gone one left, as a reused one has its own.
        BulletRecordRoom::Fit(*bullet->BulletParameter, *p, dynamic_cast<BulletParentBaseController*>(bullet) != nullptr);
        bullet->BulletParameter = *p;
        CurrentBulletObjectID = p->IsSkillItem ? object.objectID : ObjectID{};
        Engine::Guid guid;
        ObjectManager* registry = ObjectManager::Instance();
        // A malformed Guid names no object.
        const bool named = !p->GuidString.empty() && Engine::Guid::TryParse(p->GuidString, guid);
        bullet->CreatorGuid = named ? std::optional<Engine::Guid>(guid) : std::nullopt;
        ObjectBaseController* found = named && registry ? registry->FindObject(guid) : nullptr;
        if (found && bullet->guidUseKind == GuidUseKindType::AddChild) found->AddChild(bullet);
        switch (BulletLinkOf(object.objectID)) {
            case BulletLink::BaseScale: {
                const float s = p->Scale;
                // A bomb swells to its scale; any other kind takes it at once.
                if (auto* bomb = dynamic_cast<BulletBombController*>(bullet)) {
                    bomb->SetBaseScale(s);
                } else {
                    object.transform()->set_localScale(Engine::Vector3(s, s, s));
                }
                break;
            }
            case BulletLink::ParentObject:
                if (found) bullet->SetParentObject(found);
                break;
            case BulletLink::DeckAttack:
                if (auto* enemy = dynamic_cast<EnemyBaseController*>(found);
                    enemy && bullet->guidUseKind == GuidUseKindType::EnemyParamUse) {
                    enemy->deckAttackBullet = bullet->guid();
                    bullet->EntryDeckAttack(*enemy);
                }
                break;
            case BulletLink::None: break;
        }
    }
    Add(object);
}

// --- the list ----------------------------------------------------------------------------------

void BulletManager::Add(ObjectBaseController& object) {
    ObjectTypeManager::Add(object);
    auto* bullet = dynamic_cast<BulletBaseController*>(&object);
    if (!bullet) {
        Engine::Debug::LogError("BulletManager:Add: object " + std::to_string(static_cast<int32_t>(object.objectID)) +
                                " is not a bullet; it is not stepped");
        return;
    }
    if (bullet->listed_) return;
    // The bullet acts for the skill effect it was made for, under the skill's effect type, and
    // looks up special move effects under the turn card's move.
    if (const Master::PlayerSkillEffect* effect = bullet->PlayerSkillEffect()) {
        const uint32_t id = effect->Id;
        const uint32_t type = effect->EffectType;
        bullet->SetEntrySkillEffectID(id);
        // A type the master data does not know counts as none.
        const bool known = type <= static_cast<uint32_t>(SkillEffectTypeID::Buff_Passive);
        if (!known) {
            Engine::Debug::LogError("BulletManager:Add: skill effect " + std::to_string(id) + " has an unknown effect type " +
                                    std::to_string(type));
        }
        bullet->skillEventCheck.set_SkillTEffectypeID(known ? static_cast<SkillEffectTypeID>(type) : SkillEffectTypeID::Invalid);
    }
    const auto* director = world_.Find<Network::Ports::IBattleDirector>();
    const auto* quest = world_.Find<Network::Ports::IQuestData>();
    if (director && quest) {
        if (const auto move = quest->SpecialMoveIdOfCard(director->cardIndex())) {
            if (const auto effect = quest->SpecialMoveEffectOf(*move)) bullet->SetEntryBallSkillID(effect->id);
        }
    }
    bullet->InitResource();
    Start(*bullet);
    InPlaceWalk<BulletBaseController>::BeforeChange(lists_, tempLists_, stepping_);
    lists_.emplace_back(bullet);
    bullet->listed_ = true;
    bullet->removeRequested_ = false;
}

void BulletManager::Start(BulletBaseController& bullet) {
    if (bullet.objectID == kDiffusionPenetrator) {
        // With no ball in play it neither moves nor appears.
        const BallManager* balls = BallManager::Instance();
        if (BallBaseController* ball = balls ? balls->CurrentBallController() : nullptr) bullet.Move(ball->transform());
        return;
    }
    if (std::find(std::begin(kMovesAtOnce), std::end(kMovesAtOnce), bullet.objectID) != std::end(kMovesAtOnce)) {
        bullet.Move(nullptr);
        return;
    }
    bullet.Appear();
}

void BulletManager::Remove(BulletBaseController& bullet) {
    if (bullet.removeRequested_) return;
    bullet.removeRequested_ = true;
    removeLists_.emplace_back(&bullet);
}

void BulletManager::RemoveList(ObjectBaseController& object) {
    ObjectTypeManager::RemoveList(object);
    const auto goes = [&object](const Engine::Ref<BulletBaseController>& b) {
        return b.get() == nullptr || static_cast<ObjectBaseController*>(b.get()) == &object;
    };
    if (std::any_of(lists_.begin(), lists_.end(), goes)) {
        InPlaceWalk<BulletBaseController>::BeforeChange(lists_, tempLists_, stepping_);
        std::erase_if(lists_, goes);
    }
    if (auto* bullet = dynamic_cast<BulletBaseController*>(&object)) bullet->listed_ = bullet->removeRequested_ = false;
}

void BulletManager::Destroy(BulletBaseController& bullet) {
    if (!IsMyTurn()) return;
    if (ObjectManager* registry = ObjectManager::Instance()) registry->DestroyObject(&bullet);
}

void BulletManager::RemoveAll(bool isAllBullet) {
    touchPositionList_.clear();
    const BallManager* balls = BallManager::Instance();
    for (size_t i = 0; i < lists_.size(); ++i) {
        BulletBaseController* bullet = lists_[i].get();
        if (!bullet) continue;
        if (isAllBullet) {
            Remove(*bullet);
            continue;
        }
        // The return shot takes back the targeting bullets' children. The walk stops at the
        // first bullet that is not a targeting one, as the return shot always has.
        const BallBaseController* ball = balls ? balls->CurrentBallController() : nullptr;
        if (!ball || ball->IsSpecialMoveActive() || !dynamic_cast<BulletTargetBaseController*>(bullet)) break;
        if (bullet->parentObject.get()) Remove(*bullet);
    }
}

void BulletManager::RemoveTargetAll() {
    tempLists_.assign(lists_.begin(), lists_.end());
    for (const auto& ref : tempLists_) {
        if (auto* target = dynamic_cast<BulletTargetBaseController*>(ref.get())) target->DestroyAllTarget();
    }
    tempLists_.clear();
}

void BulletManager::DisappearAll() {
    tempLists_.assign(lists_.begin(), lists_.end());
    for (const auto& ref : tempLists_) {
        if (BulletBaseController* bullet = ref.get()) bullet->DisAppear();
    }
    tempLists_.clear();
}

// --- questions ---------------------------------------------------------------------------------

bool BulletManager::IsExist(ObjectID objectID) const {
    return std::any_of(lists_.begin(), lists_.end(), [objectID](const Engine::Ref<BulletBaseController>& b) {
        return b.get() && b->objectID == objectID;
    });
}

bool BulletManager::IsExistAttackDeckHp() const {
    return std::any_of(lists_.begin(), lists_.end(), [](const Engine::Ref<BulletBaseController>& b) {
        return b.get() && b->objectID == kBulletEnemyAttackDeckHP && !b->IsExitState();
    });
}

bool BulletManager::IsAnyOneFadeFlag() const {
    return std::any_of(lists_.begin(), lists_.end(),
                       [](const Engine::Ref<BulletBaseController>& b) { return b.get() && b->FadeFlag(); });
}

bool BulletManager::IsAnyFadingBulletHoldingSkillTime() const {
    return std::any_of(lists_.begin(), lists_.end(), [](const Engine::Ref<BulletBaseController>& b) {
        return b.get() && b->FadeFlag() && !b->skillEventCheck.IsDecSkillTime();
    });
}

BulletBaseController* BulletManager::FindBullet(const Engine::Guid& guid) const {
    for (const auto& ref : lists_) {
        if (BulletBaseController* b = ref.get(); b && b->guid() == guid) return b;
    }
    return nullptr;
}

// --- taps --------------------------------------------------------------------------------------

void BulletManager::SetTouchInfomation(const TouchInfomationParameter& touchInfomation) {
    for (const BulletTouchTaker::Want want : {BulletTouchTaker::Want::Announced, BulletTouchTaker::Want::Tapped}) {
        for (const auto& ref : lists_) {
            auto* taker = dynamic_cast<BulletTouchTaker*>(ref.get());
            if (taker && taker->WantsTouch() == want) {
                taker->TakeTouch(touchInfomation.TouchPosition);
                return;
            }
        }
    }
    touchPositionList_.push_back(touchInfomation.TouchPosition);
}

void BulletManager::OnTouchEvent(Framework::Touch::TouchParameter& touch) {
    if (touch.Gesture != Framework::Touch::TouchGesture::Tap || touch.IsOnUI || !IsTouchEnabled || !IsMyTurn()) return;
    // The battle's game camera, else the main one.
    const Engine::Camera* camera = nullptr;
    for (const Engine::Camera* c : Engine::Camera::allCameras()) {
        if (c->CompareTag("GameCamera")) {
            camera = c;
            break;
        }
    }
    if (!camera) camera = Engine::Camera::main();
    if (!camera) return;
    const Engine::Vector2 screen(static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height()));
    if (!(screen.x > 0.0f) || !(screen.y > 0.0f)) return;
    const Engine::Vector2 resolution(static_cast<float>(camera->pixelWidth()), static_cast<float>(camera->pixelHeight()));
    const Engine::Vector3 at = Framework::Utility::MathUtils::GetWorldPositionOnPlaneXZWithResolution(
        *camera, Engine::Vector3(touch.Position.x, touch.Position.y, 0.0f), 0.0f, resolution, screen);
    AppNetworkManager::Of(world_).SendTouchInfomation(at);
}

// --- the passes --------------------------------------------------------------------------------

template <class Step>
void BulletManager::StepAll(Step step) {
    InPlaceWalk<BulletBaseController>::Walk(lists_, tempLists_, stepping_, [this, &step](BulletBaseController& bullet) {
        if (bullet.isDestroying() || !bullet.sceneObject() || !bullet.sceneObject()->activeInHierarchy()) return;
        // During an enemy's active skill only enemy bullets move.
        if (isPlayerSkillPause_ && !bullet.IsEnemy()) return;
        // One failing bullet is logged; the others still take their step.
        try {
            step(bullet);
        } catch (const std::exception& e) {
            Engine::Debug::LogException(e);
        }
    });
}

void BulletManager::UpdateObject(float deltaTime) {
    ListenToTouches();
    StepAll([deltaTime](BulletBaseController& b) { b.UpdateObject(deltaTime); });
    tempRemoveLists_.clear();
    for (const auto& ref : removeLists_) {
        if (ref.get()) tempRemoveLists_.push_back(ref);
    }
    removeLists_.clear();
    // Every client takes the bullet off its field at the registry's safe point of this frame, so
    // that the room agrees at its next barrier; the turn player's removal also goes to the room.
    ObjectManager* registry = ObjectManager::Instance();
    if (!tempRemoveLists_.empty()) {
        // One walk takes every marked bullet off the list.
        InPlaceWalk<BulletBaseController>::BeforeChange(lists_, tempLists_, stepping_);
        std::erase_if(lists_, [](const Engine::Ref<BulletBaseController>& b) {
            const BulletBaseController* bullet = b.get();
            return !bullet || bullet->removeRequested_;
        });
    }
    for (const auto& ref : tempRemoveLists_) {
        BulletBaseController* bullet = ref.get();
        // One the registry took meanwhile (or that came back from the pool) is not this one.
        if (!bullet || !bullet->removeRequested_) continue;
        bullet->listed_ = bullet->removeRequested_ = false;
        // Only what the registry holds goes back through it.
        if (registry && registry->FindObject(bullet->guid()) == bullet) registry->Remove(bullet);
    }
    tempRemoveLists_.clear();
}

void BulletManager::FixedUpdateObject(float deltaTime) {
    StepAll([deltaTime](BulletBaseController& b) { b.FixedUpdateObject(deltaTime); });
}

void BulletManager::LateUpdateObject(float deltaTime) {
    StepAll([deltaTime](BulletBaseController& b) { b.LateUpdateObject(deltaTime); });
}

}  // namespace Ovani
