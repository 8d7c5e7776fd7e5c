/*
 * Builds the viewer's node tree and hands each part to the controller's fields: the pager with its
 * content strip and tap zones, a page template, the menu and the progress display. No page exists
 * yet when it returns; the controller's Initialize copies the template under the content, once for
 * the closing page and once per picture. Tap zones, menu and progress display are sized as shares
 * of the page size.
 */
#include "app/comic/ComicViewerFactory.h"

#include <string>

#include "app/ui/UiKit.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

namespace {

using Ui::Box;
using Ui::Fill;

Engine::Text* Counter(Engine::SceneObject* parent, const std::string& name) {
    return Ui::Label(parent, name, "", Box({0, 0}, {400, 60}), Ui::Centred());
}

// Makes the one page that the controller copies, holding both the picture and the closing part.
// The pivot at the left edge and half height matters: the pager places a page by its left edge and
// at minus half its height, so a 1920 high page sits at y = -960 and fills the strip from its top.
TitleComicPartsView* MakeTemplate(Engine::SceneObject* parent, Engine::Vector2 pageSize) {
    // Laid out by the pager from the content's top-left corner.
    Engine::SceneObject* page = Ui::Node(parent, "Page", Box({0, 0}, pageSize).Anchor({0, 1}).Pivot({0, 0.5f}));
    auto* view = page->AddComponent<TitleComicPartsView>();

    Engine::SceneObject* picture = Ui::Node(page, "Picture");
    view->comicRoot = picture->AddComponent<Engine::CanvasGroup>();
    auto* image = Ui::Picture(picture, "ComicPage");
    // The picture leaves touches to what lies behind it.
    image->raycastTarget = false;
    view->comicPage = image;

    Engine::SceneObject* last = Ui::Node(page, "LastPage");
    view->lastPageRoot = last->AddComponent<Engine::CanvasGroup>();
    view->nextButton = Ui::Button<TitleUICommonButton>(last, "NextButton", "", Box({0, -pageSize.y * 0.35f}, {500, 140}));
    // The template stays inactive; each copy is switched on when it is made.
    page->SetActive(false);
    return view;
}

}  // namespace

TitleComicFullScreenController* CreateComicViewer(Engine::SceneObject* parent,
                                                  std::vector<std::shared_ptr<Engine::Sprite>> pictures,
                                                  const ComicViewerLayout& layout) {
    Engine::SceneObject* root = Ui::Node(parent, "ComicViewer");
    auto* viewer = root->AddComponent<TitleComicFullScreenController>();
    viewer->canvasGroup = root->AddComponent<Engine::CanvasGroup>();

    Engine::Image* hit = Ui::Picture(root, "Pager", Fill(), Engine::Color(0, 0, 0, 1));
    Engine::SceneObject* pagerNode = hit->sceneObject();
    auto* pager = pagerNode->AddComponent<TitleUIPageScrollRect>();
    pager->isInfiniteScroll = layout.endless;
    const float w = layout.pageSize.x, h = layout.pageSize.y;
    // The width is 0 because the pager sets it from the sum of its pages. The top-left pivot is
    // the origin that the pager's page positions are measured from.
    Engine::SceneObject* content = Ui::Node(pagerNode, "Content", Box({0, h / 2.0f}, {0, h}).Pivot({0, 1}));
    pager->content = content->rectTransform();
    viewer->comicScrollRect = pager;

    // Tap zones over the pages: drags that start on them still move the pager (their parent).
    viewer->leftButton = Ui::Button<TitleUICommonButton>(pagerNode, "LeftButton", "", Box({-w * 0.4f, 0}, {w * 0.2f, h * 0.3f}));
    // On a 1080 wide page the side zones are 216 wide, from 324 out to the edge at 540, and this
    // one spans -216 to 216, which leaves a strip of 108 without a zone on either side.
    viewer->centerButton = Ui::Button<TitleUICommonButton>(pagerNode, "CenterButton", "", Box({0, 0}, {w * 0.4f, h * 0.3f}));
    viewer->rightButton = Ui::Button<TitleUICommonButton>(pagerNode, "RightButton", "", Box({w * 0.4f, 0}, {w * 0.2f, h * 0.3f}));
    // Made invisible by colour, since an inactive zone would receive no taps.
    for (TitleUICommonButton* b : {viewer->leftButton.get(), viewer->centerButton.get(), viewer->rightButton.get()})
        b->raycastDetector->set_color(Engine::Color(1, 1, 1, 0));

    // Kept under the root and not under the content: the controller counts the content's children
    // for its page number, and the template would add one.
    viewer->partsView = MakeTemplate(root, layout.pageSize);

    Engine::SceneObject* menu = Ui::Node(root, "Menu", Box({0, h * 0.45f}, {w, h * 0.1f}));
    viewer->menuCanvasGroup = menu->AddComponent<Engine::CanvasGroup>();
    // The menu starts out of sight and lets touches through; the controller's fade changes both.
    viewer->menuCanvasGroup->set_alpha(0.0f);
    viewer->menuCanvasGroup->set_blocksRaycasts(false);
    viewer->pageInfo = Counter(menu, "PageInfo");

    Engine::SceneObject* progress = Ui::Node(root, "Progress", Box({0, -h * 0.45f}, {w * 0.8f, h * 0.05f}));
    viewer->progressCanvasGroup = progress->AddComponent<Engine::CanvasGroup>();
    auto* bar = Ui::Picture(progress, "ProgressBar");
    bar->type = Engine::ImageType::Filled;
    bar->set_fillAmount(0.0f);
    bar->raycastTarget = false;
    viewer->progressBar = bar;
    viewer->progressText = Counter(progress, "ProgressText");

    viewer->comicSprites = std::move(pictures);
    return viewer;
}

}  // namespace Ovani
