#pragma once
// The part views of the card icon, one class per part kind, each on the root of its own
// template. They show what the icon view passes them; the icon view keeps the state.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/ui/Graphic.h"
#include "kit/icons/IconPartViews.h"
#include "kit/icons/IconPartsView.h"

namespace Ovani {

// The family base of the card icon's parts.
class CardIconPartsView : public IconPartsView {
protected:
    CardIconPartsView() = default;
};

// The tags (lock, new, in use, cursor, reward sources, ...): only shown or hidden.
template <int Bit>
using CardIconTagView = IconTagView<CardIconPartsView, Bit>;
using CardIconSelectCursorView = CardIconTagView<4>;
using CardIconLockView = CardIconTagView<6>;
using CardIconBonusView = CardIconTagView<14>;
using CardIconBoostView = CardIconTagView<15>;
using CardIconNewView = CardIconTagView<16>;
using CardIconNotSellView = CardIconTagView<17>;
using CardIconRentalView = CardIconTagView<18>;
using CardIconTimeLimitView = CardIconTagView<19>;
using CardIconCardListUseView = CardIconTagView<20>;
using CardIconGetView = CardIconTagView<25>;
using CardIconEventBonusView = CardIconTagView<28>;
using CardIconEnemyDropView = CardIconTagView<29>;
using CardIconFirstClearView = CardIconTagView<30>;
using CardIconSupportItemView = CardIconTagView<31>;

class CardIconSSIconView final : public CardIconPartsView {
public:
    Engine::Ref<Engine::Image> okImage, goImage;
    Engine::Ref<Engine::Animation> okAnimation, goAnimation;
    void Initialize() override;
    void SetVisible(bool isVisible) override;
    void SetIcomState(bool isGO);
    OVANI_REFS(CardIconSSIconView, okImage, goImage, okAnimation, goAnimation)

private:
    void StopBoth();
};

class CardIconSkillEffectView final : public CardIconPartsView {
public:
    enum class AnimationState { None = 0, Loop = 1, OK = 2, Go = 3 };
    Engine::Ref<Engine::Animation> effectAnimation;
    std::string noneAnimationName = "None";
    std::string loopAnimationName = "Loop";
    std::string okAnimationName = "GO-OK";
    std::string goAnimationName = "OK-GO";
    void Initialize() override;
    // The state it has already changes nothing (a running clip is not restarted).
    void SetAnimationState(AnimationState state);
    AnimationState currentState() const { return currentState_; }
    OVANI_REFS(CardIconSkillEffectView, effectAnimation)

private:
    void Play(const std::string& clip);
    AnimationState currentState_ = AnimationState::None;
};

class CardIconPlayerNameView final : public CardIconPartsView {
public:
    Engine::Ref<Engine::Text> nameText;
    void Initialize() override;
    // The name as it stands, in the font colour of the id (black for an id the table lacks).
    void SetPlayerName(const std::string& name, int32_t fontColorId);
    OVANI_REFS(CardIconPlayerNameView, nameText)
};

class CardIconOrderNumberView final : public CardIconPartsView {
public:
    Engine::Ref<Engine::Text> orderText;
    void Initialize() override;
    void SetOrderNumber(int32_t setOrder);
    OVANI_REFS(CardIconOrderNumberView, orderText)
};

class CardIconRarityView final : public CardIconPartsView {
public:
    Engine::Ref<Engine::CanvasGroup> rarity3Root, rarity4Root, rarity5Root;
    void Initialize() override;
    // Rarity 3, 4 or 5 shows its mark; any other shows none.
    void SetRarity(uint32_t rarity);
    OVANI_REFS(CardIconRarityView, rarity3Root, rarity4Root, rarity5Root)
};

class CardIconGradeView final : public CardIconPartsView {
public:
    Engine::Ref<Engine::Text> numText;
    Engine::Ref<Engine::CanvasGroup> normalGradeRoot, maxGradeRoot;
    void Initialize() override;
    // The maximum shows its mark and leaves the number as it was.
    void SetGrade(uint32_t grade, bool isMaxGrade);
    OVANI_REFS(CardIconGradeView, numText, normalGradeRoot, maxGradeRoot)
};

class CardIconSSTimeGaugeView final : public CardIconPartsView {
public:
    Engine::Ref<Engine::Image> image;
    void Initialize() override;
    // The gauge restarts from the maximum.
    void SetMaxTime(float time);
    void SetCurrentTime(float time);
    float maxTime() const { return maxTime_; }
    float currentTime() const { return currentTime_; }
    OVANI_REFS(CardIconSSTimeGaugeView, image)

private:
    void SetGaugeRate();
    float maxTime_ = 0.0f;
    float currentTime_ = 0.0f;
};

// Level and skill level: the number, or the max mark instead of it.
class CardIconLevelNumberView : public CardIconPartsView {
public:
    Engine::Ref<Engine::CanvasGroup> numberRoot, maxRoot;
    Engine::Ref<Engine::Text> numText;
    OVANI_REFS(CardIconLevelNumberView, numberRoot, maxRoot, numText)

protected:
    void Show(uint32_t value, bool isMax);
};
class CardIconLvView final : public CardIconLevelNumberView {
public:
    void Initialize() override;
    void SetLv(uint32_t setLv, bool isMaxLv) { Show(setLv, isMaxLv); }
};
class CardIconSkillLvView final : public CardIconLevelNumberView {
public:
    void Initialize() override;
    void SetSkillLv(uint32_t skillLv, bool isMaxSkillLv) { Show(skillLv, isMaxSkillLv); }
};

class CardIconBonusNumberView final : public CardIconPartsView {
public:
    Engine::Ref<Engine::Text> numText;
    void Initialize() override;
    void SetBonusNumber(uint32_t bonusNumber);
    OVANI_REFS(CardIconBonusNumberView, numText)
};

class CardIconCountView final : public CardIconPartsView {
public:
    Engine::Ref<Engine::Text> numText;
    void Initialize() override;
    // Written in full: card counts have no cap.
    void SetCount(uint64_t count);
    OVANI_REFS(CardIconCountView, numText)
};

class CardIconStatusView final : public CardIconPartsView {
public:
    Engine::Ref<Engine::Text> statusText, numText;
    void Initialize() override;
    void SetStatus(const std::string& labelName, uint32_t count);
    OVANI_REFS(CardIconStatusView, statusText, numText)
};

// The ball's remaining life (hundredths of a second) as digit pictures: two whole digits at
// most (99 from 10000 up) and tenths.
class CardIconBallTimeView final : public CardIconPartsView {
public:
    Engine::Ref<Engine::Image> lifeTimeDigit1, lifeTimeDigit2, lifeTimeDecimalDigit1;
    // Indexed by digit value 0-9.
    std::vector<std::shared_ptr<Engine::Sprite>> numberSpriteArray;
    void Initialize() override;
    // A negative time shows 0.
    void SetBallTime(int32_t ballTime);
    OVANI_REFS(CardIconBallTimeView, lifeTimeDigit1, lifeTimeDigit2, lifeTimeDecimalDigit1)
};

class CardIconEventBonusNumberView final : public CardIconPartsView {
public:
    Engine::Ref<Engine::Text> numText;
    Engine::Ref<Engine::Image> eventCoinImage;
    void Initialize() override;
    void SetBonusNumber(uint32_t bonusNumber);
    void SetBonusEventSprite(std::shared_ptr<Engine::Sprite> setSprite);
    OVANI_REFS(CardIconEventBonusNumberView, numText, eventCoinImage)
};

// Seconds with at most one decimal and no trailing zero: 3, 2.5, and 1.04 as 1.
class CardIconParamBallTimeView final : public CardIconPartsView {
public:
    Engine::Ref<Engine::Text> numText;
    void Initialize() override;
    void SetBallTime(float viewSec);
    OVANI_REFS(CardIconParamBallTimeView, numText)
};

class CardIconUseSPView final : public CardIconPartsView {
public:
    Engine::Ref<Engine::Image> gaugeSpIconImage;
    // One picture per cost, the cost-1 picture first.
    std::vector<std::shared_ptr<Engine::Sprite>> useGaugeSpriteArray;
    void Initialize() override;
    // Cost n shows picture n - 1; 0 and costs beyond the list show the first.
    void SetUseSp(uint32_t setUseSpCount);
    OVANI_REFS(CardIconUseSPView, gaugeSpIconImage)
};

// The acquisition effects in front of and behind the picture.
using CardIconGetEffectView = IconGetEffectView<CardIconPartsView>;
class CardIconOverGetEffectView final : public CardIconGetEffectView {};
class CardIconUnderGetEffectView final : public CardIconGetEffectView {};

// "{0:0.#}": at most one decimal digit, no trailing zero.
std::string FormatOneDecimal(float value);

}  // namespace Ovani
