/*
 * Runs an explosion that grows and then leaves. Entering the move state restarts the swell timer
 * and shows the explosion visual, each update sets the scale from the timer's rate, and the
 * finished timer ends the bullet. The visual goes back when the bullet disappears or is released.
 */
#include "battle/actuator/BulletBombController.h"

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

using Engine::Vector3;

Engine::SceneObject* BulletBombController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletBomb", true, 0.5f);
    return LaserVisuals::WithKind<BulletBombController>(o);
}

void BulletBombController::Initialize() {
    BulletBaseController::Initialize();
    attackPower = 10;
    IsUseSpecialShotParam = true;
    baseScale = 1.0f;
    maxScale = Vector3(1, 1, 1);
    transform()->set_localScale(startScale);
}

// Call this after Initialize, which sets the end scale back to 1. A new value also takes effect in
// the middle of a swell, since the end scale is read at every update.
void BulletBombController::SetBaseScale(float scale) {
    baseScale = scale;
    maxScale = Vector3(scale, scale, scale);
}

void BulletBombController::InitMove() {
    BulletBaseController::InitMove();
    swellTimer = Framework::Utility::TimeController(kSwellTime, false, 0.0f);
    transform()->set_localScale(startScale);
    // A visual still held is switched back on, so a second one isn't instantiated over it.
    if (resExplosion) {
        if (BulletResourceBaseController* r = resExplosion.get()) r->sceneObject()->SetActive(true);
        return;
    }
    // The special move's explosion visual; its resource comes with the record.
    BulletBaseController::ResourcePlacement at;
    at.localPosition = Vector3(0, 0.8333333f, 0);
    at.layerName = "TransparentFX";
    resExplosion = InstantiateResource(ResourceID, 0, true, rootTransform.get(), at);
}

void BulletBombController::UpdateMove(float deltaTime) {
    BulletBaseController::UpdateMove(deltaTime);
    swellTimer.Update(deltaTime);
    const float r = swellTimer.GetRate();
    // With a start scale of 1 and an end scale of 3, a rate of 0.5 gives a scale of 2.
    transform()->set_localScale(startScale + (maxScale - startScale) * r);
    transform()->set_localPosition(transform()->localPosition() + Vector3(0, 0.00001f * deltaTime, 0));
    if (swellTimer.IsFinished()) DisAppear();
}

void BulletBombController::InitDisAppear() {
    LaserVisuals::GiveBack(*this, resExplosion);
    BulletBaseController::InitDisAppear();
}

void BulletBombController::Release() {
    BulletBaseController::Release();
    LaserVisuals::GiveBack(*this, resExplosion);
}

}  // namespace Ovani
