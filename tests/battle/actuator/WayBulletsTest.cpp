// The bullets the special balls leave on their way, made through the bullet manager as their
// balls make them, in a solo battle of the shipping set-up: the poison floor stays put and
// unturned and shrinks away once when play ends; the swing's shock wave runs up the field and
// its burst hits with the explosion's power past the threshold; the wall-hit spread shot flies
// along its heading and vanishes when play ends.
#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleWorld.h"
#include "battle/skill/WayBallWorld.h"
#include "battle/actuator/BulletManager.h"
#include "battle/actuator/BulletPoisonFloorController.h"
#include "battle/actuator/BulletSwingPowerController.h"
#include "battle/actuator/BulletWallHitSpreadBulletController.h"
#include "battle/actuator/SkillIds.h"
#include "battle/field/FieldIds.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "net/room/RoomEventRecords.h"

namespace {

using Engine::Vector3;

struct ShotBattle {
    battle_test::BattleWorld battle;

    // The first card's move of `skill` with these numbers names the bullets' values.
    ShotBattle(Ovani::BallSkillIDs skill, std::array<int32_t, 7> params, int32_t power, int32_t sizeX) {
        battle.Start();
        battle_test::LoadWayBalls(battle, {{skill, params, sizeX, power}});
        // A ball standing by the players keeps the battle in play.
        battle.EnterBall({0, 0, -6}, 0.0f, 2000000000, 0.0f);
        battle.ForcePlay();
        battle.Frames(1);  // the director enters the state
    }

    // One bullet of `skill`, as a special ball fires it with a record of attack 1000.
    template <class Bullet>
    Bullet* Fire(int32_t skill, const Vector3& at, float yaw) {
        battle.Do([&] {
            Ovani::BulletCreateParam p;
            p.EntryBallSkillID = battle_test::kWayMove;
            p.AttackPower = 1000;
            p.ShooterType = static_cast<int32_t>(Ovani::BulletShooterType::SpecialMove);
            Ovani::BulletManager::Of(battle.world())->CreateBullet(static_cast<Ovani::PlayerSkillID>(skill), 0, at, {0, yaw, 0}, &p);
        });
        battle.Frames(2);
        auto found = Live<Bullet>();
        return found.empty() ? nullptr : found.back();
    }

    template <class Bullet>
    std::vector<Bullet*> Live() {
        return battle.Do([&] {
            std::vector<Bullet*> out;
            for (const auto& b : Ovani::BulletManager::Of(battle.world())->Lists()) {
                if (auto* t = dynamic_cast<Bullet*>(b.get())) out.push_back(t);
            }
            return out;
        });
    }

    void LeavePlay() {
        battle.Do([&] {
            battle.director->ChangeState(Ovani::GameStateID::BallReturn);
            battle.director->set_isPlay(false);
        });
    }
};

TEST(WayBullets, PoisonFloorStaysPutAndShrinksAwayOnceWhenPlayEnds) {
    ShotBattle w(Ovani::BallSkillIDs::PoisonFloor, {60000, 500}, 300, 2000);
    auto* floor = w.Fire<Ovani::BulletPoisonFloorController>(Ovani::PlayerSkillIDs::PoisonFloor, {1, 0, 2}, 30.0f);
    ASSERT_NE(floor, nullptr);
    w.battle.Do([&] {
        EXPECT_EQ(floor->attackPower, 300);
        EXPECT_FLOAT_EQ(floor->multistageHitInterval, 0.5f);
        EXPECT_FALSE(floor->isMultistageHitMotion);
        EXPECT_FLOAT_EQ(floor->transform()->localScale().x, 2.0f);
        // Pushed and turned, it is back at its spot and unturned the next frame.
        floor->transform()->set_position(Vector3(3, 0, 5));
        floor->transform()->set_eulerAngles(Vector3(0, 90, 0));
    });
    w.battle.Frames(1);
    w.battle.Do([&] {
        EXPECT_EQ(floor->position(), Vector3(1, 0, 2));
        EXPECT_NEAR(floor->transform()->eulerAngles().y, 0.0f, 1e-4f);
    });
    // Play ends: it starts to shrink from its size at once, and once only however many frames
    // pass, then goes.
    w.LeavePlay();
    w.battle.Frames(4);
    float before = 0.0f;
    w.battle.Do([&] {
        ASSERT_TRUE(floor->IsListed());
        EXPECT_TRUE(floor->IsShrinking());
        before = floor->transform()->localScale().x;
        EXPECT_LT(before, 2.0f);
    });
    w.battle.Frames(6);
    w.battle.Do([&] {
        if (floor->IsListed()) {
            EXPECT_LT(floor->transform()->localScale().x, before);
        }
    });
    w.battle.Frames(30);
    EXPECT_TRUE(w.Live<Ovani::BulletPoisonFloorController>().empty());
}

TEST(WayBullets, SwingPowerRunsUpTheFieldAndBurstsWithTheExplosionPower) {
    // Speed 6 units a second, the explosion at 2500 per mille, its critical rate 400 per mille.
    ShotBattle w(Ovani::BallSkillIDs::SwingPower, {500, 6000, 2500, 400}, 1500, 1000);
    auto* wave = w.Fire<Ovani::BulletSwingPowerController>(Ovani::PlayerSkillIDs::SwingPower, {0, 0, -5}, 0.0f);
    ASSERT_NE(wave, nullptr);
    const float z0 = w.battle.Do([&] { return wave->position().z; });
    w.battle.Frames(6);
    w.battle.Do([&] {
        EXPECT_NEAR(wave->position().z - z0, 6.0f * 6.0f / 30.0f, 0.05f);
        EXPECT_EQ(wave->attackPower, 1500);
        EXPECT_FALSE(wave->IsBursting());
        EXPECT_TRUE(wave->GetComponent<Engine::BoxCollider>()->enabled());
        EXPECT_FALSE(wave->GetComponent<Engine::SphereCollider>()->enabled());
        wave->DisAppear();
    });
    const float zBurst = w.battle.Do([&] { return wave->position().z; });
    w.battle.Frames(3);
    w.battle.Do([&] {
        // Before the threshold the wave still hits with its own power and stands where it burst.
        EXPECT_EQ(wave->attackPower, 1500);
        EXPECT_FLOAT_EQ(wave->position().z, zBurst);
    });
    w.battle.Frames(6);
    w.battle.Do([&] {
        EXPECT_TRUE(wave->IsBlasting());
        EXPECT_EQ(wave->attackPower, 2500);
        EXPECT_FLOAT_EQ(wave->SpecialShotCriticalRate, 0.4f);
        EXPECT_FALSE(wave->GetComponent<Engine::BoxCollider>()->enabled());
        EXPECT_TRUE(wave->GetComponent<Engine::SphereCollider>()->enabled());
    });
    w.battle.Frames(30);
    EXPECT_TRUE(w.Live<Ovani::BulletSwingPowerController>().empty());
}

TEST(WayBullets, WallHitSpreadFliesAlongItsHeadingAndVanishesWhenPlayEnds) {
    // Speed 3 units a second.
    ShotBattle w(Ovani::BallSkillIDs::WallHitSpreadBullet, {2, 3, 15, 3000, 200}, 1000, 1000);
    auto* shot = w.Fire<Ovani::BulletWallHitSpreadBulletController>(Ovani::PlayerSkillIDs::WallHitSpreadBullet, {0, 0, -2}, 90.0f);
    ASSERT_NE(shot, nullptr);
    const Vector3 p0 = w.battle.Do([&] { return shot->position(); });
    w.battle.Do([&] {
        // The first wall straight ahead (to the right) is where it means to land.
        EXPECT_GT(shot->landingPosition.x, 1.0f);
        EXPECT_NEAR(shot->initialDistance, Vector3::Distance(p0, shot->landingPosition), 0.2f);
    });
    w.battle.Frames(6);
    w.battle.Do([&] {
        EXPECT_NEAR(shot->position().x - p0.x, 3.0f * 6.0f / 30.0f, 0.05f);
        EXPECT_NEAR(shot->position().z, p0.z, 1e-3f);
        EXPECT_FALSE(shot->IsLanding());
    });
    w.LeavePlay();
    w.battle.Frames(3);
    EXPECT_TRUE(w.Live<Ovani::BulletWallHitSpreadBulletController>().empty());
}

}  // namespace
