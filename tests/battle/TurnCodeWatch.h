#pragma once
// How the clients of a room of two send and run one room event code that only the turn player's
// client may send: per client, the events it sent (and those it sent off its turn) and those it
// ran, its own and the other's, as its coverage counts them. Watch it after each frame (from a
// PlayGalleryRoom perFrame).
#include <array>
#include <cstddef>
#include <cstdint>

#include "battle/BattleRoom.h"
#include "engine/core/Coverage.h"
#include "engine/core/World.h"
#include "net/room/AppNetworkManager.h"

namespace battle_test {

// How often the world's coverage counted `code` in `family`.
inline uint64_t CodeCount(Engine::World& world, Engine::Coverage::Family family, int code) {
    const auto codes = world.Get<Engine::Coverage>().Snapshot().Codes(family);
    const auto it = codes.find(code);
    return it == codes.end() ? 0 : it->second;
}

struct TurnCodeWatch {
    int code = 0;
    std::array<uint64_t, 2> sent{}, sentOffTurn{}, handled{};

    uint64_t Total() const { return sent[0] + sent[1]; }

    // Client `i`'s counts, inside its world.
    void Watch(size_t i, Engine::World& world) {
        const bool myTurn = Ovani::AppNetworkManager::Of(world).IsMyTurn();
        const uint64_t now = CodeCount(world, Engine::Coverage::Family::EventSent, code);
        if (now > sent[i] && !myTurn) sentOffTurn[i] += now - sent[i];
        sent[i] = now;
        handled[i] = CodeCount(world, Engine::Coverage::Family::EventHandled, code);
    }
    void Watch(BattleRoom& room) {
        for (size_t i = 0; i < 2; ++i) room.battle(i).Do([&] { Watch(i, room.battle(i).world()); });
    }
};

}  // namespace battle_test
