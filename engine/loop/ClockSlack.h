#pragma once
// How far a due time may lie past the clock and still count as come. The clock's seconds are sums
// of frame steps, and delays are floats set against that double: the rounding of those sums
// depends on how long the clock has run, so a wait of a whole number of frames would end on one
// frame or the next by chance. Every wait on the frame clock (routines, timers, destruction,
// animation fades, effects) allows the same slack, so that waits of one length end together.
namespace Engine {

inline constexpr double kClockSlack = 1e-6;

// Whether `due` has come at `now`.
constexpr bool ClockReached(double now, double due) { return now + kClockSlack >= due; }

}  // namespace Engine
