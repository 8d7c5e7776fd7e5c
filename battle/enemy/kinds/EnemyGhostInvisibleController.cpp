/*
 * Drives the body that stands in for a hidden ghost: its state entries start clips, and it keeps
 * clearing isHit so that nothing can hit it. HitLight passes a touch of light on to the room as a
 * request for the parent ghost. The main renderer and the veil are switched together, and the main
 * one's state is what goes into the digest and the interrupted-battle record, from which
 * SetInterruptedData restores both.
 */
#include "battle/enemy/kinds/EnemyGhostInvisibleController.h"

#include <fmt/format.h>

#include "battle/enemy/EnemyBaseBody.h"
#include "battle/enemy/kinds/EnemyGhostController.h"
#include "battle/enemy/kinds/SimpleKindBody.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace Body = SimpleKindBody;
using Invisible = EnemyGhostInvisibleController;

Invisible::Clips::Clips()
    : wait(Body::MotionHash(kModel, "wait")),
      appear(Body::MotionHash(kModel, "appear")),
      move(Body::MotionHash(kModel, "move")),
      hpAttack(Body::MotionHash(kModel, "attack")) {}

const Invisible::Clips& Invisible::clips() {
    // Built on the first call and shared by every instance, so the clip names are hashed once.
    static const Clips kClips;
    return kClips;
}

Engine::SceneObject* Invisible::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = Body::Build(scene, "EnemyGhostInvisible", kModel, {Body::kAppear, Body::kMove, Body::kWait, Body::kAttack});
    Invisible* body = Body::AddKind<Invisible>(o);
    // Its veil: the renderer beside the model that shows and hides with it.
    body->anyMeshRenderers.push_back(EnemyBaseBody::AddPart(scene, o, "Veil"));
    body->normalMaterials = AttributeMaterials::Named("EnemyGhostInvisible");
    return o;
}

void Invisible::InitAttributeMaterial() {
    EnemyBaseController::InitAttributeMaterial();
    const auto material = GetNormalMaterial(attributeID);
    // With no material for this attribute the veil keeps the one it has.
    if (!material) return;
    for (auto& r : anyMeshRenderers) GiveMaterialCopy(r.get(), material);
}

void Invisible::HitLight() {
    if (!sceneObject()) return;
    AppNetworkManager& room = AppNetworkManager::Of(sceneObject()->world());
    // Each client may see the same touch; only the one whose turn it is sends, so the room isn't
    // asked once per client.
    if (!room.IsMyTurn()) return;
    // The event comes back to the sender too: every client reveals through the same handler.
    if (auto* ghost = dynamic_cast<EnemyGhostController*>(parentObject.get())) {
        // Reached only when the parent is a live ghost controller; a null or other parent sends
        // nothing and leaves the count alone.
        room.SendEnemyGhostHitLight(*ghost);
        ++sentReveals;
    }
}

void Invisible::SetRendererEnable(bool enable) {
    if (meshRenderer) meshRenderer->set_enabled(enable);
    for (auto& r : anyMeshRenderers) {
        if (r) r->set_enabled(enable);
    }
}

void Invisible::InitAppear() {
    EnemyBaseController::InitAppear();
    // Cleared after the base entry, so a value set there doesn't last.
    isHit = false;
    Body::Play(*this, clips().appear);
}

void Invisible::Wait() {
    CharacterBaseController::Wait();
    isHit = false;
}

void Invisible::UpdateObject(float deltaTime) {
    EnemyBaseController::UpdateObject(deltaTime);
    // Never in reach, whatever a state's entry made of it.
    isHit = false;
}

void Invisible::InitWait() { Body::Play(*this, clips().wait, blendTime); }
void Invisible::InitMove() { Body::Play(*this, clips().move); }

void Invisible::InitTurnAttack() {
    // Set before the base entry, so the 1.5 is already in place while that runs.
    turnAttackTime = 1.5f;
    EnemyBaseController::InitTurnAttack();
    Body::Play(*this, clips().hpAttack);
}

std::string Invisible::DigestState() const {
    return EnemyBaseController::DigestState() + fmt::format("|ghostbody!{}", IsRendererEnabled() ? 'V' : 'v');
}

void Invisible::FillKindRecord(GhostInvisibleInterruptedData& record) {
    record.isVisible = IsRendererEnabled();
}

void Invisible::SetInterruptedData() {
    EnemyBaseController::SetInterruptedData();
    isHit = false;
    // Without a kind record the body comes back hidden; this runs last, so the base restore can't
    // override it.
    SetRendererEnable(kindRecord && kindRecord->isVisible);
}

}  // namespace Ovani::Battle
