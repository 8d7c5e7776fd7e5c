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
#include "kit/icons/IconValuePartViews.h"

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

using CardIconRarityView = IconRarityView<CardIconPartsView>;
using CardIconGradeView = IconGradeView<CardIconPartsView>;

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

using CardIconLvView = IconLvView<CardIconPartsView>;
using CardIconSkillLvView = IconSkillLvView<CardIconPartsView>;
using CardIconBonusNumberView = IconBonusNumberView<CardIconPartsView>;
using CardIconCountView = IconCountView<CardIconPartsView>;
using CardIconStatusView = IconStatusView<CardIconPartsView>;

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

using CardIconEventBonusNumberView = IconEventBonusNumberView<CardIconPartsView>;
using CardIconParamBallTimeView = IconParamBallTimeView<CardIconPartsView>;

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

}  // namespace Ovani
