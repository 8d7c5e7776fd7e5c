/*
 * Declares a card icon that remembers its part state apart from the parts themselves, so parts can
 * come and go without the screens repeating their calls. Setters write to Cache and pass the value
 * to the part if it is attached; ApplyPartState later copies the cache to a part, and
 * ResetPartState returns the cache to its defaults. Picture handling and part lookup come from
 * PartedIconView. State belongs to one use of the icon, so a screen sets what it needs again after
 * a reset.
 */
#pragma once
// The pooled icon of one card: the thumbnail plus the part views its usage carries. Screens set
// a part's state through the per-part operations at any time; the state is kept here and shown
// on the part at once when it is attached, or when it is attached later.
#include <cstdint>
#include <memory>
#include <string>

#include "kit/icons/PartedIconView.h"
#include "kit/icons/card/CardIconParts.h"
#include "kit/icons/card/CardIconTypes.h"

namespace Ovani {

namespace Data::User {
// A forward declaration is enough because the icon only holds and returns a pointer and never
// reads the card.
struct ClientUserCard;
}

class CardIconView final : public PartedIconView {
public:
    using AnimationState = CardIconSkillEffectView::AnimationState;

    // The part state a screen set, the truth the attached parts mirror.
    struct Cache {
        // Every visible flag in this struct starts false, so after a reset a part with such a flag
        // stays hidden until a screen shows it, even if its value has been set.
        bool ssIconViewIsVisible = false, ssIconViewIsGo = false;
        // The skill effect has no flag beside it; None is its resting state.
        AnimationState skillEffectViewAnimationState = AnimationState::None;
        bool playerNameViewIsVisible = false;
        std::string playerNameViewName;
        // The colour id starts at 1, not 0, and is replaced on every call that sets the name.
        int32_t playerNameFontColorId = 1;
        bool cardListUseViewIsVisible = false, newIconViewIsVisible = false;
        bool orderNumberViewIsVisible = false;
        int32_t orderNumberViewSetOrder = 0;
        bool selectCursorViewIsVisible = false;
        bool rarityViewIsVisible = false;
        uint32_t rarityViewRarity = 0;
        bool gradeViewIsVisible = false;
        uint32_t gradeViewGrade = 0;
        bool isMaxGrade = false;
        bool ssTimeGaugeViewIsVisible = false;
        // Two independent values: changing the maximum leaves the current time as it was, and
        // neither is limited by the other.
        float ssTimeGaugeViewMaxTime = 0.0f, ssTimeGaugeViewCurrentTime = 0.0f;
        bool lvViewIsVisible = false;
        uint32_t lvViewLv = 0;
        bool isMaxLv = false;
        bool skillViewIsVisible = false;
        uint32_t skillViewSkillLv = 0;
        bool isMaxSkillLv = false;
        bool bonusNumberViewIsVisible = false;
        uint32_t bonusNumber = 0;
        bool countViewIsVisible = false;
        uint64_t countViewCount = 0;
        bool statusViewIsVisible = false;
        uint32_t statusViewCount = 0;
        std::string statusViewLabel;
        bool bonusViewIsVisible = false, boostViewIsVisible = false, notSellViewIsVisible = false;
        bool lockViewIsVisible = false, rentalViewIsVisible = false, timeLimitViewIsVisible = false;
        bool ballTimeViewIsVisible = false;
        int32_t ballTimeViewCount = 0;
        // Shared ownership keeps the sprite loaded while the cache refers to it; it is null until
        // a screen sets one.
        std::shared_ptr<Engine::Sprite> regularEventItemSprite;
        bool eventBonusNumberViewIsVisible = false;
        uint32_t eventBonusNumberViewCount = 0;
        bool paramBallTimeViewIsVisible = false;
        float paramBallTimeViewSec = 0.0f;
        bool useSPViewIsVisible = false;
        // Starts at 1, unlike the other counts, which start at 0, so showing the part without
        // setting a number gives 1.
        uint32_t useSPViewCount = 1;
        bool getViewIsVisible = false, overGetEffectViewIsVisible = false, underGetEffectViewIsVisible = false;
        bool enemyDropTagViewIsVisible = false, supportItemTagViewIsVisible = false;
        bool eventBonusTagViewIsVisible = false, firstClearViewIsVisible = false;
    };

    // The id is the base class's picture id cast to 32 bits, not a second copy, so it follows the
    // picture and is untouched by ResetPartState.
    uint32_t CardID() const { return static_cast<uint32_t>(pictureId()); }
    // A read-only view of the live state: it changes with the next setter, and writing must go
    // through the setters so that attached parts stay in step.
    const Cache& cache() const { return cache_; }
    // The player's card a recycled list cell shows on this icon (the list's own record).
    const Data::User::ClientUserCard* InfiniteScrollClientUserCard() const { return infiniteScrollClientUserCard_; }
    // Stores the pointer only. The icon does not own the card, so the record must outlive this use
    // of the icon, and neither the picture nor any part changes with it.
    void SetInfiniteScrollClientUserCard(const Data::User::ClientUserCard* card) { infiniteScrollClientUserCard_ = card; }

    // Clears the list record as well as what the base class resets.
    void ResetParam() override;

    // --- per-part operations
    void SSIconViewSetVisible(bool v);
    void SSIconViewSetIcomState(bool isGO);
    void SkillEffectViewSetAnimationState(AnimationState state);
    void PlayerNameViewSetVisible(bool v);
    void PlayerNameViewSetPlayerName(const std::string& name, int32_t fontColorId);
    void OrderNumberViewSetVisible(bool v);
    void OrderNumberViewSetOrderNumber(int32_t setOrder);
    void SelectCursorViewSetVisible(bool v);
    void SSTimeGaugeViewSetVisible(bool v);
    // Set the maximum before the current time; an attached gauge restarts on a new maximum.
    void SSTimeGaugeViewSetMaxTime(float time);
    void SSTimeGaugeViewSetCurrentTime(float time);
    void LockViewSetVisible(bool v);
    void CountViewSetVisible(bool v);
    void CountViewSetCount(uint64_t setCount);
    void BonusNumberViewSetVisible(bool v);
    void BonusNumberViewSetBonusCount(uint32_t bonusCount);
    void GradeViewSetVisible(bool v);
    void GradeViewSetGrade(uint32_t grade, bool setIsMaxGrade);
    void LvViewSetVisible(bool v);
    void LvViewSetLv(uint32_t lv, bool setIsMaxLv);
    void RarityViewSetVisible(bool v);
    void RarityViewSetRarity(uint32_t rarity);
    void SkillLvViewSetVisible(bool v);
    void SkillLvViewSetSkillLv(uint32_t skillLv, bool isMaxSkillLv);
    void StatusViewSetVisible(bool v);
    void StatusViewSetCount(const std::string& categoryName, uint32_t setCount);
    void BonusViewSetVisible(bool v);
    void BoostViewSetVisible(bool v);
    void NewIconViewSetVisible(bool v);
    void NotSellViewSetVisible(bool v);
    void RentalViewSetVisible(bool v);
    void TimeLimitViewSetVisible(bool v);
    void CardListUseViewSetVisible(bool v);
    void BallTimeViewSetVisible(bool v);
    void BallTimeViewSetCount(int32_t setCount);
    void EventBonusNumberViewSetVisible(bool v);
    void EventBonusNumberViewSetCount(uint32_t setCount);
    void EventBonusNumberViewSetSprite(std::shared_ptr<Engine::Sprite> setSprite);
    void ParamBallTimeViewSetVisible(bool v);
    void ParamBallTimeViewSetCount(float setBallTimeSec);
    void UseSPViewSetVisible(bool v);
    void UseSPViewSetCount(uint32_t setCount);
    void GetViewSetVisible(bool v);
    void OverGetEffectViewSetVisible(bool v);
    void UnderGetEffectViewSetVisible(bool v);
    void EventBonusTagViewSetVisible(bool v);
    void EnemyDropTagViewSetVisible(bool v);
    void FirstClearTagViewSetVisible(bool v);
    void SupportItemTagViewSetVisible(bool v);

protected:
    // bit is the index of the kind, so SSTimeGauge arrives as 5 and not as its mask, 32.
    void ApplyPartState(int bit, IconPartsView& part) override;
    // Assigning a fresh Cache resets every field at once, including any added later, and releases
    // the sprite. Attached parts are not told, so they keep showing the old state until it is
    // applied again.
    void ResetPartState() override { cache_ = Cache{}; }

private:
    // Stores a visible flag and shows it on the attached part of that kind.
    void Visible(CardIconPartsTemplateFlag kind, bool& flag, bool v);
    // T must be the view class that belongs to kind, and kind must be a single flag, not several
    // joined with |. Null means there is nothing to update now, which callers accept because the
    // cache already has the value.
    template <class T>
    T* Attached(CardIconPartsTemplateFlag kind) const {
        return Part<T>(SingleBit(ToMask(kind)));
    }

    // The only store of part state; it does not depend on which parts are attached.
    Cache cache_;
    const Data::User::ClientUserCard* infiniteScrollClientUserCard_ = nullptr;
};

}  // namespace Ovani
