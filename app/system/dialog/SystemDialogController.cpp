/*
 * Runs the opening and closing of both dialog kinds. Show and Hide flip the shown flag at once and
 * hand the rest to RunAnimation, which plays the clip, holds one back-key disable meanwhile and
 * then applies the final touch, alpha and override state. A new open or close, Initialize and
 * OnDestroy first cancel the one under way through its token. The shared flag holdsDisable_ makes
 * sure that each run gives its disable back once, whether it finishes or is cut short.
 */
#include "app/system/dialog/SystemDialogController.h"

#include "app/system/backkey/BackKeyActionManager.h"
#include "app/ui/UICommonButton.h"
#include "engine/core/Debug.h"

namespace Ovani {

namespace {
BackKeyActionManager* BackKey() { return BackKeyActionManager::Instance(); }
}  // namespace

// The run state is left at its defaults. A copied isShow_ would not have been counted: one shown
// dialog and its copy would count as 1, and destroying both would leave -1.
SystemOneButtonDialogController::SystemOneButtonDialogController(const SystemOneButtonDialogController& other)
    : Engine::Component(other),
      canvasGroup(other.canvasGroup),
      contentsAnimation(other.contentsAnimation),
      inAnimationClipName(other.inAnimationClipName),
      outAnimationClipName(other.outAnimationClipName),
      titleText(other.titleText),
      messageText(other.messageText),
      okButton(other.okButton) {}

// Takes a dialog destroyed while shown out of the shown count.
SystemOneButtonDialogController::~SystemOneButtonDialogController() { SetShow(false); }

void SystemOneButtonDialogController::SetShow(bool show) noexcept {
    // Only a real change moves the count: Show and then two calls of Initialize give 1, 0 and 0.
    // Relaxed order is enough, as no other data is published through the counter.
    if (show == isShow_) return;
    isShow_ = show;
    shownCount_.fetch_add(show ? 1 : -1, std::memory_order_relaxed);
}

UICommonButton* SystemOneButtonDialogController::OKButton() const { return okButton.get(); }
UICommonButton* SystemTwoButtonDialogController::CancelButton() const { return cancelButton.get(); }

// The coroutine keeps its own token and its own share of the flag, so it still sees the
// cancellation and the cleared flag after both members are reset here.
void SystemOneButtonDialogController::CancelRunning() {
    if (cancellationTokenSource_) {
        cancellationTokenSource_->Cancel();
        cancellationTokenSource_.reset();
    }
    if (holdsDisable_ && *holdsDisable_) {
        *holdsDisable_ = false;
        if (BackKeyActionManager* backKey = BackKey()) backKey->RemoveInvalid();
    }
    holdsDisable_.reset();
}

// The old run's disable is returned before RunAnimation adds the next one, so reversing a dialog
// mid-clip takes the counter from 1 to 0 and back to 1.
Engine::CancellationToken SystemOneButtonDialogController::Renew() {
    CancelRunning();
    cancellationTokenSource_ = std::make_unique<Engine::CancellationTokenSource>();
    return cancellationTokenSource_->Token();
}

// Without an animation this is false, so an open or close ends without waiting for a clip.
bool SystemOneButtonDialogController::AnimationPlaying() const {
    const Engine::Animation* animation = contentsAnimation.get();
    return animation && animation->isPlaying();
}

void SystemOneButtonDialogController::Initialize() {
    if (Engine::CanvasGroup* group = canvasGroup.get()) {
        group->set_alpha(0.0f);
        group->set_blocksRaycasts(false);
    }
    if (Engine::Animation* animation = contentsAnimation.get()) animation->Stop();
    SetShow(false);
    // The cancelled coroutine leaves before it touches alpha, touches or the override, so the
    // hidden state set here stands.
    CancelRunning();
    if (BackKeyActionManager* backKey = BackKey()) backKey->RemoveOverrideAction(BackKeyOverride());
}

void SystemOneButtonDialogController::SetText(const std::string& title, const std::string& message) {
    if (Engine::Text* t = titleText.get()) t->set_text(title);
    if (Engine::Text* t = messageText.get()) t->set_text(message);
}

// A dialog that is still closing already counts as not shown, so this reopens it and cancels the
// closing.
void SystemOneButtonDialogController::Show() {
    if (isShow_) return;
    SetShow(true);
    RunAnimation(Phase::Opening, Renew()).Forget("SystemDialog Show: ");
}

// Hiding during the opening cancels it before its override is pushed. A closing that is itself cut
// short still completes its task, so a caller awaiting it goes on.
Engine::Task<void> SystemOneButtonDialogController::Hide() {
    if (!isShow_) return Engine::CompletedTask();
    SetShow(false);
    return RunAnimation(Phase::Closing, Renew());
}

Engine::Task<void> SystemOneButtonDialogController::RunAnimation(Phase phase, Engine::CancellationToken token) {
    // A dialog that is destroyed mid-way cancels the token (OnDestroy), so the wait never reads a
    // dead dialog; the back-key disable is given back either way.
    Engine::Ref<SystemOneButtonDialogController> self(this);
    if (BackKeyActionManager* backKey = BackKey()) backKey->AddInvalid();
    auto holds = std::make_shared<bool>(true);
    holdsDisable_ = holds;
    // Touches are off during both clips, so no button can be clicked halfway. The alpha goes up
    // before the opening clip but comes down only after the closing one, which would otherwise be
    // invisible.
    if (Engine::CanvasGroup* group = canvasGroup.get()) {
        if (phase == Phase::Opening) group->set_alpha(1.0f);
        group->set_blocksRaycasts(false);
    }
    if (Engine::Animation* animation = contentsAnimation.get()) {
        animation->Play(phase == Phase::Opening ? inAnimationClipName : outAnimationClipName);
    }
    // Named, not a temporary of the co_await: GCC 12 destroys those twice.
    std::function<bool()> over = [self, token] {
        SystemOneButtonDialogController* d = self.get();
        return token.IsCancellationRequested() || !d || !d->AnimationPlaying();
    };
    auto wait = Engine::WaitUntil(std::move(over));
    co_await wait;
    BackKeyActionManager* backKey = BackKey();
    // Tests this run's own flag, not the member, which may belong to a newer run by now.
    if (*holds) {
        *holds = false;
        if (backKey) backKey->RemoveInvalid();
    }
    SystemOneButtonDialogController* d = self.get();
    if (!d || token.IsCancellationRequested()) co_return;
    if (phase == Phase::Opening) {
        if (Engine::CanvasGroup* group = d->canvasGroup.get()) group->set_blocksRaycasts(true);
        // Pushed only now that the dialog is fully open. During the closing the entry stays in the
        // stack, but the disable keeps it from running.
        if (backKey) backKey->SetOverrideAction(d->BackKeyOverride());
    } else {
        if (Engine::CanvasGroup* group = d->canvasGroup.get()) group->set_alpha(0.0f);
        if (backKey) backKey->RemoveOverrideAction(d->BackKeyOverride());
    }
}

void SystemOneButtonDialogController::BackKeyAction() {
    if (UICommonButton* button = okButton.get()) button->InvokeClickAction();
}

// The override names the base method; virtual dispatch brings a two-button dialog here, so the
// same delegate serves both kinds.
void SystemTwoButtonDialogController::BackKeyAction() {
    if (UICommonButton* button = cancelButton.get()) button->InvokeClickAction();
}

void SystemOneButtonDialogController::OnDestroy() {
    CancelRunning();
    // An override left behind would point at a dead dialog.
    if (BackKeyActionManager* backKey = BackKey()) backKey->RemoveOverrideAction(BackKeyOverride());
}

}  // namespace Ovani
