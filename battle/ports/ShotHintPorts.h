#pragma once
// The service shot's floor hint as the screen draws it: where it stands, which of its two
// variants shows, and the ball time's digits on the normal one. Provided by the presentation; a
// world without it draws no hint.
#include <cstdint>

#include "engine/math/Vector.h"

namespace Ovani::BattlePorts {

class IServiceShotHintView {
public:
    virtual ~IServiceShotHintView() = default;
    // Moves the hint to `position`, shows the tutorial variant (no number) or the normal one,
    // and plays its animation.
    virtual void ShowHint(bool isTutorial, const Engine::Vector3& position) = 0;
    // The ball time on the normal variant: the whole seconds' tens digit (drawn only when
    // `showTens`), their units digit and the tenths digit.
    virtual void SetHintDigits(int32_t tens, int32_t units, int32_t tenths, bool showTens) = 0;
    // Stops the animation and hides both variants.
    virtual void HideHint() = 0;
};

}  // namespace Ovani::BattlePorts
