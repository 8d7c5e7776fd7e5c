/*
 * Builds what the screen shows for a turn skill info: texts and icon id from the master row, then
 * the picture from the icon table, with placeholders wherever a lookup fails.
 */
#include "battle/enemy/EnemyTurnSkillInfoIcons.h"

#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"

namespace Ovani::Battle {

namespace {
constexpr const char* kNotSet = "未設定";
constexpr uint32_t kDefaultIcon = 0;
}  // namespace

EnemyTurnSkillInfoDisplay DescribeEnemyTurnSkillInfo(uint32_t infoId,
                                                     const std::shared_ptr<const EnemyTurnSkillInfoIconResourceTable>& icons) {
    EnemyTurnSkillInfoDisplay out{nullptr, kNotSet, kNotSet, {}, kDefaultIcon};
    const auto* master = Master::MasterDataManager::Instance();
    if (auto info = master ? master->GetEnemyTurnSkillInfo(infoId) : nullptr) {
        out.name = info->Name;
        out.description = info->Description;
        out.iconId = info->IconId;
        // Moved last, because the lines above still read the row.
        out.info = std::move(info);
    }
    if (!icons) return out;
    const EnemyTurnSkillInfoIconResourceTableEntity* icon = icons->GetEntity(out.iconId);
    if (!icon) {
        // An icon id the table lacks falls back to the default one, and the returned id follows.
        // If that entry is missing too, imageSprite stays empty.
        out.iconId = kDefaultIcon;
        icon = icons->GetEntity(kDefaultIcon);
    }
    // Shares the table's ownership: the entry outlives whoever drops the table meanwhile.
    if (icon) out.imageSprite = std::shared_ptr<const Engine::AssetReference>(icons, &icon->ImageSprite);
    return out;
}

}  // namespace Ovani::Battle
