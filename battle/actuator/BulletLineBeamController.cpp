/*
 * Moves two kinds of beam through appearing, shining and leaving, timed by controllers that report
 * progress as a rate up to 1. The shared base starts the shining time in Setup, which its Appear
 * calls virtually, and ends the attack when that time runs out. The straight laser adds an eased
 * opening and closing that resize its visuals and capsule together. The line beam keeps a fixed
 * box and skips both. Either way the manager is asked to destroy the beam once, guarded by
 * isRemove.
 */
#include "battle/actuator/BulletLineBeamController.h"

#include <cmath>

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/BulletManager.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

using Engine::Vector3;
using Framework::Utility::TimeController;

namespace {
constexpr SoundID kLaserSound = static_cast<SoundID>(40003);  // se_laser
// Maps a rate of 0 to 1 onto the rising quarter of a sine: fast at first, slow at the end. Halfway
// through, sin(0.785) is about 0.71, so a beam has already opened to 71% of its size.
constexpr float kHalfPi = 1.57079632679f;

// The sizes open and close on a sine ease.
float Eased(float rate) { return std::sin(rate * kHalfPi); }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

// --- the shared beam ---------------------------------------------------------------------------

Engine::SceneObject* BulletBeamBaseController::BuildBeam(Engine::Scene& scene, const char* name) {
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, name);
    // Kinematic, so forces and collisions do not push the beam about.
    o->AddComponent<Engine::Rigidbody>()->isKinematic = true;
    return o;
}

// Null for a beam without a capsule, such as the line beam with its box; callers must test it.
Engine::CapsuleCollider* BulletBeamBaseController::BeamCollider() const {
    return sceneObject() ? sceneObject()->GetComponent<Engine::CapsuleCollider>() : nullptr;
}

void BulletBeamBaseController::Awake() {
    BulletBaseController::Awake();
    attackPower = kBeamPower;
    // A beam stays where it was placed; only its size or its visuals change.
    speed = Vector3();
}

void BulletBeamBaseController::Start() {
    PlayOneShot(kLaserSound);
    BulletBaseController::Start();
}

void BulletBeamBaseController::Appear() {
    BulletBaseController::Appear();
    // Runs the derived Setup, so whatever that reads has to be set before this Appear is called.
    Setup(1.0f);
}

void BulletBeamBaseController::Setup(float attackTime) {
    isFinish = false;
    attackTimeController = TimeController(attackTime, false, 0.0f);
}

void BulletBeamBaseController::UpdateAttack(float deltaTime) {
    BulletBaseController::UpdateAttack(deltaTime);
    if (attackTimeController.Update(deltaTime) >= 1.0f) DisAppear();
}

// Without an opening or closing of its own, a beam goes on its first leaving frame. The flag is
// set even when there is no manager, so the request is not repeated.
void BulletBeamBaseController::UpdateDisAppear(float deltaTime) {
    BulletBaseController::UpdateDisAppear(deltaTime);
    if (isRemove) return;
    if (BulletManager* manager = BulletManager::Of(sceneObject()->world())) manager->Destroy(*this);
    isRemove = true;
}

// --- the straight laser ------------------------------------------------------------------------

Engine::SceneObject* BulletLaserController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BuildBeam(scene, "BulletLaser");
    // Lying along the beam's heading.
    auto* capsule = o->AddComponent<Engine::CapsuleCollider>();
    // Zero until UpdateLength writes the first opened size, so the laser has no hit zone before it
    // appears.
    capsule->height = 0.0f;
    capsule->radius = 0.0f;
    Engine::SceneObject* visuals = scene.CreateObject("LaserParticles");
    visuals->transform()->SetParent(o->transform(), false);
    auto* laser = o->AddComponent<BulletLaserController>();
    laser->rootTransform = o->transform();
    laser->rootParticleSystem = visuals;
    return o;
}

void BulletLaserController::DisableEffect() {
    if (Engine::SceneObject* visuals = rootParticleSystem.get()) visuals->SetActive(false);
}

void BulletLaserController::Appear() {
    // These replace the header's 10 and 100 and must come before the base Appear, whose Setup
    // copies them into the end sizes. The width opens in half the time of the length, so it is
    // full when the length timer is halfway.
    maxWidth = 1.6666666f;
    maxLength = 13.333333f;
    lengthTimeController = TimeController(0.02f, false, 0.0f);
    widthTimeController = TimeController(0.01f, false, 0.0f);
    BulletBeamBaseController::Appear();
}

void BulletLaserController::Setup(float attackTime) {
    BulletBeamBaseController::Setup(attackTime);
    if (Engine::SceneObject* visuals = rootParticleSystem.get()) {
        visuals->SetActive(true);
        visuals->transform()->set_localScale(Vector3());
    }
    currentWidth = startWidth = 0.0f;
    endWidth = maxWidth;
    currentLength = startLength = 0.0f;
    // The length is tracked as a half: 13.333333 x 0.5 = 6.6666665, which UpdateLength doubles
    // again for the capsule's height.
    endLength = maxLength * 0.5f;
    if (Engine::CapsuleCollider* capsule = BeamCollider()) {
        capsule->height = currentLength;
        capsule->radius = currentWidth * 0.5f;
    }
}

// Changes only the visuals; the capsule's radius follows in UpdateLength, so this must be called
// first or the radius lags a frame. At full width the scale is 1.6666666 / 10, about 0.167.
void BulletLaserController::UpdateWidth(float deltaTime) {
    currentWidth = Lerp(startWidth, endWidth, Eased(widthTimeController.Update(deltaTime)));
    if (Engine::SceneObject* visuals = rootParticleSystem.get()) {
        const float s = currentWidth / particleScale;
        visuals->transform()->set_localScale(Vector3(s, s, s));
    }
}

void BulletLaserController::UpdateLength(float rate) {
    currentLength = Lerp(startLength, endLength, Eased(rate));
    if (Engine::CapsuleCollider* capsule = BeamCollider()) {
        capsule->height = 2.0f * currentLength;
        capsule->radius = currentWidth * 0.5f;
    }
}

void BulletLaserController::UpdateAppear(float deltaTime) {
    BulletBeamBaseController::UpdateAppear(deltaTime);
    UpdateWidth(deltaTime);
    UpdateLength(lengthTimeController.Update(deltaTime));
    // Waits on the length alone, as the width timer is the shorter. One frame of 0.033 s outlasts
    // both, so the laser may open fully in a single update.
    if (lengthTimeController.IsFinish()) Attack();
}

// Closing reuses the opening's timers, rewound, with the ends swapped. The same ease makes it
// shrink fastest at first: halfway through, the width is 1.667 x (1 - 0.707), about 0.49.
void BulletLaserController::DisAppear() {
    BulletBeamBaseController::DisAppear();
    attackTimeController.Reset();
    lengthTimeController.Reset();
    widthTimeController.Reset();
    startWidth = maxWidth;
    endWidth = 0.0f;
    startLength = maxLength * 0.5f;
    endLength = 0.0f;
}

void BulletLaserController::UpdateDisAppear(float deltaTime) {
    // Skips the beam base on purpose of order: its version asks for destruction on the first
    // leaving frame, which would cut off the closing.
    BulletBaseController::UpdateDisAppear(deltaTime);
    UpdateWidth(deltaTime);
    const float rate = lengthTimeController.Update(deltaTime);
    if (rate >= 1.0f && !isRemove) {
        if (BulletManager* manager = BulletManager::Of(sceneObject()->world())) manager->Destroy(*this);
        isRemove = true;
    }
    // Runs after the destruction request as well, so the capsule is left at its closed size.
    UpdateLength(rate);
}

// --- the line beam -----------------------------------------------------------------------------

Engine::SceneObject* BulletLineBeamController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BuildBeam(scene, "BulletLineBeam");
    // A one-way beam straight ahead of the skill, a unit wide, across the field.
    auto* box = o->AddComponent<Engine::BoxCollider>();
    // Centred 13 ahead with a length of 26, the box reaches from z = 0 to z = 26 and half a unit
    // to each side, so nothing behind the beam is hit.
    box->size = Vector3(1.0f, 1.0f, 26.0f);
    box->center = Vector3(0.0f, 0.0f, 13.0f);
    Engine::SceneObject* visuals = scene.CreateObject("LineBeamParticles");
    visuals->transform()->SetParent(o->transform(), false);
    auto* beam = o->AddComponent<BulletLineBeamController>();
    beam->rootTransform = o->transform();
    beam->rootParticleSystems.emplace_back(visuals);
    return o;
}

void BulletLineBeamController::DisableEffect() {
    for (const auto& system : rootParticleSystems) {
        if (Engine::SceneObject* visuals = system.get()) visuals->SetActive(false);
    }
}

// Turns the visuals back on, which DisableEffect may have hidden.
void BulletLineBeamController::Setup(float attackTime) {
    BulletBeamBaseController::Setup(attackTime);
    for (const auto& system : rootParticleSystems) {
        if (Engine::SceneObject* visuals = system.get()) visuals->SetActive(true);
    }
}

void BulletLineBeamController::UpdateAppear(float deltaTime) {
    BulletBeamBaseController::UpdateAppear(deltaTime);
    // There is no opening to wait for, so the attack starts on the first update.
    Attack();
}

void BulletLineBeamController::DisAppear() {
    BulletBeamBaseController::DisAppear();
    // Rewinds the shining time that UpdateAttack has run to its end.
    attackTimeController.Reset();
}

}  // namespace Ovani
