// The formations after a resume: the enemies made again from the file join the groups they were
// in, and the boss list is rebuilt from the live ones showing the boss gauge. In a boss-dead wave
// their life fills the target life gauge against the formations' boss total; in any other wave
// the list is still filled, but nothing is summed and the gauge is not set up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/field/FieldIds.h"
#include "battle/flow/ResumedObjects.h"
#include "battle/standin/BasicEnemyStandIn.h"
#include "battle/standin/FieldObjectStandIns.h"

namespace {

using battle_test::BattleWorld;
using Ovani::WaveClearConditions;
using Ovani::Battle::BasicEnemyStandIn;

TEST(ResumedFormation, EnemiesJoinTheirGroupsAndTheBossListAndGaugesFollow) {
    struct Case {
        WaveClearConditions condition;
        int32_t life;
        std::vector<std::string> gauges;
    };
    const Case cases[] = {
        {WaveClearConditions::BossDead, 5500,
         {"InitTargetLifeGauge(5500,9000)", "SetEnableTargetLifeGauge(true,2)", "SetEnableTargetChargeGauge(false)"}},
        {WaveClearConditions::AllDead, 0, {"SetEnableTargetLifeGauge(true,2)", "SetEnableTargetChargeGauge(false)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.condition));
        BattleWorld battle;
        battle.Start();
        battle.Frames(3);
        auto& enemies = *battle.standIns->enemies;
        std::vector<BasicEnemyStandIn*> made;
        // (group, life, shows the boss gauge, dead)
        const std::tuple<int32_t, int32_t, bool, bool> rows[] = {
            {0, 3000, true, false}, {1, 2500, true, false}, {1, 4000, true, true}, {1, 1000, false, false}};
        battle.Do([&] {
            enemies.formation.resize(2);
            for (auto [group, life, boss, dead] : rows) {
                battle.registry->Entry(Ovani::Battle::StandInIDs::BasicEnemy, Ovani::ObjectTypeID::Enemy, {0, 0, 4}, {0, 180, 0},
                                       0, std::nullopt);
                auto* enemy = dynamic_cast<BasicEnemyStandIn*>(enemies.objects().back().get());
                ASSERT_NE(enemy, nullptr);
                enemy->SetUp(life, Ovani::AttributeID::Blue, group, 0, {});
                if (boss) enemy->SetObjectBaseFlags(Ovani::Flag(Ovani::ObjectBaseFlags::DispBossGauge));
                if (dead) enemy->stateMachine.SetState(Ovani::ObjectState::Dead);
                made.push_back(enemy);
            }
            Ovani::BattlePorts::EnemyPositionManagerInterruptedData record;
            record.IsDispTotalLifeTargetLifeGauge = true;
            record.BossEnemyTotalLife = 9000;
            record.GroupInterruptedDataArray.resize(2);
            ASSERT_TRUE(enemies.LoadInterruptedData(record));
            battle.standIns->ui->calls.clear();
            EXPECT_EQ(Ovani::Battle::CheckAfterEnemyManagerAddResumeAll(battle.world(), c.condition, 2), c.life);
        });
        EXPECT_EQ(enemies.formation[0].enemies, std::vector<Engine::Guid>{made[0]->guid()});
        EXPECT_EQ(enemies.formation[1].enemies, (std::vector<Engine::Guid>{made[1]->guid(), made[3]->guid()}));
        EXPECT_EQ(enemies.bossList, (std::vector<Engine::Guid>{made[0]->guid(), made[1]->guid()}));
        EXPECT_EQ(battle.standIns->ui->calls, c.gauges);
    }
}

}  // namespace
