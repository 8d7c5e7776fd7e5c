#include "app/boot/AppScenes.h"

#include "app/boot/RebootScene.h"
#include "app/newuser/InitializeUserSceneBuilder.h"
#include "app/title/TitleSceneBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Boot {

void RegisterAppScenes(Engine::SceneManager& scenes) {
    // The title and the new-user scene over the game's services; what lives in the layers above
    // them reaches through the world's ports.
    RegisterTitleScene(scenes);
    NewUser::RegisterInitializeUserScene(scenes);
    scenes.RegisterScene(RebootScene::kSceneName, [](Engine::Scene& scene) {
        scene.CreateObject(RebootScene::kSceneName)->AddComponent<RebootScene>();
    });
}

}  // namespace Ovani::Boot
