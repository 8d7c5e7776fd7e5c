/*
 * Keeps a deck icon's part state in cache_ and mirrors it onto whichever parts are attached at the
 * moment. Each setter writes the cache first and then the attached part, if there is one, so a
 * value may be set before its part exists. ApplyPartState works the other way: given a part, it
 * pushes the cached visibility and value onto it. Both paths must cover the same fields, or a part
 * would look different depending on whether it was attached before or after the set.
 */
#include "kit/icons/deck/DeckIconView.h"

namespace Ovani {

using F = DeckIconPartsTemplateFlag;

// Reads the cache, not the part, so it answers true for a part that was set visible but is not
// attached. A kind without a valid bit index gives false.
bool DeckIconView::PartVisible(F kind) const {
    const int bit = SingleBit(ToMask(kind));
    return bit >= 0 && bit < kDeckIconPartBits && cache_.visible[static_cast<size_t>(bit)];
}

// The range check comes before the array access because SingleBit may give a negative index; such
// a kind changes nothing.
void DeckIconView::SetPartVisible(F kind, bool isVisible) {
    const int bit = SingleBit(ToMask(kind));
    if (bit < 0 || bit >= kDeckIconPartBits) return;
    cache_.visible[static_cast<size_t>(bit)] = isVisible;
    if (IconPartsView* part = PartAt(bit)) part->SetVisible(isVisible);
}

void DeckIconView::ResetParam() {
    PartedIconView::ResetParam();
    // The attribute badge is not part of cache_, so resetting the cache would leave it alone; its
    // sprite is cleared here instead.
    if (Engine::Image* badge = attributeImage.get()) badge->set_sprite(nullptr);
}

// With no part attached the count is only stored, and ApplyPartState shows it later. The other
// value setters follow the same pattern.
void DeckIconView::BonusNumberViewSetBonusCount(uint32_t bonusCount) {
    cache_.bonusNumber = bonusCount;
    if (auto* p = Attached<DeckIconBonusNumberView>(F::Param_BonusNumber)) p->SetBonusNumber(bonusCount);
}
void DeckIconView::GradeViewSetGrade(uint32_t grade, bool setIsMaxGrade) {
    cache_.gradeViewGrade = grade;
    cache_.isMaxGrade = setIsMaxGrade;
    if (auto* p = Attached<DeckIconGradeView>(F::Param_Grade)) p->SetGrade(grade, setIsMaxGrade);
}
void DeckIconView::LvViewSetLv(uint32_t lv, bool setIsMaxLv) {
    cache_.lvViewLv = lv;
    cache_.isMaxLv = setIsMaxLv;
    if (auto* p = Attached<DeckIconLvView>(F::Param_Lv)) p->SetLv(lv, setIsMaxLv);
}
void DeckIconView::SkillLvViewSetSkillLv(uint32_t skillLv, bool isMaxSkillLv) {
    cache_.skillViewSkillLv = skillLv;
    cache_.isMaxSkillLv = isMaxSkillLv;
    if (auto* p = Attached<DeckIconSkillLvView>(F::Param_SkillLv)) p->SetSkillLv(skillLv, isMaxSkillLv);
}
void DeckIconView::RarityViewSetRarity(uint32_t rarity) {
    cache_.rarityViewRarity = rarity;
    if (auto* p = Attached<DeckIconRarityView>(F::Param_Rarity)) p->SetRarity(rarity);
}
void DeckIconView::StatusViewSetCount(const std::string& categoryName, uint32_t setCount) {
    cache_.statusViewLabel = categoryName;
    cache_.statusViewCount = setCount;
    if (auto* p = Attached<DeckIconStatusView>(F::Param_Status)) p->SetStatus(categoryName, setCount);
}
void DeckIconView::ParamBallTimeViewSetCount(float viewSec) {
    cache_.paramBallTimeViewSec = viewSec;
    if (auto* p = Attached<DeckIconParamBallTimeView>(F::Param_BallTime)) p->SetBallTime(viewSec);
}
void DeckIconView::EventBonusNumberViewSetCount(uint32_t setCount) {
    cache_.eventBonusNumberViewCount = setCount;
    if (auto* p = Attached<DeckIconEventBonusNumberView>(F::Param_EventBonus)) p->SetBonusNumber(setCount);
}
void DeckIconView::EventBonusNumberViewSetSprite(std::shared_ptr<Engine::Sprite> sprite) {
    // This copy must come before the move below: moving first would leave the cache with an empty
    // pointer, and a part attached later would get no sprite.
    cache_.regularEventItemSprite = sprite;
    if (auto* p = Attached<DeckIconEventBonusNumberView>(F::Param_EventBonus)) p->SetBonusEventSprite(std::move(sprite));
}

void DeckIconView::ApplyPartState(int bit, IconPartsView& part) {
    if (bit < 0 || bit >= kDeckIconPartBits) return;
    const Cache& c = cache_;
    part.SetVisible(c.visible[static_cast<size_t>(bit)]);
    // Turns the index back into its flag, so bit 3 becomes 8. The casts check that the part has
    // the type its bit calls for; a mismatch leaves its value unset.
    switch (static_cast<F>(uint32_t{1} << bit)) {
        case F::Param_BonusNumber:
            if (auto* p = dynamic_cast<DeckIconBonusNumberView*>(&part)) p->SetBonusNumber(c.bonusNumber);
            return;
        case F::Param_Grade:
            if (auto* p = dynamic_cast<DeckIconGradeView*>(&part)) p->SetGrade(c.gradeViewGrade, c.isMaxGrade);
            return;
        case F::Param_Lv:
            if (auto* p = dynamic_cast<DeckIconLvView*>(&part)) p->SetLv(c.lvViewLv, c.isMaxLv);
            return;
        case F::Param_Rarity:
            if (auto* p = dynamic_cast<DeckIconRarityView*>(&part)) p->SetRarity(c.rarityViewRarity);
            return;
        case F::Param_SkillLv:
            if (auto* p = dynamic_cast<DeckIconSkillLvView*>(&part)) p->SetSkillLv(c.skillViewSkillLv, c.isMaxSkillLv);
            return;
        case F::Param_Status:
            if (auto* p = dynamic_cast<DeckIconStatusView*>(&part)) p->SetStatus(c.statusViewLabel, c.statusViewCount);
            return;
        case F::Param_BallTime:
            if (auto* p = dynamic_cast<DeckIconParamBallTimeView*>(&part)) p->SetBallTime(c.paramBallTimeViewSec);
            return;
        case F::Param_EventBonus:
            if (auto* p = dynamic_cast<DeckIconEventBonusNumberView*>(&part)) {
                p->SetBonusNumber(c.eventBonusNumberViewCount);
                p->SetBonusEventSprite(c.regularEventItemSprite);
            }
            return;
        // The rental tag ends here: it has no value beyond the visibility already applied.
        default: return;
    }
}

}  // namespace Ovani
