#include "app/boot/AppScenes.h"

#include <memory>

#include "app/boot/AppTitleServices.h"
#include "app/boot/RebootScene.h"
#include "app/newuser/InitializeUserScene.h"
#include "app/newuser/InitializeUserUIManager.h"
#include "app/title/TitleScene.h"
#include "app/title/TitleUIManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Boot {

void RegisterAppScenes(Engine::SceneManager& scenes) {
    auto titleServices = std::make_shared<AppTitleServices>();
    scenes.RegisterScene("TitleScene", [titleServices](Engine::Scene& scene) {
        TitleUIManager::Build(scene, titleServices);
        scene.CreateObject("TitleScene")->AddComponent<TitleScene>()->SetServices(titleServices);
    });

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
