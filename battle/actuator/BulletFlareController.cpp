/*
 * Runs a burst that attacks as soon as it appears. InitAppear opens the sphere and sizes the
 * object from the skill effect, InitAttack takes the visual and asks at once to leave, and
 * DisAppear turns that request into a wait. Release closes the sphere and returns the visual, so
 * the object is ready for another life.
 */
#include "battle/actuator/BulletFlareController.h"

#include "battle/actuator/BulletKindSupport.h"
#include "battle/field/TimeUtility.h"
#include "data/master/SkillRecords.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

namespace {
constexpr SoundID kFlareSound = static_cast<SoundID>(40009);  // se_flare
}  // namespace

Engine::SceneObject* BulletFlareController::BuildTemplate(Engine::Scene& scene) {
    // Radius 0 in the template: the sphere is opened by InitAppear and closed again by Release.
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletFlare", true, 0.0f);
    return LaserVisuals::WithKind<BulletFlareController>(o);
}

Engine::SphereCollider* BulletFlareController::FlareCollider() const {
    return sceneObject() ? sceneObject()->GetComponent<Engine::SphereCollider>() : nullptr;
}

void BulletFlareController::InitResource() {
    BulletBaseController::InitResource();
    ResourceID = BulletKindSupport::SkillResourceID(*this);
}

void BulletFlareController::InitAppear() {
    BulletBaseController::InitAppear();
    // LeaveAfter does nothing while this is set, so a reused flare that kept it would never leave.
    leaving_ = false;
    if (Engine::SphereCollider* burst = FlareCollider()) burst->radius = 1.0f;
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    // SizeX is in thousandths: 2500 gives a scale of 2.5, and with the local radius of 1 the scale
    // alone sets the reach. Without a skill effect the scale is 0.
    const float s = effect ? static_cast<float>(effect->SizeX) / 1000.0f : 0.0f;
    transform()->set_localScale(Engine::Vector3(s, s, s));
    Attack();
}

void BulletFlareController::InitAttack() {
    BulletBaseController::InitAttack();
    bodyResource = LaserVisuals::Take(*this, 0, std::nullopt);
    PlayOneShotPan(kFlareSound, 1.0f);
    // Only starts the wait; the base DisAppear runs when `disappearDuration` is over.
    DisAppear();
}

void BulletFlareController::DisAppear() {
    // It burns on in its attack for its time, then leaves.
    BulletKindSupport::LeaveAfter(*this, disappearDuration, leaving_, [this] { BulletBaseController::DisAppear(); });
}

void BulletFlareController::Release() {
    BulletBaseController::Release();
    if (Engine::SphereCollider* burst = FlareCollider()) burst->radius = 0.0f;
    LaserVisuals::GiveBack(*this, bodyResource);
}

}  // namespace Ovani
