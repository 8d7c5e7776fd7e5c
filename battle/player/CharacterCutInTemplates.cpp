/*
 * Provides the builders for the cut-in objects: two are filed with the template registry under the
 * names from the header, and one is called directly to make the manager's object. Each builder
 * creates a scene object, adds its component and fills that component's references with the
 * children it has just made.
 */
#include "battle/player/CharacterCutInTemplates.h"

#include <memory>
#include <string>

#include "battle/player/CharacterCutInManager.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"

namespace Ovani::Battle {

namespace {

// Where the figures stand: far off the field, so that only their own cameras see them.
constexpr float kIllustRootHeight = -1000.0f;

// A figure: its camera, its sprite root and the idle loop it plays while it is shown.
Engine::SceneObject* BuildFigure(Engine::Scene& scene) {
    Engine::SceneObject* o = scene.CreateObject("CutInFigure");
    auto* figure = o->AddComponent<SpriteAnimationController>();
    figure->renderCamera = o->CreateChild("RenderCamera")->AddComponent<Engine::Camera>();
    figure->rootAnimation = o->AddComponent<Engine::Animation>();
    // Automatic play is off, so the idle clip set on the next line waits until something starts
    // it.
    figure->rootAnimation->playAutomatically = false;
    figure->rootAnimation->clip = std::make_shared<Engine::AnimationClip>("idle", 1.0f, true);
    figure->spriteRoot = o->CreateChild("SpriteRoot");
    return o;
}

// Only the structure is built: the raw image gets no texture and the view's index keeps its
// default 0, so one template can serve every layout.
Engine::SceneObject* BuildView(Engine::Scene& scene) {
    Engine::SceneObject* o = Engine::SceneObject::CreateUI(scene, "CutInView");
    auto* view = o->AddComponent<InGameUIChracterCutInController>();
    view->bgImage = o->CreateChild("Background")->AddComponent<Engine::Image>();
    view->rawImage = o->CreateChild("Character")->AddComponent<Engine::RawImage>();
    view->frameImage = o->CreateChild("Frame")->AddComponent<Engine::Image>();
    return o;
}

}  // namespace

void RegisterCharacterCutInTemplates(Engine::Templates& templates) {
    templates.Register(std::string(kCutInFigureBuilder), BuildFigure);
    templates.Register(std::string(kCutInViewBuilder), BuildView);
}

// The object stays inactive while the component is added and both roots are filled in. Activating
// it last means the manager becomes active with illustRoot and stashRoot already set.
Engine::SceneObject* BuildCharacterCutInManager(Engine::Scene& scene) {
    Engine::SceneObject* o = scene.CreateObject("CharacterCutInManager");
    o->SetActive(false);
    auto* manager = o->AddComponent<CharacterCutInManager>();
    Engine::SceneObject* illust = o->CreateChild("IllustRoot");
    illust->transform()->set_localPosition(Engine::Vector3(0, kIllustRootHeight, 0));
    manager->illustRoot = illust->transform();
    manager->stashRoot = o->CreateChild("StashRoot")->transform();
    o->SetActive(true);
    return o;
}

}  // namespace Ovani::Battle
