#pragma once
// The out-game scene until the out-game screens are built: a scene registered under the out-game
// scene's name that records its entries, takes the tips screen of its transition down, and calls
// its entry hook each frame until the hook reports it done (the out-game tutorial sends a new
// player back to the new-user scene from there, once the transition into it has ended). Told a
// quest, it starts it as the quest screen does: the game start request with the account and the
// selected deck, the game's id saved, then the move into the battle scenes.
#include <cstdint>
#include <functional>
#include <string>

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
    // The quest to start once the entry hook is done (0: none); taken when the start begins, so
    // a later entry (the return from the battle) starts nothing.
    uint32_t startQuestId = 0;
    int gameStarts = 0;          // game starts that went into the battle scenes
    std::string startedGameId;   // the last started game's id
    std::string startFailure;    // why the last start did not go into the battle ("" when it did)
};

class OutGameSceneStandIn : public Engine::Component {
public:
    void Update() override;

private:
    void StartQuestWhenAsked(OutGameSceneStandInState& state);

    bool seen_ = false;
    bool handled_ = false;
};

void RegisterOutGameSceneStandIn(Engine::SceneManager& scenes);

}  // namespace Ovani::OutGame
