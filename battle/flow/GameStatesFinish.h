#pragma once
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

// The finish request, for tests; empty, the quest data sends it to the game API. A null reply is
// a request that failed.
struct BattleFinishService {
    std::function<Engine::Task<std::shared_ptr<const Api::Game::GameFinishResponse>>(const Api::Game::GameFinishBody&)>
        finishGame;
    std::function<void()> deleteSuspendFiles;
};

class GameStateWaitBossDead : public GameStateBase {
public:
    void OnInit() override;
    void OnUpdate(float deltaTime) override;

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

private:
    Engine::Task<void> Run();
    bool resultShown_ = false;
};

}  // namespace Ovani
