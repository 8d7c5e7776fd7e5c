/*
 * Keeps the battle's players in one list and drives them as a group through creation, turn
 * changes, the staged events and pauses. Creation goes through the ObjectManager: EnterPlayers
 * hands it a parameter text per player, ReadCreateParam parses such a text, and SetUpObject fills
 * the player from the result and adds it to the list. Turn and result indexes are positions in
 * that list, so its order matters. The current and previous player are kept beside it and cleared
 * when that player is removed.
 */
#include "battle/player/PlayerManager.h"

#include <algorithm>
#include <any>

#include "battle/field/BallBaseController.h"
#include "battle/field/ObjectManager.h"
#include "battle/field/ObjectSetUp.h"
#include "battle/player/PlayerMoveRangeController.h"
#include "battle/ports/PlayerFlowPorts.h"
#include "battle/ports/QuestDataPorts.h"
#include "battle/player/PlayerBaseController.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/json/JsonScratch.h"
#include "engine/json/JsonUtility.h"
#include "engine/json/JsonWriteInto.h"
#include "engine/scene/RememberedCast.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

namespace {
// A creation parameter is two small numbers; anything much larger is not one.
constexpr Engine::JsonLimits kCreateParamLimits{4 * 1024, 4, 16};
constexpr int32_t kFootStepMan = 20008;
constexpr int32_t kFootStepWoman = 20009;
}  // namespace

std::string PlayerCreateParam::ToJson() const { return Engine::JsonUtility::ToJson(*this); }

// A text that does not parse gives an empty optional and a warning in place of an exception, which
// lets ReadCreateParam refuse the creation with a plain false.
std::optional<PlayerCreateParam> PlayerCreateParam::FromJson(const std::string& text) {
    try {
        // The kept document: the creation event's handler has just checked this text.
        return Engine::JsonUtility::FromJsonKept<PlayerCreateParam>(text, kCreateParamLimits);
    } catch (const Engine::JsonException& e) {
        Engine::Debug::LogWarning(std::string("PlayerCreateParam: ") + e.what());
        return std::nullopt;
    }
}

float PlayerTuning::GetAnimationCancelTime(JudgeID judge) const {
    switch (judge) {
        case JudgeID::Just: return animationCancelTimeJust;
        case JudgeID::Early: return animationCancelTimeEarly;
        case JudgeID::Late: return animationCancelTimeLate;
        case JudgeID::LateBackNear: return animationCancelTimeLateBackNear;
        case JudgeID::LateBackFar: return animationCancelTimeLateBackFar;
        case JudgeID::Miss: return animationCancelTimeMiss;
        default: return 0.0f;
    }
}

// Only LateBackFar and Miss have an attack cancel time. A Just hit, for example, has an animation
// cancel time above but gets 0 here.
float PlayerTuning::GetAttackCancelTime(JudgeID judge) const {
    switch (judge) {
        case JudgeID::LateBackFar: return attackCancelTimeLateBackFar;
        case JudgeID::Miss: return attackCancelTimeMiss;
        default: return 0.0f;
    }
}

// The current player's guide seen by the balls: their radius comes from the ball itself.
class PlayerManager::GuideView final : public Network::Ports::IJudgeGuide {
public:
    // Not owned. judgeGuide() sets it before it hands the view out, and the methods below use it
    // without a null test, so the view must not be used while this is null.
    Battle::JudgeGuideController* guide = nullptr;
    float GetJustDistance(const Network::Ports::IBall& ball) const override { return guide->GetJustDistance(ball.position()); }
    bool IsCheckCollisionOutSideRange(const Network::Ports::IBall& ball) const override {
        // A ball that is not a BallBaseController has no radius to ask for and is tested with 0.5.
        const auto* real = Engine::ComponentCast<const BallBaseController>(&ball);
        return guide->IsCheckCollisionOutSideRange(ball.position(), real ? real->GetRadius() : 0.5f);
    }
};

PlayerManager::PlayerManager() : guideView_(std::make_unique<GuideView>()) {}
// Defined here, where GuideView is a complete type, because the unique_ptr needs that to delete
// it.
PlayerManager::~PlayerManager() = default;

// Points the one shared view at the current player's guide each time it is called, so callers
// should ask again after a change of player. The result is null when there is no current player or
// that player holds no guide.
Network::Ports::IJudgeGuide* PlayerManager::judgeGuide() {
    PlayerBaseController* player = current_.get();
    guideView_->guide = player ? player->judgeGuideController.get() : nullptr;
    return guideView_->guide ? guideView_.get() : nullptr;
}

void PlayerManager::Awake() {
    SingletonComponent::Awake();
    // Players are created at this spot, and HideAll and HideOtherPlayer send them back to it.
    playerStartPosition = defaultPlayerPosition + defaultPlayerOffset;
    curveRangeMin = -curveRangeAngle;
    curveRangeMax = curveRangeAngle;
    pauseRefCounter.store(0);
    // A room's players come in as the battle starts: room for all it can hold, made here.
    lists.reserve(AppNetworkManager::MAX_PLAYERS);
    sceneObject()->world().ProvideUnowned<Network::Ports::IPlayerManager>(this);
    ObjectTypeManagers::Set(sceneObject()->world(), ObjectTypeID::Player, this);
}

void PlayerManager::OnDestroy() {
    // The world holds this manager without owning it, so both registrations made in Awake are
    // taken back here. Otherwise a later lookup could reach a destroyed object.
    sceneObject()->world().Withdraw<Network::Ports::IPlayerManager>(this);
    ObjectTypeManagers::Clear(sceneObject()->world(), ObjectTypeID::Player, this);
    SingletonComponent::OnDestroy();
}

Network::Ports::IPlayer* PlayerManager::myPlayerController() { return current_.get(); }

void PlayerManager::Add(PlayerBaseController* player) {
    // Null and players already listed are ignored. A second entry would shift the indexes after it
    // and give one player two turns.
    if (player && std::find(lists.begin(), lists.end(), player) == lists.end()) lists.push_back(player);
}

void PlayerManager::Remove(PlayerBaseController* player) {
    // Players behind the removed one move down by one, so an index kept from before may now name
    // someone else.
    lists.erase(std::remove(lists.begin(), lists.end(), player), lists.end());
    if (current_.get() == player) current_ = nullptr;
    if (previous_.get() == player) previous_ = nullptr;
}

void PlayerManager::SetCurrentPlayerController(int32_t index) {
    // A bad index leaves both the current and the previous player as they were.
    if (index < 0 || index >= Count()) {
        Engine::Debug::LogWarning("PlayerManager: no player at index " + std::to_string(index) + " of " +
                                  std::to_string(Count()));
        return;
    }
    // Taken before current_ is overwritten. Setting the same index twice therefore makes the
    // previous and the current player the same one.
    previous_ = current_;
    current_ = lists[static_cast<size_t>(index)];
}

void PlayerManager::SetPrevPlayerController(PlayerBaseController* player) { previous_ = player; }

void PlayerManager::CreatePlayers(const std::vector<int32_t>& playerIds, const std::vector<int32_t>& objectIds) {
    // Players and objects are paired by position and the surplus of the longer list is ignored:
    // three player ids with two object ids create two players. A stride of 1 moves to the next
    // object id for each player.
    EnterPlayers(std::span<const int32_t>(playerIds).first(std::min(playerIds.size(), objectIds.size())), objectIds.data(), 1);
}

// With a stride of 0 the index i * 0 stays 0, so every player is entered with this one object id.
void PlayerManager::CreatePlayers(const std::vector<int32_t>& playerIds, int32_t objectId) { EnterPlayers(playerIds, &objectId, 0); }

void PlayerManager::EnterPlayers(std::span<const int32_t> playerIds, const int32_t* objectIds, size_t objectStride) {
    AppNetworkManager& room = AppNetworkManager::Of(sceneObject()->world());
    // In a room the host's creation events create the players on every client.
    if (room.IsMultiplay() && !room.IsHost()) return;
    ObjectManager* registry = ObjectManager::Instance();
    if (!registry) return;
    // Each player's record is written into this thread's kept line, which the creation copies.
    thread_local Engine::JsonUtility::KeptJsonLine keptPlayerParam;
    Engine::JsonUtility::KeptJsonLease line(keptPlayerParam);
    for (size_t i = 0; i < playerIds.size(); ++i) {
        // The position in playerIds goes in as the player's order index, which SetUpObject later
        // uses to look up the user name.
        const PlayerCreateParam param(static_cast<int32_t>(i), std::string(), playerIds[i]);
        registry->Entry(static_cast<ObjectID>(objectIds[i * objectStride]), ObjectTypeID::Player, playerStartPosition, rotationOffset, 0,
                        line.Write(param));
    }
}

bool PlayerManager::ReadCreateParam(const std::optional<std::string>& text, std::any& param, std::string& why) const {
    // A missing text and one that does not parse are refused alike, with the same reason; param is
    // written only on success.
    const std::optional<PlayerCreateParam> p = text ? PlayerCreateParam::FromJson(*text) : std::nullopt;
    if (!p) {
        why = "a player needs its creation parameter";
        return false;
    }
    param = *p;
    return true;
}

void PlayerManager::SetUpObject(ObjectBaseController& object, const std::any& param, bool isResume) {
    auto* player = dynamic_cast<PlayerBaseController*>(&object);
    // Objects of another type are left untouched.
    if (!player) return;
    // If param holds no PlayerCreateParam, the ids and the name keep their values, but the player
    // is still set up and listed.
    if (const auto* p = std::any_cast<PlayerCreateParam>(&param)) {
        player->orderIndex = p->OrderIndex;
        player->playerId = p->PlayerId;
        // The player id names the character (its voices and stands) and its costume.
        const PlayerIdParts parts = SplitPlayerId(p->PlayerId);
        player->playerCharacterId = parts.characterId;
        player->playerCostumeId = parts.costumeId;
        const auto* quest = sceneObject()->world().Find<Battle::Ports::IBattleQuestData>();
        player->userName = quest ? quest->PlayerName(p->OrderIndex) : std::string_view();
    }
    // The stage's range bounds its runs and dives.
    player->moveRange = Engine::SceneObject::FindFirstObjectOfType<Battle::PlayerMoveRangeController>();
    player->Wait();
    ObjectTypeManager::SetUpObject(object, param, isResume);
    // Listed last, so the loops over the list meet the player only after its set-up.
    Add(player);
}

void PlayerManager::RemoveList(ObjectBaseController& object) {
    ObjectTypeManager::RemoveList(object);
    if (auto* player = dynamic_cast<PlayerBaseController*>(&object)) Remove(player);
}

void PlayerManager::InitState(bool isMyTurn) {
    for (PlayerBaseController* p : lists) isMyTurn ? p->Appear() : p->Wait();
}

void PlayerManager::GameStartUpdatePlayers(int32_t playerTurnIndex, bool isPause, Battle::JudgeGuideController* guide) {
    if (playerTurnIndex < 0 || playerTurnIndex >= Count()) {
        Engine::Debug::LogWarning("PlayerManager: no player at turn index " + std::to_string(playerTurnIndex));
        return;
    }
    PlayerBaseController* p = lists[static_cast<size_t>(playerTurnIndex)];
    // A player already on turn is left alone: no second Appear and no new guide.
    if (p->isMyTurn) return;
    // During a pause the player gets the guide but does not appear.
    if (!isPause) p->Appear();
    p->SetJudgeGuide(guide);
}

// Only changes away from character 2 are special: 2 to 1 gives KeiToYou and 2 to 4 gives
// KeiToKoya, while 2 to 3 or 4 to 1 stays Normal.
PlayerChangeType PlayerManager::ChangeTypeOf(int32_t prevCharacterId, int32_t nextCharacterId) {
    constexpr int32_t kYou = 1, kKei = 2, kKoya = 4;
    if (prevCharacterId != kKei) return PlayerChangeType::Normal;
    if (nextCharacterId == kYou) return PlayerChangeType::KeiToYou;
    if (nextCharacterId == kKoya) return PlayerChangeType::KeiToKoya;
    return PlayerChangeType::Normal;
}

// Holds for one pair in one direction: true for 4 to 1, false for 1 to 4.
bool PlayerManager::IsNotTouchChange(int32_t prevCharacterId, int32_t nextCharacterId) {
    constexpr int32_t kYou = 1, kKoya = 4;
    return prevCharacterId == kKoya && nextCharacterId == kYou;
}

// Hands the turn to the player at playerTurnIndex: the guide moves over, all players switch to the
// high model, and the two involved play their change and take their stands. A bad index changes
// nothing.
void PlayerManager::UpdatePlayers(int32_t playerTurnIndex, Battle::JudgeGuideController* guide, bool isContinue,
                                  const Engine::Transform* prevStand, const Engine::Transform* nextStand) {
    if (playerTurnIndex < 0 || playerTurnIndex >= Count()) {
        Engine::Debug::LogWarning("PlayerManager: no player at turn index " + std::to_string(playerTurnIndex));
        return;
    }
    const int32_t previousIndex = PreviousIndex(playerTurnIndex, Count());
    PlayerBaseController* next = lists[static_cast<size_t>(playerTurnIndex)];
    // A single player has nobody to take over from. prev is then null, and the one-player branch
    // below returns before anything reads it.
    PlayerBaseController* prev = Count() == 1 ? nullptr : lists[static_cast<size_t>(previousIndex)];
    // The one guide leaves the previous player before it reaches the next: given first, it
    // would be switched off again when the previous player (later in the list at turn 0) let go.
    if (prev) prev->ResetJudgeGuide();
    next->SetJudgeGuide(guide);
    // Done before the change starts, because the switch sets the animator up on another model and
    // the change clips have to play on that one.
    SwitchDispModeAll(Battle::ModelMode::High);
    // Alone, the player performs an event instead of a change, so PlayerChange is not called and
    // isMyTurn is not touched here. It goes to the default position, not to a stand.
    if (Count() == 1) {
        next->EventPlayerChangeOnePlayer();
        next->set_position(defaultPlayerPosition);
        next->SetForceRotation(Engine::Quaternion::identity());
        return;
    }
    if (auto* flow = sceneObject()->world().Find<Battle::Ports::IPlayerChangeFlow>()) {
        flow->SetPlayerChangeTouchSE(IsNotTouchChange(prev->playerCharacterId, next->playerCharacterId));
    }
    const PlayerChangeType type = ChangeTypeOf(prev->playerCharacterId, next->playerCharacterId);
    auto place = [](PlayerBaseController* p, const Engine::Transform* stand) {
        // Without a stand the player stays where it is.
        if (!stand) return;
        p->set_position(stand->position());
        p->SetForceRotation(stand->rotation());
    };
    // The leaving player goes first and gives up isMyTurn before the next one takes it, so the two
    // do not hold the turn together in between.
    prev->PlayerChange(false, type, isContinue);
    place(prev, prevStand);
    next->PlayerChange(true, type, isContinue);
    place(next, nextStand);
}

void PlayerManager::SwitchDispModeAll(Battle::ModelMode mode) {
    for (PlayerBaseController* p : lists) p->SwitchDispMode(mode);
}

void PlayerManager::HideAll() {
    // Hiding only moves the players away; their objects stay active.
    for (PlayerBaseController* p : lists) p->set_position(playerStartPosition);
}

void PlayerManager::HideOtherPlayer() {
    for (PlayerBaseController* p : lists) {
        // Goes by each player's isMyTurn, not by current_.
        if (!p->isMyTurn) p->set_position(playerStartPosition);
    }
}

void PlayerManager::WeaponStartGameAll() {
    for (PlayerBaseController* p : lists) p->WeaponStartGame();
}

void PlayerManager::PlayerVoiceDamageResetAll() {
    for (PlayerBaseController* p : lists) p->PlayerVoiceDamageReset();
}

void PlayerManager::StageStartEvent(const std::vector<const Engine::Transform*>& stands) {
    // Every player starts the event before any is placed, so one without a stand still performs it
    // where it is.
    for (PlayerBaseController* p : lists) p->EventGameStart();
    for (PlayerBaseController* p : lists) {
        // Stands are ordered by character, not by turn: character 1 takes stands[0]. An id of 0
        // gives -1 and ends in the warning below.
        const int32_t stand = p->playerCharacterId - 1;
        if (stand < 0 || static_cast<size_t>(stand) >= stands.size() || !stands[static_cast<size_t>(stand)]) {
            Engine::Debug::LogWarning("PlayerManager: no stage-start stand for character " + std::to_string(p->playerCharacterId));
            continue;
        }
        p->set_position(stands[static_cast<size_t>(stand)]->position());
        p->SetForceRotation(stands[static_cast<size_t>(stand)]->rotation());
    }
}

void PlayerManager::ResultEvent(int32_t playerIndex, const std::vector<const Engine::Transform*>& stands) {
    for (PlayerBaseController* p : lists) p->HideWeapon();
    const std::vector<int32_t> order = ResultStandOrder(playerIndex, Count());
    for (size_t stand = 0; stand < order.size(); ++stand) {
        PlayerBaseController* p = lists[static_cast<size_t>(order[stand])];
        // The main clips go to the player on the first stand, and only if it is the one asked for.
        // With an index out of range nobody is main and all play the sub clips.
        p->EventResult(stand == 0 && order[stand] == playerIndex);
        // With fewer stands than players, the rest still perform the result but are not moved.
        if (stand < stands.size() && stands[stand]) {
            p->set_position(stands[stand]->position());
            p->SetForceRotation(stands[stand]->rotation());
        }
    }
}

// Puts the given player first and the others behind in list order: index 2 of 4 gives 2, 0, 1, 3.
// An index out of range, such as -1, gives plain 0, 1, 2, 3.
std::vector<int32_t> PlayerManager::ResultStandOrder(int32_t playerIndex, int32_t count) {
    std::vector<int32_t> order;
    if (playerIndex >= 0 && playerIndex < count) order.push_back(playerIndex);
    for (int32_t i = 0; i < count; ++i) {
        if (i != playerIndex) order.push_back(i);
    }
    return order;
}

void PlayerManager::PausedAll() {
    // fetch_add returns the old count, so adding 1 gives the new one. Only the step from 0 to 1
    // pauses the players; further calls just count.
    if (pauseRefCounter.fetch_add(1) + 1 != 1) return;
    for (PlayerBaseController* p : lists) p->Paused();
}

void PlayerManager::UnPausedAll() {
    // Pauses nest: after two calls to PausedAll the first call here leaves the count at 1 and the
    // players paused, and the second brings it to 0 and resumes them.
    const int32_t now = pauseRefCounter.fetch_sub(1) - 1;
    if (now == 0) {
        for (PlayerBaseController* p : lists) p->UnPaused();
    } else if (now < 0) {
        Engine::Debug::LogWarning("PlayerManager::UnPauseAllが余計に呼ばれています。処理をご確認下さい。");
        int32_t expected = now;
        // One call too many brings the count to -1, and this puts it back to 0 so that the next
        // pause works again. The exchange happens only if the count is still the value seen here,
        // so a change made meanwhile by another thread is not overwritten.
        pauseRefCounter.compare_exchange_strong(expected, 0);
    }
}

// The floor's own row decides. With no table, or no row for this material, the fixed man or woman
// sound is used, so a step always has an id.
SoundID PlayerManager::GetFootStepSoundId(bool isMan, Battle::StageFloorMaterial material) const {
    if (playerFootStepSoundTable) {
        if (const auto* e = playerFootStepSoundTable->GetEntity(material)) return isMan ? e->manSoundId : e->womanSoundId;
    }
    return static_cast<SoundID>(isMan ? kFootStepMan : kFootStepWoman);
}

}  // namespace Ovani
