// The laser kinds on a loaded battle, fired through the bullet manager as their skills' actuators
// fire them: the fans of beams, each as long as the way to its wall or to the guarding enemy that
// stops it; growing, shining and narrowing on the skill's time; the bounces of the reflecting
// laser with their sound; the lock-on lasers' aim and the trident's powers; and each parent
// counting, ending and narrowing only its own beams.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/actuator/BulletCrossLaserController.h"
#include "battle/actuator/BulletLockOnLaserController.h"
#include "battle/actuator/BulletManager.h"
#include "battle/actuator/BulletReflectLaserController.h"
#include "battle/actuator/BulletTwinLaserController.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/field/ObjectManager.h"
#include "battle/standin/BattleSoundRecorder.h"
#include "battle/standin/StageStandIn.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "support/MasterFixtureLoader.h"

namespace {

using battle_test::BattleWorld;
using Engine::Vector3;
using Ovani::BulletCreateParam;
using Ovani::BulletLaserChildBaseController;
using Ovani::BulletLaserParentBaseController;
using Ovani::BulletManager;
using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::StageStandIn;

// The laser rows of tests/fixtures/master/lasers.
constexpr uint32_t kCross = 9601, kTwin = 9602, kReflect = 9603, kLockOn = 9604, kTrident = 9605, kNegativeReflect = 9606;
constexpr int kFramesPerSecond = 30;

class Lasers : public ::testing::Test {
protected:
    void SetUp() override {
        battle.Start();
        battle.Frames(3);
        battle.Do([&] {
            OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle");
            OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/lasers");
            manager = BulletManager::Of(battle.world());
            sounds = Ovani::Battle::BattleSoundRecorder::ProvideTo(battle.world());
        });
        ASSERT_NE(manager, nullptr);
        // The packaged player skill table, as the battle's loading reads it: it names each laser
        // skill's parent and beam.
        auto table = battle.Do(
            [&] { return battle.pools->LoadTable<Ovani::PlayerSkillTable>(Engine::AssetReference("guid-playerskilltable")); });
        for (int i = 0; i < 30 && !table.IsCompleted(); ++i) battle.Frames(1);
        ASSERT_TRUE(table.IsCompleted() && !table.IsFaulted() && table.Result());
        battle.Do([&] { battle.pools->cachedPlayerSkillTable = table.Result(); });
    }

    // What a skill's actuator does: the skill's first bullet, at the skill's position.
    void Fire(int32_t skill, uint32_t effect, const Vector3& at, float yaw, int32_t power = 1000) {
        battle.Do([&] {
            BulletCreateParam p;
            p.SkillTableID = effect;
            p.AttackPower = power;
            p.IsSkillItem = true;
            manager->CreateBullet(static_cast<Ovani::PlayerSkillID>(skill), 0, at, {0, yaw, 0}, &p);
        });
    }
    EnemyBaseController* Enemy(const Vector3& at, float yaw, bool guards) {
        return battle.Do([&] {
            const size_t before = battle.standIns->enemies->objects().size();
            battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, at, {0, yaw, 0}, 0, std::nullopt);
            auto* e = battle.standIns->enemies->objects().size() > before
                          ? dynamic_cast<EnemyBaseController*>(battle.standIns->enemies->objects().back().get())
                          : nullptr;
            if (e) {
                e->SetUp(5000, Ovani::AttributeID::Blue, 0, 0, {});
                e->isGuardFront = guards;
            }
            return e;
        });
    }

    template <class T>
    std::vector<T*> Live() const {
        std::vector<T*> out;
        for (const auto& b : manager->Lists()) {
            if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        }
        return out;
    }
    static float Yaw(const Ovani::ObjectBaseController* o) {
        const float y = o->transform()->eulerAngles().y;
        return std::round(y * 10.0f) / 10.0f;
    }
    template <class Beams>
    static std::vector<float> Yaws(const Beams& beams) {
        std::vector<float> out;
        for (const auto* b : beams) out.push_back(Yaw(b));
        return out;
    }

    BattleWorld battle;
    BulletManager* manager = nullptr;
    std::shared_ptr<Ovani::Battle::BattleSoundRecorder> sounds;
};

TEST_F(Lasers, TheCrossAndTwinFansReachTheirWallsGrowShineAndNarrowAway) {
    Fire(5, kCross, {0, 0, 0}, 0);
    battle.Frames(8);  // grown: 0.2 s
    const auto parents = Live<Ovani::BulletCrossLaserParentController>();
    ASSERT_EQ(parents.size(), 1u);
    const auto beams = parents[0]->LaserList();
    ASSERT_EQ(beams.size(), 4u);
    EXPECT_EQ(Yaws(beams), (std::vector<float>{0, 90, 180, 270}));
    EXPECT_TRUE(parents[0]->IsState(Ovani::ObjectState::Attack));
    // Each beam runs to the inner face of the wall ahead of it: the far wall, the right wall, the
    // back line and the left wall, a unit thick.
    const float far = StageStandIn::kFarWallZ - 0.5f, side = StageStandIn::kSideWallX - 0.5f;
    const float back = -StageStandIn::kBackLineZ - 0.5f;
    const float lengths[] = {far, side, back, side};
    // (The beams' poses travel in half precision.)
    for (size_t i = 0; i < beams.size(); ++i) {
        EXPECT_NEAR(beams[i]->maxLaserLength, lengths[i], 1e-2f) << i;
        EXPECT_TRUE(beams[i]->IsState(Ovani::ObjectState::Attack)) << i;
        const auto* box = beams[i]->BodyCollider();
        ASSERT_NE(box, nullptr);
        EXPECT_NEAR(box->size.x, 1.0f, 1e-5f);
        EXPECT_NEAR(box->size.z, lengths[i], 1e-2f);
        EXPECT_NEAR(box->center.z, lengths[i] / 2.0f, 1e-2f);
    }
    EXPECT_TRUE(manager->IsAnyOneFadeFlag());

    // Shining 2 s after it has grown, then narrowing: thinner each frame, as long as before.
    battle.Frames(2 * kFramesPerSecond + 2);
    ASSERT_EQ(parents[0]->LaserList().size(), 4u);
    const float narrowing = beams[0]->BodyCollider()->size.x;
    EXPECT_GT(narrowing, 0.0f);
    EXPECT_LT(narrowing, 1.0f);
    battle.Frames(1);
    EXPECT_LT(beams[0]->BodyCollider()->size.x, narrowing);
    EXPECT_NEAR(beams[0]->BodyCollider()->size.z, far, 1e-2f);
    // All gone by the skill's time + 0.4 s (and the frame the removal takes).
    battle.Frames(6);
    EXPECT_TRUE(Live<BulletLaserChildBaseController>().empty());
    EXPECT_TRUE(Live<BulletLaserParentBaseController>().empty());
    EXPECT_FALSE(manager->IsAnyOneFadeFlag());

    // The twin: two beams back to back; and a cross turned by −45 makes the diagonal cross.
    Fire(34, kTwin, {0, 0, 0}, 30);
    Fire(5, kCross, {1, 0, 0}, -45);
    battle.Frames(8);
    const auto twins = Live<Ovani::BulletTwinLaserParentController>();
    ASSERT_EQ(twins.size(), 1u);
    EXPECT_EQ(Yaws(twins[0]->LaserList()), (std::vector<float>{30, 210}));
    const auto crosses = Live<Ovani::BulletCrossLaserParentController>();
    ASSERT_EQ(crosses.size(), 1u);
    EXPECT_EQ(Yaws(crosses[0]->LaserList()), (std::vector<float>{315, 45, 135, 225}));
}

TEST_F(Lasers, AGuardingEnemyStopsABeamAndAnOpenOneDoesNot) {
    // A guarding enemy facing the muzzle stops the beam at its box; an enemy that does not guard
    // lets it run on to the wall (and is hit on the way).
    Enemy({0, 0, 2.5f}, 180, true);
    Enemy({2.5f, 0, 0}, 0, false);
    battle.Frames(10);  // both have appeared
    Fire(5, kCross, {0, 0, 0}, 0);
    battle.Frames(8);
    const auto parents = Live<Ovani::BulletCrossLaserParentController>();
    ASSERT_EQ(parents.size(), 1u);
    const auto beams = parents[0]->LaserList();
    ASSERT_EQ(beams.size(), 4u);
    EXPECT_LT(beams[0]->maxLaserLength, 2.5f);
    EXPECT_GT(beams[0]->maxLaserLength, 1.0f);
    EXPECT_NEAR(beams[1]->maxLaserLength, StageStandIn::kSideWallX - 0.5f, 1e-2f);
}

TEST_F(Lasers, ABeamHandedOutAgainHitsNothingBeyondItsOwnReach) {
    // A first cross runs its course, each beam as long as the way to its wall (4.5 or more), and
    // its beams go back to the pool.
    Fire(5, kCross, {0, 0, 0}, 0);
    battle.Frames(3 * kFramesPerSecond);
    ASSERT_TRUE(Live<BulletLaserChildBaseController>().empty());
    // In play, where a beam's hits are judged.
    battle.Do([&] { battle.director->set_isPlay(true); });
    // The next cross's forward beam is stopped short by a guard facing the muzzle: the open
    // enemy behind it, well inside the last cross's reach, is beyond this one's.
    EnemyBaseController* guard = Enemy({0, 0, 1.5f}, 180, true);
    EnemyBaseController* behind = Enemy({0, 0, 3.5f}, 0, false);
    ASSERT_NE(guard, nullptr);
    ASSERT_NE(behind, nullptr);
    battle.Frames(10);
    const int32_t life = battle.Do([&] { return behind->life; });
    Fire(5, kCross, {0, 0, 0}, 0);
    battle.Frames(8);
    const auto parents = Live<Ovani::BulletCrossLaserParentController>();
    ASSERT_EQ(parents.size(), 1u);
    EXPECT_LT(parents[0]->LaserList().at(0)->maxLaserLength, 1.5f);
    battle.Frames(3 * kFramesPerSecond);
    EXPECT_EQ(battle.Do([&] { return behind->life; }), life);

    // Where nothing stops it, the same beam meets the enemy as it grows: the first cross's
    // beams, handed out once more, hit like new ones.
    // The battle's own appearance may have moved it on meanwhile: in play again.
    battle.Do([&] {
        guard->transform()->set_position(Vector3(-3, 0, 1.5f));
        battle.director->set_isPlay(true);
    });
    Fire(5, kCross, {0, 0, 0}, 0);
    battle.Frames(3 * kFramesPerSecond);
    EXPECT_LT(battle.Do([&] { return behind->life; }), life);
}

TEST_F(Lasers, TheReflectingLaserBouncesItsCountAndPlaysItsSoundAtEachStruckPoint) {
    // Fired at the far wall: it comes straight back, strikes the back line and goes out again.
    Fire(16, kReflect, {0, 0, 0}, 0);
    // A beam made its child again still reports each bounce once.
    battle.Do([&] {
        auto* parent = Live<Ovani::BulletReflectLaserParentController>().at(0);
        ASSERT_EQ(Live<Ovani::BulletReflectLaserChildController>().size(), 1u);
        for (auto* beam : Live<Ovani::BulletReflectLaserChildController>()) parent->AddChild(beam);
    });
    std::vector<float> yaws;
    std::map<const void*, bool> seen;
    for (int f = 0; f < 3 * kFramesPerSecond; ++f) {
        battle.Frames(1);
        for (auto* beam : Live<Ovani::BulletReflectLaserChildController>()) {
            if (!seen[beam]) yaws.push_back(Yaw(beam));
            seen[beam] = true;
        }
    }
    EXPECT_EQ(yaws, (std::vector<float>{0, 180, 0}));
    EXPECT_EQ(sounds->Count("SE(40004)"), 2) << ::testing::PrintToString(sounds->calls);
    EXPECT_EQ(sounds->Count("SE(40003)"), 1);
    battle.Frames(2 * kFramesPerSecond);
    EXPECT_TRUE(Live<BulletLaserParentBaseController>().empty());

    // A bounce count below zero makes no bounce at all.
    Fire(16, kNegativeReflect, {0, 0, 0}, 0);
    size_t most = 0;
    for (int f = 0; f < 2 * kFramesPerSecond; ++f) {
        battle.Frames(1);
        most = std::max(most, Live<Ovani::BulletReflectLaserChildController>().size());
    }
    EXPECT_EQ(most, 1u);
    EXPECT_EQ(sounds->Count("SE(40004)"), 2);
}

TEST_F(Lasers, LockOnLasersAimAtTheFirstTargetAndTheTridentFansWeakerBeams) {
    // The first enemy the targeting gives is the first registered, not the nearest.
    Enemy({-3, 0, 3}, 0, false);
    Enemy({0, 0, 1.5f}, 0, false);
    battle.Frames(10);
    Fire(20, kLockOn, {0, 0, 0}, 0);
    battle.Frames(2);
    const auto lockOn = Live<Ovani::BulletLockOnLaserParentController>();
    ASSERT_EQ(lockOn.size(), 1u);
    EXPECT_EQ(Yaws(lockOn[0]->LaserList()), (std::vector<float>{315, 315, 315}));
    battle.Frames(2 * kFramesPerSecond);
    EXPECT_TRUE(Live<BulletLaserParentBaseController>().empty());

    // Aim heading 10 degrees: beams at 10, 340 and 40, carrying 1000, 500 and 250.
    const float rad = 10.0f * 3.14159265f / 180.0f;
    battle.Do([&] {
        for (auto* e : {battle.standIns->enemies->objects().front().get()}) {
            e->transform()->set_position(Vector3(std::sin(rad), 0, std::cos(rad)) * 4.0f);
        }
    });
    Fire(37, kTrident, {0, 0, 0}, 0, 1000);
    battle.Frames(2);
    const auto trident = Live<Ovani::BulletLockOnTridentLaserParentController>();
    ASSERT_EQ(trident.size(), 1u);
    const auto beams = trident[0]->LaserList();
    EXPECT_EQ(Yaws(beams), (std::vector<float>{10, 340, 40}));
    std::vector<int32_t> powers;
    for (const auto* b : beams) powers.push_back(b->attackPower);
    EXPECT_EQ(powers, (std::vector<int32_t>{1000, 500, 250}));
}

TEST_F(Lasers, EachParentCountsEndsAndNarrowsOnlyItsOwnBeams) {
    // Two crosses a second apart: the first ends with its own beams while the second's still
    // shine, and neither holds the other open.
    Fire(5, kCross, {0, 0, 0}, 0);
    battle.Frames(kFramesPerSecond);
    Fire(5, kCross, {1, 0, 0}, 0);
    battle.Frames(8);
    auto parents = Live<Ovani::BulletCrossLaserParentController>();
    ASSERT_EQ(parents.size(), 2u);
    BulletLaserParentBaseController *first = parents[0], *second = parents[1];
    EXPECT_EQ(first->LaserList().size(), 4u);
    EXPECT_EQ(second->LaserList().size(), 4u);
    battle.Frames(kFramesPerSecond + 12);  // past the first's 2.4 s
    parents = Live<Ovani::BulletCrossLaserParentController>();
    ASSERT_EQ(parents.size(), 1u);
    EXPECT_EQ(parents[0], second);
    EXPECT_EQ(Live<BulletLaserChildBaseController>().size(), 4u);

    // Releasing a parent narrows its own beams only.
    Fire(34, kTwin, {0, 0, -1}, 0);
    battle.Frames(8);
    auto twins = Live<Ovani::BulletTwinLaserParentController>();
    ASSERT_EQ(twins.size(), 1u);
    const auto twinBeams = twins[0]->LaserList();
    ASSERT_EQ(twinBeams.size(), 2u);
    battle.Do([&] { manager->Remove(*twins[0]); });
    battle.Frames(9);
    EXPECT_TRUE(Live<Ovani::BulletTwinLaserChildController>().empty());
    EXPECT_EQ(second->LaserList().size(), 4u);
    for (auto* beam : second->LaserList()) EXPECT_TRUE(beam->IsState(Ovani::ObjectState::Attack));
}

}  // namespace
