#include "battle/enemy/EnemyTurnSkillInfoIcons.h"

#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"

namespace Ovani::Battle {

namespace {
constexpr const char* kNotSet = "未設定";
constexpr uint32_t kDefaultIcon = 0;
}  // namespace

EnemyTurnSkillInfoDisplay DescribeEnemyTurnSkillInfo(uint32_t infoId, const EnemyTurnSkillInfoIconResourceTable* icons) {
    EnemyTurnSkillInfoDisplay out{kNotSet, kNotSet, {}, kDefaultIcon};
    const auto* master = Master::MasterDataManager::Instance();
    if (const auto info = master ? master->GetEnemyTurnSkillInfo(infoId) : nullptr) {
        out.name = info->Name;
        out.description = info->Description;
        out.iconId = info->IconId;
    }
    if (!icons) return out;
    const EnemyTurnSkillInfoIconResourceTableEntity* icon = icons->GetEntity(out.iconId);
    if (!icon) {
        out.iconId = kDefaultIcon;
        icon = icons->GetEntity(kDefaultIcon);
    }
    if (icon) out.imageSprite = icon->ImageSprite;
    return out;
}

}  // namespace Ovani::Battle
