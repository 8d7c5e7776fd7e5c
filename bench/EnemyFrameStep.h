#pragma once
// The enemy benchmarks' shared steps: one frame of a set of enemies as the object manager runs it (the physics step, the frame and
// the late frame, each over all of them), and an enemy entered as a wave enters one.
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/enemy/EnemyBaseController.h"

namespace bench {

inline void StepEnemies(const std::vector<Ovani::Battle::EnemyBaseController*>& enemies) {
    constexpr float kFrame = 1.0f / 30.0f, kStep = 1.0f / 60.0f;
    for (auto* e : enemies) e->FixedUpdateObject(kStep);
    for (auto* e : enemies) e->UpdateObject(kFrame);
    for (auto* e : enemies) e->LateUpdateObject(kFrame);
}

// An enemy of that object id entered into the battle's registry as a wave enters one, facing the
// players.
inline void EntryEnemy(battle_test::BattleWorld& battle, int32_t id, const Engine::Vector3& at) {
    battle.registry->Entry(Ovani::ObjectID(id), Ovani::ObjectTypeID::Enemy, at, {0.0f, 180.0f, 0.0f}, 0, std::nullopt);
}

}  // namespace bench
