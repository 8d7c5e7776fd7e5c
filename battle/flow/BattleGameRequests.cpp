#include "battle/flow/BattleGameRequests.h"

#include <algorithm>
#include <optional>

#include "app/ports/BattleResume.h"
#include "battle/flow/InGameDataManager.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "pipeline/ApiProtocol.h"
#include "pipeline/HttpConnectionManager.h"
#include "serialization/MsgPackReader.h"
#include "serialization/MsgPackWriter.h"

namespace Ovani::Battle {

namespace {

using Api::Game::GameFinishBody;
using Api::Game::GameFinishResponse;
using Utility::UserDataManager;

// Waits for a request's end by polling it rather than through its owner's token: the battle's
// state that asked may go with its scene, the wait's world goes on.
Engine::Task<bool> Answered(std::shared_ptr<Network::GameRequestCore> request) {
    std::function<bool()> done = [request] { return request->IsCompleted(); };
    co_await Engine::WaitUntil(std::move(done));
    co_return request->IsSucceeded() && request->Status == ErrorStatus::Success;
}

// The game is over on the server: the save forgets it (and a kept finish with it) in one write,
// and only then do its suspend files go. A kill between the two leaves files of no game, which
// the title deletes at the next start.
Engine::Task<bool> ForgetAnsweredGame(Engine::World& world) {
    const bool saved = co_await UserDataManager::Instance().ResetGameData();
    if (!saved) {
        Engine::Debug::LogWarning("[Battle] the save could not forget the finished game; its suspend files are kept");
        co_return false;
    }
    if (auto* files = world.Find<IBattleResume>()) files->DeleteInterruptedData();
    co_return true;
}

// A finish the game API answered with an error status is spent under its id: sent again under
// it, it would be answered with the same refusal. The kept body gets a fresh id, for the next try.
Engine::Task<void> RenewRefusedFinish(std::shared_ptr<Api::Game::GameGameFinishRequest> request, std::vector<uint8_t> body,
                                      std::shared_ptr<std::vector<Engine::Task<bool>>> saves) {
    co_await Answered(request);
    if (!request->Status || *request->Status == ErrorStatus::Success) co_return;
    auto& user = UserDataManager::Instance();
    if (user.PendingFinishRequestId() != request->RequestId()) co_return;
    saves->push_back(user.SetAndSavePendingFinish(Network::HttpConnectionManager::Current().NewRequestId(), std::move(body)));
}

// The finish the save keeps for the game it names, when it is whole.
struct KeptFinish {
    std::string requestId;
    GameFinishBody body;
};
std::optional<KeptFinish> KeptFinishOf(const UserDataManager& user) {
    const std::string& id = user.PendingFinishRequestId();
    if (id.empty()) return std::nullopt;
    if (!Network::Protocol::RequestIdSource::IsRequestId(id)) {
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

BattleGameRequests& BattleGameRequests::Of(Engine::World& world) { return world.Get<BattleGameRequests>(); }

void BattleGameRequests::Track(std::shared_ptr<Network::GameRequestCore> request) {
    // With nobody to hear them, the answered ones are not kept.
    if (!onAnswered) std::erase_if(pending_, [](const auto& r) { return r->IsCompleted(); });
    pending_.push_back(std::move(request));
}

void BattleGameRequests::ForgetOnAnswer(Network::GameRequestCore& request) {
    Engine::World* world = &Engine::World::Current();
    request.onFinish += Engine::Delegate<void()>([world, saves = saves_] {
        Engine::World::Scope scope(*world);
        saves->push_back(ForgetAnsweredGame(*world));
    });
}

bool BattleGameRequests::AwaitingAnswer() {
    std::erase_if(pending_, [this](const auto& r) {
        if (!r->IsCompleted()) return false;
        if (onAnswered) onAnswered(*r);
        return true;
    });
    return !pending_.empty();
}

bool BattleGameRequests::SavesPending() {
    std::erase_if(*saves_, [](const auto& t) { return t.IsCompleted(); });
    return !saves_->empty();
}

bool BattleGameRequests::Busy() {
    const bool awaiting = AwaitingAnswer();
    return SavesPending() || awaiting;
}

void BattleGameRequests::MarkGameStarted() {
    auto& user = UserDataManager::Instance();
    if (user.GameID().empty() || user.IsGameStarted()) return;
    saves_->push_back(user.SetAndSaveIsGameStarted(true));
}

Engine::Task<std::shared_ptr<const Api::Game::UserGameInfo>> BattleGameRequests::GameInfo() {
    auto request = std::make_shared<Api::Game::GameGameInfoRequest>();
    request->body.GameId = UserDataManager::Instance().GameID();
    request->Send();
    Track(request);
    if (!co_await Answered(request)) co_return nullptr;
    co_return request->ResponseData.UserGameInfo;
}

Engine::Task<std::shared_ptr<const GameFinishResponse>> BattleGameRequests::Finish(GameFinishBody body) {
    ++finishRequests;
    auto& user = UserDataManager::Instance();
    std::string requestId;
    Engine::Task<bool> kept;
    std::optional<KeptFinish> earlier = KeptFinishOf(user);
    if (earlier) {
        // Sent before and never answered here: the same request again, which the server answers
        // as it answered the first (or takes as the first, when that never came).
        Engine::Debug::Log("[Battle] the kept finish of game " + earlier->body.GameId + " is sent again");
        body = std::move(earlier->body);
        requestId = std::move(earlier->requestId);
    }
    Framework::MsgPackWriter writer;
    body.Pack(writer);
    std::vector<uint8_t> packed = writer.ToArray();
    if (!earlier) {
        requestId = Network::HttpConnectionManager::Current().NewRequestId();
        kept = user.SetAndSavePendingFinish(requestId, packed);
        saves_->push_back(kept);
        // Kept before it goes: a kill from here on leaves a finish to send again, never a second one.
        std::function<bool()> written = [kept] { return kept.IsCompleted(); };
        co_await Engine::WaitUntil(std::move(written));
        if (!kept.IsCompletedSuccessfully() || !kept.Result()) {
            Engine::Debug::LogWarning("[Battle] the finish could not be kept in the save; it is sent all the same");
        }
    }
    auto request = std::make_shared<Api::Game::GameGameFinishRequest>();
    request->body = std::move(body);
    request->UseRequestId(requestId);
    ForgetOnAnswer(*request);
    request->Send();
    Track(request);
    RenewRefusedFinish(request, std::move(packed), saves_).Forget("[Battle] finish refused");
    if (!co_await Answered(request)) co_return nullptr;
    co_return std::make_shared<const GameFinishResponse>(request->ResponseData);
}

Engine::Task<bool> BattleGameRequests::Retire() {
    ++retireRequests;
    auto request = std::make_shared<Api::Game::GameRetireRequest>();
    request->body.GameId = UserDataManager::Instance().GameID();
    ForgetOnAnswer(*request);
    request->Send();
    Track(request);
    co_return co_await Answered(request);
}

Engine::Task<ContinuePayment> BattleGameRequests::Continue() {
    if (!InGameDataManager::CanPayContinue()) co_return ContinuePayment::Unpaid;
    ++continueRequests;
    auto request = InGameDataManager::Instance().MakeContinueGame();
    request->Send();
    Track(request);
    co_await Answered(request);
    co_return ContinuePaymentOf(*request);
}

}  // namespace Ovani::Battle
