#pragma once
// The opening of a battle, from the end of loading to the first appearance: Start readies the
// players, the card, the wave clock and the deck HP and holds a second; OpeningProgress plays the
// stage-start event, covers it with the ready-to-start transition and meets the room at the
// barrier of Start; DispInformation applies the support items taken into the battle and shows
// them; OpeningTalk holds the first wave for the quest's dialogue. Every client runs them alike.
#include <cstdint>

#include "battle/flow/GameStates.h"
#include "engine/loop/Task.h"
#include "framework/TimeController.h"

namespace Ovani {

class GameStateStart : public GameStateBase {
public:
    void OnInit() override;
    void OnUpdate(float deltaTime) override;
    bool isInitStartTask() const { return isInitStartTask_; }

private:
    Engine::Task<void> StartTask();

    bool isInitStartTask_ = false;
    Framework::Utility::TimeController startWaitTimer_;
    Engine::Task<void> startTask_;
};

class GameStateOpeningProgress : public GameStateBase {
public:
    enum class OpeningSubState { Start = 0, BreakCut = 1, BreakCutWaitFade = 2, WaitGameStart = 3, Exit = 4 };

    void OnInit() override;
    void OnUpdate(float deltaTime) override;
    void OnExit() override;
    OpeningSubState openingSubState() const { return openingSubState_; }

private:
    void StartGameStartBarrier();

    OpeningSubState openingSubState_ = OpeningSubState::Start;
    bool isBeginEvent_ = false;
    bool isInitOpeningProgressTask_ = false;
    Framework::Utility::TimeController waitTimer_;
};

class GameStateDispInformation : public GameStateBase {
public:
    void OnInit() override;
    void OnUpdate(float deltaTime) override;

    // Also applied by the resume, which skips the opening.
    static void SupportItemSafetyBarrier(GameManager& gm);
    static void SupportItemJustHitRangeUp(GameManager& gm);

private:
    bool hasSupportItem_ = false;
};

class GameStateOpeningTalk : public GameStateBase {
public:
    void OnUpdate(float deltaTime) override;

private:
    // Set once the talk has begun; the state runs once a battle.
    bool isWaitPlayerAppear_ = false;
};

}  // namespace Ovani
