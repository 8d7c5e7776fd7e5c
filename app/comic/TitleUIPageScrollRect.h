#pragma once
// The comic viewer's pager: the pager base (a tenth of the page or a flick turns it, anything
// less springs back, the buttons turn one page with the same short snap), telling each page
// change through its event. A pager that does not wrap hides the pages beyond either end.
#include "app/comic/PageScrollRectBase.h"

namespace Ovani {

class TitleUIPageScrollRect : public PageScrollRectBase {
public:
    TitleUIPageScrollRect() { hidesWrappedPages_ = true; }

    // Raised with the new current index.
    Engine::UiEvent<int> ActionIsPageChange;

    // An index out of range is taken to the nearer end, with a warning.
    void InitPage(int index);
    // The left button: towards index - 1.
    void PrevList() { TurnPage(-1); }
    // The right button: towards index + 1.
    void NextList() { TurnPage(1); }
    // Forgets the pages (their objects stay where they are).
    void RemoveAll() { ForgetPages(); }

    void OnEndDrag(Engine::PointerEventData& e) override;
    std::unique_ptr<Engine::Component> Clone(Engine::CloneContext& ctx) const override { return ctx.Copy(*this); }

protected:
    void OnPageChanged(int index) override { ActionIsPageChange.Invoke(index); }
};

}  // namespace Ovani
