#include "battle/field/ObjectBaseController.h"

#include <algorithm>

#include "battle/field/BallManager.h"
#include "battle/field/BattleSound.h"
#include "battle/field/FieldObjectTables.h"
#include "battle/field/ObjectManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GuidText.h"
#include "engine/core/World.h"
#include "engine/json/JsonUtility.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/StagePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

using Engine::Debug;
using Engine::Mathf;
namespace Ports = Network::Ports;

namespace {
// Suspend records are our own files, but they are read back like any outside text.
constexpr Engine::JsonLimits kRecordLimits{64 * 1024, 8, 1024};
}  // namespace

ObjectBaseController::ObjectBaseController() = default;
ObjectBaseController::~ObjectBaseController() = default;

// --- the state table ---------------------------------------------------------------------------

#define OVANI_DEFINE_STATE_HANDLERS(S)                              \
    void ObjectBaseController::Init##S() {}                         \
    void ObjectBaseController::Update##S(float /*deltaTime*/) {}    \
    void ObjectBaseController::Exit##S() {}
OVANI_DEFINE_STATE_HANDLERS(Move)
OVANI_DEFINE_STATE_HANDLERS(Jump)
OVANI_DEFINE_STATE_HANDLERS(Attack)
OVANI_DEFINE_STATE_HANDLERS(Damage)
OVANI_DEFINE_STATE_HANDLERS(Dead)
OVANI_DEFINE_STATE_HANDLERS(Stop)
OVANI_DEFINE_STATE_HANDLERS(Appear)
OVANI_DEFINE_STATE_HANDLERS(DisAppear)
OVANI_DEFINE_STATE_HANDLERS(Sleep)
OVANI_DEFINE_STATE_HANDLERS(Shot)
OVANI_DEFINE_STATE_HANDLERS(EventDead)
OVANI_DEFINE_STATE_HANDLERS(Reappear)
OVANI_DEFINE_STATE_HANDLERS(ShotWait)
OVANI_DEFINE_STATE_HANDLERS(PlayerChange)
OVANI_DEFINE_STATE_HANDLERS(ContinuousAttack)
OVANI_DEFINE_STATE_HANDLERS(ChargeWait)
OVANI_DEFINE_STATE_HANDLERS(TurnAttack)
OVANI_DEFINE_STATE_HANDLERS(Event)
OVANI_DEFINE_STATE_HANDLERS(RandaDamage)
OVANI_DEFINE_STATE_HANDLERS(SkillAfterDead)
#undef OVANI_DEFINE_STATE_HANDLERS

void ObjectBaseController::InitWait() {
    speed = Engine::Vector3();
    deceleration = Engine::Vector3();
}
void ObjectBaseController::UpdateWait(float /*deltaTime*/) {}
void ObjectBaseController::ExitWait() {}

void ObjectBaseController::BuildStateTable() {
    // The table enters and leaves the states. Their per-frame steps are called from the current
    // key by UpdateObject and LateUpdateObject, the same handlers without the table's hops.
    // Every pooled object holds a table: one block of its exact size, not the default one's room.
#define OVANI_COUNT_STATE(S) +1
    stateMachine.Reserve(1 OVANI_OBJECT_STATES(OVANI_COUNT_STATE));
#undef OVANI_COUNT_STATE
    stateMachine.Add(ObjectState::Invalid, nullptr, nullptr, nullptr, nullptr);
#define OVANI_ADD_STATE(S) stateMachine.Add(ObjectState::S, [this] { Init##S(); }, nullptr, nullptr, [this] { Exit##S(); });
    OVANI_OBJECT_STATES(OVANI_ADD_STATE)
#undef OVANI_ADD_STATE
}

bool ObjectBaseController::IsDamageOrDead() const {
    switch (stateMachine.GetCurrentState()) {
        case ObjectState::EventDead:
        case ObjectState::Dead:
        case ObjectState::Damage:
        case ObjectState::RandaDamage: return true;
        default: return false;
    }
}

// --- lifecycle ---------------------------------------------------------------------------------

void ObjectBaseController::Awake() {
    if (created_) return;
    created_ = true;
    BuildStateTable();
    rigidbody_ = GetComponent<Engine::Rigidbody>();
    collider_ = GetComponent<Engine::Collider>();
    beforePosition = position();
    triggerTimer = 0.0f;
    ClearObjectBaseFlags(Flag(ObjectBaseFlags::LifeZero));
    createdBaseFlags_ = objectBaseFlags;
}

void ObjectBaseController::Start() {
    AddActionEvent();
    Engine::AssignGuidText(guid_, guidString);
}

void ObjectBaseController::Initialize() {
    // Taken again from the pool: it starts as a new one, not in the state its last life ended
    // in (a dead enemy handed out again would otherwise stay dead: never hit, never counted).
    if (!IsState(ObjectState::Invalid)) stateMachine.SetState(ObjectState::Invalid);
    objectState = ObjectState::Invalid;
    objectBaseFlags = createdBaseFlags_;
    parentObject = nullptr;
    ParentObjectChanged();
    invincibleTimer = 0.0f;
    hitStopTimer = 0.0f;
    // Nor does it go on moving as its last life left it: an enemy given back to the pool in the
    // middle of its death's flight (in a room its destroy can come before the flight's first step)
    // would carry that flight into the next enemy made from it, which then drifts off its place on
    // that client alone. It rests, and does not fall, as every kind is made.
    speed = Engine::Vector3();
    deceleration = Engine::Vector3();
    isGravity = false;
    groundHeight = 0.0f;
    timerList.clear();  // stopped at its release
    interruptedData.reset();
    beforePosition = position();
    triggerTimer = 0.0f;
    ClearObjectBaseFlags(Flag(ObjectBaseFlags::LifeZero));
    // Only the enter buffer starts empty; the other buffers keep what they hold.
    collisionEnterBuffer.clear();
    multistageHitDictionary.Clear();
    Engine::AssignGuidText(guid_, guidString);
    ClearChild();
    AddActionEvent();
}

void ObjectBaseController::Release() {
    SubtractActionEvent();
    StopTimers();
}

void ObjectBaseController::OnDestroy() {
    SubtractActionEvent();
    StopTimers();
}

void ObjectBaseController::StopTimers() {
    if (auto* director = DirectorIfAlive()) {
        for (const auto& timer : timerList) director->StopTimer(timer);
    }
    timerList.clear();
}

void ObjectBaseController::NotifyAllocated(bool isFromPool) {
    // Counted before anything links to the new object.
    ++poolTurns_;
    if (isFromPool) Initialize();
}

void ObjectBaseController::NotifyReleased() {
    Release();
    // Counted once its own clean-up has run (which may still reach it through its links): handles
    // to the object it was read null from here, while the body waits in its pool.
    ++poolTurns_;
}

void ObjectBaseController::UpdateObject(float deltaTime) {
    objectState = stateMachine.GetCurrentState();
    switch (objectState) {
        case ObjectState::Invalid: break;  // no state yet, or the one it is taken back to
#define OVANI_UPDATE_STATE(S) \
    case ObjectState::S: Update##S(deltaTime); break;
        OVANI_OBJECT_STATES(OVANI_UPDATE_STATE)
#undef OVANI_UPDATE_STATE
    }
    // Headless, a renderer is seen while it is enabled; an object without one counts as seen.
    const Engine::Renderer* r = meshRenderer.get();
    SettingObjectBaseFlags(Flag(ObjectBaseFlags::Visible), r == nullptr || r->enabled());
}

void ObjectBaseController::LateUpdateObject(float /*deltaTime*/) {
    // Only four states have a late step of their own. Nothing else may go here: a class that
    // leaves this and those four as they are is passed by in the late walk (lateStepEmpty).
    switch (stateMachine.GetCurrentState()) {
        case ObjectState::Wait: LateUpdateWait(); break;
        case ObjectState::Move: LateUpdateMove(); break;
        case ObjectState::DisAppear: LateUpdateDisAppear(); break;
        case ObjectState::ShotWait: LateUpdateShotWait(); break;
        default: break;
    }
}

// --- hit stop, timers, hierarchy ---------------------------------------------------------------

void ObjectBaseController::AddHitStopTimer(float time) {
    if (sceneObject() && sceneObject()->activeInHierarchy()) hitStopTimer += time;
}

void ObjectBaseController::SetHitStop(float time) {
    if (time == 0.0f) return;
    const float delta = time - hitStopTimer;
    AddHitStopTimer(delta);
    auto* director = GameManager();
    if (director && director->IsMyTurn()) AppNetworkManager::Of(sceneObject()->world()).HitStopTimer(*this, delta);
}

void ObjectBaseController::HitStopTimer(float time) {
    if (time != 0.0f) {
        hitStopTimer = time;
    } else if (auto* registry = objectManager()) {
        hitStopTimer = registry->hitStopTime;
    }
}

void ObjectBaseController::AddTimer(const std::shared_ptr<Engine::Enumerator>& timer) {
    if (!timer) return;
    // A finished timer has nothing left to stop: the finished ones make room before the list
    // grows, so that an object that keeps starting timers reuses the list's storage.
    if (timerList.size() == timerList.capacity()) {
        std::erase_if(timerList, [](const std::shared_ptr<Engine::Enumerator>& t) { return t->done(); });
    }
    // A dying enemy starts two at once: room for a few at the first, not a growth at the second.
    if (timerList.capacity() == 0) timerList.reserve(4);
    timerList.push_back(timer);
}

void ObjectBaseController::AddChild(ObjectBaseController* child) {
    if (!child) return;
    bool linked = false;
    for (auto& c : childObjectLists) {
        if (c.get() == child) return;
        // The entry of an earlier object of this body: the new one takes its place in the order.
        if (!linked && c.body() == child) {
            c = child;
            linked = true;
        }
    }
    if (!linked) childObjectLists.emplace_back(child);
    child->parentObject = this;
    child->ParentObjectChanged();
}

void ObjectBaseController::RemoveChild(ObjectBaseController* child) {
    if (childObjectLists.empty()) {
        // The last support of a stacked object is gone: it falls to the ground.
        groundHeight = 0.0f;
        isGravity = true;
        return;
    }
    if (!child) Debug::LogWarning("remove Child is null");
    // By body: an entry left by an earlier object of it goes too, as nothing reads it.
    std::erase_if(childObjectLists, [child](const PooledRef<ObjectBaseController>& c) { return c.body() == child; });
}

ObjectBaseController::ChildArray ObjectBaseController::ChildObjectArray() const {
    ChildArray out;
    out.reserve(childObjectLists.size());
    for (const auto& c : childObjectLists) out.push_back(c.get());
    return out;
}

// --- the director's events ---------------------------------------------------------------------

void ObjectBaseController::AddActionEvent() {
    auto* director = GameManager();
    if (!director || isActionEventRegistered) return;
    isActionEventRegistered = true;
    auto& h = director->hooks();
    h.OnShotService += {this, &ObjectBaseController::OnShotService};
    h.OnStartTeamSkill += {this, &ObjectBaseController::OnStartTeamSkill};
    h.OnUpdateTeamSkill += {this, &ObjectBaseController::OnUpdateTeamSkill};
    h.OnFinishTeamSkill += {this, &ObjectBaseController::OnFinishTeamSkill};
    h.OnStartBulletTime += {this, &ObjectBaseController::OnStartBulletTime};
    h.OnUpdateBulletTime += {this, &ObjectBaseController::OnUpdateBulletTime};
    h.OnFinishBulletTime += {this, &ObjectBaseController::OnFinishBulletTime};
    h.OnStartBallReturn += {this, &ObjectBaseController::OnStartBallReturn};
    h.OnUpdateBallReturn += {this, &ObjectBaseController::OnUpdateBallReturn};
    h.OnFinishBallReturn += {this, &ObjectBaseController::OnFinishBallReturn};
    h.OnBeginDragEvent += {this, &ObjectBaseController::OnStartDrag};
    h.OnDragEvent += {this, &ObjectBaseController::OnUpdateDrag};
    h.OnEndDragEvent += {this, &ObjectBaseController::OnFinishDrag};
}

void ObjectBaseController::SubtractActionEvent() {
    if (!isActionEventRegistered) return;
    auto* director = DirectorIfAlive();
    if (!director) return;
    isActionEventRegistered = false;
    auto& h = director->hooks();
    h.OnShotService -= {this, &ObjectBaseController::OnShotService};
    h.OnStartTeamSkill -= {this, &ObjectBaseController::OnStartTeamSkill};
    h.OnUpdateTeamSkill -= {this, &ObjectBaseController::OnUpdateTeamSkill};
    h.OnFinishTeamSkill -= {this, &ObjectBaseController::OnFinishTeamSkill};
    h.OnStartBulletTime -= {this, &ObjectBaseController::OnStartBulletTime};
    h.OnUpdateBulletTime -= {this, &ObjectBaseController::OnUpdateBulletTime};
    h.OnFinishBulletTime -= {this, &ObjectBaseController::OnFinishBulletTime};
    h.OnStartBallReturn -= {this, &ObjectBaseController::OnStartBallReturn};
    h.OnUpdateBallReturn -= {this, &ObjectBaseController::OnUpdateBallReturn};
    h.OnFinishBallReturn -= {this, &ObjectBaseController::OnFinishBallReturn};
    h.OnBeginDragEvent -= {this, &ObjectBaseController::OnStartDrag};
    h.OnDragEvent -= {this, &ObjectBaseController::OnUpdateDrag};
    h.OnEndDragEvent -= {this, &ObjectBaseController::OnFinishDrag};
}

// --- effects and chance ------------------------------------------------------------------------

void ObjectBaseController::EffectCreate(EffectID effectID, const Engine::Vector3& position, const Engine::Vector3& rotation,
                                        const Engine::Vector3& scale, bool bHitStop, float delay, SoundID soundID) {
    AppNetworkManager::Of(sceneObject()->world())
        .EffectCreate(*this, static_cast<int32_t>(effectID), position, rotation, scale, bHitStop, false,
                      Engine::Color(1, 1, 1, 1), delay, static_cast<int32_t>(soundID));
}

void ObjectBaseController::CreateVanishEffect(EffectID effectID, SoundID soundID) {
    auto* director = GameManager();
    if (!director || !director->IsMyTurn()) return;
    Engine::Color color(1, 1, 1, 1);
    const bool changeColor = attributeID != AttributeID::Invalid;
    if (changeColor) {
        if (auto* balls = BallManager::Instance()) {
            if (const BallColorTableEntity* entry = balls->GetColorTable(attributeID)) color = entry->BeginBlinkColor;
        }
    }
    AppNetworkManager::Of(sceneObject()->world())
        .EffectCreate(*this, static_cast<int32_t>(effectID), position(), Engine::Vector3(), Engine::Vector3::one(), false,
                      changeColor, color, 0.0f, static_cast<int32_t>(soundID));
}

float ObjectBaseController::EnemyEffectScale(const ObjectBaseController& enemy) const {
    const float width = enemy.meshBounds.extents().x * 2.0f;
    return Mathf::Clamp(width / 3.0f, 0.5f, 1.5f);
}

bool ObjectBaseController::CheckCritical(float criticalProbability) const {
    if (criticalProbability == 0.0f) return false;
    return !(criticalProbability < Engine::Random::Current().value());
}

// --- sounds ------------------------------------------------------------------------------------

Engine::Vector2 ObjectBaseController::GetScreenPosition(const Engine::Vector3& worldPosition) const {
    auto* cameras = Engine::World::Current().Find<Ports::IGameCameraManager>();
    if (!cameras) return {};
    const Engine::Vector3 screen = cameras->WorldToScreenPoint(worldPosition);
    const int halfWidth = cameras->screenWidth() / 2;
    const int halfHeight = cameras->screenHeight() / 2;
    if (halfWidth <= 0 || halfHeight <= 0) return {};
    // The point relative to the middle of the game canvas, which fills the screen.
    const float localX = screen.x - static_cast<float>(halfWidth);
    const float localY = screen.y - static_cast<float>(halfHeight);
    return {localX / static_cast<float>(halfWidth), localY / static_cast<float>(halfHeight)};
}

float ObjectBaseController::GetPan() const { return Mathf::Clamp(GetScreenPosition().x, -1.0f, 1.0f); }
float ObjectBaseController::GetVolume() const { return Mathf::Clamp(1.0f - GetScreenPosition().y, 0.6f, 1.0f); }

ObjectBaseController::PanAndVolume ObjectBaseController::UpdatePanValues() const {
    const Engine::Vector2 p = GetScreenPosition();
    return {Mathf::Clamp(p.x, -1.0f, 1.0f), Mathf::Clamp(1.0f - p.y, 0.8f, 1.0f)};
}

void ObjectBaseController::PlayOneShot(SoundID soundID) { Battle::PlaySE(soundID, 1.0f); }

void ObjectBaseController::PlayOneShotScreenPosition(SoundID soundID, const Engine::Vector2& screenPos, float /*volRate*/) {
    Battle::PlaySE(soundID, 1.0f, Mathf::Clamp(screenPos.x, -1.0f, 1.0f) * 0.5f);
}

void ObjectBaseController::PlayOneShotPan(SoundID soundID, float volRate) {
    PlayOneShotScreenPosition(soundID, GetScreenPosition(), volRate);
}

void ObjectBaseController::PlayOneShotPanWithPosition(SoundID soundID, const Engine::Vector3& worldPosition, float volRate) {
    PlayOneShotScreenPosition(soundID, GetScreenPosition(worldPosition), volRate);
}

// --- the suspend record ------------------------------------------------------------------------

void ObjectBaseController::StackInterruptedData() {
    ObjectInterruptedData record;
    FillInterruptedData(record);
    if (auto* registry = objectManager()) {
        registry->interruptedRecords().emplace_back(guid_.ToString(), Battle::InterruptedLines::ToLine(record));
    }
}

void ObjectBaseController::FillInterruptedData(ObjectInterruptedData& record) const {
    record.objectTypeID = static_cast<int32_t>(objectTypeID);
    record.objectID = static_cast<int32_t>(objectID);
    record.SetTransform(transform()->position(), transform()->rotation(), transform()->localScale());
    record.life = life;
    record.IsHit = isHit;
    record.objectBaseFlags = objectBaseFlags;
    record.ObjectRandSeed = ObjectRandSeed;
    record.objectState = static_cast<int32_t>(objectState);
}

void ObjectBaseController::LoadInterruptedData(const std::string& originText) {
    try {
        interruptedData = Battle::InterruptedLines::ReadObject(originText);
    } catch (const std::exception& e) {
        interruptedData.reset();
        Debug::LogError(std::string("ObjectBaseController: LoadInterruptedData: ") + e.what());
        return;
    }
    SetInterruptedData();
}

void ObjectBaseController::SetInterruptedData() {
    if (!interruptedData) return;
    life = interruptedData->life;
    objectBaseFlags = interruptedData->objectBaseFlags;
    ObjectRandSeed = interruptedData->ObjectRandSeed;
    isHit = interruptedData->IsHit;
}

void ObjectBaseController::ChangeInterruptedObjectState() {
    if (!interruptedData) return;
    const int32_t state = interruptedData->objectState;
    if (state < 0 || state > kObjectStateMax) return;  // a damaged record names no state
    stateMachine.SetState(static_cast<ObjectState>(state));
}

// --- small helpers -----------------------------------------------------------------------------

bool ObjectBaseController::IsDraw() const {
    for (auto* check : GetComponentsInChildren<ObjectDrawCheckController>(true)) {
        if (!check->IsVisible()) return false;
    }
    return true;
}

ObjectBaseController::IBattleDirector* ObjectBaseController::GameManager() const {
    Engine::SceneObject* o = sceneObject();
    Engine::World* world = o ? &o->world() : Engine::World::CurrentOrNull();
    return world ? director_.Find(*world) : nullptr;
}

ObjectBaseController::IBattleDirector* ObjectBaseController::DirectorIfAlive() const {
    Engine::SceneObject* o = sceneObject();
    Engine::World* world = o ? &o->world() : Engine::World::CurrentOrNull();
    return world ? director_.FindOptional(*world) : nullptr;
}

ObjectManager* ObjectBaseController::objectManager() const { return ObjectManager::Instance(); }

Engine::Vector3 ObjectBaseController::position() const { return transform()->position(); }
void ObjectBaseController::set_position(const Engine::Vector3& p) { transform()->set_position(p); }
Engine::Vector3 ObjectBaseController::forward() const { return transform()->forward(); }
void ObjectBaseController::SetYaw(float yawDegrees) {
    transform()->set_rotation(Engine::Quaternion::Euler(0.0f, yawDegrees, 0.0f));
}

void ObjectBaseController::PlaySimpleAnimationHash(int32_t animNameHash, int32_t layerIndex, float fadeTime, float startRate) {
    Engine::SimpleAnimator* animator = sceneObject() ? sceneObject()->GetComponent<Engine::SimpleAnimator>() : nullptr;
    if (animNameHash == 0 || !animator || !animator->IsExist(animNameHash)) return;
    animator->Play(layerIndex, animNameHash, fadeTime, startRate);
}

void ObjectBaseController::ClearLoopSE(uint64_t& handle) const {
    if (handle == 0) return;
    if (sceneObject()) Battle::StopSELoop(handle);
    handle = 0;
}

}  // namespace Ovani
