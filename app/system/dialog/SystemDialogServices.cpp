/*
 * Puts up the pipeline's retry, forced-retry and fatal dialogs through SystemDialogManager and
 * remembers the open ones, retries in one list and fatal errors in another. Button actions are
 * wrapped so that a press takes the dialog off its list before the caller's action runs. Closing
 * empties a list and hides what was on it.
 */
#include "app/system/dialog/SystemDialogServices.h"

#include <algorithm>

#include "app/system/dialog/SystemDialogController.h"
#include "app/system/dialog/SystemDialogManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace Ovani {

namespace {
SystemDialogManager* Dialogs(const std::string& title) {
    SystemDialogManager* manager = SystemDialogManager::Instance();
    if (!manager) Engine::Debug::LogError("SystemDialog: no dialog service; the dialog \"" + title + "\" is not shown");
    return manager;
}
using Slot = std::shared_ptr<Engine::Ref<SystemOneButtonDialogController>>;
}  // namespace

// The wrapper has to exist before the dialog it belongs to, so it gets a shared slot that Track
// fills in once the manager has returned the dialog.
std::function<void()> SystemConnectionDialogs::Untrack(List& list, Slot slot, std::function<void()> action) {
    // The wrapper may outlive this object, so the list is touched only while alive_ still exists.
    // The caller's action runs either way.
    std::weak_ptr<bool> alive = alive_;
    return [this, alive, &list, slot, action = std::move(action)] {
        if (auto a = alive.lock(); a && *a) {
            std::erase_if(list, [&](const auto& r) { return r.get() == slot->get(); });
        }
        if (action) action();
    };
}

void SystemConnectionDialogs::Track(List& list, const Slot& slot, SystemOneButtonDialogController* dialog) {
    // With no dialog the slot stays empty and nothing is listed.
    if (!dialog) return;
    *slot = Engine::Ref(dialog);
    list.push_back(*slot);
}

void SystemConnectionDialogs::ShowRetry(const std::string& title, const std::string& message,
                                        std::function<void()> onOk, std::function<void()> onCancel) {
    SystemDialogManager* manager = Dialogs(title);
    if (!manager) return;
    // Both buttons share one slot, so whichever is pressed removes the same entry.
    auto slot = std::make_shared<Engine::Ref<SystemOneButtonDialogController>>();
    Track(retry_, slot,
          manager->CreateOkCancelDialog(title, message, Untrack(retry_, slot, std::move(onOk)),
                                        Untrack(retry_, slot, std::move(onCancel))));
}

void SystemConnectionDialogs::ShowOne(List& list, const std::string& title, const std::string& message,
                                      std::function<void()> onOk) {
    SystemDialogManager* manager = Dialogs(title);
    if (!manager) return;
    auto slot = std::make_shared<Engine::Ref<SystemOneButtonDialogController>>();
    Track(list, slot, manager->CreateOkDialog(title, message, Untrack(list, slot, std::move(onOk))));
}

void SystemConnectionDialogs::ShowForceRetry(const std::string& title, const std::string& message,
                                             std::function<void()> onOk) {
    ShowOne(retry_, title, message, std::move(onOk));
}

void SystemConnectionDialogs::ShowFatal(const std::string& title, const std::string& message,
                                        std::function<void()> onOk) {
    ShowOne(fatal_, title, message, std::move(onOk));
}

void SystemConnectionDialogs::Close(List& list) {
    // Taken out before hiding, so the loop runs on a local copy that no button wrapper can change.
    // The entries are also forgotten when there is no manager.
    List doomed = std::move(list);
    list.clear();
    SystemDialogManager* manager = SystemDialogManager::Instance();
    if (!manager) return;
    for (auto& r : doomed) {
        if (SystemOneButtonDialogController* d = r.get()) manager->HideDialog(d, false).Forget("SystemDialog: ");
    }
}

void SystemConnectionDialogs::CloseRetryDialogs() { Close(retry_); }

void SystemConnectionDialogs::CloseAll() {
    Close(retry_);
    Close(fatal_);
}

void InstallSystemDialogs(Engine::World& world) {
    Engine::World::Scope scope(world);
    world.Provide<Network::IConnectionDialogs>(std::make_shared<SystemConnectionDialogs>());
}

}  // namespace Ovani
