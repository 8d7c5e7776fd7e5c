#pragma once
// The always-present full-screen overlays: a counted spinner raised around requests, the battle
// loading screen with its progress bar, the out-game cover put up around a change of the
// out-game's main frame, and the tips screen shown while the game changes into the out-game.
// The overlay objects come from an asset (tag "loading_root"); its root's LoadingRoot hands out
// the four layers. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/system/CanvasScale.h"
#include "assets/assetsystem/AssetInstanceController.h"
#include "assets/assetsystem/Handle.h"
#include "data/master/schedules/HomeSchedules.h"
#include "engine/anim/Animation.h"
#include "engine/loop/Task.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Reactive.h"
#include "framework/SingletonComponent.h"

namespace Ovani {

// The tips screen: a picture with a title, faded in and out by clips, with a decoration that
// plays while the screen is up.
class TipsTransitionView : public Engine::Component {
public:
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Animation> fadeAnimation;
    std::string fadeInAnimationName;
    std::string fadeOutAnimationName;
    Engine::Ref<Engine::Animation> iconAnimation;
    // Shown when the home schedule names no tips.
    std::shared_ptr<Engine::Sprite> defaultTipsSprite;
    std::string defaultTipsTitle;

    // An empty picture is allowed.
    void SetSprite(std::shared_ptr<Engine::Sprite> sprite, const std::string& titleString);
    void SetDefault();
    // Starts the decoration, then plays the fade-out clip to its end.
    Engine::Task<void> FadeOut();
    // Plays the fade-in clip to its end, then stops the decoration.
    Engine::Task<void> FadeIn();
};

// The out-game cover: a full-screen image whose shader follows the fade clips through the
// material's float "Time".
class OutGameTransitionView : public Engine::Component {
public:
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Engine::Animation> fadeAnimation;
    std::string fadeInAnimationName;
    std::string fadeOutAnimationName;
    // Written by the fade clips; copied to the material while a fade plays.
    float animationTime = 0.0f;

    bool isAnimation() const { return isAnimation_; }
    const std::shared_ptr<Engine::Material>& material() const { return material_; }

    void Start() override;
    void LateUpdate() override;
    Engine::Task<void> FadeOut();
    Engine::Task<void> FadeIn();

private:
    Engine::Task<void> PlayFade(std::string clipName);
    std::shared_ptr<Engine::Material> material_;
    bool isAnimation_ = false;
};

// The parts of the overlay root, set when the root is built.
class LoadingRoot : public Engine::Component {
public:
    Engine::Ref<Engine::CanvasScaler> canvasScaler;
    Engine::Ref<Engine::CanvasGroup> loadingCanvasGroup;
    Engine::Ref<Engine::Animation> loadingAnimation;
    Engine::Ref<Engine::CanvasGroup> outToInCanvasGroup;
    Engine::Ref<Engine::Animation> outToInAnimation;
    Engine::Ref<Engine::CanvasGroup> outToInProgressCanvasGroup;
    Engine::Ref<Engine::Image> outToInProgressImage;
    Engine::Ref<Engine::CanvasGroup> outGameTransitionCanvasGroup;
    Engine::Ref<OutGameTransitionView> outGameTransitionView;
    Engine::Ref<Engine::CanvasGroup> tipsCanvasGroup;
    Engine::Ref<TipsTransitionView> tipsTransitionView;

    Engine::CanvasScaler* CanvasScaler() const { return canvasScaler.get(); }
    Engine::CanvasGroup* LoadingCanvasGroup() const { return loadingCanvasGroup.get(); }
    Engine::Animation* LoadingAnimation() const { return loadingAnimation.get(); }
    Engine::CanvasGroup* OutToInCanvasGroup() const { return outToInCanvasGroup.get(); }
    Engine::Animation* OutToInAnimation() const { return outToInAnimation.get(); }
    Engine::CanvasGroup* OutToInProgressCanvasGroup() const { return outToInProgressCanvasGroup.get(); }
    Engine::Image* OutToInProgressImage() const { return outToInProgressImage.get(); }
    Engine::CanvasGroup* OutGameTransitionCanvasGroup() const { return outGameTransitionCanvasGroup.get(); }
    OutGameTransitionView* OutGameTransitionViewOf() const { return outGameTransitionView.get(); }
    Engine::CanvasGroup* TipsCanvasGroup() const { return tipsCanvasGroup.get(); }
    TipsTransitionView* TipsTransitionViewOf() const { return tipsTransitionView.get(); }
};

class LoadingWindowManager : public Framework::SingletonComponent<LoadingWindowManager> {
public:
    static constexpr int TargetAspectRate = CanvasScale::TargetAspectRate;
    static constexpr float UpdatInterval = 0.1f;
    static constexpr std::string_view RootTag = "loading_root";

    // Makes the overlay root; set when the manager's object is built.
    Engine::Ref<AssetSystem::AssetInstanceController> assetInstanceCtrl;

    // How the spinner holds the back key: one disable while it is up, however deep the nesting.
    // Unset hooks fall back to the back-key service.
    struct BackKeyHold {
        std::function<void()> addInvalid;
        std::function<void()> removeInvalid;
    };
    BackKeyHold backKey;

    // Puts the manager on host with an instance list that makes the overlay root from rootAsset
    // (as the root scene sets it up).
    static LoadingWindowManager* Create(Engine::SceneObject* host, Engine::AssetReference rootAsset);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool IsInitialized() const { return isInitialized_; }
    LoadingRoot* loadingRoot() const { return loadingRoot_.get(); }
    int32_t loadingCount() const { return loadingCount_; }

    // Spinner: the first show puts it up, the last hide takes it down.
    void ShowLoading();
    void HideLoading();

    // Battle loading screen: completes when its intro clip has ended.
    Engine::Task<void> ShowOutToIn();
    // Shows the progress bar and refreshes it every UpdatInterval until the progress reaches 1.
    void ShowOutToInProgress();
    void HideOutToIn();
    bool isProgressUpdating() const { return progressUpdateTask_ != nullptr; }

    // Out-game cover; each does nothing when the cover is already in that state.
    Engine::Task<void> OutGameTransitionFadeOut();
    Engine::Task<void> OutGameTransitionFadeIn();

    // Tips screen: the put-up chooses the tip to show; each does nothing when the screen is
    // already in that state.
    Engine::Task<void> TipsTransitionFadeOut();
    Engine::Task<void> TipsTransitionFadeIn();

    // Chooses at most five tips of every tips group of the home schedule and loads their
    // pictures, releasing what the previous call loaded.
    Engine::Task<void> LoadTipsImages();

    // Rebuilds the overlays after a reboot (runs on by itself). The spinner count is kept.
    void Reload();

    // The picture address of a tip: "Tips/tips000042/tips000042.png" for 42.
    static std::string TipsSpriteAddress(uint32_t tipsId);

    // What the tips choice holds (read by checks and the debug view).
    const std::map<uint32_t, AssetSystem::HandlePtr>& tipsSpriteHandles() const { return tipsSpriteHandles_; }
    uint32_t currentTipsGroupId() const { return currentTipsGroupId_; }
    const std::vector<Master::LoadingTipsGroup>& tipsGroupPlayList() const { return tipsGroupPlayList_; }
    const std::map<uint32_t, std::vector<Master::LoadingTipsGroup>>& tipsGroups() const { return tipsGroups_; }

private:
    Engine::Task<void> CheckReload();
    Engine::Task<void> InitCanvas();
    Engine::Task<void> ReloadAsync();
    void SetCanvasScale();
    void UpdateProgress();
    // Sets the bar to the combined progress and returns it.
    float UpdateProgressFill();
    static float CombinedProgress();
    void StopProgressUpdate();
    void SetupTips();
    Engine::Task<void> LoadTipsSprite(uint32_t tipsId, uint64_t generation);
    void ReleaseTipsImages();
    void AddBackKeyInvalid();
    void RemoveBackKeyInvalid();

    Engine::Ref<LoadingRoot> loadingRoot_;
    int32_t loadingCount_ = 0;
    bool isInitialized_ = false;
    Engine::Disposable progressUpdateTask_;
    std::map<uint32_t, AssetSystem::HandlePtr> tipsSpriteHandles_;
    uint32_t currentTipsGroupId_ = 0;
    std::vector<Master::LoadingTipsGroup> tipsGroupPlayList_;
    std::map<uint32_t, std::vector<Master::LoadingTipsGroup>> tipsGroups_;
    // Raised by each release, so that a picture load of an earlier choice that ends late gives
    // its handle back instead of storing it.
    uint64_t tipsGeneration_ = 0;
};

}  // namespace Ovani
