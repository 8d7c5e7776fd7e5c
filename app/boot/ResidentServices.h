#pragma once
// The always-present system UI that the boot waits for and the reboot reloads: the scene
// switcher, the loading windows, the back key, the system dialogs and the touch effect. Their
// managers answer unless the world has been given an IResidentServices of its own (a test's).
#include <functional>
#include <string>

namespace Engine {
class World;
}

namespace Ovani::Boot {

enum class Resident { Transition, LoadingWindow, BackKey, SystemDialog, TouchEffect };

class IResidentServices {
public:
    virtual ~IResidentServices() = default;
    // Ready to be used. A missing manager is not ready; the touch effect is never waited for.
    virtual bool IsInitialized(Resident resident) const = 0;
    // Builds the service's screens again (the scene switcher has nothing to reload).
    virtual void Reload(Resident resident) = 0;
    // A one-button system dialog whose OK only closes it; the system dialogs are ready.
    virtual void OpenOkDialog(const std::string& title, const std::string& message) = 0;
    // The same dialog; `onAnswered` runs once the player has tapped its OK (at once where no
    // dialog can be shown).
    virtual void OpenOkDialogAndWait(const std::string& title, const std::string& message,
                                     std::function<void()> onAnswered) {
        OpenOkDialog(title, message);
        if (onAnswered) onAnswered();
    }
};

// The world's, else the managers'.
IResidentServices& ResidentServicesOf(Engine::World& world);

}  // namespace Ovani::Boot
