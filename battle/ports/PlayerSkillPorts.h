#pragma once
// The player skills' manager as the field asks it to run a skill: a skill that rode on a ball
// into the next shot is started again there when the shot is set up. Provided by the player
// skills; a world without them runs nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace Ovani::BattlePorts {

// One request to start a player skill, with what the skill needs to know of where and for whom.
struct PlayerSkillActuation {
    int32_t skillID = 0;  // the player skill's id
    bool isSkillItem = false;
    Engine::Vector3 position;
    Engine::Vector3 rotation;  // Euler angles, degrees
    bool isEnemy = false;
    std::vector<int32_t> targetGroupIndices;
    uint32_t playerSkillEffectID = 0;
    std::string guidString;  // the object the skill rides on
    float leftTime = 0.0f;   // seconds the skill has left
    int32_t groupCount = 0;
    int32_t cardIndex = 0;  // the battle card the skill belongs to
};

// A battle card's skills started from its skill panel: every player skill effect of the card.
struct PlayerCardSkillActuation {
    int32_t cardIndex = 0;
    bool isSkillItem = false;
    Engine::Vector3 position;  // the panel's
    Engine::Vector3 rotation;  // the picking ball's Euler angles; zero without a ball
    bool isEnemy = false;
    // The picking ball's Guid text, empty without a ball: a view of text the caller keeps for the
    // call (the ball's own), as a panel is picked many times a battle.
    std::string_view guidString;
};

class IPlayerSkillActuator {
public:
    virtual ~IPlayerSkillActuator() = default;
    // Starts the skill. Only the turn player's client acts on it; the skill's effects reach the
    // other clients through the room.
    virtual void ActuateSkill(const PlayerSkillActuation& actuation) = 0;
    // Starts the card's skills, on the turn player's client only.
    virtual void ActuateSkillByCard(const PlayerCardSkillActuation& actuation) { (void)actuation; }
};

}  // namespace Ovani::BattlePorts
