#pragma once
// What the tree and its present boxes share: their skills' master records among their active
// attacks, and the battle state that hides their charges.
#include <cstdint>
#include <functional>

namespace Ovani::Master {
struct EnemyTurnSkill;
}

namespace Ovani::Battle {

class EnemyBaseController;

namespace XmasSkillRecords {

// Whether the battle plays the union vorch's performance, during which charges fly unseen.
bool InUnionVorchPerformance(const EnemyBaseController& enemy);

// Calls `each` with the master record of every active attack whose skill is `enemySkillId`
// (attacks whose record is missing are skipped).
void ForEach(const EnemyBaseController& enemy, int32_t enemySkillId, const std::function<void(const Master::EnemyTurnSkill&)>& each);

}  // namespace XmasSkillRecords

}  // namespace Ovani::Battle
