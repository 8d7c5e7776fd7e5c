#pragma once
// The positions of a ball that another client moves. The turn player streams (time, position)
// samples stamped with its own clock; this replays that path a fixed delay behind, interpolating
// between the two samples around the replay time, so the ball moves smoothly however irregularly
// the samples arrive. The delay is fixed by the first frame with two samples (sender time minus
// local time) and kept until Clear, so the replay runs at the sender's pace.
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <optional>

#include "engine/core/RecycledFrames.h"
#include "engine/math/Vector.h"
#include "net/ports/FieldObjectPorts.h"

namespace Ovani {

class PositionInterpolator : public Network::Ports::IPositionInterpolator {
public:
    struct TimePosition {
        float time;
        Engine::Vector3 position;
    };

    // Set by the ball: false on the turn player, whose own ball leads.
    std::function<bool()> acceptsSamples;
    std::function<void(const Engine::Vector3&)> onPosition;
    // This client's seconds since start, unscaled by pauses (read afresh at each use).
    std::function<double()> localTime;

    void AddTimePosition(float time, const Engine::Vector3& position) override;
    // Once per frame: advances the replay and reports the position.
    void Update();
    void Clear();

    const std::optional<Engine::Vector3>& lastPosition() const { return lastPosition_; }
    using Samples = std::deque<TimePosition, Engine::RecycledFrames::Allocator<TimePosition>>;
    const Samples& samples() const { return samples_; }
    // NaN until the replay has started.
    float timeOffset() const { return timeOffset_; }

private:
    double Now() const { return localTime ? localTime() : 0.0; }
    void Report(const Engine::Vector3& p);

    // Every ball has one from its making, and a battle's balls are made anew: the queue's blocks
    // are kept for the next battle's balls.
    Samples samples_;
    float timeOffset_ = std::numeric_limits<float>::quiet_NaN();
    std::optional<Engine::Vector3> lastPosition_;
};

}  // namespace Ovani
