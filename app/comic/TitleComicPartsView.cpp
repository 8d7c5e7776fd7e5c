#include "app/comic/TitleComicPartsView.h"

namespace Ovani {

void SetCanvasGroupShown(Engine::CanvasGroup* group, bool shown) {
    if (!group) return;
    group->set_alpha(shown ? 1.0f : 0.0f);
    group->set_blocksRaycasts(shown);
    group->set_interactable(shown);
}

void TitleComicPartsView::ShowPicture(bool picture) {
    SetCanvasGroupShown(comicRoot.get(), picture);
    SetCanvasGroupShown(lastPageRoot.get(), !picture);
}

std::unique_ptr<Engine::Component> TitleComicPartsView::Clone(Engine::CloneContext& ctx) const {
    auto copy = ctx.Copy(*this);
    ctx.Remap(copy->comicRoot);
    ctx.Remap(copy->comicPage);
    ctx.Remap(copy->lastPageRoot);
    ctx.Remap(copy->nextButton);
    return copy;
}

}  // namespace Ovani
