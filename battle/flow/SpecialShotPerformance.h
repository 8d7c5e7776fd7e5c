#pragma once
// The performance of a released special shot on every client: the phase event of the turn
// player starts it, the field's tone goes down to the performance's level, the card's cut-in
// plays (a meteor waits in it until its bullet is done), the tone comes back, and the turn player
// sends the end, on which every client goes to PlayWait together.
#include <functional>

#include "net/room/RoomEventRecords.h"

namespace Ovani::Battle {

using Ovani::SpecialShotPhase;

class SpecialShotPerformance {
public:
    enum class SubState { BGToneDown = 0, CutScene = 1, BGToneUp = 2, WaitFinish = 3, Exit = 4 };

    struct Hooks {
        // The field's tone (the filter colour's level) from `from` to `to` over `seconds`.
        std::function<void(float from, float to, float seconds)> startTone;
        // The card's cut-in, and whether it still plays.
        std::function<void()> playCutin;
        std::function<bool()> cutinPlaying;
        // Turn player: the phase event to every client (itself at once).
        std::function<void(SpecialShotPhase)> sendPhase;
        // The state change the Finish phase makes (PlayWait, or Tutorial in the tutorial).
        std::function<void()> finish;
    };

    Hooks hooks;
    float specialShotFadeAlpha = 0.2f;
    static constexpr float kToneTime = 0.2f;

    // The phase event on every client.
    void OnPhase(SpecialShotPhase phase);
    // The state's update.
    void Update(float deltaTime, bool isMyTurn);

    SpecialShotPhase phase() const { return phase_; }
    SubState subState() const { return subState_; }
    bool isSpecialShotPerformance() const { return running_; }
    bool IsSpecialMoveActivated = false;
    // The tone level the field shows now (1 is normal).
    float tone() const { return tone_; }

private:
    void StartTone(float from, float to);

    SpecialShotPhase phase_ = SpecialShotPhase::None;
    SubState subState_ = SubState::Exit;
    bool running_ = false;
    float toneFrom_ = 1, toneTo_ = 1, toneLeft_ = 0, tone_ = 1;
};

}  // namespace Ovani::Battle
