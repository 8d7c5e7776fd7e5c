#pragma once
// The enemy appearance until it is built, for battles that play through (the room tests and
// the main job's room run): at each appearance the host's client enters one basic enemy of
// life 800 for the wave, every client leaves the appearance for the shot, and each client gives
// an entered enemy its life, as the enemy's data would.
#include "battle/BattleWorld.h"
#include "battle/standin/BasicEnemyStandIn.h"
#include "battle/standin/FieldObjectStandIns.h"

namespace battle_test {

inline constexpr int32_t kStandInEnemyLife = 800;

// Once a frame, after the frame ran.
inline void StandInAppearance(BattleSetup& s, bool isHost) {
    Ovani::GameManager& d = *s.director;
    const Ovani::GameStateID state = d.CurrentState();
    if (state == Ovani::GameStateID::EnemyAppear || state == Ovani::GameStateID::EnemyActiveSkillTriggerSign) {
        s.Do([&] {
            if (isHost && state == Ovani::GameStateID::EnemyAppear) {
                s.registry->Entry(Ovani::Battle::StandInIDs::BasicEnemy, Ovani::ObjectTypeID::Enemy, {0, 0, 2}, {0, 180, 0}, 0,
                                  std::nullopt);
            }
            d.CheckShot();
        });
    }
    for (const auto& o : s.standIns->enemies->objects()) {
        auto* enemy = dynamic_cast<Ovani::Battle::BasicEnemyStandIn*>(o.get());
        if (enemy && enemy->maxlife == 0) s.Do([&] { enemy->SetUp(kStandInEnemyLife, Ovani::AttributeID::Blue, 0, 0, {}); });
    }
}

}  // namespace battle_test
