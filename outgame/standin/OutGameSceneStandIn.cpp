#include "outgame/standin/OutGameSceneStandIn.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::OutGame {

void OutGameSceneStandIn::Update() {
    if (seen_) return;
    seen_ = true;
    Engine::World& world = Engine::World::Current();
    auto& state = world.Get<OutGameSceneStandInState>();
    ++state.entered;
    state.enteredFrame = world.Get<Engine::FrameClock>().frameCount();
    Engine::Debug::Log("[OutGame] out-game scene stand-in entered");
    if (state.onEntered) state.onEntered();
}

void RegisterOutGameSceneStandIn(Engine::SceneManager& scenes) {
    scenes.RegisterScene(kOutGameSceneName, [](Engine::Scene& scene) {
        scene.CreateObject("OutGameUIManager")->AddComponent<OutGameSceneStandIn>();
    });
}

}  // namespace Ovani::OutGame
