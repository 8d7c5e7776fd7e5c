/*
 * Picks the boss or the ordinary pair of delays from the appearance condition and converts it to
 * whole milliseconds.
 */
#include "battle/enemy/EnemyAppearTiming.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace Ovani::Battle {

namespace {

// The product is rounded as a float before it is widened: 0.7f gives 700, where a double product
// would truncate to 699.
int32_t WholeMilliseconds(float seconds) { return std::max(0, Engine::TruncToInt(static_cast<double>(seconds * 1000.0f))); }

}  // namespace

EnemyAppearTiming::Delays EnemyAppearTiming::For(BattlePorts::EnemyAppearCondition condition) const {
    using BattlePorts::EnemyAppearCondition;
    const bool bossAlone = condition == EnemyAppearCondition::BossOnly || condition == EnemyAppearCondition::SilkHatOnly;
    return bossAlone ? Delays{WholeMilliseconds(bossAppearStartDelayTime), WholeMilliseconds(bossAppearEndDelayTime)}
                     : Delays{WholeMilliseconds(enemyAppearStartDelayTime), WholeMilliseconds(enemyAppearEndDelayTime)};
}

}  // namespace Ovani::Battle
