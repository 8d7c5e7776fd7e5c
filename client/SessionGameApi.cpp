#include "SessionGameApi.h"

#include <algorithm>

#include "battle/flow/GameStatesContinue.h"
#include "battle/flow/GameStatesFinish.h"
#include "data/user/UserDataManager.h"
#include "net/api/game/GameRequests.h"

namespace OvaniClient {

namespace {

using Ovani::Api::Game::GameFinishBody;
using Ovani::Api::Game::GameFinishResponse;

// Waits in the battle's world for a request that completes in the session's.
Engine::Task<bool> Answered(std::shared_ptr<Ovani::Network::GameRequestCore> request) {
    std::function<bool()> done = [request] { return request->IsCompleted(); };
    auto wait = Engine::WaitUntil(std::move(done));
    co_await wait;
    co_return request->IsSucceeded() && request->Status == Ovani::ErrorStatus::Success;
}

Engine::Task<std::shared_ptr<const GameFinishResponse>> Finish(SessionGameApi* api, GameFinishBody body) {
    ++api->finishRequests;
    auto request = api->Send<Ovani::Api::Game::GameGameFinishRequest>([&](auto& r) { r.body = body; });
    const bool ok = co_await Answered(request);
    if (!ok) co_return nullptr;
    co_return std::make_shared<const GameFinishResponse>(request->ResponseData);
}

Engine::Task<bool> Retire(SessionGameApi* api, std::string gameId) {
    ++api->retireRequests;
    auto request = api->Send<Ovani::Api::Game::GameRetireRequest>([&](auto& r) { r.body.GameId = gameId; });
    const bool ok = co_await Answered(request);
    if (ok) api->ForgetGame();
    co_return ok;
}

}  // namespace

bool SessionGameApi::Busy() {
    std::erase_if(pending_, [this](const auto& r) {
        if (!r->IsCompleted()) return false;
        if (onAnswered) onAnswered(*r);
        return true;
    });
    std::erase_if(saves_, [](const auto& t) { return t.IsCompleted(); });
    return !pending_.empty() || !saves_.empty();
}

void SessionGameApi::FetchInfo(StartedGame& started, const std::function<void()>& step) {
    auto info = Send<Ovani::Api::Game::GameGameInfoRequest>([&](auto& r) { r.body.GameId = started.gameId; });
    for (int i = 0; i < 600 && Busy(); ++i) step();
    if (!info->IsSucceeded() || info->Status != Ovani::ErrorStatus::Success || !info->ResponseData.UserGameInfo) {
        started.reason = "the game info request gave no game";
        return;
    }
    started.info = info->ResponseData.UserGameInfo;
}

SessionGameApi::StartedGame SessionGameApi::SavedGame(const std::function<void()>& step) {
    StartedGame game;
    {
        Engine::World::Scope scope(session_);
        auto& user = Ovani::Utility::UserDataManager::Instance();
        game.gameId = user.GameID();
        if (game.gameId.empty()) return game;
        if (const auto* a = user.PlayerUserAccount()) game.account = std::make_shared<const Ovani::Utility::UserAccount>(*a);
    }
    if (!game.account) {
        game.reason = "the session has no account";
        return game;
    }
    FetchInfo(game, step);
    if (!game.reason.empty()) return game;
    // The game info names the quest; a quest the schedule does not know is left to the battle's
    // set-up, which reports it.
    if (game.info->GameInfo) {
        Engine::World::Scope scope(session_);
        auto& user = Ovani::Utility::UserDataManager::Instance();
        if (const auto* quest = user.GetQuest(game.info->GameInfo->QuestId)) {
            game.quest = *quest;
            if (const auto* group = user.GetQuestGroup(quest->GroupId)) game.group = *group;
        }
    }
    return game;
}

void SessionGameApi::ForgetGame() {
    Engine::World::Scope scope(session_);
    saves_.push_back(Ovani::Utility::UserDataManager::Instance().ResetGameData());
}

void SessionGameApi::MarkGameStarted() {
    Engine::World::Scope scope(session_);
    auto& user = Ovani::Utility::UserDataManager::Instance();
    if (!user.IsGameStarted()) saves_.push_back(user.SetAndSaveIsGameStarted(true));
}

void SessionGameApi::ServeBattle(Engine::World& battle) {
    battle.Get<Ovani::BattleFinishService>().finishGame = [this](const GameFinishBody& body) {
        return [](SessionGameApi* api, GameFinishBody sent) -> Engine::Task<std::shared_ptr<const GameFinishResponse>> {
            auto reply = co_await Finish(api, std::move(sent));
            // The game is over for the session too: its save no longer names it.
            if (reply) api->ForgetGame();
            co_return reply;
        }(this, body);
    };
    battle.Get<Ovani::BattleFlowServices>().retireGame = [this] {
        return Retire(this, Ovani::Utility::UserDataManager::Instance().GameID());
    };
}

}  // namespace OvaniClient
