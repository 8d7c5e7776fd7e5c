#pragma once
// A special ball's skill time: it counts down while the battle plays, at the pace of the slowest
// ball near the player, and when it runs out the gauges empty on every client while only the turn
// player hands over to a normal ball, once per ball.
#include <cstdint>

namespace Ovani {

class SpecialBallClock {
public:
    enum class Tick {
        Idle,      // not counting this frame
        Counting,  // time left
        Ended,     // ran out: empty the gauges
        HandOver,  // ran out, and this client hands over to a normal ball (once)
    };
    struct Frame {
        float deltaTime = 0;
        // The lowest near-player slowing rate over all balls (1 when none is slowed).
        float slowRate = 1;
        bool isPlay = true;
        bool hasSpecialShot = true;
        // A bullet fades out, and the move is not an active buff: the time holds.
        bool bulletFadingHolds = false;
        bool isMyTurn = true;
        bool isDead = false;
    };

    // Registers the move: its full time (milliseconds of the effect record) and the time left.
    void Set(int32_t specialMoveTimeMs, float remainSkillLife) {
        timeMs_ = specialMoveTimeMs;
        BallSkillLife = remainSkillLife;
        isReturnBall = false;
    }
    float SpecialMoveTime() const { return static_cast<float>(timeMs_) * 0.001f; }
    // The skill time has run for more than a hundredth of a second.
    bool IsSpecialMoveActive() const { return BallSkillLife > 0 && SpecialMoveTime() - BallSkillLife > 0.01f; }

    Tick Update(const Frame& f) {
        if (!f.isPlay || !f.hasSpecialShot || BallSkillLife <= 0 || f.bulletFadingHolds) return Tick::Idle;
        BallSkillLife -= f.slowRate * f.deltaTime;
        if (BallSkillLife > 0) return Tick::Counting;
        BallSkillLife = 0;
        if (!f.isMyTurn || isReturnBall) return Tick::Ended;
        isReturnBall = true;
        return f.isDead ? Tick::Ended : Tick::HandOver;
    }

    float BallSkillLife = 0;
    bool isReturnBall = false;

private:
    int32_t timeMs_ = 0;
};

// How dark the field goes behind a special ball's performance.
enum class DarkLevel : int32_t { Low = 0, Middle = 1, High = 2, Max = 3 };
inline float GetDarkeLevelAlpha(DarkLevel level) {
    switch (level) {
        case DarkLevel::Low: return 0.7f;
        case DarkLevel::Middle: return 0.5f;
        case DarkLevel::High: return 0.2f;
        default: return 0.0f;
    }
}

}  // namespace Ovani
