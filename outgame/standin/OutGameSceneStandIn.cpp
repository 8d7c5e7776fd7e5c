#include "outgame/standin/OutGameSceneStandIn.h"

#include "app/system/loading/LoadingWindowManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::OutGame {

void OutGameSceneStandIn::Update() {
    Engine::World& world = Engine::World::Current();
    auto& state = world.Get<OutGameSceneStandInState>();
    if (seen_) {
        if (!handled_) handled_ = !state.onEntered || state.onEntered();
        return;
    }
    seen_ = true;
    ++state.entered;
    state.enteredFrame = world.Get<Engine::FrameClock>().frameCount();
    Engine::Debug::Log("[OutGame] out-game scene stand-in entered");
    // The out-game takes the tips screen of its transition down when it first opens.
    if (auto* loading = LoadingWindowManager::Instance()) loading->TipsTransitionFadeIn().Forget("[OutGame] ");
    handled_ = !state.onEntered || state.onEntered();
}

void RegisterOutGameSceneStandIn(Engine::SceneManager& scenes) {
    scenes.RegisterScene(kOutGameSceneName, [](Engine::Scene& scene) {
        scene.CreateObject("OutGameUIManager")->AddComponent<OutGameSceneStandIn>();
    });
}

}  // namespace Ovani::OutGame
