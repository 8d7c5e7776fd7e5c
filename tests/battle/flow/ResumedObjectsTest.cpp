// The objects a resume makes again from a file: only the player whose turn it was, items but no
// skill panels when the enemy's turn comes next, every parent enemy before any child.
#include <gtest/gtest.h>

#include "battle/enemy/EnemyFlags.h"
#include "battle/field/InterruptedRecords.h"
#include "battle/flow/BattleResume.h"
#include "battle/flow/ResumedObjects.h"
#include "engine/core/Debug.h"

namespace {

using namespace Ovani::Battle;
using Ovani::GameStateID;
using Ovani::ObjectState;
using Ovani::ObjectTypeID;

std::string Player(bool mine, int id) {
    PlayerInterruptedData p;
    p.objectTypeID = static_cast<int32_t>(ObjectTypeID::Player);
    p.objectID = id;
    p.IsMyTurn = mine;
    return InterruptedLines::ToLine(p);
}
std::string Enemy(int id, bool child) {
    EnemyInterruptedData e;
    e.objectTypeID = static_cast<int32_t>(ObjectTypeID::Enemy);
    e.objectID = id;
    e.isChild = child;
    return InterruptedLines::ToLine(e);
}
std::string Item(int id, bool skill) {
    ItemInterruptedData i;
    i.objectTypeID = static_cast<int32_t>(ObjectTypeID::Item);
    i.objectID = id;
    i.IsSkillItem = skill;
    return InterruptedLines::ToLine(i);
}

TEST(ResumedObjectsTest, PlayersItemsAndEnemiesInTheirOrder) {
    const std::vector<std::string> lines{"{\"objectTypeID\":0,\"objectID\":0}", Player(false, 1), Enemy(601, true),
                                         Player(true, 2), Item(18, false), Item(30, true), Player(false, 3),
                                         Enemy(501, false), Player(false, 4), Enemy(502, false)};
    Engine::LogCapture log;
    const auto resumed = PlanResumedObjects(lines, GameStateID::ServiceShot, true);
    ASSERT_TRUE(resumed.myPlayerLine);
    EXPECT_EQ(*resumed.myPlayerLine, lines[3]);
    EXPECT_EQ(resumed.itemLines.size(), 2u);
    EXPECT_EQ(resumed.enemyLines, (std::vector<std::string>{lines[7], lines[9], lines[2]}));
    EXPECT_TRUE(log.Contains("CreateObject-Item DataIndex(4)"));  // counted from the game line

    const auto attack = PlanResumedObjects(lines, GameStateID::EnemyAttack, true);
    EXPECT_EQ(attack.itemLines, (std::vector<std::string>{lines[4]}));
}

// An enemy saved alive off the field is still its group's, whatever sent it off (a hidden
// candidate, a multi-elimination, a wait for a revive): it is made again. One that had gone is
// not, nor one off the field when its group is not restored. Into the finish no enemy is made and
// no formation restored: the last wave is not taken up.
TEST(ResumedObjectsTest, EnemiesSavedAliveOffTheFieldAreMadeAgainAndNoneIntoTheFinish) {
    struct Case {
        const char* name;
        ObjectState state;
        int32_t life;
        int32_t flags;
        bool made;
    };
    const int32_t hidden = Bits(EnemyFlags::RandomEntry);
    const int32_t shown = Bits(EnemyFlags::RandomEntry | EnemyFlags::RandomDispOk);
    const Case cases[] = {
        {"on the field", ObjectState::Wait, 300, 0, true},
        {"taken off by an elimination", ObjectState::DisAppear, 300, Bits(EnemyFlags::DisAppeared), true},
        {"a hidden candidate", ObjectState::DisAppear, 300, hidden | Bits(EnemyFlags::DisAppeared), true},
        {"a shown candidate sent off", ObjectState::DisAppear, 300, shown, true},
        {"gone with no life", ObjectState::DisAppear, 0, Bits(EnemyFlags::DisAppeared), false},
        {"dead", ObjectState::Dead, 300, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyInterruptedData e;
        e.objectTypeID = static_cast<int32_t>(ObjectTypeID::Enemy);
        e.objectID = 505;
        e.objectState = static_cast<int32_t>(c.state);
        e.life = c.life;
        e.enemyFlags = c.flags;
        const std::vector<std::string> lines{InterruptedLines::ToLine(e)};
        EXPECT_EQ(PlanResumedObjects(lines, GameStateID::ServiceShot, true).enemyLines.size(), c.made ? 1u : 0u);
        EXPECT_TRUE(PlanResumedObjects(lines, GameStateID::Finish, false).enemyLines.empty());
        // Past its wave's end its group is not restored: only one on the field is made again.
        const bool onField = c.state == ObjectState::Wait;
        EXPECT_EQ(PlanResumedObjects(lines, GameStateID::WaitWaveResult, false).enemyLines.size(), onField ? 1u : 0u);
    }
    EXPECT_TRUE(BattleResume::RestoresFormation(GameStateID::ServiceShot, false));
    EXPECT_FALSE(BattleResume::RestoresFormation(GameStateID::Finish, false));
}

}  // namespace
