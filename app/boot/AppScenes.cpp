#include "app/boot/AppScenes.h"

#include <memory>

#include "app/boot/RebootScene.h"
#include "app/newuser/InitializeUserScene.h"
#include "app/newuser/InitializeUserUIManager.h"
#include "app/title/AppTitleServices.h"
#include "app/title/TitleSceneBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Boot {

void RegisterAppScenes(Engine::SceneManager& scenes) {
    // The title over the application's services; what lives in the layers above it reaches
    // through the world's ports.
    scenes.RegisterScene("TitleScene",
                         [](Engine::Scene& scene) { BuildTitleScene(scene, std::make_shared<AppTitleServices>()); });

    // The new-user screens and flow come with the game's services as their defaults.
    scenes.RegisterScene("InitializeUserScene", [](Engine::Scene& scene) {
        NewUser::InitializeUserUIManager::Build(scene);
        scene.CreateObject("InitializeUserScene")
            ->AddComponent<NewUser::InitializeUserScene>()
            ->SetServices(NewUser::InitializeUserScene::Services::Defaults());
    });

    scenes.RegisterScene(RebootScene::kSceneName, [](Engine::Scene& scene) {
        scene.CreateObject("RebootScene")->AddComponent<RebootScene>();
    });
}

}  // namespace Ovani::Boot
