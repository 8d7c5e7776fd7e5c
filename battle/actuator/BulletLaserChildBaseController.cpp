#include "battle/actuator/BulletLaserChildBaseController.h"

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/BulletBeamReach.h"
#include "battle/actuator/LaserVisuals.h"

#include "battle/field/TimeUtility.h"
#include "data/master/SkillRecords.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

using Engine::Vector3;

namespace {
// The beam grows, shines and narrows in the battle's own steps: the turn player's destroy event
// at its end, and with it whether the beam still stands at the room's next barrier, then falls at
// the same point of the battle however long a barrier held the battle waiting for the relays.
constexpr TimeUtility::Clock kBeamClock = TimeUtility::Clock::BattleSteps;
}  // namespace

Engine::SceneObject* BulletLaserChildBaseController::BuildTemplate(Engine::Scene& scene, const char* name) {
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, name);
    o->AddComponent<Engine::Rigidbody>()->isKinematic = true;
    // The hit zone: nothing until the beam has measured its reach.
    o->AddComponent<Engine::BoxCollider>()->size = Vector3();
    return o;
}

float BulletLaserChildBaseController::MaxLaserThickness() const {
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    return effect ? static_cast<float>(effect->SizeX) * 0.001f : 0.0f;
}

Engine::BoxCollider* BulletLaserChildBaseController::BodyCollider() const {
    return sceneObject() ? sceneObject()->GetComponent<Engine::BoxCollider>() : nullptr;
}

void BulletLaserChildBaseController::InitResource() {
    BulletBaseController::InitResource();
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    ResourceID = effect ? static_cast<uint32_t>(effect->ResourceId) : 0u;
}

void BulletLaserChildBaseController::SetLaser(float laserLength, float laserThickness) {
    Engine::BoxCollider* box = BodyCollider();
    const LaserRules::Shape shape = LaserRules::ShapeOf(box ? box->center : Vector3(), laserLength, laserThickness);
    if (box) {
        box->center = shape.colliderCenter;
        box->size = shape.colliderSize;
    }
    if (Engine::Transform* body = LaserVisuals::TransformOf(bodyResource)) body->set_localScale(shape.bodyScale);
    if (Engine::Transform* landing = LaserVisuals::TransformOf(landingResource)) {
        landing->set_localPosition(shape.landingPosition);
        landing->set_localScale(shape.landingScale);
    }
}

void BulletLaserChildBaseController::MeasureReach() {
    const Vector3 origin = position();
    const float thickness = MaxLaserThickness();
    strike_ = BeamReach::Measure(*this, Vector3(1, 1, 1) * thickness * boxCastHalfRate, LaserRules::kMaxReach);
    maxLaserLength = Vector3::Distance(origin, strike_.point);
}

void BulletLaserChildBaseController::RaiseReflect() {
    const float yaw = LaserRules::ReflectedYaw(forward(), strike_.normal);
    if (!OnReflectLaser.empty()) OnReflectLaser.Invoke(strike_.point, Vector3(0, yaw, 0));
}

void BulletLaserChildBaseController::InitAppear() {
    BulletBaseController::InitAppear();
    MeasureReach();
    const float thickness = MaxLaserThickness();
    TimeUtility::SetTimer(
        appearDuration,
        [this] {
            bodyResource = LaserVisuals::Take(*this, 0, Vector3());
            landingResource = LaserVisuals::Take(*this, 1, Vector3());
        },
        [this, thickness](float t) { SetLaser(maxLaserLength * t, thickness * t); },
        [this, thickness] {
            SetLaser(maxLaserLength, thickness);
            RaiseReflect();
            Attack();
        },
        [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true, kBeamClock);
}

void BulletLaserChildBaseController::InitAttack() {
    BulletBaseController::InitAttack();
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    const float shine = effect ? static_cast<float>(effect->Time) * 0.001f : 0.0f;
    TimeUtility::SetTimer(shine, nullptr, nullptr, [this] { DisAppear(); },
                          [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true, kBeamClock);
}

void BulletLaserChildBaseController::DisAppear() {
    // The beam narrows first; it leaves (and is destroyed) when the narrowing ends. Asked again
    // (its parent released while it narrows), it goes on narrowing.
    if (narrowing_ || IsState(ObjectState::DisAppear)) return;
    narrowing_ = true;
    const float thickness = MaxLaserThickness();
    TimeUtility::SetTimer(
        disappearDuration, nullptr, [this, thickness](float t) { SetLaser(maxLaserLength, thickness * (1.0f - t)); },
        [this] { BulletBaseController::DisAppear(); }, [this](const TimeUtility::Routine& routine) { AddTimer(routine); },
        true, kBeamClock);
}

void BulletLaserChildBaseController::Release() {
    BulletBaseController::Release();
    LaserVisuals::GiveBack(*this, bodyResource);
    LaserVisuals::GiveBack(*this, landingResource);
    // A beam handed out again starts with no hit zone, as a new one does: left at its last
    // length, its first step would meet whatever lay along the beam of its last life, and which
    // pooled beam a skill gets (so what that was) depends on how earlier plays went.
    SetLaser(0.0f, 0.0f);
    // A beam handed out again belongs to whichever parent builds it next.
    OnReflectLaser.Clear();
    maxLaserLength = 0.0f;
    strike_ = {};
    narrowing_ = false;
}

}  // namespace Ovani
