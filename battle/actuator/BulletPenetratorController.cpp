/*
 * Flies a shot along its heading until a move timer runs out, with a trail effect attached to it.
 * Move aims and sets the power, InitMove starts the clock, and UpdateMove advances both flight and
 * clock. The trail is made in Initialize and stopped through DropEffect, by the next Initialize or
 * by OnDestroy.
 */
#include "battle/actuator/BulletPenetratorController.h"

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/LaserVisuals.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

using Engine::Vector3;

Engine::SceneObject* BulletPenetratorController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletPenetrator", true, 0.3f);
    return LaserVisuals::WithKind<BulletPenetratorController>(o);
}

void BulletPenetratorController::Initialize() {
    BulletBaseController::Initialize();
    attackPower = 40;
    // A repeated Initialize would otherwise lose the pointer to a trail still running. It also
    // leaves the pointer null when the world has no effect manager.
    DropEffect();
    if (auto* effects = sceneObject()->world().FindOptional<Network::Ports::IEffectManager>()) {
        const float s = 1.0f / 6.0f;
        effect = effects->CreateWithParent(kTrail, this, Vector3(), Vector3(), Vector3(s, s, s), "TransparentFX");
    }
}

void BulletPenetratorController::Move(Engine::Transform* target) {
    // Aims two thirds of a unit above the target's origin: a target at (0, 0, 3) is looked at as
    // (0, 0.67, 3). Without a target the present heading stays.
    if (target) transform()->LookAt(target->position() + Vector3(0, 2.0f / 3.0f, 0), Vector3::up());
    speedPower = initSpeedPower;
    BulletBaseController::Move(target);
}

void BulletPenetratorController::InitMove() {
    BulletBaseController::InitMove();
    flightTimer = Framework::Utility::TimeController(moveTime, false, 0.0f);
}

void BulletPenetratorController::UpdateMove(float deltaTime) {
    BulletBaseController::UpdateMove(deltaTime);
    speed = forward() * speedPower * deltaTime;
    flightTimer.Update(deltaTime);
    // Checked after the step is set, so the frame that ends the flight overwrites it with zero and
    // adds no further movement.
    if (flightTimer.IsFinished()) {
        speed = Vector3();
        DisAppear();
    }
}

void BulletPenetratorController::DropEffect() {
    if (effect) effect->Stop();
    effect = nullptr;
}

void BulletPenetratorController::Release() {
    BulletBaseController::Release();
    speed = Vector3();
}

void BulletPenetratorController::OnDestroy() {
    DropEffect();
    BulletBaseController::OnDestroy();
}

}  // namespace Ovani
