#pragma once
// Which ball a card's turn makes: the ball-skill table of the card's first special-move effect
// with the ball skill the shot has chosen. A card whose special move has no effects has no table
// to name, and makes the normal ball.
#include <cstdint>
#include <optional>

namespace Ovani::Battle {

struct CardBall {
    int32_t ballSkillID = 1;
    uint32_t ballSkillTableID = 1;
};

CardBall BallOfCard(std::optional<uint32_t> firstSpecialMoveEffectId, int32_t chosenBallSkillID);

}  // namespace Ovani::Battle
