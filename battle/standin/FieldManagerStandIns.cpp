/*
 * Answers the battle's requests about players, items, placement objects, event characters and
 * quest data with simple lists, fixed card values and forwarding. The item and placement parts
 * walk the object list of their kind and pick entries by cast, id or guid, while the quest data
 * looks cards up by index or by special move id. The player part writes a request to its call log
 * first and then passes it to the real player manager if one was given through UseManager and
 * still lives. Its turn methods share one judge guide, and UpdatePlayers leaves a change-scene
 * flag that PlayMyPlayerAppear reads and clears.
 */
#include "battle/standin/FieldManagerStandIns.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "battle/enemy/EnemyManager.h"
#include "battle/field/FieldIds.h"
#include "battle/field/ObjectBaseController.h"
#include "battle/field/ObjectManager.h"
#include "battle/player/EventCharacterControllers.h"
#include "battle/player/JudgeGuideController.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerManager.h"
#include "battle/ports/PlayerChangePorts.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpareHandles.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

// The base constructor runs before the derived members exist, so at this point the registered
// pointer must not be used to call a derived override.
KindManagerStandIn::KindManagerStandIn(Engine::World& world, ObjectTypeID type) : world_(world), type_(type) {
    ObjectTypeManagers::Set(world_, type_, this);
}

KindManagerStandIn::~KindManagerStandIn() { ObjectTypeManagers::Clear(world_, type_, this); }

void EventCharactersStandIn::SetVisibleEventCharacters(bool visible) {
    // Opened before Instance(), which is given no world, and held until the function returns so
    // that the calls on the characters run inside it too.
    Engine::World::Scope scope(world_);
    EventCharacterManager* characters = EventCharacterManager::Instance();
    if (!characters) return;
    visible ? characters->ShowAll() : characters->HideAll();
}

void EventCharactersStandIn::PlayResultEvent() {
    Engine::World::Scope scope(world_);
    EventCharacterManager* characters = EventCharacterManager::Instance();
    if (!characters) return;
    characters->ResultEvent(nullptr, nullptr);
    // The voice comes after the result event, and a stage without a current mascot simply stays
    // silent.
    if (EventCharacterMascotController* mascot = characters->CurrentMascot()) mascot->GameFinishVoice();
}

ItemManagerStandIn::SkillItems ItemManagerStandIn::skillItemLists() {
    SkillItems out;
    // Made once at the size the items allow, not grown a panel at a time.
    out.reserve(objects().size());
    for (const auto& ref : objects()) {
        // The cast goes sideways from the object to the panel interface. It yields null both for
        // an item that is not a skill panel and for a reference whose object is gone, so neither
        // enters the list.
        if (auto* panel = dynamic_cast<Ports::ISkillItem*>(ref.get())) out.push_back(panel);
    }
    return out;
}

void ItemManagerStandIn::RemoveSkillItemAll() {
    ObjectManager* registry = ObjectManager::Instance();
    if (!registry) return;
    // The panels are listed first (a destroy changes the list walked), in a spare list.
    Engine::SpareHandles<ObjectBaseController> panels;
    for (const auto& ref : objects()) {
        if (ObjectBaseController* o = ref.get(); o && dynamic_cast<Ports::ISkillItem*>(o)) panels.list.emplace_back(o);
    }
    for (const auto& panel : panels.list) {
        // Asked again for each handle, because a panel may have gone between the listing and its
        // turn here; such a one is skipped.
        if (ObjectBaseController* o = panel.get()) registry->DestroyObject(o);
    }
}

Ports::IFieldObject* PlacementObjectManagerStandIn::Find(const Engine::Guid& guid) {
    for (const auto& ref : objects()) {
        if (ObjectBaseController* o = ref.get(); o && o->guid() == guid) return o;
    }
    return nullptr;
}

std::vector<Ports::IFieldObject*> PlacementObjectManagerStandIn::GetPlacementObjectListById(int32_t objectId) {
    std::vector<Ports::IFieldObject*> out;
    for (const auto& ref : objects()) {
        if (ObjectBaseController* o = ref.get(); o && static_cast<int32_t>(o->objectID) == objectId) out.push_back(o);
    }
    return out;
}

void PlacementObjectManagerStandIn::UpdatePlacementObjectTurnEvent() {
    for (Ports::IFieldObject* o : GetPlacementObjectListById(static_cast<int32_t>(ObjectIDs::Obstacle_MagnetField))) {
        auto* field = dynamic_cast<Ports::IObstacleMagnetField*>(o);
        // The turn update and the disappeared state belong to two different types, so the listed
        // object is cast to both. A field that has already disappeared gets no turn update.
        auto* object = dynamic_cast<ObjectBaseController*>(o);
        if (field && object && !object->IsDisAppeared()) field->UpdateTurnEvent();
    }
}

std::optional<int32_t> EnemyTurnSkillTableStandIn::GetEnemyTurnSkillEnemySkillId(uint32_t enemyTurnSkillID) const {
    const auto* master = Master::MasterDataManager::Instance();
    const auto skill = master ? master->GetEnemyTurnSkill(enemyTurnSkillID) : nullptr;
    // No master data and no such row both give none. A row that is found returns its enemy skill
    // id as it stands, even if that is 0.
    if (!skill) return std::nullopt;
    return static_cast<int32_t>(skill->EnemySkillId);
}

std::vector<QuestDataStandIn::Card> QuestDataStandIn::FourCards() {
    std::vector<Card> cards(4);
    for (size_t i = 0; i < cards.size(); ++i) cards[i].cardId = 1001 + static_cast<uint32_t>(i);
    return cards;
}

const QuestDataStandIn::Card* QuestDataStandIn::At(int32_t cardIndex) const {
    // With four cards, 0 to 3 give a card while -1 and 4 give null. The pointer leads into the
    // cards vector, so it must not be kept across a change to that vector.
    if (cardIndex < 0 || static_cast<size_t>(cardIndex) >= cards.size()) return nullptr;
    return &cards[static_cast<size_t>(cardIndex)];
}

std::optional<uint32_t> QuestDataStandIn::SpecialMoveIdOfCard(int32_t cardIndex) const {
    const Card* c = At(cardIndex);
    // None has two causes here: there is no card at the index, or the card has no special move.
    return c ? c->specialMove : std::nullopt;
}

std::optional<int32_t> QuestDataStandIn::BallTimeOfCard(int32_t cardIndex) const {
    const Card* c = At(cardIndex);
    return c ? std::optional<int32_t>(c->ballTime) : std::nullopt;
}

AttributeID QuestDataStandIn::AttributeOfCard(int32_t cardIndex) const {
    const Card* c = At(cardIndex);
    return c ? c->attribute : AttributeID::Invalid;
}

void QuestDataStandIn::SpecialMoveBallSkills(uint32_t ballSkillTableID, Engine::RecycledFrames::Vector<int32_t>& out) const {
    out.clear();
    for (const Card& c : cards) {
        // An empty optional never equals a number, so a card without a special move is passed over
        // even when the id asked for is 0. The first match ends the search, which leaves at most
        // one ball skill in the cleared output.
        if (c.specialMove != ballSkillTableID) continue;
        out.push_back(c.specialMoveBallSkill);
        return;
    }
}

std::optional<Ports::IQuestData::SpecialMoveEffectValues> QuestDataStandIn::SpecialMoveEffectOf(uint32_t ballSkillTableID) const {
    for (const Card& c : cards) {
        if (c.specialMove != ballSkillTableID) continue;
        // The braces fill the values by position (attribute, power, table id, time), so this order
        // has to follow the member order of SpecialMoveEffectValues.
        SpecialMoveEffectValues values{c.specialMoveAttribute, c.specialMovePower, ballSkillTableID, c.specialMoveTimeMs};
        values.param = c.specialMoveParams;
        values.resourceId = c.specialMoveResourceId;
        values.sizeX = c.specialMoveSizeX;
        values.behaviorType = c.specialMoveBallSkill;
        // The rate goes out in thousandths: 0.25 becomes 250. Rounding to the nearest keeps a
        // product that lands just under a whole number from losing one.
        values.criticalRate = static_cast<int32_t>(std::lround(c.specialMoveCriticalRate * 1000.0f));
        values.effectType = c.specialMoveEffectType;
        return values;
    }
    return std::nullopt;
}

const std::vector<BattlePorts::AbilityEffectValues>& QuestDataStandIn::AbilityEffectsOfCard(int32_t cardIndex) const {
    // The method returns a reference, so the empty answer for a bad index needs an object that
    // outlives the call.
    static const std::vector<BattlePorts::AbilityEffectValues> none;
    const Card* c = At(cardIndex);
    return c ? c->abilityEffects : none;
}

int32_t QuestDataStandIn::SpecialMoveCostOfCard(int32_t cardIndex) const {
    const Card* c = At(cardIndex);
    return c ? c->specialMoveCost : 0;
}

}  // namespace Ovani::Battle

namespace Ovani::Battle {

namespace {
const char* Flag(bool on) { return on ? "true" : "false"; }
}  // namespace

void PlayerManagerStandIn::UseManager(PlayerManager* manager, ObjectID playerKind) {
    // Until this is called, or once the manager is gone, the requests below still reach the log
    // but move no real character.
    manager_ = manager;
    playerKind_ = playerKind;
}

void PlayerManagerStandIn::CreatePlayers(const std::vector<int32_t>& characterIds) {
    // Characters 3 and 5 are logged as CreatePlayers(3,5).
    calls.Append("CreatePlayers({})", fmt::join(characterIds, ","));
    if (PlayerManager* m = manager_.get()) {
        m->CreatePlayers(characterIds, static_cast<int32_t>(playerKind_));
    }
}

void PlayerManagerStandIn::SetCurrentPlayer(int32_t playerIndex) {
    calls.Append("SetCurrentPlayer({})", playerIndex);
    // A watching client's characters come with the host's creation events, after the opening
    // has first asked for slot 0; the turn's start asks again.
    if (PlayerManager* m = manager_.get(); m && playerIndex < m->Count()) m->SetCurrentPlayerController(playerIndex);
}

void PlayerManagerStandIn::InitGameStart(int32_t turnPlayerIndex, bool isPause) {
    calls.Append("InitGameStart({},{})", turnPlayerIndex, Flag(isPause));
    PlayerManager* m = manager_.get();
    if (!m || turnPlayerIndex < 0 || turnPlayerIndex >= m->Count()) return;
    // The one guide the director made for the battle passes from whoever held the turn to the
    // turn player.
    JudgeGuideController* guide = Guide();
    for (int32_t i = 0; i < m->Count(); ++i) {
        PlayerBaseController* p = m->Players()[static_cast<size_t>(i)];
        // The turn player is skipped, so a turn it already holds is not taken away. The others
        // give up guide and turn before GameStartUpdatePlayers hands the guide on; doing it
        // afterwards could leave two players marked as having the turn.
        if (i == turnPlayerIndex || !p->isMyTurn) continue;
        p->ResetJudgeGuide();
        p->isMyTurn = false;
    }
    m->GameStartUpdatePlayers(turnPlayerIndex, isPause, guide);
}

void PlayerManagerStandIn::UpdatePlayers(int32_t turnPlayerIndex, bool isContinue) {
    calls.Append("UpdatePlayers({},{})", turnPlayerIndex, Flag(isContinue));
    PlayerManager* m = manager_.get();
    if (!m || turnPlayerIndex < 0 || turnPlayerIndex >= m->Count()) return;
    // The change scene's stands are the stage's (none without its change event).
    const auto* event = world_.Find<BattlePorts::IPlayerChangeEvent>();
    // A lone player has nobody to change with, so its flag stays false. With two or more it stays
    // set until PlayMyPlayerAppear.
    inChangeScene_ = m->Count() > 1;
    m->UpdatePlayers(turnPlayerIndex, Guide(), isContinue,
                     event ? event->PlayerChangeStand(false) : nullptr, event ? event->PlayerChangeStand(true) : nullptr);
}

void PlayerManagerStandIn::HideOtherPlayers() {
    calls.push_back("HideOtherPlayers()");
    if (PlayerManager* m = manager_.get()) m->HideOtherPlayer();
}

void PlayerManagerStandIn::MoveMyPlayerToDefaultPosition() {
    calls.push_back("MoveMyPlayerToDefaultPosition()");
    PlayerManager* m = manager_.get();
    // Covers both a missing manager and a manager that has no character for this client yet.
    if (PlayerBaseController* p = m ? m->MyPlayerController() : nullptr) {
        p->set_position(m->defaultPlayerPosition);
        p->SetForceRotation(Engine::Quaternion::identity());
    }
}

void PlayerManagerStandIn::PlayMyPlayerAppear() {
    calls.push_back("PlayMyPlayerAppear()");
    appeared_ = true;
    // Restarts the countdown that IsMyPlayerWaiting uses when there is no real character.
    appearLeft_ = appearFrames;
    // The opening readied the turn player paused, and the break cut left it in its change
    // scene: it comes on now, unless its turn's start already brought it.
    PlayerManager* m = manager_.get();
    PlayerBaseController* p = m ? m->MyPlayerController() : nullptr;
    // With the turn already held and no change scene pending, the character is on the field, and a
    // second Appear would replay its entrance.
    if (p && (!p->isMyTurn || inChangeScene_)) p->Appear();
    // Cleared even when no character was there to appear, so the flag does not carry over to a
    // later call.
    inChangeScene_ = false;
}

void PlayerManagerStandIn::PlayMyPlayerWait() {
    calls.push_back("PlayMyPlayerWait()");
    PlayerManager* m = manager_.get();
    if (PlayerBaseController* p = m ? m->MyPlayerController() : nullptr) p->Wait();
}

bool PlayerManagerStandIn::IsMyPlayerWaiting() const {
    const PlayerManager* m = manager_.get();
    // A real character stands once its appearance has played to the end.
    if (const PlayerBaseController* p = m ? m->MyPlayerController() : nullptr) return appeared_ && p->IsState(ObjectState::Wait);
    // Each poll after the appearance counts down, so this const method changes state. With
    // appearFrames 3 the counter goes 2, 1, 0, -1: three polls say no and the fourth says yes.
    // Polls made before the appearance stop at appeared_ and use nothing up.
    return appeared_ && --appearLeft_ < 0;
}

// The search finds the first guide of an active object; with the battle's one guide, that is the
// kept one for as long as it lives and stays active. Gone or put away, it is searched for again
// (a new battle's guide, or none).
JudgeGuideController* PlayerManagerStandIn::Guide() {
    if (JudgeGuideController* kept = guide_.get()) {
        const Engine::SceneObject* o = kept->sceneObject();
        if (o && o->activeInHierarchy()) return kept;
    }
    JudgeGuideController* found = Engine::SceneObject::FindFirstObjectOfType<JudgeGuideController>();
    // A null result is stored as well, so while the battle has no guide every call searches again.
    guide_ = found;
    return found;
}

void PlayerManagerStandIn::SetJustHitRangeSupport(bool on) {
    calls.Append("SetJustHitRangeSupport({})", Flag(on));
    // The battle's one guide takes the support item's look and measures the ball's approach to
    // the wider zone.
    if (JudgeGuideController* guide = Guide()) {
        // Without a guide the request ends in the log; the setting is not remembered for a guide
        // that turns up later.
        if (on) {
            guide->SwitchSupportGuide();
        } else {
            guide->SwitchNormalGuide();
        }
    }
}

}  // namespace Ovani::Battle
