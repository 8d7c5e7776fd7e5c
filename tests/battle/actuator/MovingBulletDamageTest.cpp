// Bullets that fly onto their targets (the lock-on meteor, lay storm shots, the boomerang, the
// meteor shower's meteors) damage what they reach while the ball is in play, and only then: the
// collision world reports a moving bullet's contact like any other, and the contact rules judge
// collisions during play only.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "battle/actuator/BulletManager.h"
#include "battle/actuator/SkillBulletRig.h"
#include "battle/actuator/SkillIds.h"
#include "net/ports/SkillPorts.h"

namespace {

using battle_test::AddEnemy;
using battle_test::BattleWorld;
using battle_test::kBulletFramesPerSecond;
using Engine::Vector3;

// The meteor shower: its three meteors tapped onto the enemies' spots once it takes taps.
void ShowerOnto(BattleWorld& battle, const std::vector<Vector3>& spots) {
    battle.Do([&] { OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/meteor"); });
    battle_test::CallMeteorShower(battle);
    battle.Frames(battle_test::kShowerLaunchFrames);
    for (const Vector3& at : spots) {
        battle_test::Touch(battle, at);
        battle.Frames(6);
    }
}

TEST(MovingBulletDamage, FlyingBulletsDamageTheEnemiesTheyReachInPlayOnly) {
    struct Case {
        const char* what;
        std::function<void(BattleWorld&, const std::vector<Vector3>&)> fire;
        bool inPlay;
    };
    const auto skill = [](int32_t id, uint32_t effect) {
        return [id, effect](BattleWorld& battle, const std::vector<Vector3>&) {
            battle_test::FireSkill(battle, id, effect, {0, 0, 0});
        };
    };
    const Case cases[] = {
        {"lock-on meteor", skill(Ovani::PlayerSkillIDs::LockOnMeteo, 9611), true},
        {"lay storm", skill(Ovani::PlayerSkillIDs::LayStormLaser, 9617), true},
        {"boomerang", skill(Ovani::PlayerSkillIDs::Boomerang, 9619), true},
        {"meteor shower", ShowerOnto, true},
        {"meteor shower with no ball in play", ShowerOnto, false},
    };
    const std::vector<Vector3> spots = {{-3, 0, 6}, {3, 0, 8}};
    for (const Case& c : cases) {
        BattleWorld battle;
        battle.Start();
        battle.Frames(3);
        battle_test::LoadSkillBullets(battle, [&] { battle.Frames(1); });
        if (c.inPlay) battle.ForcePlay();
        std::vector<Ovani::Battle::EnemyBaseController*> enemies;
        for (const Vector3& at : spots) enemies.push_back(AddEnemy(battle, at));
        battle.Frames(10);
        c.fire(battle, {spots[0], spots[1], {0, 0, 12}});
        battle.Frames(4 * kBulletFramesPerSecond);
        for (size_t i = 0; i < enemies.size(); ++i) {
            ASSERT_NE(enemies[i], nullptr) << c.what;
            if (c.inPlay) EXPECT_LT(enemies[i]->life, enemies[i]->maxlife) << c.what << ": enemy " << i;
            else EXPECT_EQ(enemies[i]->life, enemies[i]->maxlife) << c.what << ": enemy " << i;
        }
    }
}

}  // namespace
