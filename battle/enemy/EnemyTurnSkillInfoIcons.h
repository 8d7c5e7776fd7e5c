#pragma once
// What the turn-skill dialog shows of an enemy turn skill: the name and text of its info row and
// the picture of its icon from the icon table. An icon id the table lacks, or a missing info row,
// shows the table's entry 0; a missing info row reads "未設定" for its name and text.
//
// The texts and the picture are not copied: the display keeps the info row and the icon table
// alive and points into them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "assets/objectpool/PoolTables.h"
#include "data/master/MasterRecordsFwd.h"
#include "data/master/MasterTables.h"
#include "engine/assets/AssetReference.h"

namespace Ovani::Battle {

struct EnemyTurnSkillInfoDisplay {
    Master::Rec<Master::EnemyTurnSkillInfo> info;  // null for a missing row
    std::string_view name, description;            // the row's, or "未設定"
    // Null when the table has neither the icon nor entry 0, or there is no table.
    std::shared_ptr<const Engine::AssetReference> imageSprite;  // shares the table's ownership
    uint32_t iconId = 0;

    // The picture's key; empty when there is none.
    const std::string& ImageKey() const {
        static const std::string none;
        return imageSprite ? imageSprite->RuntimeKey() : none;
    }
};

EnemyTurnSkillInfoDisplay DescribeEnemyTurnSkillInfo(uint32_t infoId,
                                                     const std::shared_ptr<const EnemyTurnSkillInfoIconResourceTable>& icons);

}  // namespace Ovani::Battle
