// The special balls with companions, on a loaded battle: the shapes of the plasma beam and the
// option's shots; each ball's companion bullet is its own child, so two balls of one kind keep
// theirs apart and leave with their own; a meteor ball calls no shower before its performance
// waits for one; and the companions' create records read and are read by python's json.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/BattleWorld.h"
#include "battle/actuator/BulletOptionController.h"
#include "battle/actuator/BulletPlasmaBallController.h"
#include "battle/actuator/SpecialBallBulletParts.h"
#include "battle/field/BallManager.h"
#include "battle/field/FieldIds.h"
#include "battle/field/ObjectSetUp.h"
#include "battle/skill/BallKinds.h"
#include "battle/skill/BallMeteoController.h"
#include "battle/skill/BallOptionController.h"
#include "battle/skill/BallPlasmaBallController.h"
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
        EXPECT_NEAR(s.centre.y, 0.66f, 1e-6f);
        EXPECT_NEAR(s.centre.z, c.ball.z / 2, 1e-5f);
        if (c.yawSign == 0) EXPECT_NEAR(s.yaw, 0.0f, 1e-3f);
        else EXPECT_NEAR(s.yaw, c.yawSign * std::atan2(3.0f, 4.0f) * 57.29578f, 1e-2f);
    }
    // The anchor is above the character and half a unit ahead; without one, the origin.
    const Vector3 anchor = BulletPlasmaBallController::PlayerAnchor(Vector3(1, 0, -10), 0.66f);
    EXPECT_EQ(anchor, Vector3(1, 0.66f, -9.5f));
    EXPECT_EQ(BulletPlasmaBallController::PlayerAnchor(std::nullopt, 0.66f), Vector3());
}

TEST(CompanionShapes, AnOptionShotStaysBetweenTheSideWalls) {
    struct Case {
        float turret, spread, x;
    };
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
            for (const auto& ref : battle.registry->lists()) n += ref && ref->objectID == kind ? 1 : 0;
            return n;
        });
    }
    battle_test::BattleWorld battle;
};

TEST_F(CompanionBalls, TwoPlasmaBallsEachKeepTheirOwnBeamAndLeaveWithIt) {
    UseSkill(BallSkillIDs::PlasmaBall);
    MakeBall(BallSkillIDs::PlasmaBall, {-2, 0, -5});
    MakeBall(BallSkillIDs::PlasmaBall, {2, 0, -5});
    battle.Frames(3);
    auto balls = Balls<Ovani::BallPlasmaBallController>();
    ASSERT_EQ(balls.size(), 2u);
    ASSERT_EQ(CountOf(BulletPlasmaBallController::kObjectID), 2);
    BulletPlasmaBallController* first = battle.Do([&] { return balls[0]->Plasma(); });
    BulletPlasmaBallController* second = battle.Do([&] { return balls[1]->Plasma(); });
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->parentObject.get(), balls[0]);
    EXPECT_EQ(second->parentObject.get(), balls[1]);
    // In play each beam follows its own ball.
    battle.Frames(3);
    EXPECT_TRUE(first->IsState(Ovani::ObjectState::Attack));
    const Vector3 anchor = battle.Do([&] {
        return BulletPlasmaBallController::PlayerAnchor(Ovani::SpecialBallBulletParts::PlayerPosition(battle.world()), 0.66f);
    });
    EXPECT_NEAR(first->position().x, (balls[0]->position().x + anchor.x) / 2, 1e-3f);
    EXPECT_NEAR(first->position().z, (balls[0]->position().z + anchor.z) / 2, 1e-3f);

    // The first ball leaves: its beam goes with it, the second's stays.
    const Engine::Guid secondBeam = second->guid();
    battle.Do([&] { battle.balls->Destroy(balls[0]); });
    battle.Frames(3);
    EXPECT_EQ(CountOf(BulletPlasmaBallController::kObjectID), 1);
    EXPECT_EQ(battle.Do([&] { return balls[1]->Plasma() ? balls[1]->Plasma()->guid() : Engine::Guid(); }), secondBeam);
}

TEST_F(CompanionBalls, TwoOptionBallsEachKeepTheirOwnTurretsWhichLeaveOutsideASpecialShot) {
    UseSkill(BallSkillIDs::Option, 500);
    MakeBall(BallSkillIDs::Option, {-2, 0, -5});
    MakeBall(BallSkillIDs::Option, {2, 0, -5});
    auto balls = Balls<Ovani::BallOptionController>();
    ASSERT_EQ(balls.size(), 2u);
    BulletOptionParentController* first = battle.Do([&] { return balls[0]->OptionBody(); });
    BulletOptionParentController* second = battle.Do([&] { return balls[1]->OptionBody(); });
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->parentObject.get(), balls[0]);
    EXPECT_EQ(second->parentObject.get(), balls[1]);
    EXPECT_EQ(CountOf(BulletOptionParentController::kObjectID), 2);
    // No special shot is being played: the turrets leave at once, and neither ball names one.
    battle.Frames(2);
    EXPECT_EQ(CountOf(BulletOptionParentController::kObjectID), 0);
    EXPECT_EQ(battle.Do([&] { return balls[0]->OptionBody(); }), nullptr);
    EXPECT_EQ(battle.Do([&] { return balls[1]->OptionBody(); }), nullptr);
    // A ball released with no turrets alive does nothing more.
    battle.Do([&] { battle.balls->Destroy(balls[0]); });
    battle.Frames(1);
    EXPECT_EQ(Balls<Ovani::BallOptionController>().size(), 1u);
}

TEST_F(CompanionBalls, AMeteorBallThatNeverWaitsCallsNoShowerAndItsReleaseStillTidiesUp) {
    UseSkill(BallSkillIDs::Meteo);
    MakeBall(BallSkillIDs::Meteo, {0, 0, -5});
    battle.Frames(90);
    auto balls = Balls<Ovani::BallMeteoController>();
    ASSERT_EQ(balls.size(), 1u);
    EXPECT_FALSE(balls[0]->isMeteoCreated);
    EXPECT_EQ(CountOf(Ovani::ObjectID(400)), 0);
    EXPECT_FALSE(battle.director->IsTimeCount);
    battle.Do([&] {
        battle.director->IsTimeCount = true;
        battle.balls->isFastShot = false;
        battle.balls->Destroy(balls[0]);
    });
    battle.Frames(2);
    EXPECT_FALSE(battle.director->IsTimeCount);
    EXPECT_TRUE(battle.balls->isFastShot);
}

std::string Python(const std::string& text, const std::string& body) {
    OvaniTest::TempFile in;
    in.WriteText(text);
    return OvaniTest::RunPython("import json\nr = json.loads(open('" + in.path() + "').read())\n" + body);
}

TEST_F(CompanionBalls, TheBallsAndTheirBulletsCreateRecordsReadAndAreReadByPython) {
    UseSkill(BallSkillIDs::PlasmaBall);
    MakeBall(BallSkillIDs::PlasmaBall, {0, 0, -5});
    battle.Frames(2);
    auto balls = Balls<Ovani::BallPlasmaBallController>();
    ASSERT_EQ(balls.size(), 1u);
    BulletPlasmaBallController* beam = battle.Do([&] { return balls[0]->Plasma(); });
    ASSERT_NE(beam, nullptr);
    ASSERT_TRUE(beam->BulletParameter.has_value());
    // The beam's record as it travelled names its ball and carries the move's scaled attack.
    const std::string bullet = Engine::JsonUtility::ToJson(*beam->BulletParameter);
    EXPECT_EQ(Python(bullet, "print(r['GuidString'] == '" + balls[0]->guid().ToString() + "', r['AttackPower'], r['EntryBallSkillID'])\n"),
              "True 1500 9911\n");
    const std::string theirs = Python(bullet, "r = dict(reversed(list(r.items())))\nr['AttackPower'] = 1851\nprint(json.dumps(r))\n");
    Ovani::BulletCreateParam read;
    std::string why;
    ASSERT_TRUE(Ovani::ReadBulletCreateParam(theirs, read, why)) << why;
    Ovani::BulletCreateParam expected = *beam->BulletParameter;
    expected.AttackPower = 1851;
    EXPECT_EQ(Engine::JsonUtility::ToJson(read), Engine::JsonUtility::ToJson(expected));

    // The ball's own record: the meteor ball's, as the special shot writes it.
    Ovani::BallCreateParam ball;
    ball.CardIndex = 2;
    ball.Life = 20000;
    ball.LifeMax = 20000;
    ball.State = Ovani::ObjectState::Wait;
    ball.BallSkillTableID = 9911;
    ball.BallSkillTime = 4.0f;
    ball.SpeedPower = 12.5f;
    const std::string ballText = Engine::JsonUtility::ToJson(ball);
    EXPECT_EQ(Python(ballText, "print(r['CardIndex'], r['Life'], r['BallSkillTableID'], r['BallSkillTime'], r['SpeedPower'])\n"),
              "2 20000 9911 4 12.5\n");
    const std::string back = Python(ballText, "r = dict(reversed(list(r.items())))\nr['Life'] = 1234\nprint(json.dumps(r))\n");
    Ovani::BallCreateParam ballRead;
    ASSERT_TRUE(Ovani::ParseCreateParam(back, ballRead, why)) << why;
    ball.Life = 1234;
    EXPECT_EQ(Engine::JsonUtility::ToJson(ballRead), Engine::JsonUtility::ToJson(ball));
}

}  // namespace
