#pragma once
// One page of the comic viewer, made from an editor template: a picture side and a closing side
// (with the "next" button); a page shows one of them.
#include "app/ui/dialog/TitleUICommonButton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Ovani {

// A canvas group fully shown and taking input, or transparent and letting touches through.
void SetCanvasGroupShown(Engine::CanvasGroup* group, bool shown);

class TitleComicPartsView : public Engine::Component {
public:
    Engine::Ref<Engine::CanvasGroup> comicRoot;
    Engine::Ref<Engine::Image> comicPage;
    Engine::Ref<Engine::CanvasGroup> lastPageRoot;
    Engine::Ref<TitleUICommonButton> nextButton;

    // The picture side shown and taking input, the closing side hidden, or the other way round.
    void ShowPicture(bool picture);
    OVANI_REFS(TitleComicPartsView, comicRoot, comicPage, lastPageRoot, nextButton)
};

}  // namespace Ovani
