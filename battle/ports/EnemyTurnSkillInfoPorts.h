#pragma once
// The battle screen's list of the enemies' turn skills (the dialog the enemy-skill button opens):
// each turn attack that gets a countdown number adds its skill's info. Provided by the battle
// screen; a world without one lists nothing.
#include <cstdint>

namespace Ovani::Battle::Ports {

class IEnemyTurnSkillInfoDialog {
public:
    virtual ~IEnemyTurnSkillInfoDialog() = default;
    // `infoId`: the turn skill's info row (0: none).
    virtual void AddEnemyTurnSkill(uint32_t infoId) = 0;
    virtual void ResetEnemyTurnSkill() = 0;
};

}  // namespace Ovani::Battle::Ports
