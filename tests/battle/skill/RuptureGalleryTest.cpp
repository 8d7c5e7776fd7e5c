// The poison-rupture gallery quest (9026), played the shipping way: its deck holds the
// PoisonRupture and Option cards, the scripted player makes every serve the gauge pays for a
// special shot, and the quest's battle waits at each turn's end until no bullet is left. Solo, the
// rupture ball bursts on its way (450), the option's turrets fire, no turn ends while a bullet is
// listed, and the quest is won; in a room of two
// the two worlds see the same bursts under the same Guids and agree at every barrier.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "battle/GalleryQuest.h"
#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/BulletManager.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/ports/WaveClearBulletCount.h"

namespace {

constexpr uint32_t kQuest = 9026;
constexpr int32_t kBurst = 450;      // the poison rupture
constexpr int32_t kTurrets = 171;    // the option's turrets
const std::set<int32_t> kWatched = {kBurst, kTurrets, 172};

OvaniClient::BattleScript Script() {
    OvaniClient::BattleScript script = battle_test::SpecialShotScript();
    script.waveClearBulletCount = true;
    return script;
}

// What one world has shown so far.
struct Seen {
    std::set<std::string> objects;  // "guid:kind" of the watched bullets
    std::set<int32_t> kinds;
    int turnEndsWithBullets = 0;  // turn ends entered while a bullet was listed
    Ovani::GameStateID last = Ovani::GameStateID::Invalid;

    void Look(battle_test::BattleSetup& s) {
        s.Do([&] {
            battle_test::FillGaugeAtServe(s);
            const Ovani::GameStateID state = s.director->CurrentState();
            const int32_t bullets = Ovani::BulletManager::Of(s.world())->BulletCount();
            for (const auto& b : Ovani::BulletManager::Of(s.world())->Lists()) {
                if (!b.get()) continue;
                const auto kind = static_cast<int32_t>(b->objectID);
                if (!kWatched.count(kind)) continue;
                kinds.insert(kind);
                objects.insert(b->guid().ToString() + ":" + std::to_string(kind));
            }
            if (s.director->IsMyTurn()) {
                if (state == Ovani::GameStateID::WaitItemNextPosition && last != state && bullets > 0) ++turnEndsWithBullets;
            }
            last = state;
        });
    }
};

TEST(RuptureGallery, SoloTheRuptureBurstsAndEachTurnWaitsForItsBullets) {
    battle_test::BattleWorld battle;
    battle_test::UseGalleryQuest(battle, kQuest, {});
    battle.Start();
    OvaniClient::BattleDriver driver(battle.world(), Script());
    Seen seen;
    battle_test::PlayBattle(battle, driver, 30 * 60 * 4, [&] { seen.Look(battle); });
    EXPECT_TRUE(Ovani::Battle::Ports::IsWaveClearBulletCount(battle.world()));
    battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
    EXPECT_TRUE(driver.IsWon());
    EXPECT_TRUE(seen.kinds.count(kBurst));
    EXPECT_TRUE(seen.kinds.count(kTurrets));
    EXPECT_EQ(seen.turnEndsWithBullets, 0);
}

TEST(RuptureGallery, ARoomOfTwoSeesTheSameBurstsAndAgreesAtEveryBarrier) {
    Seen seen[2];
    const auto run = battle_test::PlayGalleryRoom(2, kQuest, {}, 36000, Script(), [&seen](battle_test::BattleRoom& room, long long) {
        for (size_t i = 0; i < 2; ++i) seen[i].Look(room.battle(i));
    });
    battle_test::ExpectAllWonAlike(run);
    for (const Seen& s : seen) {
        EXPECT_TRUE(s.kinds.count(kBurst));
        EXPECT_EQ(s.turnEndsWithBullets, 0);
    }
    EXPECT_EQ(seen[1].objects, seen[0].objects);
}

}  // namespace
