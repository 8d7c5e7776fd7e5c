/*
 * Puts the title's screen and flow logic into one scene over a shared services object, and
 * registers that assembly so that loading the scene runs it.
 */
#include "app/title/TitleSceneBuilder.h"

#include <string>

#include "app/scene/SceneID.h"
#include "app/title/AppTitleServices.h"
#include "app/title/TitleScene.h"
#include "app/title/TitleUIManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

TitleScene* BuildTitleScene(Engine::Scene& scene, std::shared_ptr<ITitleServices> services) {
    // The screen takes a copy of services and the scene gets the original by move below, so this
    // call must stay ahead of that move.
    TitleUIManager::Build(scene, services);
    auto* title = Engine::SceneObject::Create(scene, std::string(SceneName(SceneID::TitleScene)))->AddComponent<TitleScene>();
    title->SetServices(std::move(services));
    return title;
}

void RegisterTitleScene(Engine::SceneManager& scenes, std::function<std::shared_ptr<ITitleServices>()> makeServices) {
    scenes.RegisterScene(std::string(SceneName(SceneID::TitleScene)),
                         [makeServices = std::move(makeServices)](Engine::Scene& scene) {
                             BuildTitleScene(scene, makeServices ? makeServices() : std::make_shared<AppTitleServices>());
                         });
}

}  // namespace Ovani
