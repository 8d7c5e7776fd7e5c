#pragma once
// A boss wave opens with its warning: the music fades out, the warning sounds, the background
// shows its warning and the boss alone comes on before the rest of the wave.
// The end of a won battle: the field holds for a moment (WaitBossDead), the last boss dies in
// slow motion that eases back to normal speed and the screen fades to its transition (BossDead),
// and Finish sends the finish request, keeps the result for the result screen and shows it.
#include <functional>
#include <memory>
#include <optional>

#include "battle/flow/GameStates.h"
#include "engine/loop/Task.h"
#include "framework/TimeController.h"
#include "net/api/game/GameRequests.h"

namespace Ovani {

// The finish request in place of the game API's, for tests and the room's in-process clients (the
// battle then forgets the game itself once answered); empty, the world's game API requests send
// it (BattleGameRequests). A null reply is a request that failed.
struct BattleFinishService {
    std::function<Engine::Task<std::shared_ptr<const Api::Game::GameFinishResponse>>(const Api::Game::GameFinishBody&)>
        finishGame;
    std::function<void()> deleteSuspendFiles;
};

class GameStateBossWarning : public GameStateBase {
public:
    enum class SubState { WaitBGMFade = 0, WaitBossWarning = 1, WaitAppearBoss = 2, Exit = 3 };
    static constexpr float kBgmFadeTime = 0.4f;
    // The music counts as faded out at this volume or below; a fade that never lands on exactly
    // zero, or a music object that went, must not hold the warning for ever.
    static constexpr float kSilentVolume = 0.001f;
    static constexpr float kFadeTimeout = 1.5f;
    // Whether the warning may sound: the fade is done, the music is silent (or gone), or the wait
    // has run out.
    static bool IsMusicFadedOut(bool hasMusic, float volume, float waited);

    void OnInit() override;
    void OnUpdate(float deltaTime) override;
    void OnExit() override;
    SubState subState() const { return subState_; }

private:
    SubState subState_ = SubState::WaitBGMFade;
    bool isBossWarningBGMVolumeZero_ = false;
    float waited_ = 0.0f;
};

class GameStateWaitBossDead : public GameStateBase {
public:
    void OnInit() override;
    void OnUpdate(float deltaTime) override;
    void OnExit() override;

private:
    Framework::Utility::TimeController waitBossTimer_;
};

class GameStateBossDead : public GameStateBase {
public:
    void OnInit() override;
    void OnUpdate(float deltaTime) override;
    // The death event's speed: half at first, easing to full over the slow time.
    static float SlowTimeScale(float slowRate, float progress, bool finished);
    float eventTimeScale() const { return eventTimeScale_; }

private:
    Framework::Utility::TimeController waitFinishTimer_;
    Framework::Utility::TimeController bossDeadSlowTimer_;
    bool initWaitFinishTransition_ = false;
    bool finished_ = false;
    float eventTimeScale_ = 1.0f;
};

class GameStateFinish : public GameStateBase {
public:
    void OnInit() override;
    void OnUpdate(float deltaTime) override;
    bool isResultShown() const { return resultShown_; }
    // The finish request ended without an answer: no result is shown, the game is kept.
    bool isFinishUnanswered() const { return finishUnanswered_; }

private:
    Engine::Task<void> Run();
    bool resultShown_ = false;
    bool finishUnanswered_ = false;
};

}  // namespace Ovani
