#pragma once
// How the boot and the reboot reach the always-present services (scene transitions, loading
// windows, system dialogs, back key, touch effect, the title scene) and the services of the
// layers above this one (icon factories, card illustrations, stamps, the room connection). The
// root scene fills the entries of this layer's services (InstallSceneEntries); the layers above
// fill theirs. An entry left empty is a service this build does not have: its wait passes and
// its teardown or reload is skipped. One set per world.
#include <functional>
#include <optional>
#include <string>

#include "engine/loop/Task.h"

namespace Ovani::Boot {

struct ServiceHooks {
    std::function<bool()> isInitialized;  // empty: not in this build
    std::function<void()> reload;
    bool present() const { return static_cast<bool>(isInitialized); }
};

class BootServices {
public:
    static BootServices& Current();

    // The boot's waits and the reboot's reloads. `transition`'s readiness is "its instance exists".
    ServiceHooks transition;
    ServiceHooks loadingWindow;
    ServiceHooks backKey;
    ServiceHooks systemDialog;
    ServiceHooks touchEffect;

    // TitleScene::ChangeScene and the transition into the reboot scene.
    std::function<void()> changeToTitle;
    std::function<void()> changeToReboot;
    // The out-game scene's entry (its own scene class sits above this layer).
    std::function<void()> changeToOutGame;

    // Creation of the icon services and the stamp service (above this layer), each only when it
    // does not exist yet; none in this build when unset.
    std::function<Engine::Task<void>()> createFactories;
    std::function<Engine::Task<void>()> createStampService;
    // The battle's suspend files and its resume flag.
    std::function<bool()> isExistsAnyInterruptedData;
    std::function<void()> deleteInterruptedData;
    std::function<void(bool)> setStateResume;

    // Teardown steps of services above this layer, each run only when set (and when its
    // service exists, which the hook itself checks).
    std::function<void()> destroyCardIcon;
    std::function<void()> destroyItemIcon;
    std::function<void()> unloadCardIllust;
    std::function<void()> destroyIconSpriteLoader;
    std::function<void()> destroyStampManager;
    std::function<void()> disconnectNetwork;
};

}  // namespace Ovani::Boot
