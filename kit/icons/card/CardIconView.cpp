/*
 * Keeps what the screens set on a card icon and shows it on whichever part views are attached.
 * Every per-part operation writes cache_ first and then touches the part only if it is there, so a
 * call made before attachment is not lost. ApplyPartState goes the other way: given one part, it
 * replays everything the cache holds for that kind. The two paths must agree, so a new piece of
 * state needs a cache field, an operation and a line in the matching case.
 */
#include "kit/icons/card/CardIconView.h"

namespace Ovani {

using F = CardIconPartsTemplateFlag;

namespace {
// The cast is checked at run time: a part whose class is not T gives null, and the callers then
// skip the state that only T understands.
template <class T>
T* As(IconPartsView& part) {
    return dynamic_cast<T*>(&part);
}
}  // namespace

// The list record lives outside Cache, so ResetPartState does not clear it. Dropping it here keeps
// a reused icon from pointing at the card of the cell it served before.
void CardIconView::ResetParam() {
    infiniteScrollClientUserCard_ = nullptr;
    PartedIconView::ResetParam();
}

// flag is a reference into cache_, so the assignment is the lasting record. A null part only means
// that this kind is not attached now, and the stored flag is used when ApplyPartState runs for it.
// SetVisible is called through the base view, so no cast to the part's own class is needed.
void CardIconView::Visible(F kind, bool& flag, bool v) {
    flag = v;
    if (IconPartsView* part = GetReturnParts(ToMask(kind))) part->SetVisible(v);
}

// Brings one part in line with the cache without changing the cache. Most cases set visibility
// through the base view and then cast for the values that only that class takes, so a part of
// another class still gets its visibility.
void CardIconView::ApplyPartState(int bit, IconPartsView& part) {
    const Cache& c = cache_;
    // bit is an index from 0 to 31, not a mask: 10 gives 1024, which is Param_Lv. The one being
    // shifted is unsigned so that bit 31 is reached without signed overflow, and an index of 32 or
    // more would be undefined.
    switch (static_cast<F>(uint32_t{1} << bit)) {
        // Unlike the cases that set visibility through the base view, this one applies both the
        // visibility and the state only when the cast succeeds.
        case F::SSIcon:
            if (auto* p = As<CardIconSSIconView>(part)) {
                p->SetVisible(c.ssIconViewIsVisible);
                p->SetIcomState(c.ssIconViewIsGo);
            }
            return;
        // This kind has no visible flag in the cache; its animation state is all there is to
        // replay, and None is the state after a reset.
        case F::SkillEffect:
            if (auto* p = As<CardIconSkillEffectView>(part)) p->SetAnimationState(c.skillEffectViewAnimationState);
            return;
        // Name and font colour go to the part in one call, so both are read from the cache
        // together even if a screen set them long before.
        case F::PlayerName:
            part.SetVisible(c.playerNameViewIsVisible);
            if (auto* p = As<CardIconPlayerNameView>(part)) p->SetPlayerName(c.playerNameViewName, c.playerNameFontColorId);
            return;
        case F::OrderNumber:
            part.SetVisible(c.orderNumberViewIsVisible);
            if (auto* p = As<CardIconOrderNumberView>(part)) p->SetOrderNumber(c.orderNumberViewSetOrder);
            return;
        // Parts like the cursor, the lock and the tags carry nothing but a visible flag, so no
        // cast is needed.
        case F::SelectCursor: part.SetVisible(c.selectCursorViewIsVisible); return;
        // The order matters: setting the maximum restarts the gauge, so the current time must
        // follow. With a cached maximum of 30 and current time of 12, the gauge restarts for 30
        // and is then put at 12; the other way round the 12 would be lost.
        case F::SSTimeGauge:
            part.SetVisible(c.ssTimeGaugeViewIsVisible);
            if (auto* p = As<CardIconSSTimeGaugeView>(part)) {
                p->SetMaxTime(c.ssTimeGaugeViewMaxTime);
                p->SetCurrentTime(c.ssTimeGaugeViewCurrentTime);
            }
            return;
        case F::Lock: part.SetVisible(c.lockViewIsVisible); return;
        case F::CountText:
            part.SetVisible(c.countViewIsVisible);
            if (auto* p = As<CardIconCountView>(part)) p->SetCount(c.countViewCount);
            return;
        case F::Param_BonusNumber:
            part.SetVisible(c.bonusNumberViewIsVisible);
            if (auto* p = As<CardIconBonusNumberView>(part)) p->SetBonusNumber(c.bonusNumber);
            return;
        // The cache holds the caller's word on whether the grade is the highest, as with the level
        // and skill level below; nothing here compares the number with a limit.
        case F::Param_Grade:
            part.SetVisible(c.gradeViewIsVisible);
            if (auto* p = As<CardIconGradeView>(part)) p->SetGrade(c.gradeViewGrade, c.isMaxGrade);
            return;
        case F::Param_Lv:
            part.SetVisible(c.lvViewIsVisible);
            if (auto* p = As<CardIconLvView>(part)) p->SetLv(c.lvViewLv, c.isMaxLv);
            return;
        case F::Param_Rarity:
            part.SetVisible(c.rarityViewIsVisible);
            if (auto* p = As<CardIconRarityView>(part)) p->SetRarity(c.rarityViewRarity);
            return;
        case F::Param_SkillLv:
            part.SetVisible(c.skillViewIsVisible);
            if (auto* p = As<CardIconSkillLvView>(part)) p->SetSkillLv(c.skillViewSkillLv, c.isMaxSkillLv);
            return;
        case F::Param_Status:
            part.SetVisible(c.statusViewIsVisible);
            if (auto* p = As<CardIconStatusView>(part)) p->SetStatus(c.statusViewLabel, c.statusViewCount);
            return;
        case F::Tag_Bonus: part.SetVisible(c.bonusViewIsVisible); return;
        case F::Tag_Boost: part.SetVisible(c.boostViewIsVisible); return;
        case F::Tag_New: part.SetVisible(c.newIconViewIsVisible); return;
        case F::Tag_NotSell: part.SetVisible(c.notSellViewIsVisible); return;
        case F::Tag_Rental: part.SetVisible(c.rentalViewIsVisible); return;
        case F::Tag_TimeLimit: part.SetVisible(c.timeLimitViewIsVisible); return;
        case F::Tag_Use: part.SetVisible(c.cardListUseViewIsVisible); return;
        case F::BallTime:
            part.SetVisible(c.ballTimeViewIsVisible);
            if (auto* p = As<CardIconBallTimeView>(part)) p->SetBallTime(c.ballTimeViewCount);
            return;
        // Number and sprite come from two separate operations, so either may still be at its
        // default here: a count of 0 or a null sprite, which is passed on as it is.
        case F::Param_EventBonus:
            part.SetVisible(c.eventBonusNumberViewIsVisible);
            if (auto* p = As<CardIconEventBonusNumberView>(part)) {
                p->SetBonusNumber(c.eventBonusNumberViewCount);
                p->SetBonusEventSprite(c.regularEventItemSprite);
            }
            return;
        // Not the BallTime part above: this one shows a float from its own cache field, while
        // BallTime takes an int32_t count.
        case F::Param_BallTime:
            part.SetVisible(c.paramBallTimeViewIsVisible);
            if (auto* p = As<CardIconParamBallTimeView>(part)) p->SetBallTime(c.paramBallTimeViewSec);
            return;
        case F::UseSP:
            part.SetVisible(c.useSPViewIsVisible);
            if (auto* p = As<CardIconUseSPView>(part)) p->SetUseSp(c.useSPViewCount);
            return;
        case F::Tag_Get: part.SetVisible(c.getViewIsVisible); return;
        case F::OverGetEffect: part.SetVisible(c.overGetEffectViewIsVisible); return;
        case F::UnderGetEffect: part.SetVisible(c.underGetEffectViewIsVisible); return;
        case F::Tag_EventBonus: part.SetVisible(c.eventBonusTagViewIsVisible); return;
        case F::Tag_EnemyDrop: part.SetVisible(c.enemyDropTagViewIsVisible); return;
        case F::Tag_FirstClear: part.SetVisible(c.firstClearViewIsVisible); return;
        case F::Tag_SupportItem: part.SetVisible(c.supportItemTagViewIsVisible); return;
        // Each of the 32 flags has a case above, so an index from 0 to 31 does not end here.
        default: return;
    }
}

void CardIconView::SSIconViewSetVisible(bool v) { Visible(F::SSIcon, cache_.ssIconViewIsVisible, v); }
// Changes the state without showing the part; visibility is a separate call, and the two may come
// in either order.
void CardIconView::SSIconViewSetIcomState(bool isGO) {
    cache_.ssIconViewIsGo = isGO;
    if (auto* p = Attached<CardIconSSIconView>(F::SSIcon)) p->SetIcomState(isGO);
}
// With no visible flag for this kind, the state is the only thing a screen can set on it.
void CardIconView::SkillEffectViewSetAnimationState(AnimationState state) {
    cache_.skillEffectViewAnimationState = state;
    if (auto* p = Attached<CardIconSkillEffectView>(F::SkillEffect)) p->SetAnimationState(state);
}
void CardIconView::PlayerNameViewSetVisible(bool v) { Visible(F::PlayerName, cache_.playerNameViewIsVisible, v); }
// The cache takes its own copy of the name, so a part attached later does not depend on the
// caller's string still existing.
void CardIconView::PlayerNameViewSetPlayerName(const std::string& name, int32_t fontColorId) {
    cache_.playerNameViewName = name;
    cache_.playerNameFontColorId = fontColorId;
    if (auto* p = Attached<CardIconPlayerNameView>(F::PlayerName)) p->SetPlayerName(name, fontColorId);
}
void CardIconView::OrderNumberViewSetVisible(bool v) { Visible(F::OrderNumber, cache_.orderNumberViewIsVisible, v); }
void CardIconView::OrderNumberViewSetOrderNumber(int32_t setOrder) {
    cache_.orderNumberViewSetOrder = setOrder;
    if (auto* p = Attached<CardIconOrderNumberView>(F::OrderNumber)) p->SetOrderNumber(setOrder);
}
void CardIconView::SelectCursorViewSetVisible(bool v) { Visible(F::SelectCursor, cache_.selectCursorViewIsVisible, v); }
void CardIconView::SSTimeGaugeViewSetVisible(bool v) { Visible(F::SSTimeGauge, cache_.ssTimeGaugeViewIsVisible, v); }
void CardIconView::SSTimeGaugeViewSetMaxTime(float time) {
    // The maximum alone: the cached current time stays, though the attached gauge restarts.
    cache_.ssTimeGaugeViewMaxTime = time;
    if (auto* p = Attached<CardIconSSTimeGaugeView>(F::SSTimeGauge)) p->SetMaxTime(time);
}
// Call this after SSTimeGaugeViewSetMaxTime when both change, since a new maximum restarts an
// attached gauge. The value is stored as given, with no check against the maximum.
void CardIconView::SSTimeGaugeViewSetCurrentTime(float time) {
    cache_.ssTimeGaugeViewCurrentTime = time;
    if (auto* p = Attached<CardIconSSTimeGaugeView>(F::SSTimeGauge)) p->SetCurrentTime(time);
}
void CardIconView::LockViewSetVisible(bool v) { Visible(F::Lock, cache_.lockViewIsVisible, v); }
void CardIconView::CountViewSetVisible(bool v) { Visible(F::CountText, cache_.countViewIsVisible, v); }
// The count stays 64 bits wide from here through the cache to the part, unlike the other counts on
// the icon.
void CardIconView::CountViewSetCount(uint64_t setCount) {
    cache_.countViewCount = setCount;
    if (auto* p = Attached<CardIconCountView>(F::CountText)) p->SetCount(setCount);
}
void CardIconView::BonusNumberViewSetVisible(bool v) { Visible(F::Param_BonusNumber, cache_.bonusNumberViewIsVisible, v); }
void CardIconView::BonusNumberViewSetBonusCount(uint32_t bonusCount) {
    cache_.bonusNumber = bonusCount;
    if (auto* p = Attached<CardIconBonusNumberView>(F::Param_BonusNumber)) p->SetBonusNumber(bonusCount);
}
void CardIconView::GradeViewSetVisible(bool v) { Visible(F::Param_Grade, cache_.gradeViewIsVisible, v); }
// Grade and maximum flag are stored as a pair, so a caller that changes the grade must pass the
// flag again; an old true is not kept.
void CardIconView::GradeViewSetGrade(uint32_t grade, bool setIsMaxGrade) {
    cache_.gradeViewGrade = grade;
    cache_.isMaxGrade = setIsMaxGrade;
    if (auto* p = Attached<CardIconGradeView>(F::Param_Grade)) p->SetGrade(grade, setIsMaxGrade);
}
void CardIconView::LvViewSetVisible(bool v) { Visible(F::Param_Lv, cache_.lvViewIsVisible, v); }
// Setting level 50 with true and then 51 with false leaves 51 and false in the cache, whether or
// not the part is attached.
void CardIconView::LvViewSetLv(uint32_t lv, bool setIsMaxLv) {
    cache_.lvViewLv = lv;
    cache_.isMaxLv = setIsMaxLv;
    if (auto* p = Attached<CardIconLvView>(F::Param_Lv)) p->SetLv(lv, setIsMaxLv);
}
void CardIconView::RarityViewSetVisible(bool v) { Visible(F::Param_Rarity, cache_.rarityViewIsVisible, v); }
void CardIconView::RarityViewSetRarity(uint32_t rarity) {
    cache_.rarityViewRarity = rarity;
    if (auto* p = Attached<CardIconRarityView>(F::Param_Rarity)) p->SetRarity(rarity);
}
void CardIconView::SkillLvViewSetVisible(bool v) { Visible(F::Param_SkillLv, cache_.skillViewIsVisible, v); }
void CardIconView::SkillLvViewSetSkillLv(uint32_t skillLv, bool isMaxSkillLv) {
    cache_.skillViewSkillLv = skillLv;
    cache_.isMaxSkillLv = isMaxSkillLv;
    if (auto* p = Attached<CardIconSkillLvView>(F::Param_SkillLv)) p->SetSkillLv(skillLv, isMaxSkillLv);
}
void CardIconView::StatusViewSetVisible(bool v) { Visible(F::Param_Status, cache_.statusViewIsVisible, v); }
// The label travels with its number, so switching the status shown, say from one category to
// another, replaces both in a single call.
void CardIconView::StatusViewSetCount(const std::string& categoryName, uint32_t setCount) {
    cache_.statusViewLabel = categoryName;
    cache_.statusViewCount = setCount;
    if (auto* p = Attached<CardIconStatusView>(F::Param_Status)) p->SetStatus(categoryName, setCount);
}
// From here to CardListUseViewSetVisible the parts are plain tags: showing one leaves the others
// as they are, so a screen that wants a single tag must hide the rest itself.
void CardIconView::BonusViewSetVisible(bool v) { Visible(F::Tag_Bonus, cache_.bonusViewIsVisible, v); }
void CardIconView::BoostViewSetVisible(bool v) { Visible(F::Tag_Boost, cache_.boostViewIsVisible, v); }
void CardIconView::NewIconViewSetVisible(bool v) { Visible(F::Tag_New, cache_.newIconViewIsVisible, v); }
void CardIconView::NotSellViewSetVisible(bool v) { Visible(F::Tag_NotSell, cache_.notSellViewIsVisible, v); }
void CardIconView::RentalViewSetVisible(bool v) { Visible(F::Tag_Rental, cache_.rentalViewIsVisible, v); }
void CardIconView::TimeLimitViewSetVisible(bool v) { Visible(F::Tag_TimeLimit, cache_.timeLimitViewIsVisible, v); }
void CardIconView::CardListUseViewSetVisible(bool v) { Visible(F::Tag_Use, cache_.cardListUseViewIsVisible, v); }
void CardIconView::BallTimeViewSetVisible(bool v) { Visible(F::BallTime, cache_.ballTimeViewIsVisible, v); }
// The count is signed and is passed through unchanged, negative values included.
void CardIconView::BallTimeViewSetCount(int32_t setCount) {
    cache_.ballTimeViewCount = setCount;
    if (auto* p = Attached<CardIconBallTimeView>(F::BallTime)) p->SetBallTime(setCount);
}
// Governs the event bonus number, not the event bonus tag, which is a different part with its own
// flag and operation, EventBonusTagViewSetVisible.
void CardIconView::EventBonusNumberViewSetVisible(bool v) {
    Visible(F::Param_EventBonus, cache_.eventBonusNumberViewIsVisible, v);
}
void CardIconView::EventBonusNumberViewSetCount(uint32_t setCount) {
    cache_.eventBonusNumberViewCount = setCount;
    if (auto* p = Attached<CardIconEventBonusNumberView>(F::Param_EventBonus)) p->SetBonusNumber(setCount);
}
// The cache shares ownership of the sprite, so it stays alive for a part attached later, until
// another sprite or a reset replaces it. Passing null clears it.
void CardIconView::EventBonusNumberViewSetSprite(std::shared_ptr<Engine::Sprite> setSprite) {
    cache_.regularEventItemSprite = setSprite;
    if (auto* p = Attached<CardIconEventBonusNumberView>(F::Param_EventBonus)) p->SetBonusEventSprite(setSprite);
}
void CardIconView::ParamBallTimeViewSetVisible(bool v) { Visible(F::Param_BallTime, cache_.paramBallTimeViewIsVisible, v); }
void CardIconView::ParamBallTimeViewSetCount(float setBallTimeSec) {
    cache_.paramBallTimeViewSec = setBallTimeSec;
    if (auto* p = Attached<CardIconParamBallTimeView>(F::Param_BallTime)) p->SetBallTime(setBallTimeSec);
}
void CardIconView::UseSPViewSetVisible(bool v) { Visible(F::UseSP, cache_.useSPViewIsVisible, v); }
// Zero is stored like any other number and does not hide the part; that takes
// UseSPViewSetVisible(false).
void CardIconView::UseSPViewSetCount(uint32_t setCount) {
    cache_.useSPViewCount = setCount;
    if (auto* p = Attached<CardIconUseSPView>(F::UseSP)) p->SetUseSp(setCount);
}
// The tag and the effects over and under the icon are three parts with three flags, so a screen
// that wants them together must make all three calls, and again to hide them.
void CardIconView::GetViewSetVisible(bool v) { Visible(F::Tag_Get, cache_.getViewIsVisible, v); }
void CardIconView::OverGetEffectViewSetVisible(bool v) { Visible(F::OverGetEffect, cache_.overGetEffectViewIsVisible, v); }
void CardIconView::UnderGetEffectViewSetVisible(bool v) {
    Visible(F::UnderGetEffect, cache_.underGetEffectViewIsVisible, v);
}
void CardIconView::EventBonusTagViewSetVisible(bool v) { Visible(F::Tag_EventBonus, cache_.eventBonusTagViewIsVisible, v); }
void CardIconView::EnemyDropTagViewSetVisible(bool v) { Visible(F::Tag_EnemyDrop, cache_.enemyDropTagViewIsVisible, v); }
void CardIconView::FirstClearTagViewSetVisible(bool v) { Visible(F::Tag_FirstClear, cache_.firstClearViewIsVisible, v); }
void CardIconView::SupportItemTagViewSetVisible(bool v) {
    Visible(F::Tag_SupportItem, cache_.supportItemTagViewIsVisible, v);
}

}  // namespace Ovani
