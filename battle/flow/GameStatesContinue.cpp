#include "battle/flow/GameStatesContinue.h"

#include <memory>

#include "app/AppSoundManager.h"
#include "app/scene/TransitionManager.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/FieldIds.h"
#include "battle/field/ObjectTypeManager.h"
#include "battle/field/BallManager.h"
#include "battle/flow/BattleGameRequests.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameStatesItemMove.h"
#include "battle/flow/GameSuspend.h"
#include "battle/flow/GameTurnOrder.h"
#include "battle/ports/OpeningPorts.h"
#include "battle/ports/TurnPresentationPorts.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/field/BattleSound.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/BattleUiPorts.h"
#include "net/ports/EnemyPorts.h"
#include "net/ports/StagePorts.h"
#include "net/room/AppNetworkManager.h"
#include "pipeline/RequestBase.h"

namespace Ovani {

namespace {

Network::Ports::IBattleUI* Ui(GameManager& gm) { return gm.sceneObject()->world().Find<Network::Ports::IBattleUI>(); }
AppNetworkManager& Room(GameManager& gm) { return AppNetworkManager::Of(gm.sceneObject()->world()); }

// Through the battle's sound port, as every sound of the battle.
void PlaySe(SoundID id) { Battle::PlaySE(id, 1.0f); }
void PlayBgs(SoundID id) { Battle::PlayBgs(id, 1.0f); }

Engine::Task<bool> SendRetire() { return Battle::BattleGameRequests::Of(Engine::World::Current()).Retire(); }
Engine::Task<ContinuePayment> SendContinue() { return Battle::BattleGameRequests::Of(Engine::World::Current()).Continue(); }

template <class I>
I* Find(GameManager& gm) {
    return gm.sceneObject()->world().Find<I>();
}

// The items go to the event camera's layer under the defeat, and back to their own after it.
void SetItemLayer(GameManager& gm, const char* layerName) {
    if (auto* items = ObjectTypeManagers::Get(gm.sceneObject()->world(), ObjectTypeID::Item)) {
        items->SetLayerAll(Engine::LayerMask::NameToLayer(layerName));
    }
}

}  // namespace

ContinuePayment ContinuePaymentOf(const Network::GameRequestCore& request) {
    if (request.IsSucceeded() && request.Status == ErrorStatus::Success) return ContinuePayment::Paid;
    return request.Status ? ContinuePayment::Refused : ContinuePayment::Failed;
}

// ----- Turnover -----

void GameStateTurnover::OnInit() {
    GameManager& gm = *gameManager();
    gm.set_isPlay(false);
    continueSent_ = false;
    // The game-over camera looks on, the character falls and the screen shows the defeat.
    gm.SetActiveGameOverCamera(true);
    SwitchTurnoverCamera();
    if (auto* players = Find<BattlePorts::IOpeningPlayers>(gm)) players->PlayMyPlayerDead();
    SetItemLayer(gm, "SkillEvent");
    if (auto* ui = Ui(gm)) {
        ui->ShowYouLose();
        ui->SetVisibleForGameCameraUI(false);
    }
    PlaySe(SoundID::se_lose);
    PlayBgs(SoundID::bgs_stadium_aud_bad);
    gm.ClearBall();
}

void GameStateTurnover::SwitchTurnoverCamera() {
    GameManager& gm = *gameManager();
    // The stage's game-over camera; the look-at camera on the character is the camera
    // manager's, which the stand-in does not have.
    if (auto* cameras = Find<BattlePorts::ITurnCameras>(gm)) cameras->SetActiveGameOverCamera(true);
}

void GameStateTurnover::OnUpdate(float /*deltaTime*/) {
    GameManager& gm = *gameManager();
    if (continueSent_ || !gm.IsMyTurn()) return;
    auto* ui = Ui(gm);
    if (ui && ui->IsPlayingYouLose()) return;
    continueSent_ = true;
    Room(gm).Continue();
}

void GameStateTurnover::OnExit() {
    if (auto* ui = Ui(*gameManager())) ui->HideYouLose();
}

// ----- Continue -----

void GameStateContinue::OnInit() {
    GameManager& gm = *gameManager();
    auto* ui = Ui(gm);
    role_ = FlowRules::ContinueRoleOf(gm.IsMulti(), gm.IsHost());
    answered_ = false;
    saveFlag_ = false;
    if (role_ == FlowRules::ContinueRole::WaitForHost) {
        ++question_;
        if (ui) ui->ShowContinueWait();
        return;
    }
    AskQuestion();
}

void GameStateContinue::AskQuestion() {
    const uint32_t question = ++question_;
    // A stale answer of an earlier question must not decide this one.
    auto onAnswer = [this, question](bool yes) { OnContinueClickEvent(yes, question); };
    if (auto* ui = Ui(*gameManager())) {
        if (role_ == FlowRules::ContinueRole::AskRoom) {
            ui->ShowContinueMulti(onAnswer);
        } else {
            ui->ShowContinueSolo(onAnswer);
        }
    }
    isContinueClick_ = false;
}

void GameStateContinue::OnContinueClickEvent(bool bYes, uint32_t question) {
    if (question != question_ || paying_) return;
    if (bYes) {
        PayThenAnswer(question).Forget("[Battle] continue");
        return;
    }
    isContinueClick_ = true;
    isContinueYes_ = false;
}

Engine::Task<void> GameStateContinue::PayThenAnswer(uint32_t question) {
    GameManager& gm = *gameManager();
    const Engine::Ref<GameManager> director(&gm);
    BattleFlowServices& services = gm.sceneObject()->world().Get<BattleFlowServices>();
    // Kept apart from the await: a conditional inside it would make both tasks here.
    auto pay = services.continueGame ? services.continueGame : SendContinue;
    paying_ = true;
    const ContinuePayment payment = co_await pay();
    if (!director) co_return;  // the battle went while the request ran
    paying_ = false;
    if (question != question_ || director->CurrentState() != GameStateID::Continue) co_return;
    if (payment == ContinuePayment::Paid) {
        isContinueClick_ = true;
        isContinueYes_ = true;
        co_return;
    }
    // Nothing was paid, so nothing is continued: the player is asked again (and may give up).
    static constexpr const char* kWhy[] = {"", "the game API refused it", "the crystals do not cover it",
                                           "the request got no answer"};
    Engine::Debug::LogWarning(std::string("[Battle] the continue was not paid for: ") + kWhy[static_cast<int>(payment)]);
    AskQuestion();
}

void GameStateContinue::OnUpdate(float /*deltaTime*/) {
    // The open question is a save point of its own: a battle killed while it waits comes back
    // to it, not to the turn that was lost.
    if (!saveFlag_ && role_ != FlowRules::ContinueRole::WaitForHost) {
        saveFlag_ = true;
        Battle::SavePlaySnapshot(*gameManager());
    }
    if (answered_) return;
    switch (FlowRules::AnswerOf(role_, isContinueClick_, isContinueYes_)) {
        case FlowRules::ContinueAnswer::None: return;
        case FlowRules::ContinueAnswer::ContinueYes:
            answered_ = true;
            Room(*gameManager()).ContinueYes();
            return;
        case FlowRules::ContinueAnswer::Gameover:
            answered_ = true;
            Room(*gameManager()).Gameover();
            return;
    }
}

void GameStateContinue::OnExit() {
    SetItemLayer(*gameManager(), "Item");
    if (role_ == FlowRules::ContinueRole::WaitForHost) {
        if (auto* ui = Ui(*gameManager())) ui->HideContinueWait();
    }
    isContinueClick_ = false;
}

// ----- ContinueYes -----

void GameStateContinueYes::OnInit() {
    GameManager& gm = *gameManager();
    isFinishPlayerChange_ = false;
    tone_ = GameSceneTone();
    // The skills that rode on the lost turn's ball do not come back with the continue.
    if (auto* balls = BallManager::Instance()) balls->ClearSkill();
    tone_.InitBGTone(gm.continueFadeRate, 1.0f, 0.3f, false);
    isSaveData_ = false;
}

void GameStateContinueYes::OnUpdate(float deltaTime) {
    GameManager& gm = *gameManager();
    // Killed during the fade, the battle comes back to the restored deck without counting the
    // continue again.
    if (!isSaveData_) {
        isSaveData_ = true;
        Battle::SavePlaySnapshot(gm);
    }
    const bool faded = tone_.UpdateBGTone(deltaTime);
    gm.filterColor = tone_.filterColor();
    if (!faded || isFinishPlayerChange_) return;
    isFinishPlayerChange_ = true;
    gm.isContinueYes = true;
    gm.IncTurnIndex();
    // The next turn starts with the wave's time and turns given out again.
    gm.turnOrder->SetWaveTime();
    gm.turnOrder->SetWaveTurn();
    gm.CheckPlayerChange(true);
}

void GameStateContinueYes::OnExit() {
    GameManager& gm = *gameManager();
    if (auto* marker = LastBallMarkerOf(gm)) marker->SetActive(true);
    gm.SwitchGameCamera();
    if (auto* ui = Ui(gm)) {
        ui->SetCurrentPositionSpecialShotCardIcon(false);
        ui->HideSpecialShotCardGauge();
        ui->SetVisibleMainUI(true);
    }
}

// ----- Gameover -----

Engine::Task<void> GameStateGameover::RequestGameRetire(Engine::World& world) {
    BattleFlowServices& services = world.Get<BattleFlowServices>();
    // Kept apart from the await: a conditional inside it would make both tasks here.
    const bool hooked = static_cast<bool>(services.retireGame);
    auto retire = hooked ? services.retireGame : SendRetire;
    const bool retired = co_await retire();
    if (!retired) {
        // The game stays on the server: keep what a later resume or a retry needs.
        Engine::Debug::LogWarning("[Battle] the retire request failed; the game data and suspend files are kept");
        co_return;
    }
    // The game API's own retire forgot the game where its answer landed.
    if (!hooked) co_return;
    co_await Utility::UserDataManager::Instance().ResetGameData();
    if (services.deleteSuspendFiles) services.deleteSuspendFiles();
}

void GameStateGameover::OnInit() {
    GameManager& gm = *gameManager();
    flag_ = false;
    if (auto* ui = Ui(gm)) {
        ui->SetVisibleMainUI(false);
        ui->ShowGameOver();
    }
    // The room's game is over: members leaving from here on are no lost room to pause for.
    Room(gm).OnGameEnd();
    PlaySe(SoundID::se_game_over);
    // Kept as it has always been: the way out does not wait for the retire request, which goes
    // on by itself; the files are deleted only after it has succeeded.
    retireEnded_ = false;
    RetireAndMark(Engine::Ref<GameManager>(&gm), this, &gm.sceneObject()->world()).Forget("[Battle] retire");
}

Engine::Task<void> GameStateGameover::RetireAndMark(Engine::Ref<GameManager> director, GameStateGameover* self,
                                                    Engine::World* world) {
    // The retire outlives the scene when its answer is slow: the state goes with the director,
    // so it is marked only while the director is alive. Marked ended even when the retire
    // throws, so nothing waits on it for ever.
    try {
        co_await RequestGameRetire(*world);
    } catch (...) {
        if (director) self->retireEnded_ = true;
        throw;
    }
    if (director) self->retireEnded_ = true;
}

void GameStateGameover::OnUpdate(float /*deltaTime*/) {
    GameManager& gm = *gameManager();
    if (flag_) return;
    auto* ui = Ui(gm);
    if (ui && ui->IsPlayingGameOver()) return;
    flag_ = true;
    BattleFlowServices& services = gm.sceneObject()->world().Get<BattleFlowServices>();
    if (services.transitionOutGame) {
        services.transitionOutGame();
    } else if (auto* transition = TransitionManager::Instance()) {
        transition->TransitionOutGameScene();
    }
}

void GameStateGameover::OnExit() {
    if (auto* ui = Ui(*gameManager())) ui->HideGameOver();
}

}  // namespace Ovani
