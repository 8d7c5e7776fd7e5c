/*
 * Reads the numbers of a special move for the bullets left along a ball's way. Most come from the
 * effect attached to the bullet, but the critical rate is looked up in the master tables by the
 * bullet's EntryBallSkillID. Each reader gives 0 when its source is missing.
 */
#include "battle/actuator/SpecialBallShots.h"

#include <algorithm>
#include <limits>

#include "battle/actuator/BulletBaseController.h"
#include "data/master/MasterDataManager.h"
#include "data/master/SkillRecords.h"

namespace Ovani::SpecialBallShots {

int32_t Param(const BulletBaseController& bullet, int n) {
    const auto& effect = bullet.SpecialMoveEffect();
    // The size check covers records with fewer parameters than asked for; n is 1-based, so n = 2
    // reads param[1].
    if (!effect || n < 1 || n > static_cast<int>(effect->param.size())) return 0;
    return effect->param[static_cast<size_t>(n - 1)];
}

int32_t Power(const BulletBaseController& bullet) {
    const auto& effect = bullet.SpecialMoveEffect();
    return effect ? effect->power : 0;
}

float Size(const BulletBaseController& bullet) {
    const auto& effect = bullet.SpecialMoveEffect();
    return effect ? static_cast<float>(effect->sizeX) * 0.001f : 0.0f;
}

float CriticalRate(const BulletBaseController& bullet) {
    // The quest's port carries no critical rate, so it comes from the move's master row.
    const auto* master = Master::MasterDataManager::Instance();
    // An id of 0 means no move is entered, so the table is not searched.
    if (!master || bullet.EntryBallSkillID() == 0) return 0.0f;
    const auto& effects = master->tables().special_move_effects;
    if (!effects) return 0.0f;
    const auto found = effects->find(bullet.EntryBallSkillID());
    // A row can be present yet null, hence the second test; a CriticalRate of 150 becomes 0.15.
    return found == effects->end() || !found->second ? 0.0f : static_cast<float>(found->second->CriticalRate) * 0.001f;
}

uint32_t ResourceID(const BulletBaseController& bullet) {
    const auto& effect = bullet.SpecialMoveEffect();
    return effect ? static_cast<uint32_t>(std::max(effect->resourceId, 0)) : 0u;
}

int32_t Scaled(int32_t value, int32_t thousandths) {
    const int64_t v = static_cast<int64_t>(value) * thousandths / 1000;
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::function<void(const TimeUtility::Routine&)> Keep(ObjectBaseController& object) {
    // Only a reference to the object is held, so the function must not outlive it.
    return [&object](const TimeUtility::Routine& routine) { object.AddTimer(routine); };
}

}  // namespace Ovani::SpecialBallShots
