#pragma once
// A progress timer: created with a duration, an optional start delay and a loop flag, advanced by
// its owner once per frame, it answers the elapsed fraction 0..1 to feed an easing. IsFinish tells
// that the end has been reached; IsFinished is true only in the update that first reached it
// (non-looping timers).
namespace Framework::Utility {

class TimeController {
public:
    TimeController() = default;
    TimeController(float time, bool loop, float delay) : time(time), delay(delay), isLoop(loop) {}

    float Time() const { return time; }
    void SetTime(float value) { time = value; }
    float Timer() const { return timer; }
    void SetTimer(float value) { timer = value; }
    bool IsFinish() const { return isFinish; }
    bool IsFinished() const { return isFinished; }
    bool IsLoop() const { return isLoop; }
    float Delay() const { return delay; }

    // While a delay remains it is spent first (the excess of that update is dropped); then the
    // elapsed time advances. A non-looping timer stops at the end and answers exactly 1; a looping
    // one removes one period per update and carries the rest.
    float Update(float deltaTime);
    // Elapsed / duration, or 1 for a duration of 0.
    float GetRate() const;
    // Elapsed 0, both finish flags cleared; duration, loop and what is left of the delay stay.
    void Reset();
    // Lengthens (or shortens) the duration.
    void AddTime(float addTime) { time += addTime; }

private:
    float timer = 0.0f;
    float time = 1.0f;
    float delay = 0.0f;
    bool isLoop = false;
    bool isFinish = false;
    bool isFinished = false;
};

}  // namespace Framework::Utility
