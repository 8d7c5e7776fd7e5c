/*
 * Closes a turn in one of two ways: a cleared wave pauses, sends its enemies away and reports the
 * wave result, while an uncleared one waits for the field to settle and moves the last-ball marker
 * to the next items. All clients run the states, but only the turn player sends the wave result or
 * the next state. WaitItemNextPosition has to come before ItemNextPosition, because it chooses
 * itemNextState, which the latter saves by and sends. The waits for enemies and for the field are
 * capped, so a stuck object cannot hold the room.
 */
#include "battle/flow/GameStatesItemMove.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "battle/field/SpecialMoveHits.h"
#include "battle/field/ObjectBaseController.h"  // before the ball manager, which needs it whole
#include "battle/field/BallManager.h"
#include "battle/flow/BattleSuspendService.h"
#include "battle/flow/FlowRules.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameSuspend.h"
#include "battle/field/BattleSound.h"
#include "battle/ports/PlayerPresentationPorts.h"
#include "battle/ports/StageEventPorts.h"
#include "battle/ports/TurnPresentationPorts.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/utility/MathUtils.h"
#include "net/ports/EnemyPorts.h"
#include "net/ports/StagePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

namespace {
// Start, query and end of the barrier have to use the same id, hence the one name for all three.
constexpr GameStateID kWaitItemNextPositionBarrier = GameStateID::WaitItemNextPosition;
constexpr EffectID kWaveClearConfetti = EffectID(31);
constexpr EffectID kLastBallPositionGuideArrow = EffectID(29);

// The confetti of a cleared wave, on the floor (y = 0) where the bottom centre of the game
// camera's screen meets it; none without an effect manager or a game camera.
Network::Ports::IEffectItem* CreateWaveClearConfetti(Engine::World& world) {
    auto* effects = world.Find<Network::Ports::IEffectManager>();
    const auto* cameras = world.Find<BattlePorts::IBattleCameras>();
    const Engine::Camera* camera = cameras ? cameras->GameCamera() : nullptr;
    if (!effects || !camera) return nullptr;
    // Screen coordinates in pixels with y = 0 at the bottom: a camera 1080 wide gives (540, 0, 0).
    const Engine::Vector3 bottomCentre(static_cast<float>(camera->pixelWidth()) * 0.5f, 0.0f, 0.0f);
    const Engine::Vector3 at = Framework::Utility::MathUtils::GetWorldPositionOnPlaneXZ(*camera, bottomCentre, 0.0f);
    return effects->Create(kWaveClearConfetti, at, Engine::Vector3::zero(), Engine::Vector3::one(), "TransparentFX");
}
}  // namespace

// ----- the marker -----

void LastBallPositionMarkerController::NextPosition(const Engine::Vector3& position) {
    // The move starts from where the marker stands now, so a new target given in the middle of a
    // move does not make it jump back.
    startPosition_ = sceneObject()->transform()->position();
    nextPosition_ = position;
    moveTimer_ = 0.0f;
    isMovePosition_ = true;
}

void LastBallPositionMarkerController::SetPosition(const Engine::Vector3& position) {
    // Ends a running move, which would otherwise overwrite this position on the next Update.
    isMovePosition_ = false;
    sceneObject()->transform()->set_position(position);
}

// Unlike SetPosition this leaves a running move alone, so during a move the next Update puts the
// marker back on its path.
void LastBallPositionMarkerController::UpdatePosition(const Engine::Vector3& position) {
    sceneObject()->transform()->set_position(position);
}

void LastBallPositionMarkerController::SetActive(bool isActive) {
    // The object is touched only on a real change, so callers may repeat the same value freely.
    if (sceneObject()->activeSelf() != isActive) sceneObject()->SetActive(isActive);
}

bool LastBallPositionMarkerController::IsActive() const { return sceneObject()->activeSelf(); }

// Moves the marker while a move is on and turns it in either case. It runs only while the object
// is active, which the wait in ItemNextPosition has to allow for.
void LastBallPositionMarkerController::Update() {
    const float dt = Engine::Time::deltaTime();
    Engine::Transform* t = sceneObject()->transform();
    if (isMovePosition_) {
        moveTimer_ += dt;
        // A move time of zero counts as complete at once instead of dividing by zero.
        float rate = moveTime > 0.0f ? moveTimer_ / moveTime : 1.0f;
        // The rate is held at 1, so a long frame cannot carry the marker past its target, and the
        // last step lands on it.
        if (moveTimer_ >= moveTime) {
            rate = 1.0f;
            isMovePosition_ = false;
        }
        // Fast at first, slow at the end: at half the time the sine is about 0.71, so 71% of the
        // way is done.
        const float e = std::sin(rate * 3.14159265f / 2.0f);  // ease out
        t->set_position(startPosition_ + (nextPosition_ - startPosition_) * e);
    }
    t->set_rotation(t->rotation() * Engine::Quaternion::Euler({0.0f, rotationScale * dt, 0.0f}));
}

// Null when the marker's slot is empty or its object lacks the component; the callers here then go
// on without a marker.
LastBallPositionMarkerController* LastBallMarkerOf(GameManager& gm) {
    Engine::SceneObject* marker =
        gm.presentationObjects[static_cast<size_t>(GameManager::Presentation::LastBallMarker)].get();
    return marker ? marker->GetComponent<LastBallPositionMarkerController>() : nullptr;
}

// ----- WaitWaveResult -----

void GameStateWaitWaveResult::OnInit() {
    GameManager& gm = *gameManager();
    Engine::World& world = gm.sceneObject()->world();
    // Read before anything else uses it: the team skill's mark changes both the pace and the
    // length of the pause, and OnExit clears it so that it counts for this wave clear only.
    const bool duringUnionVorch = gm.teamSkillGameStateId == GameStateID::WaitWaveResult;
    // Kept as it has always been: a slower pace for the pause, which the wave-clear event sets
    // back to 1 right after this, inside the same call, so the pause runs at the normal pace.
    if (!duringUnionVorch) Engine::Time::set_timeScale(0.4f);
    // A filled timer also means that the wave result has not been sent yet.
    waitWaveResultTimer_.emplace(FlowRules::WaitWaveResultPause(duringUnionVorch, gm.WaitWaveResultTime), false, 0.0f);
    disappeared_ = false;
    confettiEffectItem_ = CreateWaveClearConfetti(world);
    // The turn is over: its guides, counters and buttons leave the screen.
    gm.SetVisibleJudgeGuide(false);
    gm.HideComboUI();
    gm.SetVisibleActionButtonUI(false);
    if (auto* screen = world.Find<BattlePorts::ITurnStartScreen>()) screen->StopScreenWarning();
    if (auto* guide = world.Find<Battle::Ports::IPlayerControlGuide>()) guide->PlayerControlGuideDragCancel();
    if (gm.IsMyTurn()) {
        if (auto* screen = world.Find<BattlePorts::IWaveClearScreen>()) screen->SetPlayerListShotMode(false);
        // The cleared wave's skill panels go with it, for the whole room.
        if (auto* items = world.Find<Network::Ports::IItemManager>()) items->RemoveSkillItemAll();
    }
    gm.CancelPlayerControl();
    Battle::PlaySE(SoundID::se_wave_clear, 1.0f);
    auto* background = world.Find<Network::Ports::IGameBackground>();
    if (Network::Ports::IBGSignature* signature = background ? background->bgSignatureController() : nullptr) {
        signature->Begin(BGSignatureID::WaveClear, false);
    }
    gm.PlayerWaveEndAction();
    if (BallManager* balls = BallManager::Instance()) balls->ClearSpecialMoveResource();
    SpecialMoveHits::Of(world).Clear();
    // A battle killed during the pause resumes with the wave result (a room or the tutorial
    // writes nothing).
    Battle::SavePlaySnapshot(gm);
}

// The other clients do nothing here and stay until the wave result reaches them.
void GameStateWaitWaveResult::OnUpdate(float deltaTime) {
    GameManager& gm = *gameManager();
    if (!gm.IsMyTurn() || !waitWaveResultTimer_) return;
    auto* enemies = gm.sceneObject()->world().Find<Network::Ports::IEnemyManager>();
    waitWaveResultTimer_->Update(deltaTime);
    if (!waitWaveResultTimer_->IsFinish()) return;
    // The first update after the pause tells the enemies to leave and starts the count at zero;
    // later updates add to it.
    if (!disappeared_) {
        disappeared_ = true;
        leaveWaited_ = 0.0f;
        if (enemies) enemies->DisappearAll();
    } else {
        leaveWaited_ += deltaTime;
    }
    // Waits until no enemy is alive, for kMostLeaveWait at most; past that the error is logged and
    // the turn goes on. Without an enemy manager the result goes out at once.
    if (enemies && enemies->HasLiveEnemies()) {
        if (leaveWaited_ < kMostLeaveWait) return;
        Engine::Debug::LogError(fmt::format("WaitWaveResult: the wave's enemies have not all left after {:.1f} s; the wave result goes out",
                                            leaveWaited_));
    }
    // Emptied before sending, so the check at the top stops later updates from sending the result
    // a second time.
    waitWaveResultTimer_.reset();
    AppNetworkManager::Of(gm.sceneObject()->world()).WaveResult(gm.waveClearTimer, gm.stageClearTimer);
}

void GameStateWaitWaveResult::OnExit() {
    gameManager()->teamSkillGameStateId = GameStateID::Invalid;
    // The pointer is dropped with the stop, so this state does not use the effect again after
    // giving it up.
    if (confettiEffectItem_) confettiEffectItem_->Stop();
    confettiEffectItem_ = nullptr;
    // As on entry: the wave result's event sets the pace back to 1 right after this.
    Engine::Time::set_timeScale(0.4f);
}

// ----- WaitItemNextPosition -----

void GameStateWaitItemNextPosition::OnInit() {
    GameManager& gm = *gameManager();
    waitItemNextPositionTimer_ = Framework::Utility::TimeController(0.5f, false, 0.0f);
    done_ = false;
    gm.PlayerWaveEndAction();
    waiting_ = false;
    reactionWaited_ = 0.0f;
    StartWaiting();
}

// Called on entry and on every update, but joins the barrier once: as soon as nothing on the field
// reacts any more, or after kMostReactionWait with an error logged.
void GameStateWaitItemNextPosition::StartWaiting() {
    GameManager& gm = *gameManager();
    if (waiting_) return;
    if (gm.IsAnyObjectStillReacting()) {
        if (reactionWaited_ < kMostReactionWait) return;
        Engine::Debug::LogError(fmt::format("WaitItemNextPosition: the field still plays out the ball after {:.1f} s; the room's barrier is joined",
                                            reactionWaited_));
    }
    waiting_ = true;
    AppNetworkManager::Of(gm.sceneObject()->world()).StartWaitingState(kWaitItemNextPositionBarrier);
}

void GameStateWaitItemNextPosition::OnUpdate(float deltaTime) {
    GameManager& gm = *gameManager();
    // Counts only the time before joining, as that is what the cap in StartWaiting measures.
    if (!waiting_) reactionWaited_ += deltaTime;
    StartWaiting();
    // Runs beside the wait for the field, not after it. If the field settles after 2 s the half
    // second is long over and only the room is waited for; if it is still at once, the timer sets
    // the shortest stay.
    waitItemNextPositionTimer_.Update(deltaTime);
    if (done_ || !waiting_ || !waitItemNextPositionTimer_.IsFinish()) return;
    if (!AppNetworkManager::Of(gm.sceneObject()->world()).IsWaitingStateReady(kWaitItemNextPositionBarrier)) return;
    // Set before the calls below, so the decision is made and the position passed on once, even if
    // the state is updated again.
    done_ = true;
    // Only the turn player decides; the others follow its event at the end of the move.
    if (gm.IsMyTurn()) gm.itemNextState = gm.deckHp->IsCheckTurnOver() ? GameStateID::Turnover : GameStateID::EnemyAttack;
    gm.ItemNextPosition(gm.lastBallPosition);
}

void GameStateWaitItemNextPosition::OnExit() {
    // Leaves the barrier however the state ends, also when the room never became ready.
    AppNetworkManager::Of(gameManager()->sceneObject()->world()).EndWaitingState(kWaitItemNextPositionBarrier);
}

// ----- ItemNextPosition -----

void GameStateItemNextPosition::OnInit() {
    GameManager& gm = *gameManager();
    subState_ = SubState::SetItemNextPosition;
    auto* items = gm.sceneObject()->world().Find<Network::Ports::IItemManager>();
    const std::vector<Engine::Vector3> next = items ? items->NextItemPositions() : std::vector<Engine::Vector3>{};
    nextItemPosition_.reset();
    effectItemControllerLastBallMoveArrow_ = nullptr;
    if (!next.empty()) {
        nextItemPosition_ = next.front();
        // Only x and z are taken, which keeps the marker on the floor: an item at (3, 1.5, -2)
        // gives (3, 0, -2). The full position stays in nextItemPosition_ for the arrow.
        const Engine::Vector3 movePosition{next.front().x, 0.0f, next.front().z};
        gm.lastBallPosition = movePosition;
        if (auto* marker = LastBallMarkerOf(gm)) marker->NextPosition(movePosition);
    }
}

// Advances one sub-state per update: arrow, marker's move, half a second of rest, then the turn
// player's message to the room.
void GameStateItemNextPosition::OnUpdate(float deltaTime) {
    GameManager& gm = *gameManager();
    switch (subState_) {
        case SubState::SetItemNextPosition:
            ShowGuideArrow();
            subState_ = SubState::WaitMoveItemNextPosition;
            return;
        case SubState::WaitMoveItemNextPosition:
            if (auto* marker = LastBallMarkerOf(gm); marker && marker->IsMovePosition()) {
                // A hidden marker does not update: it is put at the items at once rather than
                // holding the turn for ever.
                if (marker->IsActive()) return;
                marker->SetPosition(gm.lastBallPosition);
            }
            subState_ = SubState::WaitAdjustTime;
            StopGuideArrow();
            // The turn ended without a cleared wave: a battle killed from here on resumes in the
            // enemy's turn or the defeat that follows, not in the turn that was played.
            if (gm.itemNextState == GameStateID::EnemyAttack || gm.itemNextState == GameStateID::Turnover)
                Battle::SavePlaySnapshot(gm);
            itemNextPositionWaitTimer_ = Framework::Utility::TimeController(0.5f, false, 0.0f);
            return;
        case SubState::WaitAdjustTime:
            itemNextPositionWaitTimer_.Update(deltaTime);
            if (itemNextPositionWaitTimer_.IsFinished()) subState_ = SubState::SetNextState;
            return;
        case SubState::SetNextState:
            // The choice made in WaitItemNextPosition goes out as a plain integer. Other clients
            // pass to Exit without sending and wait there for the change.
            if (gm.IsMyTurn()) {
                AppNetworkManager::Of(gm.sceneObject()->world()).ExitItemNextPosition(static_cast<int32_t>(gm.itemNextState));
            }
            // From here on updates do nothing, so the message is sent once.
            subState_ = SubState::Exit;
            return;
        case SubState::Exit: return;
    }
}

void GameStateItemNextPosition::ShowGuideArrow() {
    GameManager& gm = *gameManager();
    Engine::World& world = gm.sceneObject()->world();
    const auto* items = world.Find<Network::Ports::IItemManager>();
    auto* effects = world.Find<Network::Ports::IEffectManager>();
    const BallManager* balls = BallManager::Instance();
    // The arrow is shown only when the ball ended out of range. Each missing part also means no
    // arrow, and nextItemPosition_ must be filled before it is read below.
    if (!items || !effects || !balls || !nextItemPosition_ || !items->IsLastBallPositionOutOfRange()) return;
    // Taken from the ball manager, because OnInit has already moved gm.lastBallPosition to the
    // items.
    const Engine::Vector3 from = balls->lastPosition;
    const Engine::Vector3 direction = (*nextItemPosition_ - from).normalized();
    // The turn about the vertical axis in degrees, counted from +z towards +x: a direction of (0,
    // 0, 1) gives 0 and (1, 0, 0) gives 90. The height difference plays no part.
    const float angle = std::atan2(direction.x, direction.z) * 57.29578f;
    effectItemControllerLastBallMoveArrow_ = effects->Create(kLastBallPositionGuideArrow, from + Engine::Vector3(0.0f, 0.2f, 0.0f),
                                                             Engine::Vector3(0.0f, angle, 0.0f), Engine::Vector3::one(),
                                                             "TransparentFX");
}

void GameStateItemNextPosition::StopGuideArrow() {
    // Stopped, not cut off: the arrow fades out as its effect does.
    if (effectItemControllerLastBallMoveArrow_) effectItemControllerLastBallMoveArrow_->Stop();
    // Cleared so that a second call does nothing: the arrow is stopped after the move and again in
    // OnExit.
    effectItemControllerLastBallMoveArrow_ = nullptr;
}

// Needed when the state is left while the marker is still moving, as the arrow would otherwise not
// be stopped.
void GameStateItemNextPosition::OnExit() { StopGuideArrow(); }

}  // namespace Ovani
