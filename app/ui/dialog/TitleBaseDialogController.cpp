#include "app/ui/dialog/TitleBaseDialogController.h"

namespace Ovani {

void TitleBaseDialogController::StopContents() {
    if (Engine::Animation* a = contentsAnimation.get()) a->Stop();
}

void TitleBaseDialogController::Initialize() {
    shown_ = false;
    StopContents();
    if (Engine::Graphic* guard = touchGuard.get()) {
        defaultTouchGuardColor_ = guard->color();
        hideTouchGuardColor_ = defaultTouchGuardColor_;
        hideTouchGuardColor_.a = 0.0f;
    }
    SetVisible(false);
}

void TitleBaseDialogController::SetVisible(bool visible) {
    Engine::CanvasGroup* group = canvasGroup.get();
    if (!group) return;
    const float alpha = visible ? 1.0f : 0.0f;
    if (group->alpha() != alpha) group->set_alpha(alpha);
    if (group->blocksRaycasts() != visible) group->set_blocksRaycasts(visible);
}

void TitleBaseDialogController::Show() {
    shown_ = true;
    StopContents();
    SetVisible(true);
    if (Engine::Animation* a = contentsAnimation.get()) a->Play(inAnimationName);
}

Engine::Task<void> TitleBaseDialogController::Hide() {
    shown_ = false;
    StopContents();
    Engine::Animation* a = contentsAnimation.get();
    if (a && a->Play(outAnimationName)) {
        Engine::Ref<Engine::Animation> clip(a);
        // A dialog destroyed while its clip plays ends the wait without touching it. The wait is
        // made before the await: GCC 12 can destroy temporaries of a co_await expression twice.
        auto wait = Engine::WaitUntil([clip] { return !clip || !clip->isPlaying(); }, destroyToken()).Quiet();
        const bool canceled = co_await wait;
        if (canceled) co_return;
    }
    // Shown again while the out clip played: it stays up.
    if (shown_) co_return;
    SetVisible(false);
}

void TitleBaseDialogController::SetTouchGuardVisible(bool visible) {
    if (Engine::Graphic* guard = touchGuard.get())
        guard->set_color(visible ? defaultTouchGuardColor_ : hideTouchGuardColor_);
}

}  // namespace Ovani
