#pragma once
// One wait on a network loop that ends at its limit, below a millisecond too: the loop's own timed
// run (run_one_for) hands epoll whole milliseconds, rounded up, so a wait of a tenth of one took a
// whole one whenever nothing came. A timer of the loop's, which keeps microseconds, bounds it.
#include <chrono>

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

namespace Engine {

// Runs `io` until one piece of its work has run or `limit` has passed; true when work ran.
// `timer` belongs to `io` and serves these waits only. Its handler has always run before this
// returns: left for a later run, it would end the next wait at once.
bool RunOneWithin(boost::asio::io_context& io, boost::asio::steady_timer& timer, std::chrono::microseconds limit);

}  // namespace Engine
