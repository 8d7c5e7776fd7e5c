#include "engine/net/BoundedRun.h"

#include <memory>

#include <boost/system/error_code.hpp>

namespace Engine {

bool RunOneWithin(boost::asio::io_context& io, boost::asio::steady_timer& timer, std::chrono::microseconds limit) {
    struct Wait {
        bool ended = false;    // the timer's handler has run
        bool expired = false;  // ... because the limit passed
    };
    // Shared with the handler: a stopped loop may leave it unrun past this call.
    auto wait = std::make_shared<Wait>();
    timer.expires_after(limit);
    timer.async_wait([wait](const boost::system::error_code& ec) {
        wait->ended = true;
        wait->expired = !ec;
    });
    if (io.run_one() == 0 || wait->expired) return false;
    // Work ran first. Cancelled, the timer's handler is ready now, behind at most what is ready
    // already.
    timer.cancel();
    while (!wait->ended && io.run_one() > 0) {
    }
    return true;
}

}  // namespace Engine
