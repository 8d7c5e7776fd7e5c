#include "battle/setup/BattleSceneExit.h"

#include "battle/flow/GameManager.h"
#include "battle/setup/BattleSetup.h"
#include "engine/core/World.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Battle {

bool LeaveBattleScene(Engine::World& world, const BattleSetup* battle, const std::function<void()>& step,
                      const std::function<void()>& releaseBattle, int frames) {
    constexpr const char* kRestartScene = "BattleRestart";
    auto& scenes = world.Get<Engine::SceneManager>();
    // The director goes last, as a scene change takes it: what the others release on their way
    // out (hooks, timers) is released with the director still there.
    Engine::SceneObject* director = battle && battle->director ? battle->director->sceneObject() : nullptr;
    if (director) {
        while (Engine::SceneObject* parent = director->parent()) director = parent;
        scenes.MoveGameObjectToScene(director, scenes.dontDestroyOnLoadScene());
    }
    Engine::Ref<Engine::SceneObject> movedRoot(director);
    if (!scenes.HasScene(kRestartScene)) scenes.RegisterScene(kRestartScene, [](Engine::Scene&) {});
    auto load = scenes.LoadSceneAsync(kRestartScene);
    for (int n = 0; n < frames && !load->isDone(); ++n) step();
    if (!load->isDone() || load->failed()) return false;
    if (releaseBattle) releaseBattle();
    // The director's root, kept apart for the change, goes now that the rest has.
    if (Engine::SceneObject* root = movedRoot.get()) Engine::DestroyImmediate(root);
    return true;
}

}  // namespace Ovani::Battle
