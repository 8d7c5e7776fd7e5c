// The target plasma on a loaded battle in play at 30 frames a second: the beam stretched between
// the marker and the flying ball (its length, place, heading and texture repeats), its hits spaced
// out and its time slowed with the ball, each flight with a beam of its own, and the marker's time
// counted only in flight, ending with its beam.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "battle/actuator/BulletTargetPlasmaController.h"
#include "battle/actuator/SkillBulletWorld.h"
#include "battle/actuator/SkillIds.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/standin/FieldManagerStandIns.h"
#include "net/ports/CharacterPorts.h"
#include "engine/scene/Transform.h"

namespace {

using Engine::Vector3;
using Ovani::BulletTargetPlasmaChildController;
using Ovani::BulletTargetPlasmaParentController;
using Ovani::ObjectState;

// tests/fixtures/master/bullets2
constexpr uint32_t kFourSeconds = 96950;

TEST(TargetPlasmaTexture, RepeatsOnceMoreEveryThreeUnitsRoundingHalvesToEven) {
    struct Case {
        float length, repeats;
    };
    const Case cases[] = {{0.0f, 1}, {2.4f, 1}, {2.5f, 1}, {3.5f, 2}, {7.4f, 3}, {8.5f, 3}, {9.0f, 4}, {9.5f, 4}};
    for (const Case& c : cases) EXPECT_EQ(BulletTargetPlasmaChildController::TextureRepeats(c.length), c.repeats) << c.length;
}

TEST(TargetPlasmaSlowing, ASlowerBallSpacesTheBeamsHitsFurtherApart) {
    EXPECT_FLOAT_EQ(BulletTargetPlasmaChildController::SlowedHitInterval(0.2f, 1.0f), 0.2f);
    EXPECT_FLOAT_EQ(BulletTargetPlasmaChildController::SlowedHitInterval(0.2f, 0.5f), 0.3f);
    EXPECT_FLOAT_EQ(BulletTargetPlasmaChildController::SlowedHitInterval(0.2f, 0.8f), 0.24f);
}

class TargetPlasmas : public battle_test::SkillBulletWorld {
protected:
    TargetPlasmas() : SkillBulletWorld("bullets2") {}
    void SetUp() override {
        SkillBulletWorld::SetUp();
        battle.ForcePlay();
        ball = battle.EnterBall({0, 0, -5.4f}, 0, 1000000, 0.0f);
        ASSERT_NE(ball, nullptr);
        battle.Frames(2);
    }
    void Hold() {
        battle.Do([&] { ball->set_position(Vector3(0, 0, -5.4f)); });
    }
    // The four-second plasma fired at (0, 0, 2) and its one beam, two frames into the held
    // ball's flight (none when it has not exactly one).
    BulletTargetPlasmaChildController* FireWithBeam() {
        Fire(Ovani::PlayerSkillIDs::TargetPlasma, kFourSeconds, {0, 0, 2});
        Hold();
        battle.Frames(2);
        const auto beams = Live<BulletTargetPlasmaChildController>();
        return beams.size() == 1 ? beams[0] : nullptr;
    }
    Ovani::BallBaseController* ball = nullptr;
};

TEST_F(TargetPlasmas, TheBeamStretchesFromTheMarkerToTheFlyingBall) {
    auto* beam = FireWithBeam();
    ASSERT_NE(beam, nullptr);
    Hold();
    battle.Frames(1);
    EXPECT_TRUE(beam->IsState(ObjectState::Attack));
    EXPECT_NEAR(beam->transform()->localScale().z, 7.4f, 1e-3f);
    EXPECT_NEAR(beam->transform()->localScale().x, 1.0f, 1e-5f);
    EXPECT_NEAR(beam->position().z, -1.7f, 1e-3f);
    EXPECT_NEAR(beam->position().y, 1.2f, 1e-5f);
    EXPECT_FLOAT_EQ(beam->textureScale.y, 3.0f);
    // From the ball to the marker is up-field: the beam's heading points back at the marker.
    EXPECT_NEAR(beam->transform()->eulerAngles().y, 0.0f, 0.1f);
    EXPECT_FLOAT_EQ(beam->multistageHitInterval, beam->baseMultistageHitInterval);

}

TEST_F(TargetPlasmas, EachFlightGetsItsOwnBeamAndTheMarkerEndsWithItsTime) {
    Fire(Ovani::PlayerSkillIDs::TargetPlasma, kFourSeconds, {0, 0, 2});
    std::set<std::string> beams;
    const auto note = [&] {
        for (auto* b : Live<BulletTargetPlasmaChildController>()) beams.insert(b->guid().ToString());
    };
    for (int f = 0; f < kFramesPerSecond; ++f) {
        Hold();
        battle.Frames(1);
        note();
    }
    EXPECT_EQ(beams.size(), 1u);
    // The ball stops: the beam goes and the marker's time stands still.
    battle.Do([&] { ball->Wait(); });
    battle.Frames(kFramesPerSecond);
    EXPECT_TRUE(Live<BulletTargetPlasmaChildController>().empty());
    ASSERT_EQ(Live<BulletTargetPlasmaParentController>().size(), 1u);
    // It flies again: a new beam, until the marker's 4 s of flight are spent.
    battle.Do([&] { ball->Move(); });
    int end = -1;
    for (int f = 0; f < 5 * kFramesPerSecond && end < 0; ++f) {
        Hold();
        battle.Frames(1);
        note();
        if (Live<BulletTargetPlasmaParentController>().empty()) end = f;
    }
    EXPECT_EQ(beams.size(), 2u);
    EXPECT_NEAR(end, 3 * kFramesPerSecond, 3);
    battle.Frames(2);
    EXPECT_TRUE(manager->Lists().empty());
    EXPECT_FALSE(manager->IsAnyOneFadeFlag());
}

// At the just point, so a ball heading for the player slows to the ball manager's rate.
struct AtTheJustPoint final : Ovani::Network::Ports::IJudgeGuide {
    float GetJustDistance(const Ovani::Network::Ports::IBall&) const override { return 0.0f; }
    bool IsCheckCollisionOutSideRange(const Ovani::Network::Ports::IBall&) const override { return false; }
};

// A ball slowed in flight slows the beam on it: at rate 0.5 its hits come 1.5 times the template's
// interval apart and its own time runs at half speed.
TEST_F(TargetPlasmas, ABallSlowedToHalfSpacesTheBeamsHitsAndRunsItsTimeAtHalfSpeed) {
    AtTheJustPoint guide;
    battle.Do([&] {
        battle.standIns->players->guide = &guide;
        ball->SetYaw(180.0f);
    });
    auto* beam = FireWithBeam();
    ASSERT_NE(beam, nullptr);
    Hold();
    battle.Frames(1);
    ASSERT_TRUE(beam->IsState(ObjectState::Attack));
    ASSERT_GT(beam->baseMultistageHitInterval, 0.0f);
    struct Case {
        float rate, interval;
    };
    for (const Case& c : {Case{1.0f, 1.0f}, Case{0.5f, 1.5f}}) {
        SCOPED_TRACE(c.rate);
        battle.Do([&] { battle.balls->decelerationSpeedRate = c.rate; });
        Hold();
        battle.Frames(1);
        const float before = beam->attackTimeController.Timer();
        for (int f = 0; f < 10; ++f) {
            Hold();
            battle.Frames(1);
        }
        EXPECT_FLOAT_EQ(battle.Do([&] { return battle.balls->AnySlowRate(); }), c.rate);
        EXPECT_FLOAT_EQ(beam->multistageHitInterval, beam->baseMultistageHitInterval * c.interval);
        EXPECT_NEAR(std::fabs(beam->attackTimeController.Timer() - before), 10.0f * c.rate / kFramesPerSecond, 1e-4f);
    }
    battle.Do([&] { battle.standIns->players->guide = nullptr; });
}

}  // namespace
