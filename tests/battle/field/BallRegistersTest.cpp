// The ball manager's registers: add indices, removal by index and the restart once empty.
#include <gtest/gtest.h>

#include "battle/field/BallRegisters.h"

namespace {

using Ovani::BallRegisters;

TEST(BallRegisters, SpecialShotsAndPiercingCountersCountFromOneAndRestartWhenEmpty) {
    BallRegisters r;
    EXPECT_EQ(r.AddSpecialShot({7, 301, 5.0f, 5.0f}), 1);
    EXPECT_EQ(r.AddSpecialShot({8, 302, 3.0f, 3.0f}), 2);
    EXPECT_FALSE(r.IsContinueSpecialAttack());
    r.GetSpecialShot(2)->life = 2.5f;  // the ball writes its life as it flies
    EXPECT_TRUE(r.IsContinueSpecialAttack());
    EXPECT_EQ(r.GetSpecialShot(3), nullptr);
    r.RemoveSpecialShot(9);  // not registered: nothing happens
    r.RemoveSpecialShot(1);
    EXPECT_EQ(r.AddSpecialShot({9, 303, 1.0f, 1.0f}), 3);  // not empty yet: the count goes on
    r.RemoveSpecialShot(2);
    r.RemoveSpecialShot(3);
    EXPECT_EQ(r.GetSpecialShotNum(), 0);
    EXPECT_EQ(r.AddSpecialShot({9, 303, 1.0f, 1.0f}), 1);

    EXPECT_EQ(r.AddTransfixCount({1, 3}), 1);
    EXPECT_EQ(r.AddTransfixCount({1, 2}), 2);
    r.RemoveTransfixCount(0);  // 0 is never an entry of this register
    EXPECT_EQ(r.GetTransfixCountNum(), 2);
    r.GetTransfixCount(1)->count = 2;
    r.RemoveTransfixCount(1);
    r.RemoveTransfixCount(2);
    EXPECT_EQ(r.AddTransfixCount({1, 3}), 1);
}

TEST(BallRegisters, PendingBallSkillsStartAtZeroAndZeroIsAnEntryLikeAnyOther) {
    BallRegisters r;
    for (int i = 0; i < 3; ++i) {
        Ovani::BallSkillParam p;
        p.AddIndex = r.skillAddIndex();
        p.SkillID = 40 + i;
        r.AddSkill(p, i);
    }
    ASSERT_NE(r.GetSkill(0), nullptr);
    r.GetSkill(0)->LeftTime = 1.5f;
    EXPECT_FLOAT_EQ(r.BallSkillDictionary().at(0).param.LeftTime, 1.5f);
    r.RemoveSkill(0);
    EXPECT_EQ(r.GetSkill(0), nullptr);
    EXPECT_EQ(r.BallSkillDictionary().size(), 2u);
    EXPECT_EQ(r.BallSkillDictionary().begin()->second.cardIndex, 1);
    EXPECT_EQ(r.skillAddIndex(), 3);  // removal does not restart the count; a clear does
    r.ClearSkill();
    EXPECT_EQ(r.skillAddIndex(), 0);
    EXPECT_TRUE(r.BallSkillDictionary().empty());
}

}  // namespace
