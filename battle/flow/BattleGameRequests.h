#pragma once
// The battle's game API requests (its game info, finish, retire and continue), sent through the
// request pipeline of the world the battle plays in: in the shipping client the session's, whose
// HTTP client and account headers the out-game's requests use too. What a request leaves to do
// once answered (the save forgetting the game, then the suspend files) hangs on the request
// itself, so it happens where the answer lands, whatever became of the battle's scenes that
// waited for it. One per world.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/flow/GameStatesContinue.h"
#include "engine/core/RecycledFrames.h"
#include "engine/loop/Task.h"
#include "net/api/game/GameRequests.h"

namespace Engine {
class World;
}

namespace Ovani::Battle {

class BattleGameRequests {
public:
    static BattleGameRequests& Of(Engine::World& world);

    // The game the save names; null when the game API gave none.
    Engine::Task<std::shared_ptr<const Api::Game::UserGameInfo>> GameInfo();
    // The finish is kept in the save (its body and its request id) before it goes, and a finish
    // kept there for this game by an earlier run is sent again as it was, so a finish cut short
    // by a kill reaches the game API once. A finish the game API refuses stays kept, under a
    // fresh id for the next try. Once answered, the save forgets the game and its kept finish in
    // one write, and then the suspend files go. Null: no usable answer.
    Engine::Task<std::shared_ptr<const Api::Game::GameFinishResponse>> Finish(Api::Game::GameFinishBody body);
    // The retire of the game the save names; once it succeeded, the game is forgotten as above.
    Engine::Task<bool> Retire();
    // Paid for with the player's crystals: a continue they do not cover is not sent.
    Engine::Task<ContinuePayment> Continue();

    // Marks in the save that the game's battle has begun (its first serve): the title offers an
    // unfinished battle to resume only once it had begun.
    void MarkGameStarted();

    // A request sent here still waits for its answer (those that landed are reported first).
    bool AwaitingAnswer();
    // A save begun here (a kept finish, the forget after an answer) is still being written.
    bool SavesPending();
    bool Busy();

    // Hears each request sent here once its answer has landed (from AwaitingAnswer).
    std::function<void(const Network::GameRequestCore&)> onAnswered;

    int finishRequests = 0;
    int retireRequests = 0;
    int continueRequests = 0;  // sent (a continue the crystals do not cover is not)

private:
    void Track(std::shared_ptr<Network::GameRequestCore> request);
    // The game is over on the server: forget it once this request succeeds.
    void ForgetOnAnswer(Network::GameRequestCore& request);

    std::vector<std::shared_ptr<Network::GameRequestCore>> pending_;
    // Shared with the answers' hooks, which may run after the battle has gone. Made on recycled
    // storage: the service is made anew for each battle, at its first serve.
    std::shared_ptr<std::vector<Engine::Task<bool>>> saves_ =
        std::allocate_shared<std::vector<Engine::Task<bool>>>(Engine::RecycledFrames::Allocator<std::vector<Engine::Task<bool>>>{});
};

}  // namespace Ovani::Battle
