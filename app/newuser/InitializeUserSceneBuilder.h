#pragma once
// The new-user scene as the scene switcher loads it: the scene logic over the game's services,
// and on the first visit (no tutorial card drawn yet) its screens.
#include <functional>

#include "app/newuser/InitializeUserScene.h"

namespace Engine {
class Scene;
class SceneManager;
}  // namespace Engine

namespace Ovani::NewUser {

// Fills a scene. `customize` may replace services of the scene logic before it starts (a test's
// fakes).
void BuildInitializeUserScene(Engine::Scene& scene,
                              const std::function<void(InitializeUserScene::Services&)>& customize = {});

// Registers the builder under the scene's name (SceneID::InitializeUserScene).
void RegisterInitializeUserScene(Engine::SceneManager& scenes,
                                 std::function<void(InitializeUserScene::Services&)> customize = {});

}  // namespace Ovani::NewUser
