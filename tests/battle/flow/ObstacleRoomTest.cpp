// An enemy's obstacles in a room of two worlds: one that follows its enemy walks with it on both
// (the same path point by point), one that does not stays where it was placed; a hidden obstacle
// placed again by the turn player grows back in the same steps on both worlds.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/flow/AppearFixture.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/room/AppNetworkManager.h"
#include "support/KeptLists.h"

namespace battle_test {
namespace {

using Ovani::GameStateID;
using Ovani::ObjectState;
using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::ObstacleStandIn;

class RoomObstacle : public ::testing::Test {
protected:
    RoomObstacle() : host_(WaveBytes("appear", 47)) {
        room.Start();
        for (size_t i = 0; i < 2; ++i) UseWave(room.battle(i), host_);
    }
    BattleSetup& alice() { return room.battle(0); }
    BattleSetup& bob() { return room.battle(1); }
    // Both at the turn's shot, then one more enemy of the wave's first slot with these obstacle
    // rows and, with `walk`, a walk of one unit to the right and back; the enemy on each world.
    std::vector<EnemyBaseController*> Place(std::vector<uint32_t> obstacles, bool walk) {
        EXPECT_TRUE(room.Until(
            [&] {
                return alice().director->CurrentState() == GameStateID::ServiceShot &&
                       bob().director->CurrentState() == GameStateID::ServiceShotWait;
            },
            600));
        const size_t before = alice().standIns->enemies->objects().size();
        for (BattleSetup* s : {&alice(), &bob()}) {
            s->Do([&] {
                auto& enemies = *s->standIns->enemies;
                auto& positions = *s->standIns->positions;
                const auto& wave = s->director->gameWaveController->CurrentWaveItem();
                ASSERT_NE(wave, nullptr);
                enemies.SetupEnemyPosition(*wave);
                positions.appearSlots.resize(1);
                auto& slot = positions.appearSlots[0];
                OvaniTest::OwnSlotEnemy(slot).EnemyObstacleTableIDArray = obstacles;
                if (walk) slot.moveParamItem = OvaniTest::KeptMoves(WalkOutAndBack(slot));
            });
        }
        alice().Do([&] { alice().standIns->enemies->Request(Ovani::BattlePorts::EnemyAppearCondition::All); });
        EXPECT_TRUE(room.Until(
            [&] {
                return Obstacles(alice()).size() == obstacles.size() && Obstacles(bob()).size() == obstacles.size() &&
                       bob().standIns->enemies->objects().size() == before + 1;
            },
            120));
        // An appearance's enemies stand until the battle lets them move, as the items' appearance
        // ends; here both worlds let them go at once.
        for (BattleSetup* s : {&alice(), &bob()}) s->Do([&] { s->standIns->enemies->MoveUnPausedAll(0); });
        std::vector<EnemyBaseController*> out;
        for (BattleSetup* s : {&alice(), &bob()}) {
            const auto& list = s->standIns->enemies->objects();
            out.push_back(list.size() > before ? dynamic_cast<EnemyBaseController*>(list[before].get()) : nullptr);
        }
        return out;
    }
    static std::vector<ObstacleStandIn*> Obstacles(BattleSetup& s) { return ObstaclesOf(s); }

    BattleRoom room;
    OneWaveHost host_;
};

TEST_F(RoomObstacle, AFollowingObstacleWalksWithItsEnemyAlikeOnBothWorlds) {
    const auto enemies = Place({9104, 9106}, true);
    ASSERT_TRUE(enemies[0] && enemies[1]);
    std::vector<Engine::Vector3> placedAt;
    std::vector<float> farthest(2, 0.0f);
    for (int frame = 0; frame < 90; ++frame) {
        room.Frames(1);
        for (size_t w = 0; w < 2; ++w) {
            BattleSetup& s = room.battle(w);
            const auto obstacles = Obstacles(s);
            ASSERT_EQ(obstacles.size(), 2u);
            ObstacleStandIn* vortex = obstacles[0];
            ObstacleStandIn* magnet = obstacles[1];
            ASSERT_EQ(vortex->objectID, Ovani::ObjectIDs::Obstacle_VortexField);
            // Placed where the enemy stood: the follower stays on it, the other where it was put.
            EXPECT_LT((vortex->position() - enemies[w]->position()).magnitude(), 1e-4f) << w << " " << frame;
            if (placedAt.size() <= w) placedAt.push_back(magnet->position());
            EXPECT_EQ(magnet->position(), placedAt[w]);
            farthest[w] = std::max(farthest[w], vortex->position().x - enemies[w]->appearPosition.x);
        }
    }
    // Each went out one unit with its enemy and came back with it, the same on both worlds.
    for (size_t w = 0; w < 2; ++w) {
        EXPECT_NEAR(farthest[w], 1.0f, 1e-4f) << w;
        EXPECT_FALSE(enemies[w]->move.isMove) << "its walk is over";
    }
    EXPECT_LT((Obstacles(alice())[0]->position() - Obstacles(bob())[0]->position()).magnitude(), 1e-5f);
    EXPECT_EQ(placedAt[0], placedAt[1]);
    EXPECT_EQ(Obstacles(alice())[0]->guid(), Obstacles(bob())[0]->guid());
}

TEST_F(RoomObstacle, AHiddenObstaclePlacedAgainGrowsBackInAlikeOnBothWorlds) {
    const auto enemies = Place({9104}, false);
    ASSERT_TRUE(enemies[0] && enemies[1]);
    room.Frames(2);
    // The turn player hides it through the room; both worlds stash it.
    alice().Do([&] { Ovani::AppNetworkManager::Current().StashObstacle(*Obstacles(alice())[0]); });
    ASSERT_TRUE(room.Until(
        [&] { return Obstacles(alice())[0]->IsState(ObjectState::DisAppear) && Obstacles(bob())[0]->IsState(ObjectState::DisAppear); },
        30));
    EXPECT_TRUE(enemies[0]->hideObstacle && enemies[1]->hideObstacle);
    alice().Do([&] { enemies[0]->EntryObstacle(9104, {}); });
    std::vector<std::vector<float>> scales(2);
    ASSERT_TRUE(room.Until(
        [&] {
            bool done = true;
            for (size_t w = 0; w < 2; ++w) {
                ObstacleStandIn* o = Obstacles(room.battle(w))[0];
                if (o->IsReplacing()) scales[w].push_back(o->sceneObject()->transform()->localScale().x);
                done = done && o->IsState(ObjectState::Wait);
            }
            return done;
        },
        60));
    room.Frames(2);
    ASSERT_GE(scales[0].size(), 5u);
    // Each world's own clock: the same steps, to the float rounding of its own time.
    ASSERT_EQ(scales[0].size(), scales[1].size());
    for (size_t k = 0; k < scales[0].size(); ++k) EXPECT_NEAR(scales[0][k], scales[1][k], 1e-5f) << k;
    for (size_t w = 0; w < 2; ++w) {
        const auto obstacles = Obstacles(room.battle(w));
        ASSERT_EQ(obstacles.size(), 1u) << "the one placed again is taken off";
        EXPECT_FLOAT_EQ(obstacles[0]->sceneObject()->transform()->localScale().x, 1.0f);
        EXPECT_EQ(enemies[w]->ChildObjectArray(), (Ovani::ObjectBaseController::ChildArray{obstacles[0]}));
        EXPECT_FALSE(enemies[w]->hideObstacle);
    }
    EXPECT_EQ(Obstacles(alice())[0]->guid(), Obstacles(bob())[0]->guid());
}

}  // namespace
}  // namespace battle_test
