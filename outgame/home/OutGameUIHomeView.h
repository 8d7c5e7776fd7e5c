#pragma once
// The home frame's content: the buttons into the present box, missions, bonds, news, the quest
// road and the rooms with their badges, the bond point counter, the tap area that starts a talk
// scene, the parent of the talk frames, and the banner carousel's parts. Set by its template and
// read by the presenter, never written.
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "kit/widgets/OutGameUIPageInfoItemView.h"
#include "kit/widgets/OutGameUIPageScrollRect.h"
#include "outgame/window/OutGameUIBaseWindow.h"
#include "outgame/window/OutGameUICommonBadgeView.h"
#include "outgame/window/OutGameUICommonButton.h"

namespace Ovani::OutGame {

class OutGameUIHomeView : public OutGameUIWindowView {
public:
    // The names scripted players and tests find the controls by.
    struct Names {
        static constexpr const char* PresentButton = "HomePresentButton";
        static constexpr const char* NewsButton = "HomeNewsButton";
        static constexpr const char* MissionButton = "HomeMissionButton";
        static constexpr const char* KizunaButton = "HomeKizunaButton";
        static constexpr const char* GetRewardKizunaButton = "HomeGetRewardKizunaButton";
        static constexpr const char* StageButton = "HomeStageButton";
        static constexpr const char* MultiPlayButton = "HomeMultiPlayButton";
        static constexpr const char* TalkArea = "HomeTalkArea";
        static constexpr const char* BannerArea = "HomeBannerArea";
        static constexpr const char* BannerDescription = "HomeBannerDescription";
    };

    Engine::Ref<OutGameUICommonButton> presentButton;
    Engine::Ref<OutGameUICommonBadgeView> presentBadgeView;
    Engine::Ref<OutGameUICommonButton> newsButton;
    Engine::Ref<OutGameUICommonBadgeView> newsBadgeView;
    Engine::Ref<OutGameUICommonButton> missionButton;
    Engine::Ref<OutGameUICommonBadgeView> missionBadgeView;
    Engine::Ref<OutGameUICommonBadgeView> kizunaBadgeView;
    Engine::Ref<OutGameUICommonButton> kizunaButton;
    Engine::Ref<OutGameUICommonButton> getRewardKizunaButton;
    Engine::Ref<Engine::Text> currentKizunaCountText;
    Engine::Ref<Engine::CanvasGroup> completeKizunaRoot;
    Engine::Ref<OutGameUICommonButton> stageButton;
    Engine::Ref<OutGameUICommonBadgeView> multiPlayBadgeView;
    Engine::Ref<OutGameUICommonButton> multiPlayButton;
    // The tap area: its pointer clicks start a talk scene.
    Engine::Ref<Engine::SceneObject> clickTrigger;
    Engine::Ref<Engine::SceneObject> adventureRoot;

    // The carousel.
    Engine::Ref<Engine::CanvasGroup> bannerContentRoot;
    Engine::Ref<Engine::CanvasGroup> bannerSingleRoot;
    Engine::Ref<Engine::SceneObject> bannerSingleContent;
    Engine::Ref<Engine::CanvasGroup> bannerMultiRoot;
    Engine::Ref<Engine::Text> bannerDescriptionText;
    Engine::Ref<OutGameUIPageScrollRect> bannerScrollRect;
    std::vector<Engine::Ref<OutGameUIPageInfoItemView>> pageInfoItems;
    Engine::Ref<Engine::SceneObject> stashNodeContent;

    // Most talk scenes preloaded per adventure group.
    int homeAdventureLoadCount = 5;

    OutGameUICommonBadgeView* PresentBatchView() const { return presentBadgeView.get(); }
    OutGameUIPageScrollRect* ScrollRect() const { return bannerScrollRect.get(); }

    OVANI_REFS(OutGameUIHomeView, presentButton, presentBadgeView, newsButton, newsBadgeView, missionButton,
               missionBadgeView, kizunaBadgeView, kizunaButton, getRewardKizunaButton, currentKizunaCountText,
               completeKizunaRoot, stageButton, multiPlayBadgeView, multiPlayButton, clickTrigger, adventureRoot,
               bannerContentRoot, bannerSingleRoot, bannerSingleContent, bannerMultiRoot, bannerDescriptionText,
               bannerScrollRect, pageInfoItems, stashNodeContent)
};

// One page of the carousel: the banner's picture in its normal and its disabled look, over the
// page's button.
class OutGameUIHomeViewBannerPartsView : public Engine::Component {
public:
    Engine::Ref<Engine::Image> bannerImage;
    Engine::Ref<Engine::Image> disableBannerImage;
    Engine::Ref<OutGameUICommonButton> bannerButton;

    OutGameUICommonButton* BannerButton() const { return bannerButton.get(); }
    // Both looks show the picture (none leaves them empty).
    void Initailize(const std::shared_ptr<Engine::Sprite>& sprite);

    OVANI_REFS(OutGameUIHomeViewBannerPartsView, bannerImage, disableBannerImage, bannerButton)
};

}  // namespace Ovani::OutGame
