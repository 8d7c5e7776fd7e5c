#pragma once
// The finish request as the battle tests answer it: counted, its body packed as it would go out
// (for python3's msgpack to read), and a reply that carries the game id and the clear time back.
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/flow/GameStatesFinish.h"
#include "engine/core/World.h"
#include "serialization/MsgPackWriter.h"

namespace OvaniTest {

// Installs the answer on the current world's finish service; `count` and `body` must outlive it.
inline void RecordFinishRequests(int& count, std::vector<uint8_t>& body) {
    auto& service = Engine::World::Current().Get<Ovani::BattleFinishService>();
    service.finishGame = [&count, &body](const Ovani::Api::Game::GameFinishBody& sent)
        -> Engine::Task<std::shared_ptr<const Ovani::Api::Game::GameFinishResponse>> {
        ++count;
        Framework::MsgPackWriter writer;
        sent.Pack(writer);
        body = writer.ToArray();
        auto reply = std::make_shared<Ovani::Api::Game::GameFinishResponse>();
        reply->GameId = sent.GameId;
        reply->GameResult = std::make_shared<Ovani::Api::Game::GameResultInfo>();
        reply->GameResult->ClearTime = sent.ClearTime;
        co_return reply;
    };
}

}  // namespace OvaniTest
