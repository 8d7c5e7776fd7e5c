#pragma once
// A table's easing identifier turned into an eased fraction (sine easing).
#include "framework/utility/EasingID.h"

namespace Framework::Utility {

class EasingRate {
public:
    // Linear and unknown identifiers give the rate unchanged.
    static float Get(EasingID easingId, float rate);
};

}  // namespace Framework::Utility
