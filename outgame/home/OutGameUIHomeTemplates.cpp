/*
 * Builds the home screen's node trees in code and registers a builder for each under its template
 * name. A builder creates a root, adds the view component, then makes the child nodes and stores
 * references to them in the view's fields, so the view is wired up by the time the root is
 * returned. The parts that wait for data, such as badges, the banner layouts and the COMPLETE
 * mark, start at alpha 0, and whoever reads the view raises them later.
 */
#include "outgame/home/OutGameUIHomeTemplates.h"

#include <string>

#include "app/ui/UiKit.h"
#include "kit/widgets/PageDots.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "outgame/home/OutGameUIHomeView.h"
#include "outgame/window/OutGameUIWidgetKit.h"

namespace Ovani::OutGame {

namespace {

using N = OutGameUIHomeView::Names;

const Engine::Color kButton(0.25f, 0.45f, 0.8f, 1);
const Engine::Color kReward(0.95f, 0.6f, 0.2f, 1);
const Engine::Color kBadge(0.9f, 0.15f, 0.15f, 1);
constexpr int kPageDots = 5;

// Deduces the type from the pointer, so the assignments below need not spell out Engine::Ref for
// each component.
template <class T>
Engine::Ref<T> R(T* p) {
    return Engine::Ref<T>(p);
}

// Hidden parts pass alpha 0 with blocks false: the node stays active in the scene and can be shown
// through its group alone.
Engine::CanvasGroup* Group(Engine::SceneObject* node, float alpha, bool blocks) {
    auto* group = node->AddComponent<Engine::CanvasGroup>();
    Ui::SetLayer(group, alpha, blocks);
    return group;
}

OutGameUICommonButton* HomeButton(Engine::SceneObject* parent, const char* name, const char* label, const Ui::Placement& at,
                                  Engine::Color color = kButton) {
    OutGameUICommonButton* button = Widgets::TextButton(parent, name, label, at, Ui::Centred(34));
    if (auto* face = button->sceneObject()->GetComponent<Engine::Image>()) face->set_color(color);
    // The group sits on the button's own node, so fading it takes the badge and other children
    // along.
    button->canvasGroup = R(Group(button->sceneObject(), 1.0f, true));
    return button;
}

// A count badge at the top right corner of its button; hidden until a count arrives.
OutGameUICommonBadgeView* Badge(OutGameUICommonButton* button) {
    Engine::SceneObject* node = Ui::Node(button->sceneObject(), "Badge", Ui::Box({0, 0}, {60, 60}).Anchor({1, 1}));
    auto* badge = node->AddComponent<OutGameUICommonBadgeView>();
    badge->badgeObject = R(Group(node, 0.0f, false));
    // The back does not catch pointer input, so a tap on the badge is not taken by its picture.
    Ui::Picture(node, "Back", Ui::Fill(), kBadge)->raycastTarget = false;
    badge->badgeCountText = R(Ui::Label(node, "Count", "", Ui::Fill(), Ui::Centred(28)));
    return badge;
}

Engine::SceneObject* BuildHomeView(Engine::Scene& scene) {
    Engine::SceneObject* root = Engine::SceneObject::CreateUI(scene, "OutGameUIHomeView");
    Ui::Place(*root, Ui::Fill());
    auto* view = root->AddComponent<OutGameUIHomeView>();

    // The tap area lies under everything else: the buttons take their own taps.
    Engine::Image* area = Ui::Picture(root, N::TalkArea, Ui::Box({0, 100}, {1000, 900}), Engine::Color(1, 1, 1, 0));
    // The area's picture has alpha 0: nothing is seen, yet it gives the taps a surface to hit.
    view->clickTrigger = R(area->sceneObject());
    // Same box as the tap area, and made before the buttons, so what is placed here stays beneath
    // them.
    view->adventureRoot = R(Ui::Node(root, "AdventureRoot", Ui::Box({0, 100}, {1000, 900})));

    // The left column: present box, missions, news; the right: bonds.
    view->presentButton = R(HomeButton(root, N::PresentButton, "プレゼント", Ui::Box({-400, 640}, {220, 120})));
    // The badge becomes a child of the button, so the button has to be made and stored first.
    view->presentBadgeView = R(Badge(view->presentButton.get()));
    view->missionButton = R(HomeButton(root, N::MissionButton, "ミッション", Ui::Box({-400, 500}, {220, 120})));
    view->missionBadgeView = R(Badge(view->missionButton.get()));
    // The column steps down by 140 (640, 500, 360); with buttons 120 high that leaves gaps of 20.
    view->newsButton = R(HomeButton(root, N::NewsButton, "お知らせ", Ui::Box({-400, 360}, {220, 120})));
    view->newsBadgeView = R(Badge(view->newsButton.get()));

    Engine::SceneObject* bonds = Ui::Node(root, "Kizuna", Ui::Box({400, 600}, {240, 200}));
    view->kizunaButton = R(HomeButton(bonds, N::KizunaButton, "絆", Ui::Box({0, 30}, {220, 120})));
    // Shares its box with the plain bond button and is made after it, so it covers that button
    // while both are shown.
    view->getRewardKizunaButton = R(HomeButton(bonds, N::GetRewardKizunaButton, "絆 報酬", Ui::Box({0, 30}, {220, 120}), kReward));
    view->kizunaBadgeView = R(Badge(view->kizunaButton.get()));
    view->currentKizunaCountText = R(Ui::Label(bonds, "KizunaCount", "0", Ui::Box({0, -70}, {220, 50}), Ui::Centred(34)));
    // Takes the same box as the count and starts hidden, so either can show in that place without
    // moving the layout.
    Engine::SceneObject* complete = Ui::Node(bonds, "KizunaComplete", Ui::Box({0, -70}, {220, 50}));
    view->completeKizunaRoot = R(Group(complete, 0.0f, false));
    Ui::Label(complete, "Text", "COMPLETE", Ui::Fill(), Ui::Centred(28));

    // The roads into play, above the footer.
    view->stageButton = R(HomeButton(root, N::StageButton, "ステージ", Ui::Box({200, -700}, {420, 150})));
    view->multiPlayButton = R(HomeButton(root, N::MultiPlayButton, "マルチ", Ui::Box({-300, -700}, {300, 150})));
    view->multiPlayBadgeView = R(Badge(view->multiPlayButton.get()));

    // The carousel: the single layout and the paging one, the description and the page dots.
    Engine::SceneObject* banners = Ui::Node(root, N::BannerArea, Ui::Box({0, -470}, {900, 300}));
    // Visibility is nested: the area and each of its two layouts have a group at alpha 0, so a
    // banner appears only once both the area's group and its layout's group are raised.
    view->bannerContentRoot = R(Group(banners, 0.0f, false));
    Engine::SceneObject* single = Ui::Node(banners, "Single", Ui::Box({0, 30}, {800, 220}));
    view->bannerSingleRoot = R(Group(single, 0.0f, false));
    view->bannerSingleContent = R(Ui::Node(single, "Content"));
    Engine::SceneObject* multi = Ui::Node(banners, "Multi", Ui::Box({0, 30}, {800, 220}));
    view->bannerMultiRoot = R(Group(multi, 0.0f, false));
    // A transparent picture over the whole layout, so that drags have something to hit between and
    // around the pages.
    Engine::Image* pager = Ui::Picture(multi, "Pager", Ui::Fill(), Engine::Color(1, 1, 1, 0));
    auto* scroll = pager->sceneObject()->AddComponent<OutGameUIPageScrollRect>();
    scroll->isCarousel = true;
    Engine::SceneObject* content = Ui::Node(pager->sceneObject(), "Content", Ui::Box({0, 110}, {0, 220}));
    // The pivot at the top left makes y 110, half of the 220 height, the content's top edge; it
    // reaches down to -110. Its width starts at 0, as it holds no pages yet.
    content->rectTransform()->set_pivot({0, 1});
    scroll->content = content->rectTransform();
    view->bannerScrollRect = R(scroll);
    // Spelled from the root so that Ovani::Widgets is meant, whatever a plain Widgets finds in
    // this namespace. In the banner area the dots lie at 30 - 125 = -95, above the description,
    // whose top edge is at -140 + 20 = -120.
    view->pageInfoItems = ::Ovani::Widgets::PageDots(multi, kPageDots, {0, -125});
    view->bannerDescriptionText = R(Ui::Label(banners, N::BannerDescription, "", Ui::Box({0, -140}, {880, 40}), Ui::Centred(26)));
    Engine::SceneObject* stash = Ui::Node(root, "BannerStash");
    // Whatever is parented under an inactive node is inactive too, so pages can be kept here
    // without showing.
    stash->SetActive(false);
    view->stashNodeContent = R(stash);
    return root;
}

Engine::SceneObject* BuildBannerParts(Engine::Scene& scene) {
    Engine::SceneObject* root = Engine::SceneObject::CreateUI(scene, "OutGameUIHomeViewBannerPartsView");
    // The size matches the carousel's single and multi layouts; a change to one needs the same
    // change in the others.
    Ui::Place(*root, Ui::Box({0, 0}, {800, 220}));
    auto* view = root->AddComponent<OutGameUIHomeViewBannerPartsView>();
    OutGameUICommonButton* button = Widgets::CommonButton(root, "HomeBannerButton", "", Ui::Fill());
    // The button's own face is made invisible but still takes the taps; the pictures seen are its
    // children, with raycasts off so they do not take them instead.
    if (auto* face = button->sceneObject()->GetComponent<Engine::Image>()) face->set_color(Engine::Color(1, 1, 1, 0));
    view->bannerButton = R(button);
    view->bannerImage = R(Ui::Picture(button->sceneObject(), "Banner", Ui::Fill()));
    view->bannerImage->raycastTarget = false;
    view->disableBannerImage = R(Ui::Picture(button->sceneObject(), "DisableBanner", Ui::Fill(), Engine::Color(0.5f, 0.5f, 0.5f, 1)));
    view->disableBannerImage->raycastTarget = false;
    // Made after the normal picture, the grey one lies over it, so it is switched off until the
    // banner is to look disabled.
    view->disableBannerImage->set_enabled(false);
    return root;
}

}  // namespace

void RegisterHomeTemplates(Engine::Templates& templates) {
    templates.Register(HomeTemplates::View, BuildHomeView);
    templates.Register(HomeTemplates::BannerParts, BuildBannerParts);
}

}  // namespace Ovani::OutGame
