/*
 * Stores an item icon's identity, part visibility and count, and shows them on attached parts at
 * once or, through ApplyPartState, when a part arrives.
 */
#include "kit/icons/item/ItemIconView.h"

#include <string>

#include "engine/ui/Graphic.h"

namespace Ovani {

// Category 3 with item 42 gives 300042. Keys stay distinct only while item ids are below 100000:
// item 100000 of category 3 would equal item 0 of category 4.
int64_t SpriteIdOf(ItemCategory category, uint32_t itemId) {
    return static_cast<int64_t>(category) * 100000 + static_cast<int64_t>(itemId);
}

void ItemIconCountNumberView::Initialize() {
    SetVisible(false);
    SetNumber(0);
}

void ItemIconCountNumberView::SetNumber(uint64_t number) {
    // Only the text is capped; the icon keeps the full number.
    if (Engine::Text* t = numberText.get()) t->set_text(number >= 1000000 ? "999999+" : std::to_string(number));
}

void ItemIconView::SetItemParam(ItemCategory category, uint32_t itemId) {
    itemCategory_ = category;
    itemId_ = itemId;
    // The picture key is always derived from the same pair stored above, so SpriteId() agrees with
    // it after this call.
    set_pictureId(SpriteIdOf(category, itemId));
}

void ItemIconView::SetPartVisible(ItemIconPartsTemplateFlag kind, bool isVisible) {
    const int bit = SingleBit(ToMask(kind));
    if (bit < 0 || bit >= kItemIconPartBits) return;
    visible_[static_cast<size_t>(bit)] = isVisible;
    if (IconPartsView* part = PartAt(bit)) part->SetVisible(isVisible);
}

bool ItemIconView::PartVisible(ItemIconPartsTemplateFlag kind) const {
    const int bit = SingleBit(ToMask(kind));
    return bit >= 0 && bit < kItemIconPartBits && visible_[static_cast<size_t>(bit)];
}

void ItemIconView::CountNumberViewSetNumber(uint64_t number) {
    countNumberViewNumber_ = number;
    if (auto* p = Part<ItemIconCountNumberView>(SingleBit(ToMask(ItemIconPartsTemplateFlag::CountText))))
        p->SetNumber(number);
}

void ItemIconView::ApplyPartState(int bit, IconPartsView& part) {
    if (bit < 0 || bit >= kItemIconPartBits) return;
    // Visibility applies to every kind of part; only the count view has a value to restore as
    // well.
    part.SetVisible(visible_[static_cast<size_t>(bit)]);
    if (auto* count = dynamic_cast<ItemIconCountNumberView*>(&part)) count->SetNumber(countNumberViewNumber_);
}

// After this, a newly attached part starts hidden, and the count part shows 0.
void ItemIconView::ResetPartState() {
    visible_.fill(false);
    countNumberViewNumber_ = 0;
    itemId_ = 0;
}

}  // namespace Ovani
