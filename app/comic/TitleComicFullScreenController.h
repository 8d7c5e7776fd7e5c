#pragma once
// The full-screen comic a new player reads while the content downloads. Pages run from the
// closing page (index 0) through the pictures from the last to the first, so the viewer opens on
// the first picture at the highest index and reading goes right to left: the left button turns
// to the next picture. The centre button fades a menu bar with the page counter in and out; a
// page turn fades it out again.
#include <memory>
#include <vector>

#include "app/comic/FrameTween.h"
#include "app/comic/TitleComicPartsView.h"
#include "app/comic/TitleUIPageScrollRect.h"
#include "app/ui/dialog/TitleUICommonButton.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Ovani {

class TitleComicFullScreenController : public Engine::Component {
public:
    static constexpr float kMenuFadeSeconds = 0.2f;

    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<TitleUICommonButton> leftButton;
    Engine::Ref<TitleUICommonButton> centerButton;
    Engine::Ref<TitleUICommonButton> rightButton;
    Engine::Ref<TitleUIPageScrollRect> comicScrollRect;
    Engine::Ref<Engine::CanvasGroup> menuCanvasGroup;
    Engine::Ref<Engine::Text> pageInfo;
    // The page template (kept out of the pager's content).
    Engine::Ref<TitleComicPartsView> partsView;
    Engine::Ref<Engine::CanvasGroup> progressCanvasGroup;
    Engine::Ref<Engine::Image> progressBar;
    Engine::Ref<Engine::Text> progressText;
    // In reading order.
    std::vector<std::shared_ptr<Engine::Sprite>> comicSprites;

    TitleUICommonButton* LastPageButton() const;
    Engine::Text* ProgressText() const { return progressText.get(); }
    Engine::Image* ProgressBar() const { return progressBar.get(); }
    bool isViewMenu() const { return isViewMenu_; }
    bool isMenuFading() const { return fade_.tween.running(); }

    // Builds the pages; the viewer starts hidden.
    void Initialize();
    void Show();
    void Hide();
    void SetVisibleProgress(bool visible);
    // The centre button: toggles the menu bar.
    void OnClickMenu();
    void SetMenuView(bool visible);
    void ActionIsPageChangeComic(int index);

    void Update() override;
    void OnDestroy() override { fade_.tween.Stop(); }
    std::unique_ptr<Engine::Component> Clone(Engine::CloneContext& ctx) const override;
    OVANI_REFS(TitleComicFullScreenController, canvasGroup, leftButton, centerButton, rightButton, comicScrollRect,
               menuCanvasGroup, pageInfo, partsView, progressCanvasGroup, progressBar, progressText, lastPageView_)

private:
    struct Fade {
        FrameTween tween;
        bool in = false;
    };
    void StartMenuFade(bool in);
    void StepMenuFade();
    TitleComicPartsView* MakePage(bool picture);

    bool isViewMenu_ = false;
    Fade fade_;
    Engine::Ref<TitleComicPartsView> lastPageView_;
};

}  // namespace Ovani
