// A MultiBall special shot in a room of two: the turn player's parent sets three children, which
// the room makes on the other client under the same Guids; when the move's time ends the parent
// changes back to a normal ball on both, its children leave with it, and the two clients' object
// tables agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/BattleWorld.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/FieldIds.h"
#include "battle/skill/BallKinds.h"

namespace {

using battle_test::BattleSetup;
namespace Kinds = Ovani::BallObjectIDs;

// The balls of a world, each "guid:kind", in the manager's order.
std::vector<std::string> BallTable(BattleSetup& s) {
    return s.Do([&] {
        std::vector<std::string> out;
        for (const auto* ball : s.balls->Balls()) {
            out.push_back(ball->guid().ToString() + ":" + std::to_string(static_cast<int32_t>(ball->objectID)));
        }
        return out;
    });
}

int CountKind(BattleSetup& s, Ovani::ObjectID kind) {
    return s.Do([&] {
        const auto list = s.balls->Balls();
        return static_cast<int>(std::count_if(list.begin(), list.end(), [&](const auto* b) { return b->objectID == kind; }));
    });
}

TEST(MultiBallRoom, ChildrenAreAlikeOnBothClientsAndLeaveWithTheParent) {
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    OvaniTest::RoomHarness& room = w.room;
    BattleSetup &a = *w.a, &b = *w.b;
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] {
            auto& card = s->standIns->quest->cards[0];
            card.specialMove = 9901;
            card.specialMoveBallSkill = static_cast<int32_t>(Ovani::BallSkillIDs::MultiBall);
            card.specialMoveCost = 1;
            card.specialMoveTimeMs = 1500;
            card.specialMovePower = 1500;
            card.attack = 1000;
            card.specialMoveParams = {3};
        });
    }
    w.ToAlicesServe();
    ASSERT_NO_FATAL_FAILURE(w.ReleaseAlicesSpecialShot());

    // The parent and its three children stand on both clients under the same Guids.
    ASSERT_TRUE(room.Until([&] { return CountKind(a, Kinds::Ball_Multi_Child) == 3 && CountKind(b, Kinds::Ball_Multi_Child) == 3; },
                           120));
    EXPECT_EQ(CountKind(a, Kinds::Ball_Multi_Parent), 1);
    EXPECT_EQ(CountKind(b, Kinds::Ball_Multi_Parent), 1);
    // In one order: the parent first, then its children as the turn player made them.
    EXPECT_EQ(BallTable(a), BallTable(b));
    // Every client prepares its copies alike: the children strike with the scaled attack.
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] {
            for (const auto* ball : s->balls->Balls()) {
                const int32_t want = ball->objectID == Kinds::Ball_Multi_Child ? 1500 : 1000;
                EXPECT_EQ(ball->attackPower, want) << static_cast<int32_t>(ball->objectID);
            }
        });
    }

    // The move's 1.5 s run out in play: the parent becomes a normal ball and takes its children.
    ASSERT_TRUE(room.Until(
        [&] {
            return CountKind(a, Kinds::Ball_Multi_Parent) + CountKind(a, Kinds::Ball_Multi_Child) +
                       CountKind(b, Kinds::Ball_Multi_Parent) + CountKind(b, Kinds::Ball_Multi_Child) ==
                   0;
        },
        300));
    room.Frames(3);
    EXPECT_EQ(CountKind(a, Ovani::ObjectIDs::Ball_Normal), 1);
    EXPECT_EQ(BallTable(a), BallTable(b));
    EXPECT_EQ(a.Do([&] { return a.balls->registers.GetSpecialShotNum(); }), 0);
}

}  // namespace
