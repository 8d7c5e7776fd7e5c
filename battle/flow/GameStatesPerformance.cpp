#include "battle/flow/GameStatesPerformance.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/objectpool/ObjectPoolManager.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/FieldIds.h"
#include "battle/field/ObjectManager.h"
#include "battle/field/ObjectTypeManager.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/PerformancePresentation.h"
#include "battle/flow/UnionVorchStrike.h"
#include "battle/player/CardManager.h"
#include "battle/ports/AppearPorts.h"
#include "battle/ports/SpecialMovePorts.h"
#include "battle/flow/UnionVorchStage.h"
#include "battle/skill/UnionVorchTriggerController.h"
#include "battle/standin/PresentationObjectStandIn.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/BattleUiPorts.h"
#include "net/ports/CharacterPorts.h"
#include "net/room/AppNetworkManager.h"
#include "net/room/BarrierNames.h"

namespace Ovani {

namespace Ports = Network::Ports;

namespace {

constexpr ObjectID kMeteorBall = ObjectIDs::Ball_Meteo;
constexpr ObjectID kNapalmBall = ObjectID(5);

AppNetworkManager& Room(const GameManager& gm) { return AppNetworkManager::Of(gm.sceneObject()->world()); }

Ports::IBattleUI* Screen(const GameManager& gm) { return gm.sceneObject()->world().Find<Ports::IBattleUI>(); }

std::string Barrier(std::string_view type, std::string_view member) { return BarrierName(type, member); }

// The ball return's barrier, polled every frame of the return: built once.
const std::string& BallBackBarrier() {
    static const std::string name = Barrier(BarrierTypeName::BallBackSubState, "Wait");
    return name;
}

// The barrier the union vorch's skill waits at, polled every frame of the wait: built once.
const std::string& SkillExecuteBarrier() {
    static const std::string name = Barrier(BarrierTypeName::UnionVorchPerformanceSubState, "WaitEndSkillExecute");
    return name;
}

// The tone the performances start is the director's scene tone, which the director's frame
// advances and shows.
std::function<void(float, float, float)> ToneOf(GameManager& gm) {
    return [&gm](float from, float to, float seconds) { gm.scenePresentation.InitBGTone(from, to, seconds, false); };
}

void SetPaused(GameManager& gm, ObjectTypeID type, bool paused) {
    if (auto* m = ObjectTypeManagers::Get(gm.sceneObject()->world(), type)) paused ? m->PausedAll() : m->UnPausedAll();
}

// While the meteor is awaited the turn's ball stands on the default layer and the characters on
// the event camera's; when the wait ends each goes back to its own.
void SetMeteorWaitLayers(GameManager& gm, bool waiting) {
    BallManager* balls = BallManager::Instance();
    if (BallBaseController* ball = balls ? balls->CurrentBallController() : nullptr) {
        SetLayerRecursively(ball->sceneObject(), Engine::LayerMask::NameToLayer(waiting ? "Default" : "Ball"));
    }
    if (auto* players = ObjectTypeManagers::Get(gm.sceneObject()->world(), ObjectTypeID::Player)) {
        players->SetLayerAll(Engine::LayerMask::NameToLayer(waiting ? "SkillEvent" : "Player"));
    }
    if (auto* enemies = Battle::EnemyManager::Of(gm.sceneObject()->world())) enemies->SetAllEnemyLayer(waiting ? LayerID::SkillEvent : LayerID::Enemy);
}

}  // namespace

// --- the ball's way back -----------------------------------------------------------------------

GameBallReturn::GameBallReturn(std::span<BallBaseController* const> balls, const Engine::Vector3& endPosition,
                               float moveTime, float diffxRate, float xOffset, float yOffset, bool isScale)
    : moveTime_(moveTime), isBallScale_(isScale) {
    for (BallBaseController* ball : balls) {
        if (auto* collider = ball->sphereCollider.get()) collider->set_enabled(false);
        BallParameter p;
        p.Ball = ball;
        p.StartPosition = ball->position();
        p.EndPosition = endPosition;
        const float dx = p.StartPosition.x - p.EndPosition.x;
        const float side = dx > 0 ? -(dx * diffxRate) - xOffset : xOffset - dx * diffxRate;
        p.MiddlePosition = (p.StartPosition + p.EndPosition) * 0.5f + Engine::Vector3(side, yOffset, 0.0f);
        ballParameters_.push_back(p);
    }
}

bool GameBallReturn::Update(float deltaTime) {
    elapsed_ += deltaTime;
    const float progress = moveTime_ > 0 ? Engine::Mathf::Clamp01(elapsed_ / moveTime_) : 1.0f;
    const float t = -(std::cos(Engine::Mathf::PI * progress) - 1.0f) * 0.5f;
    const bool finished = progress >= 1.0f;
    for (const BallParameter& p : ballParameters_) {
        BallBaseController* ball = p.Ball.get();
        if (!ball) continue;
        // The cubic curve through (start, middle, end, end).
        const float u = 1.0f - t;
        const Engine::Vector3 position = p.StartPosition * (u * u * u) + p.MiddlePosition * (3 * u * u * t) +
                                         p.EndPosition * (3 * u * t * t + t * t * t);
        // A ball keeps to the ground plane: the curve's lift is not the ball's to take.
        ball->transform()->set_position(Engine::Vector3(position.x, 0.0f, position.z));
        if (isBallScale_) ball->ForceDispScale(1.0f - t, true);
        if (finished) {
            if (auto* collider = ball->sphereCollider.get()) collider->set_enabled(true);
        }
    }
    return finished;
}

// --- the director's part -----------------------------------------------------------------------

void GameManager::WirePerformances() {
    GameShotController& shot = *gameShotController;
    shot.isDispSpecialShotPerformance = [this] { return isDispSpecialShotPerformance; };
    shot.specialMoveBallSkills = [this](uint32_t tableID, Engine::RecycledFrames::Vector<int32_t>& out) {
        out.clear();
        if (auto* moves = sceneObject()->world().Find<BattlePorts::ISpecialMoveData>()) moves->SpecialMoveBallSkills(tableID, out);
    };
    shot.isSpecialMoveRunning = [] {
        BallManager* balls = BallManager::Instance();
        BallBaseController* ball = balls ? balls->CurrentBallController() : nullptr;
        return ball && ball->IsSpecialMoveActive();
    };
    shot.onSpecialShot = [this](bool isGo, bool fromUIButton) { OnSpecialShotChosen(isGo, fromUIButton); };
    shot.OnSpecialShotPhase += [this] { OnShotSpecialShotPhase(); };
    // A special ball still spending its move keeps the gauge from paying for another one (the
    // return shot still pays).
    specialShotParameter.isSpecialAttackRunning = [] {
        BallManager* balls = BallManager::Instance();
        return balls && balls->registers.IsContinueSpecialAttack();
    };
    // The special-shot gauge's displays follow its charge: every card's gauge and the screen's.
    specialShotParameter.onRefresh = [this] {
        if (auto* cards = Battle::CardManager::Instance()) cards->UpdateSpecialMoveGauge(false);
        if (auto* ui = sceneObject()->world().Find<Ports::IBattleUI>()) {
            ui->UpdateSpecialShotGaugeUI(specialShotParameter.ChargeNumber, specialShotParameter.ChargeMaxNumber,
                                         specialShotParameter.IsChargeMax());
        }
    };
}

Engine::Vector3 GameManager::BallHomePosition() const {
    auto* players = sceneObject()->world().Find<Ports::IPlayerManager>();
    Ports::IPlayer* player = players ? players->myPlayerController() : nullptr;
    // A field without a turn character keeps the ball on the pull floor, under the floor hint.
    if (!player) return pullFloorPosition;
    BallManager* balls = BallManager::Instance();
    return player->position() + (balls ? balls->defaultOffset : Engine::Vector3());
}

void GameManager::OnSpecialShotChosen(bool isGo, bool fromUIButton) {
    GameShotController& shot = *gameShotController;
    Battle::PerformancePresentation::SpecialShotChosen(*this, isGo, fromUIButton);
    if (!shot.isSpecialShot()) isSpecialMoveActivated_ = false;
    BallManager* balls = BallManager::Instance();
    BallBaseController* current = balls ? balls->CurrentBallController() : nullptr;
    if (!balls || !IsMyTurn()) return;
    // The turn ball becomes the chosen ball with the life it had. Going back to the normal ball
    // when it already is one keeps it: nothing would change but its identity.
    ObjectID wanted = ObjectID::Invalid;
    if (auto* pools = Framework::Utility::ObjectPool::ObjectPoolManager::Instance()) {
        wanted = pools->GetBallObjectID(static_cast<BallSkillID>(shot.ballSkillID), 0, false);
    }
    if (wanted == ObjectID::Invalid) wanted = ObjectIDs::Ball_Normal;
    if (current && current->objectID == wanted) return;
    const int32_t life = current ? current->life() : 0;
    const float skillLife = isSpecialMoveResume ? currentBallSkillLife : (current ? current->BallSkillLife : 0.0f);
    const Engine::Vector3 at = current ? current->position() : BallHomePosition();
    balls->DestroyAll();
    CreateBallsWithPosition(0.0f, life, skillLife, at, 0.0f);
}

void GameManager::OnShotSpecialShotPhase() {
    if (!IsMyTurn() || isDispSpecialShotPerformance) return;
    BallManager* balls = BallManager::Instance();
    BallBaseController* current = balls ? balls->CurrentBallController() : nullptr;
    SpecialShotPhase phase = SpecialShotPhase::Start;
    if (!gameShotController->IsFirstSpecialShot || isSpecialMoveResume) {
        phase = SpecialShotPhase::Finish;
    } else if (!specialShotParameter.CanPay(SpecialShotCost(), false)) {
        // The gauge no longer pays for the chosen card (it was spent, or another move started
        // since the choice): the shot goes without its performance, and nothing is paid.
        Engine::Debug::LogWarning("GameManager: the special shot's cost cannot be paid; it goes without its performance");
        phase = SpecialShotPhase::Finish;
    } else if (current && current->objectID == kMeteorBall) {
        phase = SpecialShotPhase::WaitStart;
    }
    Room(*this).SpecialShotPerformance(phase);
}

void GameManager::SpecialShotPerformance(SpecialShotPhase phase) {
    // A phase that arrives before the battle has loaded has no performance to drive.
    if (!gameStateController) return;
    Battle::PerformancePresentation::SpecialShotPhaseEvent(*this, phase);
    specialShotPhase_ = phase;
    gameShotController->IsFirstSpecialShot = false;
    auto& state = static_cast<GameStateSpecialShotPerformance&>(gameStateController->GetGameState(GameStateID::SpecialShotPerformance));
    BallManager* balls = BallManager::Instance();
    switch (phase) {
        case SpecialShotPhase::Start:
        case SpecialShotPhase::WaitStart:
            isSpecialMoveActivated_ = true;
            isSpecialShotPerformance = true;
            isDispSpecialShotPerformance = true;
            isPlay_ = false;
            specialShotSkillID = gameShotController->ballSkillID;
            PauseAll();
            if (phase == SpecialShotPhase::WaitStart) SetMeteorWaitLayers(*this, true);
            ChangeState(GameStateID::SpecialShotPerformance);
            break;
        case SpecialShotPhase::Finish: {
            // A release that shows no performance comes here straight from the service shot,
            // with nothing paused.
            const bool wasPerforming = isSpecialShotPerformance || currentState == GameStateID::SpecialShotPerformance;
            isSpecialShotPerformance = false;
            specialShotSkillID = 0;
            if (balls && wasPerforming) balls->UnPausedAll();
            state.performance.OnPhase(SpecialShotPhase::Finish);
            BallBaseController* current = balls ? balls->CurrentBallController() : nullptr;
            if (isTutorialPlay_) {
                Tutorial();
            } else if (!(current && current->IsSpecialMoveActive())) {
                // A move already running leaves through its ExitShot instead.
                PlayWait();
            }
            break;
        }
        case SpecialShotPhase::WaitFinish:
            state.performance.OnPhase(SpecialShotPhase::WaitFinish);
            SetMeteorWaitLayers(*this, false);
            break;
        default: break;
    }
}

void GameManager::UpdateRecoverSpecialShot(float deltaTime) {
    if (!IsMyTurn()) return;
    BallManager* balls = BallManager::Instance();
    const float slowRate = balls ? balls->AnySlowRate() : 1.0f;
    const int32_t due = specialShotRecovery.Accrue(deltaTime, slowRate, specialShotGaugeRecoverNum);
    if (due > 0) Room(*this).AddCardChargeValue(static_cast<int32_t>(AttributeID::None), due);
}

void GameManager::FlushRecoverSpecialShot() {
    const int32_t due = specialShotRecovery.Flush();
    if (due > 0 && IsMyTurn()) Room(*this).AddCardChargeValue(static_cast<int32_t>(AttributeID::None), due);
}

int32_t GameManager::SpecialShotCost() const {
    // The card the shot was chosen from, which need not be the turn's current card.
    auto* moves = sceneObject()->world().Find<BattlePorts::ISpecialMoveData>();
    return moves ? moves->SpecialMoveCostOfCard(gameShotController->cardIndex) : 0;
}

bool GameManager::UseSpecialShot() {
    if (!gameShotController->isSpecialShot()) return true;
    // The card manager pays the chosen card's cost from the gauge and shows it on that card.
    auto* cards = Battle::CardManager::Instance();
    if (!cards) {
        Engine::Debug::LogError("GameManager: no card manager to pay the special shot; it is not made");
        return false;
    }
    const bool paid = cards->ResetSSGauge(gameShotController->cardIndex);
    specialShotParameter.Refresh();
    return paid;
}

bool GameManager::IsSpecialShotReset() const {
    return bulletTimeBallObjectID == ObjectID::Invalid || bulletTimeBallObjectID == kNapalmBall ||
           bulletTimeBallObjectID == ObjectIDs::Ball_Normal;
}

bool GameManager::IsResetSpecailShot() const {
    BallManager* balls = BallManager::Instance();
    return !balls || balls->registers.GetSpecialShotNum() == 0;
}

void GameManager::ArmSpecialShot() {
    if (!IsMyTurn()) return;
    AppNetworkManager& room = Room(*this);
    if (IsSpecialShotReset()) room.SSInfo(false, cardIndex_, false);
    if (isSpecialMoveResume) {
        // The resumed special move is armed again, its mark on the card with it.
        if (auto* ui = sceneObject()->world().Find<Ports::IBattleUI>()) ui->SetCurrentPositionSpecialShotCardIcon(true);
        room.SSInfo(true, cardIndex_, true);
    }
}

void GameManager::CancelSpecialShot(bool isShotTimeup) {
    gameShotController->SpecialShot(static_cast<uint32_t>(Battle::kNormalBallSkillTableId), cardIndex_, true, false, isShotTimeup);
}

bool GameManager::RequestSpecialShot(int32_t cardIndex) {
    if (!IsMyTurn() || isPlay_ || currentState != GameStateID::ServiceShot) return false;
    // Only the turn's card offers its special shot: the ball is made with that card's attack and
    // move, so another card's choice would mix two cards in one ball.
    if (cardIndex != cardIndex_) return false;
    auto* quest = sceneObject()->world().Find<Ports::IQuestData>();
    auto* moves = sceneObject()->world().Find<BattlePorts::ISpecialMoveData>();
    if (!quest || !moves || !quest->SpecialMoveIdOfCard(cardIndex)) return false;
    // A gauge that would refuse the payment (short, or another move running) refuses the choice.
    if (!specialShotParameter.CanPay(moves->SpecialMoveCostOfCard(cardIndex), false)) return false;
    Room(*this).SSInfo(true, cardIndex, true);
    return true;
}

float GameManager::GetBulletTimeRate() const { return specialShotParameter.CanUseGauge(returnShotUseCost) ? 1.0f : 0.0f; }

bool GameManager::RequestReturnShot() {
    if (!isPlay_ || !IsMyTurn() || isWaveClear || GetBulletTimeRate() < 1.0f) return false;
    BallManager* balls = BallManager::Instance();
    BallBaseController* ball = balls ? balls->CurrentBallController() : nullptr;
    // The return shot works on the current ball: one whose life has run out cannot come back.
    if (!ball || ball->life() == 0) return false;
    Room(*this).ReturnShotEvent();
    return true;
}

bool GameManager::RequestUnionVorch() {
    if (!isPlay_ || !IsMyTurn() || isWaveClear || !unionVorchParameter.IsChargeMax()) return false;
    BallManager* balls = BallManager::Instance();
    if (!balls || !balls->CurrentBallController()) return false;
    Room(*this).TeamSkillPerformance(true);
    return true;
}

void GameManager::ReturnShotEvent() {
    // Every client pays with the others, whatever a running special attack says.
    specialShotParameter.UseGauge(returnShotUseCost, true);
    specialShotParameter.Refresh();
    Battle::PerformancePresentation::ReturnShotEvent(*this);
    ChangeState(GameStateID::ReturnShotEvent);
}

void GameManager::ReturnShotCutin() {
    if (!gameStateController || IsMyTurn() || currentState != GameStateID::ReturnShotEvent) return;
    static_cast<GameStateReturnShotEvent&>(gameStateController->GetGameState(GameStateID::ReturnShotEvent)).RestartCutin();
}

void GameManager::UnionVorchPerformance(bool isBegin) {
    if (!isPlay_ || isSkillPerformance) return;
    if (!isBegin) {
        isPlay_ = true;
        ReturnBGM();
        return;
    }
    // The turn player's play may have been given here (isPlay_) but not yet stepped into: the
    // play's start comes once the wait's next update runs, and the vorch's event can reach this
    // client first, in the same batch as the play's. The play starts before the performance, as
    // it has on the turn player's client, or this client would skip its start for the whole
    // turn (the enemies' play notice among it) while the others have had it.
    if (stateMachine.GetCurrentState() == GameStateID::PlayWait) ChangeState(GameStateID::Play);
    isPlay_ = false;
    ChangeState(GameStateID::UnionVorchPerformance);
    isSkillPerformance = true;
    PauseAll();
}

void GameManager::CalcUnionVorchAttackPower(const std::vector<int32_t>& scores) {
    Engine::World& world = sceneObject()->world();
    Battle::UnionVorchAttackPowerController& power = unionVorchAttackPowerController;
    power = Battle::UnionVorchAttackPowerController{};
    if (const auto* quest = world.Find<Ports::IQuestData>()) {
        power.SetCards(*quest);
        power.isTutorial = quest->IsTutorial();
    }
    // The turn's member: the room's members in the order they first hold a slot (alone, 0), the
    // slots as dealt, so that a member who leaves, heard by each client at a moment of its own,
    // does not shift the members after it on some clients and not on others.
    power.turnMemberIndex = 0;
    {
        // Worked out each time the union vorch strikes: the lists are kept on the thread.
        thread_local std::vector<Api::Game::PlayerInfo> slots;
        thread_local std::vector<std::string_view> members;
        Room(*this).DealtOrder(slots);
        members.clear();
        for (const auto& slot : slots) {
            if (std::find(members.begin(), members.end(), slot.UserId) == members.end()) members.push_back(slot.UserId);
        }
        if (playerTurnIndex_ >= 0 && static_cast<size_t>(playerTurnIndex_) < slots.size()) {
            const auto it = std::find(members.begin(), members.end(), slots[static_cast<size_t>(playerTurnIndex_)].UserId);
            power.turnMemberIndex = static_cast<int32_t>(it - members.begin());
        }
    }
    const uint32_t attack = power.CalcAttackPower(scores);
    // The bullet's attack is an int: a stronger strike is held at its greatest.
    unionVorchAttackPower_ = static_cast<int32_t>(std::min<uint32_t>(attack, INT32_MAX));
    unionVorchAttributeId = power.teamAttributeId;
}

void GameManager::BallReturn(const Engine::Vector3& /*startPosition*/) {
    isPlay_ = false;
    SetPaused(*this, ObjectTypeID::Item, true);
    SetPaused(*this, ObjectTypeID::Enemy, true);
    if (BallManager* balls = BallManager::Instance()) {
        for (BallBaseController* ball : balls->ControlBallsNow()) {
            ball->speed = Engine::Vector3();
            ball->ObjectBaseController::rotationSpeed = Engine::Vector3();
            ball->ResetBallBackSpeed();
            ball->ForceDispScale(1.0f, true);
        }
    }
    ChangeState(GameStateID::BallReturn);
}

// --- SpecialShotPerformance --------------------------------------------------------------------

void GameStateSpecialShotPerformance::OnInit() {
    GameManager& gm = *gameManager();
    if (!hooked_) {
        hooked_ = true;
        auto& h = performance.hooks;
        h.startTone = ToneOf(gm);
        h.playCutin = [&gm] {
            if (auto* screen = Screen(gm)) screen->PlaySpecialMoveCutin(gm.playerTurnIndex(), gm.cardIndex());
        };
        h.cutinPlaying = [&gm] {
            auto* screen = Screen(gm);
            return screen && !screen->IsFinishSpecialMove();
        };
        h.sendPhase = [&gm](SpecialShotPhase phase) { Room(gm).SpecialShotPerformance(phase); };
    }
    performance.specialShotFadeAlpha = gm.specialShotFadeAlpha;
    gm.UseSpecialShot();
    Battle::PerformancePresentation::SpecialShotEnter(gm);
    performance.OnPhase(gm.specialShotPhase());
}

void GameStateSpecialShotPerformance::OnUpdate(float deltaTime) {
    GameManager& gm = *gameManager();
    const auto from = performance.subState();
    const auto fromPhase = performance.phase();
    performance.Update(deltaTime, gm.IsMyTurn());
    // The cut-in of a meteor has ended: the director's phase waits with the performance (the
    // contacts read it, and the meteor ball launches its bullet on it; the bullet's disappearance
    // ends the wait).
    if (performance.phase() == SpecialShotPhase::WaitLoop && gm.specialShotPhase_ == SpecialShotPhase::WaitStart) {
        gm.specialShotPhase_ = SpecialShotPhase::WaitLoop;
    }
    Battle::PerformancePresentation::SpecialShotStep(gm, from, fromPhase, performance);
}

void GameStateSpecialShotPerformance::OnExit() {
    GameManager& gm = *gameManager();
    Battle::PerformancePresentation::SpecialShotExit(gm);
    gm.UnPauseAll();
    BallManager* balls = BallManager::Instance();
    if (!balls) return;
    // The special ball leaves: the arcing kinds jump, the others fly.
    for (BallBaseController* ball : balls->ControlBallsNow()) {
        if (ball->objectID == ObjectIDs::Ball_WeaverWall || ball->objectID == kNapalmBall) {
            ball->Jump();
        } else {
            ball->Move();
        }
    }
}

// --- ReturnShotEvent ---------------------------------------------------------------------------

void GameStateReturnShotEvent::RestartCutin() {
    if (performance.hooks.startCutin) performance.hooks.startCutin();
}

void GameStateReturnShotEvent::OnInit() {
    GameManager& gm = *gameManager();
    if (!hooked_) {
        hooked_ = true;
        auto& h = performance.hooks;
        h.startTone = ToneOf(gm);
        h.moveBalls = [this](float dt) { return !gameBallReturn_ || gameBallReturn_->Update(dt); };
        h.recreateBall = [&gm](int32_t life, float skillLife, float moved) {
            BallManager* balls = BallManager::Instance();
            if (!balls) return;
            balls->DestroyAll();
            gm.CreateBalls(0.0f, life, skillLife, moved, 0);
            balls->UnPausedAll();
        };
        h.setBallLife = [](int32_t life) {
            BallManager* balls = BallManager::Instance();
            BallBaseController* ball = balls ? balls->CurrentBallController() : nullptr;
            if (!ball) return false;
            ball->SetLife(life);
            return true;
        };
        h.startCutin = [&gm] {
            if (auto* screen = Screen(gm)) screen->BeginBulletTimeCutIn(gm.playerTurnIndex());
        };
        h.isCutinPlaying = [&gm] {
            auto* screen = Screen(gm);
            return screen && screen->IsPlayingBulletCutIn();
        };
        h.sendCutin = [&gm] { Room(gm).ReturnShotCutin(); };
        h.checkShot = [&gm] { gm.CheckShot(); };
    }
    performance.returnShotUseCost = gm.returnShotUseCost;
    performance.addBulletTimeLife = gm.addBulletTimeLife;
    // A chosen special shot goes back to the normal ball once no special ball flies.
    gm.ResetSS();
    BallManager* balls = BallManager::Instance();
    BallBaseController* current = balls ? balls->CurrentBallController() : nullptr;
    gameBallReturn_.reset();
    if (balls) {
        for (BallBaseController* ball : balls->ControlBallsNow()) ball->ExitWarp();
        balls->PausedAll();
        const FieldSnapshot<BallBaseController> controlled = balls->ControlBallsNow();
        gameBallReturn_.emplace(std::span(controlled.begin(), controlled.size()), gm.BallHomePosition(), 0.5f, 0.3f, 1.0f, 1.0f, true);
    }
    performance.Init(gm.IsMyTurn(), current ? current->life() : 0, current ? current->BallSkillLife : 0.0f,
                     current ? current->MovedDistance : 0.0f);
    gm.isAfterReturnShot_ = true;
    gm.set_isPlay(false);
    gm.bulletTimeBallObjectID = current ? current->objectID : ObjectID::Invalid;
    gm.isMovePlayerDefaultPosition = false;
    gm.isCheckShot = true;
    Battle::PerformancePresentation::ReturnShotEnter(gm);
}

void GameStateReturnShotEvent::OnUpdate(float deltaTime) {
    GameManager& gm = *gameManager();
    const auto from = performance.subState();
    performance.Update(deltaTime, gm.IsMyTurn());
    Battle::PerformancePresentation::ReturnShotStep(gm, from, performance.subState());
    gm.isCheckShot = performance.isCheckShot;
}

void GameStateReturnShotEvent::OnExit() {
    GameManager& gm = *gameManager();
    Battle::PerformancePresentation::ReturnShotExit(gm);
    gm.isDispSpecialShotPerformance = false;
    gameBallReturn_.reset();
}

// --- UnionVorchPerformance ---------------------------------------------------------------------

void GameStateUnionVorchPerformance::Hook() {
    GameManager& gm = *gameManager();
    stage_.Attach(*this, gm);
    auto& h = performance.hooks;
    h.startTone = ToneOf(gm);
    // The scores make the strike's power on every client, whichever show takes them.
    h.computeAttackPower = [&gm](const std::vector<int32_t>& scores) { gm.CalcUnionVorchAttackPower(scores); };
    // What the attack does to the battle itself, whichever show plays it.
    h.removeBalls = [] {
        if (BallManager* balls = BallManager::Instance()) balls->DestroyAll();
    };
    h.bossDeadEventActive = [&gm] {
        const auto* event = gm.PresentationStandIn(GameManager::Presentation::BossDeadEvent);
        return event && event->IsActive();
    };
    h.hideItems = [] {
        if (auto* registry = ObjectManager::Instance()) registry->SetActive(ObjectTypeID::Item, false);
    };
    h.openBarrier = [&gm] { Room(gm).StartWaitingState(SkillExecuteBarrier()); };
    h.barrierReady = [&gm] { return Room(gm).IsWaitingStateReady(SkillExecuteBarrier()); };
    h.closeBarrier = [&gm] {
        Room(gm).EndWaitingState(SkillExecuteBarrier());
        Battle::UnionVorchStrike::BarrierClosed();
    };
    h.sendWaitWaveResult = [&gm] { Room(gm).WaitWaveResult(gm.waveResultBallPosition); };
    h.sendBallReturn = [&gm] { Room(gm).BallReturn(gm.BallHomePosition()); };
    Battle::UnionVorchStrike::Attach(gm, *this);
}

void GameStateUnionVorchPerformance::OnInit() {
    GameManager& gm = *gameManager();
    if (!hooked_) {
        hooked_ = true;
        Hook();
    }
    BallManager* balls = BallManager::Instance();
    BallBaseController* current = balls ? balls->CurrentBallController() : nullptr;
    gm.bulletTimeBallObjectID = current ? current->objectID : ObjectID::Invalid;
    if (current) gm.waveResultBallPosition = current->position();
    gm.ResetSS();
    gm.teamSkillGameStateId = GameStateID::Invalid;
    // The director has checked that the ball is in play. The scene darkens while the trigger's
    // cameras close in.
    const auto* trigger = Battle::UnionVorchStrike::Trigger(gm);
    const float closeInTime = trigger ? trigger->CameraMoveTime() : 0.3f;
    performance.Begin(true, gm.IsMyTurn(), current ? current->life() : 0, current ? current->BallSkillLife : 0.0f,
                      current ? current->MovedDistance : 0.0f, closeInTime);
    Battle::PerformancePresentation::UnionVorchEnter(gm);
    if (auto* enemies = gm.sceneObject()->world().Find<BattlePorts::IEnemyAppear>()) enemies->NotifyUnionVorchPerformance(true);
    Battle::UnionVorchStrike::Enter(gm, gm.waveResultBallPosition);
}

void GameStateUnionVorchPerformance::OnUpdate(float deltaTime) {
    GameManager& gm = *gameManager();
    performance.teamSkillGameStateId = gm.teamSkillGameStateId;
    const bool wasPlay = performance.isPlay;
    const auto from = performance.subState();
    performance.Update(deltaTime, gm.IsMyTurn());
    Battle::PerformancePresentation::UnionVorchStep(gm, from, performance.subState());
    Battle::UnionVorchStrike::Step(gm, deltaTime, from, performance.subState());
    // The field plays on while the union vorch's skill strikes it.
    if (performance.isPlay != wasPlay) {
        gm.set_isPlay(performance.isPlay);
        if (performance.isPlay) {
            SetPaused(gm, ObjectTypeID::Enemy, false);
            SetPaused(gm, ObjectTypeID::Placement, false);
        }
    }
}

void GameStateUnionVorchPerformance::OnExit() {
    GameManager& gm = *gameManager();
    if (gm.isPlay()) gm.set_isPlay(false);
    gm.isDispSpecialShotPerformance = false;
    // The button shows the gauge the performance emptied (and any union soul its strike took).
    gm.RefreshUnionVorchGauge();
    Battle::PerformancePresentation::UnionVorchExit(gm);
    if (auto* enemies = gm.sceneObject()->world().Find<BattlePorts::IEnemyAppear>()) enemies->NotifyUnionVorchPerformance(false);
    Battle::UnionVorchStrike::Exit(gm);
    performance.Exit();
    if (performance.hooks.closeBarrier) performance.hooks.closeBarrier();
    // A cleared wave goes straight to its result: the field is let go at once. The ball's return
    // lets it go when it has brought the ball back.
    if (gm.NextState() == GameStateID::WaitWaveResult) {
        gm.isSkillPerformance = false;
        gm.UnPauseAll();
        if (BallManager* balls = BallManager::Instance()) balls->UnPausedAll();
    }
}

// --- BallReturn --------------------------------------------------------------------------------

void GameStateBallReturn::OnInit() {
    GameManager& gm = *gameManager();
    subState_ = BallBackSubState::WaitCreateBall;
    gameBallReturn_.reset();
    auto& unionVorch =
        static_cast<GameStateUnionVorchPerformance&>(gm.gameStateController->GetGameState(GameStateID::UnionVorchPerformance));
    const auto& p = unionVorch.performance;
    gm.CreateBallsWithPosition(0.0f, p.currentBallLife, p.currentBallSkillLife, unionVorch.impactPosition, p.currentMovedDistance);
}

void GameStateBallReturn::OnUpdate(float deltaTime) {
    GameManager& gm = *gameManager();
    BallManager* balls = BallManager::Instance();
    AppNetworkManager& room = Room(gm);
    const std::string& barrier = BallBackBarrier();
    switch (subState_) {
        case BallBackSubState::WaitCreateBall:
            if (balls && balls->CurrentBallController()) subState_ = BallBackSubState::MoveBall;
            break;
        case BallBackSubState::MoveBall:
            subState_ = BallBackSubState::WaitMoveBall;
            timer_ = kWaitTime;
            if (balls) {
                const FieldSnapshot<BallBaseController> controlled = balls->ControlBallsNow();
                gameBallReturn_.emplace(std::span(controlled.begin(), controlled.size()), gm.BallHomePosition(), 0.5f, 0.3f, 1.0f, 1.0f,
                                        false);
            }
            break;
        case BallBackSubState::WaitMoveBall:
            if (gameBallReturn_ && gameBallReturn_->Update(deltaTime)) gameBallReturn_.reset();
            timer_ -= deltaTime;
            if (timer_ > 0) break;
            room.StartWaitingState(barrier);
            subState_ = BallBackSubState::Wait;
            break;
        case BallBackSubState::Wait: {
            if (!room.IsWaitingStateReady(barrier)) break;
            room.EndWaitingState(barrier);
            subState_ = BallBackSubState::Exit;
            gm.isSkillPerformance = true;
            gm.ReturnBGM();
            gm.UnPauseAll();
            gm.isAfterUnionVorch_ = true;
            if (balls) {
                balls->AddBallLifeAll(gm.addBulletTimeLife);
                balls->UnPausedAll();
            }
            if (gm.IsMyTurn()) {
                gm.isCheckShot = false;
                gm.CheckShot();
            }
            gm.isSkillPerformance = false;
            break;
        }
        case BallBackSubState::Exit: break;
    }
}

void GameStateBallReturn::OnExit() {
    GameManager& gm = *gameManager();
    Room(gm).EndWaitingState(BallBackBarrier());
    SetPaused(gm, ObjectTypeID::Item, false);
    gameBallReturn_.reset();
}

}  // namespace Ovani
