#pragma once
// What the device's back key does, application-wide. Three layers decide, in this order:
//   1. a disable counter: while anything holds a disable (a loading overlay, a dialog animation,
//      a scene transition) the key only shows a hint balloon;
//   2. a stack of override actions: an open dialog or window pushes what the key shall do while
//      it is open (its close or cancel); the newest runs;
//   3. the screen's policy, set when the change to a scene starts: only the hint, a confirmation
//      to return to the title, a confirmation to close the application, or a custom action.
// An embedded web page that catches the key itself forwards it here, so the same rules hold.
// The balloon, the two confirmations and the screen guard come from the asset instance list under
// the tag "backkey_root", whose object carries a BackKeyRoot.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/assetsystem/AssetInstanceController.h"
#include "engine/anim/Animation.h"
#include "engine/core/Delegate.h"
#include "engine/loop/Task.h"
#include "engine/ui/Canvas.h"
#include "framework/SingletonComponent.h"
#include "framework/input/RaycastDetector.h"

namespace Ovani {

class SystemTwoButtonDialogController;

class BackKeyRoot : public Engine::Component {
public:
    // Set in the editor (the root's builder).
    Engine::Ref<Engine::CanvasScaler> canvasScaler;
    Engine::Ref<Framework::UI::RaycastDetector> screenGuard;
    Engine::Ref<SystemTwoButtonDialogController> returnTitleDialog;
    Engine::Ref<SystemTwoButtonDialogController> applicationCloseDialog;
    Engine::Ref<Engine::CanvasGroup> balloonCanvasGroup;
    Engine::Ref<Engine::Animation> balloonAnimation;

    Engine::CanvasScaler* CanvasScaler() const { return canvasScaler.get(); }
    Framework::UI::RaycastDetector* ScreenGuard() const { return screenGuard.get(); }
    SystemTwoButtonDialogController* ReturnTitleDialog() const { return returnTitleDialog.get(); }
    SystemTwoButtonDialogController* ApplicationCloseDialog() const { return applicationCloseDialog.get(); }
    Engine::CanvasGroup* BalloonCanvasGroup() const { return balloonCanvasGroup.get(); }
    Engine::Animation* BalloonAnimation() const { return balloonAnimation.get(); }

    OVANI_REFS(BackKeyRoot, canvasScaler, screenGuard, returnTitleDialog, applicationCloseDialog, balloonCanvasGroup,
               balloonAnimation)
};

class BackKeyActionManager : public Framework::SingletonComponent<BackKeyActionManager> {
public:
    enum class ActionType { None = 0, ReturnTitle = 1, ApplicationClose = 2, CutomAction = 3 };
    // Two actions are the same override when they call the same method on the same object.
    using Action = Engine::Delegate<void()>;

    static constexpr int TargetAspectRate = 562;
    static constexpr const char* RootTag = "backkey_root";

    // Creates the back-key root; set in the editor.
    Engine::Ref<AssetSystem::AssetInstanceController> assetInstanceCtrl;

    // The screen's policy; starts from a clean state: both confirmations hidden at once, the
    // guard off, the balloon hidden, no override and no disable left.
    void SetBackKeyAction(ActionType actionType, Action customAction = {});
    void SetCustomAction(Action action) { customAction_ = std::move(action); }

    // Pushes an override unless the same action is already in the stack (it keeps its place).
    void SetOverrideAction(const Action& action);
    // Withdraws that override wherever it stands; nothing when it is not there.
    void RemoveOverrideAction(const Action& action);

    void AddInvalid() { ++invalidCount_; }
    // Nothing at 0.
    void RemoveInvalid() {
        if (invalidCount_ > 0) --invalidCount_;
    }
    void ClearInvalid() { invalidCount_ = 0; }

    // A web page container forwards its back presses here while it shows a page: anything whose
    // close action `ActionOnWebViewClose` can be set. Only the first container is connected; a
    // second one that registers meanwhile is left alone.
    template <class Container>
    void RegisterWebView(Container* container) {
        RegisterWebView(container, [container](std::function<void()> action) {
            if constexpr (requires { container->ActionOnWebViewClose = action; }) {
                container->ActionOnWebViewClose = std::move(action);
            } else {
                container->set_ActionOnWebViewClose(std::move(action));
            }
        });
    }
    void RegisterWebView(const void* container, std::function<void(std::function<void()>)> setCloseAction);
    // Undoes the registration of that same container; nothing for any other.
    void UnregisterWebView(const void* container);
    const void* registeredWebView() const { return webView_; }

    // One back press (the device's key, or a registered web page).
    void OnBackKeyPressed();

    // Builds the back-key root again (after a reboot) and wires it; runs on by itself. The policy,
    // the overrides, the disables and the web page stay.
    void Reload();
    bool IsInitialized() const { return isInitialized_; }

    // Where the confirmations lead: the reboot to the title, and quitting. The defaults are the
    // pipeline's reboot port (into the reboot scene) and quitting the application.
    std::function<void()> returnToTitle;
    std::function<void()> quitApplication;

    // State, for the screens and tests.
    int invalidCount() const { return invalidCount_; }
    ActionType actionType() const { return actionType_; }
    size_t overrideCount() const { return overrideActions_.size(); }
    BackKeyRoot* backKeyRoot() const { return backKeyRoot_.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<void> FindRoot();
    Engine::Task<void> ResetCanvas();
    Engine::Task<void> RunReload();
    void PlayBalloon();
    void HideBalloon();
    void SetGuard(bool enabled);
    // The return-title confirmation, or the close one; none before the root is found.
    SystemTwoButtonDialogController* Confirmation(bool returnTitle) const;
    void OpenConfirmation(SystemTwoButtonDialogController* dialog);
    Engine::Task<void> CloseConfirmation(SystemTwoButtonDialogController* dialog, std::function<void()> then);
    void OnClickReturnTitleOK();
    void OnClickReturnTitleCancel();
    void OnClickApplicationCloseOK();
    void OnClickApplicationCloseCancel();

    Engine::Ref<BackKeyRoot> backKeyRoot_;
    int invalidCount_ = 0;
    ActionType actionType_ = ActionType::None;
    Action customAction_;
    std::vector<Action> overrideActions_;
    bool isInitialized_ = false;
    const void* webView_ = nullptr;
    std::function<void(std::function<void()>)> webViewSetClose_;
    bool started_ = false;
};

}  // namespace Ovani
