// The countdowns of an enemy's turn attacks against the numbers of the battle screen's recorder:
// they count down once a turn, fire at 0, start again or run out, skip, wait for a death, show
// the standby mark, and come back from a record held to sound values.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "battle/enemy/EnemyTurnAttack.h"
#include "battle/standin/ScreenGaugesRecorder.h"
#include "engine/core/World.h"
#include "support/KeptLists.h"

namespace {

using Ovani::Battle::EnemyTurnAttack;
using Ovani::Battle::TurnAttackNumberGroupRecord;
using Ovani::Table::EnemyTurnAttackInfo;

// The infos say what an attack is, the works hold its running count and shots left, and the
// recorder keeps the numbers a player would see. A turn runs in a fixed order: the decrement step
// tells whether something is due, the due attacks are read and fired, and the work update then
// spends a shot and starts the count again. Tests that need to see a count at 0 call these steps
// themselves, because after the whole turn the count has already started again.
EnemyTurnAttackInfo Attack(uint32_t interval, int32_t limit = 0) {
    EnemyTurnAttackInfo a;
    a.Param->EnemyTurnSkillTableID = 9201;
    a.Param->Interval = interval;
    a.LimitCount = limit;
    return a;
}

// The master data (the turn skills' icons) belongs to a world.
class EnemyTurnAttackTest : public ::testing::Test {
protected:
    Engine::World world;
    // Declared after the world because it is built from it: members are made in this order and
    // destroyed in reverse, so the scope ends while its world still exists.
    Engine::World::Scope scope{world};
};

struct Countdown {
    EnemyTurnAttack attacks;
    TurnAttackNumberGroupRecord numbers;
    // Setting the infos leaves the counts at 0; the reappearance loads them from the intervals.
    // The recorder is attached before that, so its items are filled from the start. The attacks
    // keep the recorder's address, so a Countdown has to stay where it was built.
    explicit Countdown(std::vector<EnemyTurnAttackInfo> infos) {
        attacks.SetInfos(OvaniTest::KeptAttacks(std::move(infos)));
        attacks.numbers = &numbers;
        attacks.ReappearTurnAttack();
    }
    // One enemy turn: the step, then the attacks that fell due fire and start again.
    bool Turn() {
        // Kept before the work update, which restarts the counts and with them the answer.
        const bool due = attacks.UpdateTurnAttackDecCount();
        // The loop walks a list of its own, filled before the first attack fires. The original
        // index is the attack's place among all the infos, not among the due ones.
        for (const auto& a : Due()) attacks.OnTurnAttack(a.originalIndex);
        attacks.UpdateTurnAttackWork();
        return due;
    }
    std::vector<Ovani::Battle::EnemyTurnAttackInfoWithIndex> Due() const {
        std::vector<Ovani::Battle::EnemyTurnAttackInfoWithIndex> out;
        attacks.GetTurnAttackInfos(out);
        return out;
    }
};

TEST_F(EnemyTurnAttackTest, LimitedAttackShowsItsCountFiresTwiceThenGoesOff) {
    Countdown c({Attack(3, 2)});
    EXPECT_EQ(c.numbers.items.at(0).value, 3);
    EXPECT_TRUE(c.numbers.items[0].active);
    std::vector<int32_t> shown;
    std::vector<bool> fired;
    for (int turn = 0; turn < 9; ++turn) {
        const bool due = c.attacks.UpdateTurnAttackDecCount();
        // Read between the decrement and the work update, the only point where the 0 shows. The
        // interval of 3 gives 2, 1, 0 and a shot, then the same again; with both shots spent the
        // value stays at 0 and nothing is due.
        shown.push_back(c.numbers.items[0].value);
        fired.push_back(due);
        c.attacks.UpdateTurnAttackWork();
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{2, 1, 0, 2, 1, 0, 0, 0, 0}));
    EXPECT_EQ(fired, (std::vector<bool>{false, false, true, false, false, true, false, false, false}));
    // Used up: its number is off and it is no longer due or available.
    EXPECT_FALSE(c.numbers.items[0].active);
    EXPECT_FALSE(c.attacks.IsAnyAvailableTurnAttack());
    EXPECT_TRUE(c.Due().empty());
}

TEST_F(EnemyTurnAttackTest, LimitZeroNeverRunsOut) {
    Countdown c({Attack(1, 0)});
    // A limit of 0 is held as -2 shots left, which stands for no limit. With an interval of 1 each
    // turn goes from 1 to 0 and fires.
    EXPECT_EQ(c.attacks.TurnAttackWorks[0].remainingShot, -2);
    for (int turn = 0; turn < 20; ++turn) EXPECT_TRUE(c.Turn()) << turn;
    EXPECT_TRUE(c.attacks.IsAnyAvailableTurnAttack());
}

TEST_F(EnemyTurnAttackTest, HiddenCountdownSkipsEverySecondTurn) {
    EnemyTurnAttackInfo a = Attack(4);
    // A skip interval of 2 lets one turn count and the next pass: 4 becomes 3, stays 3, becomes 2,
    // and so on. The work update is left out, as the count doesn't reach 0 within these six turns.
    a.Param->SkipInterval = 2;
    a.IsCountDispOff = true;
    Countdown c({a});
    EXPECT_FALSE(c.numbers.items[0].active);
    std::vector<int32_t> counts;
    for (int turn = 0; turn < 6; ++turn) {
        c.attacks.UpdateTurnAttackDecCount();
        counts.push_back(c.attacks.TurnAttackWorks[0].countDownToShot);
    }
    EXPECT_EQ(counts, (std::vector<int32_t>{3, 3, 2, 2, 1, 1}));
}

TEST_F(EnemyTurnAttackTest, CountAfterDeathWaitsForALossInATargetGroup) {
    EnemyTurnAttackInfo a = Attack(2);
    a.IsCountStartAfterDead = true;
    a.TargetGroupIndexes = std::vector<int32_t>{1};
    bool groupLost = false;
    EnemyTurnAttack attacks;
    TurnAttackNumberGroupRecord numbers;
    attacks.SetInfos(OvaniTest::KeptAttacks({a}));
    attacks.numbers = &numbers;
    // The attack asks this on its steps, so the test can make a loss happen between two turns by
    // changing the flag.
    attacks.hasDeadEnemies = [&](int32_t group) { return group == 1 && groupLost; };
    attacks.ReappearTurnAttack();
    EXPECT_FALSE(numbers.items.at(0).active);
    for (int turn = 0; turn < 3; ++turn) EXPECT_FALSE(attacks.UpdateTurnAttackDecCount());
    EXPECT_EQ(attacks.TurnAttackWorks[0].countDownToShot, 2);
    groupLost = true;
    // The turn that finds the loss already counts, from 2 to 1, and brings the number up; the next
    // one reaches 0 and is due.
    EXPECT_FALSE(attacks.UpdateTurnAttackDecCount());
    EXPECT_TRUE(numbers.items[0].active);
    EXPECT_TRUE(attacks.UpdateTurnAttackDecCount());
    // Fired: it waits for the next loss, its number hidden again.
    attacks.UpdateTurnAttackWork();
    EXPECT_FALSE(attacks.TurnAttackWorks[0].IsExistDeadEnemy);
    EXPECT_FALSE(numbers.items[0].active);
    // Cleared before the next step, which would otherwise find a loss again, end the wait and
    // count on to 1.
    groupLost = false;
    EXPECT_FALSE(attacks.UpdateTurnAttackDecCount());
    EXPECT_EQ(attacks.TurnAttackWorks[0].countDownToShot, 2);
}

TEST_F(EnemyTurnAttackTest, WithoutANumberGroupNothingCountsDown) {
    EnemyTurnAttack attacks;
    attacks.SetInfos(OvaniTest::KeptAttacks({Attack(1)}));
    attacks.ReappearTurnAttack();
    EXPECT_FALSE(attacks.UpdateTurnAttackDecCount());
    // The reappearance loaded the interval of 1, and the step left it there; had it counted, the
    // attack would have been due at once.
    EXPECT_EQ(attacks.TurnAttackWorks[0].countDownToShot, 1);
}

TEST_F(EnemyTurnAttackTest, StandbyMarkOneTurnAheadHiddenWhileAnotherIsDue) {
    EnemyTurnAttackInfo soon = Attack(2);
    soon.IsExclamationDispON = true;
    std::vector<bool> marks;
    EnemyTurnAttack attacks;
    TurnAttackNumberGroupRecord numbers;
    attacks.SetInfos(OvaniTest::KeptAttacks({soon, Attack(3)}));
    attacks.numbers = &numbers;
    // Keeps the calls in order, so the test sees the switches themselves and not just the last
    // state. The list starts with a false given before the mark is first shown.
    attacks.onStandby = [&](bool show) { marks.push_back(show); };
    attacks.ReappearTurnAttack();
    EXPECT_FALSE(attacks.isStandbyShown);
    attacks.UpdateTurnAttackDecCount();  // 1 and 2
    attacks.UpdateTurnSkillStandbyEffect();
    EXPECT_TRUE(attacks.isStandbyShown);
    // The second one is due while the first is one turn away: the mark goes.
    attacks.TurnAttackWorks[0].countDownToShot = 1;
    attacks.TurnAttackWorks[1].countDownToShot = 0;
    attacks.UpdateTurnSkillStandbyEffect();
    EXPECT_FALSE(attacks.isStandbyShown);
    EXPECT_EQ(marks, (std::vector<bool>{false, true, false}));
}

TEST_F(EnemyTurnAttackTest, FiringShowsTheNextHiddenCountdownAndIncreaseAddsTurns) {
    EnemyTurnAttackInfo first = Attack(1);
    first.NextCountDispOnIndex = 1;
    EnemyTurnAttackInfo second = Attack(5);
    second.IsCountDispOff = true;
    Countdown c({first, second});
    EXPECT_FALSE(c.numbers.items[1].active);
    // The counts go from 1 and 5 to 0 and 4. The first attack fires, which fades its own number
    // out and uncovers the one its next index names, and its count then starts again at 1. The two
    // turns added below make that 3 and 6.
    c.Turn();
    EXPECT_TRUE(c.numbers.items[1].active);
    EXPECT_FALSE(c.attacks.TurnAttackWorks[1].IsCountDispOff);
    EXPECT_EQ(c.numbers.items[1].value, 4);
    EXPECT_EQ(c.numbers.items[0].fadeOuts, 1);
    c.attacks.IncreaseTurnAttackNumber(2);
    EXPECT_EQ(c.numbers.items[0].value, 3);
    EXPECT_EQ(c.numbers.items[1].value, 6);
}

TEST_F(EnemyTurnAttackTest, RestoredWorksReplaceTheFreshOnesHeldToSoundValues) {
    using Record = Ovani::BattlePorts::TurnAttackWorkInterruptedData;
    Record negative;
    negative.countDownToShot = -4;
    negative.remainingShot = 1;
    Record huge;
    huge.countDownToShot = 2000000000;
    huge.countDownSkip = -3;
    huge.remainingShot = -7;
    // A third record for two attacks: it has no attack to belong to and is dropped.
    Record extra;
    extra.countDownToShot = 1;
    EnemyTurnAttack attacks;
    TurnAttackNumberGroupRecord numbers;
    attacks.SetInfos(OvaniTest::KeptAttacks({Attack(3), Attack(3)}));
    // Fresh works first, as a resumed enemy has them, then the record's.
    attacks.ReappearTurnAttack();
    ASSERT_TRUE(attacks.Restore({negative, huge, extra}));
    ASSERT_EQ(attacks.TurnAttackWorks.size(), 2u);
    attacks.numbers = &numbers;
    // This second reappearance gives the restored works their numbers and does not reload them
    // from the infos, or both counts would be back at 3. The -4 is raised to 0, the huge count cut
    // to the maximum, the skip of -3 raised to 0 and the -7 shots turned into the -2 of an
    // unlimited attack.
    attacks.ReappearTurnAttack();
    EXPECT_EQ(attacks.TurnAttackWorks[0].countDownToShot, 0);
    EXPECT_EQ(attacks.TurnAttackWorks[0].remainingShot, 1);
    EXPECT_EQ(attacks.TurnAttackWorks[1].countDownToShot, EnemyTurnAttack::kMaxCount);
    EXPECT_EQ(attacks.TurnAttackWorks[1].countDownSkip, 0);
    EXPECT_EQ(attacks.TurnAttackWorks[1].remainingShot, -2);
    // A number per attack, the due one off.
    ASSERT_EQ(numbers.items.size(), 2u);
    EXPECT_FALSE(numbers.items[0].active);
    EXPECT_TRUE(numbers.items[1].active);
    // An empty record keeps the fresh works.
    EnemyTurnAttack none;
    none.SetInfos(OvaniTest::KeptAttacks({Attack(3)}));
    EXPECT_FALSE(none.Restore({}));
    // A record of fewer works: the others start from their info.
    EnemyTurnAttack fewer;
    fewer.SetInfos(OvaniTest::KeptAttacks({Attack(3), Attack(5)}));
    fewer.Restore({negative});
    fewer.ReappearTurnAttack();
    EXPECT_EQ(fewer.TurnAttackWorks[1].countDownToShot, 5);
}

// Attacks set again (an enemy handed out again) are the new ones alone, more or fewer, with their
// own target lists and fresh works: nothing of the last set stays.
TEST_F(EnemyTurnAttackTest, AttacksSetAgainAreTheNewOnesAlone) {
    const auto targeting = [](uint32_t interval, std::optional<std::vector<int32_t>> groups) {
        EnemyTurnAttackInfo a = Attack(interval);
        a.TargetGroupIndexes = std::move(groups);
        return a;
    };
    // Writes each attack as interval, targets and count. A "[" means it has a target list, even an
    // empty one, and a "(" that it has none; the closing "]" is the same for both, so "4(]0 " is
    // interval 4, no list, count 0.
    const auto text = [](const EnemyTurnAttack& attacks) {
        std::string out;
        for (size_t i = 0; i < attacks.TurnAttackInfos.size(); ++i) {
            const EnemyTurnAttackInfo& a = attacks.TurnAttackInfos[i];
            out += std::to_string(a.Param->Interval) + (a.TargetGroupIndexes ? "[" : "(");
            for (int32_t g : a.TargetGroupIndexes.value_or(std::vector<int32_t>{})) out += std::to_string(g);
            out += "]" + std::to_string(attacks.TurnAttackWorks[i].countDownToShot) + " ";
        }
        return out;
    };
    EnemyTurnAttack attacks;
    attacks.SetInfos(OvaniTest::KeptAttacks({targeting(3, std::vector<int32_t>{1, 2}), targeting(4, std::nullopt)}));
    // A count no set-up would give, so that a work kept by the next set would show up in the text.
    attacks.TurnAttackWorks[0].countDownToShot = 9;
    EXPECT_EQ(text(attacks), "3[12]9 4(]0 ");
    attacks.SetInfos(OvaniTest::KeptAttacks({targeting(5, std::nullopt)}));
    EXPECT_EQ(text(attacks), "5(]0 ");
    // Growing from one attack to three, the middle one with an empty list, which has to stay apart
    // from no list at all.
    attacks.SetInfos(OvaniTest::KeptAttacks({targeting(2, std::vector<int32_t>{7}), targeting(6, std::vector<int32_t>{}), targeting(8, std::vector<int32_t>{3, 4, 5})}));
    EXPECT_EQ(text(attacks), "2[7]0 6[]0 8[345]0 ");
    attacks.SetInfos(OvaniTest::KeptAttacks({targeting(1, std::nullopt), targeting(9, std::vector<int32_t>{0})}));
    EXPECT_EQ(text(attacks), "1(]0 9[0]0 ");
    attacks.SetInfos({});
    EXPECT_EQ(text(attacks), "");
    EXPECT_FALSE(attacks.HasTurnAttack());
}

TEST_F(EnemyTurnAttackTest, DeckHpBulletAndBuffArithmetic) {
    using Ovani::Battle::BuffAttackPower;
    using Ovani::Battle::DeckHpAttackBulletPower;
    // The first number is taken by percent: 250 * 30 / 100 = 75. Both 0.9 and 0 give 1, so the
    // bullet keeps some power even with no deck life, and a product too large for 32 bits is held
    // at the highest int.
    EXPECT_EQ(DeckHpAttackBulletPower(250, 30), 75);
    EXPECT_EQ(DeckHpAttackBulletPower(3, 30), 1);
    EXPECT_EQ(DeckHpAttackBulletPower(0, 30), 1);
    EXPECT_EQ(DeckHpAttackBulletPower(2000000000, 2000000000), 2147483647);
    // The rate is in thousandths: 120 * 1500 / 1000 = 180, and 1000 leaves the power as it is.
    // Results out of range are held at the int limits on both sides.
    EXPECT_EQ(BuffAttackPower(1500, 120), 180);
    EXPECT_EQ(BuffAttackPower(1000, 120), 120);
    EXPECT_EQ(BuffAttackPower(2000000000, 2000000000), 2147483647);
    EXPECT_EQ(BuffAttackPower(-2000000000, 2000000000), -2147483648LL);
}

}  // namespace
