/*
 * Puts the pager on a given page at once, and hands a finished drag on to the base's release step.
 */
#include "app/comic/TitleUIPageScrollRect.h"

#include <string>

#include "engine/core/Debug.h"

namespace Ovani {

void TitleUIPageScrollRect::InitPage(int index) {
    StopSnap();
    if (PageMax() > 0 && (index < 0 || index >= PageMax())) {
        Engine::Debug::LogWarning("TitleUIPageScrollRect: page " + std::to_string(index) + " of " +
                                  std::to_string(PageMax()) + " is out of range");
        // With 5 pages, -2 becomes 0 and 9 becomes 4; the event below carries the corrected index.
        index = index < 0 ? 0 : PageMax() - 1;
    }
    SetCurrentPage(index);
    SortingItem();
    ActionIsPageChange.Invoke(index);
}

void TitleUIPageScrollRect::OnEndDrag(Engine::PointerEventData& e) {
    ScrollRect::OnEndDrag(e);
    ReleaseDrag();
}

}  // namespace Ovani
