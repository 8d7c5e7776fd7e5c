/*
 * Steps the tween by the engine's frame time, with the frame number as the guard against counting
 * one frame twice.
 */
#include "app/comic/FrameTween.h"

#include "engine/loop/FrameClock.h"
#include "framework/utility/EasingID.h"
#include "framework/utility/EasingRate.h"

namespace Ovani {

bool FrameTween::Advance() {
    if (!running_) return false;
    const int64_t frame = Engine::Time::frameCount();
    // Start resets the stored frame to -1, so its first step counts.
    if (lastFrame_ == frame) return false;
    lastFrame_ = frame;
    elapsed_ += Engine::Time::deltaTime();
    return true;
}

float FrameTween::SineOut(float rate) {
    return Framework::Utility::EasingRate::Get(Framework::EasingID::EaseOut, rate);
}

}  // namespace Ovani
