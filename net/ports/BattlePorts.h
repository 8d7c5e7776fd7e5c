#pragma once
// What the room needs of a running battle, given by the battle layer through the world
// (World::Provide); none of them is there outside a battle. The room only reads the turn, pauses
// and leaves the battle, hands a lost member's turns to the host and shows the host's name on
// those cards.
#include <string>
#include <vector>

#include "net/api/game/GameRequests.h"

namespace Ovani::Network::Ports {

// The battle director: whose turn it is, pausing, and leaving the battle.
class IBattleDirector {
public:
    virtual ~IBattleDirector() = default;
    // The order slot (0..3) that has the turn.
    virtual int playerTurnIndex() const = 0;
    // Pauses the whole battle.
    virtual void PauseAll() = 0;
    // Marks the battle as being left; IsExit answers true from then on.
    virtual void Exit() = 0;
    virtual bool IsExit() const = 0;
};

// The in-game player order of the battle: four slots, one member may hold several. The room
// rewrites a lost member's slots to the host.
class IBattleOrder {
public:
    virtual ~IBattleOrder() = default;
    virtual std::vector<Ovani::Api::Game::PlayerInfo>& OrderList() = 0;
    // The battle's player id of a member (its first slot), or -1.
    virtual int PlayerIdOf(const std::string& userId) const = 0;
};

// The battle screen's card panels.
class IBattleScreen {
public:
    virtual ~IBattleScreen() = default;
    // Shows a player name on the card panel of order slot `slot` (0..3).
    virtual void SetPlayerName(int slot, const std::string& name) = 0;
};

}  // namespace Ovani::Network::Ports
