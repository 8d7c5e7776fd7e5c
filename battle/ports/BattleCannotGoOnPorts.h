#pragma once
// The way out of a battle that this client cannot play on with the others: the battle ends with
// the error dialog a failed load shows, and its player leaves it (and the room) for the out-game.
// Provided by the director.
#include <string>

namespace Ovani::BattlePorts {

class IBattleCannotGoOn {
public:
    virtual ~IBattleCannotGoOn() = default;
    // `reason` says what could not be done; only the first reason of a battle is reported.
    virtual void CannotGoOn(const std::string& reason) = 0;
};

}  // namespace Ovani::BattlePorts
