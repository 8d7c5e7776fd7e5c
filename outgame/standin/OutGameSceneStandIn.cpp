/*
 * Registers a scene whose one object plays the out-game's part: it records its entry, calls the
 * entry callback until that reports true, and starts a quest on request. Callers and the scene
 * share OutGameSceneStandInState, held by the world: startQuestId carries the request in, and
 * startedGameId with gameStarts, or startFailure, carries the outcome back. A request goes from
 * Update to the StartQuest task, which sends the game start, saves the game's id and only then
 * asks for the battle scenes.
 */
#include "outgame/standin/OutGameSceneStandIn.h"

#include <memory>
#include <string>
#include <vector>

#include "app/scene/TransitionManager.h"
#include "app/system/loading/LoadingWindowManager.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "net/api/game/GameRequests.h"

namespace Ovani::OutGame {

namespace {

OutGameSceneStandInState& State() { return Engine::World::Current().Get<OutGameSceneStandInState>(); }

void StartFailed(std::string why) {
    // Logged first, because the next line moves the text away.
    Engine::Debug::LogError("[OutGame] the quest was not started: " + why);
    State().startFailure = std::move(why);
}

// The quest screen's start: the game start with the account and the selected deck's cards, the
// game's id kept in the save (a battle cut short resumes from it), then the battle scenes.
Engine::Task<void> StartQuest(uint32_t questId) {
    auto& user = Utility::UserDataManager::Instance();
    const Utility::UserAccount* account = user.PlayerUserAccount();
    if (!account) co_return StartFailed("no account");
    if (!user.GetQuest(questId)) co_return StartFailed("quest " + std::to_string(questId) + " is not in the quest schedule");
    auto request = std::make_shared<Api::Game::GameGameStartRequest>();
    request->body.QuestId = questId;
    request->body.UserIds = {account->Id};
    const auto& decks = user.UserDeckArray();
    // A selected index past the end or an empty deck is no failure: the request then goes out
    // without cards.
    if (user.SelectDeckIndex() < decks.size() && decks[user.SelectDeckIndex()]) {
        for (const auto& slot : decks[user.SelectDeckIndex()]->CardSlots) request->body.UserDeckCardIds.push_back(slot.UserCardId);
    }
    request->Send();
    auto answered = request->Wait();
    co_await answered;
    // Two separate conditions: the request itself succeeded, and the reply's status is Success.
    if (!request->IsSucceeded() || request->Status != ErrorStatus::Success) co_return StartFailed("the game start request failed");
    const std::string gameId = request->ResponseData.GameId;
    if (gameId.empty()) co_return StartFailed("the game start reply named no game");
    auto save = Utility::UserDataManager::Instance().SetAndSaveGameData(gameId, false);
    const bool saved = co_await save;
    if (!saved) co_return StartFailed("the started game could not be saved");
    auto* transitions = TransitionManager::Instance();
    if (!transitions || !transitions->TransitionInGameScene()) co_return StartFailed("the battle scenes were refused");
    // Reached only when every step has passed, so gameStarts counts full starts and an earlier
    // failure text is cleared.
    OutGameSceneStandInState& state = State();
    state.startedGameId = gameId;
    state.startFailure.clear();
    ++state.gameStarts;
}

}  // namespace

void OutGameSceneStandIn::Update() {
    Engine::World& world = Engine::World::Current();
    auto& state = world.Get<OutGameSceneStandInState>();
    if (seen_) {
        // A callback that returned false is asked again on each later update; having no callback
        // counts as handled.
        if (!handled_) handled_ = !state.onEntered || state.onEntered();
        StartQuestWhenAsked(state);
        return;
    }
    seen_ = true;
    ++state.entered;
    state.enteredFrame = world.Get<Engine::FrameClock>().frameCount();
    Engine::Debug::Log("[OutGame] out-game scene stand-in entered");
    // The out-game takes the tips screen of its transition down when it first opens.
    if (auto* loading = LoadingWindowManager::Instance()) loading->TipsTransitionFadeIn().Forget("[OutGame] ");
    // The entry update ends here, so a quest is started on the next update at the earliest.
    handled_ = !state.onEntered || state.onEntered();
}

void OutGameSceneStandIn::StartQuestWhenAsked(OutGameSceneStandInState& state) {
    if (!handled_ || state.startQuestId == 0) return;
    // Returns before the id is cleared, so a request made during a transition waits and is tried
    // again on the next update.
    if (auto* transitions = TransitionManager::Instance(); transitions && transitions->During()) return;
    const uint32_t questId = state.startQuestId;
    // Cleared before the task starts: later updates would otherwise start the same quest again
    // while it awaits its reply. A failed start is therefore not repeated unless the id is set
    // anew.
    state.startQuestId = 0;
    StartQuest(questId).Forget("[OutGame] ");
}

void RegisterOutGameSceneStandIn(Engine::SceneManager& scenes) {
    scenes.RegisterScene(kOutGameSceneName, [](Engine::Scene& scene) {
        scene.CreateObject("OutGameUIManager")->AddComponent<OutGameSceneStandIn>();
    });
}

}  // namespace Ovani::OutGame
