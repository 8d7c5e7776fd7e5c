#pragma once
// What the players show that others own: the guides the battle screen draws under the turn
// player's finger, and the stage's light for the detailed models. A world without them shows
// neither; the players play the same.
#include "engine/math/Vector.h"

namespace Ovani::Battle::Ports {

// Screen points, in pixels.
class IPlayerControlGuide {
public:
    virtual ~IPlayerControlGuide() = default;
    // The stick's guide from its centre to the finger, and its end.
    virtual void PlayerControlGuideDrag(const Engine::Vector2& begin, const Engine::Vector2& position) = 0;
    virtual void PlayerControlGuideDragCancel() = 0;
    // The flick that returned a ball, from where the touch began to where it ended.
    virtual void PlayerControlGuideFlick(const Engine::Vector2& begin, const Engine::Vector2& position) = 0;
    // A release at a point.
    virtual void PlayerControlGuideTap(const Engine::Vector2& position) = 0;
    // The guide is offered while a ball is in play.
    virtual void SetVisiblePlayerControlGuide(bool visible) = 0;
};

// The stage's light: the event light while the detailed models are shown, the game light in play.
class IStageLightMode {
public:
    virtual ~IStageLightMode() = default;
    virtual void SetEventLightMode() = 0;
    virtual void SetGameLightMode() = 0;
};

}  // namespace Ovani::Battle::Ports
