// The boomerang on a loaded battle and its curve: out to a target 10 away in 0.5 s, hovering
// 0.25 s, back in 0.5 s and gone 0.25 s later; the way back mirrors the way out about the straight
// line, on the ground; two throwers at once each throw and end with their own boomerangs.
#include <gtest/gtest.h>

#include <vector>

#include "battle/actuator/BulletBoomerangController.h"
#include "battle/actuator/BulletFlights.h"
#include "battle/actuator/SkillBulletRig.h"
#include "battle/actuator/SkillIds.h"

namespace {

using battle_test::AddEnemy;
using battle_test::BattleWorld;
using battle_test::kBulletFramesPerSecond;
using battle_test::LiveBullets;
using Engine::Vector3;
using Ovani::BulletBoomerangChildController;
using Ovani::BulletBoomerangParentController;

TEST(SlerpFlight, TheWayBackMirrorsTheWayOutOnTheGround) {
    struct Case {
        Vector3 from, to;
    };
    for (const Case& c : {Case{{-4, 0, 0}, {-4, 0, 10}}, Case{{3, 2, 1}, {-2, 5, 9}}, Case{{1, 0, 1}, {3, 0, 3}}}) {
        for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
            const Vector3 out = Ovani::BulletFlights::SlerpFlight(c.from, c.to, t, false);
            const Vector3 back = Ovani::BulletFlights::SlerpFlight(c.to, c.from, 1.0f - t, true);
            const Vector3 line = Vector3::Lerp(c.from, c.to, t);
            // Symmetric about the straight line's point, on the ground.
            EXPECT_NEAR(out.x + back.x, 2 * line.x, 1e-4f) << t;
            EXPECT_NEAR(out.z + back.z, 2 * line.z, 1e-4f) << t;
            EXPECT_EQ(out.y, 0.0f);
            EXPECT_EQ(back.y, 0.0f);
        }
        // In line with the origin the curve is the straight line.
    }
    const Vector3 inLine = Ovani::BulletFlights::SlerpFlight({1, 0, 1}, {3, 0, 3}, 0.5f, false);
    EXPECT_NEAR(inLine.x, 2.0f, 1e-4f);
    EXPECT_NEAR(inLine.z, 2.0f, 1e-4f);
}

class Boomerang : public ::testing::Test {
protected:
    void SetUp() override {
        battle.Start();
        battle.Frames(3);
        battle_test::LoadSkillBullets(battle, [&] { battle.Frames(1); });
    }
    BattleWorld battle;
};

TEST_F(Boomerang, ATargetTenAwayTakesHalfASecondOutAQuarterHoveringAndHalfBack) {
    AddEnemy(battle, {-4, 0, 10});
    battle.Frames(10);
    battle_test::FireSkill(battle, Ovani::PlayerSkillIDs::Boomerang, 9619, {-4, 0, 0});
    // Created after the thrower's 0.1 s and thrown at once (one target); timed from the throw.
    BulletBoomerangChildController* b = nullptr;
    int thrown = -1, arrived = -1, left = -1, home = -1, gone = -1;
    for (int f = 1; f < 3 * kBulletFramesPerSecond && gone < 0; ++f) {
        battle.Frames(1);
        if (!b) {
            const auto boomerangs = LiveBullets<BulletBoomerangChildController>(battle);
            if (boomerangs.empty()) continue;
            ASSERT_EQ(boomerangs.size(), 1u);
            b = boomerangs[0];
        }
        if (!b->IsListed()) {
            gone = f;
            break;
        }
        if (thrown < 0 && b->IsState(Ovani::ObjectState::Attack)) thrown = f;
        if (thrown < 0) continue;
        const float far = (b->position() - b->FarPoint()).magnitude(), back = (b->position() - b->ThrowPoint()).magnitude();
        if (arrived < 0 && far < 1e-3f) arrived = f;
        if (arrived >= 0 && left < 0 && far > 1e-3f) left = f;
        if (left >= 0 && home < 0 && back < 1e-3f) home = f;
    }
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->FlightTime(), 0.5f, 1e-4f);
    const float fps = kBulletFramesPerSecond;
    // Each chained step ends on a frame boundary: a frame of slack per step.
    EXPECT_NEAR(arrived - thrown, 0.5f * fps, 2.0f);
    EXPECT_NEAR(left - thrown, 0.75f * fps, 3.0f);
    EXPECT_NEAR(home - thrown, 1.25f * fps, 4.0f);
    EXPECT_NEAR(gone - thrown, 1.5f * fps, 5.0f);
    battle.Frames(3);
    EXPECT_TRUE(LiveBullets<Ovani::BulletBaseController>(battle).empty());
}

TEST_F(Boomerang, TwoThrowersAtOnceEachThrowTheirOwnAndEnd) {
    AddEnemy(battle, {-3, 0, 8});
    AddEnemy(battle, {3, 0, 8});
    battle.Frames(10);
    battle_test::FireSkill(battle, Ovani::PlayerSkillIDs::Boomerang, 9619, {-4, 0, 0});
    battle_test::FireSkill(battle, Ovani::PlayerSkillIDs::Boomerang, 9619, {4, 0, 0});
    battle.Frames(5);
    const auto throwers = LiveBullets<BulletBoomerangParentController>(battle);
    ASSERT_EQ(throwers.size(), 2u);
    for (auto* t : throwers) {
        EXPECT_EQ(t->TargetCount(), 2);
        EXPECT_EQ(t->BoomerangList().size(), 2u);
        EXPECT_TRUE(t->IsState(Ovani::ObjectState::Attack));
    }
    battle.Frames(3 * kBulletFramesPerSecond);
    EXPECT_TRUE(LiveBullets<Ovani::BulletBaseController>(battle).empty());
    EXPECT_FALSE(Ovani::BulletManager::Of(battle.world())->IsAnyOneFadeFlag());
}

}  // namespace
