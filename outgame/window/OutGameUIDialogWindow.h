#pragma once
// Dialogs: small framed windows over whatever is shown, in the manager's dialog layer. The shell
// owns the dim background, the frame with its header (the title) and footer (the buttons), the
// show and hide clips and three button templates; the content view's rectangle decides the
// frame's size. Only the top dialog dims what lies below it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/ui/Graphic.h"
#include "outgame/window/OutGameUIBaseWindowPresenter.h"
#include "outgame/window/OutGameUICommonButton.h"

namespace Ovani::OutGame {

enum class OutGameUIDialogButtonType : int32_t { Positive = 0, Negative = 1, Common = 2 };

// One footer button: which template it is cloned from, its label and its click action.
class OutGameUIDialogButtonParam {
public:
    OutGameUIDialogButtonParam(OutGameUIDialogButtonType buttonType, std::string text, std::function<void()> buttonAction)
        : buttonType_(buttonType), text_(std::move(text)), buttonAction_(std::move(buttonAction)) {}
    OutGameUIDialogButtonType ButtonType() const { return buttonType_; }
    const std::string& Text() const { return text_; }
    const std::function<void()>& ButtonAction() const { return buttonAction_; }

private:
    OutGameUIDialogButtonType buttonType_;
    std::string text_;
    std::function<void()> buttonAction_;
};

// The base of every dialog's content view: its rectangle is the content's size.
class OutGameUIDialogWindowView : public OutGameUIWindowView {
public:
    Engine::Ref<Engine::RectTransform> rect;
    Engine::RectTransform* Rect() const { return rect.get(); }

    OVANI_REFS(OutGameUIDialogWindowView, rect)
};

class OutGameUIDialogWindow : public OutGameUIBaseWindow {
public:
    Engine::Ref<Engine::CanvasGroup> backGroundCanvasGroup;
    Engine::Ref<Engine::RectTransform> dialogBaseRect;
    Engine::Ref<Engine::RectTransform> headerRect;
    Engine::Ref<Engine::RectTransform> footerRect;
    Engine::Ref<Engine::RectTransform> viewRootRect;
    Engine::Ref<Engine::CanvasGroup> baseCanvasGroup;
    float viewHorizontalMargin = 0.0f;
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Animation> windowAnimation;
    std::string ShowAnimationName;
    std::string HideAnimationName;
    Engine::Ref<OutGameUITextButton> positiveButtonOriginal;
    Engine::Ref<OutGameUITextButton> negativeButtonOriginal;
    Engine::Ref<OutGameUITextButton> commonButtonOriginal;

    // The frame takes the content's size plus the margins, the header and the footer; the
    // content goes under the view root at its local placement.
    void SetView(OutGameUIDialogWindowView* dialogWindowView);
    // Any window view: a dialog view sizes the frame, another is only placed in the view root.
    void SetWindowView(OutGameUIWindowView* view);
    OutGameUIWindowView* view() const { return baseView(); }
    void SetTitleText(const std::string& text);
    // Clones one button per parameter into the footer, in order. A list naming an unknown type
    // is refused whole (logged) before anything is cloned; the buttons of an earlier layout go.
    void LayoutFooterButtons(const std::vector<OutGameUIDialogButtonParam>& buttonParams);
    // The button at that index; an index outside the buttons gives the first; none without any.
    OutGameUITextButton* GetLayoutFooterButton(int footerButtonIndex) const;
    const std::vector<Engine::Ref<OutGameUITextButton>>& buttons() const { return buttons_; }

    // Called by the manager only.
    Engine::Task<void> Show(bool isAnimation);
    Engine::Task<void> Hide(bool isAnimation);
    // The dim's alpha (its touch blocking stays).
    void SetBackGroundVisible(bool isVisible);
    bool IsBackGroundVisible() const;

    OVANI_REFS(OutGameUIDialogWindow, backGroundCanvasGroup, dialogBaseRect, headerRect, footerRect, viewRootRect,
               baseCanvasGroup, titleText, windowAnimation, positiveButtonOriginal, negativeButtonOriginal,
               commonButtonOriginal)

private:
    OutGameUITextButton* Original(OutGameUIDialogButtonType type) const;
    Engine::Task<void> PlayAndWait(const std::string& name);
    void SetFrameTouch(bool blocks);
    std::vector<Engine::Ref<OutGameUITextButton>> buttons_;
};

class OutGameUIDialogWindowPresenter : public OutGameUIBaseWindowPresenter {
public:
    Engine::Task<void> LoadWindow() override;
    Engine::Task<void> Show(bool isAnimation) override;
    Engine::Task<void> Hide(bool isAnimation);
    void SetTitle(const std::string& title);
    void Dispose() override;
    OutGameUIDialogWindow* dialogWindow() const { return dialogWindow_.get(); }

protected:
    Engine::Task<void> LoadView() override { return LoadDialogView(); }
    Engine::Task<void> OnWillShow() override { return OnWillShowDialog(); }
    void OnShow() override { OnShowDialog(); }
    Engine::Task<void> OnWillHide() override;
    void OnHide() override { OnHideDialog(); }

    virtual Engine::Task<void> LoadDialogView() = 0;
    virtual Engine::Task<void> OnWillShowDialog() = 0;
    virtual void OnShowDialog() = 0;
    virtual Engine::Task<void> OnWillHideDialog() = 0;
    virtual void OnHideDialog() = 0;

    Engine::Ref<OutGameUIDialogWindow> dialogWindow_;
};

}  // namespace Ovani::OutGame
