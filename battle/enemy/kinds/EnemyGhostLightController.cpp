/*
 * Runs the switched-off lamp as an ordinary enemy whose state entries call a base entry first and
 * then add their own clip or timing. Its death and disappearance both shrink the transform to
 * zero, which hides model and shade together without touching a renderer.
 */
#include "battle/enemy/kinds/EnemyGhostLightController.h"

#include "battle/enemy/EnemyBaseBody.h"
#include "battle/enemy/kinds/SimpleKindBody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

namespace Body = SimpleKindBody;
using Lamp = EnemyGhostLightController;

Lamp::Clips::Clips()
    : appear(Body::MotionHash(kModel, "appear")),
      damage(Body::MotionHash(kModel, "damage")),
      dead(Body::MotionHash(kModel, "dead")),
      move(Body::MotionHash(kModel, "move")),
      wait(Body::MotionHash(kModel, "wait")),
      hpAttack(Body::MotionHash(kModel, "attack")) {}

const Lamp::Clips& Lamp::clips() {
    static const Clips kClips;
    return kClips;
}

Engine::SceneObject* Lamp::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = Body::Build(scene, "EnemyGhostLightOff", kModel,
                                         {Body::kAppear, Body::kDamage, Body::kDead, Body::kMove, Body::kWait, Body::kAttack});
    Lamp* lamp = Body::AddKind<Lamp>(o);
    lamp->anyAttributeMesh.push_back(EnemyBaseBody::AddPart(scene, o, "Shade"));
    return o;
}

void Lamp::InitAttributeMaterial() {
    const auto material = GetAttributeMaterial();
    // Without a material for the attribute, model and shade both keep their present look, so the
    // two never differ in colour.
    if (!material) return;
    SetMaterial(material);
    for (auto& r : anyAttributeMesh) GiveMaterialCopy(r.get(), material);
}

void Lamp::ScaleToZero() {
    if (auto* t = transformCache()) t->set_localScale(Engine::Vector3());
}

void Lamp::Dead(int32_t damage, const Engine::Vector3& force) {
    EnemyBaseController::Dead(damage, force);
    // Shrunk in the same call that kills it, so no death motion is seen.
    ScaleToZero();
}

void Lamp::InitAppear() {
    EnemyBaseController::InitAppear();
    Body::Play(*this, clips().appear);
}

void Lamp::InitWait() {
    CharacterBaseController::InitWait();
    Body::Play(*this, clips().wait, blendTime);
}

void Lamp::InitMove() {
    CharacterBaseController::InitMove();
    Body::Play(*this, clips().move, blendTime);
}

void Lamp::InitDamage() {
    EnemyBaseController::InitDamage();
    // The base entry may already have moved the lamp to another state; the check keeps the damage
    // clip from replacing that state's motion.
    if (IsState(ObjectState::Damage)) Body::Play(*this, clips().damage, blendTime);
}

void Lamp::InitDead() {
    EnemyBaseController::InitDead();
    // Written after the base entry so that this short time is the one that stands; the lamp is
    // already invisible, so there is nothing to wait for.
    DeadTime = 0.01f;
}

void Lamp::InitDisAppear() {
    EnemyBaseController::InitDisAppear();
    ScaleToZero();
}

void Lamp::InitTurnAttack() {
    EnemyBaseController::InitTurnAttack();
    // Other turn attacks start no clip here.
    if (IsDeckHPAttack()) Body::Play(*this, clips().hpAttack);
}

}  // namespace Ovani::Battle
