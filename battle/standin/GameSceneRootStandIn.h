#pragma once
// The battle's root scene until the battle is built: a scene registered under the battle root's
// name that zeroes the battle-load progress values when it is made (as the real root does), plays
// for a fixed number of frames and then calls its finish hook (the tutorial battle's result hands
// over to the new-user scene there).
#include <functional>

#include "engine/scene/Component.h"

namespace Engine {
class Scene;
class SceneManager;
}

namespace Ovani::Battle {

inline constexpr const char* kGameSceneRootName = "GameSceneRoot";

// One per world: what the stand-in does and what it saw.
struct GameSceneRootStandInState {
    int framesToFinish = 30;
    std::function<void()> onFinished;
    int entered = 0;
    int finished = 0;
};

class GameSceneRootStandIn : public Engine::Component {
public:
    void Awake() override;
    void Update() override;

private:
    int frames_ = 0;
    bool done_ = false;
};

void RegisterGameSceneRootStandIn(Engine::SceneManager& scenes);
// What the registered builder makes, for a builder that picks the stand-in for the tutorial only.
void BuildGameSceneRootStandIn(Engine::Scene& scene);

}  // namespace Ovani::Battle
