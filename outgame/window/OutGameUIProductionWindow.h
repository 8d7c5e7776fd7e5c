#pragma once
// Productions: short celebrations in a layer of their own. The manager keeps only their shells;
// they leave the layers below and the background as they are and install no back-key action.
#include "outgame/window/OutGameUIFullScreenWindow.h"

namespace Ovani::OutGame {

class OutGameUIProductionWindowView : public OutGameUIWindowView {
public:
    Engine::Ref<Engine::SceneObject> contentsRectTransform;
    bool isSetCanvasScale = false;
    void SetCanvasScale();

    OVANI_REFS(OutGameUIProductionWindowView, contentsRectTransform)
};

class OutGameUIProductionWindow : public OutGameUIPlainWindow {
public:
    void SetWindowView(OutGameUIProductionWindowView* view);
    OutGameUIWindowView* view() const { return baseView(); }
};

class OutGameUIProductionWindowPresenter : public OutGameUIBaseWindowPresenter {
public:
    Engine::Task<void> LoadWindow() override;
    Engine::Task<void> Show(bool isAnimation) override;
    Engine::Task<void> Hide(bool isAnimation);
    void Dispose() override;
    OutGameUIProductionWindow* productionWindow() const { return productionWindow_.get(); }

protected:
    Engine::Task<void> LoadView() override { return LoadProductionView(); }
    Engine::Task<void> OnWillShow() override { return OnWillShowProduction(); }
    void OnShow() override { OnShowProduction(); }
    Engine::Task<void> OnWillHide() override;
    void OnHide() override { OnHideProduction(); }

    virtual Engine::Task<void> LoadProductionView() = 0;
    virtual Engine::Task<void> OnWillShowProduction() = 0;
    virtual void OnShowProduction() = 0;
    virtual Engine::Task<void> OnWillHideProduction() = 0;
    virtual void OnHideProduction() = 0;

    Engine::Ref<OutGameUIProductionWindow> productionWindow_;
};

}  // namespace Ovani::OutGame
