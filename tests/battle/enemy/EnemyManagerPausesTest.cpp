// The enemy manager's pauses on a loaded solo battle: the enemies' movement stays paused while any
// reason holds it, and an enemy's active skill holds the balls, the ball's life, player-skill
// bullets and the play button from the end of the manager's physics pass until its exit.
#include <gtest/gtest.h>

#include "battle/BattleWorld.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/flow/GameManager.h"
#include "battle/ports/EnemyBulletPorts.h"
#include "support/MasterFixtureLoader.h"

namespace {

using battle_test::BattleWorld;
using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemyManager;
using Ovani::Battle::EnemyPauseBit;

struct PauseBattle {
    BattleWorld battle;
    EnemyManager* enemies = nullptr;
    EnemyBaseController* enemy = nullptr;
    PauseBattle() {
        battle.Start();
        battle.Frames(3);
        battle.Do([&] {
            OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle");
            battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {0, 0, 8}, {0, 180, 0}, 0, std::nullopt);
            enemies = EnemyManager::Of(battle.world());
            const auto list = enemies ? enemies->Lists() : std::vector<EnemyBaseController*>{};
            enemy = list.empty() ? nullptr : list.back();
        });
    }
};

TEST(EnemyManagerPauses, MovementComesBackOnlyWhenTheLastReasonIsCleared) {
    PauseBattle b;
    ASSERT_NE(b.enemy, nullptr);
    b.battle.Do([&] {
        b.enemies->MovePausedAll(static_cast<int32_t>(EnemyPauseBit::Skill));
        b.enemies->MovePausedAll(static_cast<int32_t>(EnemyPauseBit::SpecialShot));
        b.enemies->MoveUnPausedAll(static_cast<int32_t>(EnemyPauseBit::Skill));
        EXPECT_TRUE(b.enemy->IsMovePaused());
        EXPECT_FALSE(b.enemies->IsMovePaused());
        b.enemies->MoveUnPausedAll(static_cast<int32_t>(EnemyPauseBit::SpecialShot));
        EXPECT_FALSE(b.enemy->IsMovePaused());
    });
}

TEST(EnemyManagerPauses, AnActiveSkillHoldsPlayFromThePhysicsStepUntilItsExit) {
    PauseBattle b;
    ASSERT_NE(b.enemies, nullptr);
    auto* bullets = b.battle.world().Find<Ovani::BattlePorts::IEnemyBullets>();
    ASSERT_NE(bullets, nullptr);
    b.battle.Do([&] {
        b.enemies->StartActiveSkillPause();
        b.enemies->StartActiveSkillPause();
        EXPECT_FALSE(b.battle.standIns->ui->playButtonInteractable);
        EXPECT_FALSE(bullets->IsPlayerSkillPause());
    });
    b.battle.Frames(1);
    EXPECT_TRUE(bullets->IsPlayerSkillPause());
    EXPECT_TRUE(b.battle.director->isPlayLifeStop());
    EXPECT_TRUE(b.enemy->IsMovePaused());
    b.battle.Do([&] {
        b.enemies->StopActiveSkillPause();
        b.enemies->StopActiveSkillPause();
        b.enemies->ExitActiveSkillPause();
    });
    EXPECT_TRUE(bullets->IsPlayerSkillPause());
    b.battle.Frames(1);
    EXPECT_FALSE(bullets->IsPlayerSkillPause());
    EXPECT_FALSE(b.battle.director->isPlayLifeStop());
    EXPECT_FALSE(b.enemy->IsMovePaused());
    EXPECT_FALSE(b.enemies->IsActiveSkillPaused());
}

}  // namespace
