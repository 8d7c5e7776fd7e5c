#include "SessionGameApi.h"

#include <algorithm>
#include <optional>

#include "battle/flow/GameStatesContinue.h"
#include "battle/flow/GameStatesFinish.h"
#include "battle/flow/InGameDataManager.h"
#include "app/ports/BattleResume.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"
#include "net/api/game/GameRequests.h"
#include "pipeline/ApiProtocol.h"
#include "pipeline/HttpConnectionManager.h"
#include "serialization/MsgPackReader.h"
#include "serialization/MsgPackWriter.h"

namespace OvaniClient {

namespace {

using Ovani::Api::Game::GameFinishBody;
using Ovani::Api::Game::GameFinishResponse;
using Ovani::Utility::UserDataManager;

// Waits in the battle's world for a request that completes in the session's.
Engine::Task<bool> Answered(std::shared_ptr<Ovani::Network::GameRequestCore> request) {
    std::function<bool()> done = [request] { return request->IsCompleted(); };
    auto wait = Engine::WaitUntil(std::move(done));
    co_await wait;
    co_return request->IsSucceeded() && request->Status == Ovani::ErrorStatus::Success;
}

// The game is over on the server: the session's save forgets it (and a kept finish with it) in
// one write, and only then do its suspend files go. A kill between the two leaves files of no
// game, which the title deletes at the next start.
Engine::Task<bool> ForgetAnsweredGame(Engine::World& session) {
    const bool saved = co_await UserDataManager::Instance().ResetGameData();
    if (!saved) {
        Engine::Debug::LogWarning("[Battle] the save could not forget the finished game; its suspend files are kept");
        co_return false;
    }
    if (auto* files = session.Find<Ovani::IBattleResume>()) files->DeleteInterruptedData();
    co_return true;
}

// Runs the forget in the session's world as the request's answer lands there, so that it
// happens whatever became of the battle that waits for the answer.
void ForgetOnAnswer(Ovani::Network::GameRequestCore& request, Engine::World& session,
                    std::shared_ptr<std::vector<Engine::Task<bool>>> saves) {
    request.onFinish += Engine::Delegate<void()>([&session, saves] {
        Engine::World::Scope scope(session);
        saves->push_back(ForgetAnsweredGame(session));
    });
}

// A finish the game API answered with an error status is spent under its id: sent again under
// it, it would be answered with the same refusal. The kept body gets a fresh id, for the next try.
Engine::Task<void> RenewRefusedFinish(std::shared_ptr<Ovani::Api::Game::GameGameFinishRequest> request,
                                      std::vector<uint8_t> body, std::shared_ptr<std::vector<Engine::Task<bool>>> saves) {
    co_await request->Wait();
    if (!request->Status || *request->Status == Ovani::ErrorStatus::Success) co_return;
    auto& user = UserDataManager::Instance();
    if (user.PendingFinishRequestId() != request->RequestId()) co_return;
    saves->push_back(user.SetAndSavePendingFinish(Ovani::Network::HttpConnectionManager::Current().NewRequestId(),
                                                  std::move(body)));
}

// The finish the session's save keeps for the game it names, when it is whole.
struct KeptFinish {
    std::string requestId;
    GameFinishBody body;
};
std::optional<KeptFinish> KeptFinishOf(const UserDataManager& user) {
    const std::string& id = user.PendingFinishRequestId();
    if (id.empty()) return std::nullopt;
    if (!Ovani::Network::Protocol::RequestIdSource::IsRequestId(id)) {
        Engine::Debug::LogError("[Battle] the kept finish has a damaged request id; the finish is made again");
        return std::nullopt;
    }
    KeptFinish kept{id, {}};
    try {
        Framework::MsgPackReader reader(user.PendingFinishBody());
        kept.body.Unpack(reader);
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("[Battle] the kept finish does not decode (") + e.what() +
                                "); the finish is made again");
        return std::nullopt;
    }
    if (kept.body.GameId != user.GameID()) {
        Engine::Debug::LogError("[Battle] the kept finish belongs to another game; the finish is made again");
        return std::nullopt;
    }
    return kept;
}

}  // namespace

bool SessionGameApi::AwaitingAnswer() {
    std::erase_if(pending_, [this](const auto& r) {
        if (!r->IsCompleted()) return false;
        if (onAnswered) onAnswered(*r);
        return true;
    });
    return !pending_.empty();
}

bool SessionGameApi::Busy() {
    const bool awaiting = AwaitingAnswer();
    return SavesPending() || awaiting;
}

bool SessionGameApi::SavesPending() {
    std::erase_if(*saves_, [](const auto& t) { return t.IsCompleted(); });
    return !saves_->empty();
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
        if (!user.PlayerUserAccount()) {
            game.reason = "the session has no account";
            return game;
        }
    }
    FetchInfo(game, step);
    return game;
}

void SessionGameApi::MarkGameStarted() {
    Engine::World::Scope scope(session_);
    auto& user = Ovani::Utility::UserDataManager::Instance();
    if (!user.IsGameStarted()) saves_->push_back(user.SetAndSaveIsGameStarted(true));
}

Engine::Task<std::shared_ptr<const GameFinishResponse>> SessionGameApi::Finish(GameFinishBody body) {
    ++finishRequests;
    std::string requestId;
    std::vector<uint8_t> packed;
    Engine::Task<bool> kept;
    {
        Engine::World::Scope scope(session_);
        auto& user = UserDataManager::Instance();
        std::optional<KeptFinish> earlier = KeptFinishOf(user);
        if (earlier) {
            // Sent before and never answered here: the same request again, which the server
            // answers as it answered the first (or takes as the first, when that never came).
            Engine::Debug::Log("[Battle] the kept finish of game " + earlier->body.GameId + " is sent again");
            body = std::move(earlier->body);
            requestId = std::move(earlier->requestId);
        }
        Framework::MsgPackWriter writer;
        body.Pack(writer);
        packed = writer.ToArray();
        if (!earlier) {
            requestId = Ovani::Network::HttpConnectionManager::Current().NewRequestId();
            kept = user.SetAndSavePendingFinish(requestId, packed);
            saves_->push_back(kept);
        }
    }
    // Kept before it goes: a kill from here on leaves a finish to send again, never a second one.
    if (kept.valid()) {
        std::function<bool()> written = [kept] { return kept.IsCompleted(); };
        co_await Engine::WaitUntil(std::move(written));
        if (!kept.IsCompletedSuccessfully() || !kept.Result()) {
            Engine::Debug::LogWarning("[Battle] the finish could not be kept in the save; it is sent all the same");
        }
    }
    auto request = Send<Ovani::Api::Game::GameGameFinishRequest>([&](auto& r) {
        r.body = body;
        r.UseRequestId(requestId);
        ForgetOnAnswer(r, session_, saves_);
    });
    {
        Engine::World::Scope scope(session_);
        RenewRefusedFinish(request, std::move(packed), saves_).Forget("[Battle] finish refused");
    }
    const bool ok = co_await Answered(request);
    if (!ok) co_return nullptr;
    co_return std::make_shared<const GameFinishResponse>(request->ResponseData);
}

Engine::Task<bool> SessionGameApi::Retire(std::string gameId) {
    ++retireRequests;
    auto request = Send<Ovani::Api::Game::GameRetireRequest>([&](auto& r) {
        r.body.GameId = gameId;
        ForgetOnAnswer(r, session_, saves_);
    });
    co_return co_await Answered(request);
}

Engine::Task<Ovani::ContinuePayment> SessionGameApi::Continue(Ovani::Api::Game::ContinueBody body) {
    {
        // The session holds the player's crystals and the price.
        Engine::World::Scope scope(session_);
        if (!Ovani::Battle::InGameDataManager::CanPayContinue()) co_return Ovani::ContinuePayment::Unpaid;
    }
    ++continueRequests;
    auto request = Send<Ovani::Api::Game::GameContinueRequest>([&](auto& r) { r.body = body; });
    co_await Answered(request);
    co_return Ovani::ContinuePaymentOf(*request);
}

void SessionGameApi::ServeBattle(Engine::World& battle) {
    battle.Get<Ovani::BattleFinishService>().finishGame = [this](const GameFinishBody& body) { return Finish(body); };
    battle.Get<Ovani::BattleFlowServices>().retireGame = [this] {
        return Retire(Ovani::Utility::UserDataManager::Instance().GameID());
    };
    battle.Get<Ovani::BattleFlowServices>().continueGame = [this] {
        return Continue(Ovani::Battle::InGameDataManager::Instance().MakeContinueGame()->body);
    };
    // The session deletes them once its save has forgotten the game (ForgetAnsweredGame): the
    // battle's world deleting them first could leave a kept finish with nothing to resume into.
    battle.Get<Ovani::BattleFinishService>().deleteSuspendFiles = [] {};
    battle.Get<Ovani::BattleFlowServices>().deleteSuspendFiles = [] {};
}

}  // namespace OvaniClient
