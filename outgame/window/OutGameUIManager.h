/*
 * Gives the out-game scene one shared object through which windows reach the screen. A window is
 * first handed to its layer's Add method; the matching Show or Hide then re-parents it, updates
 * that layer's list and switches root visibility and input around the animation. The lists are the
 * shared state: their size tells a Show or Hide whether it handles the first or last window of the
 * layer, and the entry below the top is the one to cover or uncover. Show and Hide are coroutines,
 * so other code can run, and the manager can even be destroyed, between their steps.
 */
#pragma once
// The out-game scene's driver: fits the canvas to the screen, starts the out-game on its first
// frame, owns the five window layers (frames, modal, full-screen, dialog and production windows)
// with their roots and stacks, switches between the footer-tab frames behind their covers, sets
// the modal mode, routes the back key and the footer's buttons, and tears the out-game down when
// the scene is left.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/Task.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "framework/SingletonComponent.h"
#include "outgame/ports/OutGameUIPorts.h"
#include "outgame/window/StatusBarView.h"

namespace Ovani::Master {
struct HomeUiSetting;
}

namespace Ovani::OutGame {

class OutGameUIFade;
class OutGameUIBackgroundManager;
class OutGameUIFrameWindow;
class OutGameUIFrameWindowPresenter;
class OutGameUIModalWindow;
class OutGameUIModalWindowPresenter;
class OutGameUIFullScreenWindow;
class OutGameUIFullScreenWindowPresenter;
class OutGameUIDialogWindow;
class OutGameUIDialogWindowPresenter;
class OutGameUIProductionWindow;

class OutGameUIManager : public Framework::SingletonComponent<OutGameUIManager> {
public:
    static constexpr int TargetAspectRate = 562;
    static constexpr float SafeAreaTop = 54.0f;
    static constexpr float SafeAreaBottom = 34.0f;
    static constexpr float StatusBarDefaultHeight = 32.0f;

    // ----- set in the scene -----
    Engine::Ref<OutGameUIFade> commonUIFade;
    OutGameUIFrameType startFrameType = OutGameUIFrameType::Home;
    Engine::Ref<Engine::CanvasScaler> canvasScaler;
    Engine::Ref<Engine::SceneObject> safeAreaRectTransform;
    Engine::Ref<Engine::SceneObject> bodyRectTransform;
    Engine::Ref<StatusBarView> statusBar;
    Engine::Ref<Engine::SceneObject> frameWindowRoot;
    Engine::Ref<Engine::CanvasGroup> frameWindowRootCanvasGroup;
    // The live root holds modals from the start of their show to the end of their hide; the stash
    // root holds loaded ones that are not on screen. Moving a window between the two does not
    // reload it.
    Engine::Ref<Engine::SceneObject> modalWindowRoot, modalWindowStashRoot;
    Engine::Ref<Engine::CanvasGroup> modalWindowRootCanvasGroup;
    Engine::Ref<Engine::SceneObject> fullScreenRectTransform, fullScreenWindowRoot, fullScreenWindowStashRoot;
    Engine::Ref<Engine::CanvasGroup> fullScreenWindowRootCanvasGroup;
    Engine::Ref<Engine::SceneObject> dialogRectTransform, dialogWindowRoot, dialogWindowStashRoot;
    Engine::Ref<Engine::CanvasGroup> dialogWindowRootCanvasGroup;
    Engine::Ref<Engine::SceneObject> productionRectTransform, productionWindowRoot, productionWindowStashRoot;
    Engine::Ref<Engine::CanvasGroup> productionWindowRootCanvasGroup;
    Engine::Ref<Engine::SceneObject> footerRoot, headerRoot;
    Engine::Ref<Engine::CanvasGroup> footerRootCanvasGroup, headerRootCanvasGroup;
    Engine::Ref<Engine::SceneObject> homeBg3dLocator, gacha3dLocator, homeAdv3dLocator;
    Engine::Ref<OutGameTutorialOverlay> tutorialManager;
    Engine::Ref<OutGameUIBackgroundManager> backgroundManager;

    // Names each Engine::Ref field declared above and leaves out the plain startFrameType value.
    // The list is kept by hand, so a new reference field has to be added here as well.
    OVANI_REFS(OutGameUIManager, commonUIFade, canvasScaler, safeAreaRectTransform, bodyRectTransform, statusBar,
               frameWindowRoot, frameWindowRootCanvasGroup, modalWindowRoot, modalWindowStashRoot,
               modalWindowRootCanvasGroup, fullScreenRectTransform, fullScreenWindowRoot, fullScreenWindowStashRoot,
               fullScreenWindowRootCanvasGroup, dialogRectTransform, dialogWindowRoot, dialogWindowStashRoot,
               dialogWindowRootCanvasGroup, productionRectTransform, productionWindowRoot, productionWindowStashRoot,
               productionWindowRootCanvasGroup, footerRoot, headerRoot, footerRootCanvasGroup, headerRootCanvasGroup,
               homeBg3dLocator, gacha3dLocator, homeAdv3dLocator, tutorialManager, backgroundManager)

    // ----- made on the first frame -----
    std::shared_ptr<IOutGameFooterPresenter> footerPresenter;
    std::shared_ptr<IOutGameHeaderPresenter> headerPresenter;
    // Holds the frame presenters through shared ownership, while currentFramePresenter below is a
    // plain pointer that keeps nothing alive.
    std::map<int, std::shared_ptr<OutGameUIFrameWindowPresenter>> framePresenters;
    // Null while no frame is current, so the window stacks test it before each use.
    OutGameUIFrameWindowPresenter* currentFramePresenter = nullptr;
    OutGameUIFrameType currentFrameType = OutGameUIFrameType::Home;
    // Plain pointers in show order, with the top modal last. ShowModal pushes to this list and to
    // the window list together, and HideModal drops from both, so the two stay in step.
    std::vector<OutGameUIModalWindowPresenter*> activeModalPresenter;
    // An entry is added as a show begins and removed after the hide animation ends. The size
    // therefore counts windows that are still animating, and it also picks which in or out clip a
    // modal plays.
    std::vector<Engine::Ref<OutGameUIModalWindow>> activeModalWindows;
    std::vector<OutGameUIFullScreenWindowPresenter*> activeFullScreenPresenter;
    std::vector<Engine::Ref<OutGameUIFullScreenWindow>> activeFullScreenWindows;
    std::vector<OutGameUIDialogWindowPresenter*> activeDialogPresenter;
    std::vector<Engine::Ref<OutGameUIDialogWindow>> activeDialogWindows;
    // Production windows are driven directly, so this layer has no presenter list beside it.
    std::vector<Engine::Ref<OutGameUIProductionWindow>> activeProductionWindows;

    // The mode in force. ShowModal and HideModal pass it back to ChangeModalMode when they finish,
    // so that it is applied again after they have cut header and footer input.
    OutGameUIModalMode modalMode = OutGameUIModalMode::Normal;
    float footerHeight = 0.0f;
    float headerHeight = 0.0f;
    // Run when the last modal closes on the Home frame, after the back button is removed. It may
    // be empty and is tested before the call.
    std::function<void()> ActionOnEnableSpecialButton;
    std::function<void()> ActionOnClickSpecialButton;
    bool IsNight = false;
    // Not owned here; null until a setting is chosen.
    const Master::HomeUiSetting* CurrentHomeUiSetting = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The first frame's start of the out-game; kept so tests and the session can watch it.
    Engine::Task<void> StartOutGame();
    // Returns a reference to the member, so it must not be kept longer than the manager.
    const Engine::Task<void>& startTask() const { return startTask_; }
    // True once the first frame change has ended (covers down, frame root touchable).
    bool IsStarted() const { return started_; }

    Engine::Task<void> ChangeFrame(OutGameUIFrameType nextFrame, bool isFromOtherScene, LoadType type);
    // Tests a counter and not a flag: if two changes overlap, the answer stays true until both
    // have been counted off.
    bool IsChangingFrame() const { return changingFrames_ > 0; }
    // Being called with the mode that is already set is normal, since each completed modal show
    // and hide does so. An early return for an unchanged mode would defeat those calls.
    void ChangeModalMode(OutGameUIModalMode mode);
    void AddHeaderFooterLock(OutGameUIHeaderFooterLockFlag lockFlag);
    void RemoveHeaderFooterLock(OutGameUIHeaderFooterLockFlag lockFlag);
    void SetHeaderMenuAndProfileEnabled(bool isEnabled);
    void SetBlocksRaycastsHeader(bool isBlocksRaycasts);
    void SetBlocksRaycastsFooter(bool isBlockRaycasts);
    void SetFooterSpecialBoxButtonState(SpecialBoxState state, float pointRatio);
    void SetFooterSpecialBoxButtonSprite(const std::shared_ptr<Engine::Sprite>& sprite);
    void AddFrame(OutGameUIFrameWindow* frame);
    void RemoveFrame(OutGameUIFrameWindow* frame);
    void PlayBGM(OutGameBGM bgm, bool isLoop, bool isStopBGP);
    // The tear-down, before another scene loads; goes on past a frame whose Dispose throws.
    void Dispose();

    Engine::SceneObject* HomeBg3dLocator() const { return homeBg3dLocator.get(); }
    Engine::SceneObject* Gacha3dLocator() const { return gacha3dLocator.get(); }
    Engine::SceneObject* HomeAdv3dLocator() const { return homeAdv3dLocator.get(); }

    // ----- the window stacks -----
    void AddModal(OutGameUIModalWindow* window);
    void AddFullScreen(OutGameUIFullScreenWindow* window);
    void AddDialog(OutGameUIDialogWindow* window);
    void AddProduction(OutGameUIProductionWindow* window);
    // The Remove methods only take the window out of its layer's window list. They play no
    // animation, switch no root and do not re-parent; a window that is not listed changes nothing.
    void RemoveModal(OutGameUIModalWindow* window);
    void RemoveFullScreen(OutGameUIFullScreenWindow* window);
    void RemoveDialog(OutGameUIDialogWindow* window);
    void RemoveProduction(OutGameUIProductionWindow* window);
    // Does nothing if the window is null or already listed. The presenter may be null, in which
    // case the shared modal background is used.
    Engine::Task<void> ShowModal(OutGameUIModalWindowPresenter* presenter, OutGameUIModalWindow* window, bool isAnimation);
    // isCheckFrameRaycast matters only when the last modal closes: true gives input back to the
    // frame root, false leaves that to the caller.
    Engine::Task<void> HideModal(OutGameUIModalWindowPresenter* presenter, OutGameUIModalWindow* window, bool isAnimation,
                                 bool isCheckFrameRaycast);
    Engine::Task<void> ShowFullScreen(OutGameUIFullScreenWindowPresenter* presenter, OutGameUIFullScreenWindow* window,
                                      bool isAnimation);
    Engine::Task<void> HideFullScreen(OutGameUIFullScreenWindowPresenter* presenter, OutGameUIFullScreenWindow* window,
                                      bool isAnimation);
    Engine::Task<void> ShowDialog(OutGameUIDialogWindowPresenter* presenter, OutGameUIDialogWindow* window, bool isAnimation);
    Engine::Task<void> HideDialog(OutGameUIDialogWindowPresenter* presenter, OutGameUIDialogWindow* window, bool isAnimation);
    Engine::Task<void> ShowProduction(OutGameUIProductionWindow* window, bool isAnimation);
    Engine::Task<void> HideProduction(OutGameUIProductionWindow* window, bool isAnimation);
    // Closes from the top down without animation, and leaves the frame root's input as it is.
    Engine::Task<void> HideAllModalWindow();
    Engine::Task<void> HideAllDialogWindow();
    // True through the in and out animations too, not just while the window is at rest.
    bool IsModalShown(const OutGameUIModalWindow* window) const;
    bool IsFullScreenShown(const OutGameUIFullScreenWindow* window) const;
    bool IsDialogShown(const OutGameUIDialogWindow* window) const;
    bool IsProductionShown(const OutGameUIProductionWindow* window) const;

    // The back key's and the footer back button's action.
    Engine::Task<void> OnClickBackButton();
    void OnClickSpecialButton();

    // Root switches; each writes only what changes.
    void SetVisibleFrameRoot(bool isVisible);
    void SetBlocksRaycastsFrameRoot(bool isBlocksRaycasts);
    void SetVisibleModalRoot(bool isVisible);
    void SetBlocksRaycastsModalRoot(bool isBlocksRaycasts);
    void SetVisibleFullScreenRoot(bool isVisible);
    void SetBlocksRaycastsFullScreenRoot(bool isBlocksRaycasts);
    void SetVisibleDialogRoot(bool isVisible);
    void SetVisibleProductionRoot(bool isVisible);

    // Fits the canvas, the status bar and the areas to a screen of this size.
    void SetCanvasScale(int screenWidth, int screenHeight);

private:
    // Each show and hide builds one of these on the manager for the length of the transition;
    // friendship opens the private state to it.
    friend class OutGameUIOperation;
    Engine::Task<void> CreateAllFramePresenter();
    // The first modal waits for this before it stops the frame's loop, so the frame keeps moving
    // while it fades.
    Engine::Task<void> SetHideFrameRootAnimation(float time);
    void ShowFrameBackGround(bool isAnimation);
    // The fallback for modals whose presenter does not supply a background of its own.
    void ShowModalBackGround(bool isAnimation);
    // Called for each modal shown, and again when the last one closes on a frame other than Home.
    // Two stacked modals install twice with no removal between, so repeated calls must be
    // harmless.
    void InstallBackButton();
    void RemoveBackButton();
    void OnBackKey();
    // Called at the start of a show in all four layers without a check of the current frame, so it
    // has to cope with there being no talk to stop.
    void StopHomeTalk();
    Engine::Task<void> CoverDown(bool isFromOtherScene);
    Engine::Task<void> EnterFrame(OutGameUIFrameWindowPresenter* frame, bool isFromOtherScene);
    void FailStart(const std::string& why);

    Engine::Task<void> startTask_;
    bool started_ = false;
    bool disposed_ = false;
    bool sceneLoadBlockReleased_ = false;
    // Goes above zero while a frame change runs; read through IsChangingFrame.
    int changingFrames_ = 0;
};

}  // namespace Ovani::OutGame
