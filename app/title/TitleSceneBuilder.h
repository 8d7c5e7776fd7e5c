#pragma once
// The title scene's contents as the scene file lays them out: the title screen and the scene's
// logic over the given services. Registered under the scene's name (SceneID::TitleScene), so
// that the transition to the title builds it.
#include <functional>
#include <memory>

#include "app/title/TitleServices.h"

namespace Engine {
class Scene;
class SceneManager;
}  // namespace Engine

namespace Ovani {

class TitleScene;

TitleScene* BuildTitleScene(Engine::Scene& scene, std::shared_ptr<ITitleServices> services);

// Each load asks for fresh services; without a maker they are the game's (AppTitleServices).
void RegisterTitleScene(Engine::SceneManager& scenes, std::function<std::shared_ptr<ITitleServices>()> makeServices = {});

}  // namespace Ovani
