#pragma once
// When the shared deck HP has run out: the defeat (Turnover), the question whether to go on
// (Continue), the restored deck handing the turn on (ContinueYes), and giving up (Gameover) with
// the retire request and the way back to the out-game. The turn player moves the defeat on to the
// question; in a room only the host answers it and every member follows.
#include <cstdint>
#include <functional>

#include "battle/flow/FlowRules.h"
#include "battle/flow/GameSceneTone.h"
#include "battle/flow/GameStates.h"
#include "engine/core/Object.h"
#include "engine/loop/Task.h"

namespace Ovani {

namespace Network {
class GameRequestCore;
}

// How paying for a continue ended: the game API took it, refused it (an error status), was not
// asked because the crystals do not cover the price, or gave no usable answer.
enum class ContinuePayment { Paid, Refused, Unpaid, Failed };
// The payment a continue request that has completed came to (Refused or Failed otherwise).
ContinuePayment ContinuePaymentOf(const Network::GameRequestCore& request);

// What giving up reaches outside the battle, one per world. Empty members take the real
// service: the world's game API requests (BattleGameRequests) and the scene switcher.
struct BattleFlowServices {
    std::function<Engine::Task<bool>()> retireGame;
    std::function<void()> transitionOutGame;
    // After a successful retire: the suspend files of this battle go.
    std::function<void()> deleteSuspendFiles;
    // Pays for a continue before its yes counts; empty: the game API's continue request, once
    // the user's crystals cover the price.
    std::function<Engine::Task<ContinuePayment>()> continueGame;
};

class GameStateTurnover : public GameStateBase {
public:
    void OnInit() override;
    void OnUpdate(float deltaTime) override;
    void OnExit() override;
    // The stage's game-over camera takes the defeat.
    void SwitchTurnoverCamera();

private:
    bool continueSent_ = false;
};

class GameStateContinue : public GameStateBase {
public:
    void OnInit() override;
    void OnUpdate(float deltaTime) override;
    void OnExit() override;
    // The dialog's answer; one of an earlier question is ignored. A yes counts only once the
    // continue is paid for (the battle screen's dialog answers without paying); a payment that
    // does not go through asks the question again.
    void OnContinueClickEvent(bool bYes, uint32_t question);
    bool isContinueClick() const { return isContinueClick_; }
    bool isPaying() const { return paying_; }

private:
    void AskQuestion();
    Engine::Task<void> PayThenAnswer(uint32_t question);
    bool paying_ = false;

    FlowRules::ContinueRole role_ = FlowRules::ContinueRole::AskSolo;
    bool isContinueClick_ = false;
    bool isContinueYes_ = false;
    bool answered_ = false;
    // The snapshot of this question has been written.
    bool saveFlag_ = false;
    uint32_t question_ = 0;
};

class GameStateContinueYes : public GameStateBase {
public:
    void OnInit() override;
    void OnUpdate(float deltaTime) override;
    void OnExit() override;

private:
    GameSceneTone tone_;
    bool isFinishPlayerChange_ = false;
    bool isSaveData_ = false;
};

class GameStateGameover : public GameStateBase {
public:
    void OnInit() override;
    void OnUpdate(float deltaTime) override;
    void OnExit() override;
    // Sends the retire request; only once it has succeeded are the game data reset and the
    // suspend files deleted. The scene change does not wait for it.
    static Engine::Task<void> RequestGameRetire(Engine::World& world);
    // False from the state's entry until its retire (and the reset of the game data after it)
    // has ended, whichever way: whoever tears the battle's world down waits for it.
    bool isRetireEnded() const { return retireEnded_; }

private:
    // Not a member coroutine: the state may be gone when the retire answers.
    static Engine::Task<void> RetireAndMark(Engine::Ref<GameManager> director, GameStateGameover* self,
                                            Engine::World* world);

    bool flag_ = false;
    bool retireEnded_ = true;
};

}  // namespace Ovani
