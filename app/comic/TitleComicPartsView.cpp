/*
 * Switches a comic page between its picture and closing sides by giving their canvas groups
 * opposite states, passing over a group that is missing.
 */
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

}  // namespace Ovani
