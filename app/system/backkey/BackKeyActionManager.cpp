/*
 * Turns one back press into a hint, an open window's own action or the screen's policy, tried in
 * that order by OnBackKeyPressed. Start launches two coroutines: FindRoot waits for the
 * instantiated root and stores it in backKeyRoot_, and ResetCanvas waits for that field, wires the
 * confirmations and sets isInitialized_, before which Update ignores the key. Opening a
 * confirmation turns the screen guard on; closing one waits for its clip, turns the guard off and
 * then runs the chosen action. Code that resumes after a wait reaches the manager through a Ref
 * again, since it may have been destroyed meanwhile.
 */
#include "app/system/backkey/BackKeyActionManager.h"

#include <algorithm>

#include "app/system/CanvasScale.h"
#include "app/system/dialog/SystemDialogController.h"
#include "app/ui/UICommonButton.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "pipeline/ports/Reboot.h"

namespace Ovani {

// Fills in only the exits that are still empty, so a function assigned before Awake stays in
// force.
void BackKeyActionManager::Awake() {
    SingletonComponent::Awake();
    if (!returnToTitle) {
        returnToTitle = [] {
            if (auto* reboot = Engine::World::Current().Find<Network::IRebootService>()) reboot->RequestReboot();
        };
    }
    if (!quitApplication) quitApplication = [] { Engine::Application::Quit(); };
}

void BackKeyActionManager::Start() {
    if (started_) return;
    started_ = true;
    // Not awaited: the search and the wiring each wait once per frame for what they need.
    FindRoot().Forget("BackKey: ");
    ResetCanvas().Forget("BackKey: ");
}

void BackKeyActionManager::OnDestroy() { SingletonComponent::OnDestroy(); }

// Stores the root for ResetCanvas, which polls backKeyRoot_. The wait needs both a live controller
// and at least one instance, as the root comes from an asset list that fills later.
Engine::Task<void> BackKeyActionManager::FindRoot() {
    Engine::Ref<BackKeyActionManager> self(this);
    // Every co_await here takes a named value: GCC 12 destroys some temporaries of a
    // full-expression holding co_await twice, which would release captured references twice.
    std::function<bool()> instantiated = [self] {
        BackKeyActionManager* m = self.get();
        // A destroyed manager ends the wait too; otherwise it would go on polling for an object
        // that can't come.
        if (!m) return true;
        AssetSystem::AssetInstanceController* ctrl = m->assetInstanceCtrl.get();
        return ctrl && ctrl->HasInstances();
    };
    auto wait = Engine::WaitUntil(std::move(instantiated));
    co_await wait;
    BackKeyActionManager* m = self.get();
    if (!m) co_return;
    Engine::SceneObject* root = m->assetInstanceCtrl->GetInstance(RootTag);
    BackKeyRoot* found = root ? root->GetComponent<BackKeyRoot>() : nullptr;
    // Without a root backKeyRoot_ stays empty, so ResetCanvas goes on waiting and Update goes on
    // ignoring the key.
    if (!found) {
        Engine::Debug::LogError("BackKey: no BackKeyRoot under the tag backkey_root");
        co_return;
    }
    m->backKeyRoot_ = Engine::Ref<BackKeyRoot>(found);
}

// The second half of the setup. It depends on backKeyRoot_ alone, so it works whether FindRoot
// runs beside it, as from Start, or has ended before it, as from RunReload.
Engine::Task<void> BackKeyActionManager::ResetCanvas() {
    Engine::Ref<BackKeyActionManager> self(this);
    std::function<bool()> found = [self] {
        BackKeyActionManager* m = self.get();
        return !m || m->backKeyRoot_.get() != nullptr;
    };
    auto wait = Engine::WaitUntil(std::move(found));
    co_await wait;
    BackKeyActionManager* m = self.get();
    if (!m) co_return;
    BackKeyRoot* root = m->backKeyRoot_.get();
    CanvasScale::Apply(root->CanvasScaler());
    m->SetGuard(false);
    // Both confirmations get the same treatment: a click handler on each button that is present,
    // then Initialize, so that they start hidden. The back key reaches the Cancel handler as well,
    // through the dialog's override.
    auto wire = [m](SystemTwoButtonDialogController* dialog, void (BackKeyActionManager::*ok)(),
                    void (BackKeyActionManager::*cancel)()) {
        if (!dialog) return;
        if (UICommonButton* b = dialog->OKButton()) b->SetOnClickAction([m, ok] { (m->*ok)(); });
        if (UICommonButton* b = dialog->CancelButton()) b->SetOnClickAction([m, cancel] { (m->*cancel)(); });
        dialog->Initialize();
    };
    wire(root->ReturnTitleDialog(), &BackKeyActionManager::OnClickReturnTitleOK,
         &BackKeyActionManager::OnClickReturnTitleCancel);
    wire(root->ApplicationCloseDialog(), &BackKeyActionManager::OnClickApplicationCloseOK,
         &BackKeyActionManager::OnClickApplicationCloseCancel);
    m->HideBalloon();
    // Set last, so that Update passes on no press before the buttons are wired and the balloon is
    // hidden.
    m->isInitialized_ = true;
}

void BackKeyActionManager::Update() {
    if (!isInitialized_) return;
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) OnBackKeyPressed();
}

// Also run at the start of each press, so that the hint plays from the beginning when pressed
// repeatedly. PlayBalloon sets no alpha itself: making the balloon visible again is left to the
// clip.
void BackKeyActionManager::HideBalloon() {
    BackKeyRoot* root = backKeyRoot_.get();
    if (!root) return;
    if (Engine::Animation* a = root->BalloonAnimation()) a->Stop();
    if (Engine::CanvasGroup* g = root->BalloonCanvasGroup()) g->set_alpha(0.0f);
}

void BackKeyActionManager::PlayBalloon() {
    BackKeyRoot* root = backKeyRoot_.get();
    if (!root) return;
    if (Engine::Animation* a = root->BalloonAnimation()) a->Play();
}

// Does nothing before the root is found; ResetCanvas switches the guard off itself once the root
// is there.
void BackKeyActionManager::SetGuard(bool enabled) {
    BackKeyRoot* root = backKeyRoot_.get();
    if (!root) return;
    if (Framework::UI::RaycastDetector* guard = root->ScreenGuard()) guard->set_enabled(enabled);
}

// The first layer that applies takes the press. With one disable held and two overrides pushed,
// only the balloon plays; once the disable is gone the newer override runs and the policy is not
// looked at.
void BackKeyActionManager::OnBackKeyPressed() {
    HideBalloon();
    if (invalidCount_ > 0) {
        PlayBalloon();
        return;
    }
    if (!overrideActions_.empty()) {
        // Copied: the action usually withdraws itself.
        const Action newest = overrideActions_.back();
        // An empty action still uses up the press; it doesn't fall through to the policy.
        if (newest) newest();
        return;
    }
    switch (actionType_) {
        case ActionType::None: PlayBalloon(); break;
        case ActionType::ReturnTitle: OpenConfirmation(Confirmation(true)); break;
        case ActionType::ApplicationClose: OpenConfirmation(Confirmation(false)); break;
        case ActionType::CutomAction:
            if (customAction_) {
                // Copied because the action may set a new policy, which replaces customAction_
                // while it is still running.
                const Action action = customAction_;
                action();
            } else {
                PlayBalloon();
            }
            break;
    }
}

// While the dialog opens it holds a disable, so a second press shows the hint. Once open it has
// pushed its override, so the next press acts as its Cancel button. Without a dialog the guard
// must stay off, as no button could lift it again.
void BackKeyActionManager::OpenConfirmation(SystemTwoButtonDialogController* dialog) {
    if (!dialog) return;
    SetGuard(true);
    dialog->Show();
}

// The action runs after the closing clip and with the guard already off. A null dialog skips the
// wait; a manager destroyed during the wait drops the action.
Engine::Task<void> BackKeyActionManager::CloseConfirmation(SystemTwoButtonDialogController* dialog,
                                                           std::function<void()> then) {
    Engine::Ref<BackKeyActionManager> self(this);
    if (dialog) {
        Engine::Task<void> hide = dialog->Hide();
        co_await hide;
    }
    BackKeyActionManager* m = self.get();
    if (!m) co_return;
    m->SetGuard(false);
    if (then) then();
}

SystemTwoButtonDialogController* BackKeyActionManager::Confirmation(bool returnTitle) const {
    BackKeyRoot* root = backKeyRoot_.get();
    if (!root) return nullptr;
    return returnTitle ? root->ReturnTitleDialog() : root->ApplicationCloseDialog();
}

// returnToTitle is passed by value, so assigning another function during the closing clip doesn't
// change what this click does.
void BackKeyActionManager::OnClickReturnTitleOK() {
    CloseConfirmation(Confirmation(true), returnToTitle).Forget("BackKey: ");
}

void BackKeyActionManager::OnClickReturnTitleCancel() {
    CloseConfirmation(Confirmation(true), nullptr).Forget("BackKey: ");
}

void BackKeyActionManager::OnClickApplicationCloseOK() {
    CloseConfirmation(Confirmation(false), quitApplication).Forget("BackKey: ");
}

void BackKeyActionManager::OnClickApplicationCloseCancel() {
    CloseConfirmation(Confirmation(false), nullptr).Forget("BackKey: ");
}

// Initialize cuts a running open or close short and clears its hold on the disable counter. Its
// coroutine therefore can't lower the counter later: if a transition adds a disable right after
// this call, the count stays at 1.
void BackKeyActionManager::SetBackKeyAction(ActionType actionType, Action customAction) {
    SetGuard(false);
    if (BackKeyRoot* root = backKeyRoot_.get()) {
        if (SystemTwoButtonDialogController* d = root->ReturnTitleDialog()) d->Initialize();
        if (SystemTwoButtonDialogController* d = root->ApplicationCloseDialog()) d->Initialize();
    }
    HideBalloon();
    customAction_ = std::move(customAction);
    actionType_ = actionType;
    overrideActions_.clear();
    invalidCount_ = 0;
}

void BackKeyActionManager::SetOverrideAction(const Action& action) {
    // With A and then B in the stack, adding A again leaves B the newest, so B still runs.
    if (std::find(overrideActions_.begin(), overrideActions_.end(), action) != overrideActions_.end()) return;
    overrideActions_.push_back(action);
}

void BackKeyActionManager::RemoveOverrideAction(const Action& action) {
    auto it = std::find(overrideActions_.begin(), overrideActions_.end(), action);
    // Erasing in place keeps the order of the others, so the back of the vector remains the newest
    // override.
    if (it != overrideActions_.end()) overrideActions_.erase(it);
}

// The container serves only as an identity to compare; the page is reached through the setter. The
// handler holds a Ref, so a page that outlives the manager does nothing on a back press.
void BackKeyActionManager::RegisterWebView(const void* container,
                                           std::function<void(std::function<void()>)> setCloseAction) {
    if (webView_ || !container || !setCloseAction) return;
    Engine::Ref<BackKeyActionManager> self(this);
    setCloseAction([self] {
        if (BackKeyActionManager* m = self.get()) m->OnBackKeyPressed();
    });
    webView_ = container;
    // Kept so that UnregisterWebView can clear the handler without knowing the container's type.
    webViewSetClose_ = std::move(setCloseAction);
}

void BackKeyActionManager::UnregisterWebView(const void* container) {
    if (!webView_ || container != webView_) return;
    // Hands the page an empty function, so its presses no longer come here.
    if (webViewSetClose_) webViewSetClose_(nullptr);
    webView_ = nullptr;
    webViewSetClose_ = nullptr;
}

void BackKeyActionManager::Reload() { RunReload().Forget("BackKey Reload: "); }

// The ready flag and the old root are cleared before anything is awaited. Update then ignores the
// key during the rebuild, and ResetCanvas can't take the old root for the new one.
Engine::Task<void> BackKeyActionManager::RunReload() {
    isInitialized_ = false;
    backKeyRoot_.reset();
    Engine::Ref<BackKeyActionManager> self(this);
    if (AssetSystem::AssetInstanceController* ctrl = assetInstanceCtrl.get()) ctrl->InstantiateAll();
    Engine::Task<void> search = FindRoot();
    co_await search;
    if (BackKeyActionManager* m = self.get()) {
        Engine::Task<void> reset = m->ResetCanvas();
        co_await reset;
    }
}

}  // namespace Ovani
