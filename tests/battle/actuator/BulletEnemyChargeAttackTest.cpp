// The big bumpo's charged attack with a fake boss: the charge follows the boss's rate; once full
// the shot flies, holds the enemies' active-skill countdowns and lowers the deck once; a charge
// the boss calls off shrinks away, lowering nothing and holding nothing.
#include <gtest/gtest.h>

#include "battle/BattleWorld.h"
#include "battle/actuator/BulletEnemyChargeAttackController.h"
#include "battle/actuator/BulletManager.h"
#include "battle/enemy/EnemyChargeShooter.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/flow/GameManager.h"
#include "battle/standin/BattleStandIns.h"

namespace {

using battle_test::BattleWorld;
using Ovani::BulletBigBumpoAttackController;

struct FakeBoss final : Ovani::Battle::IEnemyChargeShooter {
    float rate = 0.0f;
    bool cancel = false, down = false, bulletOut = true;
    float ChargeRate() const override { return rate; }
    bool IsChargeCancel() const override { return cancel; }
    Engine::Vector3 AttackLocatorPosition() const override { return {0.0f, 1.0f, 8.0f}; }
    Engine::Vector3 ShooterEulerAngles() const override { return {}; }
    bool IsDownOrDisappearing() const override { return down; }
    void SetIsExiseActiveSkillAttackBullet(bool exists) override { bulletOut = exists; }
};

TEST(BulletEnemyChargeAttack, AFullChargeHitsOnceAndACalledOffOneLeavesNothing) {
    for (bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled);
        BattleWorld battle;
        battle.Start();
        battle.Frames(3);
        FakeBoss boss;
        BulletBigBumpoAttackController* bullet = battle.Do([&]() -> BulletBigBumpoAttackController* {
            battle.director->deckHp->InitDeckHp(1000);
            Ovani::BulletCreateParam param;
            param.IsEnemy = true;
            param.AttackPower = 40;
            param.LeftTime = 10.0f;
            Ovani::BulletManager::Of(battle.world())->Create(BulletBigBumpoAttackController::kObjectID, {0, 1, 8}, {}, param);
            return nullptr;
        });
        battle.Frames(1);
        bullet = battle.Do([&]() -> BulletBigBumpoAttackController* {
            for (const auto& b : Ovani::BulletManager::Of(battle.world())->Lists()) {
                if (auto* c = dynamic_cast<BulletBigBumpoAttackController*>(b.get())) return c;
            }
            return nullptr;
        });
        ASSERT_NE(bullet, nullptr);
        // Without its boss it waits.
        battle.Frames(5);
        EXPECT_TRUE(bullet->IsState(Ovani::ObjectState::Appear));
        battle.Do([&] { bullet->SetEnemy(&boss); });
        boss.rate = 0.5f;
        battle.Frames(2);
        EXPECT_FLOAT_EQ(bullet->chargeScale, 0.5f);
        auto& pause = battle.standIns->enemies->activeSkillPause;
        if (cancelled) {
            boss.cancel = true;
            ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return battle.standIns->bullets->objects().empty(); }, 120));
            EXPECT_EQ(battle.director->deckHp->DeckHp, 1000);
            EXPECT_EQ(pause.pauseCountActiveSkill, 0);
            continue;
        }
        boss.rate = 1.0f;
        battle.Frames(2);
        EXPECT_TRUE(bullet->IsState(Ovani::ObjectState::Move));
        EXPECT_TRUE(bullet->holdsActiveSkillPause);
        ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return battle.director->deckHp->DeckHp < 1000; }, 60));
        EXPECT_EQ(battle.director->deckHp->DeckHp, 960);
        ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return battle.standIns->bullets->objects().empty(); }, 120));
        EXPECT_EQ(battle.director->deckHp->DeckHp, 960);
        EXPECT_EQ(pause.pauseCountActiveSkill, 0);
    }
}

}  // namespace
