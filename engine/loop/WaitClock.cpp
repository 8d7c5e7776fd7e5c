/*
 * Reads the function given to Set, or steady_clock when none is set, as fractional seconds.
 */
#include "engine/loop/WaitClock.h"

#include <chrono>

namespace Engine {

double WaitClock::MonotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double WaitClock::Now() const { return seconds_ ? seconds_() : MonotonicSeconds(); }

}  // namespace Engine
