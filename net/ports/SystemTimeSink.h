#pragma once
// Where the server time of the time reply goes: the app's server clock provides it. Without it
// the time is dropped.
#include <cstdint>

namespace Ovani::Api::System {

class ISystemTimeSink {
public:
    virtual ~ISystemTimeSink() = default;
    // Unix seconds, as the server sent them.
    virtual void SetSystemTime(uint64_t unixSeconds) = 0;
};

}  // namespace Ovani::Api::System
