/*
 * Passes identifiers 1 to 3 on, less one, as the in/out type of a sine easing: EaseIn (1) becomes
 * 0. Both enumerations must therefore keep the same order.
 */
#include "framework/utility/EasingRate.h"

#include "framework/curves/EasingLerps.h"

namespace Framework::Utility {

float EasingRate::Get(EasingID easingId, float rate) {
    const int id = static_cast<int>(easingId);
    if (id < 1 || id > 3) return rate;
    return Ovani::EasingLerps::EasingLerp(Ovani::EasingLerps::EasingLerpsType::Sine,
                                          static_cast<Ovani::EasingLerps::EasingInOutType>(id - 1), rate, 0.0f, 1.0f,
                                          1.0f);
}

}  // namespace Framework::Utility
