#pragma once
// The pooled icon of one item of any category: its picture plus the parts its usage carries (a
// cursor, the count and tags and effects). The part state a screen sets is kept here and shown
// on a part when it is attached, as on the card icon.
#include <array>
#include <cstdint>

#include "kit/icons/IconPartViews.h"
#include "kit/icons/PartedIconView.h"
#include "kit/icons/item/ItemIconTypes.h"
#include "pipeline/SharedEnums.h"

namespace Ovani {

class ItemIconPartsView : public IconPartsView {
protected:
    ItemIconPartsView() = default;
};

template <int Bit>
using ItemIconTagView = IconTagView<ItemIconPartsView, Bit>;
using ItemIconSelectView = ItemIconTagView<0>;
using ItemIconBonusView = ItemIconTagView<2>;
using ItemIconBoostView = ItemIconTagView<3>;
using ItemIconNewView = ItemIconTagView<4>;
using ItemIconNotSellView = ItemIconTagView<5>;
using ItemIconTimeLimitView = ItemIconTagView<6>;
using ItemIconUseView = ItemIconTagView<7>;
using ItemIconGetView = ItemIconTagView<8>;
using ItemIconEventBonusView = ItemIconTagView<11>;
using ItemIconEnemyDropView = ItemIconTagView<12>;
using ItemIconFirstClearView = ItemIconTagView<13>;
using ItemIconSupportItemView = ItemIconTagView<14>;
class ItemIconOverGetEffectView final : public IconGetEffectView<ItemIconPartsView> {};
class ItemIconUnderGetEffectView final : public IconGetEffectView<ItemIconPartsView> {};

class ItemIconCountNumberView final : public ItemIconPartsView {
public:
    Engine::Ref<Engine::Text> numberText;
    // Hidden, showing 0.
    void Initialize() override;
    // 1000000 and more show "999999+".
    void SetNumber(uint64_t number);
    OVANI_REFS(ItemIconCountNumberView, numberText)
};

class ItemIconView final : public PartedIconView {
public:
    ItemCategory itemCategory() const { return itemCategory_; }
    uint32_t ItemId() const { return itemId_; }
    // Category x 100000 + item id, worked out in 64 bits (see SpriteIdOf).
    int64_t SpriteId() const { return pictureId(); }
    void SetItemParam(ItemCategory category, uint32_t itemId);

    // Per-part operations: each stores, then shows on an attached part.
    void SetPartVisible(ItemIconPartsTemplateFlag kind, bool isVisible);
    void CountNumberViewSetVisible(bool v) { SetPartVisible(ItemIconPartsTemplateFlag::CountText, v); }
    void CountNumberViewSetNumber(uint64_t number);
    void SelectViewSetVisible(bool v) { SetPartVisible(ItemIconPartsTemplateFlag::SelectCursor, v); }
    void TimeLimitViewSetVisible(bool v) { SetPartVisible(ItemIconPartsTemplateFlag::Tag_TimeLimit, v); }
    void GetViewSetVisible(bool v) { SetPartVisible(ItemIconPartsTemplateFlag::Tag_Get, v); }
    bool PartVisible(ItemIconPartsTemplateFlag kind) const;
    uint64_t countNumberViewNumber() const { return countNumberViewNumber_; }

protected:
    void ApplyPartState(int bit, IconPartsView& part) override;
    void ResetPartState() override;

private:
    std::array<bool, kItemIconPartBits> visible_{};
    uint64_t countNumberViewNumber_ = 0;
    ItemCategory itemCategory_{};
    uint32_t itemId_ = 0;
};

// The picture key of an item: category x 100000 + item id, in 64 bits so that no value
// overflows; the factories show the id-0 picture for a key beyond the signed 32-bit range.
int64_t SpriteIdOf(ItemCategory category, uint32_t itemId);

}  // namespace Ovani
