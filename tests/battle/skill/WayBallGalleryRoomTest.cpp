// A special shot of each ball that leaves bullets on its way, in a room of two worlds through the
// real director: the turn player's special shot makes the ball on both worlds; its bullets stand
// on both under the same Guids, of the same kinds and counts; when the move's time ends it
// changes back to a normal ball on both, and the two worlds' object tables agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GalleryScript.h"
#include "battle/BattleRoom.h"
#include "battle/BattleWorld.h"
#include "battle/actuator/BulletManager.h"
#include "battle/actuator/BulletPoisonFloorController.h"
#include "battle/actuator/BulletSwingPowerController.h"
#include "battle/actuator/BulletWallHitSpreadBulletController.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/FieldIds.h"
#include "battle/skill/BallKinds.h"
#include "battle/skill/SpecialShotWatch.h"
#include "battle/skill/WayBallWorld.h"
#include "engine/scene/Transform.h"

namespace {

using battle_test::BattleSetup;
using Ovani::GameStateID;
using Ovani::ObjectID;
namespace Kinds = Ovani::BallObjectIDs;

// The bullets of a world, Guid to kind.
std::map<std::string, int32_t> BulletTable(BattleSetup& s) {
    return s.Do([&] {
        std::map<std::string, int32_t> out;
        for (const auto& b : Ovani::BulletManager::Of(s.world())->Lists()) {
            if (b.get()) out[b->guid().ToString()] = static_cast<int32_t>(b->objectID);
        }
        return out;
    });
}

int CountBalls(BattleSetup& s, ObjectID kind) {
    return s.Do([&] {
        const auto list = s.balls->Balls();
        return static_cast<int>(std::count_if(list.begin(), list.end(), [&](const auto* b) { return b->objectID == kind; }));
    });
}

struct Row {
    Ovani::BallSkillIDs skill;
    ObjectID ball;
    std::array<int32_t, 7> params;
    int32_t sizeX;
    // The bullet kind the ball leaves on its way in this shot (none: it leaves none here).
    std::optional<ObjectID> bullet;
};

TEST(WayBallRoom, EachBallPlaysAlikeOnBothWorldsAndChangesBack) {
    const std::vector<Row> rows = {
        {Ovani::BallSkillIDs::PoisonFloor, Kinds::Ball_PoisonFloor, {1500, 500}, 1000, Ovani::BulletPoisonFloorController::kObjectID},
        {Ovani::BallSkillIDs::WallHitSpreadBullet, Kinds::Ball_WallHitSpreadBullet, {2, 3, 15, 10000, 200}, 1000,
         Ovani::BulletWallHitSpreadBulletController::kObjectID},
        {Ovani::BallSkillIDs::ExpandingBall, Kinds::Ball_ExpandingBall, {1000, 100, 3000, 1500}, 1000, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int32_t>(row.skill));
        battle_test::HarnessBattles w;
        ASSERT_TRUE(w.Start());
        OvaniTest::RoomHarness& room = w.room;
        BattleSetup &a = *w.a, &b = *w.b;
        // Both worlds load the move's ball and bullets as the battle's loading does for the deck.
        for (BattleSetup* s : {&a, &b}) {
            battle_test::LoadWayBalls(*s, {{row.skill, row.params, row.sizeX}}, [&room](int n) { room.Frames(n); });
            s->Do([&] {
                auto& card = s->standIns->quest->cards[0];
                card.specialMoveCost = 1;
                card.specialMoveTimeMs = 6000;
            });
        }
        w.ToAlicesServe();
        ASSERT_NO_FATAL_FAILURE(w.ReleaseAlicesSpecialShot());

        ASSERT_TRUE(room.Until([&] { return CountBalls(a, row.ball) == 1 && CountBalls(b, row.ball) == 1; }, 120));
        // Once it flies, the turn player's ball, which the other world follows, is sent on quick
        // and slanted so that it crosses the field and meets a side wall within the move's time.
        ASSERT_TRUE(room.Until([&] { return a.director->CurrentState() == GameStateID::Play; }, 120));
        a.Do([&] {
            for (auto* ball : a.balls->Balls()) {
                if (ball->objectID != row.ball) continue;
                ball->speedPower = 12.0f;
                ball->transform()->set_eulerAngles(Engine::Vector3(0, 30, 0));
                ball->SendBallInfo();
            }
        });
        // Its bullets, alike on both worlds while it flies.
        std::map<std::string, int32_t> seen[2];
        ASSERT_TRUE(room.Until(
            [&] {
                for (const auto& [guid, kind] : BulletTable(a)) seen[0][guid] = kind;
                for (const auto& [guid, kind] : BulletTable(b)) seen[1][guid] = kind;
                return CountBalls(a, row.ball) + CountBalls(b, row.ball) == 0;
            },
            600));
        // Every bullet leaves both worlds: the turn player's removal reaches the other.
        EXPECT_TRUE(room.Until([&] { return BulletTable(a).empty() && BulletTable(b).empty(); }, 300));
        EXPECT_EQ(seen[1], seen[0]);
        if (row.bullet) {
            const auto made = std::count_if(seen[0].begin(), seen[0].end(),
                                            [&](const auto& e) { return e.second == static_cast<int32_t>(*row.bullet); });
            EXPECT_GT(made, 0);
        }
        // Back to a normal ball on both, and the same objects on both.
        EXPECT_EQ(CountBalls(a, Ovani::ObjectIDs::Ball_Normal), CountBalls(b, Ovani::ObjectIDs::Ball_Normal));
        EXPECT_EQ(battle_test::ObjectTable(a), battle_test::ObjectTable(b));
    }
}

// The way balls' gallery (9022) in a room of two, played as the gallery asks: each ball of its
// deck comes on alike on both worlds, and the bullets they leave stand on both under the same
// Guids: the floors of the serves, the swing-power ball's wave at the swing the player takes just
// after serving it, and the fans of the spread ball that swing sends into the side walls. Only the
// turn's world sends damage, each ball changes back, the darkened moments end balanced with the
// player's easy mode as it was, and the digests agree.
TEST(WayBallRoom, TheGalleryPlaysEveryBallAlikeOnBothWorlds) {
    const std::set<ObjectID> balls = {Kinds::Ball_PoisonFloor, Kinds::Ball_SwingPower, Kinds::Ball_WallHitSpreadBullet,
                                      Kinds::Ball_ExpandingBall};
    const std::set<ObjectID> bullets = {Ovani::BulletPoisonFloorController::kObjectID, Ovani::BulletSwingPowerController::kObjectID,
                                        Ovani::BulletWallHitSpreadBulletController::kObjectID};
    OvaniClient::BattleScript script = battle_test::SpecialShotScript();
    OvaniClient::UseGalleryPlay(script, 9022, OvaniTest::LoadGalleryQuests());
    const auto seen = battle_test::PlayGalleryRoomWatched(9022, balls, bullets, 54000, script);
    ASSERT_EQ(seen.size(), 2u);
    for (size_t seat = 0; seat < seen.size(); ++seat) EXPECT_EQ(seen[seat].bulletKinds, bullets) << "seat " << seat;
    // A spread volley the director's timer fires once the play has ended shows on the turn's world
    // until its first update removes it, and may never stand at a frame's end on the other (the
    // digests agree all the same): those are left out of the comparison, and only they.
    std::set<std::string> late;
    for (const auto& s : seen) late.insert(s.bulletsAfterPlay.begin(), s.bulletsAfterPlay.end());
    const std::string spread = ":" + std::to_string(static_cast<int32_t>(Ovani::BulletWallHitSpreadBulletController::kObjectID));
    std::set<std::string> inPlay[2];
    for (size_t seat = 0; seat < seen.size(); ++seat) {
        for (const auto& b : seen[seat].bullets) {
            if (!late.count(b)) inPlay[seat].insert(b);
        }
    }
    for (const auto& b : late) EXPECT_TRUE(b.ends_with(spread)) << b;
    EXPECT_EQ(inPlay[0], inPlay[1]);
}

}  // namespace
