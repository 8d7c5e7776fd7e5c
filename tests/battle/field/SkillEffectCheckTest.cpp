// What a skill effect's type lets run down: the ball's life unless the effect is active, the
// special-shot time under a fading bullet only for an active buff; a fresh check is of no type.
#include <gtest/gtest.h>

#include "battle/field/SkillEffectCheck.h"

namespace {

using Ovani::SkillEffectCheck;
using Ovani::SkillEffectTypeID;

TEST(SkillEffectCheck, TheTypeDecidesWhatRunsDown) {
    struct Case {
        SkillEffectTypeID type;
        bool ballLife, skillTime;
    };
    const Case cases[] = {
        {SkillEffectTypeID::Invalid, true, false},
        {SkillEffectTypeID::Active, false, false},
        {SkillEffectTypeID::Buff_Active, true, true},
        {SkillEffectTypeID::Buff_Passive, true, false},
    };
    EXPECT_EQ(SkillEffectCheck().SkillTEffectypeID(), SkillEffectTypeID::Invalid);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        SkillEffectCheck check;
        check.set_SkillTEffectypeID(c.type);
        EXPECT_EQ(check.IsDecBallLife(), c.ballLife);
        EXPECT_EQ(check.IsDecSkillTime(), c.skillTime);
    }
}

}  // namespace
