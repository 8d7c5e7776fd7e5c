#pragma once
// The pooled icon of one charm: its thumbnail plus the parts its usage carries (cursor, lock,
// count, grade and rarity, tags, the acquisition effects and the effect icon). The part state a
// screen sets is kept here and shown on a part when it is attached, as on the card icon.
#include <array>
#include <cstdint>

#include "engine/loop/Task.h"
#include "kit/icons/IconPartViews.h"
#include "kit/icons/IconValuePartViews.h"
#include "kit/icons/PartedIconView.h"
#include "kit/icons/charm/CharmIconTypes.h"

namespace Ovani {

class CharmIconPartsView : public IconPartsView {
protected:
    CharmIconPartsView() = default;
};

template <int Bit>
using CharmIconTagView = IconTagView<CharmIconPartsView, Bit>;
using CharmIconSelectCursorView = CharmIconTagView<0>;
using CharmIconLockView = CharmIconTagView<1>;
using CharmIconBonusView = CharmIconTagView<5>;
using CharmIconBoostView = CharmIconTagView<6>;
using CharmIconNewView = CharmIconTagView<7>;
using CharmIconNotSellView = CharmIconTagView<8>;
using CharmIconTimeLimitView = CharmIconTagView<10>;
using CharmIconSetView = CharmIconTagView<11>;
using CharmIconDuplicationView = CharmIconTagView<12>;
using CharmIconGetView = CharmIconTagView<13>;
using CharmIconEventBonusView = CharmIconTagView<16>;
using CharmIconEnemyDropView = CharmIconTagView<17>;
using CharmIconFirstClearView = CharmIconTagView<18>;
using CharmIconSupportItemView = CharmIconTagView<19>;
using CharmIconCountView = IconCountView<CharmIconPartsView>;
using CharmIconGradeView = IconGradeView<CharmIconPartsView>;
using CharmIconRarityView = IconRarityView<CharmIconPartsView>;
class CharmIconOverGetEffectView final : public IconGetEffectView<CharmIconPartsView> {};
class CharmIconUnderGetEffectView final : public IconGetEffectView<CharmIconPartsView> {};

// The picture of the charm's effect, which the part loads by itself from the icon sprite loader.
// Only the last id's picture lands: a new id, Initialize (the part going back to its pool) or
// the part's destruction drops the load in flight, whose late result then writes nothing.
class CharmIconEffectIconView final : public CharmIconPartsView {
public:
    Engine::Ref<Engine::Image> effectIconImage;
    // Starts the load and returns at once; 0 keeps the picture shown.
    void SetEffectIconSpriteId(uint32_t id);
    // Hidden, no load in flight, no picture.
    void Initialize() override;
    void OnDestroy() override;
    bool IsLoading() const { return loading_; }
    OVANI_REFS(CharmIconEffectIconView, effectIconImage)

private:
    Engine::Task<void> Load(uint32_t id, uint64_t generation);
    uint64_t generation_ = 0;
    bool loading_ = false;
};

class CharmIconView final : public PartedIconView {
public:
    using F = CharmIconPartsTemplateFlag;

    uint32_t CharmID() const { return static_cast<uint32_t>(pictureId()); }
    bool PartVisible(F kind) const;
    uint32_t rarityViewRarity() const { return rarity_; }
    uint32_t gradeViewGrade() const { return grade_; }
    bool isMaxGrade() const { return isMaxGrade_; }
    uint64_t countViewCount() const { return count_; }
    uint32_t effectIconSpriteId() const { return effectIconSpriteId_; }

    // --- per-part operations: each stores, then shows on an attached part
    void SetPartVisible(F kind, bool isVisible);
    void SelectCursorViewSetVisible(bool v) { SetPartVisible(F::SelectCursor, v); }
    void LockViewSetVisible(bool v) { SetPartVisible(F::Lock, v); }
    void CountViewSetVisible(bool v) { SetPartVisible(F::CountText, v); }
    void CountViewSetCount(uint64_t count);
    void GradeViewSetVisible(bool v) { SetPartVisible(F::Param_Grade, v); }
    void GradeViewSetGrade(uint32_t grade, bool setIsMaxGrade);
    void RarityViewSetVisible(bool v) { SetPartVisible(F::Param_Rarity, v); }
    void RarityViewSetRarity(uint32_t rarity);
    void BonusViewSetVisible(bool v) { SetPartVisible(F::Tag_Bonus, v); }
    void BoostViewSetVisible(bool v) { SetPartVisible(F::Tag_Boost, v); }
    void NewViewSetVisible(bool v) { SetPartVisible(F::Tag_New, v); }
    void NotSellViewSetVisible(bool v) { SetPartVisible(F::Tag_NotSell, v); }
    void TimeLimitViewSetVisible(bool v) { SetPartVisible(F::Tag_TimeLimit, v); }
    void SetViewSetVisible(bool v) { SetPartVisible(F::Tag_Use, v); }
    void DuplicationViewSetVisible(bool v) { SetPartVisible(F::Tag_Duplication, v); }
    void GetViewSetVisible(bool v) { SetPartVisible(F::Tag_Get, v); }
    void OverGetEffectViewSetVisible(bool v) { SetPartVisible(F::OverGetEffect, v); }
    void UnderGetEffectViewSetVisible(bool v) { SetPartVisible(F::UnderGetEffect, v); }
    void EventBonusTagViewSetVisible(bool v) { SetPartVisible(F::Tag_EventBonus, v); }
    void EnemyDropTagViewSetVisible(bool v) { SetPartVisible(F::Tag_EnemyDrop, v); }
    void FirstClearTagViewSetVisible(bool v) { SetPartVisible(F::Tag_FirstClear, v); }
    void SupportItemTagViewSetVisible(bool v) { SetPartVisible(F::Tag_SupportItem, v); }
    void EffectIconViewSetVisible(bool v) { SetPartVisible(F::EffectIcon, v); }
    void EffectIconViewSetSpriteId(uint32_t id);

protected:
    void ApplyPartState(int bit, IconPartsView& part) override;
    void ResetPartState() override;

private:
    std::array<bool, kCharmIconPartBits> visible_{};
    uint32_t rarity_ = 0, grade_ = 0;
    bool isMaxGrade_ = false;
    uint64_t count_ = 0;
    uint32_t effectIconSpriteId_ = 0;
};

}  // namespace Ovani
