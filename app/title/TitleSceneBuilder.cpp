#include "app/title/TitleSceneBuilder.h"

#include "app/title/TitleScene.h"
#include "app/title/TitleUIManager.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

TitleScene* BuildTitleScene(Engine::Scene& scene, std::shared_ptr<ITitleServices> services) {
    TitleUIManager::Build(scene, services);
    auto* title = Engine::SceneObject::Create(scene, "TitleScene")->AddComponent<TitleScene>();
    title->SetServices(std::move(services));
    return title;
}

void RegisterTitleScene(std::function<std::shared_ptr<ITitleServices>()> makeServices) {
    Engine::World::Current().Get<Engine::SceneManager>().RegisterScene(
        "TitleScene", [makeServices = std::move(makeServices)](Engine::Scene& scene) {
            BuildTitleScene(scene, makeServices ? makeServices() : std::make_shared<ITitleServices>());
        });
}

}  // namespace Ovani
