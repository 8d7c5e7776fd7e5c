/*
 * Construction does all the work: it starts the battle, runs three frames, then loads the master
 * data and enters the enemy inside the battle's Do. Both pointers stay null if their lookup finds
 * nothing, so a test should check `enemy` before using it.
 */
#pragma once
// A loaded solo battle with one enemy of the battle fixture's master data entered on the field.
#include <optional>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/FieldIds.h"
#include "support/MasterFixtureLoader.h"

namespace battle_test {

struct OneEnemyBattle {
    BattleWorld battle;
    Ovani::Battle::EnemyManager* enemies = nullptr;
    Ovani::Battle::EnemyBaseController* enemy = nullptr;
    OneEnemyBattle() {
        battle.Start();
        battle.Frames(3);
        battle.Do([&] {
            // Has to precede the entry, which draws on this data.
            OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle");
            battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {0, 0, 8}, {0, 180, 0}, 0, std::nullopt);
            enemies = Ovani::Battle::EnemyManager::Of(battle.world());
            const auto list = enemies ? enemies->Lists() : std::vector<Ovani::Battle::EnemyBaseController*>{};
            enemy = list.empty() ? nullptr : list.back();
        });
    }
};

}  // namespace battle_test
