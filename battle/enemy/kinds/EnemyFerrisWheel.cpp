#include "battle/enemy/kinds/EnemyFerrisWheel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "battle/enemy/EnemyKindRecords.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/ChargeBossParts.h"
#include "battle/enemy/kinds/PoseChain.h"
#include "battle/enemy/kinds/SimpleKindBody.h"
#include "battle/enemy/kinds/StageKindBase.h"
#include "data/master/EnemyRecords.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/Debug.h"
#include "engine/math/EulerParts.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/SameBits.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace Body = SimpleKindBody;

namespace {

// Euler(z, -90, 0): a gondola swings about its own x only.
const Engine::EulerFixedYZ kFerrisGondolaSwing(-90.0f, 0.0f);

constexpr SoundID kSeWheelMove = static_cast<SoundID>(50054);  // se_enemy_ferriswheel_active_move
// The gondolas hang this far from the hub, in the turning bone's plane.
constexpr float kArmLength = 1.6f;

// The swing's amplitude factor: the look only, so the looks' source, never the battle's.
float SwingFactor() { return Engine::PresentationRandom::Current().Range(0.9f, 1.1f); }

// Transform::parent() without the call: the swing asks it of two transforms a gondola.
Engine::Transform* ParentOf(const Engine::Transform& t) {
    const Engine::SceneObject* o = t.sceneObject();
    const Engine::SceneObject* p = o ? o->parent() : nullptr;
    return p ? p->transform() : nullptr;
}

bool Alive(const PooledRef<EnemyBaseController>& e) {
    const EnemyBaseController* p = e.get();
    return p && p->life > 0;
}

// A rider its formation took off the field (leaving, or waiting off it for a revive) keeps its
// gondola but is not carried: it goes to its appear place and waits there, as any enemy does.
bool OffField(const EnemyBaseController& rider) { return rider.IsState(ObjectState::DisAppear); }

}  // namespace

// ============================================================== the animation component

void EnemyFerrisWheelAnimationController::KickFoundation(Foundation& f, float weight, float amplitudeRate) {
    f.rotationTimer = shakeFoundationTime / 2.0f;
    if (f.foundationBorn) f.foundationBorn->transform()->set_eulerAngles(Engine::Vector3(0.0f, -90.0f, 0.0f));
    f.rotationWeight = weight;
    f.rotationValue = shakeFoundationMaxRotation * SwingFactor() * amplitudeRate;
    f.startRotationZ = -weight * f.rotationValue / 2.0f;
}

void EnemyFerrisWheelAnimationController::InitFoundationAnimation() {
    for (Foundation& f : foundationList) KickFoundation(f, 1.0f, 1.0f);
}

void EnemyFerrisWheelAnimationController::ResetFoundationRotation() {
    isResetFoundationRotation = true;
    for (Foundation& f : foundationList) KickFoundation(f, -1.0f, rotationFerrisWheelShakeRate);
}

Engine::Vector3 EnemyFerrisWheelAnimationController::RiderPosition(const Foundation& f) const {
    return f.foundationBorn ? f.foundationBorn->transform()->position() - PositionOffSet : Engine::Vector3();
}

// The swing's angles first, each with its half angle, and then the swings: the sine and cosine
// are the library's calls, which would otherwise fall between the products of each swing.
// Flattened, as each gondola's swing is (below).
[[gnu::flatten]] void EnemyFerrisWheelAnimationController::UpdateFoundation(float deltaTime) {
    // The transforms each swing takes, for every gondola before anything else: a chain of
    // objects each, whose fetches overlap in a loop this short. Only poses are written below, so
    // they stand through every swing of the frame.
    for (Foundation& f : foundationList) {
        Engine::Transform* gondola = f.foundationBorn ? f.foundationBorn->transform() : nullptr;
        f.gondolaNow = gondola;
        f.armNow = gondola ? ParentOf(*gondola) : nullptr;
        EnemyBaseController* rider = f.foundaitonOnEnemy.get();
        // Its leave runs on each client's own clock from the elimination, so the room's barriers
        // see it at the place it leaves for, which every client reaches alike.
        if (rider && OffField(*rider)) {
            rider->carriedTo = rider->appearPosition;
            rider = nullptr;
        }
        const Engine::SceneObject* riderObject = rider ? rider->sceneObject() : nullptr;
        f.riderNow = riderObject ? riderObject->transform() : nullptr;
    }
    for (Foundation& f : foundationList) {
        const Engine::Renderer* mesh = f.meshRenderer.get();
        f.swings = mesh && mesh->enabled();
        if (!f.swings) continue;
        f.rotationTimer += deltaTime;
        const float b = shakeFoundationTime > 0.0f ? f.rotationTimer / shakeFoundationTime : 1.0f;
        const float z = f.startRotationZ + f.rotationWeight * f.rotationValue * std::min(b, 1.0f);
        if (b >= 1.0f) {
            f.rotationTimer = 0.0f;
            f.rotationWeight = -f.rotationWeight;
            f.rotationValue *= shakeFoundationAttenuationRate;
            if (f.rotationValue <= shakeFoundationMaxRotation) f.rotationValue = shakeFoundationMaxRotation * SwingFactor();
            f.startRotationZ = z;
        }
        f.swingZ = z;
        f.swingHalf = Engine::EulerHalf::Of(z);
    }
    for (Foundation& f : foundationList) {
        if (f.swings) SwingFoundation(f);
    }
}

// The gondola's world rotation is (z, -90, 0) and its rider stands at the gondola bone, leaning
// by -z, whose sine and cosine are the swing's. The world poses read here (the arm's rotation, the seat, the rider's parent's rotation)
// are the engine's kept ones while the wheel and the riders' parents stand, so that a frame
// derives only the swing itself and the rider's own lean. Flattened: its quaternion products and
// Euler parts are small enough that a call for each costs as much as the work.
[[gnu::flatten]] void EnemyFerrisWheelAnimationController::SwingFoundation(Foundation& f) {
    Engine::Transform* gondola = f.gondolaNow;
    const Engine::Transform* arm = f.armNow;
    // The swing's half angle, whose negation the rider's lean takes.
    const float z = f.swingZ;
    const Engine::EulerHalf half = f.swingHalf;
    if (gondola) {
        const Engine::Quaternion swing = kFerrisGondolaSwing(half);
        gondola->set_localRotation(arm ? Engine::Quaternion::Inverse(arm->rotation()) * swing : swing);
    }
    Engine::Transform* t = f.riderNow;
    if (!t) return;
    const Engine::Vector3 at = gondola ? (arm ? gondola->position() : gondola->localPosition()) - PositionOffSet : Engine::Vector3();
    Foundation::LeanWritten& written = f.leanWritten;
    // Nothing has moved the rider or what is above it since the last lean, and it stands where
    // it stood: the write of the same position and the comparisons below would all come out as
    // they did then.
    const bool still = written.rider == t && written.watch != 0 && t->poseWatch() == written.watch && Engine::SameBits(at, written.at);
    const Engine::EulerHalf leanZ = Engine::EulerHalf::OfNegated(z, half);
    // Still, the last lean was given the x and y it leaned by, and they come again.
    if (still) {
        const Engine::Quaternion lean = f.lean.Again(leanZ);
        const Engine::Quaternion local = written.parent ? PoseChain::Times(written.unparent, written.parentUnrotated, lean) : lean;
        t->set_localRotation(local);
        // The local rotation now holds the bits of `local`, whether or not they were new: only it
        // and the watch may have moved.
        written.local = local;
        written.watch = t->poseWatch();
        return;
    }
    t->set_position(at);
    const Engine::Transform* parent = ParentOf(*t);
    const Engine::Quaternion unparent = Engine::Quaternion::Inverse(parent ? parent->rotation() : Engine::Quaternion::identity());
    const bool untouched = written.rider == t && written.parent == parent && Engine::SameBits(t->localRotation(), written.local) &&
                           (!parent || Engine::SameBits(unparent, written.unparent));
    const Engine::EulerXY own = untouched ? written.leanedBy : Engine::EulerAnglesXY(t->rotation());
    const Engine::Quaternion lean = f.lean(own.x, own.y, leanZ);
    // The test of the parent's rotation holds as long as that rotation does.
    const bool parentUnrotated = untouched ? written.parentUnrotated : PoseChain::Unrotated(unparent);
    const Engine::Quaternion local = parent ? PoseChain::Times(unparent, parentUnrotated, lean) : lean;
    t->set_localRotation(local);
    written = {t, parent, local, unparent, own, parentUnrotated, at, t->poseWatch()};
}

bool EnemyFerrisWheelAnimationController::RiderAlive(int32_t seat) const {
    return seat >= 0 && seat < static_cast<int32_t>(foundationList.size()) &&
           Alive(foundationList[static_cast<size_t>(seat)].foundaitonOnEnemy);
}

EnemyFerrisWheelAnimationController::LivingSeats EnemyFerrisWheelAnimationController::Living() const {
    LivingSeats living;
    // The seats the bits hold, and then any beyond them, which are only counted.
    const size_t seats = foundationList.size(), held = std::min(seats, LivingSeats::kSeats);
    for (size_t seat = 0; seat < held; ++seat) {
        if (!Alive(foundationList[seat].foundaitonOnEnemy)) continue;
        living.bits |= uint64_t{1} << seat;
        ++living.count;
    }
    for (size_t seat = held; seat < seats; ++seat) living.count += Alive(foundationList[seat].foundaitonOnEnemy) ? 1 : 0;
    return living;
}

bool EnemyFerrisWheelAnimationController::LivingSeats::Holds(const EnemyFerrisWheelAnimationController& wheel, int32_t seat) const {
    if (seat < 0) return false;
    return static_cast<size_t>(seat) < kSeats ? ((bits >> seat) & 1u) != 0 : wheel.RiderAlive(seat);
}

int32_t EnemyFerrisWheelAnimationController::GetNoDeadEnemyCount() const { return Living().count; }

bool EnemyFerrisWheelAnimationController::CheckFrontEnemyLifeZero() const { return CheckFrontEnemyLifeZero(Living()); }

bool EnemyFerrisWheelAnimationController::CheckFrontEnemyLifeZero(const LivingSeats& living) const {
    if (foundationList.size() >= 4) {
        const int32_t next = CurrentIndex + 1 >= enemyCount ? 0 : CurrentIndex + 1;
        if (living.Holds(*this, next)) return false;
    }
    return !living.Holds(*this, CurrentIndex);
}

bool EnemyFerrisWheelAnimationController::IsUpdateRotationTimer() const { return IsUpdateRotationTimer(Living()); }

bool EnemyFerrisWheelAnimationController::IsUpdateRotationTimer(const LivingSeats& living) const {
    if (enemyCount <= 0) return false;
    int32_t found = CurrentIndex;
    for (int32_t k = 1, seat = CurrentIndex + 1; k <= enemyCount; ++k, ++seat) {
        if (seat >= enemyCount) seat = 0;
        if (living.Holds(*this, seat)) {
            found = seat;
            break;
        }
    }
    const int32_t alive = living.count;
    if (enemyCount > 3 && alive < 3) {
        const bool frontDead = !living.Holds(*this, CurrentIndex);
        const int32_t next = CurrentIndex + 1 >= enemyCount ? 0 : CurrentIndex + 1;
        if (living.Holds(*this, next)) {
            if (alive == 2 && !frontDead) return false;
            if (alive == 1) return false;
        } else if (alive == 1 && !frontDead) {
            return false;
        }
    }
    return found != CurrentIndex;
}

void EnemyFerrisWheelAnimationController::SetIronBornCount(int32_t n) {
    enemyCount = n;
    // No seat, no layout: a wheel without riders turns nothing (and would divide by none).
    rotateNext = n > 0 ? 360.0f / static_cast<float>(n) : 0.0f;
    float a = DownRotZ + (n > 3 ? rotateNext / 2.0f : 0.0f);
    for (size_t c = 0; c < foundationList.size(); ++c) {
        Foundation& f = foundationList[c];
        const bool shown = static_cast<int32_t>(c) < n;
        if (f.meshRenderer) f.meshRenderer->set_enabled(shown);
        if (!shown || !f.rootBorn) continue;
        Engine::Transform* arm = f.rootBorn->transform();
        const Engine::Vector3 e = arm->localEulerAngles();
        arm->set_localEulerAngles(Engine::Vector3(e.x, e.y, a));
        a -= rotateNext;
    }
}

Engine::Vector3 EnemyFerrisWheelAnimationController::SetEnemyAndGetFoundationPosition(int32_t index, EnemyBaseController* enemy) {
    if (index < 0 || index >= static_cast<int32_t>(foundationList.size())) return enemy ? enemy->position() : Engine::Vector3();
    Foundation& f = foundationList[static_cast<size_t>(index)];
    f.foundaitonOnEnemy = enemy;
    f.leanWritten = {};
    return RiderPosition(f);
}

void EnemyFerrisWheelAnimationController::InitRotation() {
    rotationTimer.Reset(rotationTime);
    float angle = 0.0f;
    int32_t visited = 0;
    for (int32_t seat = CurrentIndex + 1; visited < enemyCount; ++seat) {
        if (seat >= enemyCount) seat = 0;
        ++visited;
        angle += rotateNext;
        if (RiderAlive(seat)) {
            CurrentIndex = seat;
            break;
        }
    }
    if (visited > 1 && enemyCount >= 4) {
        CurrentIndex = CurrentIndex - 1 < 0 ? enemyCount - 1 : CurrentIndex - 1;
        angle -= rotateNext;
    }
    startEulerAngles = FerrisRootBornObject ? FerrisRootBornObject->transform()->eulerAngles() : Engine::Vector3();
    endEulerAngles = startEulerAngles + Engine::Vector3(0.0f, 0.0f, angle);
    overrunEulerAngles = startEulerAngles + Engine::Vector3(0.0f, 0.0f, angle * overrunRotationRate);
    isResetFoundationRotation = false;
    overrunDone_ = false;
    // Each rider's seat once the turn is over, for the barrier digests.
    if (!FerrisRootBornObject) return;
    Engine::Transform* bone = FerrisRootBornObject->transform();
    bone->set_eulerAngles(endEulerAngles);
    for (Foundation& f : foundationList) {
        if (f.foundaitonOnEnemy && !OffField(*f.foundaitonOnEnemy)) f.foundaitonOnEnemy->carriedTo = RiderPosition(f);
    }
    bone->set_eulerAngles(startEulerAngles);
}

void EnemyFerrisWheelAnimationController::ReleaseCarried() {
    for (Foundation& f : foundationList) {
        if (f.foundaitonOnEnemy && !OffField(*f.foundaitonOnEnemy)) f.foundaitonOnEnemy->carriedTo.reset();
    }
}

int32_t EnemyFerrisWheelAnimationController::SeatOf(const EnemyBaseController& enemy, int32_t seats) const {
    const int32_t n = std::min(seats, static_cast<int32_t>(foundationList.size()));
    for (int32_t seat = 0; seat < n; ++seat) {
        if (foundationList[static_cast<size_t>(seat)].foundaitonOnEnemy.get() == &enemy) return seat;
    }
    return -1;
}

bool EnemyFerrisWheelAnimationController::UpdateRotation(float deltaTime) {
    rotationTimer.Update(deltaTime);
    const float r = rotationTimer.Progress();
    Engine::Vector3 angles;
    if (r < 0.9f) {
        angles = Engine::Vector3::Lerp(startEulerAngles, overrunEulerAngles, r / 0.9f);
    } else {
        angles = Engine::Vector3::Lerp(overrunEulerAngles, endEulerAngles, (r - 0.9f) / 0.1f);
        if (!overrunDone_) {
            overrunDone_ = true;
            ResetFoundationRotation();
        }
    }
    if (FerrisRootBornObject) FerrisRootBornObject->transform()->set_eulerAngles(angles);
    return rotationTimer.finished;
}

void EnemyFerrisWheelAnimationController::ExitRotation() {
    if (FerrisRootBornObject) FerrisRootBornObject->transform()->set_eulerAngles(endEulerAngles);
    ReleaseCarried();
}

void EnemyFerrisWheelAnimationController::SetCurrentIndex(int32_t index) {
    CurrentIndex = index;
    if (!FerrisRootBornObject) return;
    Engine::Transform* t = FerrisRootBornObject->transform();
    t->set_eulerAngles(t->eulerAngles() + Engine::Vector3(0.0f, 0.0f, rotateNext * static_cast<float>(index)));
}

std::vector<FerrisWheelRideOnData> EnemyFerrisWheelAnimationController::GetInterruptedRideOnEnemyData() const {
    std::vector<FerrisWheelRideOnData> out;
    for (const Foundation& f : foundationList) {
        FerrisWheelRideOnData d;
        if (f.foundaitonOnEnemy) {
            d.GroupIndex = f.foundaitonOnEnemy->groupIndex;
            d.RootIndex = f.foundaitonOnEnemy->rootIndex;
        }
        out.push_back(d);
    }
    return out;
}

// ============================================================== the wheel

Engine::SceneObject* EnemyFerrisWheelController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = Body::Build(scene, "EnemyFerrisWheel", kModel, {Body::kAppear, Body::kDead});
    auto* kind = Body::AddKind<EnemyFerrisWheelController>(o);
    Engine::SceneObject* wheel = scene.CreateObject("FerrisWheel");
    wheel->SetParent(o, false);
    auto* animation = wheel->AddComponent<EnemyFerrisWheelAnimationController>();
    // The turning bone lies flat: its local Z is the field's up, so the gondolas go round on the
    // floor where the balls meet their riders.
    Engine::SceneObject* bone = scene.CreateObject("FerrisRootBorn");
    bone->SetParent(wheel, false);
    bone->transform()->set_localEulerAngles(Engine::Vector3(-90.0f, 0.0f, 0.0f));
    animation->FerrisRootBornObject = bone;
    animation->foundationList.reserve(kFoundations);
    for (int32_t i = 0; i < kFoundations; ++i) {
        Foundation f;
        f.rootBorn = scene.CreateObject(fmt::format("arm{}", i));
        f.rootBorn->SetParent(bone, false);
        f.foundationBorn = scene.CreateObject(fmt::format("foundation{}", i));
        f.foundationBorn->SetParent(f.rootBorn.get(), false);
        f.foundationBorn->transform()->set_localPosition(Engine::Vector3(-kArmLength, 0.0f, 0.0f));
        auto* renderer = f.foundationBorn->AddComponent<Engine::MeshRenderer>();
        renderer->set_enabled(false);
        f.meshRenderer = renderer;
        animation->foundationList.push_back(f);
    }
    kind->ferrisWheelAnimation = animation;
    return o;
}

EnemyFerrisWheelController::EnemyFerrisWheelController()
    : Anim_appear(Body::MotionHash(kModel, "appear")), Anim_dead(Body::MotionHash(kModel, "dead")) {}

int32_t EnemyFerrisWheelController::EnemyRideLimitIdx() const { return appeared_ ? groupIndex + enemyRideLimit : -1; }

float EnemyFerrisWheelController::IntervalSeconds() const {
    return Parameter ? static_cast<float>(Parameter->Param1) / 1000.0f : 0.0f;
}

void EnemyFerrisWheelController::SetParameter() {
    // The animated model shows for the death only.
    if (simpleAnimator()) simpleAnimator()->Stop(0);
    if (meshRenderer) meshRenderer->sceneObject()->SetActive(false);
    isHit = false;
    if (ferrisWheelAnimation) {
        ferrisWheelAnimation->isResetFoundationRotation = false;
        ferrisWheelAnimation->CurrentIndex = 0;
    }
    enemyRideLimit = 0;
    bool found = false;
    if (activeAttackInfos) {
        for (const auto& info : *activeAttackInfos) {
            const auto* skill = ChargeBoss::TurnSkill(info.EnemySkillTableID, "観覧車");
            if (skill && static_cast<int32_t>(skill->EnemySkillId) == RideLimitFerrisWheel) {
                enemyRideLimit = skill->Param1;
                found = true;
            }
        }
    }
    if (!found) Engine::Debug::LogError(fmt::format("観覧車: {} has no RideLimitFerrisWheel skill; it carries nobody", guid().ToString()));
    rotationTimer.emplace();
    rotationTimer->Reset(IntervalSeconds());
    appeared_ = true;
}

void EnemyFerrisWheelController::InitAppear() {
    EnemyBaseController::InitAppear();
    Body::Play(*this, Anim_appear);
    enemyCount = 0;
    rideOnEnemyList.clear();
    SetParameter();
}

void EnemyFerrisWheelController::Seat(int32_t seat, EnemyBaseController& enemy) {
    if (!ferrisWheelAnimation) return;
    enemy.set_position(ferrisWheelAnimation->SetEnemyAndGetFoundationPosition(seat, &enemy));
}

void EnemyFerrisWheelController::Ride(EnemyBaseController& enemy) {
    // A rider brought back after its formation took it off the field takes its own gondola again,
    // not a second one.
    if (const int32_t own = ferrisWheelAnimation ? ferrisWheelAnimation->SeatOf(enemy, enemyCount) : -1; own >= 0) {
        Seat(own, enemy);
        return;
    }
    if (enemyCount + 1 > enemyRideLimit) return;
    // The next seat after those taken, also after a resume (whose riders keep their own seats).
    const int32_t seat = enemyCount;
    rideOnEnemyList.emplace_back(&enemy);
    Seat(seat, enemy);
    enemyCount += 1;
    if (ferrisWheelAnimation) ferrisWheelAnimation->SetIronBornCount(enemyCount);
}

void EnemyFerrisWheelController::UpdateObject(float deltaTime) {
    EnemyBaseController::UpdateObject(deltaTime);
    if (EnemyFerrisWheelAnimationController* animation = ferrisWheelAnimation.get()) animation->UpdateFoundation(deltaTime);
}

void EnemyFerrisWheelController::InitWait() {
    EnemyBaseController::InitWait();
    if (ferrisWheelAnimation && !ferrisWheelAnimation->isResetFoundationRotation) ferrisWheelAnimation->InitFoundationAnimation();
}

// Flattened: the seat questions it asks each frame are small enough that a call for each costs
// about as much as the question.
[[gnu::flatten]] void EnemyFerrisWheelController::UpdateWait(float deltaTime) {
    EnemyBaseController::UpdateWait(deltaTime);
    EnemyFerrisWheelAnimationController* const kept = ferrisWheelAnimation.get();
    if (isProcessingLoadInterrupted || IsState(ObjectState::Dead) || !kept) return;
    // The riders' lives, taken once: nothing below changes one before the wheel acts.
    EnemyFerrisWheelAnimationController& animation = *kept;
    const auto living = animation.Living();
    if (DieWithRiders(living.count)) return;
    if (pendingTurns > 0) {
        --pendingTurns;
        Event();
        return;
    }
    if (animation.CheckFrontEnemyLifeZero(living)) {
        Event();
        return;
    }
    // The interval runs in the turn player's frames of ball play, and that copy alone acts on it:
    // those frames are alike however late the others' events reach it, as its waits between
    // plays are not.
    if (animation.IsUpdateRotationTimer(living) && rotationTimer && StageKindBase::IsStepDecidingFrameOf(*this)) {
        rotationTimer->Update(deltaTime);
        if (rotationTimer->finished) AppNetworkManager::Of(sceneObject()->world()).StageKindStep(*this, kTurnStep);
    }
}

bool EnemyFerrisWheelController::DieWithRiders() {
    return ferrisWheelAnimation && DieWithRiders(ferrisWheelAnimation->GetNoDeadEnemyCount());
}

bool EnemyFerrisWheelController::DieWithRiders(int32_t livingRiders) {
    if (livingRiders != 0) return false;
    SetObjectBaseFlags(Flag(ObjectBaseFlags::LifeZero));
    for (auto& rider : rideOnEnemyList) {
        if (rider) rider->SetObjectBaseFlags(Flag(ObjectBaseFlags::LifeZero));
    }
    // Its remaining life goes with it, so that it dies as a kill on every client alike.
    const int32_t remaining = life;
    life = 0;
    Dead(remaining, Engine::Vector3());
    return true;
}

void EnemyFerrisWheelController::Start() {
    EnemyBaseController::Start();
    if (EnemyManager* enemies = Enemies(); enemies && !killsHooked_) {
        enemies->OnEnemyKilled += Engine::Delegate<void(const EnemyBaseController&)>(this, &EnemyFerrisWheelController::OnEnemyKilled);
        killsHooked_ = enemies;
    }
}

void EnemyFerrisWheelController::UnhookKills() {
    if (killsHooked_ && sceneObject() && EnemyManager::Of(sceneObject()->world()) == killsHooked_) {
        killsHooked_->OnEnemyKilled -= Engine::Delegate<void(const EnemyBaseController&)>(this, &EnemyFerrisWheelController::OnEnemyKilled);
    }
    killsHooked_ = nullptr;
}

void EnemyFerrisWheelController::OnEnemyKilled(const EnemyBaseController& enemy) {
    if (&enemy == this || isProcessingLoadInterrupted || !appeared_) return;
    if (life <= 0 || IsLifeZero() || IsState(ObjectState::Dead) || IsState(ObjectState::EventDead) || IsDisAppeared()) return;
    const bool rider = std::any_of(rideOnEnemyList.begin(), rideOnEnemyList.end(), [&](const auto& r) { return r.get() == &enemy; });
    if (rider) DieWithRiders();
}

bool EnemyFerrisWheelController::ApplyStep(int32_t step, const Engine::Vector3&) {
    if (step != kTurnStep) return false;
    // Dead or gone here, it is so on every client: the turn player's copy turned nothing.
    if (IsLifeZero() || IsState(ObjectState::Dead) || IsDisAppeared()) return false;
    if (pendingTurns == 0 && !isProcessingLoadInterrupted && IsState(ObjectState::Wait)) {
        Event();
        return true;
    }
    // Still turning, appearing or being restored: the turn follows at the next wait step. No
    // honest turn player is owed more turns than the wheel has gondolas.
    if (pendingTurns >= kFoundations) return false;
    ++pendingTurns;
    return true;
}

void EnemyFerrisWheelController::InitEvent() {
    if (!ferrisWheelAnimation) return;
    ferrisWheelAnimation->InitRotation();
    PlayOneShotPan(kSeWheelMove, 1.0f);
}

void EnemyFerrisWheelController::UpdateEvent(float deltaTime) {
    if (!ferrisWheelAnimation || ferrisWheelAnimation->UpdateRotation(deltaTime)) Wait();
}

void EnemyFerrisWheelController::ExitEvent() {
    if (ferrisWheelAnimation) ferrisWheelAnimation->ExitRotation();
    if (!rotationTimer) rotationTimer.emplace();
    rotationTimer->Reset(IntervalSeconds());
}

void EnemyFerrisWheelController::InitDead() {
    EnemyBaseController::InitDead();
    if (meshRenderer) meshRenderer->sceneObject()->SetActive(true);
    Body::Play(*this, Anim_dead, blendTime);
}

void EnemyFerrisWheelController::OnDestroy() {
    UnhookKills();
    if (ferrisWheelAnimation) ferrisWheelAnimation->ReleaseCarried();
    rideOnEnemyList.clear();
    pendingTurns = 0;
    appeared_ = false;
    EnemyBaseController::OnDestroy();
}

void EnemyFerrisWheelController::FillKindRecord(FerrisWheelInterruptedData& record) {
    record.rotationTime = rotationTimer ? rotationTimer->Progress() * IntervalSeconds() : 0.0f;
    record.rideCount = enemyCount;
    if (ferrisWheelAnimation) {
        record.rideOnDataList = ferrisWheelAnimation->GetInterruptedRideOnEnemyData();
        record.rotationIndex = ferrisWheelAnimation->CurrentIndex;
    }
}

void EnemyFerrisWheelController::LoadInterruptedData(const std::string& originText) {
    isProcessingLoadInterrupted = true;
    WithKindRecord::LoadInterruptedData(originText);
}

void EnemyFerrisWheelController::SetInterruptedData() {
    EnemyBaseController::SetInterruptedData();
    enemyCount = 0;
    rideOnEnemyList.clear();
    pendingTurns = 0;
    SetParameter();
    if (!kindRecord) return;
    const FerrisWheelInterruptedData& r = *kindRecord;
    if (rotationTimer) rotationTimer->Update(std::max(r.rotationTime, 0.0f));
    // A seat count beyond the gondolas or the limit is the file's fault: clamp it to what the
    // wheel can hold.
    const int32_t gondolas = ferrisWheelAnimation ? static_cast<int32_t>(ferrisWheelAnimation->foundationList.size()) : 0;
    const int32_t rides = std::clamp(r.rideCount, 0, gondolas);
    if (rides != r.rideCount) Engine::Debug::LogError(fmt::format("観覧車: rideCount {} is outside 0..{}", r.rideCount, gondolas));
    enemyCount = rides;
    if (!ferrisWheelAnimation) return;
    ferrisWheelAnimation->SetIronBornCount(rides);
    ferrisWheelAnimation->SetCurrentIndex(rides > 0 ? std::clamp(r.rotationIndex, 0, rides - 1) : 0);
}

void EnemyFerrisWheelController::NotifyFinishedCreateObject() {
    if (kindRecord && ferrisWheelAnimation) {
        EnemyManager* enemies = Enemies();
        const auto& seats = kindRecord->rideOnDataList;
        for (int32_t seat = 0; seat < enemyCount && seat < static_cast<int32_t>(seats.size()); ++seat) {
            const FerrisWheelRideOnData& d = seats[static_cast<size_t>(seat)];
            if (d.GroupIndex == -1 || d.RootIndex == -1 || !enemies) continue;
            const auto found = enemies->GetResumeEnemiesByIndex(d.GroupIndex, d.RootIndex);
            if (found.size() != 1) {
                Engine::Debug::LogError("指定したエネミーを見つけることができませんでした。");
                continue;
            }
            if (found.front()->life <= 0) continue;
            Seat(seat, *found.front());
        }
        // The list is rebuilt in seat order from the gondolas as they now stand, so that later
        // riders take the next seat and the wheel's death marks every rider.
        rideOnEnemyList.clear();
        for (int32_t seat = 0; seat < enemyCount; ++seat) {
            const auto& rider = ferrisWheelAnimation->foundationList[static_cast<size_t>(seat)].foundaitonOnEnemy;
            if (rider) rideOnEnemyList.push_back(rider);
        }
    }
    kindRecord.reset();
    isProcessingLoadInterrupted = false;
}

ObjectState EnemyFerrisWheelController::BarrierState() const {
    const ObjectState s = stateMachine.GetCurrentState();
    return s == ObjectState::Event ? ObjectState::Wait : s;
}

std::string EnemyFerrisWheelController::DigestState() const {
    const auto* a = ferrisWheelAnimation.get();
    return EnemyBaseController::DigestState() + fmt::format("|ferris{},{},{},{}", enemyRideLimit, enemyCount,
                                                            a ? a->CurrentIndex : 0, a ? a->GetNoDeadEnemyCount() : 0);
}

}  // namespace Ovani::Battle
