#pragma once
// The out-game scene until the out-game screens are built: a scene registered under the out-game
// scene's name that records its entries, takes the tips screen of its transition down, and calls
// its entry hook each frame until the hook reports it done (the out-game tutorial sends a new
// player back to the new-user scene from there, once the transition into it has ended).
#include <functional>

#include "engine/scene/Component.h"

namespace Engine {
class SceneManager;
}

namespace Ovani::OutGame {

inline constexpr const char* kOutGameSceneName = "OutGameUIScene";

struct OutGameSceneStandInState {
    std::function<bool()> onEntered;  // true: done for this entry
    int entered = 0;
    long long enteredFrame = -1;  // the frame of the last entry's first update
};

class OutGameSceneStandIn : public Engine::Component {
public:
    void Update() override;

private:
    bool seen_ = false;
    bool handled_ = false;
};

void RegisterOutGameSceneStandIn(Engine::SceneManager& scenes);

}  // namespace Ovani::OutGame
