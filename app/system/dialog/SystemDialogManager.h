#pragma once
// Simple modal messages on top of every scene: a one-button dialog (title, message, OK) and a
// two-button dialog (title, message, OK, Cancel). They are copies of two templates loaded once
// through the asset service and reused from small caches. While at least one dialog is open a
// full-screen screen guard swallows touches to everything under the dialogs. A button runs its
// caller's action only after the dialog has finished closing and is back in its cache.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/assetsystem/Handle.h"
#include "engine/loop/Task.h"
#include "engine/ui/Canvas.h"
#include "framework/SingletonComponent.h"
#include "framework/input/RaycastDetector.h"

namespace Ovani {

class SystemOneButtonDialogController;
class SystemTwoButtonDialogController;
enum class SoundID : int32_t;

class SystemDialogManager : public Framework::SingletonComponent<SystemDialogManager> {
public:
    static constexpr int TargetAspectRate = 562;
    static constexpr const char* OneButtonAssetPath = "UI/System/SystemDialog/system_dialog_onebutton.prefab";
    static constexpr const char* TwoButtonAssetPath = "UI/System/SystemDialog/system_dialog_twobutton.prefab";
    static constexpr int CacheCount = 2;

    // Set in the editor.
    Engine::Ref<Engine::SceneObject> uiRoot;
    Engine::Ref<Engine::CanvasScaler> canvasScaler;
    Engine::Ref<Framework::UI::RaycastDetector> screenGuard;

    // Plays a button's sound effect; the default plays it through the sound facade at volume 1.
    std::function<void(SoundID)> playSE;

    // Prepares a dialog (from the cache, else a new copy) and shows it when isOpen. An action may
    // be empty: the button then only closes.
    SystemOneButtonDialogController* CreateOkDialog(const std::string& title, const std::string& message,
                                                    std::function<void()> onOkAction, bool isOpen = true);
    SystemTwoButtonDialogController* CreateOkCancelDialog(const std::string& title, const std::string& message,
                                                          std::function<void()> onOkAction,
                                                          std::function<void()> onCancelAction, bool isOpen = true);
    // Shows a prepared dialog above the others; nothing when it is already shown.
    void ShowDialog(SystemOneButtonDialogController* dialog);
    // Hides a dialog, with or without its closing clip, and returns it to its cache. A dialog
    // that was prepared and never shown goes straight back to its cache.
    Engine::Task<void> HideDialog(SystemOneButtonDialogController* dialog, bool isAnimation = true);
    // Drops the templates and every copy and builds them again (after a reboot).
    void Reload();
    bool IsInitialized() const { return isInitialized_; }

    // State, for tests and the screens.
    int showDialogCount() const { return showDialogCount_; }
    size_t oneButtonCacheCount() const { return one_.cache.size(); }
    size_t twoButtonCacheCount() const { return two_.cache.size(); }
    size_t createdOneButtonCount() const { return one_.created.size(); }
    size_t createdTwoButtonCount() const { return two_.created.size(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    template <class Dialog>
    struct Kind {
        Engine::Ref<Dialog> original;
        std::vector<Engine::Ref<Dialog>> created;
        std::vector<Engine::Ref<Dialog>> cache;
    };

    Engine::Task<void> CreateDialogCache();
    template <class Dialog>
    Dialog* MakeCopy(Kind<Dialog>& kind);
    template <class Dialog>
    Dialog* Take(Kind<Dialog>& kind);
    template <class Dialog>
    Dialog* Prepare(Kind<Dialog>& kind, const std::string& title, const std::string& message,
                    std::function<void()> onOkAction, std::function<void()> onCancelAction, bool isOpen);
    template <class Dialog>
    void WireButtons(Dialog* dialog, std::function<void()> onOkAction, std::function<void()> onCancelAction);
    void PlaySE(SoundID sound);
    static Engine::Task<void> CloseThen(Engine::Ref<SystemDialogManager> self,
                                        Engine::Ref<SystemOneButtonDialogController> dialog, SoundID sound,
                                        std::function<void()> action);
    void ReturnToCache(SystemOneButtonDialogController* dialog);
    bool InCache(const SystemOneButtonDialogController* dialog) const;
    template <class Dialog>
    bool Holds(const std::vector<Engine::Ref<Dialog>>& list, const SystemOneButtonDialogController* dialog) const;
    void SetGuard(bool enabled);
    void DropAll();

    bool isInitialized_ = false;
    bool started_ = false;
    int showDialogCount_ = 0;
    Kind<SystemOneButtonDialogController> one_;
    Kind<SystemTwoButtonDialogController> two_;
    // The template instances are the asset service's: releasing a handle destroys its instance.
    std::vector<AssetSystem::HandlePtr> templateHandles_;
    // Dialogs handed out and not shown since: hiding one of them gives it straight back.
    std::vector<const SystemOneButtonDialogController*> prepared_;
    // Bumped by Reload, so that a set-up still running for the old templates stops.
    uint64_t generation_ = 0;
};

}  // namespace Ovani
