#pragma once
// The type of a skill effect, as a bullet or a ball carries it: it decides whether the ball's
// life runs down and whether the special-shot time runs down while a bullet fades the field.
#include <cstdint>

namespace Ovani {

enum class SkillEffectTypeID : int32_t { Invalid = 0, Active = 1, Buff_Active = 2, Buff_Passive = 3 };

class SkillEffectCheck {
public:
    SkillEffectTypeID SkillTEffectypeID() const { return skillEffectTypeID; }
    void set_SkillTEffectypeID(SkillEffectTypeID type) { skillEffectTypeID = type; }

    // A ball's life runs down unless the effect is an active one (its own time counts instead).
    bool IsDecBallLife() const { return skillEffectTypeID != SkillEffectTypeID::Active; }
    // While a bullet holds the fade flag, only an active buff lets the special-shot time run.
    bool IsDecSkillTime() const { return skillEffectTypeID == SkillEffectTypeID::Buff_Active; }

    SkillEffectTypeID skillEffectTypeID = SkillEffectTypeID::Invalid;
};

}  // namespace Ovani
