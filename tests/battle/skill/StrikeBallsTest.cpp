// The special balls that act on the enemy they hit, on their own numbers and in a battle of the
// strike gallery's wave: the deck-HP strikes' rates and the life drain (a deck maximum below 1,
// and products a 32-bit multiply would wrap), the bomber's bombs, and the time increase that
// counts each enemy once a turn.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/skill/StrikeSkillTables.h"
#include "battle/actuator/BulletBomberBallController.h"
#include "battle/actuator/BulletLifeConsumptionBallControllaer.h"
#include "battle/actuator/BulletManager.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/SpecialMoveHits.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/skill/BallBomberBallController.h"
#include "battle/skill/BallKinds.h"
#include "battle/skill/BallLifeConsumptionBallController.h"
#include "battle/skill/BallTimeIncreaseController.h"

namespace {

using Ovani::BallAdrenalineRushBallController;
using Ovani::BallLifeConsumptionBallController;
using Ovani::BulletLifeConsumptionBallControllaer;
namespace Kinds = Ovani::BallObjectIDs;

TEST(StrikeBalls, TheDeckHpWeighsTheStrike) {
    struct Row {
        int32_t deckHp, deckHpMax, param4;
        float adrenaline, life;
    };
    const std::vector<Row> rows = {
        {1000, 1000, 300, 0.3f, 0.3f},     // full deck: the adrenaline floor
        {250, 1000, 300, 0.75f, 0.075f},   // a quarter left
        {500, 1000, 2000, 2.0f, 1.0f},     // half at 2000: the life strike at 1.0
        {0, 1000, 2000, 2.0f, 0.0f},       // an empty deck gives the life strike nothing
        // No maximum: the life strike is 0 and the adrenaline one its floor (no division by 0).
        {0, 0, 300, 0.3f, 0.0f},
        {500, -4, 300, 0.3f, 0.0f},
    };
    for (const Row& r : rows) {
        EXPECT_FLOAT_EQ(BallAdrenalineRushBallController::Rate(r.deckHp, r.deckHpMax, r.param4), r.adrenaline)
            << r.deckHp << "/" << r.deckHpMax << " at " << r.param4;
        EXPECT_FLOAT_EQ(BallLifeConsumptionBallController::Rate(r.deckHp, r.deckHpMax, r.param4), r.life)
            << r.deckHp << "/" << r.deckHpMax << " at " << r.param4;
    }
}

TEST(StrikeBalls, TheDrainTakesItsShareWithoutWrapping) {
    struct Row {
        int32_t deckHp, share, want;
    };
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const std::vector<Row> rows = {
        {1000, 150, 150},
        {7, 100, 0},          // 0.7 truncated
        {999, 1000, 999},     // the whole deck at 1000
        {0, 500, 0},
        // 2,000,000,000 x 3000 wraps in 32 bits; in 64 bits it is 6e12, and the result keeps to
        // the deck HP's range.
        {2000000000, 3000, kMax},
        {2000000000, 1, 2000000},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(BulletLifeConsumptionBallControllaer::DrainOf(r.deckHp, r.share), r.want) << r.deckHp << " at " << r.share;
    }
}

// The strike gallery's wave on a solo battle, in play with its five enemies standing.
class StrikeBallsInBattle : public ::testing::Test {
protected:
    void SetUp() override {
        battle_test::UseGalleryQuest(battle, 9020, {});
        battle.Start();
        battle_test::LoadStrikeBulletTables(battle);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return Enemies().size() == 5 && IsAppeared(); }, 30 * 60));
        battle.ForcePlay();
    }
    void TearDown() override {
        battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
    }

    std::vector<Ovani::Battle::EnemyBaseController*> Enemies() {
        return battle_test::EnemiesOf<Ovani::Battle::EnemyBaseController>(battle.world());
    }
    bool IsAppeared() {
        return battle.Do([&] { return battle.director->CurrentState() == Ovani::GameStateID::ServiceShot; });
    }
    template <class Ball>
    Ball* MakeBall(Ovani::ObjectID kind) {
        return battle.Do([&]() -> Ball* {
            battle.balls->Create(kind, 0, {0, 0, -3}, {0, 0, 0}, 20000, Ovani::ObjectState::Move, 1, 0.0f, 20000, 0.0f, 0, 0.0f);
            return dynamic_cast<Ball*>(battle.balls->Balls().back());
        });
    }
    int CountBullets(Ovani::ObjectID kind) {
        return battle.Do([&] {
            int n = 0;
            for (const auto& b : Ovani::BulletManager::Of(battle.world())->Lists()) n += b.get() && b->objectID == kind;
            return n;
        });
    }

    battle_test::BattleWorld battle;
};

TEST_F(StrikeBallsInBattle, TheBomberBombsEveryEnemyButABumper) {
    auto* ball = MakeBall<Ovani::BallBomberBallController>(Kinds::Ball_BomberBall);
    ASSERT_NE(ball, nullptr);
    auto enemies = Enemies();
    battle.Do([&] {
        enemies[1]->isBumper = true;
        ball->HitEnemy(enemies[1], Engine::Collision{});
    });
    battle.Frames(3);
    EXPECT_EQ(CountBullets(Ovani::BulletBomberBallController::kObjectID), 0);
    battle.Do([&] {
        ball->HitEnemy(enemies[0], Engine::Collision{});
        // The bomb goes off at the ball, which rolls on.
        EXPECT_TRUE(ball->IsState(Ovani::ObjectState::Move));
        ball->HitEnemy(enemies[2], Engine::Collision{});
    });
    battle.Frames(3);
    EXPECT_EQ(CountBullets(Ovani::BulletBomberBallController::kObjectID), 2);
}

TEST_F(StrikeBallsInBattle, TheTimeIncreasePutsOffEachEnemyOncePerTurn) {
    auto* ball = MakeBall<Ovani::BallTimeIncreaseController>(Kinds::Ball_TimeIncrease);
    ASSERT_NE(ball, nullptr);
    auto enemies = Enemies();
    auto countdown = [&](Ovani::Battle::EnemyBaseController* e) {
        return battle.Do([&] {
            int32_t sum = 0;
            for (const auto& work : e->turnAttack.TurnAttackWorks) sum += work.countDownToShot;
            return sum;
        });
    };
    const int32_t before0 = countdown(enemies[0]), before1 = countdown(enemies[1]);
    battle.Do([&] {
        ASSERT_TRUE(ball->SpecialMoveEffect.has_value());
        ball->SpecialMoveEffect->param[0] = 2;
        ball->HitEnemy(enemies[0], Engine::Collision{});
        ball->HitEnemy(enemies[0], Engine::Collision{});
        ball->HitEnemy(enemies[1], Engine::Collision{});
    });
    // The countdowns grow as the first clock shows, at once; the second shows 0.5 s later.
    battle.Frames(30);
    EXPECT_EQ(countdown(enemies[0]), before0 + 2);
    EXPECT_EQ(countdown(enemies[1]), before1 + 2);
    // A new turn counts the enemy again.
    battle.Do([&] {
        Ovani::SpecialMoveHits::Of(battle.world()).Clear();
        ball->HitEnemy(enemies[0], Engine::Collision{});
    });
    battle.Frames(30);
    EXPECT_EQ(countdown(enemies[0]), before0 + 4);
}

}  // namespace
