#pragma once
// Dialogs: small boxes over whatever is shown. Only the top dialog dims what lies below it. The
// shell here is the minimal one (a dimmer and the content); the dialog shell's sizing and footer
// buttons belong to the dialog screens.
#include "engine/ui/Graphic.h"
#include "outgame/window/OutGameUIFullScreenWindow.h"

namespace Ovani::OutGame {

class OutGameUIDialogWindow : public OutGameUIPlainWindow {
public:
    Engine::Ref<Engine::SceneObject> backGround;  // the dimmer
    void SetBackGroundVisible(bool isVisible);
    bool IsBackGroundVisible() const;
    void SetWindowView(OutGameUIWindowView* view) { AttachView(view); }
    OutGameUIWindowView* view() const { return baseView(); }

    OVANI_REFS(OutGameUIDialogWindow, backGround)
};

class OutGameUIDialogWindowPresenter : public OutGameUIBaseWindowPresenter {
public:
    Engine::Task<void> LoadWindow() override;
    Engine::Task<void> Show(bool isAnimation) override;
    Engine::Task<void> Hide(bool isAnimation);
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
