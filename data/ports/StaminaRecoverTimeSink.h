#pragma once
// Where the user data hands the moment stamina will be full again, each time it recounts stamina:
// the app's local notification of full stamina is scheduled for it. Without one the time is only
// kept in the user data.
#include <cstdint>

namespace Ovani::Utility {

class IStaminaRecoverTimeSink {
public:
    virtual ~IStaminaRecoverTimeSink() = default;
    // Unix seconds; 0 while stamina is above its maximum, when there is nothing to announce.
    virtual void SetStaminaRecoverTime(uint32_t unixSeconds) = 0;
};

}  // namespace Ovani::Utility
