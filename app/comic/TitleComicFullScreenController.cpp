/*
 * Builds the comic's pages from the template and ties the buttons, the pager's page event and the
 * menu together. Initialize needs the fields and the pictures set beforehand, as it makes all the
 * pages in one go. After that a page change updates the counter and closes an open menu, and the
 * centre button toggles the menu. Both ways lead to StartMenuFade, whose tween Update carries on.
 */
#include "app/comic/TitleComicFullScreenController.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"

namespace Ovani {

// Null until Initialize has made the closing page.
TitleUICommonButton* TitleComicFullScreenController::LastPageButton() const {
    return lastPageView_ ? lastPageView_->nextButton.get() : nullptr;
}

// Copies the template under the content and adds it to the pager as the next index. The result is
// null when a part is absent, so callers check it before use.
TitleComicPartsView* TitleComicFullScreenController::MakePage(bool picture) {
    TitleUIPageScrollRect* pager = comicScrollRect.get();
    if (!partsView || !pager || !pager->content) return nullptr;
    Engine::SceneObject* copy = Engine::Instantiate(partsView->sceneObject(), pager->content->sceneObject(), false);
    if (!copy) return nullptr;
    // Named by index for a scripted player ("Page0" is the closing page).
    copy->set_name("Page" + std::to_string(pager->PageMax()));
    copy->SetActive(true);
    auto* page = copy->GetComponent<TitleComicPartsView>();
    if (page) page->ShowPicture(picture);
    // Must come after the naming above, which takes PageMax as the new page's index before this
    // call raises it.
    pager->SetItem(copy);
    return page;
}

void TitleComicFullScreenController::Initialize() {
    SetCanvasGroupShown(canvasGroup.get(), false);
    TitleUIPageScrollRect* pager = comicScrollRect.get();
    // Held weakly: a button may outlive the pager or the viewer in a scene torn down piecemeal.
    Engine::Ref<TitleUIPageScrollRect> weakPager = comicScrollRect;
    Engine::Ref<TitleComicFullScreenController> self(this);
    if (leftButton) leftButton->SetOnClickAction([weakPager] {
        if (weakPager) weakPager->PrevList();
    });
    if (rightButton) rightButton->SetOnClickAction([weakPager] {
        if (weakPager) weakPager->NextList();
    });
    if (centerButton) centerButton->SetOnClickAction([self] {
        if (self) self->OnClickMenu();
    });
    if (!pager) return;
    // Added before InitPage, so that a page change told from there is already heard.
    pager->ActionIsPageChange.AddListener([self](int index) {
        if (self) self->ActionIsPageChangeComic(index);
    });

    // The template itself is not a page.
    if (partsView) partsView->sceneObject()->SetActive(false);
    // The closing page comes first and so gets index 0.
    TitleComicPartsView* last = MakePage(false);
    lastPageView_ = last;
    // Backwards, because a higher index lies further right and the comic is read from right to
    // left. With three pictures Page1 shows the third, Page2 the second and Page3 the first.
    for (auto it = comicSprites.rbegin(); it != comicSprites.rend(); ++it) {
        TitleComicPartsView* page = MakePage(true);
        if (page && page->comicPage) page->comicPage->set_sprite(*it);
    }
    // The number of pictures is also the index of the first one, since the closing page takes 0:
    // three pictures give 3.
    pager->InitPage(static_cast<int>(comicSprites.size()));
}

void TitleComicFullScreenController::Show() { SetCanvasGroupShown(canvasGroup.get(), true); }

void TitleComicFullScreenController::Hide() { SetCanvasGroupShown(canvasGroup.get(), false); }

void TitleComicFullScreenController::SetVisibleProgress(bool visible) {
    if (Engine::CanvasGroup* g = progressCanvasGroup.get()) g->set_alpha(visible ? 1.0f : 0.0f);
}

void TitleComicFullScreenController::ActionIsPageChangeComic(int index) {
    fade_.tween.Stop();
    if (isViewMenu_) SetMenuView(false);
    TitleUIPageScrollRect* pager = comicScrollRect.get();
    if (!pager || !pager->content || !pageInfo) return;
    const int children = static_cast<int>(pager->content->sceneObject()->childCount());
    // Counts against the index: with 4 pages, index 3 reads "1/4" and the closing page at index 0
    // reads "4/4".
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
    fade_.tween.Start();
    fade_.in = in;
    // The first step belongs to the frame the fade starts in.
    StepMenuFade();
}

// Called both when a fade starts and from Update; Advance lets only one call per frame through.
void TitleComicFullScreenController::StepMenuFade() {
    if (!fade_.tween.Advance()) return;
    Engine::CanvasGroup* menu = menuCanvasGroup.get();
    // Up to this limit the rate below stays within 1. The end values are written outright, since
    // the last eased step may fall short of them.
    if (fade_.tween.elapsed() > kMenuFadeSeconds) {
        fade_.tween.Stop();
        if (menu) {
            menu->set_alpha(fade_.in ? 1.0f : 0.0f);
            // Input follows only at the end of a fade.
            menu->set_blocksRaycasts(fade_.in);
            menu->set_interactable(fade_.in);
        }
        return;
    }
    const float e = FrameTween::SineOut(fade_.tween.elapsed() / kMenuFadeSeconds);
    // Fading out mirrors fading in: an eased value of 0.25 gives an alpha of 0.75.
    if (menu) menu->set_alpha(fade_.in ? e : 1.0f - e);
}

void TitleComicFullScreenController::Update() { StepMenuFade(); }

std::unique_ptr<Engine::Component> TitleComicFullScreenController::Clone(Engine::CloneContext& ctx) const {
    auto copy = ctx.Copy(*this);
    // The copy starts with no fade running, so it does not carry on one begun by the original.
    copy->fade_ = {};
    return copy;
}

}  // namespace Ovani
