#include "app/comic/ComicViewerFactory.h"

#include <string>

#include "app/ui/dialog/TitleWidgetFactory.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

namespace {

Engine::SceneObject* Stretch(Engine::SceneObject* node) {
    node->rectTransform()->set_anchorMin({0, 0});
    node->rectTransform()->set_anchorMax({1, 1});
    node->rectTransform()->set_sizeDelta({0, 0});
    return node;
}

Engine::SceneObject* Child(Engine::SceneObject* parent, const std::string& name, Engine::Vector2 pos,
                           Engine::Vector2 size) {
    Engine::SceneObject* node = parent->CreateChild(name);
    node->rectTransform()->set_anchoredPosition(pos);
    node->rectTransform()->set_sizeDelta(size);
    return node;
}

Engine::Text* Label(Engine::SceneObject* parent, const std::string& name, Engine::Vector2 pos) {
    auto* text = Child(parent, name, pos, {400, 60})->AddComponent<Engine::Text>();
    text->raycastTarget = false;
    text->alignment = Engine::TextAnchor::MiddleCenter;
    return text;
}

TitleComicPartsView* MakeTemplate(Engine::SceneObject* parent, Engine::Vector2 pageSize) {
    Engine::SceneObject* page = Child(parent, "Page", {0, 0}, pageSize);
    // Laid out by the pager from the content's top-left corner.
    page->rectTransform()->set_anchorMin({0, 1});
    page->rectTransform()->set_anchorMax({0, 1});
    page->rectTransform()->set_pivot({0, 0.5f});
    auto* view = page->AddComponent<TitleComicPartsView>();

    Engine::SceneObject* picture = Stretch(page->CreateChild("Picture"));
    view->comicRoot = picture->AddComponent<Engine::CanvasGroup>();
    auto* image = Stretch(picture->CreateChild("ComicPage"))->AddComponent<Engine::Image>();
    image->raycastTarget = false;
    view->comicPage = image;

    Engine::SceneObject* last = Stretch(page->CreateChild("LastPage"));
    view->lastPageRoot = last->AddComponent<Engine::CanvasGroup>();
    view->nextButton = CreateTitleButton(last, "NextButton", {0, -pageSize.y * 0.35f}, {500, 140});
    page->SetActive(false);
    return view;
}

}  // namespace

TitleComicFullScreenController* CreateComicViewer(Engine::SceneObject* parent,
                                                  std::vector<std::shared_ptr<Engine::Sprite>> pictures,
                                                  const ComicViewerLayout& layout) {
    Engine::SceneObject* root = Stretch(parent->CreateChild("ComicViewer"));
    auto* viewer = root->AddComponent<TitleComicFullScreenController>();
    viewer->canvasGroup = root->AddComponent<Engine::CanvasGroup>();

    Engine::SceneObject* pagerNode = Stretch(root->CreateChild("Pager"));
    auto* hit = pagerNode->AddComponent<Engine::Image>();
    hit->set_color(Engine::Color(0, 0, 0, 1));
    auto* pager = pagerNode->AddComponent<TitleUIPageScrollRect>();
    pager->isInfiniteScroll = layout.endless;
    Engine::SceneObject* content = Child(pagerNode, "Content", {0, layout.pageSize.y / 2.0f}, {0, layout.pageSize.y});
    content->rectTransform()->set_pivot({0, 1});
    pager->content = content->rectTransform();
    viewer->comicScrollRect = pager;

    // Tap zones over the pages: drags that start on them still move the pager (their parent).
    const float w = layout.pageSize.x, h = layout.pageSize.y;
    viewer->leftButton = CreateTitleButton(pagerNode, "LeftButton", {-w * 0.4f, 0}, {w * 0.2f, h * 0.3f});
    viewer->centerButton = CreateTitleButton(pagerNode, "CenterButton", {0, 0}, {w * 0.4f, h * 0.3f});
    viewer->rightButton = CreateTitleButton(pagerNode, "RightButton", {w * 0.4f, 0}, {w * 0.2f, h * 0.3f});
    for (TitleUICommonButton* b : {viewer->leftButton.get(), viewer->centerButton.get(), viewer->rightButton.get()})
        b->raycastDetector->set_color(Engine::Color(1, 1, 1, 0));

    viewer->partsView = MakeTemplate(root, layout.pageSize);

    Engine::SceneObject* menu = Child(root, "Menu", {0, h * 0.45f}, {w, h * 0.1f});
    viewer->menuCanvasGroup = menu->AddComponent<Engine::CanvasGroup>();
    viewer->menuCanvasGroup->set_alpha(0.0f);
    viewer->menuCanvasGroup->set_blocksRaycasts(false);
    viewer->pageInfo = Label(menu, "PageInfo", {0, 0});

    Engine::SceneObject* progress = Child(root, "Progress", {0, -h * 0.45f}, {w * 0.8f, h * 0.05f});
    viewer->progressCanvasGroup = progress->AddComponent<Engine::CanvasGroup>();
    auto* bar = Stretch(progress->CreateChild("ProgressBar"))->AddComponent<Engine::Image>();
    bar->type = Engine::ImageType::Filled;
    bar->set_fillAmount(0.0f);
    bar->raycastTarget = false;
    viewer->progressBar = bar;
    viewer->progressText = Label(progress, "ProgressText", {0, 0});

    viewer->comicSprites = std::move(pictures);
    return viewer;
}

}  // namespace Ovani
