#pragma once
// The out-game's pager (banners, help pages, comics, deck pages, the battle's stamps): the pager
// base's centred page, tenth-of-a-page or flick turn and short sine snap, with page dots that
// follow the current page and a carousel that turns to the next page by itself after a pause
// and stops while a finger drags.
#include <functional>
#include <memory>
#include <vector>

#include "app/comic/PageScrollRectBase.h"
#include "engine/core/Cancellation.h"
#include "engine/loop/Task.h"
#include "kit/widgets/OutGameUIPageInfoItemView.h"

namespace Ovani {

class OutGameUIPageScrollRect : public PageScrollRectBase {
public:
    OutGameUIPageScrollRect() = default;
    OutGameUIPageScrollRect(const OutGameUIPageScrollRect& other);

    bool isCarousel = false;
    float carouselTransitionTime = 3.0f;
    std::vector<Engine::Ref<OutGameUIPageInfoItemView>> pageInfoItems;
    // Told the new current page: at every InitPage and at the start of every page-turning snap.
    std::function<void(int)> ActionIsPageChange;

    // Whether a carousel loop waits to turn the page.
    bool IsCarouselRunning() const { return carouselLoop_; }

    // The owner's order: RemoveAll, SetItem for each page, InitPage.
    void SetPageInfoItemViews(std::vector<Engine::Ref<OutGameUIPageInfoItemView>> items) {
        pageInfoItems = std::move(items);
    }
    // An index outside the pages is logged and changes nothing.
    void InitPage(int index);
    // Forgets the pages; their objects stay where they are for the owner to destroy or reuse.
    void RemoveAll();
    void PrevList() { TurnPage(-1); }
    void NextList() { TurnPage(1); }

    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;
    void OnDestroy() override;

    std::unique_ptr<Engine::Component> Clone(Engine::CloneContext& ctx) const override { return ctx.Copy(*this); }
    OVANI_REFS(OutGameUIPageScrollRect, pageInfoItems)

protected:
    void OnPageChanged(int index) override;

private:
    void ChangePageInfoView(int index);
    void StopCarousel();
    void RestartCarousel();
    Engine::Task<void> CarouseUpdateTask(Engine::CancellationToken token);

    std::shared_ptr<Engine::CancellationTokenSource> carouselTokenSource_;
    bool carouselLoop_ = false;
};

}  // namespace Ovani
