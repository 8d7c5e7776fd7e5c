#include "battle/enemy/kinds/EnemyEvolutionParts.h"

#include "battle/enemy/kinds/EnemyClipTemplate.h"
#include "battle/enemy/kinds/EnemyEvolution2ndController.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

using Shield = EnemyEvolutionShieldController;
using WeakPoint = EnemyEvolutionWeakPointController;

// ----- the shields

Engine::SceneObject* Shield::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = EnemyKindTemplates::Build<Shield>(scene, "EnemyEvolutionShield", {}, Engine::Vector3(0.2f, 0.2f, 0.2f));
    auto* shield = o->GetComponent<Shield>();
    // One collider per side; the side it takes keeps its own on.
    for (const char* side : {"LeftCollider", "RightCollider"}) {
        Engine::SceneObject* part = scene.CreateObject(side);
        part->SetParent(o, false);
        part->set_tag("Enemy");
        part->set_layer(o->layer());
        auto* box = part->AddComponent<Engine::BoxCollider>();
        box->size = Engine::Vector3(1.0f, 1.5f, 0.3f);
        (side[0] == 'L' ? shield->leftCollider : shield->rightCollider) = box;
    }
    return o;
}

void Shield::InitializeShield() {
    // It never counts as a living enemy of its own.
    SetObjectBaseFlags(Flag(ObjectBaseFlags::LifeZero));
    auto* form = dynamic_cast<EnemyEvolution2ndController*>(parentObject.get());
    if (!form) return;
    // In reach only with its form.
    isHit = form->IsShown();
    const int32_t n = form->setShieldColliderCount++;
    if (n == 0) {
        SetShield(true);
    } else if (n == 1) {
        SetShield(false);
    }
}

void Shield::SetShield(bool isLeft) {
    IsLeftCollider = isLeft;
    hasSide = true;
    if (leftCollider) leftCollider->set_enabled(isLeft);
    if (rightCollider) rightCollider->set_enabled(!isLeft);
    rotationEuler.y *= isLeft ? 1.0f : -1.0f;
    if (Engine::Transform* t = transformCache()) t->set_localRotation(Engine::Quaternion::Euler(rotationEuler));
}

void Shield::SetRotation(const Engine::Quaternion& rotation) {
    if (Engine::Transform* t = transformCache()) t->set_rotation(Engine::Quaternion::Euler(rotation.eulerAngles() + rotationEuler));
}

void Shield::Start() {
    EnemyBaseController::Start();
    // A part that began appearing before its first frame keeps its form's reach.
    if (auto* form = dynamic_cast<EnemyEvolution2ndController*>(parentObject.get())) isHit = form->IsShown();
}

void Shield::InitAppear() {
    EnemyBaseController::InitAppear();
    InitializeShield();
}

void Shield::SetInterruptedData() {
    EnemyBaseController::SetInterruptedData();
    InitializeShield();
}

void Shield::Wait() {
    if (IsState(ObjectState::Dead) || IsState(ObjectState::DisAppear)) return;
    StateChange(ObjectState::Wait);
}

// ----- the weak point

Engine::SceneObject* WeakPoint::BuildTemplate(Engine::Scene& scene) {
    return EnemyKindTemplates::Build<WeakPoint>(scene, "EnemyEvolutionWeakPoint", {}, Engine::Vector3(0.8f, 0.8f, 0.8f));
}

void WeakPoint::SetUpPart() {
    WeakPointPartOf::SetUpPart();
    // In reach only with its form.
    if (parent) isHit = parent->IsShown();
}

void WeakPoint::Start() {
    WeakPointPartOf::Start();
    // As the shields: in reach only with its form, from its first frame on.
    if (parent) isHit = parent->IsShown();
}

void WeakPoint::Wait() {
    if (IsState(ObjectState::Dead) || IsState(ObjectState::DisAppear)) return;
    StateChange(ObjectState::Wait);
}

}  // namespace Ovani::Battle
