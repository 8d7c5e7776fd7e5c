// The lock-on meteor on a loaded battle, fired as its actuator fires it: it picks its targets
// (hittable enemies, else appearing ones, else the bumper wall), announces them as touches that
// come back into its own list, drops one meteor on each a quarter second apart, each landing a
// second after its start, and leaves with its meteors; two at once
// each keep their own meteors and touches, and so do it and a meteor shower waiting for taps; the
// targets it announces do not depend on how many idle motions switched on this client before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "battle/actuator/BulletLockOnMeteoController.h"
#include "battle/actuator/BulletMeteoChildController.h"
#include "battle/actuator/BulletMeteoParentController.h"
#include "battle/actuator/SkillBulletRig.h"
#include "battle/actuator/SkillIds.h"
#include "battle/enemy/EnemyTargetChoice.h"
#include "battle/enemy/TwoMotionSequencer.h"
#include "engine/scene/Transform.h"

namespace {

using battle_test::AddEnemy;
using battle_test::BattleWorld;
using battle_test::kBulletFramesPerSecond;
using battle_test::LiveBullets;
using Engine::Vector3;
using Ovani::BulletLockOnMeteoController;
using Ovani::BulletManager;
using Ovani::BulletMeteoChildController;
using Ovani::Battle::EnemyBaseController;

constexpr uint32_t kLockOnMeteo = 9611;  // tests/fixtures/master/skillbullets: up to 3, scale 2

class LockOnMeteo : public ::testing::Test {
protected:
    void SetUp() override {
        battle.Start();
        battle.Frames(3);
        battle_test::LoadSkillBullets(battle, [&] { battle.Frames(1); });
        manager = BulletManager::Of(battle.world());
    }
    void Fire() { battle_test::FireSkill(battle, Ovani::PlayerSkillIDs::LockOnMeteo, kLockOnMeteo, {0, 0, 0}); }
    std::vector<EnemyBaseController*> Enemies(const std::vector<Vector3>& at) {
        std::vector<EnemyBaseController*> out;
        for (const Vector3& p : at) out.push_back(AddEnemy(battle, p));
        return out;
    }
    // Runs until no meteor bullet is left (at most `seconds`); the frame each meteor first stood
    // on its target, counted from now.
    std::vector<int> RunToTheEnd(float seconds) {
        std::vector<BulletMeteoChildController*> meteors = LiveBullets<BulletMeteoChildController>(battle);
        std::vector<int> landed(meteors.size(), -1);
        for (int f = 1; f <= static_cast<int>(seconds * kBulletFramesPerSecond); ++f) {
            battle.Frames(1);
            for (size_t i = 0; i < meteors.size(); ++i) {
                if (landed[i] >= 0 || !meteors[i]->IsListed()) continue;
                if ((meteors[i]->position() - meteors[i]->TargetPosition).magnitude() < 1e-3f) landed[i] = f;
            }
            if (LiveBullets<Ovani::BulletBaseController>(battle).empty()) break;
        }
        return landed;
    }

    BattleWorld battle;
    BulletManager* manager = nullptr;
};

TEST_F(LockOnMeteo, ThreeOfFiveHittableEnemiesEachTakeOneMeteorAQuarterSecondApart) {
    const std::vector<Vector3> at = {{-4, 0, 4}, {0, 0, 4}, {4, 0, 4}, {-4, 0, 10}, {4, 0, 10}};
    Enemies(at);
    battle.Frames(10);  // all have appeared
    Fire();
    battle.Frames(2);
    const auto parents = LiveBullets<BulletLockOnMeteoController>(battle);
    ASSERT_EQ(parents.size(), 1u);
    EXPECT_EQ(parents[0]->TargetCount(), 3);
    ASSERT_EQ(parents[0]->MeteoList().size(), 3u);
    // The announced touches came back into its own list, not the shared one.
    EXPECT_EQ(parents[0]->TouchPositions().size(), 3u);
    EXPECT_TRUE(manager->TouchPositionList().empty());
    EXPECT_TRUE(manager->IsAnyOneFadeFlag());

    // Aimed for half a second, then each falls after its standby: three distinct enemies.
    battle.Frames(kBulletFramesPerSecond / 2);
    ASSERT_TRUE(parents[0]->IsState(Ovani::ObjectState::Attack));
    const auto meteors = parents[0]->MeteoList();
    std::set<size_t> targeted;
    for (size_t i = 0; i < meteors.size(); ++i) {
        EXPECT_FLOAT_EQ(meteors[i]->StandbyDuration, 0.25f * static_cast<float>(i));
        const auto hit = std::find_if(at.begin(), at.end(), [&](const Vector3& p) { return (p - meteors[i]->TargetPosition).magnitude() < 1e-3f; });
        ASSERT_NE(hit, at.end()) << i;
        targeted.insert(static_cast<size_t>(hit - at.begin()));
    }
    EXPECT_EQ(targeted.size(), 3u);

    // Each lands a second after its own start: 1, 1.25 and 1.5 s after the fire.
    const std::vector<int> landed = RunToTheEnd(5.0f);
    ASSERT_EQ(landed.size(), 3u);
    for (size_t i = 0; i < landed.size(); ++i) {
        EXPECT_NEAR(landed[i], (1.0f + 0.25f * static_cast<float>(i)) * kBulletFramesPerSecond, 2.0f) << i;
    }
    EXPECT_TRUE(LiveBullets<Ovani::BulletBaseController>(battle).empty());
    EXPECT_FALSE(manager->IsAnyOneFadeFlag());
}

TEST_F(LockOnMeteo, WithNoHittableEnemyItTakesAppearingOnesAndWithNoneItFallsOnTheBumperWall) {
    // Two enemies fired at before they have appeared; then none at all.
    Fire();  // an empty field first
    battle.Frames(kBulletFramesPerSecond / 2 + 4);
    auto meteors = LiveBullets<BulletMeteoChildController>(battle);
    ASSERT_EQ(meteors.size(), 1u);
    const Ovani::Battle::TargetWalls walls = battle.Do([] { return Ovani::Battle::TargetWalls::OfScene(); });
    const Vector3 wall = walls.bumperWall ? *walls.bumperWall : Vector3(0, 0, 15);
    EXPECT_LT((meteors[0]->TargetPosition - wall).magnitude(), 1e-3f);
    RunToTheEnd(5.0f);
    ASSERT_TRUE(LiveBullets<Ovani::BulletBaseController>(battle).empty());

    const auto appearing = Enemies({{-3, 0, 6}, {3, 0, 6}});
    battle.Frames(1);  // appearing, not yet hittable
    Fire();
    battle.Frames(2);
    const auto parents = LiveBullets<BulletLockOnMeteoController>(battle);
    ASSERT_EQ(parents.size(), 1u);
    EXPECT_EQ(parents[0]->TargetCount(), 2);
    std::vector<Vector3> targets(parents[0]->TouchPositions().begin(), parents[0]->TouchPositions().end());
    ASSERT_EQ(targets.size(), 2u);
    std::sort(targets.begin(), targets.end(), [](const Vector3& a, const Vector3& b) { return a.x < b.x; });
    EXPECT_LT((targets[0] - Vector3(-3, 0, 6)).magnitude(), 1e-3f);
    EXPECT_LT((targets[1] - Vector3(3, 0, 6)).magnitude(), 1e-3f);
    (void)appearing;
}

TEST_F(LockOnMeteo, TwoAtOnceEachDropItsOwnMeteorsOnItsOwnTouchesAndBothEnd) {
    Enemies({{-4, 0, 4}, {0, 0, 4}, {4, 0, 4}});
    battle.Frames(10);
    Fire();
    Fire();
    battle.Frames(2);
    const auto parents = LiveBullets<BulletLockOnMeteoController>(battle);
    ASSERT_EQ(parents.size(), 2u);
    for (auto* parent : parents) {
        EXPECT_EQ(parent->MeteoList().size(), 3u);
        EXPECT_EQ(parent->TouchPositions().size(), 3u);
        for (auto* meteor : parent->MeteoList()) EXPECT_EQ(meteor->parentObject.get(), parent);
    }
    RunToTheEnd(6.0f);
    EXPECT_TRUE(LiveBullets<Ovani::BulletBaseController>(battle).empty());
    EXPECT_FALSE(manager->IsAnyOneFadeFlag());
}

// An idle's switch comes on the client's own clock, which a wait for the room lengthens: the turn
// player's client may have switched more often than it did in another run of the same battle.
// The targets it announces must be the same all the same.
TEST(LockOnMeteoTargets, TheAnnouncedTargetsAreTheSameWhateverNumberOfIdleSwitchesCameBefore) {
    const auto announced = [](int idleSwitches) {
        auto battle = std::make_unique<BattleWorld>();
        battle->Start();
        battle->Frames(3);
        battle_test::LoadSkillBullets(*battle, [&] { battle->Frames(1); });
        // Five to choose three from, in an order of the draw's.
        std::vector<EnemyBaseController*> enemies;
        for (const Vector3& p : std::vector<Vector3>{{-4, 0, 4}, {0, 0, 4}, {4, 0, 4}, {-4, 0, 10}, {4, 0, 10}}) {
            enemies.push_back(AddEnemy(*battle, p));
        }
        battle->Frames(10);
        battle->Do([&] {
            Ovani::Battle::TwoMotionSequencer idle(enemies[0], 1, 2, Ovani::ObjectState::Wait, 0);
            for (int i = 0; i < idleSwitches; ++i) idle.ResetWaitAnimationLoopInfo();
        });
        battle_test::FireSkill(*battle, Ovani::PlayerSkillIDs::LockOnMeteo, kLockOnMeteo, {0, 0, 0});
        battle->Frames(2);
        const auto parents = LiveBullets<BulletLockOnMeteoController>(*battle);
        if (parents.size() != 1) return std::vector<Vector3>{};
        return std::vector<Vector3>(parents[0]->TouchPositions().begin(), parents[0]->TouchPositions().end());
    };
    const std::vector<Vector3> first = announced(0);
    ASSERT_EQ(first.size(), 3u);
    for (int idleSwitches : {1, 2, 5}) {
        SCOPED_TRACE(idleSwitches);
        const std::vector<Vector3> then = announced(idleSwitches);
        ASSERT_EQ(then.size(), first.size());
        for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(then[i], first[i]) << i;
    }
}

// A lock-on meteor fired while a meteor shower waits for taps: the touches it announces come back
// into its own list and aim none of the shower's meteors; the player's taps go to the shower; each
// drops only its own meteors, and both end with the fade flag cleared.
TEST_F(LockOnMeteo, FiredWhileAMeteorShowerWaitsForTapsEachAimsOnlyItsOwnMeteors) {
    battle.Do([] { OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/meteor"); });
    const std::vector<Vector3> at = {{-4, 0, 4}, {0, 0, 4}, {4, 0, 4}};
    Enemies(at);
    battle.Frames(10);
    battle_test::CallMeteorShower(battle);
    battle.Frames(battle_test::kShowerLaunchFrames);  // risen and launched: it takes taps
    const auto showers = LiveBullets<Ovani::BulletMeteoParentController>(battle);
    ASSERT_EQ(showers.size(), 1u);
    Ovani::BulletMeteoParentController* shower = showers[0];
    ASSERT_TRUE(manager->IsTouchEnabled);

    Fire();
    battle.Frames(2);
    const auto lockOns = LiveBullets<BulletLockOnMeteoController>(battle);
    ASSERT_EQ(lockOns.size(), 1u);
    BulletLockOnMeteoController* lockOn = lockOns[0];
    EXPECT_EQ(lockOn->TouchPositions().size(), 3u);
    EXPECT_EQ(shower->targetIndex, 0);
    EXPECT_TRUE(shower->TouchPositions().empty());
    ASSERT_EQ(shower->MeteoList().size(), 3u);
    ASSERT_EQ(lockOn->MeteoList().size(), 3u);
    for (auto* meteor : shower->MeteoList()) EXPECT_EQ(meteor->parentObject.get(), shower);
    for (auto* meteor : lockOn->MeteoList()) EXPECT_EQ(meteor->parentObject.get(), lockOn);

    const std::vector<Vector3> taps = {{-3, 0, 8}, {0, 0, 12}, {3, 0, 8}};
    for (const Vector3& tap : taps) {
        battle_test::Touch(battle, tap);
        battle.Frames(6);
    }
    EXPECT_EQ(shower->targetIndex, 3);
    const auto showerMeteors = shower->MeteoList();
    for (size_t i = 0; i < showerMeteors.size(); ++i) {
        EXPECT_TRUE(showerMeteors[i]->IsStartFall) << i;
        EXPECT_LT((showerMeteors[i]->TargetPosition - taps[i]).magnitude(), 1e-4f) << i;
    }
    for (auto* meteor : lockOn->MeteoList()) {
        EXPECT_TRUE(std::any_of(at.begin(), at.end(), [&](const Vector3& p) { return (p - meteor->TargetPosition).magnitude() < 1e-3f; }));
    }
    RunToTheEnd(8.0f);
    EXPECT_TRUE(LiveBullets<Ovani::BulletBaseController>(battle).empty());
    EXPECT_FALSE(manager->IsAnyOneFadeFlag());
}

}  // namespace
