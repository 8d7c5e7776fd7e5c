#pragma once
// The positions of a ball that another client moves: the turn player streams (time, position)
// samples and this places the ball at each new one as it arrives. Samples that are not later
// than the last one are dropped. (The smoothing of the replay between samples builds on this.)
#include <functional>
#include <optional>

#include "engine/math/Vector.h"
#include "net/ports/FieldObjectPorts.h"

namespace Ovani {

class PositionInterpolator : public Network::Ports::IPositionInterpolator {
public:
    // Set by the ball: false on the turn player, whose own ball leads.
    std::function<bool()> acceptsSamples;
    std::function<void(const Engine::Vector3&)> onPosition;

    void AddTimePosition(float time, const Engine::Vector3& position) override {
        if (acceptsSamples && !acceptsSamples()) return;
        if (lastTime_ && !(time > *lastTime_)) return;
        lastTime_ = time;
        lastPosition_ = position;
        if (onPosition) onPosition(position);
    }
    void Clear() {
        lastTime_.reset();
        lastPosition_.reset();
    }
    const std::optional<Engine::Vector3>& lastPosition() const { return lastPosition_; }

private:
    std::optional<float> lastTime_;
    std::optional<Engine::Vector3> lastPosition_;
};

}  // namespace Ovani
