#include "BattleDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "battle/actuator/BulletManager.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/WaveTurnStart.h"
#include "battle/player/JudgeGuideController.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/ports/WaveClearBulletCount.h"
#include "battle/standin/PresentationStandIns.h"
#include "engine/core/World.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/RememberedCast.h"
#include "engine/scene/Transform.h"
#include "framework/input/TouchParameter.h"
#include "net/ports/BattleUiPorts.h"
#include "net/ports/CharacterPorts.h"
#include "net/ports/StagePorts.h"

namespace OvaniClient {

namespace {

using Framework::Touch::TouchGesture;
using Framework::Touch::TouchParameter;
using Ovani::GameStateID;

TouchParameter Touch(TouchGesture gesture, float x, float y) {
    TouchParameter t(0, {x, y});
    t.Gesture = gesture;
    t.Position = {x, y};
    return t;
}

// Where the pull starts on the screen and how far down it goes.
constexpr float kPullX = 540.0f, kPullY = 900.0f, kPullLength = 200.0f;
constexpr float kDegrees = 3.14159265f / 180.0f;

// The script's place of the turn's serve: the battle's own turn count in a solo battle, so that a
// battle taken up again aims as the killed one would have; in a room, where the turns between are
// the others', the member's own serves (`serves`).
int ScriptEntry(const Ovani::GameManager& director, int serves) {
    if (director.IsMulti()) return serves;
    return static_cast<int>(std::min<uint32_t>(director.turnIndex, INT32_MAX));
}

}  // namespace

BattleDriver::BattleDriver(Engine::World& world, BattleScript script) : world_(world), script_(std::move(script)) {}

BattleDriver::~BattleDriver() {
    if (Ovani::GameManager* director = director_.get()) director->OnChangeState -= listener_;
}

Ovani::GameManager* BattleDriver::Director() const {
    Engine::World::Scope scope(world_);
    return Ovani::GameManager::Instance();
}

void BattleDriver::BeforeFrame() {
    Engine::World::Scope scope(world_);
    Ovani::GameManager* director = Ovani::GameManager::Instance();
    if (!director || !director->isResourcesLoaded) return;
    Listen(*director);
    if (script_.waveClearBulletCount) world_.Get<Ovani::Battle::Ports::WaveClearBulletCount>().isWaveClearBulletCount = true;
    if (!continuesHandedOver_) {
        // The battle screen asks each continue question once and takes the answers in order.
        if (auto* screen = dynamic_cast<Ovani::Battle::BattleUiRecorder*>(world_.Find<Ovani::Network::Ports::IBattleUI>())) {
            screen->continueAnswers = script_.continueAnswers;
        }
        continuesHandedOver_ = true;
    }
    Serve(*director);
    if (script_.unionVorchWhenCharged) UnionVorch(*director);
    if (script_.returnShotWhenCharged) ReturnShot(*director);
    if (!script_.swingAtSpecialBalls.empty()) SwingAtSpecialShot(*director);
    if (script_.swingJust) SwingJust(*director);
    if (script_.tapMeteorTargets) TapMeteorTargets(*director);
}

bool BattleDriver::IsWaveTurnFrom(const Ovani::GameManager& director, int turn) const {
    const uint32_t waveStart = world_.Get<Ovani::WaveTurnStart>().turnIndex;
    const uint32_t waveTurn = director.turnIndex >= waveStart ? director.turnIndex - waveStart : 0;
    return waveTurn >= static_cast<uint32_t>(std::max(turn, 0));
}

void BattleDriver::UnionVorch(Ovani::GameManager& director) {
    // The room's start empties the gauge on every client; until it has come back, the button is
    // not tapped again.
    if (!director.unionVorchParameter.IsChargeMax()) {
        unionVorchTapped_ = false;
        return;
    }
    if (!IsWaveTurnFrom(director, script_.unionVorchFromWaveTurn)) return;
    // Only with the ball in play, as a player taps it: the play has started on every client. A
    // skill panel's pickup takes the button away until it ends.
    if (director.CurrentState() != GameStateID::Play || director.isGetSkillItem()) return;
    if (!unionVorchTapped_) unionVorchTapped_ = director.RequestUnionVorch();
}

void BattleDriver::ReturnShot(Ovani::GameManager& director) {
    if (director.CurrentState() != GameStateID::Play || !director.IsMyTurn()) {
        playFrames_ = 0;
        // A new serve may be called back again, unless the return shot itself gave it.
        if (director.CurrentState() == GameStateID::ServiceShot) returnShotTapped_ = director.isAfterReturnShot();
        return;
    }
    if (returnShotTapped_ || ++playFrames_ < script_.returnShotPlayFrames) return;
    // The button is away while a skill panel's pickup runs, and full again only with the gauge.
    if (director.isGetSkillItem() || director.GetBulletTimeRate() < 1.0f) return;
    returnShotTapped_ = director.RequestReturnShot();
    if (returnShotTapped_) ++returnShots_;
}

void BattleDriver::SwingAtSpecialShot(Ovani::GameManager& director) {
    if (director.CurrentState() != GameStateID::Play || !director.IsMyTurn()) {
        specialPlayFrames_ = 0;
        specialSwung_ = false;
        return;
    }
    auto* players = world_.Find<Ovani::Network::Ports::IPlayerManager>();
    auto* balls = Ovani::BallManager::Instance();
    auto* player = players ? Engine::ComponentCast<Ovani::PlayerBaseController>(players->myPlayerController()) : nullptr;
    if (specialSwung_ || !player || !balls) return;
    const auto controlled = balls->ControlBallsNow();
    const auto& skills = script_.swingAtSpecialBalls;
    const bool special = std::any_of(controlled.begin(), controlled.end(), [&skills](const Ovani::BallBaseController* ball) {
        return std::find(skills.begin(), skills.end(), ball->ballSkillID) != skills.end();
    });
    if (!special || ++specialPlayFrames_ < script_.specialSwingFrames) return;
    // A racket still locked by the serve would play the swing and return nothing: it waits.
    if (!player->IsShotReturnOK()) return;
    Swing(*player);
    specialSwung_ = true;
    ++specialSwings_;
}

void BattleDriver::Swing(Ovani::PlayerBaseController& player) {
    // A tap where the pull starts: the racket judges the balls in reach, or swings at nothing.
    player.OnTouchEvent(Touch(TouchGesture::Began, kPullX, kPullY));
    player.OnTouchEvent(Touch(TouchGesture::Tap, kPullX, kPullY));
}

void BattleDriver::TapMeteorTargets(Ovani::GameManager& director) {
    Ovani::BulletManager* bullets = Ovani::BulletManager::Of(world_);
    if (!bullets || !bullets->IsTouchEnabled || !director.IsMyTurn()) {
        meteorTapWait_ = 0;
        return;
    }
    if (meteorTapWait_++ < script_.meteorTapFrames) return;
    meteorTapWait_ = 0;
    const Engine::Camera* camera = nullptr;
    for (const Engine::Camera* c : Engine::Camera::allCameras()) {
        if (c->CompareTag("GameCamera")) camera = c;
    }
    if (!camera) camera = Engine::Camera::main();
    if (!camera || camera->pixelWidth() <= 0 || camera->pixelHeight() <= 0) return;
    Engine::Vector3 target(0, 0, 6);
    if (const Ovani::Battle::EnemyManager* enemies = Ovani::Battle::EnemyManager::Of(world_)) {
        std::vector<Ovani::Battle::EnemyBaseController*> alive;
        for (auto* e : enemies->Lists()) {
            if (e && !e->IsLifeZero() && !e->IsDisAppeared()) alive.push_back(e);
        }
        if (!alive.empty()) target = alive[static_cast<size_t>(meteorTaps_) % alive.size()]->position();
    }
    // The enemy's point on the screen, as a finger would tap it.
    const Engine::Vector3 onCamera = camera->WorldToScreenPoint(target);
    const float sx = static_cast<float>(Engine::Screen::width()) / static_cast<float>(camera->pixelWidth());
    const float sy = static_cast<float>(Engine::Screen::height()) / static_cast<float>(camera->pixelHeight());
    TouchParameter tap = Touch(TouchGesture::Tap, onCamera.x * sx, onCamera.y * sy);
    bullets->OnTouchEvent(tap);
    ++meteorTaps_;
}

void BattleDriver::Serve(Ovani::GameManager& director) {
    if (director.CurrentState() != GameStateID::ServiceShot || !director.IsMyTurn()) {
        servedThisShot_ = false;
        aimWait_ = 0;
        return;
    }
    Ovani::GameShotController* aim = director.gameShotController.get();
    // The floor hint unlocks the aim; the player pulls only then, and once a shot.
    if (servedThisShot_ || !aim || !aim->isActive) return;
    if (aimWait_++ < script_.aimFrames) return;
    // The serve after the union vorch's return is the same turn's again: it aims as the turn's
    // serve did and takes no place of its own in the script.
    const bool again = ballReturnedThisTurn_ && aims_ > 0;
    ballReturnedThisTurn_ = false;
    // The battle screen offers the special shot of the turn's card only.
    if (script_.specialShotWhenCharged && IsWaveTurnFrom(director, script_.specialShotFromWaveTurn)) {
        director.RequestSpecialShot(director.cardIndex());
    }
    if (again) {
        ServeAt(*aim, lastAngle_);
        return;
    }
    const int entry = ScriptEntry(director, aims_);
    float angle = script_.shotAngles.empty()
                      ? 0.0f
                      : script_.shotAngles[static_cast<size_t>(entry) % script_.shotAngles.size()];
    const int32_t wave = director.waveIndex();
    // Taken up in the middle of a wave, the wave's first serve was the killed player's.
    if (!director.IsMulti() && aims_ == 0 && director.turnIndex != world_.Get<Ovani::WaveTurnStart>().turnIndex) panelAimedWave_ = wave;
    const int32_t panelSkill = wave >= 0 && static_cast<size_t>(wave) < script_.panelSkillOfWave.size()
                                   ? script_.panelSkillOfWave[static_cast<size_t>(wave)]
                                   : 0;
    std::optional<float> toSkill = panelSkill != 0 && panelAimedWave_ != wave ? AngleToSkillPanel(panelSkill) : std::nullopt;
    if ((toSkill || script_.aimAtSkillPanel) && panelAimedWave_ != wave) {
        if (const auto toPanel = toSkill ? toSkill : AngleToSkillPanel(0)) {
            angle = *toPanel;
            panelAimedWave_ = director.waveIndex();
        }
    } else if (script_.aimAtRemainingPanels) {
        if (const auto toPanel = AngleToSkillPanel(0, entry)) angle = *toPanel;
    }
    ++aims_;
    ServeAt(*aim, angle);
}

void BattleDriver::ServeAt(Ovani::GameShotController& aim, float angle) {
    // Pulled down and to the side opposite the aim.
    const float dx = -kPullLength * std::tan(angle * kDegrees);
    TouchParameter began = Touch(TouchGesture::Began, kPullX, kPullY);
    TouchParameter drag = Touch(TouchGesture::Drag, kPullX + dx, kPullY - kPullLength);
    TouchParameter release = Touch(TouchGesture::Tap, kPullX + dx, kPullY - kPullLength);
    aim.OnTouchEvent(began);
    aim.OnTouchEvent(drag);
    aim.OnTouchEvent(release);
    lastAngle_ = angle;
    servedThisShot_ = true;
    ++shots_;
}

std::optional<float> BattleDriver::AngleToSkillPanel(int32_t skill, int inTurn) const {
    auto* items = world_.Find<Ovani::Network::Ports::IItemManager>();
    auto* players = world_.Find<Ovani::Network::Ports::IPlayerManager>();
    const auto* quest = world_.Find<Ovani::Network::Ports::IQuestData>();
    auto* player = players ? Engine::ComponentCast<Ovani::PlayerBaseController>(players->myPlayerController()) : nullptr;
    if (!items || !player) return std::nullopt;
    // The panels a ball can still take (one taken, held by a sealer or only flying in is no
    // aim), in list order: those of cards with skills, or all when none has any.
    // On recycled storage, as the script asks this at many serves.
    Engine::RecycledFrames::Vector<Engine::Vector3> withSkills, others;
    thread_local std::vector<Ovani::Network::Ports::IQuestData::PlayerSkillEffectOfCard> effects;
    for (auto* panel : items->skillItemLists()) {
        const auto* object = dynamic_cast<const Ovani::ObjectBaseController*>(panel);
        if (!object || !object->isHit) continue;
        effects.clear();
        if (quest) quest->PlayerSkillEffectsOfCard(panel->cardIndex(), effects);
        // Only a panel of a card with that skill will do.
        if (skill != 0 && std::none_of(effects.begin(), effects.end(), [skill](const auto& e) { return e.behaviorType == skill; })) {
            continue;
        }
        (effects.empty() ? others : withSkills).push_back(object->transform()->position());
    }
    const auto& aims = withSkills.empty() ? others : withSkills;
    if (aims.empty()) return std::nullopt;
    const size_t pick = inTurn < 0 ? 0 : static_cast<size_t>(inTurn) % aims.size();
    const Engine::Vector3 from = player->transform()->position();
    const Engine::Vector3 to = aims[pick];
    // Straight ahead is +z; a positive angle turns the serve towards -x.
    return std::atan2(-(to.x - from.x), to.z - from.z) / kDegrees;
}

void BattleDriver::SwingJust(Ovani::GameManager& director) {
    if (director.CurrentState() != GameStateID::Play || !director.IsMyTurn()) {
        swungAt_.clear();
        return;
    }
    // The turn's serve is the last one made.
    if (!script_.swingTurns.empty() && aims_ > 0 &&
        !script_.swingTurns[static_cast<size_t>(ScriptEntry(director, aims_ - 1)) % script_.swingTurns.size()]) {
        return;
    }
    auto* players = world_.Find<Ovani::Network::Ports::IPlayerManager>();
    auto* balls = Ovani::BallManager::Instance();
    if (!players || !balls) return;
    auto* player = Engine::ComponentCast<Ovani::PlayerBaseController>(players->myPlayerController());
    // The zones the player sees are its own judge guide's.
    const Ovani::Battle::JudgeGuideController* guide = player ? player->judgeGuideController.get() : nullptr;
    if (!player || !guide) return;
    for (const Ovani::BallBaseController* ball : balls->ControlBallsNow()) {
        auto seen = std::find(swungAt_.begin(), swungAt_.end(), ball);
        const bool comingIn = ball->forward().z < 0.0f;
        if (!comingIn) {
            if (seen != swungAt_.end()) swungAt_.erase(seen);
            continue;
        }
        if (seen != swungAt_.end() || guide->GetJustDistance(ball->position()) > 0.0f) continue;
        // Just after the serve the racket is still locked: a swing then returns nothing, so the
        // player waits for it while the ball is in the zone.
        if (!player->IsShotReturnOK()) continue;
        Swing(*player);
        swungAt_.push_back(ball);
        ++swings_;
        if (player->attackJudgeID == Ovani::JudgeID::Just) ++justSwings_;
    }
}

void BattleDriver::Listen(Ovani::GameManager& director) {
    if (director_.get() == &director) return;
    if (Ovani::GameManager* old = director_.get()) old->OnChangeState -= listener_;
    director_ = &director;
    listener_ = Engine::Delegate<void(GameStateID)>([this](GameStateID state) { Record(state); });
    director.OnChangeState += listener_;
    // The machine's own state: the director's copy follows it only at its next update.
    Record(director.stateMachine.GetCurrentState());
}

void BattleDriver::Record(GameStateID state) {
    if (state == GameStateID::Invalid || (!trace_.empty() && trace_.back().state == state)) return;
    if (state == GameStateID::BallReturn) ballReturnedThisTurn_ = true;
    if (state == GameStateID::PlayerChange) ballReturnedThisTurn_ = false;
    trace_.push_back({state, frame_});
    if (onStateChange) onStateChange(trace_.back());
}

void BattleDriver::Observe(long long frame) {
    Ovani::GameManager* director = Director();
    frame_ = frame;
    if (director && director->isResourcesLoaded) Listen(*director);
    frame_ = frame + 1;
}

bool BattleDriver::IsOver() const {
    return !trace_.empty() && (trace_.back().state == GameStateID::Finish || trace_.back().state == GameStateID::Gameover);
}

bool BattleDriver::IsWon() const { return !trace_.empty() && trace_.back().state == GameStateID::Finish; }

}  // namespace OvaniClient
