#pragma once
// The out-game scene until the out-game screens are built: a scene registered under the out-game
// scene's name that records its entries and calls its entry hook once it has run a frame (the
// out-game tutorial sends a new player back to the new-user scene from there).
#include <functional>

#include "engine/scene/Component.h"

namespace Engine {
class SceneManager;
}

namespace Ovani::OutGame {

inline constexpr const char* kOutGameSceneName = "OutGameUIScene";

struct OutGameSceneStandInState {
    std::function<void()> onEntered;
    int entered = 0;
    long long enteredFrame = -1;  // the frame of the last entry's first update
};

class OutGameSceneStandIn : public Engine::Component {
public:
    void Update() override;

private:
    bool seen_ = false;
};

void RegisterOutGameSceneStandIn(Engine::SceneManager& scenes);

}  // namespace Ovani::OutGame
