// The breath on a loaded battle at 30 frames a second: its chain of segments, each hung at the
// joint of the one before (equal segments spaced evenly; growing joints compounding size and
// spacing), the collider stretched over the chain, the sweep centred on the nearest enemy and
// turning the skill's whole angle, the segments lit in order during the deploy, and a breath with
// no segment that still sweeps and ends.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/actuator/BulletBreathController.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "battle/actuator/SkillBulletWorld.h"
#include "battle/actuator/SkillIds.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"

namespace {

using Engine::Vector3;
using Ovani::BulletBreathController;
using Ovani::ObjectState;

// tests/fixtures/master/bullets2
constexpr uint32_t kEven = 96910, kGrowing = 96911, kNoSegment = 96912;

class Breaths : public battle_test::SkillBulletWorld {
protected:
    Breaths() : SkillBulletWorld("bullets2") {}
    BulletBreathController* Breathe(uint32_t effect, const Vector3& at) {
        Fire(Ovani::PlayerSkillIDs::Breath, effect, at);
        battle.Frames(1);
        const auto live = Live<BulletBreathController>();
        return live.size() == 1 ? live[0] : nullptr;
    }
    // Distance along the breath's forward from the breath to each segment, and each segment's size.
    static void Chain(const BulletBreathController& b, std::vector<float>& along, std::vector<float>& scale) {
        for (const auto& s : b.bodyResourceList) {
            ASSERT_NE(s.get(), nullptr);
            along.push_back(Vector3::Dot(s->transform()->position() - b.position(), b.transform()->forward()));
            scale.push_back(s->transform()->lossyScale().z);
        }
    }
    static float Signed(float yaw) { return yaw > 180.0f ? yaw - 360.0f : yaw; }
};

TEST_F(Breaths, EqualSegmentsHangEvenlyAndTheColliderCoversTheChain) {
    BulletBreathController* b = Breathe(kEven, {0, 0, -2});
    ASSERT_NE(b, nullptr);
    std::vector<float> along, scale;
    Chain(*b, along, scale);
    ASSERT_EQ(along.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(along[k], 2.0f * static_cast<float>(k), 1e-4f) << k;
        EXPECT_NEAR(scale[k], 1.0f, 1e-5f) << k;
    }
    const auto* box = b->BodyCollider();
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->size.x, 2.0f, 1e-5f);
    EXPECT_NEAR(box->size.y, 1.0f, 1e-5f);
    EXPECT_NEAR(box->size.z, 7.0f, 1e-4f);
    EXPECT_NEAR(box->center.z, 3.5f, 1e-4f);
    // Segment 0 lights at once, the rest during the 0.2 s deploy.
    EXPECT_GE(b->LitSegments(), 1);
    EXPECT_LT(b->LitSegments(), 3);
    battle.Frames(7);
    EXPECT_TRUE(b->IsState(ObjectState::Attack));
    EXPECT_EQ(b->LitSegments(), 3);
}

TEST_F(Breaths, GrowingJointsCompoundSizeAndSpacingAlongTheChain) {
    BulletBreathController* b = Breathe(kGrowing, {0, 0, -2});
    ASSERT_NE(b, nullptr);
    std::vector<float> along, scale;
    Chain(*b, along, scale);
    ASSERT_EQ(along.size(), 3u);
    EXPECT_NEAR(scale[1], 1.2f, 1e-4f);
    EXPECT_NEAR(scale[2], 1.44f, 1e-4f);
    EXPECT_NEAR(along[1], 2.0f, 1e-4f);
    EXPECT_NEAR(along[2] - along[1], 2.4f, 1e-4f);
    // The last segment's size in z and its distance from the breath.
    EXPECT_NEAR(b->BodyCollider()->size.z, 3.0f * 1.44f + 4.4f, 1e-3f);
}

TEST_F(Breaths, TheSweepIsCentredOnTheNearestEnemyAndTurnsTheWholeAngle) {
    struct Case {
        Vector3 enemy;
        float start, end;  // signed yaws in degrees
    };
    // An enemy at a greater x (45 degrees to the right): from 0 up to 90. One straight ahead at
    // the same x: from +45 down to −45, ending 45 past its direction on the other side.
    const Case cases[] = {{{3, 0, 1}, 0.0f, 90.0f}, {{0, 0, 2}, 45.0f, -45.0f}};
    for (const Case& c : cases) {
        auto* enemy = Enemy(c.enemy);
        ASSERT_NE(enemy, nullptr);
        battle.Frames(10);  // it has appeared
        BulletBreathController* b = Breathe(kEven, {0, 0, -2});
        ASSERT_NE(b, nullptr);
        EXPECT_NEAR(Signed(Yaw(b)), c.start, 0.2f);
        // In the sweep the turn so far is the whole angle times the sweep timer's rate.
        const float sweep = c.end > c.start ? 90.0f : -90.0f;
        float rate = 0.0f;
        for (int f = 0; f < 40; ++f) {
            battle.Frames(1);
            if (Live<BulletBreathController>().empty()) break;
            if (!b->IsState(ObjectState::Attack)) continue;
            rate = b->breathAttackTimer.GetRate();
            EXPECT_NEAR(Signed(Yaw(b)), c.start + sweep * rate, 0.2f) << rate;
        }
        EXPECT_GT(rate, 0.9f);
        EXPECT_TRUE(Live<BulletBreathController>().empty());
        // Dead, it is no longer anyone's nearest enemy.
        battle.Do([&] { enemy->SetObjectBaseFlags(Ovani::Flag(Ovani::ObjectBaseFlags::LifeZero)); });
        battle.Frames(2);
    }
}

TEST_F(Breaths, ABreathWithNoSegmentKeepsItsColliderAndStillSweepsAndEnds) {
    BulletBreathController* b = Breathe(kNoSegment, {0, 0, -2});
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->bodyResourceList.empty());
    EXPECT_NEAR(b->BodyCollider()->size.z, BulletBreathController::DefaultBodySize.z, 1e-6f);
    const float start = Yaw(b);
    battle.Frames(10);
    EXPECT_TRUE(b->IsState(ObjectState::Attack));
    EXPECT_NE(Yaw(b), start);
    battle.Frames(20);  // 0.2 s of deploy and 0.5 s of sweep
    EXPECT_TRUE(manager->Lists().empty());
    EXPECT_FALSE(manager->IsAnyOneFadeFlag());
}

}  // namespace
