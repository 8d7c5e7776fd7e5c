/*
 * Runs a hub that creates evenly spread blades, waits until they have all joined it, and holds its
 * attack for the skill's time before ending them. Each blade grows on a timer, then is measured
 * again and turned on each attack update, and shrinks on another timer before it really leaves.
 * SetBlade is the one place that shapes a blade: it fits the hit box, the body visual and the tip
 * visual to the same measured length. Counts, lengths and times come from the skill effect in
 * thousandths.
 */
#include "battle/actuator/BulletRotatingBladeController.h"

#include <algorithm>
#include <cmath>

#include "battle/actuator/BulletBeamReach.h"
#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/LaserRules.h"
#include "battle/actuator/SkillIds.h"
#include "battle/field/TimeUtility.h"
#include "battle/ports/BattleSoundPorts.h"
#include "data/master/SkillRecords.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

using Engine::Vector3;

namespace {
constexpr SoundID kSpinLoop = static_cast<SoundID>(40007);  // se_spin_blade_loop
// The skill's bullets: the hub first, then the blade.
constexpr int32_t kBladeIndex = 1;

// Gives SetTimer a way to register its routine with the object the callbacks work on. The object
// is captured by reference, so it has to outlive the returned function.
auto Keep(ObjectBaseController& object) {
    return [&object](const TimeUtility::Routine& routine) { object.AddTimer(routine); };
}

}  // namespace

// --- the hub -----------------------------------------------------------------------------------

Engine::SceneObject* BulletRotatingBladeParentController::BuildTemplate(Engine::Scene& scene) {
    // The hub hits nothing: its blades do.
    return LaserVisuals::WithKind<BulletRotatingBladeParentController>(BulletKindSupport::TemplateObject(scene, "BulletRotatingBladeParent"));
}

// The cast drops any fraction: a Param1 of 3000 gives 3 blades, 2500 gives 2. Without a skill
// effect there are none.
int32_t BulletRotatingBladeParentController::BladeCount() const {
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    return effect ? static_cast<int32_t>(static_cast<float>(effect->Param1) * 0.001f) : 0;
}

BulletParentBaseController::Children<BulletRotatingBladeChildController>
BulletRotatingBladeParentController::BladeList() const {
    return ChildList<BulletRotatingBladeChildController>();
}

void BulletRotatingBladeParentController::InitResource() {
    BulletParentBaseController::InitResource();
    ResourceID = BulletKindSupport::SkillResourceID(*this);
}

void BulletRotatingBladeParentController::InitAppear() {
    BulletParentBaseController::InitAppear();
    const int32_t count = BladeCount();
    if (count <= 0) return;
    const BulletCreateParam& param = ChildParam();
    for (int32_t i = 0; i < count; ++i) {
        // The blades share the full circle: with 4 of them the yaws are 0, 90, 180 and 270
        // degrees.
        const float yaw = static_cast<float>(i) * (360.0f / static_cast<float>(count));
        CreateChild(PlayerSkillIDs::RotatingBlade, kBladeIndex, position(), Vector3(0, yaw, 0), param);
    }
}

void BulletRotatingBladeParentController::UpdateAppear(float deltaTime) {
    BulletParentBaseController::UpdateAppear(deltaTime);
    // The attack waits until the number of joined children equals the number asked for, so the
    // spin time doesn't start while blades are still missing. With a count of 0 the two are equal
    // at once, and a hub without blades goes straight on.
    if (AliveCount() == BladeCount()) Attack();
}

void BulletRotatingBladeParentController::InitAttack() {
    BulletParentBaseController::InitAttack();
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    // Time is in milliseconds: 5000 spins for 5 seconds. Without a skill effect the time is 0.
    const float spin = effect ? static_cast<float>(effect->Time) * 0.001f : 0.0f;
    TimeUtility::SetTimer(
        spin, [this] { muzzleResource = LaserVisuals::Take(*this, 0, std::nullopt); }, nullptr,
        [this] {
            // The blades are told to end before the hub leaves; each then shrinks on its own
            // timer.
            EndChildren();
            DisAppear();
        },
        Keep(*this), true);
}

void BulletRotatingBladeParentController::Release() {
    BulletParentBaseController::Release();
    LaserVisuals::GiveBack(*this, muzzleResource);
}

// --- a blade -----------------------------------------------------------------------------------

Engine::SceneObject* BulletRotatingBladeChildController::BuildTemplate(Engine::Scene& scene) {
    // The body is kinematic because the blade is placed and turned through its transform, not by
    // forces.
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletRotatingBladeChild");
    o->AddComponent<Engine::Rigidbody>()->isKinematic = true;
    // The hit zone is as wide as the blade at full thickness and one unit high; its length is
    // measured every frame.
    o->AddComponent<Engine::BoxCollider>()->size = Vector3(2, 1, 0);
    auto* blade = LaserVisuals::WithKind<BulletRotatingBladeChildController>(o)->GetComponent<BulletRotatingBladeChildController>();
    // An enemy inside a turning blade is hit again every 0.3 s.
    blade->multistageHitInterval = 0.3f;
    return o;
}

// A Param2 of 12000 gives 12 units; without a skill effect the blade has no length.
float BulletRotatingBladeChildController::MaxBladeLength() const {
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    return effect ? static_cast<float>(effect->Param2) * 0.001f : 0.0f;
}

Engine::BoxCollider* BulletRotatingBladeChildController::BladeCollider() const {
    // Looked up at every frame of the blade: through the remembered casts.
    return sceneObject() ? sceneObject()->GetComponent<Engine::BoxCollider>() : nullptr;
}

void BulletRotatingBladeChildController::InitResource() {
    BulletBaseController::InitResource();
    ResourceID = BulletKindSupport::SkillResourceID(*this);
    bodyResource = LaserVisuals::Take(*this, 0, std::nullopt);
    landingResource = LaserVisuals::Take(*this, 1, std::nullopt);
}

// The blade is as long as the shorter of the requested length and the distance to what Measure
// finds: asked for 12 with an obstacle 4 away, it becomes 4. The thickness goes into the shape
// used for the visuals. A missing collider or visual is skipped, so the others still follow.
void BulletRotatingBladeChildController::SetBlade(float length, float thickness) {
    const LaserRules::Strike strike = BeamReach::Measure(*this, Vector3(), kReach);
    bladeLength_ = std::min(Vector3::Distance(position(), strike.point), length);
    const LaserRules::Shape shape = LaserRules::ShapeOf(Vector3(), bladeLength_, thickness);
    if (Engine::BoxCollider* box = BladeCollider()) {
        // Only the length follows the blade; its width and height are the template's.
        box->size = Vector3(box->size.x, box->size.y, shape.colliderSize.z);
        // The centre moves along with the length, so the box keeps starting at the hub rather than
        // growing to both sides of it.
        box->center = Vector3(box->center.x, box->center.y, shape.colliderCenter.z);
    }
    if (Engine::Transform* body = LaserVisuals::TransformOf(bodyResource)) body->set_localScale(shape.bodyScale);
    if (Engine::Transform* tip = LaserVisuals::TransformOf(landingResource)) {
        tip->set_localPosition(shape.landingPosition);
        tip->set_localScale(shape.landingScale);
    }
}

void BulletRotatingBladeChildController::InitAppear() {
    BulletBaseController::InitAppear();
    // Length and thickness grow together with t: halfway to a length of 12 and a thickness of 2,
    // the blade is 6 long and 1 thick. The last callback sets the full size itself, so the attack
    // doesn't begin from whatever the last step left.
    TimeUtility::SetTimer(
        appearDuration, [this] { SetBlade(0.0f, 0.0f); },
        [this](float t) { SetBlade(MaxBladeLength() * t, maxBladeThickness * t); },
        [this] {
            SetBlade(MaxBladeLength(), maxBladeThickness);
            Attack();
        },
        Keep(*this), true);
}

void BulletRotatingBladeChildController::InitAttack() {
    BulletBaseController::InitAttack();
    BulletKindSupport::StartLoop(*this, rotatingLoopSE, kSpinLoop);
}

void BulletRotatingBladeChildController::UpdateAttack(float deltaTime) {
    BulletBaseController::UpdateAttack(deltaTime);
    // While the blade shrinks, the timer in DisAppear sets its size; going on here would stretch
    // it back to full length on each update.
    if (shrinking_) return;
    // Measured from the full length again each time, so a blade that was cut short grows back once
    // the way is clear.
    SetBlade(MaxBladeLength(), maxBladeThickness);
    transform()->Rotate(Vector3(0, rotatingSpeed, 0), Engine::Space::Self);
}

// The base DisAppear runs only when the shrinking is over, so the object's state doesn't change
// until then. The flag therefore has to mark the wait, and a repeated call can't start a second
// timer.
void BulletRotatingBladeChildController::DisAppear() {
    if (shrinking_ || IsState(ObjectState::DisAppear)) return;
    shrinking_ = true;
    TimeUtility::SetTimer(
        disappearDuration, nullptr,
        [this](float t) { SetBlade((1.0f - t) * MaxBladeLength(), (1.0f - t) * maxBladeThickness); },
        [this] {
            SetBlade(0.0f, 0.0f);
            BulletBaseController::DisAppear();
        },
        Keep(*this), true);
}

void BulletRotatingBladeChildController::Release() {
    BulletBaseController::Release();
    ClearLoopSE(rotatingLoopSE);
    LaserVisuals::GiveBack(*this, bodyResource);
    LaserVisuals::GiveBack(*this, landingResource);
    // Cleared for the next use of this object: a shrinking flag left set would stop the blade from
    // turning and make DisAppear return at once.
    bladeLength_ = 0.0f;
    shrinking_ = false;
}

}  // namespace Ovani
