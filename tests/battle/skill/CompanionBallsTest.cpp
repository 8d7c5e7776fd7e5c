// The special balls with companions: the shapes of the plasma beam and the option's shots, and,
// on a loaded battle, a meteor ball that calls no shower before its performance waits for one,
// and the option's shots, which vanish when the play ends unless the battle waits for its
// bullets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/BattleWorld.h"
#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/BulletManager.h"
#include "battle/actuator/BulletOptionController.h"
#include "battle/actuator/BulletPlasmaBallController.h"
#include "battle/actuator/SpecialBallBulletParts.h"
#include "battle/field/BallManager.h"
#include "battle/field/FieldIds.h"
#include "battle/field/ObjectSetUp.h"
#include "battle/ports/WaveClearBulletCount.h"
#include "battle/skill/BallKinds.h"
#include "battle/skill/BallMeteoController.h"
#include "battle/skill/BallOptionController.h"
#include "battle/skill/BallPlasmaBallController.h"
#include "battle/skill/WayBallWorld.h"
#include "engine/json/JsonUtility.h"
#include "serialization/ExternalTool.h"

namespace {

using Engine::Vector3;
using Ovani::BallSkillIDs;
using Ovani::BulletOptionParentController;
using Ovani::BulletPlasmaBallController;

TEST(CompanionShapes, ThePlasmaBeamSpansCharacterAndBallWithItsTextureRepeatingEveryThreeUnits) {
    struct Case {
        Vector3 ball;
        // yawSign gives only the side the beam turns to: 0 for a ball straight ahead, 1 for
        // positive x, -1 for negative x. The two slanted balls share one 3-4-5 triangle, so both
        // lengths are 5 and only the sign differs.
        float length, repeats, yawSign;
    };
    // The anchor stands at the origin; halves of the rounded length go to the even one.
    const Case cases[] = {
        {{0, 0, 2.4f}, 2.4f, 1, 0},   {{0, 0, 3.6f}, 3.6f, 2, 0},  {{0, 0, 9.0f}, 9.0f, 4, 0},
        {{0, 0, 4.5f}, 4.5f, 2, 0},   {{0, 0, 7.5f}, 7.5f, 3, 0},  {{-3, 0, 4}, 5.0f, 2, -1},
        {{3, 0, 4}, 5.0f, 2, 1},
    };
    for (const Case& c : cases) {
        const auto s = BulletPlasmaBallController::ShapeBetween(Vector3(), c.ball, 0.66f);
        EXPECT_NEAR(s.length, c.length, 1e-5f) << c.ball.x << "," << c.ball.z;
        EXPECT_EQ(s.textureScale.x, 1.0f);
        EXPECT_EQ(s.textureScale.y, c.repeats) << c.length;
        EXPECT_NEAR(s.centre.x, c.ball.x / 2, 1e-5f);
        // Anchor and ball both lie at y 0 here, so the centre's height can come only from the
        // third argument, while x and z are the midpoint of the two ends.
        EXPECT_NEAR(s.centre.y, 0.66f, 1e-6f);
        EXPECT_NEAR(s.centre.z, c.ball.z / 2, 1e-5f);
        // Yaw is in degrees: the ball at (3, 0, 4) gives atan2(3, 4) * 57.29578, about 36.87, and
        // its mirror image gives about -36.87.
        if (c.yawSign == 0) EXPECT_NEAR(s.yaw, 0.0f, 1e-3f);
        else EXPECT_NEAR(s.yaw, c.yawSign * std::atan2(3.0f, 4.0f) * 57.29578f, 1e-2f);
    }
    // The anchor is above the character and half a unit ahead; without one, the origin.
    const Vector3 anchor = BulletPlasmaBallController::PlayerAnchor(Vector3(1, 0, -10), 0.66f);
    EXPECT_EQ(anchor, Vector3(1, 0.66f, -9.5f));
    // With no character the height is not applied either: y is 0, not 0.66.
    EXPECT_EQ(BulletPlasmaBallController::PlayerAnchor(std::nullopt, 0.66f), Vector3());
}

TEST(CompanionShapes, AnOptionShotStaysBetweenTheSideWalls) {
    struct Case {
        float turret, spread, x;
    };
    // The spread is added first and the sum is then held within 6 either way: 5.8 + 0.4 = 6.2
    // becomes 6, -6.3 + 0.2 = -6.1 becomes -6, and 1.0 - 0.3 = 0.7 passes unchanged.
    const Case cases[] = {{5.8f, 0.4f, 6.0f}, {-6.3f, 0.2f, -6.0f}, {1.0f, -0.3f, 0.7f}, {-5.9f, -0.5f, -6.0f}};
    for (const Case& c : cases) EXPECT_NEAR(BulletOptionParentController::ShotX(c.turret, c.spread, 6.0f), c.x, 1e-6f) << c.turret;
}

// A battle in play whose card 0 carries the special move of `skill`.
class CompanionBalls : public ::testing::Test {
protected:
    void SetUp() override {
        battle.Start();
            battle.ForcePlay();
        battle.Frames(2);
    }
    // Rewrites card 0 in place, so a test calls it before MakeBall. The move id 9911 is the same
    // one MakeBall hands to the ball.
    void UseSkill(BallSkillIDs skill, int32_t param2 = 0) {
        battle.Do([&] {
            auto& card = battle.standIns->quest->cards[0];
            card.specialMove = 9911;
            card.specialMoveBallSkill = static_cast<int32_t>(skill);
            card.specialMovePower = 1500;
            card.attack = 1000;
            card.specialMoveResourceId = 1;
            card.specialMoveParams = {3, param2};
        });
    }
    // A special ball of `skill` made as the special shot makes it.
    void MakeBall(BallSkillIDs skill, const Vector3& at) {
        battle.Do([&] {
            battle.balls->CreateBall(static_cast<int32_t>(skill), 0, 0, at, Vector3(), 20000, Ovani::ObjectState::Wait, 9911, 4.0f,
                                     20000, 0.0f, 0, 0.0f);
        });
    }
    // Picks balls by controller type through dynamic_cast, passing over the rest. The pointers are
    // borrowed from the battle's balls and must not be used once a ball is destroyed.
    template <class Ball>
    std::vector<Ball*> Balls() {
        return battle.Do([&] {
            std::vector<Ball*> out;
            for (auto* b : battle.balls->Balls()) {
                if (auto* k = dynamic_cast<Ball*>(b)) out.push_back(k);
            }
            return out;
        });
    }
    int CountOf(Ovani::ObjectID kind) {
        return battle.Do([&] {
            int n = 0;
            // The null test comes first, so an empty entry counts as 0 and is never dereferenced.
            for (const auto& ref : battle.registry->lists()) n += ref && ref->objectID == kind ? 1 : 0;
            return n;
        });
    }
    battle_test::BattleWorld battle;
};

TEST_F(CompanionBalls, AMeteorBallThatNeverWaitsCallsNoShowerAndItsReleaseStillTidiesUp) {
    UseSkill(BallSkillIDs::Meteo);
    MakeBall(BallSkillIDs::Meteo, {0, 0, -5});
    // The checks for a missing shower mean something only after the ball has had frames to run in.
    battle.Frames(90);
    auto balls = Balls<Ovani::BallMeteoController>();
    ASSERT_EQ(balls.size(), 1u);
    EXPECT_FALSE(balls[0]->isMeteoCreated);
    // Looks for the shower among the registered objects, so the result does not rest on the ball's
    // own flag alone.
    EXPECT_EQ(CountOf(Ovani::ObjectID(400)), 0);
    EXPECT_FALSE(battle.director->IsTimeCount);
    battle.Do([&] {
        // Both flags are set to the opposite of what is expected below, so the checks pass only if
        // releasing the ball changes them.
        battle.director->IsTimeCount = true;
        battle.balls->isFastShot = false;
        battle.balls->Destroy(balls[0]);
    });
    battle.Frames(2);
    EXPECT_FALSE(battle.director->IsTimeCount);
    EXPECT_TRUE(battle.balls->isFastShot);
}

TEST(CompanionBattle, OptionShotsVanishWhenThePlayEndsUnlessTheBattleWaitsForItsBullets) {
    constexpr auto kShot = Ovani::BulletOptionChildController::kObjectID;
    // Each round builds its own battle, so no bullet or flag carries over, and the rounds differ
    // only in the wait flag.
    for (const bool waits : {false, true}) {
        SCOPED_TRACE(waits);
        battle_test::BattleWorld battle;
        battle.Start();
        battle_test::LoadWayBalls(battle, {{BallSkillIDs::Option, {3, 300}}});
        battle.Do([&] {
            battle.director->gameShotController->specialShot = true;
            battle.world().Get<Ovani::Battle::Ports::WaveClearBulletCount>().isWaveClearBulletCount = waits;
        });
        ASSERT_NE(battle_test::MakeWayBall<Ovani::BallOptionController>(battle, Ovani::BallObjectIDs::Ball_Option, 0, {0, 0, -5}),
                  nullptr);
        // The turrets' first volley, 0.3 s after they start.
        auto flying = [&battle] {
            // Counts afresh on each call, taking only shots in the Attack state; the turrets are
            // of another kind and stay out.
            return battle.Do([&] {
                int n = 0;
                for (const auto& b : Ovani::BulletManager::Of(battle.world())->Lists()) {
                    n += b.get() && b->objectID == kShot && b->IsState(Ovani::ObjectState::Attack) ? 1 : 0;
                }
                return n;
            });
        };
        // Shots must be in flight before the play ends, or the expected 0 of the first round would
        // prove nothing.
        ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return flying() > 0; }, 60));
        // Taken before the state changes, since it is the expected count for the waiting round.
        const int shots = flying();
        battle.Do([&] { battle.director->ChangeState(Ovani::GameStateID::Wait); });
        battle.Frames(3);
        // The waiting round wants the exact number back: three frames after the change no shot may
        // be lost and no new one added.
        EXPECT_EQ(flying(), waits ? shots : 0);
    }
}

}  // namespace
