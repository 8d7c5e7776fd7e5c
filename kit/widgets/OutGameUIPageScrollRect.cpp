/*
 * Adds page dots and a self-turning carousel to the paging of the base class. A carousel is a
 * coroutine waiting on a cancellation token; each restart cancels the former token first, so old
 * and new loops do not turn pages together. InitPage and the end of a drag restart it, while a
 * drag, RemoveAll and destruction stop it.
 */
#include "kit/widgets/OutGameUIPageScrollRect.h"

#include <string>

#include "engine/core/Debug.h"

namespace Ovani {

// A copy starts idle: no carousel of the original's.
OutGameUIPageScrollRect::OutGameUIPageScrollRect(const OutGameUIPageScrollRect& other)
    : PageScrollRectBase(other),
      isCarousel(other.isCarousel),
      carouselTransitionTime(other.carouselTransitionTime),
      pageInfoItems(other.pageInfoItems),
      ActionIsPageChange(other.ActionIsPageChange) {}

void OutGameUIPageScrollRect::InitPage(int index) {
    // With no pages every index is refused, 0 included, so the pages must be set before this call.
    if (index < 0 || index >= PageMax()) {
        Engine::Debug::LogWarning("OutGameUIPageScrollRect: InitPage(" + std::to_string(index) + ") with " +
                                  std::to_string(PageMax()) + " pages is ignored");
        return;
    }
    // The carousel and any running snap end first, so neither moves the pager while the new page
    // is put in place.
    StopCarousel();
    StopSnap();
    ChangePageInfoView(index);
    SetCurrentPage(index);
    SortingItem();
    // Called even when the index was already the current page.
    if (ActionIsPageChange) ActionIsPageChange(index);
    RestartCarousel();
}

void OutGameUIPageScrollRect::RemoveAll() {
    // Stopped before the pages go, so a waiting carousel does not try to turn a page that is no
    // longer there.
    StopCarousel();
    ForgetPages();
}

void OutGameUIPageScrollRect::OnPageChanged(int index) {
    ChangePageInfoView(index);
    if (ActionIsPageChange) ActionIsPageChange(index);
}

void OutGameUIPageScrollRect::ChangePageInfoView(int index) {
    // Dots match pages by position: with three dots, index 1 gives off, on, off. An index beyond
    // the dots switches them all off.
    for (size_t j = 0; j < pageInfoItems.size(); ++j) {
        if (pageInfoItems[j]) pageInfoItems[j]->set_IsOn(static_cast<int>(j) == index);
    }
}

void OutGameUIPageScrollRect::StopCarousel() {
    // The loop holds its own copy of the token and learns of the stop through it, so Cancel has to
    // come before the source is dropped.
    if (carouselTokenSource_) carouselTokenSource_->Cancel();
    carouselTokenSource_.reset();
    carouselLoop_ = false;
}

void OutGameUIPageScrollRect::RestartCarousel() {
    StopCarousel();
    carouselTokenSource_ = std::make_shared<Engine::CancellationTokenSource>();
    // A single page has nowhere to turn to, so no loop starts.
    if (!isCarousel || PageMax() <= 1) return;
    carouselLoop_ = true;
    CarouseUpdateTask(carouselTokenSource_->Token()).Forget("[PageScroll] ");
}

Engine::Task<void> OutGameUIPageScrollRect::CarouseUpdateTask(Engine::CancellationToken token) {
    // The pause is read again on each pass, so a changed carouselTransitionTime applies from the
    // next wait.
    while (!token.IsCancellationRequested()) {
        // A cancelled wait ends the loop; the pager may be gone by then, so touch nothing.
        auto wait = Engine::Delay(carouselTransitionTime, false, token).Quiet();
        if (co_await wait) co_return;
        NextList();
    }
}

void OutGameUIPageScrollRect::OnBeginDrag(Engine::PointerEventData& e) {
    StopCarousel();
    ScrollRect::OnBeginDrag(e);
}

void OutGameUIPageScrollRect::OnEndDrag(Engine::PointerEventData& e) {
    // The drag is finished before the carousel restarts, so a full pause follows the release of
    // the finger.
    ScrollRect::OnEndDrag(e);
    ReleaseDrag();
    RestartCarousel();
}

void OutGameUIPageScrollRect::OnDestroy() {
    PageScrollRectBase::OnDestroy();
    StopCarousel();
}

}  // namespace Ovani
