#pragma once
// The battle cards as the card manager deals and spends them: the quest data's cards (their
// master ids, their skill panel kind and their special moves' costs), the director's turn card,
// the ball manager's fast-shot flag, and the director's shared special-shot gauge.
#include <span>

#include "battle/ports/CardPorts.h"
#include "engine/core/RecycledFrames.h"

namespace Ovani {
class GameManager;
}

namespace Ovani::Battle {

class BattleCards final : public Ports::ICardBattle {
public:
    explicit BattleCards(GameManager& director) : director_(director) {}
    std::span<const Ports::BattleCardInfo> InGameCards() const override;
    int32_t TurnCardIndex() const override;
    bool IsFastShot() const override;
    // Spends from the director's gauge; a refused spend is logged and leaves the gauge whole.
    bool UseSpecialShotGauge(int32_t cost, bool isReturnShot) override;

private:
    GameManager& director_;
    // Read anew at each deal; on recycled storage, so that a later battle's first deal takes the
    // block the last battle's cards gave back.
    mutable Engine::RecycledFrames::Vector<Ports::BattleCardInfo> cards_;
};

}  // namespace Ovani::Battle
