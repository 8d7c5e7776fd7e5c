// The battle scene's templates and its battle screen scene, as the battle's packaged content
// names them. The director's template makes the director with its wave controller; the
// background, the game camera and the enemy formation manager are bare objects until their
// presentation is drawn (the battle's ports serve what the states ask of them); the battle screen
// scene holds its template-instance controller with nothing of its own to make yet.
#include "assets/assetsystem/AssetInstanceController.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameSceneLoading.h"
#include "battle/flow/GameWaveController.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"

namespace Ovani::Battle {

void RegisterGameSceneTemplates() {
    auto& templates = Engine::Templates::Current();
    templates.Register(kGameBackGroundAddress, [](Engine::Scene& scene) { return scene.CreateObject("GameBackGround"); });
    templates.Register(kGameCameraAddress, [](Engine::Scene& scene) { return scene.CreateObject("GameCamera"); });
    templates.Register(kGameManagerAddress, [](Engine::Scene& scene) {
        Engine::SceneObject* director = scene.CreateObject("GameManager");
        director->AddComponent<GameWaveController>();
        director->AddComponent<GameManager>();
        return director;
    });
    templates.Register(kEnemyPositionManagerAddress,
                       [](Engine::Scene& scene) { return scene.CreateObject("EnemyPositionManager"); });
}

void RegisterInGameUIScene(Engine::SceneManager& scenes) {
    scenes.RegisterScene(kInGameUISceneName, [](Engine::Scene& scene) {
        scene.CreateObject("InGameUI")->AddComponent<AssetSystem::AssetInstanceController>();
    });
}

}  // namespace Ovani::Battle
