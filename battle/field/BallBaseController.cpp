/*
 * Carries a ball through its life on the field: serve, flight, obstacles, warps, special-move
 * time, death and return to its pool. UpdateObject runs the frame's work on life, skill time and
 * warp, while FixedUpdateObject steps speed and obstacles and then checks the pose; they share the
 * ball's flags, timers and speed factors. The client whose turn it is decides and reports through
 * the room, and the others follow by the interpolator and OnUpdateParameters. Since balls are
 * reused, Initialize must clear what the last flight left, and Release must give back effects,
 * register entries and the marker.
 */
#include "battle/field/BallBaseController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "battle/field/BallManager.h"
#include "battle/field/SpecialMoveHits.h"
#include "battle/field/EnemyDamageRules.h"
#include "battle/field/ObjectManager.h"
#include "battle/ports/BallAbilityPorts.h"
#include "battle/ports/StageEventPorts.h"
#include "engine/core/Coverage.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "framework/curves/EasingLerps.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/BattleUiPorts.h"
#include "net/ports/CharacterPorts.h"
#include "net/ports/SkillPorts.h"
#include "net/ports/StagePorts.h"
#include "net/room/AppNetworkManager.h"
#include "net/room/events/EventRecords.h"

namespace Ovani {

using Engine::Debug;
using Engine::Mathf;
using Engine::Vector3;
namespace Ports = Network::Ports;

namespace {

// Null in a world without a battle UI, so callers test it.
Ports::IBattleUI* Ui(const Engine::Component& c) { return c.sceneObject()->world().Find<Ports::IBattleUI>(); }

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The mark a slowed ball carries.
constexpr EffectID kSlowedBallMarkEffect = EffectID(71);

// The children of a ball's template that make its lists.
constexpr std::string_view kStopHidePrefix = "glow";
constexpr std::string_view kTransfixHidePrefix = "transfix";

// The markers of the balls back in their pools, each kept out of sight under its own ball until
// that ball is taken again: a ball's return and its next serve then make and destroy no marker.
struct ParkedBallMarkers {
    // The ball's address serves as a key and is not followed here. The marker is held by a Ref,
    // which Take tests before it hands the marker out.
    Engine::RecycledFrames::Vector<std::pair<const BallBaseController*, Engine::Ref<Engine::SceneObject>>> parked;

    void Park(const BallBaseController& ball, Engine::SceneObject& marker) {
        marker.SetActive(false);
        parked.emplace_back(&ball, Engine::Ref<Engine::SceneObject>(&marker));
    }
    // The ball's parked marker, still under `parent`, or null; either way the ball's entry goes.
    Engine::SceneObject* Take(const BallBaseController& ball, const Engine::SceneObject* parent) {
        for (size_t i = 0; i < parked.size(); ++i) {
            if (parked[i].first != &ball) continue;
            Engine::SceneObject* marker = parked[i].second.get();
            // The last entry fills the gap, as the order of entries has no meaning. The marker was
            // read out first because this overwrites its slot.
            parked[i] = std::move(parked.back());
            parked.pop_back();
            // A marker that is gone, on its way out or under another parent is refused, and the
            // caller makes a new one. A null parent, as OnDestroy passes, just drops the entry.
            return marker && !marker->isDestroying() && marker->parent() == parent ? marker : nullptr;
        }
        return nullptr;
    }
};

}  // namespace

BallBaseController::BallBaseController() = default;
BallBaseController::~BallBaseController() = default;

BallManager* BallBaseController::ballManager() const { return BallManager::Instance(); }

Vector3 BallBaseController::eulerAngles() const { return transform()->eulerAngles(); }

// --- lifecycle ---------------------------------------------------------------------------------

void BallBaseController::Awake() {
    ObjectBaseController::Awake();
    // Parts that are already set stay; a missing one is looked up by its name among the children,
    // and it may still be null afterwards, which is why later code tests each part.
    if (!sphere.get()) sphere = sceneObject()->FindChild("sphere");
    if (!sphereCollider.get() && sphere.get()) sphereCollider = sphere->GetComponent<Engine::SphereCollider>();
    if (!parentRoot.get()) parentRoot = sceneObject()->FindChild("parentRoot");
    FindTemplateLists();
    // Needs parentRoot from the lookups above, since the marker hangs under it.
    CreateMarkerEffect();
    // The turn player's client moves its ball itself, so samples from the room are refused there.
    // Without a director they are accepted.
    interpolator.acceptsSamples = [this] {
        auto* director = GameManager();
        return !(director && director->IsMyTurn());
    };
    interpolator.onPosition = [this](const Vector3& p) { OnUpdatePosition(p); };
    interpolator.localTime = [this] { return sceneObject()->world().Get<Engine::FrameClock>().realtimeSinceStartup(); };
    ForceDispScale(0.0f, false);
    SetColliderSize(0.4f);
    speedPower = 0.0f;
    ApplySphereTrigger();
    ResetForFlight();
    lastValidPosition = position();
}

void BallBaseController::ResetForFlight() {
    // A ball taken again from its pool has not spent its life: its last life's mark would hold the
    // enemies' skill timers through this flight. The turn player's flight clears the mark as it
    // starts, but another client's copy never starts a flight of its own, so it goes here.
    ClearBallFlags(Flag(BallFlags::Finish) | Flag(BallFlags::BuzzerBeater));
    // Read before the UpdateLifeUI call below, which divides by it.
    if (BallManager* balls = ballManager()) decLife = balls->decLife;
    // A ball taken again from its pool starts at full speed and height, not slowed and sunk as its
    // last life left it: that life may have been another client's ball, counted down here at this
    // client's own pace, and a new flight's first steps run before its own life is counted. Nor
    // does its first step go the way its last one went.
    if (sphere.get()) sphere->transform()->set_localPosition(Vector3(0.0f, defaultHeightOffset, 0.0f));
    decelerationRate = 1.0f;
    stopDecelerationRate = 1.0f;
    speed = Vector3();
    UpdateLifeUI(1.0f, ObjectBaseController::life);
    markerPlaying = false;
    markerScale = Vector3(0.0f, 0.0f, 1.0f);
    isReturnBall = false;
    decelerationBallSlowSpeedRate = 1.0f;
    ballBuffLists = BallBuffLists{};
}

void BallBaseController::Start() {
    ObjectBaseController::Start();
    SetMarkerColor();
    ResetJudge();
    beforeLifeSecond = lifeSecond;
    // Whole seconds left, rounded up: a life of 4500 at a decLife of 1000 gives 5. A decLife of 0
    // gives 0 instead of a division by zero.
    lifeSecond = decLife > 0 ? static_cast<int32_t>(std::ceil(static_cast<float>(ObjectBaseController::life) / decLife)) : 0;
}

void BallBaseController::OnEnable() {
    dispScale = Vector3::one();
    // A restitution left from an earlier use would pull speedPower towards its old peak during the
    // next flight's first steps.
    accelerationTimer.reset();
    accelerationRate = 1.0f;
    accelerationSpeed = 0.0f;
}

void BallBaseController::Initialize() {
    ObjectBaseController::Initialize();
    UnPaused();
    Show();
    SetLayerRecursively(sceneObject(), Engine::LayerMask::NameToLayer("Ball"));
    ForceDispScale(0.0f, false);
    ClearObjectBaseFlags(Flag(ObjectBaseFlags::Slow));
    speedPower = 0.0f;
    windAcceleration = 0.0f;
    ClearBallFlags(Flag(BallFlags::WarpHole) | Flag(BallFlags::Warping));
    WindVelocity = Vector3();
    // The list is emptied without ExitObstacle, so what the obstacles had done to the ball is
    // undone by this method's own lines: the slow flag, the wind and the curve.
    collisionObstacleList.clear();
    if (collider()) collider()->set_enabled(true);
    SetColliderSize(0.4f);
    if (sphereCollider.get()) sphereCollider->set_enabled(true);
    ApplySphereTrigger();
    ResetForFlight();
    // Comes after SetLayerRecursively, which also reaches a marker still attached;
    // CreateMarkerEffect puts that marker back on its own layer.
    CreateMarkerEffect();
    // Colours the marker's particles, so the marker has to be made first.
    SetMarkerColor();
    ResetJudge();
    curveRate = 0.0f;
    ObjectBaseController::rotationSpeed = Vector3();
    // The old count is kept before the new one is worked out, in the same order as in UpdateLife,
    // since UpdateLifeUI compares the two.
    beforeLifeSecond = lifeSecond;
    lifeSecond = decLife > 0 ? static_cast<int32_t>(std::ceil(static_cast<float>(ObjectBaseController::life) / decLife)) : 0;
    // KeepPoseFinite falls back on this place, so it must belong to the new flight and not to the
    // last one.
    lastValidPosition = position();
}

void BallBaseController::AddObstacleHitEffect(Network::Ports::IEffectItem* effect) {
    // Null is left out here, so StopObstacleHitEffects can call each entry without a test.
    if (effect) obstacleHitEffectItems.push_back(effect);
}

void BallBaseController::StopObstacleHitEffects() {
    // The effects belong to the battle's effect service, which outlives its balls only while
    // the battle is there.
    if (DirectorIfAlive()) {
        for (Network::Ports::IEffectItem* effect : obstacleHitEffectItems) effect->Stop();
    }
    // The pointers are dropped even when the battle has gone, so none of them can be used later.
    obstacleHitEffectItems.clear();
}

void BallBaseController::KillForceTransfixEffect() {
    // Like the obstacles' effects, it is the battle's effect service's while the battle is there.
    if (forceTransfixEffect && DirectorIfAlive()) {
        if (auto* effects = sceneObject()->world().Find<Ports::IEffectManager>()) effects->Destroy(forceTransfixEffect, false, true);
    }
    forceTransfixEffect = nullptr;
}

void BallBaseController::Release() {
    ObjectBaseController::Release();
    // A ball that leaves the field in its darkened moment gives the scene and the enemies back.
    screenGuard.Lift(sceneObject()->world());
    IsScreenGuradedFlag = false;
    StopObstacleHitEffects();
    KillForceTransfixEffect();
    // The marker goes out with the ball and waits under it for the ball's next use.
    StopMarkerEffect();
    if (Engine::SceneObject* marker = markerEffect.get(); marker && !marker->isDestroying()) {
        // Particles already emitted are removed too, so none of them reappear when the marker is
        // taken for the next flight.
        if (auto* particles = marker->GetComponent<Engine::ParticleSystem>()) particles->Clear();
        sceneObject()->world().Get<ParkedBallMarkers>().Park(*this, *marker);
    }
    // With the pointer cleared, the next CreateMarkerEffect looks for the parked marker instead of
    // treating it as still attached.
    markerEffect = nullptr;
    if (auto* ui = Ui(*this)) ui->HideBallTimeGauge();
    if (BallManager* balls = ballManager()) {
        balls->RemoveTransfixCount(addTransfixCountIndex);
        balls->RemoveSpecialShot(addBallSkillIndex);
    }
    // Zero stands for no entry, as the test in UpdateBallSkillLife shows. An old index kept here
    // could later name an entry that is not this ball's.
    addTransfixCountIndex = 0;
    addBallSkillIndex = 0;
    inGameAbilityEffectList.clear();
    interpolator.Clear();
    sendPositionTimer = 0.0f;
}

// True as soon as one ability effect on the ball has a type in the given list; if either list is
// empty the answer is false.
bool BallBaseController::IsResistObstacle(const std::vector<int32_t>& abilityEffectIDs) const {
    return std::any_of(inGameAbilityEffectList.begin(), inGameAbilityEffectList.end(), [&](const BattlePorts::AbilityEffectValues& e) {
        return std::find(abilityEffectIDs.begin(), abilityEffectIDs.end(), static_cast<int32_t>(e.effectType)) != abilityEffectIDs.end();
    });
}

// Passes the same layer, fade time and darkness as ExitScreenGuard, so the two calls match as a
// pair. Change them together.
void BallBaseController::StartScreenGuard() {
    StartScreenGuardWithParam(GameEffectLayer::SpecialShot, 0.1f, DarkLevel::Middle);
}

void BallBaseController::ExitScreenGuard() {
    ExitScreenGuardWithParam(GameEffectLayer::SpecialShot, 0.1f, DarkLevel::Middle);
}

void BallBaseController::StartScreenGuardWithParam(uint32_t bitType, float fadeTime, DarkLevel darkLevel) {
    screenGuard.Start(sceneObject()->world(), {bitType, fadeTime, darkLevel});
    // Read back from the guard rather than set to true, because the guard itself decides whether
    // it is on after the call.
    IsScreenGuradedFlag = screenGuard.IsOn();
}

void BallBaseController::ExitScreenGuardWithParam(uint32_t bitType, float fadeTime, DarkLevel darkLevel) {
    screenGuard.Exit(sceneObject()->world(), {bitType, fadeTime, darkLevel});
    IsScreenGuradedFlag = screenGuard.IsOn();
}

void BallBaseController::OnDestroy() {
    DestroyMarkerEffect();
    // A parked marker goes with the ball it is under.
    if (auto* parked = sceneObject()->world().Find<ParkedBallMarkers>()) parked->Take(*this, nullptr);
    KillForceTransfixEffect();
    interpolator.Clear();
    // The callback captures this ball, so it is cut before the ball goes away.
    interpolator.onPosition = nullptr;
    StopObstacleHitEffects();
    // While the battle lives, a guard still on goes with the ball.
    if (GameManager()) screenGuard.Lift(sceneObject()->world());
    if (GameManager()) ObjectBaseController::OnDestroy();
}

// Called by both Awake and Initialize, because the turn can pass to another client between two
// flights of the same ball.
void BallBaseController::ApplySphereTrigger() {
    // Only the turn player judges the ball's contacts; elsewhere its sphere only touches.
    auto* director = GameManager();
    if (sphereCollider.get()) sphereCollider->isTrigger = !(director && director->IsMyTurn());
}

void BallBaseController::Paused() {
    ObjectBaseController::Paused();
    auto* director = GameManager();
    // UpdateObject returns early while paused, so the regular report from UpdateMove stops. This
    // one report tells the other clients where the ball stands.
    if (IsState(ObjectState::Move) && director && director->IsMyTurn()) {
        AppNetworkManager::Of(sceneObject()->world()).BallPosition(*this);
        sendPositionTimer = 0.0f;
    }
}

int32_t BallBaseController::TotalAttackPower() const {
    // The abilities' bonus, then their rate, cut to a whole number (worked out wide, saturated).
    int32_t total = attackPower;
    const Engine::SceneObject* o = sceneObject();
    // A ball without a scene object falls back on the current world. Where no world or no ability
    // service is found, the total stays the plain attack.
    const Engine::World* world = o ? &o->world() : Engine::World::CurrentOrNull();
    if (const auto* abilities = world ? world->Find<BattlePorts::IBallAbilities>() : nullptr) {
        const int64_t sum = int64_t{attackPower} + abilities->AbilityAttackPower();
        total = Engine::TruncToInt(static_cast<double>(static_cast<float>(sum) * abilities->AbilityAttackPowerRate()));
    }
    // An attack buff adds its share of the card's attack, cut to a whole number.
    if (ballBuffLists.HasBuffType(BallBuffType::AttackPower)) {
        // The share is taken from the card's attack and not from the total so far. With attack
        // 100, bonus 20 and rate 1.5 the total is 180; a buff rate of 0.5 then adds 50, for 230.
        total += static_cast<int32_t>(ballBuffLists.GetTotalAttackRate() * static_cast<float>(attackPower));
    }
    return total;
}

// --- states ------------------------------------------------------------------------------------

void BallBaseController::ChangeState(ObjectState state) {
    switch (state) {
        case ObjectState::Wait:
        case ObjectState::Move:
        case ObjectState::Jump:
        case ObjectState::Attack:
        case ObjectState::Sleep: stateMachine.SetState(state); break;
        // Goes through Dead() because a bare SetState would skip the vanish effect and the
        // clearing of the special move. States not listed here are ignored.
        case ObjectState::Dead: Dead(); break;
        default: break;
    }
}

void BallBaseController::Dead() {
    // A second call changes nothing, so the vanish effect plays once per death.
    if (IsState(ObjectState::Dead)) return;
    auto* director = GameManager();
    auto lastTurn = [director] { return director && director->remainingTurn() == 0; };
    // With no turn remaining the ball is marked finished at once. On earlier turns the mark waits
    // until the timer in UpdateDead has run out.
    if (lastTurn()) SetBallFlags(Flag(BallFlags::Finish));
    CreateVanishEffect(EffectIDs::BallTurnEnd, static_cast<SoundID>(70008));
    stateMachine.SetState(ObjectState::Dead);
    if (lastTurn()) SetBallFlags(Flag(BallFlags::Finish));
    if (BallManager* balls = ballManager()) balls->ClearSpecialMoveResource();
    SpecialMoveHits::Of(sceneObject()->world()).Clear();
}

// Kills the ball on the turn player's client and then tells the room. On another client, or
// without a director, it does nothing, so a watcher cannot end the ball by this call.
void BallBaseController::SetDead() {
    auto* director = GameManager();
    if (!director || !director->IsMyTurn()) return;
    Dead();
    AppNetworkManager::Of(sceneObject()->world()).BallState(this, ObjectState::Dead, false);
}

void BallBaseController::InitWait() { ObjectBaseController::InitWait(); }

void BallBaseController::InitDead() {
    speed = Vector3();
    deadTimer.emplace(deadTime, false, 0.0f);
}

void BallBaseController::UpdateDead(float deltaTime) {
    if (IsFinish()) return;
    ObjectBaseController::UpdateDead(deltaTime);
    // Covers a dead ball that has no timer, for example one whose InitDead did not run.
    if (!deadTimer) deadTimer.emplace(deadTime, false, 0.0f);
    deadTimer->Update(deltaTime);
    if (deadTimer->IsFinish()) {
        SetBallFlags(Flag(BallFlags::Finish));
        if (BallManager* balls = ballManager()) balls->RemoveTransfixCount(addTransfixCountIndex);
        // Zeroed together with the removal, so Release does not name the same entry again.
        addTransfixCountIndex = 0;
    }
}

void BallBaseController::InitSleep() { speed = Vector3(); }

// --- life --------------------------------------------------------------------------------------

void BallBaseController::SetLife(int32_t value) {
    ObjectBaseController::life = value;
    // lifeL is the fine count behind life, in lifeLScale parts of a unit. UpdateLife and
    // DecBallLife derive life from it, so a value written to life alone would be overwritten at
    // the next count.
    lifeL = lifeLScale * value;
}

void BallBaseController::AddBallLife(int32_t addValue) {
    auto* director = GameManager();
    // Tutorial play leaves the life as it is: here, in DecBallLife and in UpdateLife's count
    // alike.
    if (director && director->isTutorialPlay()) return;
    // Summed in 64 bits: a grant near the limit holds at it instead of wrapping the life round.
    const int64_t sum = static_cast<int64_t>(ObjectBaseController::life) + addValue;
    ObjectBaseController::life = static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    lifeL += static_cast<int64_t>(addValue) * lifeLScale;
}

void BallBaseController::DecBallLife(int32_t decValue, bool /*isBarrierDamage*/) {
    auto* director = GameManager();
    if (director && director->isTutorialPlay()) return;
    lifeL -= lifeLScale * decValue;
    // A loss that ends at exactly 0 still returns from this branch, and the next UpdateLife that
    // counts then signals the buzzer beater. A loss that goes below 0 signals it right here.
    if (lifeL >= 0) {
        ObjectBaseController::life = static_cast<int32_t>(lifeL / lifeLScale);
        return;
    }
    lifeL = 0;
    ObjectBaseController::life = 0;
    // The signal goes out once; a ball that already carries the mark is done here.
    if (IsBuzzerBeater()) return;
    if (director) director->BuzzerBeater(false);
    SetBallFlags(Flag(BallFlags::BuzzerBeater));
    if (director && director->IsMyTurn()) {
        // A single loss can take the life from any of the last seconds straight to zero, so all
        // three earlier floor counts are ended before the zero count begins.
        EndFloorCountdown(BGSignatureID::LastCount3);
        EndFloorCountdown(BGSignatureID::LastCount2);
        EndFloorCountdown(BGSignatureID::LastCount1);
        BeginFloorCountdown(BGSignatureID::LastCount0);
    }
}

// Empties life and barrier without a state change or a signal. With lifeL at 0, the next
// UpdateLife that counts sets the BuzzerBeater flag.
void BallBaseController::KillBall() {
    ballBarrier = 0;
    lifeL = 0;
    ObjectBaseController::life = 0;
}

// Takes one frame's loss off lifeL and derives the rest from it: life, the slowing and sinking at
// the end, the blink rate and the whole seconds for the UI. The early returns leave the life
// untouched, and of them only the life stop still refreshes the UI.
void BallBaseController::UpdateLife(float deltaTime) {
    auto* director = GameManager();
    if (!director || !director->isPlay()) return;
    int32_t& lifeValue = ObjectBaseController::life;
    const auto lifeRate = [this, &lifeValue] {
        // A maxlife of 0 reads as full, and life granted above the maximum is capped at 1.
        return maxlife > 0 ? Mathf::Min(static_cast<float>(lifeValue) / static_cast<float>(maxlife), 1.0f) : 1.0f;
    };
    if (director->isPlayLifeStop()) {
        UpdateLifeUI(lifeRate(), lifeValue);
        return;
    }
    if (director->isTutorialPlay()) return;
    // An active move's ball runs on its skill time alone.
    if (!skillEventCheck.IsDecBallLife()) return;
    BallManager* balls = ballManager();
    // The loss follows the ball's own pace: it shrinks by the manager's rate while a slow is on,
    // and it is zero during a hit stop, so slow motion costs the player no flight.
    float f = balls && balls->IsAnySlow() ? balls->decelerationSpeedRate : 1.0f;
    if (hitStopTimer > 0.0f) f = 0.0f;
    lifeDecRate = IsBuzzerBeater() ? 0.0f : f;
    const float perFrame = static_cast<float>(static_cast<int64_t>(decLife) * lifeLScale) * deltaTime;
    // If decLife and lifeLScale were both 1000, a step of 1/64 s at half rate would take 7812 off
    // lifeL, a little under 8 units of life. Counted in whole units, the fraction would be lost on
    // every frame.
    const auto dec = static_cast<int64_t>(std::trunc(f * perFrame));
    const int32_t lifeBefore = lifeValue;
    lifeL -= dec;
    if (lifeL < 1) {
        lifeL = 0;
        lifeValue = 0;
        // The flag is read before the next line sets it: the frame in which life runs out passes
        // false, and later frames, still at zero, pass true.
        director->BuzzerBeater(IsBuzzerBeater());
        SetBallFlags(Flag(BallFlags::BuzzerBeater));
    }
    lifeValue = static_cast<int32_t>(lifeL / lifeLScale);
    // Says that life was really taken in this frame: there was some left, and the loss came to at
    // least one part of lifeL.
    SettingBallFlags(Flag(BallFlags::LifeDuringConsumption), lifeBefore >= 1 && dec >= 1);
    const float rate = lifeRate();
    UpdateLifeRate(rate);
    // The last units of life slow the ball and let it sink.
    const float e = static_cast<float>(decelerationBeginLife - lifeValue) / static_cast<float>(decelerationBeginLife);
    // Negative while life is above decelerationBeginLife. With a begin of 2000 and 500 left, e is
    // 0.75 and the plain rate 0.25, and the sphere has come three quarters of the way from
    // defaultHeightOffset to heightOffset.
    if (e >= 0.0f) {
        decelerationRate = 1.0f - e;
        if (sphere.get()) {
            sphere->transform()->set_localPosition(Vector3(0.0f, Mathf::Lerp(heightOffset, defaultHeightOffset, 1.0f - e), 0.0f));
        }
    } else {
        decelerationRate = 1.0f;
    }
    // An ease-out curve lies above the straight line, so the ball keeps most of its speed at first
    // and loses it mainly in the last units of life.
    decelerationRate = EasingLerps::EasingLerp(EasingLerps::EasingLerpsType::Sine, EasingLerps::EasingInOutType::EaseOut,
                                               decelerationRate, 0.0f, 1.0f, 1.0f);
    // Falls from 1 to 0 over the last blinkBeginLife units and stays at 1 above them.
    blinkRate = lifeValue <= blinkBeginLife ? static_cast<float>(lifeValue) / static_cast<float>(blinkBeginLife) : 1.0f;
    // The old count has to be saved before the new one replaces it: UpdateLifeUI starts a floor
    // count only on seeing a step such as 3 to 2 between the two.
    beforeLifeSecond = lifeSecond;
    lifeSecond = decLife > 0 ? static_cast<int32_t>(std::ceil(static_cast<float>(lifeValue) / static_cast<float>(decLife))) : 0;
    UpdateBallBuff(deltaTime);
    if (!IsMultiOption()) UpdateLifeUI(rate, lifeValue);
}

void BallBaseController::UpdateLifeUI(float /*rate*/, int32_t lifeValue) {
    auto* director = GameManager();
    if (!director || !director->isPlay()) return;
    auto* ui = Ui(*this);
    // Compared in seconds: a blinkBeginLife of 3000 shows the gauge once the rounded-up count is 3
    // or less.
    if (static_cast<float>(blinkBeginLife) * 0.001f >= static_cast<float>(lifeSecond)) {
        if (ui) ui->ShowBallTimeGauge(position(), static_cast<float>(lifeValue) / static_cast<float>(decLife), 10.0f);
        if (lifeSecond != beforeLifeSecond) {
            // One floor count per second passed, and none for a jump over several.
            if (beforeLifeSecond == 4 && lifeSecond == 3) BeginFloorCountdown(BGSignatureID::LastCount3);
            if (beforeLifeSecond == 3 && lifeSecond == 2) BeginFloorCountdown(BGSignatureID::LastCount2);
            if (beforeLifeSecond == 2 && lifeSecond == 1) BeginFloorCountdown(BGSignatureID::LastCount1);
            if (beforeLifeSecond == 1 && lifeSecond == 0) BeginFloorCountdown(BGSignatureID::LastCount0);
        }
    }
    if (ui) ui->SetCurrentPositionBallTime(lifeValue);
}

// --- the room ----------------------------------------------------------------------------------

void BallBaseController::SendBallInfo(bool isCritical, float hitStopTime, bool isDispJudge, bool isHitEnemy) {
    auto* director = GameManager();
    if (!director || !director->IsMyTurn()) return;
    AppNetworkManager::Of(sceneObject()->world()).BallInfo(*this, isCritical, hitStopTime, isDispJudge, isHitEnemy);
    // A report of any kind restarts the interval, so a regular position report does not follow
    // straight after this one.
    sendPositionTimer = 0.0f;
}

void BallBaseController::OnUpdatePosition(const Vector3& p) { set_position(p); }

void BallBaseController::OnUpdateParameters(const BallParam& param) {
    auto* director = GameManager();
    // The turn player's ball is the source of these reports, so a report never overwrites it.
    if (director && director->IsMyTurn()) return;
    if (param.hitStopTime != 0.0f) {
        // The hit that stopped the ball on the turn player's client shakes this one's camera too.
        HitStopTimer(param.hitStopTime);
        Engine::World& world = sceneObject()->world();
        const BattlePorts::CameraShake shake =
            EnemyDamageRules::HitCameraShake(world.Find<BattlePorts::IEnemyHitSettings>(), param.isCritical);
        auto* cameras = world.Find<BattlePorts::ITurnCameras>();
        // A duration of 0 means that no shake is set for this kind of hit.
        if (shake.duration != 0.0f && cameras) cameras->ShakeGameCamera(shake);
    }
    transform()->set_rotation(Engine::Quaternion::Euler(param.rotation.ToVector3()));
    ObjectBaseController::rotationSpeed = param.rotSpeed.ToVector3();
    judge_ = static_cast<JudgeID>(param.judgeID);
    // A report can carry Just without isDispJudge. The judgement is then stored, but the effects
    // are not started again.
    if (judge_ == JudgeID::Just && param.isDispJudge) {
        InitTransfix();
        CreateVorchFloor(sceneObject()->world());
    }
}

void BallBaseController::CreateVorchFloor(Engine::World& world) {
    auto* players = world.Find<Ports::IPlayerManager>();
    auto* effects = world.Find<Ports::IEffectManager>();
    Ports::IPlayer* player = players ? players->myPlayerController() : nullptr;
    if (player && effects) {
        // Stands at this client's own player and not at the ball, raised by 0.2 above the player's
        // position.
        effects->Create(EffectIDs::VorchFloor, player->position() + Vector3(0.0f, 0.2f, 0.0f), Vector3(), Vector3::one(),
                        "TransparentFX");
    }
}

void BallBaseController::MissJudgeDamage() {
    if (auto* director = GameManager()) director->MissJudgeDamage();
    BallManager* balls = ballManager();
    // Set on every client alike (the event reaches them all), not sent on as a difference.
    HitStopTimer(balls ? balls->damageHitStopTime : 0.5f);
}

// Only the turn player's client sends the count, so the room gets one message and not one from
// each client.
void BallBaseController::BeginFloorCountdown(BGSignatureID id) {
    auto* director = GameManager();
    if (director && director->IsMyTurn()) AppNetworkManager::Of(sceneObject()->world()).FloorCountdown(id, true);
}

void BallBaseController::EndFloorCountdown(BGSignatureID id) {
    auto* director = GameManager();
    if (director && director->IsMyTurn()) AppNetworkManager::Of(sceneObject()->world()).FloorCountdown(id, false);
}

void BallBaseController::DecTransfixCounter() {
    auto* director = GameManager();
    if (director && director->IsMyTurn()) AppNetworkManager::Of(sceneObject()->world()).DecTransfixCounter(*this);
}

// --- the steps ---------------------------------------------------------------------------------

void BallBaseController::UpdateObject(float deltaTime) {
    interpolator.Update();
    lifeDecRate = 1.0f;
    // The scale, the slow state and the marker come before the pause test, so they keep moving
    // while the ball itself stands still.
    UpdateDispScale(deltaTime);
    UpdateBallSlow();
    UpdateMarker();
    if (isPaused) {
        // An active buff's time runs on through a pause, once the move has begun.
        if (IsSpecialMoveActive() && skillEventCheck.IsDecSkillTime()) UpdateBallSkillLife(deltaTime);
        lifeDecRate = 0.0f;
        return;
    }
    ObjectBaseController::UpdateObject(deltaTime);
    UpdateLife(deltaTime);
    UpdateBallSkillLife(deltaTime);
    if (curveDelayTimer) {
        curveDelayTimer->Update(deltaTime);
        if (curveDelayTimer->IsFinish()) {
            curveRate = curveRateTemp;
            // The turn is opposite in sign to the curve rate: a rate of 0.5 with a curveAngle of
            // 40 gives -20 around the vertical axis.
            ObjectBaseController::rotationSpeed = Vector3(0.0f, -curveRateTemp * curveAngle, 0.0f);
            curveDelayTimer.reset();
            // Watchers take the new rotation speed from this report in OnUpdateParameters; without
            // it their copies would fly straight until the next full report.
            SendBallInfo();
        }
    }
    UpdateWarpState(deltaTime);
    // The stop timer below is not counted during a warp, so what is left of the stop goes on after
    // the ball has come out.
    if (IsWarping()) return;
    if (stopTimer) {
        stopTimer->Update(deltaTime);
        if (stopTimer->IsFinish()) {
            stopTimeRate = 1.0f;
            stopTimer.reset();
        }
    }
}

void BallBaseController::FixedUpdateObject(float deltaTime) {
    // Cleared at each fixed step and set again by UpdateLife, so the flag speaks only of life
    // taken since the last fixed step.
    ClearBallFlags(Flag(BallFlags::LifeDuringConsumption));
    if (isPaused || IsWarping() || IsState(ObjectState::Jump)) return;
    // Taken before the base step, which may change the state; the speed and obstacle steps below
    // go by the state in which this tick began.
    const bool moving = IsState(ObjectState::Move);
    if (moving && accelerationTimer && !IsHitStop()) {
        // The restitution: up to its peak at half time and back to the base power.
        accelerationTimer->Update(deltaTime);
        const float t = accelerationTimer->GetRate();
        // The sine makes the speed rise and fall back. With a base power of 10 and a peak of 16 it
        // is 13 at a sixth of the time, 16 at half and 10 again at the end.
        speedPower = Mathf::Lerp(basePower, accelerationSpeed, std::sin(std::numbers::pi_v<float> * t));
        ClampSpeedPower();
        if (accelerationTimer->IsFinish()) {
            accelerationTimer.reset();
            accelerationRate = 1.0f;
            accelerationSpeed = 0.0f;
        }
    }
    ObjectBaseController::FixedUpdateObject(deltaTime);
    if (moving) UpdateSpeed(deltaTime);
    if (moving) StepObstacles(deltaTime);
    // Comes after all the steps above that can move the ball, so a bad value from any of them is
    // caught within the same tick.
    KeepPoseFinite();
    controlInvalidTimer = Mathf::Max(0.0f, controlInvalidTimer - deltaTime);
    auto* director = GameManager();
    if (director && director->IsMyTurn() && director->isPlay()) {
        auto* players = sceneObject()->world().Find<Ports::IPlayerManager>();
        Ports::IPlayer* player = players ? players->myPlayerController() : nullptr;
        // A judgement lives only while the player swings.
        if (player && (player->IsState(ObjectState::Wait) || player->IsState(ObjectState::Move))) judge_ = JudgeID::Invalid;
    }
}

// Keeps two rules for the pose: position, speed and speedPower are finite numbers, and the ball
// stays on the plane y = 0. A broken first rule brings back the last good position; a broken
// second one costs only the height.
void BallBaseController::KeepPoseFinite() {
    const Vector3 p = position();
    if (!Finite(p) || !Finite(speed) || !std::isfinite(speedPower)) {
        // A pose that is not a number would reach every client through the events: the ball goes
        // back to where it last was whole, at rest.
        Debug::LogError("Ball Positon Error " + p.ToString() + " speed" + speed.ToString());
        speed = Vector3();
        // A power that is still finite is kept, so the ball can fly on from the restored place.
        if (!std::isfinite(speedPower)) speedPower = 0.0f;
        // When even the stored place is unusable, the ball goes to the origin with its life
        // emptied, so it runs out there instead of playing on from a place it never reached.
        if (Finite(lastValidPosition)) {
            set_position(lastValidPosition);
        } else {
            set_position(Vector3());
            KillBall();
        }
        return;
    }
    // A ball at (1, 0.2, 3) is put at (1, 0, 3): the height goes, and the course over the ground
    // stays.
    if (p.y != 0.0f) {
        Debug::LogWarning("Ball Positon Error " + p.ToString() + " speed" + speed.ToString());
        set_position(Vector3(p.x, 0.0f, p.z));
    }
    // Reached only with a finite position, so the stored place is always one the ball can return
    // to.
    lastValidPosition = position();
}

void BallBaseController::InitMove() {
    ObjectBaseController::InitMove();
    // A mark left on the ball would make DecBallLife keep silent when this flight's life runs out.
    ClearBallFlags(Flag(BallFlags::BuzzerBeater));
    // Full size belongs to the flight; Awake and Initialize set 0.4 for the ball that still waits.
    SetColliderSize(1.0f);
}

void BallBaseController::UpdateMove(float deltaTime) {
    ObjectBaseController::UpdateMove(deltaTime);
    // A ball under way is shown at full size at once, without the slow growth of UpdateDispScale,
    // even if it was hidden just before.
    if (sphere.get() && speedPower != 0.0f && dispScaleRate != 1.0f) ForceDispScale(1.0f, false);
    if (stopDecelerationTimer) {
        stopDecelerationTimer->Update(deltaTime);
        stopDecelerationRate = 1.0f - stopDecelerationTimer->GetRate();
        if (stopDecelerationTimer->IsFinish()) {
            stopDecelerationTimer.reset();
            // Held at zero once the timer has gone, so the ball does not pick up speed again;
            // ResetForFlight puts the rate back to 1.
            stopDecelerationRate = 0.0f;
        }
    }
    UpdateMorph(deltaTime);
    auto* director = GameManager();
    if (director && director->IsMyTurn()) {
        sendPositionTimer += deltaTime;
        if (sendPositionTimer >= sendPositionInterval) {
            // Restarts from zero and drops the remainder, so at least one whole interval lies
            // between two regular reports.
            sendPositionTimer = 0.0f;
            AppNetworkManager::Of(sceneObject()->world()).BallPosition(*this);
        }
    }
}

void BallBaseController::ExitMove() {
    // Samples still waiting from the flight would otherwise move the ball after it has left the
    // Move state.
    interpolator.Clear();
    ObjectBaseController::ExitMove();
}

// --- presentation ------------------------------------------------------------------------------

void BallBaseController::CreateMarkerEffect() {
    // Three sources are tried in turn: the marker still attached, the one parked at Release, and
    // last a new copy of the manager's template.
    if (markerEffect.get()) {
        // A ball taken from its pool again: its layers were reset, the marker keeps its own.
        markerEffect->set_layer(Engine::LayerMask::NameToLayer("TransparentFX"));
        StopMarkerEffect();
        return;
    }
    if (!parentRoot.get()) return;
    BallManager* balls = ballManager();
    if (!balls || balls->makerEffectTemplate.empty()) return;
    Engine::SceneObject* made = nullptr;
    if (auto* parked = sceneObject()->world().Find<ParkedBallMarkers>()) {
        made = parked->Take(*this, parentRoot.get());
        // Park switched the marker off, so it has to be switched on again before it can show.
        if (made) made->SetActive(true);
    }
    if (!made) made = Engine::Instantiate(balls->makerEffectTemplate, parentRoot.get(), false);
    if (!made) return;
    made->set_layer(Engine::LayerMask::NameToLayer("TransparentFX"));
    // A parked marker still has the transform of its last use, so position, rotation and scale are
    // all set anew, for a new copy as well.
    made->transform()->set_localPosition(Vector3());
    made->transform()->set_localRotation(Engine::Quaternion::identity());
    made->transform()->set_localScale(Vector3::one());
    markerEffect = made;
    // Leaves the marker at zero width and height until UpdateMarker finds the ball far enough out
    // in z.
    StopMarkerEffect();
    sceneObject()->world().Get<Engine::Coverage>().Note(Engine::Coverage::Family::Piece, "MarkerEffect");
}

void BallBaseController::PlayMarkerEffect(float scale) {
    markerPlaying = true;
    markerScale = Vector3(makerWidthScale * scale, scale, 1.0f);
    if (!markerEffect.get()) return;
    // UpdateMarker calls this every frame while the ball is in range, so a system already playing
    // is left alone and only the scale follows.
    if (auto* particles = markerEffect->GetComponent<Engine::ParticleSystem>(); particles && !particles->isPlaying()) {
        particles->Play();
    }
    markerEffect->transform()->set_localScale(markerScale);
}

void BallBaseController::StopMarkerEffect() {
    markerPlaying = false;
    markerScale = Vector3(0.0f, 0.0f, 1.0f);
    if (!markerEffect.get()) return;
    if (auto* particles = markerEffect->GetComponent<Engine::ParticleSystem>(); particles && particles->isPlaying()) {
        particles->Stop();
    }
    markerEffect->transform()->set_localScale(markerScale);
}

void BallBaseController::SetActiveMarkerEffect(bool isActive) {
    if (markerEffect.get()) markerEffect->SetActive(isActive);
}

void BallBaseController::DestroyMarkerEffect() {
    markerPlaying = false;
    markerScale = Vector3(0.0f, 0.0f, 1.0f);
    // The marker is under the ball, so the ball's own destruction may have reached it already; in
    // that case it is not destroyed a second time.
    if (markerEffect.get() && !markerEffect->isDestroying()) Engine::Destroy(markerEffect.get());
    markerEffect = nullptr;
}

// The marker glows in the colour a ball of its attribute blinks in.
void BallBaseController::SetMarkerColor() {
    if (attributeID == AttributeID::Invalid || !markerEffect.get()) return;
    BallManager* balls = ballManager();
    const BallColorTableEntity* entry = balls ? balls->GetColorTable(attributeID) : nullptr;
    auto* particles = markerEffect->GetComponent<Engine::ParticleSystem>();
    if (entry && particles) particles->main.startColor = entry->BeginBlinkColor;
}

void BallBaseController::ForceDispScale(float scale, bool /*bTrail*/) {
    dispScaleDelayTimer.reset();
    // The current and the wanted scale are set together and a pending delay is dropped, so
    // UpdateDispScale has nothing left to ease and the size holds.
    dispScaleRate = nextDispScaleRate = scale;
    if (parentRoot.get()) parentRoot->transform()->set_localScale(dispScale * scale);
}

void BallBaseController::DispScaleDelayTime(float delayTime) {
    if (delayTime > 0.0f) dispScaleDelayTimer.emplace(delayTime, false, 0.0f);
}

void BallBaseController::UpdateDispScale(float deltaTime) {
    if (dispScaleDelayTimer) {
        dispScaleDelayTimer->Update(deltaTime);
        if (!dispScaleDelayTimer->IsFinish()) return;
        dispScaleDelayTimer.reset();
    }
    // Closes a part of the remaining gap each frame. At 60 frames a second that part is a sixth,
    // so a ball growing from 0 to 1 stands at about 0.17 and then 0.31.
    dispScaleRate = Mathf::Lerp(dispScaleRate, nextDispScaleRate, deltaTime * 10.0f);
    circleShadowScale = dispScaleRate;
    if (parentRoot.get()) parentRoot->transform()->set_localScale(Vector3::one() * dispScaleRate);
}

void BallBaseController::UpdateMarker() {
    BallManager* balls = ballManager();
    // These two bounds must differ, because their distance divides below; without a manager 2 and
    // 3 are used.
    const float begin = balls ? balls->markerZValueBegin : 2.0f;
    const float full = balls ? balls->markerZValue : 3.0f;
    const float z = position().z;
    if (z >= begin) {
        // With the bounds 2 and 3, a ball at z 2.5 gets a marker of half size, and from 3 on the
        // clamp holds it at full size.
        PlayMarkerEffect(Mathf::Clamp((z - begin) / (full - begin), 0.0f, 1.0f));
    } else {
        StopMarkerEffect();
    }
}

void BallBaseController::Hide() {
    ForceDispScale(0.0f, false);
    // Goes straight to Wait and not through Dead(), so a hidden ball plays no vanish effect.
    stateMachine.SetState(ObjectState::Wait);
    StopMarkerEffect();
    StopHideEffect();
    sceneObject()->SetActive(false);
    ObjectBaseController::rotationSpeed = Vector3();
}

// Switches the ball on but leaves its scale alone: after Hide that is still zero, and the ball
// grows only when UpdateMove or another call raises it.
void BallBaseController::Show() {
    StartHideEffect();
    sceneObject()->SetActive(true);
}

void BallBaseController::FindTemplateLists() {
    // A copy of the template finds its own children: the lists are the template's by name.
    const auto collect = [this](Engine::RecycledFrames::Vector<Engine::Ref<Engine::SceneObject>>& list, std::string_view prefix) {
        list.clear();
        Engine::SceneObject* root = sceneObject();
        for (size_t i = 0; i < root->childCount(); ++i) {
            Engine::SceneObject* child = root->GetChild(i);
            // Looks at direct children only and compares the start of the name, so "glow" and
            // "glow2" both join the first list.
            if (child->name().starts_with(prefix)) list.emplace_back(child);
        }
    };
    collect(stopHideObjectList, kStopHidePrefix);
    collect(transfixHideObjects, kTransfixHidePrefix);
}

void BallBaseController::StartHideEffect() {
    for (auto& o : stopHideObjectList) {
        if (Engine::SceneObject* shown = o.get()) shown->SetActive(true);
    }
}

void BallBaseController::StopHideEffect() {
    for (auto& o : stopHideObjectList) {
        if (Engine::SceneObject* hidden = o.get()) hidden->SetActive(false);
    }
}

void BallBaseController::ShakeCamera(bool isCritical, const BattlePorts::CameraShake& shake) {
    const BattlePorts::CameraShake& own = isCritical ? cameraShakeCritical : cameraShakeNormal;
    // Zero means that the caller gave no value. A shake with duration 0.3 and the rest at zero
    // lasts 0.3 and takes its other values from the ball's own critical or normal setting, so a
    // caller cannot ask for a true zero there.
    const auto pick = [](float value, float fallback) { return value != 0.0f ? value : fallback; };
    BattlePorts::CameraShake s;
    s.duration = pick(shake.duration, own.duration);
    s.velocity = pick(shake.velocity, own.velocity);
    s.interval = pick(shake.interval, own.interval);
    s.velocityX = pick(shake.velocityX, own.velocityX);
    s.velocityY = pick(shake.velocityY, own.velocityY);
    s.velocityZ = pick(shake.velocityZ, own.velocityZ);
    s.insideUnitRangeX = pick(shake.insideUnitRangeX, own.insideUnitRangeX);
    s.insideUnitRangeY = pick(shake.insideUnitRangeY, own.insideUnitRangeY);
    s.insideUnitRangeZ = pick(shake.insideUnitRangeZ, own.insideUnitRangeZ);
    if (auto* cameras = sceneObject()->world().Find<BattlePorts::ITurnCameras>()) cameras->ShakeGameCamera(s);
}

void BallBaseController::CreateVanishEffect(EffectID effectID, SoundID soundID) {
    ObjectBaseController::CreateVanishEffect(effectID, soundID);
    StopHideEffect();
}

float BallBaseController::GetRadius() const {
    const Engine::SphereCollider* s = sphereCollider.get();
    return s ? s->radius : 0.0f;
}

// The sphere sits above the ball's own position by its height offset; without a sphere the ball's
// position has to do.
Vector3 BallBaseController::SpherePosition() const { return sphere.get() ? sphere->transform()->position() : position(); }


// --- obstacles ---------------------------------------------------------------------------------

using namespace ObjectIDs;

namespace {

bool IsSlowFloor(ObjectID id) { return id == Obstacle_SlowDownFloor_Circle || id == Obstacle_SlowDownFloor_Square; }
bool IsSpiderWeb(ObjectID id) {
    return id == Obstacle_SpiderWeb1 || id == Obstacle_SpiderWeb2 || id == Obstacle_SpiderWeb3;
}
float WindPowerOf(ObjectBaseController* obstacle) {
    // Null, or an obstacle that is no wind zone, fails the cast and counts as a wind of zero.
    auto* zone = dynamic_cast<Ports::IObstacleWindZone*>(obstacle);
    return zone ? zone->windPower() : 0.0f;
}

}  // namespace

bool BallBaseController::ContainsCollisionObstacleList(const ObjectBaseController* obstacle) const {
    for (const auto& ref : collisionObstacleList) {
        if (ref.get() == obstacle) return true;
    }
    return false;
}

void BallBaseController::EnterObstacle(ObjectBaseController* obstacle) {
    // An obstacle counts once, however often its contact is reported. ExitObstacle acts only on
    // what is in this list, so entering and leaving stay paired.
    if (!obstacle || ContainsCollisionObstacleList(obstacle)) return;
    collisionObstacleList.emplace_back(obstacle);
    if (obstacle->objectID == Obstacle_WindZoneRadial) {
        WindRadial(obstacle->transform()->position(), WindPowerOf(obstacle));
        PlayOneShotPan(SoundID(50009), 1.0f);
    } else if (obstacle->objectID == Obstacle_WindZoneDirectional) {
        // The zone was added to the list above, so the new sum already includes it.
        UpdateWindVelocity();
        PlayOneShotPan(SoundID(50009), 1.0f);
    } else if (IsSpiderWeb(obstacle->objectID)) {
        OnSpiderWeb(true, obstacle);
    }
}

// Only webs act on a lasting contact; the other obstacles did their work when the ball entered
// them.
void BallBaseController::StayObstacle(ObjectBaseController* obstacle) {
    if (obstacle && IsSpiderWeb(obstacle->objectID)) OnSpiderWeb(false, obstacle);
}

void BallBaseController::ExitObstacle(ObjectBaseController* obstacle) {
    auto it = std::find_if(collisionObstacleList.begin(), collisionObstacleList.end(),
                           [&](const auto& ref) { return ref.get() == obstacle; });
    // The null test matters even after a match: an entry whose obstacle has gone reads as null
    // too, and a null argument would erase it.
    if (!obstacle || it == collisionObstacleList.end()) return;
    // Taken out before the wind is summed again below, or the zone just left would go on blowing.
    collisionObstacleList.erase(it);
    if (IsSlowFloor(obstacle->objectID)) {
        ClearObjectBaseFlags(Flag(ObjectBaseFlags::Slow));
        // The ball leaves the floor at cruise speed, not at the speed with which it came in.
        if (BallManager* balls = ballManager()) speedPower = balls->cruiseBallSpeed;
    } else if (obstacle->objectID == Obstacle_WindZoneRadial) {
        const auto r = BallObstacleRules::WindRadialExit(curveRate, WindPowerOf(obstacle), curveAngle);
        curveRate = r.curveRate;
        ObjectBaseController::rotationSpeed = Vector3(0.0f, r.rotationSpeedY, 0.0f);
    } else if (obstacle->objectID == Obstacle_WindZoneDirectional) {
        UpdateWindVelocity();
    } else if (IsSpiderWeb(obstacle->objectID)) {
        ReleaseBrake();
    }
}

// The side of the ball on which the point lies sets the direction of the turn. A vortex replaces
// the curve rate outright, whereas WindRadial hands the current rate in and builds on it.
void BallBaseController::Curve(const Vector3& at, float vortexPower) {
    const float side = BallObstacleRules::SideOf(position(), transform()->right(), at);
    const auto r = BallObstacleRules::Vortex(side, vortexPower, curveAngle);
    curveRate = r.curveRate;
    ObjectBaseController::rotationSpeed = Vector3(0.0f, r.rotationSpeedY, 0.0f);
}

void BallBaseController::WindRadial(const Vector3& at, float windPower) {
    const float side = BallObstacleRules::SideOf(position(), transform()->right(), at);
    const auto r = BallObstacleRules::WindRadialEnter(curveRate, side, windPower, curveAngle);
    curveRate = r.curveRate;
    ObjectBaseController::rotationSpeed = Vector3(0.0f, r.rotationSpeedY, 0.0f);
}

void BallBaseController::UpdateWindVelocity() {
    // The wind is summed anew from the list at each change and its build-up starts again from
    // zero, so overlapping zones can be entered and left in any order without a remainder.
    windAcceleration = 0.0f;
    std::vector<BallObstacleRules::Wind> winds;
    for (const auto& ref : collisionObstacleList) {
        ObjectBaseController* o = ref.get();
        // Entries whose obstacle has gone since are passed over.
        if (!o || o->objectID != Obstacle_WindZoneDirectional) continue;
        if (auto* zone = dynamic_cast<Ports::IObstacleWindZone*>(o)) winds.push_back({zone->windDirection(), zone->windPower()});
    }
    WindVelocity = BallObstacleRules::WindVelocity(winds);
}

void BallBaseController::SlowDown() {
    SetObjectBaseFlags(Flag(ObjectBaseFlags::Slow));
    if (BallManager* balls = ballManager()) {
        speedPower = BallObstacleRules::SlowDownSpeed(speedPower, balls->slowDownBaseSpeedUpRate,
                                                      balls->minSlowDownBaseSpeed, balls->maxBaseSpeed);
    }
    if (const auto* abilities = sceneObject()->world().Find<BattlePorts::IBallAbilities>()) {
        // The abilities' sum is in thousandths, so 500 adds 0.5. It is added after SlowDownSpeed,
        // whose bounds therefore do not cut it.
        speedPower += static_cast<float>(abilities->AbilityBallSpeedSum()) * 0.001f;
    }
    // The slowed ball carries its mark until the effect plays out.
    if (auto* effects = sceneObject()->world().Find<Ports::IEffectManager>()) {
        effects->CreateWithParent(kSlowedBallMarkEffect, this, Vector3(), Vector3(), Vector3::one(), "TransparentFX");
    }
}

void BallBaseController::OnSpiderWeb(bool enterObstacle, ObjectBaseController* web) {
    if (IsForceTransfix()) {
        // A piercing ball tears the web away. In a room each client's ball meets the web a few
        // frames from the others' (a watcher's ball follows the turn player's reports), so the
        // turn player's meeting decides and the room takes the web off on every client.
        AppNetworkManager& room = AppNetworkManager::Of(sceneObject()->world());
        if (room.IsMultiplay()) {
            if (web && room.IsMyTurn()) room.StashObstacle(*web);
            return;
        }
        if (auto* placements = sceneObject()->world().Find<Ports::IPlacementObjectManager>()) {
            placements->StashObstacle(dynamic_cast<Ports::IObstacle*>(web));
        }
        return;
    }
    if (enterObstacle) Brake();
    else Braking();
}

void BallBaseController::Brake() {
    SetBallFlags(Flag(BallFlags::Brake));
    brakeTimer.Start();
}

// Lets a brake that is under way run on. Restarting the timer at every lasting contact, as Brake
// does on entry, would keep the braking at its beginning.
void BallBaseController::Braking() {
    SetBallFlags(Flag(BallFlags::Brake));
    brakeTimer.StartIfIdle();
}

// Only the flag goes here; the next StepObstacles stops the timer, so a later web starts it
// afresh.
void BallBaseController::ReleaseBrake() { ClearBallFlags(Flag(BallFlags::Brake)); }

void BallBaseController::StepObstacles(float deltaTime) {
    if (IsBrake()) speedPower = brakeTimer.Step(speedPower, deltaTime);
    else brakeTimer.Stop();
    if (WindVelocity == Vector3::zero()) return;
    BallManager* balls = ballManager();
    // Without a manager the acceleration rate is zero.
    const float rate = balls ? balls->obstacleAccelerationRates.windAccelerationRate : 0.0f;
    const auto step = BallObstacleRules::StepInWind(position(), transform()->forward(), WindVelocity, windAcceleration,
                                                    rate, deltaTime, windForceThreshold);
    windAcceleration = step.windAcceleration;
    transform()->set_position(step.position);
    // Turns the ball to face the way it was blown, so the next step, which starts from the forward
    // direction, already carries the wind's turn.
    transform()->set_forward(step.position - step.tail);
    // The heading changes with every step in the wind, so each step is reported; SendBallInfo
    // keeps this to the turn player's client.
    SendBallInfo();
}

// --- the special ball's skill time ------------------------------------------------------------

void BallBaseController::SetBallSkillLife(float remainSkillLife, int32_t specialMoveTimeMs) {
    skillClock.Set(specialMoveTimeMs, remainSkillLife);
    // The remaining time is held twice, on the ball and in the clock, and both have to start from
    // the same value.
    BallSkillLife = remainSkillLife;
}

// Gathers the frame's facts for the clock and acts on its answer. Counting copies the time left
// into the ball's register entry, Idle does nothing, and any other answer ends the move; HandOver
// also gives the ball its plain attack back.
void BallBaseController::UpdateBallSkillLife(float deltaTime) {
    auto* director = GameManager();
    BallManager* balls = ballManager();
    SpecialBallClock::Frame f;
    f.deltaTime = deltaTime;
    f.slowRate = balls ? balls->AnySlowRate() : 1.0f;
    f.isPlay = director && director->isPlay();
    f.hasSpecialShot = IsBallFlags(Flag(BallFlags::SpecialShot));
    f.isMyTurn = director && director->IsMyTurn();
    f.isDead = IsState(ObjectState::Dead);
    // A bullet still playing its part holds the move's time, unless the move or that bullet's
    // skill is an active buff.
    if (!skillEventCheck.IsDecSkillTime()) {
        const auto* bullets = sceneObject()->world().Find<Ports::IBulletManager>();
        f.bulletFadingHolds = bullets && bullets->IsAnyFadingBulletHoldingSkillTime();
    }
    // The ball's value goes in before the tick and comes out after it, so a time changed on the
    // ball between two frames is the one that counts.
    skillClock.BallSkillLife = BallSkillLife;
    const auto tick = skillClock.Update(f);
    BallSkillLife = skillClock.BallSkillLife;
    if (tick == SpecialBallClock::Tick::Counting) {
        if (auto* entry = balls && addBallSkillIndex != 0 ? balls->registers.GetSpecialShot(addBallSkillIndex) : nullptr) {
            entry->life = BallSkillLife;
        }
        return;
    }
    if (tick == SpecialBallClock::Tick::Idle) return;
    // The time ran out: the gauge and the card's mark go on every client at the turn player's word.
    SendSpecialMoveEnd();
    // The move is over on every client, so none of them still counts a special attack going on.
    if (balls) balls->RemoveSpecialShot(addBallSkillIndex);
    addBallSkillIndex = 0;
    if (tick != SpecialBallClock::Tick::HandOver) return;
    // The ball strikes with the card's plain attack again from here on.
    if (const auto* quest = sceneObject()->world().Find<Ports::IQuestData>()) {
        // A card for which the quest data has no attack leaves attackPower as it is.
        if (const auto attack = quest->AttackOfCard(CardIndex())) attackPower = *attack;
    }
    ReturnNormalBall();
}

void BallBaseController::ReturnNormalBall() {
    // A ball with no skill time left has no move to end, so nothing is sent.
    if (BallSkillLife <= 0.0f) return;
    EndSpecialMoveSub();
    SendSpecialMoveEnd();
}

void BallBaseController::EndSpecialMoveSub() {
    // Both copies are cleared, so that the ball and its clock agree between ticks.
    BallSkillLife = 0.0f;
    skillClock.BallSkillLife = 0.0f;
}

void BallBaseController::SendSpecialMoveEnd() {
    // Most ends of a move are seen by the turn player's client alone (the hand-over, a strike's
    // end): its word ends the move on every client (its own included) at one point of the room's
    // order.
    const auto* director = GameManager();
    if (director && director->IsMyTurn()) AppNetworkManager::Of(sceneObject()->world()).SpecialMoveEnd(*this);
}

// --- the warp ----------------------------------------------------------------------------------

void BallBaseController::Warp(const Vector3& position, const Vector3& direction) {
    std::optional<float> yaw;
    // The yaw stays empty for a direction without a horizontal part, and the ball then keeps its
    // heading. A direction of (1, 0, 0) gives 90 degrees and (0, 0, 1) gives 0.
    if (direction.x != 0.0f || direction.z != 0.0f) yaw = std::atan2(direction.x, direction.z) * Mathf::Rad2Deg;
    warpOutYaw_ = yaw;
    // The height is dropped because the ball is kept on the plane y = 0.
    warpDestination = Vector3(position.x, 0.0f, position.z);
    ballWarpStatusID = BallWarpStatusID::BallScaleDown;
    warpElapsed_ = 0.0f;
    // Warping keeps FixedUpdateObject from moving the ball until it has grown again at the exit.
    SetBallFlags(Flag(BallFlags::TemporalWarpResist) | Flag(BallFlags::Warping));
}

// The stages run BallScaleDown, BallScaleUp, BallWait, None. The jump itself falls between the
// first two, when the shrinking is complete and the change of place shows least.
void BallBaseController::UpdateWarpState(float deltaTime) {
    if (ballWarpStatusID == BallWarpStatusID::None) return;
    // A stage whose time is zero counts as complete at once instead of dividing by zero.
    const auto progress = [&](float total) { return total > 0.0f ? Mathf::Clamp01(warpElapsed_ / total) : 1.0f; };
    switch (ballWarpStatusID) {
        case BallWarpStatusID::BallScaleDown: {
            warpElapsed_ += deltaTime;
            const float p = progress(warpScaleDownTime);
            const float s = BallObstacleRules::WarpScaleDown(p);
            dispScale = Vector3(s, s, s);
            if (p < 1.0f) break;
            warpElapsed_ = 0.0f;
            if (warpOutYaw_) transform()->set_eulerAngles(Vector3(0.0f, *warpOutYaw_, 0.0f));
            warpOutYaw_.reset();
            set_position(warpDestination);
            // The exit becomes the last good place; otherwise a bad pose in the next step would
            // send the ball back to the side it came from.
            lastValidPosition = warpDestination;
            // It comes out of the exit hole as small as it went in.
            transform()->set_localScale(Vector3::one() * BallObstacleRules::WarpScaleUp(0.0f));
            ballWarpStatusID = BallWarpStatusID::BallScaleUp;
            break;
        }
        case BallWarpStatusID::BallScaleUp: {
            warpElapsed_ += deltaTime;
            const float p = progress(warpScaleUpTime);
            const float s = BallObstacleRules::WarpScaleUp(p);
            transform()->set_localScale(Vector3(s, s, s));
            if (p < 1.0f) break;
            ballWarpStatusID = BallWarpStatusID::BallWait;
            ClearBallFlags(Flag(BallFlags::Warping));
            break;
        }
        case BallWarpStatusID::BallWait:
            // The ball already flies again in this stage. WarpHole is cleared only when it is more
            // than 0.5 from the exit, so the flag outlasts the time spent close to it.
            if (Vector3::Distance(position(), warpDestination) <= 0.5f) break;
            ballWarpStatusID = BallWarpStatusID::None;
            ClearBallFlags(Flag(BallFlags::WarpHole));
            SetBallFlags(Flag(BallFlags::TemporalWarpResist));
            break;
        case BallWarpStatusID::None: break;
    }
}

void BallBaseController::ExitWarp() {
    // Only these two stages write the scales, so only they have to put them back. A jump already
    // made is not undone, and a yaw not yet applied is dropped below.
    if (ballWarpStatusID == BallWarpStatusID::BallScaleDown || ballWarpStatusID == BallWarpStatusID::BallScaleUp) {
        dispScale = Vector3::one();
        transform()->set_localScale(Vector3::one());
    }
    ballWarpStatusID = BallWarpStatusID::None;
    warpOutYaw_.reset();
    ClearBallFlags(Flag(BallFlags::WarpHole) | Flag(BallFlags::Warping));
}

}  // namespace Ovani
