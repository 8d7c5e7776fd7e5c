// The target penetrator on a loaded battle in play at 30 frames a second, with a ball in flight:
// the marker makes the ball fire a shot toward it every 2 s of flight and fires at most its count
// less one (2, 4, 6 and 8 s of a 10 s skill), then removes itself; each shot flies straight from
// the ball toward the marker and stops at the wall, but crosses the laser wall heading up-field.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "battle/actuator/BulletTargetPenetrateBulletController.h"
#include "battle/actuator/SkillBulletWorld.h"
#include "battle/actuator/SkillIds.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/FieldIds.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

using Engine::Vector3;
using Ovani::BulletTargetPenetrateBulletChildController;
using Ovani::BulletTargetPenetrateBulletParentController;
using Ovani::ObjectState;

// tests/fixtures/master/bullets2
constexpr uint32_t kEveryTwoSeconds = 96940;

class TargetPenetrators : public battle_test::SkillBulletWorld {
protected:
    TargetPenetrators() : SkillBulletWorld("bullets2") {}
    void SetUp() override {
        SkillBulletWorld::SetUp();
        battle.ForcePlay();
        // A ball in flight keeps the battle in play.
        ball = battle.EnterBall({0, 0, -5}, 0, 1000000, 0.0f);
        ASSERT_NE(ball, nullptr);
    }
    Ovani::BallBaseController* ball = nullptr;
};

TEST_F(TargetPenetrators, TheBallFiresAShotEveryIntervalOfFlightAndAtMostItsCountLessOne) {
    battle.Frames(2);
    Fire(Ovani::PlayerSkillIDs::TargetPenetrateBullet, kEveryTwoSeconds, {0, 0, 2});
    battle.Frames(1);
    const auto markers = Live<BulletTargetPenetrateBulletParentController>();
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0]->bulletMaxCount, 5);
    // Each shot's first frame, from the marker's.
    std::set<std::string> seen;
    std::vector<int> fired;
    int end = -1;
    for (int f = 0; f < 12 * kFramesPerSecond; ++f) {
        battle.Do([&] { ball->set_position(Vector3(0, 0, -5)); });  // the ball keeps its place in flight
        battle.Frames(1);
        for (auto* shot : Live<BulletTargetPenetrateBulletChildController>()) {
            if (seen.insert(shot->guid().ToString()).second) {
                fired.push_back(f);
                // From the ball toward the marker: straight up-field.
                EXPECT_NEAR(shot->transform()->eulerAngles().y, 0.0f, 0.5f);
            }
        }
        if (end < 0 && Live<BulletTargetPenetrateBulletParentController>().empty()) end = f;
    }
    ASSERT_EQ(fired.size(), 4u);
    for (size_t i = 0; i < fired.size(); ++i) EXPECT_NEAR(fired[i], 60 * static_cast<int>(i + 1), 2) << i;
    EXPECT_NEAR(end, 10 * kFramesPerSecond, 2);
    // Every shot reached the far wall and stopped there.
    EXPECT_TRUE(Live<BulletTargetPenetrateBulletChildController>().empty());
}

TEST_F(TargetPenetrators, AShotHeadingUpFieldCrossesTheLaserWallAndOneTowardThePlayersStops) {
    struct Case {
        float ballZ, markerZ;
        bool crosses;
    };
    // The laser wall stands across the field at z −6: a shot from behind it up-field flies on to
    // the far wall; one from beyond it toward the players stops there.
    const Case cases[] = {{-7.5f, 2.0f, true}, {-3.0f, -7.5f, false}};
    battle.Do([&] {
        Engine::SceneObject* wall = battle.world().Get<Engine::SceneManager>().GetActiveScene().CreateObject("LaserWall");
        wall->set_tag("LaserWall");
        wall->set_layer(static_cast<int>(Ovani::LayerID::LaserWall));
        wall->transform()->set_position(Vector3(0, 0, -6));
        wall->AddComponent<Engine::BoxCollider>()->size = Vector3(13, 4, 0.2f);
    });
    for (const Case& c : cases) {
        const auto hold = [&] { battle.Do([&] { ball->set_position(Vector3(0, 0, c.ballZ)); }); };
        hold();
        Fire(Ovani::PlayerSkillIDs::TargetPenetrateBullet, kEveryTwoSeconds, {0, 0, c.markerZ});
        BulletTargetPenetrateBulletChildController* shot = nullptr;
        for (int f = 0; f < 3 * kFramesPerSecond && !shot; ++f) {
            hold();
            battle.Frames(1);
            const auto shots = Live<BulletTargetPenetrateBulletChildController>();
            if (!shots.empty()) shot = shots[0];
        }
        ASSERT_NE(shot, nullptr) << c.ballZ;
        float minZ = 100.0f, maxZ = -100.0f;
        for (int f = 0; f < 2 * kFramesPerSecond && !Live<BulletTargetPenetrateBulletChildController>().empty(); ++f) {
            minZ = std::min(minZ, shot->position().z);
            maxZ = std::max(maxZ, shot->position().z);
            hold();
            battle.Frames(1);
        }
        if (c.crosses) {
            EXPECT_GT(maxZ, 0.0f) << "up-field";
        } else {
            EXPECT_GT(minZ, -6.5f) << "toward the players";
            EXPECT_LT(minZ, -5.0f) << "toward the players";
        }
        // The marker goes with the next case's.
        battle.Do([&] {
            for (auto* m : Live<BulletTargetPenetrateBulletParentController>()) m->DestroyAll();
        });
        battle.Frames(2);
    }
}

}  // namespace
