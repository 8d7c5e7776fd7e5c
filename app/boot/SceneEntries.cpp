/*
 * Fills the boot's hooks with lambdas that look up their manager at the moment they are called, so
 * installing them does not depend on those managers existing yet. Scene changes to the reboot and
 * the out-game pass through Transition, while the readiness and reload hooks ask the back key and
 * dialog managers directly. A missing manager reads as not ready, and a reload or disconnect
 * without one does nothing.
 */
#include "app/boot/SceneEntries.h"

#include "app/boot/ApplicationManager.h"
#include "app/boot/BootServices.h"
#include "app/boot/RebootScene.h"
#include "app/scene/TransitionManager.h"
#include "app/system/backkey/BackKeyActionManager.h"
#include "app/system/dialog/SystemDialogManager.h"
#include "app/system/dialog/SystemDialogServices.h"
#include "app/title/AppTitleServices.h"
#include "app/title/TitleScene.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Boot {

namespace {

// Without a transition manager the request is dropped, not queued; `what` serves only to name it
// in the warning.
template <class F>
void Transition(const char* what, F request) {
    auto* transitions = TransitionManager::Instance();
    if (transitions == nullptr) {
        Engine::Debug::LogWarning(std::string("[Boot] no transition manager for ") + what);
        return;
    }
    request(*transitions);
}

void SetDefault(std::function<void()>& hook, std::function<void()> value) {
    if (!hook) hook = std::move(value);
}

}  // namespace

void InstallSceneEntries(Engine::World& world) {
    Engine::World::Scope scope(world);
    BootServices& s = BootServices::Current();

    // Set on each install, unlike the hooks below, which yield to a value already there.
    TitleScene::SetChangeSceneHandler(&AppTitleServices::EnterTitleScene);

    SetDefault(s.changeToTitle, [] { TitleScene::ChangeScene(); });
    SetDefault(s.changeToReboot,
               [] { Transition("the reboot", [](TransitionManager& t) { t.TransitionScene(SceneID::RebootScene); }); });
    SetDefault(s.changeToOutGame,
               [] { Transition("the out-game", [](TransitionManager& t) { t.TransitionOutGameScene(); }); });
    // A reboot leaves no room behind: the room's sockets close over the following frames.
    SetDefault(s.disconnectNetwork, [] {
        // The room is sought in the world current at the time of the call, not in the one passed
        // to the install.
        if (auto* room = Engine::World::Current().Find<AppNetworkManager>()) room->Disconnect();
    });
    // Existence alone counts as ready here; the back key and the dialogs must also report that
    // they are initialized.
    if (!s.transition.present()) s.transition.isInitialized = [] { return TransitionManager::Instance() != nullptr; };
    if (!s.backKey.present()) {
        s.backKey.isInitialized = [] {
            auto* backKey = BackKeyActionManager::Instance();
            return backKey != nullptr && backKey->IsInitialized();
        };
        s.backKey.reload = [] {
            if (auto* backKey = BackKeyActionManager::Instance()) backKey->Reload();
        };
    }
    if (!s.systemDialog.present()) {
        s.systemDialog.isInitialized = [] {
            auto* dialogs = SystemDialogManager::Instance();
            return dialogs != nullptr && dialogs->IsInitialized();
        };
        s.systemDialog.reload = [] {
            if (auto* dialogs = SystemDialogManager::Instance()) dialogs->Reload();
        };
    }
    InstallSystemDialogs(world);
}

}  // namespace Ovani::Boot
