#include "battle/standin/JudgeGuideStandIn.h"

#include <string>

#include "battle/player/JudgeGuideController.h"
#include "battle/player/JudgeGuideJustFrameController.h"
#include "engine/core/KeptNames.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"

namespace Ovani::Battle {

namespace {

Engine::SceneObject* BuildJudgeGuide(Engine::Scene& scene) {
    // Named with the kept string every copy of the template reads.
    Engine::SceneObject* o = scene.CreateObject(std::string());
    o->set_kept_name(Engine::KeptNames::Get("JudgeGuideStandIn"));
    o->SetActive(false);
    auto* guide = o->AddComponent<JudgeGuideController>();
    Engine::SceneObject* frame = o->CreateChild("JustFrame");
    auto* just = frame->AddComponent<JudgeGuideJustFrameController>();
    just->scaleRoot = frame->CreateChild("Scale")->transform();
    guide->judgeGuideJustFrameController = just;
    guide->rootTransform = o->CreateChild("Root")->transform();
    // The zones along z as the guide asset lays them out: Just about the player, Early and the
    // far Late ahead of it, the near Late behind.
    guide->lateNearPositionOffsetRate = Engine::Vector3(0, 0, -0.8f);
    guide->earlyPositionOffsetRate = Engine::Vector3(0, 0, 1.2f);
    guide->lateFarPositionOffsetRate = Engine::Vector3(0, 0, 1.5f);
    // Each look's zone plane is drawn by its mesh, which the guide shows and hides.
    guide->planeNormal = o->CreateChild("PlaneNormal");
    guide->planeNormal->CreateChild("Mesh")->AddComponent<Engine::MeshRenderer>();
    guide->planeSupport = o->CreateChild("PlaneSupport");
    guide->planeSupport->CreateChild("Mesh")->AddComponent<Engine::MeshRenderer>();
    o->SetActive(true);
    return o;
}

}  // namespace

void RegisterJudgeGuideTemplate() { Engine::Templates::Current().Register(std::string(kJudgeGuideTemplate), &BuildJudgeGuide); }

}  // namespace Ovani::Battle
