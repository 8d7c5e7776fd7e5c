#include "app/comic/TitleComicFullScreenController.h"

#include <string>

#include "engine/loop/FrameClock.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "framework/utility/EasingID.h"
#include "framework/utility/EasingRate.h"

namespace Ovani {

namespace {
void SetGroup(Engine::CanvasGroup* group, bool shown) {
    if (!group) return;
    group->set_alpha(shown ? 1.0f : 0.0f);
    group->set_blocksRaycasts(shown);
    group->set_interactable(shown);
}
}  // namespace

TitleUICommonButton* TitleComicFullScreenController::LastPageButton() const {
    return lastPageView_ ? lastPageView_->nextButton.get() : nullptr;
}

TitleComicPartsView* TitleComicFullScreenController::MakePage(bool picture) {
    TitleUIPageScrollRect* pager = comicScrollRect.get();
    if (!partsView || !pager || !pager->content) return nullptr;
    Engine::SceneObject* copy = Engine::Instantiate(partsView->sceneObject(), pager->content->sceneObject(), false);
    if (!copy) return nullptr;
    copy->SetActive(true);
    auto* page = copy->GetComponent<TitleComicPartsView>();
    if (page) page->ShowPicture(picture);
    pager->SetItem(copy);
    return page;
}

void TitleComicFullScreenController::Initialize() {
    SetGroup(canvasGroup.get(), false);
    TitleUIPageScrollRect* pager = comicScrollRect.get();
    if (leftButton && pager) leftButton->SetOnClickAction([pager] { pager->PrevList(); });
    if (rightButton && pager) rightButton->SetOnClickAction([pager] { pager->NextList(); });
    if (centerButton) centerButton->SetOnClickAction([this] { OnClickMenu(); });
    if (!pager) return;
    pager->ActionIsPageChange.AddListener([this](int index) { ActionIsPageChangeComic(index); });

    // The template itself is not a page.
    if (partsView) partsView->sceneObject()->SetActive(false);
    TitleComicPartsView* last = MakePage(false);
    lastPageView_ = last;
    for (auto it = comicSprites.rbegin(); it != comicSprites.rend(); ++it) {
        TitleComicPartsView* page = MakePage(true);
        if (page && page->comicPage) page->comicPage->set_sprite(*it);
    }
    pager->InitPage(static_cast<int>(comicSprites.size()));
}

void TitleComicFullScreenController::Show() { SetGroup(canvasGroup.get(), true); }

void TitleComicFullScreenController::Hide() { SetGroup(canvasGroup.get(), false); }

void TitleComicFullScreenController::SetVisibleProgress(bool visible) {
    if (Engine::CanvasGroup* g = progressCanvasGroup.get()) g->set_alpha(visible ? 1.0f : 0.0f);
}

void TitleComicFullScreenController::ActionIsPageChangeComic(int index) {
    fade_.running = false;
    if (isViewMenu_) SetMenuView(false);
    TitleUIPageScrollRect* pager = comicScrollRect.get();
    if (!pager || !pager->content || !pageInfo) return;
    const int children = static_cast<int>(pager->content->sceneObject()->childCount());
    pageInfo->set_text(std::to_string(children - index) + "/" + std::to_string(children));
}

void TitleComicFullScreenController::OnClickMenu() {
    isViewMenu_ = !isViewMenu_;
    StartMenuFade(isViewMenu_);
}

void TitleComicFullScreenController::SetMenuView(bool visible) {
    isViewMenu_ = visible;
    StartMenuFade(visible);
}

void TitleComicFullScreenController::StartMenuFade(bool in) {
    fade_ = {};
    fade_.running = true;
    fade_.in = in;
    // The first step belongs to the frame the fade starts in.
    StepMenuFade();
}

void TitleComicFullScreenController::StepMenuFade() {
    if (!fade_.running) return;
    const int64_t frame = Engine::Time::frameCount();
    if (fade_.lastFrame == frame) return;
    fade_.lastFrame = frame;
    Engine::CanvasGroup* menu = menuCanvasGroup.get();
    fade_.elapsed += Engine::Time::deltaTime();
    if (fade_.elapsed > kMenuFadeSeconds) {
        fade_.running = false;
        if (menu) {
            menu->set_alpha(fade_.in ? 1.0f : 0.0f);
            // Input follows only at the end of a fade.
            menu->set_blocksRaycasts(fade_.in);
            menu->set_interactable(fade_.in);
        }
        return;
    }
    const float e = Framework::Utility::EasingRate::Get(Framework::EasingID::EaseOut, fade_.elapsed / kMenuFadeSeconds);
    if (menu) menu->set_alpha(fade_.in ? e : 1.0f - e);
}

void TitleComicFullScreenController::Update() { StepMenuFade(); }

std::unique_ptr<Engine::Component> TitleComicFullScreenController::Clone(Engine::CloneContext& ctx) const {
    auto copy = ctx.Copy(*this);
    ctx.Remap(copy->canvasGroup);
    ctx.Remap(copy->leftButton);
    ctx.Remap(copy->centerButton);
    ctx.Remap(copy->rightButton);
    ctx.Remap(copy->comicScrollRect);
    ctx.Remap(copy->menuCanvasGroup);
    ctx.Remap(copy->pageInfo);
    ctx.Remap(copy->partsView);
    ctx.Remap(copy->progressCanvasGroup);
    ctx.Remap(copy->progressBar);
    ctx.Remap(copy->progressText);
    ctx.Remap(copy->lastPageView_);
    copy->fade_ = {};
    return copy;
}

}  // namespace Ovani
