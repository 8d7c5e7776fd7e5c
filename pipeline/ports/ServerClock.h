#pragma once
// The server-adjusted clock the request headers carry and the maintenance time is compared with;
// the app's server time provides it. Without it the device's clock is used.
#include <cstdint>

namespace Ovani::Network {

class IServerClock {
public:
    virtual ~IServerClock() = default;
    // Unix seconds.
    virtual uint64_t UnixNow() const = 0;
};

}  // namespace Ovani::Network
