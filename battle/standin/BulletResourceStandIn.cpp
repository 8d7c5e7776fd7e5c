#include "battle/standin/BulletResourceStandIn.h"

#include <string>
#include <vector>

#include "battle/actuator/BulletResourceBaseController.h"
#include "engine/core/KeptNames.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

Engine::SceneObject* BuildBulletResourceStandIn(Engine::Scene& scene) {
    // Named with the kept string every copy of the template reads.
    Engine::SceneObject* root = scene.CreateObject(std::string());
    root->set_kept_name(Engine::KeptNames::Get("BulletResourceStandIn"));
    Engine::SceneObject* effect = root->CreateChild("Effect");
    auto* emitter = effect->AddComponent<Engine::ParticleSystem>();
    emitter->main.startColor = Engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    auto* trail = effect->AddComponent<Engine::TrailRenderer>();
    // Two points on either side of the effect, where a visual with turrets (the option's) fires from.
    for (float x : {-0.8f, 0.8f}) effect->CreateChild("Turret")->transform()->set_localPosition(Engine::Vector3(x, 0.5f, 0.5f));
    // The template is made inactive, so the resource records its emitters once it is set up.
    root->SetActive(false);
    auto* resource = root->AddComponent<BulletResourceBaseController>();
    resource->rootParticleSystemObject = effect;
    // The point a chained visual (a breath's next segment) hangs at.
    resource->jointRoot = root->CreateChild("Joint")->transform();
    resource->particleSystems.emplace(1, emitter);
    BulletResourceBaseController::ColorSetting setting;
    setting.trailRenderer = trail;
    resource->trailSetting.colorSettings = {setting};
    root->SetActive(true);
    return root;
}

void RegisterBulletResourceStandIn() {
    Engine::Templates::Current().Register(kBulletResourceStandInAddress, &BuildBulletResourceStandIn);
}

}  // namespace Ovani::Battle
