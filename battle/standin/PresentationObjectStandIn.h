#pragma once
// A presentation object of the director whose subsystem is not built yet (the wave-start,
// game-over and enemy-attack cameras, the boss-dead event, the union vorch's pieces, the
// player-change event, the service-shot information, the depth-only floor): the director makes it
// from its template, shows and hides it and starts its event, which runs for `eventFrames` of the
// object's own frames while it is shown and not paused. What a player would see of it is drawn
// once its subsystem comes.
#include <cstdint>

#include "engine/scene/Component.h"

namespace Ovani::Battle {

class PresentationObjectStandIn : public Engine::Component {
public:
    int32_t eventFrames = 3;
    // The event holds while paused (the wave-start camera until the opening lets it fly).
    bool isPause = false;
    // The event's animation speed (the boss-dead event eases from slow to normal).
    float timeScale = 1.0f;
    float animationTime = 0.0f;  // seconds its animation is scaled to

    void SetActive(bool isActive);
    bool IsActive() const;
    // Shows the object and runs its event from the start.
    void StartEvent();
    void SetCurrentAnimationScale(float time) { animationTime = time; }
    bool isFinish() const { return framesLeft_ <= 0; }
    // How often its event was started.
    int32_t events() const { return events_; }
    void OnGameManagerPrepared() {}

    void Update() override;

private:
    int32_t framesLeft_ = 0;
    int32_t events_ = 0;
};

}  // namespace Ovani::Battle
