/*
 * Answers readiness, reload and dialog requests by passing them to the system UI manager
 * concerned. SystemUiResidents holds no state and asks Instance() on each call, so a manager made
 * later is found without any registration here. Callers reach it through ResidentServicesOf, which
 * prefers an implementation provided to the world.
 */
#include "app/boot/ResidentServices.h"

#include "app/scene/TransitionManager.h"
#include "app/system/backkey/BackKeyActionManager.h"
#include "app/system/dialog/SystemDialogManager.h"
#include "app/system/loading/LoadingWindowManager.h"
#include "app/system/touch/TouchEffectManager.h"
#include "engine/core/World.h"

namespace Ovani::Boot {

namespace {

class SystemUiResidents final : public IResidentServices {
public:
    bool IsInitialized(Resident resident) const override {
        switch (resident) {
            // The scene switcher is ready as soon as it exists, while the three managers below
            // must exist and also report that they are initialized.
            case Resident::Transition: return TransitionManager::Instance() != nullptr;
            case Resident::LoadingWindow: {
                auto* loading = LoadingWindowManager::Instance();
                return loading != nullptr && loading->IsInitialized();
            }
            case Resident::BackKey: {
                auto* backKey = BackKeyActionManager::Instance();
                return backKey != nullptr && backKey->IsInitialized();
            }
            case Resident::SystemDialog: {
                auto* dialogs = SystemDialogManager::Instance();
                return dialogs != nullptr && dialogs->IsInitialized();
            }
            case Resident::TouchEffect: return true;  // the ripple comes back on its own
        }
        // Reached only by a value outside the enumerators; it counts as ready, so that no wait
        // hangs on it.
        return true;
    }

    void Reload(Resident resident) override {
        switch (resident) {
            case Resident::Transition: break;
            case Resident::LoadingWindow:
                if (auto* loading = LoadingWindowManager::Instance()) loading->Reload();
                break;
            case Resident::BackKey:
                if (auto* backKey = BackKeyActionManager::Instance()) backKey->Reload();
                break;
            case Resident::SystemDialog:
                if (auto* dialogs = SystemDialogManager::Instance()) dialogs->Reload();
                break;
            case Resident::TouchEffect:
                if (auto* ripple = TouchEffectManager::Instance()) ripple->Reload();
                break;
        }
    }

    void OpenOkDialog(const std::string& title, const std::string& message) override {
        if (auto* dialogs = SystemDialogManager::Instance()) dialogs->CreateOkDialog(title, message, {}, true);
    }
    void OpenOkDialogAndWait(const std::string& title, const std::string& message,
                             std::function<void()> onAnswered) override {
        auto* dialogs = SystemDialogManager::Instance();
        // onAnswered is handed over without a move, because it is still needed here when no dialog
        // comes back. Running it at once lets a waiting caller go on, as the boot does after a
        // damaged save.
        if (!dialogs || !dialogs->CreateOkDialog(title, message, onAnswered, true)) {
            if (onAnswered) onAnswered();
        }
    }
};

}  // namespace

IResidentServices& ResidentServicesOf(Engine::World& world) {
    // Looked up on each call, so an implementation provided later is used from the next call on.
    if (auto* provided = world.FindOptional<IResidentServices>()) return *provided;
    return world.Get<SystemUiResidents>();
}

}  // namespace Ovani::Boot
