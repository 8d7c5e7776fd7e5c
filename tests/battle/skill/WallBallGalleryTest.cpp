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
#include "engine/core/Coverage.h"
#include "net/room/AppNetworkEvents.h"

namespace battle_test {
namespace {

constexpr uint32_t kQuest = 9023;
const std::set<Ovani::ObjectID> kWallBalls = {Ovani::ObjectIDs::Ball_NapalmBall, Ovani::ObjectIDs::Ball_CuttingIronSword,
                                              Ovani::ObjectIDs::Ball_WeaverWall};
const std::set<Ovani::ObjectID> kWallBullets = {Ovani::BulletCuttingIronSwordController::kObjectID,
                                                Ovani::BulletWeaverWallController::kObjectID};

// What one world showed over the play.
struct Seen {
    std::set<Ovani::ObjectID> balls;
    std::set<std::string> bullets;  // "guid:kind" of the wall balls' bullets
    std::set<Ovani::ObjectID> bulletKinds;
    uint64_t wallBounces = 0;  // the weaver ball meeting its own wall (its activate sound)
    bool normalAfterSpecial = false;
    bool special = false;
    bool damageOutOfTurn = false;
    uint64_t damageSent = 0;
    bool easyChanged = false;
    // At the serves after a special ball: the scene at brightness 1 and no enemy held.
    int balanceChecks = 0;
    bool unbalanced = false;
};

void Observe(BattleSetup& s, Seen& w) {
    s.Do([&] {
        bool specialNow = false;
        for (const auto* ball : s.balls->Balls()) {
            if (kWallBalls.count(ball->objectID)) {
                w.balls.insert(ball->objectID);
                specialNow = true;
            }
        }
        if (w.special && !specialNow && !s.balls->Balls().empty()) w.normalAfterSpecial = true;
        w.special = w.special || specialNow;
        for (const auto& ref : Ovani::BulletManager::Of(s.world())->Lists()) {
            if (ref && kWallBullets.count(ref->objectID)) {
                w.bullets.insert(ref->guid().ToString() + ":" + std::to_string(static_cast<int32_t>(ref->objectID)));
                w.bulletKinds.insert(ref->objectID);
            }
        }
        const Engine::Coverage::Counts counts = s.world().Get<Engine::Coverage>().Snapshot();
        const auto& sounds = counts.Names(Engine::Coverage::Family::Sound);
        const auto bounce = sounds.find(std::to_string(static_cast<int32_t>(Ovani::BallWeaverWallController::kActivate)));
        w.wallBounces = bounce == sounds.end() ? 0 : bounce->second;
        const auto& sent = counts.Codes(Engine::Coverage::Family::EventSent);
        const auto found = sent.find(static_cast<int>(Ovani::AppNetworkEventCode::EnemyDamage));
        const uint64_t now = found == sent.end() ? 0 : found->second;
        if (now > w.damageSent && !s.director->IsMyTurn()) w.damageOutOfTurn = true;
        w.damageSent = now;
        // Outside a ball's darkened moment the player's easy mode is the one it began with.
        const auto balls = s.balls->Balls();
        const bool guarded = std::any_of(balls.begin(), balls.end(), [](const auto* b) { return b->IsScreenGuradedFlag; });
        const auto* flags = s.world().Find<Ovani::Battle::Ports::IPlayerControlFlags>();
        if (!guarded && flags && !flags->isEasyPlayerMode()) w.easyChanged = true;
        if (w.special && s.director->CurrentState() == Ovani::GameStateID::ServiceShot) {
            ++w.balanceChecks;
            const auto* enemies = Ovani::Battle::EnemyManager::Of(s.world());
            if (s.director->scenePresentation.tone.filterColor().r != 1.0f || (enemies && enemies->IsMovePaused())) {
                w.unbalanced = true;
            }
        }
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
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(seen[i].damageOutOfTurn) << "seat " << i;
        EXPECT_GT(seen[i].damageSent, 0u) << "seat " << i;
        EXPECT_TRUE(seen[i].normalAfterSpecial) << "seat " << i;
        EXPECT_FALSE(seen[i].easyChanged) << "seat " << i;
        EXPECT_GT(seen[i].balanceChecks, 0) << "seat " << i;
        EXPECT_FALSE(seen[i].unbalanced) << "seat " << i;
    }
    EXPECT_FALSE(seen[0].balls.empty());
    EXPECT_EQ(seen[0].balls, seen[1].balls);
    EXPECT_EQ(seen[0].bulletKinds, kWallBullets);
    EXPECT_EQ(seen[0].bullets, seen[1].bullets);
    for (size_t i = 0; i < 2; ++i) EXPECT_GT(seen[i].wallBounces, 0u) << "seat " << i;
}

}  // namespace
}  // namespace battle_test
