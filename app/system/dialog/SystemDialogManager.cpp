/*
 * Lends out system dialogs from two pools of copies, one for each template, and takes them back
 * when they close. CreateDialogCache instantiates the templates and fills the pools; after that
 * Prepare takes a copy, sets its texts and buttons and may show it. A click goes through CloseThen
 * and HideDialog, which return the copy to its pool before the caller's action runs. The number of
 * shown dialogs decides when the screen guard goes off, and generation_ lets a creation that is
 * still waiting notice that its pools have been dropped.
 */
#include "app/system/dialog/SystemDialogManager.h"

#include <algorithm>

#include "app/AppSoundManager.h"
#include "app/system/CanvasScale.h"
#include "app/system/dialog/SystemDialogController.h"
#include "app/ui/UICommonButton.h"
#include "assets/assetsystem/AssetManager.h"
#include "engine/core/Debug.h"
#include "engine/scene/Templates.h"

namespace Ovani {

void SystemDialogManager::PlaySE(SoundID sound) {
    // A playSE function, when set, replaces the sound manager entirely.
    if (playSE) {
        playSE(sound);
    } else if (AppSoundManager* facade = AppSoundManager::Instance(); facade && AppSoundManager::IsInit()) {
        // A dialog of the boot (the lost save) can close before the sound starts: it is silent.
        facade->PlaySEOneShot(sound, 1.0f);
    }
}

// A click: its sound, the animated close (the dialog is back in its cache by then), then the
// caller's action.
Engine::Task<void> SystemDialogManager::CloseThen(Engine::Ref<SystemDialogManager> self,
                                                  Engine::Ref<SystemOneButtonDialogController> dialog, SoundID sound,
                                                  std::function<void()> action) {
    // With the manager gone there is neither sound nor close, yet the caller's action still runs.
    // An action that opens a follow-up dialog finds this one already counted as closed, so the
    // guard goes off and then on again in the right order.
    if (SystemDialogManager* m = self.get()) {
        m->PlaySE(sound);
        Engine::Task<void> hide = m->HideDialog(dialog.get(), true);
        co_await hide;
    }
    if (action) action();
}

void SystemDialogManager::Awake() { SingletonComponent::Awake(); }

void SystemDialogManager::Start() {
    if (started_) return;
    started_ = true;
    CreateDialogCache().Forget("SystemDialog: ");
}

void SystemDialogManager::OnDestroy() {
    // Also moves the generation on, so a creation still waiting for assets ends instead of filling
    // the pools.
    DropAll();
    SingletonComponent::OnDestroy();
}

void SystemDialogManager::SetGuard(bool enabled) {
    if (Framework::UI::RaycastDetector* guard = screenGuard.get()) guard->set_enabled(enabled);
}

Engine::Task<void> SystemDialogManager::CreateDialogCache() {
    Engine::Ref<SystemDialogManager> self(this);
    // Identifies this run. If it starts at generation 3 and Reload makes it 4 during a wait,
    // stale() turns true and the run leaves the new pools alone.
    const uint64_t generation = generation_;
    auto stale = [self, generation] { return !self.get() || self->generation_ != generation; };
    isInitialized_ = false;
    SetGuard(false);

    // Every co_await here takes a named value: GCC 12 destroys some temporaries of a
    // full-expression holding co_await twice, which would release captured references twice.
    std::function<bool()> assetsReady = [stale] {
        // A stale run has to end its wait as well, or it would poll until the assets are ready for
        // nothing.
        if (stale()) return true;
        AssetSystem::AssetManager* assets = AssetSystem::AssetManager::Instance();
        return assets && assets->IsInitialized();
    };
    auto waitAssets = Engine::WaitUntil(std::move(assetsReady));
    co_await waitAssets;
    if (stale()) co_return;

    // Both templates at once.
    struct Arrived {
        Engine::Ref<Engine::SceneObject> one, two;
    };
    // Shared with the callbacks, because they can still fire after this coroutine has given up as
    // stale; a local would be gone by then.
    auto arrived = std::make_shared<Arrived>();
    AssetSystem::AssetManager* assets = AssetSystem::AssetManager::Instance();
    AssetSystem::HandlePtr oneHandle = assets->InstantiateAsync(
        OneButtonAssetPath, [arrived](Engine::SceneObject* o, AssetSystem::Handle&) { arrived->one = Engine::Ref(o); });
    AssetSystem::HandlePtr twoHandle = assets->InstantiateAsync(
        TwoButtonAssetPath, [arrived](Engine::SceneObject* o, AssetSystem::Handle&) { arrived->two = Engine::Ref(o); });
    // Kept in the manager so that DropAll can dispose of them, even while they are still loading.
    templateHandles_.push_back(oneHandle);
    templateHandles_.push_back(twoHandle);
    std::function<bool()> bothDone = [stale, oneHandle, twoHandle] {
        return stale() || (oneHandle->IsDone() && twoHandle->IsDone());
    };
    auto waitTemplates = Engine::WaitUntil(std::move(bothDone));
    co_await waitTemplates;
    if (stale()) co_return;
    SystemDialogManager* m = self.get();

    auto* one = arrived->one ? arrived->one->GetComponent<SystemOneButtonDialogController>() : nullptr;
    auto* two = arrived->two ? arrived->two->GetComponent<SystemTwoButtonDialogController>() : nullptr;
    // One missing template stops both kinds. The originals stay empty, so Prepare refuses every
    // request. The message names the one-button path when both are missing.
    if (!one || !two) {
        Engine::Debug::LogError(std::string("SystemDialog: a dialog template could not be instantiated (") +
                                (one ? TwoButtonAssetPath : OneButtonAssetPath) + ")");
        co_return;
    }
    for (Engine::SceneObject* o : {one->sceneObject(), two->sceneObject()}) o->SetParent(m->uiRoot.get(), false);
    // The originals are hidden and stay so: they serve as the source for copies and are not put
    // into a cache.
    one->Initialize();
    two->Initialize();
    m->one_.original = Engine::Ref(one);
    m->two_.original = Engine::Ref(two);
    for (int i = 0; i < CacheCount; ++i) {
        m->one_.cache.push_back(Engine::Ref(m->MakeCopy(m->one_)));
        m->two_.cache.push_back(Engine::Ref(m->MakeCopy(m->two_)));
    }
    CanvasScale::Apply(m->canvasScaler.get());
    m->isInitialized_ = true;
}

// Records the copy in created, whether it then lies in the cache or is lent out, so that DropAll
// can find it. Putting it into the cache is left to the caller.
template <class Dialog>
Dialog* SystemDialogManager::MakeCopy(Kind<Dialog>& kind) {
    Dialog* copy = Engine::Instantiate(kind.original.get(), uiRoot.get(), false);
    copy->Initialize();
    kind.created.push_back(Engine::Ref(copy));
    return copy;
}

// Takes from the front while ReturnToCache adds at the back, so the dialog closed last is reused
// last. An empty cache yields a fresh copy, which joins the pool when it closes; the number open
// at once is therefore not limited to CacheCount.
template <class Dialog>
Dialog* SystemDialogManager::Take(Kind<Dialog>& kind) {
    // Copies destroyed from outside (a scene teardown) are dropped on the way.
    while (!kind.cache.empty()) {
        // The Ref is copied out first, since erasing the entry destroys the one in the vector.
        Engine::Ref<Dialog> first = kind.cache.front();
        kind.cache.erase(kind.cache.begin());
        if (first.get()) return first.get();
    }
    return MakeCopy(kind);
}

template <class Dialog>
bool SystemDialogManager::Holds(const std::vector<Engine::Ref<Dialog>>& list,
                                const SystemOneButtonDialogController* dialog) const {
    return std::any_of(list.begin(), list.end(), [dialog](const Engine::Ref<Dialog>& r) { return r.get() == dialog; });
}

bool SystemDialogManager::InCache(const SystemOneButtonDialogController* dialog) const {
    return Holds(one_.cache, dialog) || Holds(two_.cache, dialog);
}

// Done at every hand-out, as a reused copy served another caller before. The handlers hold Refs,
// so a click can tell whether the manager or the dialog is gone.
template <class Dialog>
void SystemDialogManager::WireButtons(Dialog* dialog, std::function<void()> onOkAction,
                                      std::function<void()> onCancelAction) {
    Engine::Ref<SystemDialogManager> self(this);
    Engine::Ref<SystemOneButtonDialogController> target(dialog);
    if (UICommonButton* ok = dialog->OKButton()) {
        ok->SetOnClickAction([self, target, onOkAction] {
            CloseThen(self, target, SoundID::se_sys_tap01, onOkAction).Forget("SystemDialog OK: ");
        });
    }
    // Resolved at compile time, because the one-button class has no CancelButton to call; for it
    // onCancelAction is not used.
    if constexpr (std::is_same_v<Dialog, SystemTwoButtonDialogController>) {
        if (UICommonButton* cancel = dialog->CancelButton()) {
            cancel->SetOnClickAction([self, target, onCancelAction] {
                CloseThen(self, target, SoundID::se_sys_cancel, onCancelAction).Forget("SystemDialog Cancel: ");
            });
        }
    }
}

template <class Dialog>
Dialog* SystemDialogManager::Prepare(Kind<Dialog>& kind, const std::string& title, const std::string& message,
                                     std::function<void()> onOkAction, std::function<void()> onCancelAction,
                                     bool isOpen) {
    // Empty until both templates have arrived, and again after DropAll. The caller then gets null
    // and neither of its actions will run.
    if (!kind.original) {
        Engine::Debug::LogError("SystemDialog: not initialised; the dialog \"" + title + "\" is not shown");
        return nullptr;
    }
    Dialog* dialog = Take(kind);
    // Remembers a dialog that is lent out but not yet shown. With isOpen false it stays here until
    // ShowDialog shows it or HideDialog gives it back.
    prepared_.push_back(dialog);
    dialog->SetText(title, message);
    WireButtons(dialog, std::move(onOkAction), std::move(onCancelAction));
    if (isOpen) ShowDialog(dialog);
    return dialog;
}

SystemOneButtonDialogController* SystemDialogManager::CreateOkDialog(const std::string& title,
                                                                     const std::string& message,
                                                                     std::function<void()> onOkAction, bool isOpen) {
    return Prepare(one_, title, message, std::move(onOkAction), nullptr, isOpen);
}

SystemTwoButtonDialogController* SystemDialogManager::CreateOkCancelDialog(const std::string& title,
                                                                           const std::string& message,
                                                                           std::function<void()> onOkAction,
                                                                           std::function<void()> onCancelAction,
                                                                           bool isOpen) {
    return Prepare(two_, title, message, std::move(onOkAction), std::move(onCancelAction), isOpen);
}

void SystemDialogManager::ShowDialog(SystemOneButtonDialogController* dialog) {
    // A dialog already shown is passed over, so it is counted once however often this is called.
    // The test has to come before Show, which sets the flag it reads.
    if (!dialog || dialog->IsShow()) return;
    std::erase(prepared_, dialog);
    SetGuard(true);
    // Later siblings are drawn on top, so the newest dialog covers those opened before it.
    dialog->sceneObject()->SetAsLastSibling();
    dialog->Show();
    ++showDialogCount_;
}

void SystemDialogManager::ReturnToCache(SystemOneButtonDialogController* dialog) {
    // A dialog listed twice would be lent to two callers at once, and the second would overwrite
    // the first one's texts and buttons.
    if (InCache(dialog)) return;
    // Tested first because a two-button dialog is also a one-button dialog by inheritance and
    // would fit the other pool too.
    if (auto* two = dynamic_cast<SystemTwoButtonDialogController*>(dialog)) {
        two_.cache.push_back(Engine::Ref(two));
    } else {
        one_.cache.push_back(Engine::Ref(dialog));
    }
}

// Returns the dialog to its pool and counts it down. A second call during the closing clip finds
// IsShow false and the dialog not in prepared_, so it returns at once and nothing is counted
// twice.
Engine::Task<void> SystemDialogManager::HideDialog(SystemOneButtonDialogController* dialog, bool isAnimation) {
    if (!dialog) co_return;
    Engine::Ref<SystemDialogManager> self(this);
    Engine::Ref<SystemOneButtonDialogController> target(dialog);
    if (!dialog->IsShow()) {
        // Prepared and never shown: it would otherwise be lost to the cache for good.
        if (std::erase(prepared_, dialog) > 0) ReturnToCache(dialog);
        co_return;
    }
    if (isAnimation) {
        Engine::Task<void> hide = dialog->Hide();
        co_await hide;
    } else {
        // Hides the dialog at once and clears its shown flag, so both branches leave it ready for
        // the next Show.
        dialog->Initialize();
    }
    SystemDialogManager* m = self.get();
    SystemOneButtonDialogController* d = target.get();
    if (!m) co_return;
    // A dialog destroyed during its clip can't go back to the pool, but it is still counted down
    // below; otherwise the guard would stay on.
    if (d) m->ReturnToCache(d);
    // With two dialogs open the first close gives 1 and keeps the guard; the second gives 0 and
    // lifts it. A close that ends after Reload has zeroed the count gives -1, which is set back to
    // 0.
    if (--m->showDialogCount_ <= 0) {
        m->showDialogCount_ = 0;
        m->SetGuard(false);
    }
}

// Destroys lent-out dialogs too, since created lists them, so pointers that callers still hold
// become invalid. The generation moves on first, which makes a waiting CreateDialogCache stale.
void SystemDialogManager::DropAll() {
    ++generation_;
    auto destroy = [](auto& kind) {
        if (auto* o = kind.original.get()) Engine::Destroy(o->sceneObject());
        for (auto& r : kind.created) {
            if (auto* d = r.get()) Engine::Destroy(d->sceneObject());
        }
        kind.original.reset();
        kind.created.clear();
        kind.cache.clear();
    };
    destroy(one_);
    destroy(two_);
    for (auto& h : templateHandles_) {
        if (h) h->Dispose();
    }
    templateHandles_.clear();
    prepared_.clear();
}

void SystemDialogManager::Reload() {
    DropAll();
    // Every dialog is gone, so none is shown: a count left over would keep the guard on after
    // the next dialog closes.
    showDialogCount_ = 0;
    SetGuard(false);
    // Has to follow DropAll, so that the new run records the new generation and doesn't take
    // itself for a stale one.
    CreateDialogCache().Forget("SystemDialog: ");
}

}  // namespace Ovani
