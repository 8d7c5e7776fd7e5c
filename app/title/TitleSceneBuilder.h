#pragma once
// The title scene's contents as the scene file lays them out: the title screen and the scene's
// logic over the given services. Registered under the scene's name, so that the transition to
// SceneID TitleScene builds it.
#include <functional>
#include <memory>

#include "app/title/TitleServices.h"

namespace Engine {
class Scene;
}

namespace Ovani {

class TitleScene;

TitleScene* BuildTitleScene(Engine::Scene& scene, std::shared_ptr<ITitleServices> services);

// Registers the builder with the current world's scene manager; each load asks for fresh
// services (the boot passes the application's).
void RegisterTitleScene(std::function<std::shared_ptr<ITitleServices>()> makeServices);

}  // namespace Ovani
