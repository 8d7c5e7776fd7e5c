// The appearance side of the item manager stand-in, the card list the card manager
// deals from, and the appearing skill panel.
#include "battle/standin/AppearStandIns.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "battle/field/BallManager.h"
#include "battle/field/CreateParamRoom.h"
#include "battle/field/FieldIds.h"
#include "battle/field/InterruptedRecords.h"
#include "battle/field/ObjectManager.h"
#include "battle/ports/PlayerSkillPorts.h"
#include "battle/ports/UnionVorchPorts.h"
#include "battle/standin/FieldManagerStandIns.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "battle/standin/WaveListItems.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Members.h"
#include "engine/core/World.h"
#include "engine/json/JsonUtility.h"
#include "engine/json/JsonWriteInto.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpareHandles.h"
#include "engine/scene/Transform.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/FieldObjectPorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

// ----- the items -------------------------------------------------------------------------------

void ItemManagerStandIn::SetupSupplyItemPosition(const Table::WaveItem& waveItem) {
    // A wave without a supply table keeps the previous wave's spots.
    if (!waveItem.SupplyItemPositionTable) return;
    const auto& entities = waveItem.SupplyItemPositionTable->List();
    if (entities.empty()) return;
    const auto& roots = ListedItems(entities.front().SupplyItemRoots);
    supplyItemPositions = roots.empty() ? std::vector<Engine::Vector3>{} : ListedItems(roots.front().Positions);
    skillItemPositions = waveItem.SkillItemRoot ? ListedItems(waveItem.SkillItemRoot->Positions) : std::vector<Engine::Vector3>{};
}

void ItemManagerStandIn::CreateRandomSupplyItem() {
    if (!AppNetworkManager::Of(world_).IsMyTurn() || !isAppearItem) return;
    std::vector<int32_t> taken;
    for (const auto& ref : objects()) {
        if (auto* item = dynamic_cast<ItemStandIn*>(ref.get()); item && item->supply) taken.push_back(item->appearPositionIndex);
    }
    if (taken.size() > 1) return;
    // The quest's rates decide the kind, or that none appears this turn; a quest without a field
    // item setting gives the plain item every turn.
    ObjectID kind = StandInIDs::Item;
    const auto* quest = world_.Find<Network::Ports::IQuestData>();
    if (const auto rates = quest ? quest->FieldSupplyItemRates() : std::nullopt) {
        const auto* director = world_.Find<Network::Ports::IBattleDirector>();
        const auto drawn =
            DrawSupplyItemKind(*rates, unionSoulsMade, director ? director->turnsPlayed() : 0, director ? director->waveIndex() : 0,
                               [] { return Engine::Random::Current().Range(0.0f, 100.0f); });
        if (!drawn) return;
        kind = *drawn;
    }
    std::vector<int32_t> free;
    for (int32_t i = 0; i < static_cast<int32_t>(supplyItemPositions.size()); ++i) {
        if (std::find(taken.begin(), taken.end(), i) == taken.end()) free.push_back(i);
    }
    // Every spot taken: no item this time.
    if (free.empty()) return;
    const int32_t index = free[static_cast<size_t>(Engine::Random::Current().Range(0, static_cast<int>(free.size())))];
    ItemCreateParam p;
    p.AppearPositionIndex = index;
    if (auto* registry = ObjectManager::Instance()) {
        registry->Entry(kind, ObjectTypeID::Item, supplyItemPositions[static_cast<size_t>(index)], Engine::Vector3(), 0,
                        InterruptedLines::ToText(p));
    }
}

void ItemManagerStandIn::CreateSupplyItem(ObjectID objectID, float x, float y, float z) {
    // A union soul comes as itself, so that taking it charges the union gauge; any other kind as
    // the plain item.
    const ObjectID kind = objectID == SupplyItemKinds::UnionSoul ? objectID : StandInIDs::Item;
    if (auto* registry = ObjectManager::Instance()) {
        registry->Entry(kind, ObjectTypeID::Item, Engine::Vector3(x, y, z), Engine::Vector3(), 0,
                        InterruptedLines::ToText(ItemCreateParam{}));
    }
}

void ItemManagerStandIn::CreateSkill(uint32_t cardID, int32_t /*objectID*/, int32_t cardIndex, int32_t positionIndex,
                                     bool startPositionCard, bool effectOnly) {
    if (!isAppearItem || !AppNetworkManager::Of(world_).IsMyTurn()) return;
    Engine::Vector3 position;
    const BallManager* balls = BallManager::Instance();
    const auto next = NextItemPositions();
    if (positionIndex >= 0 && balls && balls->isFastShot && static_cast<size_t>(positionIndex) < next.size()) {
        position = next[static_cast<size_t>(positionIndex)];
    } else if (positionIndex >= 0 && static_cast<size_t>(positionIndex) < skillItemPositions.size()) {
        // A real panel moves itself to its wave position as it appears; this one starts there.
        position = skillItemPositions[static_cast<size_t>(positionIndex)];
    }
    ItemCreateParam p{true, cardIndex, positionIndex, cardID, startPositionCard, effectOnly};
    if (auto* registry = ObjectManager::Instance()) {
        // The parameter's text (InterruptedLines::ToText's line), written into this thread's kept
        // line, which the creation copies.
        thread_local Engine::JsonUtility::KeptJsonLine keptSkillPanelParam;
        Engine::JsonUtility::KeptJsonLease line(keptSkillPanelParam);
        registry->Entry(StandInIDs::SkillPanel, ObjectTypeID::Item, position, Engine::Vector3(), 0, line.Write(p));
    }
}

bool ItemManagerStandIn::ReadCreateParam(const std::optional<std::string>& text, std::any& param, std::string& why) const {
    std::any room = std::move(param);
    param.reset();
    if (!text || text->empty()) return true;
    ItemCreateParam p;
    try {
        p = InterruptedLines::ReadItemCreateParam(*text);
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
    if (p.IsSkillItem) {
        const auto* quest = world_.Find<Network::Ports::IQuestData>();
        const int32_t cards = quest ? quest->InGameCardCount() : 0;
        if (p.CardIndex < 0 || p.CardIndex >= cards) {
            why = fmt::format("card index {} names no battle card", p.CardIndex);
            return false;
        }
        // A resumed panel's record names its card by index alone (id 0); one that names an id
        // names the card at its index.
        if (p.CardID != 0 && p.CardID != quest->CardIdOfCard(p.CardIndex)) {
            why = fmt::format("card {} is not the battle card at index {}", p.CardID, p.CardIndex);
            return false;
        }
    }
    HoldParam(param, room, p);
    return true;
}

void ItemManagerStandIn::SetUpObject(ObjectBaseController& object, const std::any& param, bool isResume) {
    KindManagerStandIn::SetUpObject(object, param, isResume);
    // An item waits on the field from its setting up on (one taken again from the pool too).
    if (auto* item = dynamic_cast<ItemStandIn*>(&object); item && !item->IsState(ObjectState::Wait)) {
        item->stateMachine.SetState(ObjectState::Wait);
    }
    const auto* p = std::any_cast<ItemCreateParam>(&param);
    if (!p) return;
    if (auto* panel = dynamic_cast<SkillPanelStandIn*>(&object)) {
        panel->cardIndex_ = p->CardIndex;
        const auto* quest = world_.Find<Network::Ports::IQuestData>();
        panel->cardID = quest ? quest->CardIdOfCard(p->CardIndex) : p->CardID;
        panel->appearPositionIndex = p->AppearPositionIndex;
        panel->startPositionCard = p->StartPositionCard;
        panel->effectOnly = p->EffectOnly;
        panel->removeAsked = false;
        panel->appearLeft = isResume ? 0 : appearFrames;
        // A new panel can be taken, a freshly made instance too (only one taken again from the
        // pool is initialised); a resumed one keeps its record's flag. An effect-only one never.
        if (p->EffectOnly) {
            panel->isHit = false;
        } else if (!isResume) {
            panel->isHit = true;
        }
    } else if (auto* item = dynamic_cast<ItemStandIn*>(&object); item && !p->IsSkillItem) {
        item->supply = true;
        item->appearPositionIndex = p->AppearPositionIndex;
        // Every client counts the union souls it sets up (a restored one was counted before).
        if (object.objectID == SupplyItemKinds::UnionSoul && !isResume) ++unionSoulsMade;
    }
}

bool ItemManagerStandIn::AdmitsResumedRecord(std::string_view line, std::string& why) const {
    const ItemInterruptedData record = InterruptedLines::ReadItem(line);
    // A panel's card is checked with its parameter; a supply item's spot is what keeps the next
    // item off its place, so one that names no spot of this wave is not made.
    if (record.IsSkillItem) return true;
    const auto spots = static_cast<int32_t>(supplyItemPositions.size());
    if (record.AppearPositionIndex < 0 || record.AppearPositionIndex >= spots) {
        why = fmt::format("supply spot {} is not one of the wave's {}", record.AppearPositionIndex, spots);
        return false;
    }
    return true;
}

void ItemManagerStandIn::LinkChild(ObjectBaseController& child, ObjectBaseController& parent, const std::any& /*param*/) {
    // Held, it stands on no supply spot and no ball takes it: it goes with its holder.
    if (auto* item = dynamic_cast<ItemStandIn*>(&child)) {
        item->supply = false;
        item->isHit = false;
        item->heldBy = parent.guid();
    }
    parent.AddChild(&child);
    child.SetParentObject(&parent);
}

void ItemManagerStandIn::Destroy(Ports::IItem* item) {
    auto* object = dynamic_cast<ObjectBaseController*>(item);
    if (!object || !object->IsState(ObjectState::Wait)) return;
    if (auto* registry = ObjectManager::Instance()) registry->DestroyObject(object);
}

namespace {
// The panel is a final class, so its exact type answers as a cast would, without searching the
// hierarchy every object of the manager, every frame.
SkillPanelStandIn* AsPanel(ObjectBaseController* object) {
    static_assert(std::is_final_v<SkillPanelStandIn>);
    return object && typeid(*object) == typeid(SkillPanelStandIn) ? static_cast<SkillPanelStandIn*>(object) : nullptr;
}
}  // namespace

void ItemManagerStandIn::UpdateObject(float deltaTime) {
    KindManagerStandIn::UpdateObject(deltaTime);
    // Listed first (a destroy changes the list walked), in a spare list.
    Engine::SpareHandles<ObjectBaseController> landed;
    for (const auto& ref : objects()) {
        auto* panel = AsPanel(ref.get());
        if (!panel) continue;
        if (panel->appearLeft > 0) --panel->appearLeft;
        if (panel->effectOnly && panel->appearLeft <= 0 && !panel->removeAsked) landed.list.emplace_back(ref.get());
    }
    // A landed effect-only panel has shown its flight: the turn player's client takes it off the
    // field for every client, once.
    if (landed.list.empty() || !AppNetworkManager::Of(world_).IsMyTurn()) return;
    ObjectManager* registry = ObjectManager::Instance();
    if (!registry) return;
    for (const auto& ref : landed.list) {
        SkillPanelStandIn* panel = AsPanel(ref.get());
        if (!panel) continue;
        panel->removeAsked = true;
        registry->DestroyObject(panel);
    }
}

bool ItemManagerStandIn::IsSkillItemAppeared() const {
    return std::all_of(objects().begin(), objects().end(), [](const Engine::Ref<ObjectBaseController>& ref) {
        const auto* panel = AsPanel(ref.get());
        return !panel || panel->isAppeared();
    });
}

// ----- the panel -------------------------------------------------------------------------------

void SkillPanelStandIn::GetItem(Network::Ports::IFieldObject* taker) {
    // No ball takes an effect-only panel; a room's word that one did fires nothing.
    if (effectOnly) return;
    auto* skills = sceneObject()->world().Find<BattlePorts::IPlayerSkillActuator>();
    if (!skills) return;
    BattlePorts::PlayerCardSkillActuation card;
    card.cardIndex = cardIndex_;
    card.isSkillItem = true;
    card.position = transform()->position();
    std::string text;  // a ball that keeps no text of its Guid lends this one
    if (auto* ball = dynamic_cast<Network::Ports::IBall*>(taker)) {
        card.rotation = ball->eulerAngles();
        // A ball on the field keeps its Guid's text (written whenever its Guid is given); reading
        // it makes no copy.
        const auto* object = dynamic_cast<const ObjectBaseController*>(ball);
        if (object && !object->guidString.empty()) {
            card.guidString = object->guidString;
        } else {
            text = ball->guid().ToString();
            card.guidString = text;
        }
    }
    skills->ActuateSkillByCard(card);
}

void SkillPanelStandIn::Initialize() {
    ObjectBaseController::Initialize();
    isHit = true;
    startPositionCard = false;
    effectOnly = false;
    removeAsked = false;
    sealedBy = Engine::Guid();
    sealer_ = nullptr;
    sealFlightLeft = 0.0f;
}

void SkillPanelStandIn::PairingEnemy(Network::Ports::IEnemy* enemy) {
    sealedBy = enemy ? enemy->guid() : Engine::Guid();
    sealer_ = dynamic_cast<EnemySkillSealedController*>(enemy);
    if (!sealer_) return;
    // Held by its sealer it can no longer be taken.
    isHit = false;
    sealFlightLeft = kSealFlightTime;
}

void SkillPanelStandIn::UnPairingEnemy() {
    sealedBy = Engine::Guid();
    sealer_ = nullptr;
    sealFlightLeft = 0.0f;
    isHit = !effectOnly;
    Engine::Transform* t = transform();
    t->set_localScale(Engine::Vector3(1.0f, 1.0f, 1.0f));
    const Engine::Vector3 at = t->position();
    t->set_position(Engine::Vector3(at.x, 0.0f, at.z));
}

void SkillPanelStandIn::UpdateObject(float deltaTime) {
    ObjectBaseController::UpdateObject(deltaTime);
    const EnemySkillSealedController* sealer = sealer_.get();
    if (!sealer) return;
    Engine::Transform* t = transform();
    if (sealFlightLeft <= 0.0f) {
        t->set_position(sealer->SyncPosition());
        return;
    }
    sealFlightLeft = std::max(sealFlightLeft - deltaTime, 0.0f);
    const float rate = 1.0f - sealFlightLeft / kSealFlightTime;
    const Engine::Vector3 from = t->position(), to = sealer->SyncPosition();
    const float step = sealFlightLeft <= 0.0f ? 1.0f : std::clamp(sealer->GetSpeed(rate), 0.0f, 1.0f);
    const float y = sealFlightLeft <= 0.0f ? to.y : sealer->GetPositionY(rate);
    t->set_position(Engine::Vector3(from.x + (to.x - from.x) * step, y, from.z + (to.z - from.z) * step));
    const float scale = sealer->GetScale(rate);
    t->set_localScale(Engine::Vector3(scale, scale, scale));
}

namespace {

// The item record of an item stand-in, under its guid in the registry's suspend records.
void StackItemRecord(const ObjectBaseController& item, bool isSkillItem, int32_t cardIndex, int32_t spot) {
    ItemInterruptedData record;
    item.FillInterruptedData(record);
    record.IsSkillItem = isSkillItem;
    record.CardIndex = cardIndex;
    record.AppearPositionIndex = spot;
    if (auto* registry = ObjectManager::Instance())
        registry->interruptedRecords().emplace_back(item.guid().ToString(), InterruptedLines::ToLine(record));
}

// Reads an item record and keeps it as the item's resume record; a line that is not one is
// logged and leaves the item as it was made.
std::optional<ItemInterruptedData> ReadItemRecord(ObjectBaseController& item, const std::string& originText) {
    try {
        ItemInterruptedData record = InterruptedLines::ReadItem(originText);
        item.interruptedData = record;
        return record;
    } catch (const std::exception& e) {
        item.interruptedData.reset();
        Engine::Debug::LogError(std::string("Item: LoadInterruptedData: ") + e.what());
        return std::nullopt;
    }
}

}  // namespace

void SkillPanelStandIn::StackInterruptedData() {
    // An effect-only panel is only a flight: a resumed battle has nothing of it to make again.
    if (!effectOnly) StackItemRecord(*this, true, cardIndex_, appearPositionIndex);
}

void SkillPanelStandIn::LoadInterruptedData(const std::string& originText) {
    const auto record = ReadItemRecord(*this, originText);
    if (!record) return;
    cardIndex_ = record->CardIndex;
    appearPositionIndex = record->AppearPositionIndex;
    SetInterruptedData();
}

void ItemStandIn::StackInterruptedData() {
    // A taken item is done with: a resume has nothing of it to make again.
    if (heldBy == Engine::Guid() && takers.empty()) StackItemRecord(*this, false, 0, appearPositionIndex);
}

void ItemStandIn::GetItem(Ports::IFieldObject* taker) {
    // An item is taken once: after its holder's death or a ball's touch it stays where it fell
    // until the wave takes it away, and a ball that passes it again, or the room repeating the
    // taking, gives nothing more.
    if (!takers.empty()) return;
    isHit = false;
    takers.push_back(taker);
    heldBy = Engine::Guid();
    // A union soul charges the room's union gauge, on every client as the taking reaches it.
    if (objectID == SupplyItemKinds::UnionSoul) {
        if (auto* gauge = sceneObject()->world().Find<BattlePorts::IUnionVorchGauge>()) gauge->AddUnionVorchParameter();
    }
}

void ItemStandIn::Get(Ports::IFieldObject* taker) {
    auto& room = AppNetworkManager::Of(sceneObject()->world());
    if (room.IsMyTurn()) room.ItemGet(this, dynamic_cast<ObjectBaseController*>(taker));
}

void ItemStandIn::LoadInterruptedData(const std::string& originText) {
    const auto record = ReadItemRecord(*this, originText);
    if (!record) return;
    appearPositionIndex = record->AppearPositionIndex;
    SetInterruptedData();
}

}  // namespace Ovani::Battle
