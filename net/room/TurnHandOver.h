#pragma once
// Whose turn a turn player's event was sent in. Each battle passes the turn on as it passes the
// wait for the next turn, and the turn player's own arrival there may be the one that completes
// the wait: what it sends after that arrival, its battle still at the wait, it runs at once in
// its own turn, while a client already past the wait hears it in the next. So the member this
// client's battle last passed the turn on from still counts as the sender of its turn until it
// is heard arriving at a barrier again: its battle has gone on by then, and sends nothing more
// of that turn.
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "net/ports/BattlePorts.h"

namespace Ovani {

// The member who holds the turn in this client's order, "" when there is none.
inline std::string_view TurnHolderOf(Engine::World& world) {
    auto* director = world.Find<Network::Ports::IBattleDirector>();
    auto* order = world.Find<Network::Ports::IBattleOrder>();
    if (!director || !order) return {};
    const int turn = director->playerTurnIndex();
    const auto& slots = order->OrderList();
    if (turn < 0 || static_cast<size_t>(turn) >= slots.size()) return {};
    return slots[static_cast<size_t>(turn)].UserId;
}

struct TurnHandOver {
    std::string holderSeen;  // the turn holder as last looked at
    std::string passedFrom;  // the member the turn was passed on from, until its next arrival

    // Follows the turn to `holder`.
    void Note(std::string_view holder) {
        if (holder == holderSeen) return;
        passedFrom = std::move(holderSeen);
        holderSeen = std::string(holder);
    }
    // Whether `userId`, heard now with the turn at `holder`, sends in its turn.
    bool SentInTurn(std::string_view holder, const std::string& userId) {
        Note(holder);
        return userId == holderSeen || (!passedFrom.empty() && userId == passedFrom);
    }
    // `userId` is heard arriving at a barrier, with the turn at `holder`.
    void Arrived(std::string_view holder, const std::string& userId) {
        Note(holder);
        if (userId == passedFrom) passedFrom.clear();
    }
    void Clear() {
        holderSeen.clear();
        passedFrom.clear();
    }
};

}  // namespace Ovani
