#pragma once
// What the turn-skill dialog shows of an enemy turn skill: the name and text of its info row and
// the picture of its icon from the icon table. An icon id the table lacks, or a missing info row,
// shows the table's entry 0; a missing info row reads "未設定" for its name and text.
#include <cstdint>
#include <string>

#include "assets/objectpool/PoolTables.h"
#include "engine/assets/AssetReference.h"

namespace Ovani::Battle {

struct EnemyTurnSkillInfoDisplay {
    std::string name, description;
    // None when the table has neither the icon nor entry 0, or there is no table.
    Engine::AssetReference imageSprite;
    uint32_t iconId = 0;
};

EnemyTurnSkillInfoDisplay DescribeEnemyTurnSkillInfo(uint32_t infoId, const EnemyTurnSkillInfoIconResourceTable* icons);

}  // namespace Ovani::Battle
