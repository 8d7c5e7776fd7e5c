// The satellites on a loaded battle at 30 frames a second, riding on a ball: six satellites 2 from
// the ring's centre, 60 degrees apart, the first on its x axis, slid out over the appear time; the
// ball skill registered with the ring's time and removed when it ends; a second ring on the same
// ball turned against the first; a ring that stands still outside play; a ring whose ball's body
// came back as another ball, and one whose lost satellite's body came back as another ring's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/actuator/BulletSatelliteController.h"
#include "battle/actuator/SkillBulletWorld.h"
#include "battle/actuator/SkillIds.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/ObjectManager.h"
#include "battle/skill/BallKinds.h"
#include "engine/scene/Transform.h"

namespace {

using Engine::Vector3;
using Ovani::BulletSatelliteChildController;
using Ovani::BulletSatelliteParentController;
using Ovani::ObjectState;

// tests/fixtures/master/bullets2
constexpr uint32_t kSix = 96960, kFour = 96961, kTwo = 96962;

class Satellites : public battle_test::SkillBulletWorld {
protected:
    Satellites() : SkillBulletWorld("bullets2") {}
    void SetUp() override {
        SkillBulletWorld::SetUp();
        battle.ForcePlay();
        ball = battle.EnterBall({0, 0, -3}, 0, 1000000, 0.0f);
        ASSERT_NE(ball, nullptr);
        battle.Frames(2);
    }
    // The actuator's creation: the ring on the ball, named by the ball's Guid.
    void Ring(uint32_t effect) {
        battle.Do([&] {
            Ovani::BulletCreateParam p;
            p.SkillTableID = effect;
            p.AttackPower = 1000;
            p.IsSkillItem = true;
            p.GuidString = ball->guid().ToString();
            manager->CreateBullet(Ovani::PlayerSkillID(Ovani::PlayerSkillIDs::SatelliteBullet), 0, ball->position(), {}, &p);
        });
    }
    static float LocalYaw(const Ovani::ObjectBaseController* o) {
        const Vector3 p = o->transform()->localPosition();
        float yaw = std::atan2(p.z, p.x) * 57.29578f;
        return std::fmod(std::round(-yaw) + 360.0f, 360.0f);
    }
    Ovani::BallBaseController* ball = nullptr;
};

TEST_F(Satellites, SixSatellitesRingTheBallTwoAwaySixtyDegreesApart) {
    Ring(kSix);
    battle.Frames(2);
    const auto rings = Live<BulletSatelliteParentController>();
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->parentBall.get(), ball);
    battle.Frames(20);  // slid out: 0.5 s
    const auto satellites = Live<BulletSatelliteChildController>();
    ASSERT_EQ(satellites.size(), 6u);
    std::vector<float> yaws;
    for (auto* s : satellites) {
        EXPECT_TRUE(s->IsState(ObjectState::Attack));
        EXPECT_NEAR(s->transform()->localPosition().magnitude(), 2.0f, 1e-4f);
        EXPECT_EQ(s->parentObject.get(), rings[0]);
        yaws.push_back(LocalYaw(s));
    }
    EXPECT_EQ(yaws, (std::vector<float>{0, 60, 120, 180, 240, 300}));
    // The ball skill rides with the ring's time left.
    Ovani::BallManager* balls = battle.Do([] { return Ovani::BallManager::Instance(); });
    ASSERT_NE(balls, nullptr);
    ASSERT_EQ(balls->registers.BallSkillDictionary().size(), 1u);
    const auto& skill = balls->registers.BallSkillDictionary().begin()->second.param;
    EXPECT_EQ(skill.SkillID, Ovani::PlayerSkillIDs::SatelliteBullet);
    EXPECT_EQ(skill.ChildCount, 6);
    EXPECT_GT(skill.LeftTime, 0.0f);
    EXPECT_LT(skill.LeftTime, 3.0f);
    // It turns with the ball's position, and after its 3 s the ring, its satellites and the ball
    // skill are gone.
    battle.Frames(3 * kFramesPerSecond);
    EXPECT_TRUE(manager->Lists().empty());
    EXPECT_TRUE(balls->registers.BallSkillDictionary().empty());
    EXPECT_FALSE(manager->IsAnyOneFadeFlag());
}

TEST_F(Satellites, ASecondRingOnTheBallIsTurnedAgainstTheFirstAndTurnsWithIt) {
    Ring(kFour);
    Ring(kTwo);
    battle.Frames(22);
    const auto rings = Live<BulletSatelliteParentController>();
    ASSERT_EQ(rings.size(), 2u);
    battle.Frames(5);
    const float first = rings[0]->transform()->localEulerAngles().y;
    const float second = rings[1]->transform()->localEulerAngles().y;
    EXPECT_NEAR(std::fmod(second - first + 360.0f, 360.0f), 60.0f, 0.5f);
    EXPECT_EQ(rings[0]->parentIndex, 0);
    EXPECT_EQ(rings[1]->parentIndex, 1);
    battle.Frames(3);
    EXPECT_NEAR(std::fmod(rings[1]->transform()->localEulerAngles().y - rings[0]->transform()->localEulerAngles().y + 360.0f, 360.0f),
                60.0f, 0.5f);
    EXPECT_NE(rings[0]->transform()->localEulerAngles().y, first);
}

TEST_F(Satellites, OutsidePlayTheRingStandsStillAndItsTimeDoesNotRun) {
    Ring(kSix);
    battle.Frames(22);
    const auto rings = Live<BulletSatelliteParentController>();
    ASSERT_EQ(rings.size(), 1u);
    battle.Do([&] { battle.director->ChangeState(Ovani::GameStateID::DispInformation); });
    battle.Frames(1);  // the change lands in the frame
    const float yaw = rings[0]->transform()->localEulerAngles().y;
    const float left = rings[0]->attackTimer ? rings[0]->attackTimer->Timer() : -1.0f;
    battle.Frames(10);
    EXPECT_FLOAT_EQ(rings[0]->transform()->localEulerAngles().y, yaw);
    ASSERT_TRUE(rings[0]->attackTimer.has_value());
    EXPECT_FLOAT_EQ(rings[0]->attackTimer->Timer(), left);
}

// A ring's ball leaves the field and its body comes back as the next ball of its kind before the
// ring's late step. A normal ball's ring goes with the ball it rode on; a special ball's is handed
// to the normal ball, as when no ball of its kind is left. Neither rides on the newcomer.
TEST_F(Satellites, ARingWhoseBallCameBackAsAnotherBallDoesNotRideOnTheNewcomer) {
    struct Case {
        const char* name;
        Ovani::ObjectID kind;
        bool handedToNormalBall;
    };
    for (const Case& c : {Case{"a normal ball", Ovani::ObjectIDs::Ball_Normal, false},
                          Case{"a special ball", Ovani::BallObjectIDs::Ball_Multi_Parent, true}}) {
        SCOPED_TRACE(c.name);
        const auto make = [&](Ovani::ObjectID kind, const Vector3& at) {
            return battle.Do([&]() -> Ovani::BallBaseController* {
                const size_t before = battle.balls->Count();
                battle.balls->Create(kind, 0, at, {}, 1000000, ObjectState::Move, 1, 0.0f, 1000000, 0.0f, 0, 0.0f);
                return battle.balls->Count() > before ? battle.balls->Balls().back() : nullptr;
            });
        };
        Ovani::BallBaseController* rodeOn = c.kind == Ovani::ObjectIDs::Ball_Normal ? ball : make(c.kind, {-4, 0, 0});
        ASSERT_NE(rodeOn, nullptr);
        ball = rodeOn;
        Ring(kSix);
        battle.Frames(22);
        ASSERT_EQ(Live<BulletSatelliteParentController>().size(), 1u);
        BulletSatelliteParentController* ring = Live<BulletSatelliteParentController>()[0];
        ASSERT_EQ(ring->parentBall.get(), rodeOn);
        battle.Do([&] { battle.registry->DestroySub(rodeOn->guid()); });
        Ovani::BallBaseController* newcomer = make(c.kind, {4, 0, 2});
        ASSERT_EQ(newcomer, rodeOn) << "the creation takes the body just given back";
        battle.Frames(3);
        const auto rings = Live<BulletSatelliteParentController>();
        for (Ovani::ObjectBaseController* child : newcomer->ChildObjectArray()) EXPECT_NE(child, ring);
        if (!c.handedToNormalBall) {
            EXPECT_TRUE(rings.empty());
            EXPECT_TRUE(Live<BulletSatelliteChildController>().empty());
            EXPECT_TRUE(battle.Do([&] { return battle.balls->registers.BallSkillDictionary().empty(); }));
            continue;
        }
        ASSERT_EQ(rings.size(), 1u);
        Ovani::BallBaseController* normal = nullptr;
        for (Ovani::BallBaseController* b : battle.Do([&] { return battle.balls->Balls(); })) {
            if (b->objectID == Ovani::ObjectIDs::Ball_Normal) normal = normal ? normal : b;
        }
        ASSERT_NE(normal, nullptr);
        EXPECT_EQ(rings[0]->parentBall.get(), normal);
        EXPECT_LT((rings[0]->position() - normal->position()).magnitude(), 1e-4f);
        EXPECT_EQ(Live<BulletSatelliteChildController>().size(), 6u);
    }
}

// One satellite of a ring is taken off the field by the room's destroy, and its body comes back as
// a satellite of a second ring on another ball. The first ring's end takes its own satellites with
// it and leaves the second ring's all six.
TEST_F(Satellites, ARingsEndLeavesTheSatelliteMadeFromTheBodyOfOneItLost) {
    Ring(kSix);
    battle.Frames(22);
    const auto first = Live<BulletSatelliteChildController>();
    ASSERT_EQ(first.size(), 6u);
    battle.Do([&] { battle.registry->DestroySub(first[0]->guid()); });
    Ovani::BallBaseController* firstBall = ball;
    ball = battle.EnterBall({4, 0, 2}, 0, 1000000, 0.0f);
    ASSERT_NE(ball, nullptr);
    Ring(kSix);
    battle.Frames(2);
    const auto rings = Live<BulletSatelliteParentController>();
    ASSERT_EQ(rings.size(), 2u);
    BulletSatelliteParentController* second = rings[0]->parentBall.get() == ball ? rings[0] : rings[1];
    const auto seconds = [&] {
        std::vector<BulletSatelliteChildController*> out;
        for (auto* s : Live<BulletSatelliteChildController>()) {
            if (s->parentObject.get() == second) out.push_back(s);
        }
        return out;
    };
    const auto made = seconds();
    ASSERT_EQ(made.size(), 6u);
    ASSERT_NE(std::find(made.begin(), made.end(), first[0]), made.end()) << "a satellite of the second ring takes the body just given back";
    battle.Do([&] { firstBall->Dead(); });
    battle.Frames(3);
    EXPECT_EQ(Live<BulletSatelliteParentController>().size(), 1u);
    EXPECT_EQ(seconds().size(), 6u);
    EXPECT_EQ(Live<BulletSatelliteChildController>().size(), 6u);
}

}  // namespace
