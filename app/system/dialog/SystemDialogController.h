#pragma once
// The two system dialogs: a one-button dialog (title, message, OK) and a two-button dialog that
// adds Cancel. A dialog opens and closes with its contents' clips; while it opens or closes the
// back key only shows its hint, and while it is open the back key presses its OK (one button) or
// Cancel (two buttons). The system dialog service hands them out; the back key's own
// confirmations use them directly.
#include <atomic>
#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Delegate.h"
#include "engine/loop/Task.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Ovani {

class UICommonButton;

class SystemOneButtonDialogController : public Engine::Component {
public:
    SystemOneButtonDialogController() = default;
    ~SystemOneButtonDialogController() override;

    // Set in the editor (the template's builder).
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::Animation> contentsAnimation;
    std::string inAnimationClipName = "In";
    std::string outAnimationClipName = "Out";
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Text> messageText;
    Engine::Ref<UICommonButton> okButton;

    bool IsShow() const { return isShow_; }
    // How many dialogs of either kind are shown (opening, open, or asked to show), in every
    // world. None means no dialog can be open, and a search for an open one can be skipped.
    static long ShownCount() noexcept { return shownCount_.load(std::memory_order_relaxed); }
    UICommonButton* OKButton() const;

    // Hidden at once: no alpha, no touches, clips stopped, a running open or close cut short and
    // the back-key override withdrawn.
    void Initialize();
    void SetText(const std::string& title, const std::string& message);
    // Starts the opening and returns at once; nothing when already shown.
    void Show();
    // The closing; ends at once when the dialog is not shown.
    Engine::Task<void> Hide();
    // What the back key does while the dialog is open: the OK button's click action.
    virtual void BackKeyAction();
    // The back-key override this dialog pushes: the same for every call, so that pushing it twice
    // keeps one entry and withdrawing it finds it.
    Engine::Delegate<void()> BackKeyOverride() { return {this, &SystemOneButtonDialogController::BackKeyAction}; }

    void OnDestroy() override;
    OVANI_REFS(SystemOneButtonDialogController, canvasGroup, contentsAnimation, titleText, messageText, okButton)

    // A copy starts hidden, with no running open or close.
    SystemOneButtonDialogController(const SystemOneButtonDialogController& other);

private:
    enum class Phase { Opening, Closing };
    // Cancels the running open or close and starts a new cancellation for the next one.
    Engine::CancellationToken Renew();
    void CancelRunning();
    Engine::Task<void> RunAnimation(Phase phase, Engine::CancellationToken token);
    bool AnimationPlaying() const;

    // Every change of isShow_ goes through it, so that the shown count follows.
    void SetShow(bool show) noexcept;

    bool isShow_ = false;
    static inline std::atomic<long> shownCount_{0};
    std::unique_ptr<Engine::CancellationTokenSource> cancellationTokenSource_;
    // Whether the running open or close still holds its back-key disable. One that is cut short
    // gives it back at once, not when its wait next looks: by then a new screen policy and a
    // transition's own disable may stand, and the late give-back would take that one away.
    std::shared_ptr<bool> holdsDisable_;
};

class SystemTwoButtonDialogController : public SystemOneButtonDialogController {
public:
    SystemTwoButtonDialogController() = default;

    Engine::Ref<UICommonButton> cancelButton;
    UICommonButton* CancelButton() const;

    // The Cancel button's click action.
    void BackKeyAction() override;

    OVANI_REFS(SystemTwoButtonDialogController, cancelButton)
    SystemTwoButtonDialogController(const SystemTwoButtonDialogController& other) = default;
};

}  // namespace Ovani
