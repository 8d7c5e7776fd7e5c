#pragma once
// The battle's game API requests as the session sends them. The main job's battle runs in the
// session's world; its game info, finish, retire and continue go out through the session's
// request pipeline (its HTTP client and the account's headers), as the out-game's requests do,
// and the battle waits for them frame by frame (`Busy`).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/flow/GameStatesContinue.h"
#include "engine/core/World.h"
#include "engine/loop/Task.h"
#include "net/api/game/GameRequests.h"
#include "pipeline/RequestBase.h"

namespace OvaniClient {

class SessionGameApi {
public:
    explicit SessionGameApi(Engine::World& session) : session_(session) {}
    SessionGameApi(const SessionGameApi&) = delete;
    SessionGameApi& operator=(const SessionGameApi&) = delete;

    // Fills and sends the request in the session's world; it completes there.
    template <class Request, class Fill>
    std::shared_ptr<Request> Send(Fill&& fill) {
        Engine::World::Scope scope(session_);
        auto request = std::make_shared<Request>();
        fill(*request);
        request->Send();
        pending_.push_back(request);
        return request;
    }
    // A request sent here still waits for its answer, or the session's save is still being written.
    bool Busy();
    // A request sent here still waits for its answer.
    bool AwaitingAnswer();
    // Only the saves (a kill a moment later lets them land, not the answers still on their way).
    bool SavesPending();
    Engine::World& session() { return session_; }

    struct StartedGame {
        std::string gameId;
        std::shared_ptr<const Ovani::Api::Game::UserGameInfo> info;
        std::string reason;  // why it did not start ("" when it did)
    };
    // Before the battle loads: the game the session's save names, which the out-game started
    // (ClientSession::StartQuest), and its info asked for as the battle's loading does. `step`
    // advances the session's world. Empty `gameId`: the save names no game.
    StartedGame SavedGame(const std::function<void()>& step);
    // The battle's finish, retire and continue go out through the session.
    // The finish is kept in the session's save before it goes, and a finish kept there by an
    // earlier run of this game is sent again as it was (its body and its request id), so a
    // finish cut short by a kill reaches the game API once. Once a finish or retire is answered,
    // the session (where the answer lands, whatever became of the battle's world) forgets the
    // game and its kept finish in one write of its save, and then deletes the suspend files.
    // A continue is paid for with the session's crystals: one they do not cover is not sent.
    void ServeBattle(Engine::World& battle);
    // Marks in the session's save that the game's battle has begun (its first serve), as the
    // battle marks the device's user data: the title offers an unfinished battle to resume only
    // once it had begun.
    void MarkGameStarted();

    // Hears each request sent here once its answer has landed (from Busy).
    std::function<void(const Ovani::Network::GameRequestCore&)> onAnswered;

    int finishRequests = 0;
    int retireRequests = 0;
    int continueRequests = 0;  // sent (a continue the crystals do not cover is not)

private:
    void FetchInfo(StartedGame& started, const std::function<void()>& step);
    Engine::Task<std::shared_ptr<const Ovani::Api::Game::GameFinishResponse>> Finish(Ovani::Api::Game::GameFinishBody body);
    Engine::Task<bool> Retire(std::string gameId);
    Engine::Task<Ovani::ContinuePayment> Continue(Ovani::Api::Game::ContinueBody body);

    Engine::World& session_;
    std::vector<std::shared_ptr<Ovani::Network::GameRequestCore>> pending_;
    // Shared with the answers' hooks, which may run after this object has gone.
    std::shared_ptr<std::vector<Engine::Task<bool>>> saves_ = std::make_shared<std::vector<Engine::Task<bool>>>();
};

}  // namespace OvaniClient
