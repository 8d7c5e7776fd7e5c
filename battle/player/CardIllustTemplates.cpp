/*
 * Builds the scene objects behind two template addresses: one card picture, and the manager that
 * draws such pictures. Each builder creates the object, adds its components and fills in the
 * references between them. RegisterCardIllustTemplates ties the builders to their addresses, so it
 * has to run before either address is built.
 */
#include "battle/player/CardIllustTemplates.h"

#include <memory>
#include <string>

#include "battle/player/CardIllustManager.h"
#include "engine/anim/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

namespace {

// A picture on its own material with the looping clip that animates it.
Engine::SceneObject* BuildCardIllust(Engine::Scene& scene) {
    Engine::SceneObject* o = scene.CreateObject("CardIllust");
    auto* view = o->AddComponent<CardIllustView>();
    view->illustRenderer = o->AddComponent<Engine::MeshRenderer>();
    view->illustRenderer->set_sharedMaterial(std::make_shared<Engine::Material>("CardIllust"));
    auto* clips = o->AddComponent<Engine::Animation>();
    clips->clip = std::make_shared<Engine::AnimationClip>("loop", 1.0f, true);
    // Set here, so CardIllustView::Initialize uses this player and does not search the object for
    // one.
    view->illustAnimation = clips;
    return o;
}

// The service wakes with its camera and root in place (a build wakes nothing).
Engine::SceneObject* BuildCardIllustManager(Engine::Scene& scene) {
    Engine::SceneObject* o = scene.CreateObject("CardIllustManager");
    auto* manager = o->AddComponent<CardIllustManager>();
    Engine::SceneObject* camera = o->CreateChild("Camera");
    manager->renderCamera = camera->AddComponent<Engine::Camera>();
    manager->cameraComponent = camera->AddComponent<CardIllustCameraComponent>();
    // The manager and the camera component hold the same camera: the manager switches it on and
    // off, the component sets how it clears.
    manager->cameraComponent->renderCamera = manager->renderCamera;
    manager->illustRoot = o->CreateChild("Root")->transform();
    return o;
}

}  // namespace

void RegisterCardIllustTemplates(Engine::Templates& templates) {
    templates.Register(std::string(kCardIllustBuilder), BuildCardIllust);
    templates.Register(std::string(kCardIllustManagerBuilder), BuildCardIllustManager);
}

}  // namespace Ovani::Battle
