// The four stacked window layers of the out-game manager: modal, full-screen, dialog and
// production windows, each with a live root, a stash root and the lists of what is shown.
#include <algorithm>

#include "outgame/window/OutGameUIBackgroundManager.h"
#include "outgame/window/OutGameUIDialogWindow.h"
#include "outgame/window/OutGameUIFrameWindow.h"
#include "outgame/window/OutGameUIManager.h"
#include "outgame/window/OutGameUIModalWindow.h"
#include "outgame/window/OutGameUIOperation.h"
#include "outgame/window/OutGameUIProductionWindow.h"

namespace Ovani::OutGame {

namespace {

// A null window is refused first. Without that test it would match an entry whose window has been
// destroyed, because such a reference also yields null.
template <class W>
bool Holds(const std::vector<Engine::Ref<W>>& list, const W* window) {
    return window && std::any_of(list.begin(), list.end(), [window](const auto& r) { return r.get() == window; });
}

// Removes the first match only and keeps the order of the rest. Null is accepted on purpose: it
// matches an entry whose window has died, which lets a hide clear the list even if the window was
// destroyed during its animation.
template <class W>
void Drop(std::vector<Engine::Ref<W>>& list, const W* window) {
    auto it = std::find_if(list.begin(), list.end(), [window](const auto& r) { return r.get() == window; });
    if (it != list.end()) list.erase(it);
}

// Compares plain pointers and never dereferences them. An absent presenter leaves the list
// unchanged.
template <class P>
void DropPresenter(std::vector<P*>& list, const P* presenter) {
    auto it = std::find(list.begin(), list.end(), presenter);
    if (it != list.end()) list.erase(it);
}

// Re-parents at the local placement, as the last child (drawn on top).
void MoveUnder(Engine::SceneObject* node, const Engine::Ref<Engine::SceneObject>& parent) {
    // With no node or no root set in the scene, the window simply stays where it is.
    if (!node || !parent) return;
    node->SetParent(parent.get(), false);
    node->SetAsLastSibling();
}

}  // namespace

bool OutGameUIManager::IsModalShown(const OutGameUIModalWindow* window) const { return Holds(activeModalWindows, window); }
bool OutGameUIManager::IsFullScreenShown(const OutGameUIFullScreenWindow* window) const {
    return Holds(activeFullScreenWindows, window);
}
bool OutGameUIManager::IsDialogShown(const OutGameUIDialogWindow* window) const { return Holds(activeDialogWindows, window); }
bool OutGameUIManager::IsProductionShown(const OutGameUIProductionWindow* window) const {
    return Holds(activeProductionWindows, window);
}

// Only parks the window. It is not listed yet, so IsModalShown stays false until ShowModal runs.
void OutGameUIManager::AddModal(OutGameUIModalWindow* window) {
    if (window) MoveUnder(window->sceneObject(), modalWindowStashRoot);
}
void OutGameUIManager::AddFullScreen(OutGameUIFullScreenWindow* window) {
    if (window) MoveUnder(window->sceneObject(), fullScreenWindowStashRoot);
}
void OutGameUIManager::AddDialog(OutGameUIDialogWindow* window) {
    if (window) MoveUnder(window->sceneObject(), dialogWindowStashRoot);
}
void OutGameUIManager::AddProduction(OutGameUIProductionWindow* window) {
    if (window) MoveUnder(window->sceneObject(), productionWindowRoot);
}
void OutGameUIManager::RemoveModal(OutGameUIModalWindow* window) { Drop(activeModalWindows, window); }
void OutGameUIManager::RemoveFullScreen(OutGameUIFullScreenWindow* window) { Drop(activeFullScreenWindows, window); }
void OutGameUIManager::RemoveDialog(OutGameUIDialogWindow* window) { Drop(activeDialogWindows, window); }
void OutGameUIManager::RemoveProduction(OutGameUIProductionWindow* window) { Drop(activeProductionWindows, window); }

// Lists the window before the first wait, so a second call made during the animation finds it
// shown and returns at once.
Engine::Task<void> OutGameUIManager::ShowModal(OutGameUIModalWindowPresenter* presenter, OutGameUIModalWindow* window,
                                               bool isAnimation) {
    if (!window || IsModalShown(window)) co_return;
    // The waits below can outlast the manager. This reference turns null when it is destroyed, and
    // it is tested after each wait before any member is touched.
    Engine::Ref<OutGameUIManager> self(this);
    // Spans the whole transition. Done is reached only if the steps run to the end; a return
    // because the manager is gone leaves without it.
    OutGameUIOperation operation(*this);
    StopHomeTalk();
    MoveUnder(window->sceneObject(), modalWindowRoot);
    activeModalPresenter.push_back(presenter);
    activeModalWindows.emplace_back(window);
    // Counts the new window as well, so 1 means that it opens the layer and covers the frame,
    // while anything higher means that it covers another modal.
    const int n = static_cast<int>(activeModalWindows.size());
    if (n == 1) {
        SetVisibleModalRoot(true);
        SetBlocksRaycastsFrameRoot(false);
    }
    // Cuts input to the modal layer, the footer and the header, so that a touch during the
    // animation cannot start another action.
    SetBlocksRaycastsModalRoot(false);
    SetBlocksRaycastsFooter(false);
    SetBlocksRaycastsHeader(false);
    // The presenter gets the first chance to set a background. The shared one is shown only if it
    // declines or there is no presenter.
    if (!presenter || !presenter->SetOverrideBackground(isAnimation)) ShowModalBackGround(isAnimation);
    if (n == 1) {
        Engine::Task<void> fade = SetHideFrameRootAnimation(0.1f);
        co_await fade;
        if (!self) co_return;
        // Stopped after the fade, so the frame is not seen to freeze while still visible.
        // HideModal starts the loop again.
        if (currentFramePresenter) currentFramePresenter->StopLoop();
    } else {
        // The window just beneath the new one. With three modals listed the new one is at index 2,
        // and n - 2 gives index 1.
        Engine::Ref<OutGameUIModalWindow> covered = activeModalWindows[static_cast<size_t>(n - 2)];
        if (covered) {
            Engine::Task<void> fade = covered->CanvasHideAnimation(0.1f);
            co_await fade;
            if (!self) co_return;
            // Tested again because the covered window may have been destroyed during the fade.
            if (covered) covered->StopLoop();
        }
    }
    InstallBackButton();
    // The depth goes along so that the window can choose its clip: the first modal passes 1, one
    // stacked on it passes 2.
    Engine::Task<void> show = window->Show(isAnimation, n);
    co_await show;
    if (!self) co_return;
    // Applies the current mode once more. No direct call in this method turns header and footer
    // input back on after the cut above, so this step must stay after the animation.
    ChangeModalMode(modalMode);
    SetBlocksRaycastsModalRoot(true);
    operation.Done();
}

// Brings back what lies underneath before the animation, so it is already there as the window
// leaves, and removes the window from the lists only afterwards.
Engine::Task<void> OutGameUIManager::HideModal(OutGameUIModalWindowPresenter* presenter, OutGameUIModalWindow* window,
                                               bool isAnimation, bool isCheckFrameRaycast) {
    if (!window || !IsModalShown(window)) co_return;
    Engine::Ref<OutGameUIManager> self(this);
    OutGameUIOperation operation(*this);
    // Taken while the leaving window is still listed, so 1 means that the frame is about to be
    // uncovered. A modal that opened at depth 2 and closes at depth 2 gets the same number both
    // times.
    const int n = static_cast<int>(activeModalWindows.size());
    if (n == 1) {
        ShowFrameBackGround(isAnimation);
        SetVisibleFrameRoot(true);
        if (currentFramePresenter) currentFramePresenter->In();
    } else {
        if (auto* below = activeModalWindows[static_cast<size_t>(n - 2)].get()) {
            below->SetVisible(true);
            below->In();
        }
        // The second entry from the top: with three presenters, index 1. The size test keeps the
        // subtraction from wrapping below zero when fewer than two are listed.
        OutGameUIModalWindowPresenter* belowPresenter = activeModalPresenter.size() >= 2
                                                            ? activeModalPresenter[activeModalPresenter.size() - 2]
                                                            : nullptr;
        if (!belowPresenter || !belowPresenter->SetOverrideBackground(isAnimation)) ShowModalBackGround(isAnimation);
    }
    SetBlocksRaycastsModalRoot(false);
    SetBlocksRaycastsFooter(false);
    SetBlocksRaycastsHeader(false);
    // The window can be destroyed while it hides, so from here on it is reached through this
    // reference and not through the raw pointer.
    Engine::Ref<OutGameUIModalWindow> shell(window);
    Engine::Task<void> hide = window->Hide(isAnimation, n);
    co_await hide;
    if (!self) co_return;
    if (shell) MoveUnder(shell->sceneObject(), modalWindowStashRoot);
    DropPresenter(activeModalPresenter, presenter);
    // If the window died during the hide, this passes null and removes its dead entry, so the
    // empty test below still comes out right.
    Drop(activeModalWindows, shell.get());
    if (activeModalWindows.empty()) {
        if (currentFramePresenter) currentFramePresenter->PlayLoop();
        // HideAllModalWindow reaches this with false, so closing everything does not make the
        // frame touchable by itself.
        if (isCheckFrameRaycast) SetBlocksRaycastsFrameRoot(true);
        SetVisibleModalRoot(false);
        // Frames other than Home keep a back button with no modal open. Home has none, and there
        // the special button's action runs in its place.
        if (currentFrameType != OutGameUIFrameType::Home) {
            InstallBackButton();
        } else {
            RemoveBackButton();
            if (ActionOnEnableSpecialButton) ActionOnEnableSpecialButton();
        }
    } else {
        // The loop was stopped when this window was covered; it resumes only now that the window
        // is on top again.
        if (auto* top = activeModalWindows.back().get()) top->PlayLoop();
        SetBlocksRaycastsModalRoot(true);
    }
    ChangeModalMode(modalMode);
    operation.Done();
}

// Works like ShowModal, but what it covers is either the modal layer or the frame, and it leaves
// footer, header and back button input alone.
Engine::Task<void> OutGameUIManager::ShowFullScreen(OutGameUIFullScreenWindowPresenter* presenter,
                                                    OutGameUIFullScreenWindow* window, bool isAnimation) {
    if (!window || IsFullScreenShown(window)) co_return;
    Engine::Ref<OutGameUIManager> self(this);
    OutGameUIOperation operation(*this);
    StopHomeTalk();
    MoveUnder(window->sceneObject(), fullScreenWindowRoot);
    activeFullScreenPresenter.push_back(presenter);
    activeFullScreenWindows.emplace_back(window);
    const int n = static_cast<int>(activeFullScreenWindows.size());
    // Read once before the wait, so the layer whose input is cut now is the same one that is
    // hidden after the animation.
    const bool modals = !activeModalWindows.empty();
    if (n == 1) {
        SetVisibleFullScreenRoot(true);
        if (modals) {
            SetBlocksRaycastsModalRoot(false);
        } else {
            SetBlocksRaycastsFrameRoot(false);
        }
    }
    SetBlocksRaycastsFullScreenRoot(false);
    Engine::Task<void> show = window->Show(isAnimation);
    co_await show;
    if (!self) co_return;
    // The layer beneath is hidden only once the window is fully in. Hiding it earlier would leave
    // nothing behind the window during its animation.
    if (n == 1) {
        if (modals) {
            SetVisibleModalRoot(false);
        } else {
            SetVisibleFrameRoot(false);
        }
        if (backgroundManager) backgroundManager->SetVisible(false);
    } else if (auto* below = activeFullScreenWindows[static_cast<size_t>(n - 2)].get()) {
        // Only the window directly beneath needs hiding; deeper ones were hidden when they were
        // covered in turn.
        below->SetVisible(false);
    }
    SetBlocksRaycastsFullScreenRoot(true);
    operation.Done();
}

Engine::Task<void> OutGameUIManager::HideFullScreen(OutGameUIFullScreenWindowPresenter* presenter,
                                                    OutGameUIFullScreenWindow* window, bool isAnimation) {
    if (!window || !IsFullScreenShown(window)) co_return;
    Engine::Ref<OutGameUIManager> self(this);
    OutGameUIOperation operation(*this);
    const int n = static_cast<int>(activeFullScreenWindows.size());
    const bool modals = !activeModalWindows.empty();
    // Undoes the hiding done by ShowFullScreen before the animation starts, so that the leaving
    // window uncovers a drawn layer.
    if (n == 1) {
        if (modals) {
            SetVisibleModalRoot(true);
        } else {
            SetVisibleFrameRoot(true);
        }
    } else if (auto* below = activeFullScreenWindows[static_cast<size_t>(n - 2)].get()) {
        below->SetVisible(true);
    }
    if (backgroundManager) backgroundManager->SetVisible(true);
    SetBlocksRaycastsFullScreenRoot(false);
    Engine::Ref<OutGameUIFullScreenWindow> shell(window);
    Engine::Task<void> hide = window->Hide(isAnimation);
    co_await hide;
    if (!self) co_return;
    if (shell) MoveUnder(shell->sceneObject(), fullScreenWindowStashRoot);
    DropPresenter(activeFullScreenPresenter, presenter);
    Drop(activeFullScreenWindows, shell.get());
    // Input returns to the layer beneath only after the animation and only when the last
    // full-screen window is gone. Otherwise the full-screen root itself becomes touchable again
    // for the window now on top.
    if (activeFullScreenWindows.empty()) {
        if (modals) {
            SetBlocksRaycastsModalRoot(true);
        } else {
            SetBlocksRaycastsFrameRoot(true);
        }
        SetVisibleFullScreenRoot(false);
    } else {
        SetBlocksRaycastsFullScreenRoot(true);
    }
    operation.Done();
}

// Dialogs sit over whatever is on screen: this switches no frame, modal or full-screen root.
Engine::Task<void> OutGameUIManager::ShowDialog(OutGameUIDialogWindowPresenter* presenter, OutGameUIDialogWindow* window,
                                                bool isAnimation) {
    if (!window || IsDialogShown(window)) co_return;
    Engine::Ref<OutGameUIManager> self(this);
    OutGameUIOperation operation(*this);
    StopHomeTalk();
    MoveUnder(window->sceneObject(), dialogWindowRoot);
    activeDialogPresenter.push_back(presenter);
    activeDialogWindows.emplace_back(window);
    const int n = static_cast<int>(activeDialogWindows.size());
    if (n == 1) {
        SetVisibleDialogRoot(true);
    } else if (auto* below = activeDialogWindows[static_cast<size_t>(n - 2)].get()) {
        // Only the top dialog keeps its background, so backdrops do not add up. With two dialogs
        // the first loses its own here and gets it back when HideDialog removes the second.
        below->SetBackGroundVisible(false);
    }
    Engine::Task<void> show = window->Show(isAnimation);
    co_await show;
    operation.Done();
}

Engine::Task<void> OutGameUIManager::HideDialog(OutGameUIDialogWindowPresenter* presenter, OutGameUIDialogWindow* window,
                                                bool isAnimation) {
    if (!window || !IsDialogShown(window)) co_return;
    Engine::Ref<OutGameUIManager> self(this);
    OutGameUIOperation operation(*this);
    Engine::Ref<OutGameUIDialogWindow> shell(window);
    Engine::Task<void> hide = window->Hide(isAnimation);
    co_await hide;
    if (!self) co_return;
    if (shell) MoveUnder(shell->sceneObject(), dialogWindowStashRoot);
    DropPresenter(activeDialogPresenter, presenter);
    Drop(activeDialogWindows, shell.get());
    // Checked after the drop, so back() below is the dialog that has just been uncovered.
    if (activeDialogWindows.empty()) {
        SetVisibleDialogRoot(false);
    } else if (auto* top = activeDialogWindows.back().get()) {
        top->SetBackGroundVisible(true);
    }
    operation.Done();
}

// The same pattern without a presenter: the window list alone records what is shown, and windows
// beneath are left as they are.
Engine::Task<void> OutGameUIManager::ShowProduction(OutGameUIProductionWindow* window, bool isAnimation) {
    if (!window || IsProductionShown(window)) co_return;
    OutGameUIOperation operation(*this);
    StopHomeTalk();
    MoveUnder(window->sceneObject(), productionWindowRoot);
    activeProductionWindows.emplace_back(window);
    // The root is switched on for the first window only; later ones find it visible.
    if (activeProductionWindows.size() == 1) SetVisibleProductionRoot(true);
    Engine::Task<void> show = window->Show(isAnimation);
    co_await show;
    operation.Done();
}

Engine::Task<void> OutGameUIManager::HideProduction(OutGameUIProductionWindow* window, bool isAnimation) {
    if (!window || !IsProductionShown(window)) co_return;
    Engine::Ref<OutGameUIManager> self(this);
    OutGameUIOperation operation(*this);
    Engine::Ref<OutGameUIProductionWindow> shell(window);
    Engine::Task<void> hide = window->Hide(isAnimation);
    co_await hide;
    if (!self) co_return;
    if (shell) MoveUnder(shell->sceneObject(), productionWindowStashRoot);
    Drop(activeProductionWindows, shell.get());
    // The root goes dark after the last window has left, so its out animation can still be seen.
    if (activeProductionWindows.empty()) SetVisibleProductionRoot(false);
    operation.Done();
}

// Goes through each presenter's own Hide, so the hooks before and after hiding run just as they do
// for a single close.
Engine::Task<void> OutGameUIManager::HideAllModalWindow() {
    const size_t n = activeModalPresenter.size();
    // The count taken at the start limits the passes: with three modals there are at most three,
    // even if a Hide fails to shorten the list or a new modal opens meanwhile. The empty test
    // covers a Hide that removes more than one.
    for (size_t i = 0; i < n && !activeModalPresenter.empty(); ++i) {
        Engine::Task<void> hide = activeModalPresenter.back()->Hide(false, false);
        co_await hide;
    }
}

// Dialogs close from the top in the same bounded way, each without animation.
Engine::Task<void> OutGameUIManager::HideAllDialogWindow() {
    const size_t n = activeDialogPresenter.size();
    for (size_t i = 0; i < n && !activeDialogPresenter.empty(); ++i) {
        Engine::Task<void> hide = activeDialogPresenter.back()->Hide(false);
        co_await hide;
    }
}

}  // namespace Ovani::OutGame
