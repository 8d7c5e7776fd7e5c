#pragma once
// The frames: the five footer-tab pages. The manager creates, loads and switches them itself; a
// frame shows and hides without a clip (its entrance is its content's) and has a sixth hook for
// the tab chosen again.
#include "outgame/window/OutGameUIBaseWindowPresenter.h"

namespace Ovani::OutGame {

class OutGameUIFrameWindow : public OutGameUIBaseWindow {
public:
    void SetWindowView(OutGameUIWindowView* view) { AttachView(view); }
    OutGameUIWindowView* view() const { return baseView(); }
    Engine::Task<void> Show(bool isAnimation);
    Engine::Task<void> Hide(bool isAnimation);
};

class OutGameUIFrameWindowPresenter : public OutGameUIBaseWindowPresenter {
public:
    Engine::Task<void> LoadWindow() override;
    Engine::Task<void> Show(bool isAnimation) override;
    Engine::Task<void> Hide(bool isAnimation);
    void Dispose() override;

    virtual Engine::Task<void> OnWillShowFrame() = 0;
    virtual Engine::Task<void> OnWillHideFrame() = 0;
    virtual Engine::Task<void> ReloadFrame() = 0;

    void InitializeViewIn();
    void InWithAnimation(bool isInEventSyncWindowAni);
    void In();
    Engine::Task<void> WaitInAnimations();
    void PlayLoop();
    void StopLoop();

    OutGameUIFrameWindow* frameWindow() const { return frameWindow_.get(); }

protected:
    Engine::Task<void> LoadView() override { return LoadFrameView(); }
    Engine::Task<void> OnWillShow() override { return OnWillShowFrame(); }
    void OnShow() override { OnShowFrame(); }
    Engine::Task<void> OnWillHide() override;
    void OnHide() override { OnHideFrame(); }

    virtual Engine::Task<void> LoadFrameView() = 0;
    virtual void OnShowFrame() = 0;
    virtual void OnHideFrame() = 0;

    Engine::Ref<OutGameUIFrameWindow> frameWindow_;
};

}  // namespace Ovani::OutGame
