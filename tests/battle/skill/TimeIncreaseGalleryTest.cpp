// The time-increase gallery quest (9025), played the shipping way: its deck holds the
// TimeIncrease card alone, the scripted player makes every serve the gauge pays for a special
// shot, and the wave's five enemies have a turn attack due at every enemy turn. Alone, the ball's
// touch puts a struck enemy's countdown off by the move's two turns and the quest is won; in a
// room of two only the turn player's ball hits, yet both worlds push the same enemies by the same
// amount in the same order, and the digests (which hold the countdowns) agree at every barrier.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/skill/BallKinds.h"

namespace time_increase_gallery {

constexpr uint32_t kQuest = 9025;
constexpr int32_t kIncrease = 2;  // the gallery move's Param1

// The pushes one world has shown: each enemy's countdowns summed, frame by frame; a rise by the
// move's amount is a push (an attack's restart rises by its interval of 1). The push reaches the
// other world a little later, when its copy of the ball may be gone, so the ball is not asked.
struct Pushes {
    std::map<std::string, int32_t> sums;
    std::vector<std::string> seen;  // "guid from->to", in the order they came
    bool sawBall = false;

    void Look(battle_test::BattleSetup& s) {
        s.Do([&] {
            battle_test::FillGaugeAtServe(s);
            bool ball = false;
            for (const auto* b : s.balls->Balls()) ball = ball || b->objectID == Ovani::BallObjectIDs::Ball_TimeIncrease;
            sawBall = sawBall || ball;
            auto* enemies = Ovani::Battle::EnemyManager::Of(s.world());
            if (!enemies) return;
            for (Ovani::Battle::EnemyBaseController* e : enemies->Lists()) {
                if (!e || e->life < 1) continue;
                int32_t sum = 0;
                for (const auto& work : e->turnAttack.TurnAttackWorks) sum += work.countDownToShot;
                const std::string guid = e->guid().ToString();
                auto it = sums.find(guid);
                if (it != sums.end() && sum == it->second + kIncrease) {
                    seen.push_back(guid + " " + std::to_string(it->second) + "->" + std::to_string(sum));
                }
                sums[guid] = sum;
            }
        });
    }
};

TEST(TimeIncreaseGallery, SoloTheTouchPutsTheEnemysAttackOffAndTheQuestIsWon) {
    battle_test::BattleWorld battle;
    battle_test::UseGalleryQuest(battle, kQuest, {});
    battle.Start();
    OvaniClient::BattleDriver driver(battle.world(), battle_test::SpecialShotScript());
    Pushes pushes;
    battle_test::PlayBattle(battle, driver, 30 * 60 * 10, [&] { pushes.Look(battle); });
    battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
    EXPECT_TRUE(driver.IsWon());
    EXPECT_TRUE(pushes.sawBall);
    EXPECT_FALSE(pushes.seen.empty());
}

TEST(TimeIncreaseGallery, ARoomOfTwoPushesTheSameEnemiesAlikeAndAgreesAtEveryBarrier) {
    Pushes pushes[2];
    const auto run = battle_test::PlayGalleryRoom(2, kQuest, {}, 36000, battle_test::SpecialShotScript(), [&pushes](battle_test::BattleRoom& room, long long) {
        for (size_t i = 0; i < 2; ++i) pushes[i].Look(room.battle(i));
    });
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run));
    // Each world's ball was out on its own turns, and the other world pushed too.
    EXPECT_TRUE(pushes[0].sawBall);
    EXPECT_TRUE(pushes[1].sawBall);
    ASSERT_FALSE(pushes[0].seen.empty());
    EXPECT_EQ(pushes[1].seen, pushes[0].seen);
}

}  // namespace time_increase_gallery
