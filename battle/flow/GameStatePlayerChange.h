#pragma once
// The break cut between two turns: the screen fades through its transition, the next turn
// player's character comes in, the wave result shows (with the deck-HP heal after a cleared
// wave), and the battle goes on with the next appearance, the boss warning or the trigger signs
// once every client has reached the end of the cut. Leaving it readies the next turn: the
// turn player's character at its place and the turn's ball on the pull floor.
#include <optional>
#include <string_view>

#include "battle/flow/GameStates.h"
#include "battle/flow/TutorialHooks.h"
#include "framework/TimeController.h"
#include "net/room/BarrierNames.h"

namespace Ovani {

class GameStatePlayerChange : public GameStateBase {
public:
    enum class SubState {
        Start = 0, StartBreakCut = 1, StartBreakCutWaitFade = 2, WaitPlayerChange = 3, EndBreakCut = 4,
        EndBreakCutWait = 5, EndBreakCutWaitFade = 6, Exit = 7
    };
    static constexpr SubState kEndBreakCutBarrier = SubState::EndBreakCutWait;
    friend std::string_view OvaniBarrierTypeName(SubState) { return BarrierTypeName::PlayerChangeSubState; }
    friend std::string_view OvaniBarrierMemberName(SubState s) {
        constexpr std::string_view kNames[] = {"Start", "StartBreakCut", "StartBreakCutWaitFade", "WaitPlayerChange",
                                               "EndBreakCut", "EndBreakCutWait", "EndBreakCutWaitFade", "Exit"};
        return kNames[static_cast<size_t>(s) & 7];
    }

    void OnInit() override;
    void OnUpdate(float deltaTime) override;
    void OnExit() override;
    SubState subState() const { return subState_; }
    // The heal the last wave result gave (0 when none).
    int32_t lastHeal() const { return lastHeal_; }

private:
    void InitWaveResult();
    void StartChangeEvent();
    void EndChangeEvent();
    // The tutorial's readying of the next wave: its parameters, then the script's step.
    Battle::TutorialHooks::PlayerChangeTutorial TutorialOfThisWave() const;
    void ApplyTutorial();
    void NextTutorialEvent();
    // The battle's player characters (one: the single-player change event plays).
    int32_t PlayerCharacterCount() const;

    SubState subState_ = SubState::Start;
    std::optional<Framework::Utility::TimeController> fixWaveResultTimer_;
    bool isFinishPlayerChange_ = false;
    bool isChangeEventStarted_ = false;
    bool isSinglePlayer_ = false;
    int32_t lastHeal_ = 0;
    bool isWaveResultShown_ = false;
};

}  // namespace Ovani
