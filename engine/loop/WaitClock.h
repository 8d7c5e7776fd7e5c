#pragma once
// The time a player waits: heartbeats, reply and connection time-outs. It is the machine's
// monotonic clock, apart from the frame clock, so fast, slow or fixed-step frames change no
// wait; a world may be given another clock (a test's, which then decides every time-out).
#include <functional>

namespace Engine {

class WaitClock {
public:
    // Seconds since some fixed point.
    double Now() const;
    // Empty restores the machine's clock.
    void Set(std::function<double()> seconds) { seconds_ = std::move(seconds); }

    // The machine's monotonic clock in seconds.
    static double MonotonicSeconds();

private:
    std::function<double()> seconds_;
};

}  // namespace Engine
