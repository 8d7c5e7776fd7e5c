#pragma once
// The backgrounds behind every out-game screen: six flat common ones (one per footer area and
// one for battle results) and the home background, the 3D home scene's picture. Switches with or
// without a cross-fade, and hides them all while a full-screen window covers the screen.
#include <memory>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Cancellation.h"
#include "engine/loop/Task.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Canvas.h"
#include "framework/SingletonComponent.h"
#include "outgame/ports/OutGameUIPorts.h"

namespace Ovani::OutGame {

class OutGameUIBackgroundView : public Engine::Component {
public:
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::Animation> fadeAnimation;  // its default clip fades the view in

    virtual void Show();
    virtual Engine::Task<void> ShowAnimation();
    virtual void Hide();
    bool IsShown() const { return canvasGroup && canvasGroup->alpha() == 1.0f; }

    OVANI_REFS(OutGameUIBackgroundView, canvasGroup, fadeAnimation)
};

// The home background: a raw image showing the picture the 3D home scene renders.
class OutGameUIHomeBackgroundView : public OutGameUIBackgroundView {
public:
    Engine::Ref<Engine::RawImage> rawImage;
    void SetRenderTexture(std::shared_ptr<Engine::RenderTexture> renderTexture);

    OVANI_REFS(OutGameUIHomeBackgroundView, canvasGroup, fadeAnimation, rawImage)
};

class OutGameUIBackgroundManager : public Framework::SingletonComponent<OutGameUIBackgroundManager> {
public:
    enum class BackgroundMode : int32_t { None = 0, Common = 1, Home3d = 2, Event = 3 };

    Engine::Ref<Engine::CanvasGroup> displayRoot;
    // Entry i is the view of common type i + 1 (Home, Card, Gacha, Story, Shop, Result).
    std::vector<Engine::Ref<OutGameUIBackgroundView>> commonBackgroundViews;
    Engine::Ref<OutGameUIHomeBackgroundView> homeBackgroundView;
    // Screens narrower than 9:16 (width x 1000 / height below this) keep the home view at the
    // bottom; others lift it over the bottom inset.
    static constexpr int TargetAspectRate = 562;
    static constexpr float SafeAreaBottom = 34.0f;
    // The 3D home scene whose picture the home background shows (the home screens provide it).
    Engine::Ref<OutGameHome3dScene> homeScene;

    Engine::Task<void> Initialize();
    void ShowHome3dBackground(bool isAnimation, bool isNight);
    // A type outside Home..Result does nothing and is logged.
    void ShowCommonBackground(CommonBackgroundType type, bool isAnimation);
    void SetVisible(bool isVisible);
    void Dispose();

    BackgroundMode mode() const { return mode_; }
    CommonBackgroundType commonBackGroundType() const { return commonBackGroundType_; }
    OutGameUIBackgroundView* currentBackground() const { return currentBackground_.get(); }
    // The square target of the 3D home scene, made by Initialize and released by Dispose.
    const std::shared_ptr<Engine::RenderTexture>& homeRenderTexture() const { return homeRenderTexture_; }

    // Places the home view for the screen's shape; done when the manager starts.
    void PlaceHomeBackgroundView();
    void Start() override { PlaceHomeBackgroundView(); }

    void OnDestroy() override;

private:
    void CancelCrossFade();
    void Switch(OutGameUIBackgroundView* view, bool isAnimation);
    Engine::Task<void> CrossFade(Engine::CancellationToken token);

    BackgroundMode mode_ = BackgroundMode::None;
    CommonBackgroundType commonBackGroundType_ = CommonBackgroundType::None;
    Engine::Ref<OutGameUIBackgroundView> currentBackground_;
    Engine::Ref<OutGameUIBackgroundView> beforeBackground_;
    std::unique_ptr<Engine::CancellationTokenSource> cancellationTokenSource_;
    std::shared_ptr<Engine::RenderTexture> homeRenderTexture_;
    bool homeSceneLoaded_ = false;
};

}  // namespace Ovani::OutGame
