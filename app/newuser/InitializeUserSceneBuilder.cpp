#include "app/newuser/InitializeUserSceneBuilder.h"

#include <string>
#include <utility>

#include "app/newuser/InitializeUserUIManager.h"
#include "app/scene/SceneID.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::NewUser {

void BuildInitializeUserScene(Engine::Scene& scene,
                              const std::function<void(InitializeUserScene::Services&)>& customize) {
    auto* host = Engine::SceneObject::Create(scene, std::string(SceneName(SceneID::InitializeUserScene)));
    host->SetActive(false);
    auto* logic = host->AddComponent<InitializeUserScene>();
    // The screens are only needed before the account exists; the second visit runs without (the
    // scene's instance list is instantiated on the first visit only).
    if (!logic->IsSecondVisit()) InitializeUserUIManager::Build(scene);
    if (customize) customize(logic->services());
    host->SetActive(true);
}

void RegisterInitializeUserScene(Engine::SceneManager& scenes,
                                 std::function<void(InitializeUserScene::Services&)> customize) {
    scenes.RegisterScene(std::string(SceneName(SceneID::InitializeUserScene)),
                         [customize = std::move(customize)](Engine::Scene& scene) {
                             BuildInitializeUserScene(scene, customize);
                         });
}

}  // namespace Ovani::NewUser
