// A ball's buffs: one parameter per granting skill, valid until its timer ends, dropped at the
// end of the update in which it ended.
#include <gtest/gtest.h>

#include "battle/field/BallBuffLists.h"

namespace {

using Ovani::BallBuffLists;
using Ovani::BallBuffParameter;
using Ovani::BallBuffType;
using Ovani::PlayerSkillID;

std::shared_ptr<BallBuffParameter> Buff(float attackRate, bool transfix, float duration) {
    auto p = std::make_shared<BallBuffParameter>();
    if (attackRate != 0.0f) p->AddBuffType({BallBuffType::AttackPower, 1, 0, attackRate, false});
    if (transfix) p->AddBuffType({BallBuffType::Transfix, 1, 0, 0.0f, false});
    p->StartTimer(duration);
    return p;
}

constexpr PlayerSkillID kSkillA = PlayerSkillID(7);
constexpr PlayerSkillID kSkillB = PlayerSkillID(9);

TEST(BallBuffLists, RatesAddAcrossSkillsUntilEachTimerEnds) {
    BallBuffLists lists;
    lists.AddBuffParameter(kSkillA, Buff(0.2f, false, 1.0f));
    lists.AddBuffParameter(kSkillB, Buff(0.2f, false, 3.0f));
    EXPECT_FLOAT_EQ(lists.GetTotalAttackRate(), 0.4f);
    lists.Update(0.5f);
    EXPECT_FLOAT_EQ(lists.GetTotalAttackRate(), 0.4f);
    lists.Update(0.5f);  // A's timer ends here and A is dropped afterwards
    EXPECT_FLOAT_EQ(lists.GetTotalAttackRate(), 0.2f);
    EXPECT_EQ(lists.Count(), 1u);
    EXPECT_EQ(lists.Find(kSkillA), nullptr);
    lists.Update(2.0f);
    EXPECT_FLOAT_EQ(lists.GetTotalAttackRate(), 0.0f);
    EXPECT_EQ(lists.Count(), 0u);
}

TEST(BallBuffLists, TheSameSkillReplacesItsBuffAndRestartsItsTimer) {
    BallBuffLists lists;
    lists.AddBuffParameter(kSkillA, Buff(0.2f, false, 1.0f));
    lists.Update(0.9f);
    lists.AddBuffParameter(kSkillA, Buff(0.2f, false, 1.0f));
    EXPECT_FLOAT_EQ(lists.GetTotalAttackRate(), 0.2f);  // replaced, not added
    lists.Update(0.5f);
    EXPECT_FLOAT_EQ(lists.GetTotalAttackRate(), 0.2f);  // the first timer would have ended
    lists.Update(0.5f);
    EXPECT_EQ(lists.Count(), 0u);
}

TEST(BallBuffLists, ABuffWithoutADurationNeverLapses) {
    BallBuffLists lists;
    auto p = Buff(0.5f, true, 0.0f);
    EXPECT_FALSE(p->HasTimer());
    lists.AddBuffParameter(kSkillA, p);
    lists.Update(1000.0f);
    EXPECT_TRUE(lists.HasBuffType(BallBuffType::Transfix));
    EXPECT_FLOAT_EQ(lists.GetTotalAttackRate(), 0.5f);
    lists.ClearBuffParameter();
    EXPECT_FALSE(lists.HasBuffType(BallBuffType::Transfix));
}

// The ball keeps its piercing effect while any transfix buff is still valid: the handler of the
// first buff to end sees the other; the last one's handler sees none and drops the effect.
TEST(BallBuffLists, APiercingEffectLastsUntilTheLastTransfixBuffEnds) {
    BallBuffLists lists;
    bool effect = true;
    std::vector<std::string> seen;
    auto onFinish = [&](BallBuffParameter& p) {
        // At the list level the ended buff no longer counts; the parameter itself still holds it.
        seen.push_back(std::string(p.HasBuffType(BallBuffType::Transfix) ? "own" : "-") +
                       (lists.HasBuffType(BallBuffType::Transfix) ? "+other" : "+none"));
        if (!lists.HasBuffType(BallBuffType::Transfix)) effect = false;
    };
    auto first = Buff(0.2f, true, 5.0f);
    auto second = Buff(0.0f, true, 6.0f);
    first->OnFinishTimer = onFinish;
    second->OnFinishTimer = onFinish;
    lists.AddBuffParameter(kSkillA, first);
    lists.AddBuffParameter(kSkillB, second);
    lists.Update(5.0f);
    EXPECT_TRUE(effect);
    lists.Update(1.0f);
    EXPECT_FALSE(effect);
    EXPECT_EQ(seen, (std::vector<std::string>{"own+other", "own+none"}));
    // The handler ran once per buff, in the update that ended it.
    lists.Update(10.0f);
    EXPECT_EQ(seen.size(), 2u);
}

TEST(BallBuffLists, ALapsedParameterAnswersForItselfButNotInTheList) {
    auto p = Buff(0.2f, true, 1.0f);
    EXPECT_TRUE(p->IsValid());
    p->Update(1.0f);
    EXPECT_FALSE(p->IsValid());
    EXPECT_TRUE(p->HasBuffType(BallBuffType::Transfix));
    EXPECT_FLOAT_EQ(p->GetTotalAttackRate(), 0.2f);
    BallBuffLists lists;
    lists.AddBuffParameter(kSkillA, p);  // stored although already lapsed
    EXPECT_FALSE(lists.HasBuffType(BallBuffType::Transfix));
    EXPECT_FLOAT_EQ(lists.GetTotalAttackRate(), 0.0f);
    EXPECT_EQ(lists.Count(), 1u);
    lists.Update(0.0f);
    EXPECT_EQ(lists.Count(), 0u);
}

}  // namespace
