// The wall-striking balls' gallery quest (9023), played the shipping way: its deck's three cards
// (NapalmBall, CuttingIronSword, WeaverWall) each make a special shot as the gauge pays for it.
// Solo the quest is won with every kind played, the sword's slash and the weaver's wall stand on
// the field and the weaver ball bounces off its own wall; in a room of two both worlds make the same
// bullets under the same Guids, only the turn's world sends damage, every special ball changes
// back to a normal ball, the darkened moments end balanced (the scene at brightness 1, no
// enemy paused) with the player's easy mode as it was, and the digests agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/GalleryQuest.h"
#include "battle/actuator/BulletCuttingIronSwordController.h"
#include "battle/actuator/BulletManager.h"
#include "battle/actuator/BulletWeaverWallController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/BallManager.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/ports/PlayerFlowPorts.h"
#include "battle/skill/BallWeaverWallController.h"
#include "battle/skill/SpecialShotWatch.h"
#include "engine/core/Coverage.h"
#include "net/room/AppNetworkEvents.h"

namespace battle_test {
namespace {

constexpr uint32_t kQuest = 9023;
const std::set<Ovani::ObjectID> kWallBalls = {Ovani::ObjectIDs::Ball_NapalmBall, Ovani::ObjectIDs::Ball_CuttingIronSword,
                                              Ovani::ObjectIDs::Ball_WeaverWall};
const std::set<Ovani::ObjectID> kWallBullets = {Ovani::BulletCuttingIronSwordController::kObjectID,
                                                Ovani::BulletWeaverWallController::kObjectID};

// What one world showed over the play, and how often the weaver ball met its own wall (its
// activate sound).
struct Seen : SpecialShotWatch {
    Seen() : SpecialShotWatch{kWallBalls, kWallBullets} {}
    uint64_t wallBounces = 0;
};

void Observe(BattleSetup& s, Seen& w) {
    w.Observe(s);
    s.Do([&] {
        const Engine::Coverage::Counts counts = s.world().Get<Engine::Coverage>().Snapshot();
        const auto& sounds = counts.Names(Engine::Coverage::Family::Sound);
        const auto bounce = sounds.find(std::to_string(static_cast<int32_t>(Ovani::BallWeaverWallController::kActivate)));
        w.wallBounces = bounce == sounds.end() ? 0 : bounce->second;
    });
}

TEST(WallBallGallery, SoloEveryBallOfTheDeckPlaysAndTheQuestIsWon) {
    BattleWorld battle;
    UseGalleryQuest(battle, kQuest, {});
    battle.Start();
    OvaniClient::BattleDriver driver(battle.world(), SpecialShotScript());
    Seen seen;
    PlayBattle(battle, driver, 30 * 60 * 10, [&] { Observe(battle, seen); });
    battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
    EXPECT_TRUE(driver.IsWon());
    EXPECT_EQ(seen.balls, kWallBalls);
    // The sword's slash and the weaver's wall stood on the field, and the weaver ball came back
    // to its wall and bounced off it.
    EXPECT_EQ(seen.bulletKinds, kWallBullets);
    EXPECT_GT(seen.wallBounces, 0u);
    EXPECT_TRUE(seen.normalAfterSpecial);
    EXPECT_FALSE(seen.easyChanged);
    EXPECT_GT(seen.balanceChecks, 0);
    EXPECT_FALSE(seen.unbalanced);
}

TEST(WallBallGallery, InARoomOfTwoBothWorldsShowTheSameBallsAndBullets) {
    std::vector<Seen> seen(2);
    const auto watch = [&seen](BattleRoom& room, long long) {
        for (size_t i = 0; i < 2; ++i) Observe(room.battle(i), seen[i]);
    };
    const GalleryRun run = PlayGalleryRoom(2, kQuest, {}, 36000, SpecialShotScript(), watch);
    ASSERT_NO_FATAL_FAILURE(ExpectAllWonAlike(run));
    for (size_t i = 0; i < 2; ++i) seen[i].ExpectPlayedAlikeAndBalanced(i);
    EXPECT_FALSE(seen[0].balls.empty());
    EXPECT_EQ(seen[0].balls, seen[1].balls);
    EXPECT_EQ(seen[0].bulletKinds, kWallBullets);
    EXPECT_EQ(seen[0].bullets, seen[1].bullets);
    for (size_t i = 0; i < 2; ++i) EXPECT_GT(seen[i].wallBounces, 0u) << "seat " << i;
}

}  // namespace
}  // namespace battle_test
