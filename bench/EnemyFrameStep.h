#pragma once
// One frame of a set of enemies as the object manager runs it (the physics step, the frame and
// the late frame, each over all of them), for the enemy benchmarks' side-by-side pairs.
#include <vector>

#include "battle/enemy/EnemyBaseController.h"

namespace bench {

inline void StepEnemies(const std::vector<Ovani::Battle::EnemyBaseController*>& enemies) {
    constexpr float kFrame = 1.0f / 30.0f, kStep = 1.0f / 60.0f;
    for (auto* e : enemies) e->FixedUpdateObject(kStep);
    for (auto* e : enemies) e->UpdateObject(kFrame);
    for (auto* e : enemies) e->LateUpdateObject(kFrame);
}

}  // namespace bench
