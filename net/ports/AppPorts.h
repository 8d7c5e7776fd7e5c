#pragma once
// What the room needs of the application services (given by the app layer through the world):
// the one-button system dialog, the change into the battle scene, and the attribution report of
// a room battle's start, and the sound effects of the room's events.
#include <cstdint>
#include <functional>
#include <string>

namespace Ovani {
enum class SoundID : int32_t;
}

namespace Ovani::Network::Ports {

class IRoomDialogs {
public:
    virtual ~IRoomDialogs() = default;
    // Opens a one-button dialog at once; `onOk` runs when its button is pressed. Returns a handle
    // for HideDialog (never 0).
    virtual uint64_t CreateOkDialog(const std::string& title, const std::string& message, std::function<void()> onOk) = 0;
    // Hides the dialog without animation; callers do not wait for it.
    virtual void HideDialog(uint64_t handle) = 0;
};

class ISceneTransition {
public:
    virtual ~ISceneTransition() = default;
    // False, doing nothing, while a scene change runs; else starts loading the battle scenes
    // (which calls the room's OnLoadingBegin) and answers true.
    virtual bool TransitionInGameScene() = 0;
    // False, doing nothing, while a scene change runs; else ends the battle, leaves the room and
    // starts loading the out-game, and answers true.
    virtual bool TransitionOutGameScene() = 0;
};

class IAttribution {
public:
    virtual ~IAttribution() = default;
    // The "multi_battle_start" event of a room battle.
    virtual void LogMultiBattleStart(bool isPrivate) = 0;
};

// The application's sound effects (AppSoundManager).
class IRoomSound {
public:
    virtual ~IRoomSound() = default;
    virtual void PlaySEOneShotPan(SoundID soundId, float pan, float pitch, float volume) = 0;
};

}  // namespace Ovani::Network::Ports
