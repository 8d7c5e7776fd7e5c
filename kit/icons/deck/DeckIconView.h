#pragma once
// The deck icon: a card's deck picture, the badge of its attribute and up to nine small parts
// (level, rarity, grade, skill level, a status value, ball time, bonus and event bonus numbers,
// the rental tag). What a screen sets is kept here and shown on a part when it is attached.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "kit/icons/IconPartViews.h"
#include "kit/icons/IconValuePartViews.h"
#include "kit/icons/PartedIconView.h"
#include "kit/icons/deck/DeckIconTypes.h"

namespace Ovani {

class DeckIconPartsView : public IconPartsView {
protected:
    DeckIconPartsView() = default;
};

using DeckIconBonusNumberView = IconBonusNumberView<DeckIconPartsView>;
using DeckIconEventBonusNumberView = IconEventBonusNumberView<DeckIconPartsView>;
using DeckIconGradeView = IconGradeView<DeckIconPartsView>;
using DeckIconLvView = IconLvView<DeckIconPartsView>;
using DeckIconRarityView = IconRarityView<DeckIconPartsView>;
using DeckIconSkillLvView = IconSkillLvView<DeckIconPartsView>;
using DeckIconStatusView = IconStatusView<DeckIconPartsView>;
using DeckIconParamBallTimeView = IconParamBallTimeView<DeckIconPartsView>;
using DeckIconRentalView = IconTagView<DeckIconPartsView, 6>;

class DeckIconView final : public PartedIconView {
public:
    using F = DeckIconPartsTemplateFlag;

    // The part state a screen set, the truth the attached parts mirror.
    struct Cache {
        std::array<bool, kDeckIconPartBits> visible{};
        uint32_t rarityViewRarity = 0;
        uint32_t gradeViewGrade = 0;
        bool isMaxGrade = false;
        uint32_t lvViewLv = 0;
        bool isMaxLv = false;
        uint32_t skillViewSkillLv = 0;
        bool isMaxSkillLv = false;
        uint32_t bonusNumber = 0;
        uint32_t statusViewCount = 0;
        std::string statusViewLabel;
        float paramBallTimeViewSec = 0.0f;
        std::shared_ptr<Engine::Sprite> regularEventItemSprite;
        uint32_t eventBonusNumberViewCount = 0;
    };

    Engine::Ref<Engine::Image> attributeImage;
    Engine::Image* AttributeImage() const { return attributeImage.get(); }

    uint32_t CardID() const { return static_cast<uint32_t>(pictureId()); }
    bool IsSetCardSprite() const { return isSetSprite(); }
    const Cache& cache() const { return cache_; }
    bool PartVisible(F kind) const;

    void ResetParam() override;

    // --- per-part operations: each stores, then shows on an attached part
    void SetPartVisible(F kind, bool isVisible);
    void BonusNumberViewSetVisible(bool v) { SetPartVisible(F::Param_BonusNumber, v); }
    void BonusNumberViewSetBonusCount(uint32_t bonusCount);
    void GradeViewSetVisible(bool v) { SetPartVisible(F::Param_Grade, v); }
    void GradeViewSetGrade(uint32_t grade, bool setIsMaxGrade);
    void LvViewSetVisible(bool v) { SetPartVisible(F::Param_Lv, v); }
    void LvViewSetLv(uint32_t lv, bool setIsMaxLv);
    void SkillLvViewSetVisible(bool v) { SetPartVisible(F::Param_SkillLv, v); }
    void SkillLvViewSetSkillLv(uint32_t skillLv, bool isMaxSkillLv);
    void RarityViewSetVisible(bool v) { SetPartVisible(F::Param_Rarity, v); }
    void RarityViewSetRarity(uint32_t rarity);
    void StatusViewSetVisible(bool v) { SetPartVisible(F::Param_Status, v); }
    void StatusViewSetCount(const std::string& categoryName, uint32_t setCount);
    void RentalViewSetVisible(bool v) { SetPartVisible(F::Tag_Rental, v); }
    void ParamBallTimeViewSetVisible(bool v) { SetPartVisible(F::Param_BallTime, v); }
    void ParamBallTimeViewSetCount(float viewSec);
    void EventBonusNumberViewSetVisible(bool v) { SetPartVisible(F::Param_EventBonus, v); }
    void EventBonusNumberViewSetCount(uint32_t setCount);
    void EventBonusNumberViewSetSprite(std::shared_ptr<Engine::Sprite> sprite);

    OVANI_REFS(DeckIconView, attributeImage)

protected:
    void ApplyPartState(int bit, IconPartsView& part) override;
    void ResetPartState() override { cache_ = Cache{}; }

private:
    template <class T>
    T* Attached(F kind) const {
        return Part<T>(SingleBit(ToMask(kind)));
    }
    Cache cache_;
};

}  // namespace Ovani
