#include "battle/flow/GameStatePlayerChange.h"

#include "battle/flow/FlowRules.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameWaveController.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/BattleUiPorts.h"
#include "net/ports/BattlePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

namespace {
Network::Ports::IBattleUI* Ui(GameManager& gm) { return gm.sceneObject()->world().Find<Network::Ports::IBattleUI>(); }
}  // namespace

void GameStatePlayerChange::OnInit() {
    GameManager& gm = *gameManager();
    Engine::Time::set_timeScale(1.0f);
    isFinishPlayerChange_ = false;
    fixWaveResultTimer_.reset();
    lastHeal_ = 0;
    if (auto* ui = Ui(gm)) ui->SetVisibleMainUI(false);
    subState_ = SubState::Start;
}

void GameStatePlayerChange::InitWaveResult() {
    GameManager& gm = *gameManager();
    gm.IsClearTimerCountUp = false;
    gm.deckHp->ClearWaveComboRecord();
    if (gm.isWaveClear) {
        const int32_t before = gm.deckHp->DeckHp;
        gm.deckHp->DeckHp = FlowRules::RecoverDeckHp(before, gm.deckHp->DeckHpMax, gm.deckHp->deckHpRecoverRate);
        gm.deckHp->UpdateDeckHpUI();
        lastHeal_ = gm.deckHp->DeckHp - before;
        const FlowRules::ClearTimers timers = FlowRules::AddWaveToStage(gm.waveClearTimer, gm.stageClearTimer, gm.limitTime);
        gm.waveClearTimer = timers.waveClearTimer;
        gm.stageClearTimer = timers.stageClearTimer;
    }
    // The panel stays at least this long before the change may end.
    fixWaveResultTimer_.emplace(0.8f, false, 0.0f);
}

void GameStatePlayerChange::OnUpdate(float deltaTime) {
    GameManager& gm = *gameManager();
    auto* ui = Ui(gm);
    AppNetworkManager& room = AppNetworkManager::Of(gm.sceneObject()->world());
    switch (subState_) {
        case SubState::Start:
            if (ui) ui->StartTransition();
            subState_ = SubState::StartBreakCut;
            return;
        case SubState::StartBreakCut: {
            if (ui && !ui->IsTransitionFadedIn()) return;
            subState_ = SubState::StartBreakCutWaitFade;
            // The stage's change event is the players' and the stage's; without one the change
            // itself is over at once and only the wave result holds it.
            isFinishPlayerChange_ = true;
            if (gm.isDispResult) InitWaveResult();
            if (ui && gm.gameWaveController) {
                ui->SetWaveCount(gm.gameWaveController->WaveIndex + 1,
                                 gm.sceneObject()->world().Find<Network::Ports::IQuestData>()
                                     ? gm.sceneObject()->world().Find<Network::Ports::IQuestData>()->MaxQuestWave()
                                     : 0);
            }
            return;
        }
        case SubState::StartBreakCutWaitFade:
            if (ui && ui->IsPlayingTransition()) return;
            if (ui) ui->HideTransition();
            subState_ = SubState::WaitPlayerChange;
            return;
        case SubState::WaitPlayerChange: {
            bool finished = isFinishPlayerChange_;
            if (fixWaveResultTimer_) {
                fixWaveResultTimer_->Update(deltaTime);
                if (fixWaveResultTimer_->IsFinish()) {
                    fixWaveResultTimer_.reset();
                } else {
                    finished = false;
                }
            }
            if (!FlowRules::CanEndBreakCut(finished, gm.IsWaveLoaded(), false)) return;
            subState_ = SubState::EndBreakCut;
            if (ui) ui->StartTransition();
            return;
        }
        case SubState::EndBreakCut:
            if (ui && !ui->IsTransitionFadedIn()) return;
            room.StartWaitingState(kEndBreakCutBarrier);
            subState_ = SubState::EndBreakCutWait;
            return;
        case SubState::EndBreakCutWait:
            if (!room.IsWaitingStateReady(kEndBreakCutBarrier)) return;
            room.EndWaitingState(kEndBreakCutBarrier);
            subState_ = SubState::EndBreakCutWaitFade;
            EndChangeEvent();
            return;
        case SubState::EndBreakCutWaitFade:
        case SubState::Exit: return;
    }
}

void GameStatePlayerChange::EndChangeEvent() {
    GameManager& gm = *gameManager();
    const auto& wave = gm.gameWaveController ? gm.gameWaveController->CurrentWaveItem() : std::nullopt;
    const WaveClearConditions condition = wave ? wave->WaveClearCondition : WaveClearConditions::AllDead;
    const int32_t boss = wave ? static_cast<int32_t>(wave->BossObjectID) : 0;
    const FlowRules::AfterPlayerChange after =
        FlowRules::NextAfterPlayerChange(gm.isWaveClear, condition, gm.isBossWarning, boss, gm.isFirstEnemyAppear);
    if (after.silkHatOnly) gm.isSilkHatOnlyAppear = true;
    gm.isWaveClear = false;
    gm.ChangeState(after.next);
}

void GameStatePlayerChange::OnExit() {
    GameManager& gm = *gameManager();
    if (auto* ui = Ui(gm)) ui->SetVisibleMainUI(true);
    gm.isDispResult = false;
    AppNetworkManager::Of(gm.sceneObject()->world()).EndWaitingState(kEndBreakCutBarrier);
}

}  // namespace Ovani
