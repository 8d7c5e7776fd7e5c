/*
 * Turns the ids in a room message into live objects and master rows, and gives the actuators their
 * seeded draw, delayed step and saturated product. A lookup answers null, or an empty list for the
 * groups, when what it asks for is absent, so a caller tests the result before using it.
 */
#include "battle/enemyskill/EnemySkillActuation.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/actuator/ActuateSkillContent.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/ObjectManager.h"
#include "battle/field/TimeUtility.h"
#include "data/master/MasterDataManager.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"

namespace Ovani::Battle::EnemySkill {

EnemyBaseController* FindEnemy(const Engine::Guid& guid) {
    const ObjectManager* registry = ObjectManager::Instance();
    if (!registry || guid == Engine::Guid::Empty()) return nullptr;
    // An object of another kind under this Guid fails the cast and counts as no enemy.
    return dynamic_cast<EnemyBaseController*>(registry->FindObject(guid));
}

EnemyBaseController* FindCasterEnemy(const ActuateSkillParam& param) { return dynamic_cast<EnemyBaseController*>(FindCaster(param)); }

Master::Rec<Master::EnemyTurnSkill> Record(const ActuateSkillParam& param) {
    const auto* master = Master::MasterDataManager::Instance();
    return master ? master->GetEnemyTurnSkill(param.skillTableID) : nullptr;
}

EnemyManager* Enemies(Engine::World& world) { return EnemyManager::Of(world); }

const std::vector<int32_t>& Groups(const ActuateSkillParam& param) {
    // Static, so the reference returned for a null list stays valid after the call.
    static const std::vector<int32_t> kNone;
    return param.targetGroupIndices ? *param.targetGroupIndices : kNone;
}

int32_t SeededDraw(int32_t seed, int32_t lo, int32_t hi) {
    // Bounds 3 and 1 become 1 and 3, and the draw is Range(1, 4): 1, 2 or 3.
    if (lo > hi) std::swap(lo, hi);
    return Engine::SeededChoice(Engine::Random::Current(), seed, [&](Engine::Random& random) {
        // The draw's upper end is exclusive: one past hi, unless hi is the largest int.
        if (hi == std::numeric_limits<int32_t>::max()) return lo == hi ? hi : random.Range(lo, hi);
        return random.Range(lo, hi + 1);
    });
}

void After(float seconds, Engine::SmallFunction<void()> step) {
    TimeUtility::SetTimer(seconds, nullptr, nullptr, std::move(step), nullptr, true);
}

int32_t Scaled(int64_t value, int64_t factor) {
    // Factors of int size cannot overflow here; 3,000,000 times 1,000 is then cut to
    // 2,147,483,647.
    const int64_t product = value * factor;
    return static_cast<int32_t>(std::clamp<int64_t>(product, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace Ovani::Battle::EnemySkill
