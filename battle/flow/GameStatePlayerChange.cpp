#include "battle/flow/GameStatePlayerChange.h"

#include "battle/field/SpecialMoveHits.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/ObjectManager.h"
#include "battle/field/ObjectTypeManager.h"
#include "battle/flow/BattleSuspendService.h"
#include "battle/flow/FlowRules.h"
#include "battle/flow/GameTurnOrder.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameSuspend.h"
#include "battle/flow/GameWaveController.h"
#include "battle/flow/TutorialHooks.h"
#include "battle/field/BattleSound.h"
#include "battle/ports/AppearPorts.h"
#include "battle/ports/OpeningPorts.h"
#include "battle/ports/PlayerChangePorts.h"
#include "battle/ports/PlayerPresentationPorts.h"
#include "battle/ports/QuestDataPorts.h"
#include "battle/ports/TurnPresentationPorts.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Coverage.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/BattleUiPorts.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/SkillPorts.h"
#include "net/ports/StagePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

namespace {
Network::Ports::IBattleUI* Ui(GameManager& gm) { return gm.sceneObject()->world().Find<Network::Ports::IBattleUI>(); }
template <class I>
I* Find(GameManager& gm) {
    return gm.sceneObject()->world().Find<I>();
}

// The audience under the change: a battle that goes on after a continue has its own murmur.
constexpr SoundID kAudiencePlayerChange = SoundID(500008);
constexpr SoundID kAudienceContinue = SoundID(500011);

// The field's objects the change puts away while its event plays, and brings back after.
void SetActiveFieldObjects(bool active) {
    if (auto* registry = ObjectManager::Instance()) {
        for (ObjectTypeID type : {ObjectTypeID::Item, ObjectTypeID::Placement, ObjectTypeID::Enemy}) registry->SetActive(type, active);
    }
}
}  // namespace

int32_t GameStatePlayerChange::PlayerCharacterCount() const {
    // Without the battle's quest data the four slots hold the starter characters.
    const auto* quest = Find<Battle::Ports::IBattleQuestData>(*gameManager());
    return quest ? static_cast<int32_t>(quest->characterIds().size()) : 4;
}

void GameStatePlayerChange::OnInit() {
    GameManager& gm = *gameManager();
    Engine::Time::set_timeScale(1.0f);
    if (auto* cameras = Find<BattlePorts::IOpeningCameras>(gm)) cameras->SetEnableAllCameras(false);
    // The next turn starts clean.
    gm.isFirstSpecialShot = false;
    gm.isCheckShot = false;
    gm.isFinishPlayerChange = false;
    gm.isDispSpecialShotPerformance = false;
    // The skills that rode on the last turn's ball end with it.
    if (auto* balls = BallManager::Instance()) balls->ClearSkill();
    isFinishPlayerChange_ = false;
    isChangeEventStarted_ = false;
    fixWaveResultTimer_.reset();
    lastHeal_ = 0;
    if (auto* ui = Ui(gm)) ui->SetVisibleMainUI(false);
    if (auto* guide = Find<Battle::Ports::IPlayerControlGuide>(gm)) guide->PlayerControlGuideDragCancel();
    if (auto* screen = Find<BattlePorts::IOpeningScreen>(gm)) screen->SetVisibleStampListButton(gm.IsMulti());
    if (auto* players = Find<BattlePorts::IOpeningPlayers>(gm)) players->SetCurrentPlayer(gm.playerTurnIndex());
    gm.isAfterReturnShot_ = false;
    gm.isAfterUnionVorch_ = false;
    if (auto* abilities = Find<Network::Ports::IAbilityManager>(gm)) abilities->NotifyNextTurn();
    if (auto* balls = BallManager::Instance()) balls->ClearSpecialMoveResource();
    SpecialMoveHits::Of(gm.sceneObject()->world()).Clear();
    // A battle killed during the change resumes with it (a room or the tutorial writes nothing).
    Battle::SavePlaySnapshot(gm);
    subState_ = SubState::Start;
}

void GameStatePlayerChange::StartChangeEvent() {
    GameManager& gm = *gameManager();
    // The players first: the guide, the close-up models and the change scene on its stands (which
    // also picks the stage event's touch sound).
    if (auto* players = Find<BattlePorts::IOpeningPlayers>(gm)) players->UpdatePlayers(gm.playerTurnIndex(), gm.isContinueYes);
    isSinglePlayer_ = PlayerCharacterCount() == 1;
    auto* event = Find<BattlePorts::IPlayerChangeEvent>(gm);
    isChangeEventStarted_ = event != nullptr;
    auto* presentation = Find<BattlePorts::IPlayerChangePresentation>(gm);
    if (event) {
        event->StartPlayerChangeEvent(isSinglePlayer_, gm.isContinueYes);
        gm.sceneObject()->world().Get<Engine::Coverage>().Note(Engine::Coverage::Family::Piece, "PlayerChangeEvent");
        if (presentation) presentation->SetPlayersChangeEventLight(isSinglePlayer_);
    }
    Battle::PlayBgs(gm.isContinueYes ? kAudienceContinue : kAudiencePlayerChange, 1.0f);
    if (presentation) presentation->SetVisibleEnemyTargetMarkers(false);
    SetActiveFieldObjects(false);
    if (event && isSinglePlayer_) event->SetVisibleStageBackground(false);
    if (gm.isDispResult) InitWaveResult();
    if (auto* ui = Ui(gm); ui && gm.gameWaveController) {
        const auto* quest = Find<Network::Ports::IQuestData>(gm);
        ui->SetWaveCount(gm.gameWaveController->WaveIndex + 1, quest ? quest->MaxQuestWave() : 0);
    }
}

void GameStatePlayerChange::InitWaveResult() {
    GameManager& gm = *gameManager();
    gm.IsClearTimerCountUp = false;
    auto* ui = Ui(gm);
    if (ui) {
        ui->ShowPlayerChangeResult(gm.waveClearTimer + gm.stageClearTimer, gm.cardIndex(), gm.deckHp->ComboCountMax(),
                                   gm.deckHp->TotalHitDamage());
    }
    gm.HideComboUI();
    gm.deckHp->ClearWaveComboRecord();
    gm.deckHp->InitDecDeckHpUIDispParam();
    if (gm.isWaveClear) {
        const int32_t before = gm.deckHp->DeckHp;
        gm.deckHp->DeckHp = FlowRules::RecoverDeckHp(before, gm.deckHp->DeckHpMax, gm.deckHp->deckHpRecoverRate);
        gm.deckHp->UpdateDeckHpUI();
        lastHeal_ = gm.deckHp->DeckHp - before;
        if (ui && lastHeal_ > 0) {
            ui->ShowWaveClearBonus(gm.deckHp->DeckHpMax, before, gm.deckHp->DeckHp, gm.deckHp->alertDeckHpRate,
                                   gm.deckHp->warningDeckHpRate);
        }
        gm.turnOrder->MoveWaveTimeToStage();
    }
    isWaveResultShown_ = true;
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
        case SubState::StartBreakCut:
            if (ui && !ui->IsTransitionFadedIn()) return;
            subState_ = SubState::StartBreakCutWaitFade;
            // Under the transition the turn's event cameras give way to a fresh game camera.
            gm.SetActiveGameOverCamera(false);
            gm.SetActiveEnemyAttackEvent(false);
            if (auto* cameras = Find<BattlePorts::ITurnCameras>(gm)) {
                cameras->SetActiveGameOverCamera(false);
                if (cameras->IsActiveEnemyAttackEvent()) cameras->SetActiveEnemyAttackEvent(false);
                cameras->InitGameCamera();
            }
            // A performance's event camera does not outlive its turn.
            gm.scenePresentation.eventCamera.SetActiveEventCamera(false);
            StartChangeEvent();
            return;
        case SubState::StartBreakCutWaitFade:
            if (ui && ui->IsPlayingTransition()) return;
            if (ui) ui->HideTransition();
            subState_ = SubState::WaitPlayerChange;
            return;
        case SubState::WaitPlayerChange: {
            // The stage's event holds the change for its length; without one the change is over
            // at once and only the wave result holds it.
            if (!isFinishPlayerChange_) {
                auto* event = Find<BattlePorts::IPlayerChangeEvent>(gm);
                isFinishPlayerChange_ = !isChangeEventStarted_ || !event || event->IsPlayerChangeEventFinished();
                if (isFinishPlayerChange_) gm.isFinishPlayerChange = true;
            }
            bool finished = isFinishPlayerChange_;
            if (fixWaveResultTimer_) {
                fixWaveResultTimer_->Update(deltaTime);
                if (fixWaveResultTimer_->IsFinish()) {
                    fixWaveResultTimer_.reset();
                } else {
                    finished = false;
                }
            }
            if (!FlowRules::CanEndBreakCut(finished, gm.IsWaveLoaded(), gm.isCheckShot)) return;
            gm.TakeUpWave();
            // The turn player's character comes on as its change scene ends, before the room's
            // barrier, which waits for its entrance: begun after the barrier, each client would
            // start it on a frame of its own and the next barrier would find the character still
            // entering on one client and standing on another.
            if (!isSinglePlayer_) {
                if (auto* players = Find<BattlePorts::IOpeningPlayers>(gm)) players->PlayMyPlayerAppear();
            }
            subState_ = SubState::EndBreakCut;
            if (ui) ui->StartTransition();
            return;
        }
        case SubState::EndBreakCut:
            if (ui && !ui->IsTransitionFadedIn()) return;
            if (gm.IsTurnCharacterEntering()) return;
            if (isSinglePlayer_) {
                if (auto* event = Find<BattlePorts::IPlayerChangeEvent>(gm)) event->SetVisibleStageBackground(true);
            }
            room.StartWaitingState(kEndBreakCutBarrier);
            subState_ = SubState::EndBreakCutWait;
            return;
        case SubState::EndBreakCutWait:
            if (!room.IsWaitingStateReady(kEndBreakCutBarrier)) return;
            room.EndWaitingState(kEndBreakCutBarrier);
            if (gm.IsMyTurn()) {
                if (auto* cameras = Find<BattlePorts::IOpeningCameras>(gm)) cameras->SetCameraUpdates(true);
            }
            subState_ = SubState::EndBreakCutWaitFade;
            EndChangeEvent();
            return;
        case SubState::EndBreakCutWaitFade:
        case SubState::Exit: return;
    }
}

void GameStatePlayerChange::EndChangeEvent() {
    GameManager& gm = *gameManager();
    if (auto* players = Find<BattlePorts::IOpeningPlayers>(gm)) players->HideOtherPlayers();
    // The wave's row by pointer: a conditional with std::nullopt would copy the whole item.
    const Table::WaveItem* wave =
        gm.gameWaveController && gm.gameWaveController->CurrentWaveItem() ? &*gm.gameWaveController->CurrentWaveItem() : nullptr;
    const WaveClearConditions condition = wave ? wave->WaveClearCondition : WaveClearConditions::AllDead;
    const int32_t boss = wave ? static_cast<int32_t>(wave->BossObjectID) : 0;
    const FlowRules::AfterPlayerChange after =
        FlowRules::NextAfterPlayerChange(gm.isWaveClear, condition, gm.isBossWarning, boss, gm.isFirstEnemyAppear);
    if (after.silkHatOnly) gm.isSilkHatOnlyAppear = true;
    gm.isWaveClear = false;
    if (after.reviveEnemyGroups && gm.IsMyTurn()) {
        // The looping groups come back and their roots turn on, for the whole room.
        AppNetworkManager& room = AppNetworkManager::Of(gm.sceneObject()->world());
        room.ReviveEnemyGroup(-1, true);
        room.RootTopLoopEnemyGroup();
    }
    gm.ChangeState(after.next);
}

void GameStatePlayerChange::OnExit() {
    GameManager& gm = *gameManager();
    if (isWaveResultShown_) {
        isWaveResultShown_ = false;
        if (auto* ui = Ui(gm)) ui->HidePlayerChangeResult();
        gm.HideComboUI();
    }
    if (auto* cameras = Find<BattlePorts::IOpeningCameras>(gm)) {
        cameras->SetEnableAllCameras(true);
        if (gm.isDispOpening) cameras->SetCameraUpdates(true);
    }
    gm.isDispOpening = false;
    gm.isDispResult = false;
    gm.isContinueYes = false;
    auto* presentation = Find<BattlePorts::IPlayerChangePresentation>(gm);
    if (presentation) presentation->SetPlayersLowModel();
    SetActiveFieldObjects(true);
    // The turn player's character goes to its place (the flag is cleared so that the move
    // happens); it came on at the end of its change scene, or, the battle's one character, it
    // simply stands there.
    gm.isMovePlayerDefaultPosition = false;
    gm.MovePlayerDefaultPosition();
    if (auto* players = Find<BattlePorts::IOpeningPlayers>(gm); players && isSinglePlayer_) players->PlayMyPlayerWait();
    gm.WaveStartCamera(false);
    // A ball left over from a wave cleared in play goes on every client; the turn player's
    // client then makes the turn's ball for the whole room.
    if (auto* balls = BallManager::Instance(); balls && balls->Count() > 0) balls->DestroyAll();
    gm.CreateTurnBall();
    if (presentation) presentation->SetVisibleEnemyTargetMarkers(true);
    if (isChangeEventStarted_) {
        if (auto* event = Find<BattlePorts::IPlayerChangeEvent>(gm)) event->EndPlayerChangeEvent();
        isChangeEventStarted_ = false;
    }
    if (auto* camera = Find<Network::Ports::IGameCamera>(gm)) camera->EndBlur(false);
    if (gm.isTutorialPlay_) ApplyTutorial();
    if (auto* ui = Ui(gm)) ui->SetVisibleMainUI(true);
    if (auto* enemies = Find<BattlePorts::IEnemyAppear>(gm)) enemies->NotifyEndPlayerChange();
    if (gm.isTutorialPlay_) NextTutorialEvent();
    AppNetworkManager::Of(gm.sceneObject()->world()).EndWaitingState(kEndBreakCutBarrier);
}

Battle::TutorialHooks::PlayerChangeTutorial GameStatePlayerChange::TutorialOfThisWave() const {
    const GameManager& gm = *gameManager();
    return Battle::TutorialHooks::PlayerChangeTutorialOf(gm.gameWaveController ? gm.gameWaveController->WaveIndex : 0);
}

void GameStatePlayerChange::ApplyTutorial() {
    GameManager& gm = *gameManager();
    const auto tutorial = TutorialOfThisWave();
    if (tutorial.removeItems) {
        if (auto* items = ObjectTypeManagers::Get(gm.sceneObject()->world(), ObjectTypeID::Item); items && ObjectManager::Instance()) {
            const auto objects = items->objects();
            for (const auto& item : objects) ObjectManager::Instance()->DestroyObject(item.get());
        }
    }
    auto* screen = Find<BattlePorts::IPerformancePresentation>(gm);
    if (screen && tutorial.showUnionVorchButton) screen->SetVisibleUnionVorchButton(true);
    if (screen && tutorial.showReturnShotButton) screen->SetVisibleReturnShotButton(true);
    if (tutorial.specialShotGauges) gm.specialShotParameter.Set(*tutorial.specialShotGauges);
}

void GameStatePlayerChange::NextTutorialEvent() {
    GameManager& gm = *gameManager();
    const auto tutorial = TutorialOfThisWave();
    auto* script = Find<Battle::TutorialScriptStandIn>(gm);
    if (script && tutorial.progress) script->tutorialProgress = *tutorial.progress;
    if (auto* balls = BallManager::Instance(); balls && tutorial.fastShotOff) balls->isFastShot = false;
    if (auto* enemies = Find<BattlePorts::IEnemyAppear>(gm); enemies && tutorial.startFormations) enemies->ActivateFormation();
}

}  // namespace Ovani
