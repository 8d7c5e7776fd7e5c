#pragma once
// How many objects have died so far in the process (their Refs turned null). A list of Refs swept
// of the dead at one count, and given only live objects since, holds none while the count stays
// the same: its owner can pass the sweep by.
#include <atomic>
#include <cstdint>

namespace Engine {

namespace detail {
inline constinit std::atomic<uint64_t> objectDeaths{0};
}  // namespace detail

inline uint64_t ObjectDeaths() { return detail::objectDeaths.load(std::memory_order_relaxed); }

}  // namespace Engine
