// The bullets' enemy choices: the field's walls, the nearest living enemy and the lock-on order.
#include "battle/enemy/EnemyTargetChoice.h"

#include <gtest/gtest.h>

#include <vector>

namespace Ovani::Battle {
namespace {

// Each view the builder makes is hittable, on the ground plane and at full life unless a test says
// otherwise, and the tests then change single fields by hand. The choice functions read a plain
// list of views and answer with indices into it, so an expected 1 means the second view of the
// list. The lock-on test passes one scratch and one result list through all its calls, so each
// expected list also shows that nothing of the call before stays in the result.
TargetView At(float x, float z, uint32_t level = 1, int32_t life = 100, int32_t maxlife = 100) {
    TargetView v;
    v.position = Engine::Vector3(x, 0.0f, z);
    v.isHit = true;
    v.targetLevel = level;
    v.life = life;
    v.maxlife = maxlife;
    return v;
}

TEST(EnemyTargetChoiceTest, TheWallsBoundTheTargetRange) {
    TargetWalls walls;
    walls.laserWall = Engine::Vector3(0.0f, 0.0f, 0.0f);
    walls.bumperWall = Engine::Vector3(0.0f, 0.0f, 20.0f);
    walls.sideWalls = {Engine::Vector3(-5.0f, 0.0f, 0.0f), Engine::Vector3(5.0f, 0.0f, 0.0f)};
    EXPECT_TRUE(IsWithinTargetRange(Engine::Vector3(0.0f, 0.0f, 10.0f), walls));
    EXPECT_TRUE(IsWithinTargetRange(Engine::Vector3(5.0f, 0.0f, 0.0f), walls)) << "on a wall is inside";
    EXPECT_FALSE(IsWithinTargetRange(Engine::Vector3(0.0f, 0.0f, -1.0f), walls)) << "outside the laser wall, inside the sides";
    EXPECT_FALSE(IsWithinTargetRange(Engine::Vector3(0.0f, 0.0f, 21.0f), walls));
    EXPECT_FALSE(IsWithinTargetRange(Engine::Vector3(-6.0f, 0.0f, 10.0f), walls));
    EXPECT_FALSE(IsWithinTargetRange(Engine::Vector3(6.0f, 0.0f, 10.0f), walls));
    EXPECT_TRUE(IsWithinTargetRange(Engine::Vector3(100.0f, 0.0f, -100.0f), TargetWalls{})) << "no walls, no bounds";
}

TEST(EnemyTargetChoiceTest, SearchNearAliveEnemyTakesTheFirstNearestWithinOneHundred) {
    const TargetWalls none;
    EXPECT_FALSE(SearchNearAliveEnemy({}, Engine::Vector3(), none));
    std::vector<TargetView> enemies{At(0, 100), At(0, 3), At(0, -3), At(0, 1)};
    enemies[3].isDead = true;
    EXPECT_EQ(SearchNearAliveEnemy(enemies, Engine::Vector3(), none), 1u) << "ties keep the first, the dead are skipped";
    // The limit itself is out: (60, 80) lies exactly 100 away, as 3600 + 6400 = 10000. With x at
    // 59 the squares sum to 9881, a distance of about 99.4, and the enemy is found.
    std::vector<TargetView> far{At(0, 100), At(60, 80)};
    EXPECT_FALSE(SearchNearAliveEnemy(far, Engine::Vector3(), none)) << "100 away is too far";
    far[1].position = Engine::Vector3(59.0f, 0.0f, 80.0f);
    EXPECT_EQ(SearchNearAliveEnemy(far, Engine::Vector3(), none), 1u);
    // A hidden life gauge takes an enemy out of the search though it is alive and near enough.
    far[1].isHideLifeGauge = true;
    EXPECT_FALSE(SearchNearAliveEnemy(far, Engine::Vector3(), none));
}

TEST(EnemyTargetChoiceTest, LockonOrdersByPriorityAndTakesTheOtherLevelsSecond) {
    const TargetWalls none;
    LockonScratch scratch;
    std::vector<size_t> taken;
    LockonSettings s;
    s.EnebleTargetLevel = true;
    s.priority = TargetPriority::LevelHigher;
    s.range = TargetRange::LevelWithinRange;
    s.TargetLevelLow = 10;
    s.TargetLevelHigh = 20;
    const std::vector<TargetView> levels{At(0, 1, 5), At(0, 2, 15), At(0, 3, 25)};
    LockonTarget(levels, s, 3, false, none, scratch, taken);
    EXPECT_EQ(taken, (std::vector<size_t>{1, 2, 0})) << "15 in range first, then 25 and 5 by level";
    LockonTarget(levels, s, 1, false, none, scratch, taken);
    EXPECT_EQ(taken, (std::vector<size_t>{1})) << "enough in range: no second pass";
    // The count asked for decides whether a second pass runs; it does not cut a pass short. One
    // target is asked for, yet both levels outside 10 to 20 are taken, 25 before 5.
    s.range = TargetRange::LevelOutOfRange;
    LockonTarget(levels, s, 1, false, none, scratch, taken);
    EXPECT_EQ(taken, (std::vector<size_t>{2, 0}));

    // Remaining life as a share, lowest first; ties in registration order.
    s.range = TargetRange::None;
    s.priority = TargetPriority::RestHPLower;
    // The shares are 100%, 50%, 20% and 1/2 = 50%. Compared by plain life, the last one would come
    // first in the lowest order. The two halves stay as 1 then 3 in both directions, so the higher
    // order is not the lower one reversed.
    const std::vector<TargetView> lives{At(0, 1, 1, 100, 100), At(0, 2, 1, 50, 100), At(0, 3, 1, 20, 100), At(0, 4, 1, 1, 2)};
    LockonTarget(lives, s, 4, false, none, scratch, taken);
    EXPECT_EQ(taken, (std::vector<size_t>{2, 1, 3, 0}));
    s.priority = TargetPriority::RestHPHigher;
    LockonTarget(lives, s, 4, false, none, scratch, taken);
    EXPECT_EQ(taken, (std::vector<size_t>{0, 1, 3, 2}));

    // Distance, and the hittable test of a newborn target.
    s.priority = TargetPriority::PositionFar;
    std::vector<TargetView> spread{At(0, 1), At(0, 9), At(0, 4)};
    spread[2].isHit = false;
    spread[2].isAppearState = true;
    LockonTarget(spread, s, 3, false, none, scratch, taken);
    EXPECT_EQ(taken, (std::vector<size_t>{1, 0}));
    // The flag turns the choice round: only the appearing target that can't be hit yet is taken,
    // and the two hittable ones drop out.
    LockonTarget(spread, s, 3, true, none, scratch, taken);
    EXPECT_EQ(taken, (std::vector<size_t>{2}));

    // Without target levels: every hittable enemy in registration order, walls ignored.
    s.EnebleTargetLevel = false;
    TargetWalls walls;
    // The enemy at z = 1 is outside this laser wall at z = 5 and is still taken. The far-first
    // priority is also still set, and would have given 1 before 0.
    walls.laserWall = Engine::Vector3(0.0f, 0.0f, 5.0f);
    LockonTarget(spread, s, 1, false, walls, scratch, taken);
    EXPECT_EQ(taken, (std::vector<size_t>{0, 1}));
}

}  // namespace
}  // namespace Ovani::Battle
