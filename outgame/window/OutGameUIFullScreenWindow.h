#pragma once
// Full-screen windows: they take the whole screen and hide the layer below them and the
// background while open. The shell has no clip; the content fits itself to the safe area.
#include "outgame/window/OutGameUIBaseWindowPresenter.h"

namespace Ovani::OutGame {

class OutGameUIFullScreenWindowView : public OutGameUIWindowView {
public:
    Engine::Ref<Engine::SceneObject> contentsRectTransform;
    void SetCanvasScale();

    OVANI_REFS(OutGameUIFullScreenWindowView, contentsRectTransform)
};

// The shell of the full-screen and production families: no clip of its own.
class OutGameUIPlainWindow : public OutGameUIBaseWindow {
public:
    Engine::Task<void> Show(bool isAnimation);
    Engine::Task<void> Hide(bool isAnimation);
};

class OutGameUIFullScreenWindow : public OutGameUIPlainWindow {
public:
    void SetWindowView(OutGameUIFullScreenWindowView* view);
    OutGameUIWindowView* view() const { return baseView(); }
};

class OutGameUIFullScreenWindowPresenter : public OutGameUIBaseWindowPresenter {
public:
    Engine::Task<void> LoadWindow() override;
    Engine::Task<void> Show(bool isAnimation) override;
    Engine::Task<void> Hide(bool isAnimation);
    void Dispose() override;
    OutGameUIFullScreenWindow* fullScreenWindow() const { return fullScreenWindow_.get(); }

protected:
    Engine::Task<void> LoadView() override { return LoadFullScreenView(); }
    Engine::Task<void> OnWillShow() override { return OnWillShowFullScreen(); }
    void OnShow() override { OnShowFullScreen(); }
    Engine::Task<void> OnWillHide() override;
    void OnHide() override { OnHideFullScreen(); }

    virtual Engine::Task<void> LoadFullScreenView() = 0;
    virtual Engine::Task<void> OnWillShowFullScreen() = 0;
    virtual void OnShowFullScreen() = 0;
    virtual Engine::Task<void> OnWillHideFullScreen() = 0;
    virtual void OnHideFullScreen() = 0;

    Engine::Ref<OutGameUIFullScreenWindow> fullScreenWindow_;
};

}  // namespace Ovani::OutGame
