/*
 * Runs a dialog from loading to teardown. The presenter loads the shell, hands it to the manager
 * and then loads the content; its Show and Hide ask the manager for the change and run the hooks
 * before and after it. The window's own Show and Hide switch visibility, play the clips and keep
 * the frame from taking touches while a clip runs. Since a window can be destroyed during a clip,
 * both hold a Ref to it and test that before touching members again. The footer is rebuilt from
 * the button templates at each layout call.
 */
#include "outgame/window/OutGameUIDialogWindow.h"

#include "engine/core/Debug.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Layout.h"
#include "outgame/window/OutGameUIManager.h"

namespace Ovani::OutGame {

namespace {

constexpr float kFooterButtonMinWidth = 160.0f;
constexpr float kFooterButtonMinHeight = 60.0f;

// A missing rectangle counts as height 0, so a shell without a header or footer simply gets a
// lower frame.
float HeightOf(const Engine::Ref<Engine::RectTransform>& rt) { return rt ? rt->rect().height : 0.0f; }

// Axis 0 takes the width and axis 1 the height.
void SetSize(Engine::RectTransform* rt, Engine::Vector2 size) {
    if (!rt) return;
    rt->SetSizeWithCurrentAnchors(0, size.x);
    rt->SetSizeWithCurrentAnchors(1, size.y);
}

}  // namespace

// Both sizes are worked out from the content before it is attached. Content of 600 by 400 with a
// margin of 40, a header of 110 and a footer of 170 gives a frame 600 + 2 * 40 = 680 wide and 400
// + 110 + 170 = 680 high. The margin counts twice, once for each side. A view without a rectangle
// counts as 0 by 0, and a null view changes nothing.
void OutGameUIDialogWindow::SetView(OutGameUIDialogWindowView* dialogWindowView) {
    if (!dialogWindowView) return;
    const Engine::RectTransform* content = dialogWindowView->Rect();
    const Engine::Vector2 s = content ? content->rect().size() : Engine::Vector2{0.0f, 0.0f};
    SetSize(viewRootRect.get(), s);
    SetSize(dialogBaseRect.get(), {s.x + 2.0f * viewHorizontalMargin, s.y + HeightOf(headerRect) + HeightOf(footerRect)});
    AttachView(dialogWindowView);
}

void OutGameUIDialogWindow::SetWindowView(OutGameUIWindowView* view) {
    // The cast also fails for a null view, so null goes on to AttachView, while SetView would have
    // returned early.
    if (auto* dialogView = dynamic_cast<OutGameUIDialogWindowView*>(view)) {
        SetView(dialogView);
    } else {
        AttachView(view);
    }
}

void OutGameUIDialogWindow::SetTitleText(const std::string& text) {
    if (Engine::Text* title = titleText.get()) title->set_text(text);
}

OutGameUITextButton* OutGameUIDialogWindow::Original(OutGameUIDialogButtonType type) const {
    switch (type) {
        case OutGameUIDialogButtonType::Positive: return positiveButtonOriginal.get();
        case OutGameUIDialogButtonType::Negative: return negativeButtonOriginal.get();
        case OutGameUIDialogButtonType::Common: return commonButtonOriginal.get();
    }
    // Reached only by a value outside the enum, such as one cast from a number. A missing template
    // gives null as well, and LayoutFooterButtons refuses the list in both cases.
    return nullptr;
}

void OutGameUIDialogWindow::LayoutFooterButtons(const std::vector<OutGameUIDialogButtonParam>& buttonParams) {
    // The whole list is checked before anything changes: a half-built footer would show some
    // buttons and lose the rest.
    for (const auto& param : buttonParams) {
        if (!Original(param.ButtonType())) {
            Engine::Debug::LogError("[OutGame] dialog footer button of unknown type " +
                                    std::to_string(static_cast<int32_t>(param.ButtonType())) + " (or its template is missing)");
            return;
        }
    }
    // The earlier layout's buttons go: left in the footer they would stay clickable with the
    // actions of the earlier layout.
    for (auto& old : buttons_) {
        if (old) Engine::Destroy(old->sceneObject());
    }
    buttons_.clear();
    buttons_.reserve(buttonParams.size());
    for (const auto& param : buttonParams) {
        // Original is not tested here because the first loop has already found a template for each
        // parameter; keep the two loops over the same list.
        Engine::SceneObject* original = Original(param.ButtonType())->sceneObject();
        Engine::SceneObject* clone = Engine::Instantiate(original);
        clone->set_name(original->name());
        // The template's own element (its preferred size in the row) takes the minimum too.
        auto* element = clone->GetComponent<Engine::LayoutElement>();
        if (!element) element = clone->AddComponent<Engine::LayoutElement>();
        // The clone must take part in the footer's row even if its template is set to be ignored
        // by layout.
        element->set_ignoreLayout(false);
        element->set_minWidth(kFooterButtonMinWidth);
        element->set_minHeight(kFooterButtonMinHeight);
        if (footerRect) clone->SetParent(footerRect->sceneObject(), false);
        auto* button = clone->GetComponent<OutGameUITextButton>();
        if (Engine::Text* label = button ? button->Text() : nullptr) label->set_text(param.Text());
        if (button) button->SetOnClickAction(param.ButtonAction());
        // One entry is added per parameter, so index i in buttons_ belongs to buttonParams[i];
        // GetLayoutFooterButton relies on that order.
        buttons_.emplace_back(button);
    }
}

OutGameUITextButton* OutGameUIDialogWindow::GetLayoutFooterButton(int footerButtonIndex) const {
    if (buttons_.empty()) return nullptr;
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index. With
    // two buttons, both -1 and 2 give the first one.
    if (footerButtonIndex < 0 || footerButtonIndex >= static_cast<int>(buttons_.size())) return buttons_.front().get();
    return buttons_[static_cast<size_t>(footerButtonIndex)].get();
}

void OutGameUIDialogWindow::SetFrameTouch(bool blocks) {
    if (Engine::CanvasGroup* frame = baseCanvasGroup.get()) frame->set_blocksRaycasts(blocks);
}

Engine::Task<void> OutGameUIDialogWindow::PlayAndWait(const std::string& name) {
    // The lambda holds this copy rather than the window, which may be destroyed during the wait.
    // For the same reason name, a reference to a member of the window, is read only before
    // waiting. A missing clip, or one that Play refuses, ends the task at once, so the caller goes
    // straight to its final state.
    Engine::Ref<Engine::Animation> clip = windowAnimation;
    if (!clip || !clip->Play(name)) co_return;
    auto wait = Engine::WaitUntil([clip] { return !clip || !clip->isPlaying(); }, destroyToken()).Quiet();
    co_await wait;
}

Engine::Task<void> OutGameUIDialogWindow::Show(bool isAnimation) {
    SetVisible(true);
    SetBackGroundVisible(true);
    if (!isAnimation) {
        // Needed even without a clip: an animated Hide leaves the frame's touch off, and the next
        // Show has to turn it on again.
        SetFrameTouch(true);
        co_return;
    }
    Engine::Ref<OutGameUIDialogWindow> self(this);
    SetFrameTouch(false);
    Engine::Task<void> play = PlayAndWait(ShowAnimationName);
    co_await play;
    // Touch returns only after the clip, so the buttons can't be pressed while the frame is still
    // moving in.
    if (self) SetFrameTouch(true);
}

Engine::Task<void> OutGameUIDialogWindow::Hide(bool isAnimation) {
    Engine::Ref<OutGameUIDialogWindow> self(this);
    if (isAnimation) {
        SetFrameTouch(false);
        Engine::Task<void> play = PlayAndWait(HideAnimationName);
        co_await play;
        if (!self) co_return;
    }
    // Visibility goes off after the clip, since hiding first would leave nothing to see of it.
    SetVisible(false);
    SetBackGroundVisible(false);
}

void OutGameUIDialogWindow::SetBackGroundVisible(bool isVisible) {
    if (Engine::CanvasGroup* dim = backGroundCanvasGroup.get()) dim->set_alpha(isVisible ? 1.0f : 0.0f);
}

bool OutGameUIDialogWindow::IsBackGroundVisible() const {
    const Engine::CanvasGroup* dim = backGroundCanvasGroup.get();
    return dim && dim->alpha() > 0.0f;
}

// The shell is stored, set as the window and added to the manager before LoadView runs, so a
// derived LoadDialogView can already reach it through dialogWindow().
Engine::Task<void> OutGameUIDialogWindowPresenter::LoadWindow() {
    Engine::Task<OutGameUIDialogWindow*> load = LoadShell<OutGameUIDialogWindow>(OutGameResourceID::OutGameUIDialogWindow);
    OutGameUIDialogWindow* shell = co_await load;
    dialogWindow_ = Engine::Ref<OutGameUIDialogWindow>(shell);
    SetWindow(shell);
    if (auto* manager = OutGameUIManager::Instance()) manager->AddDialog(shell);
    Engine::Task<void> view = LoadView();
    co_await view;
}

// OnWillShow finishes before the manager is asked to show anything, and OnShow runs once the
// manager's task has ended. Hide keeps the same order with its own hooks.
Engine::Task<void> OutGameUIDialogWindowPresenter::Show(bool isAnimation) {
    Engine::Task<void> will = OnWillShow();
    co_await will;
    if (auto* manager = OutGameUIManager::Instance()) {
        Engine::Task<void> show = manager->ShowDialog(this, dialogWindow_.get(), isAnimation);
        co_await show;
    }
    OnShow();
}

Engine::Task<void> OutGameUIDialogWindowPresenter::Hide(bool isAnimation) {
    Engine::Task<void> will = OnWillHide();
    co_await will;
    if (auto* manager = OutGameUIManager::Instance()) {
        Engine::Task<void> hide = manager->HideDialog(this, dialogWindow_.get(), isAnimation);
        co_await hide;
    }
    OnHide();
}

void OutGameUIDialogWindowPresenter::SetTitle(const std::string& title) {
    if (OutGameUIDialogWindow* shell = dialogWindow_.get()) shell->SetTitleText(title);
}

// The derived dialog's hook finishes before the base's work begins.
Engine::Task<void> OutGameUIDialogWindowPresenter::OnWillHide() {
    Engine::Task<void> own = OnWillHideDialog();
    co_await own;
    Engine::Task<void> base = OutGameUIBaseWindowPresenter::OnWillHide();
    co_await base;
}

// The order matters: a dialog still shown is hidden while the manager knows it, then removed from
// the manager, and only then disposed and destroyed. The hide has no animation and is not awaited,
// because this method is no coroutine. Resetting the Ref makes a second call skip the shell's
// steps.
void OutGameUIDialogWindowPresenter::Dispose() {
    OutGameUIBaseWindowPresenter::Dispose();
    auto* manager = OutGameUIManager::Instance();
    if (manager && dialogWindow_) {
        if (manager->IsDialogShown(dialogWindow_.get())) manager->HideDialog(this, dialogWindow_.get(), false).Forget("[OutGame] ");
        manager->RemoveDialog(dialogWindow_.get());
    }
    if (dialogWindow_) {
        dialogWindow_->Dispose();
        Engine::Destroy(dialogWindow_->sceneObject());
    }
    dialogWindow_.reset();
}

}  // namespace Ovani::OutGame
