/*
 * Runs a battle scene that ends by itself. The registered builder puts one component in the scene;
 * its Awake counts the entry, resets the load progress and hides the loading window, and its
 * Update counts frames until it calls the finish hook once.
 */
#include "battle/standin/GameSceneRootStandIn.h"

#include "app/common/CommonObject.h"
#include "app/system/loading/LoadingWindowManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Battle {

namespace {
GameSceneRootStandInState& State() { return Engine::World::Current().Get<GameSceneRootStandInState>(); }
}  // namespace

void GameSceneRootStandIn::Awake() {
    ++State().entered;
    if (auto* common = CommonObject::Instance()) common->ResetLoadProgressOfGameSceneRoot();
    Engine::Debug::Log("[Battle] tutorial battle stand-in entered");
    // The battle's opening takes its loading screen down.
    if (auto* loading = LoadingWindowManager::Instance()) loading->HideOutToIn();
}

void GameSceneRootStandIn::Update() {
    // With framesToFinish at 30, updates 1 to 29 return here and the 30th goes on; zero or less
    // finishes on the first. Testing done_ first stops the count afterwards.
    if (done_ || ++frames_ < State().framesToFinish) return;
    done_ = true;
    GameSceneRootStandInState& state = State();
    ++state.finished;
    if (state.onFinished) state.onFinished();
}

void BuildGameSceneRootStandIn(Engine::Scene& scene) {
    scene.CreateObject("GameSceneRoot")->AddComponent<GameSceneRootStandIn>();
}

void RegisterGameSceneRootStandIn(Engine::SceneManager& scenes) { scenes.RegisterScene(kGameSceneRootName, BuildGameSceneRootStandIn); }

}  // namespace Ovani::Battle
