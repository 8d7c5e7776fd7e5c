/*
 * Shows the values a card icon hands to its parts by switching images, playing clips, writing text
 * and picking sprites. Initialize puts a part into its resting look: hidden, except for the player
 * name, which is only emptied. The setters write content and leave showing to a separate
 * SetVisible call, but the skill effect shows or hides itself by state and the time gauge hides
 * itself when its time is up. References from the template are tested before use, so a part
 * lacking one skips that piece.
 */
#include "kit/icons/card/CardIconParts.h"

#include "app/tables/UIColorManager.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

namespace {
using IconPartWrites::SetText;
void Enable(Engine::Image* image, bool on) {
    if (image) image->set_enabled(on);
}
void StopAnimation(Engine::Animation* animation) {
    if (animation) animation->Stop();
}
void PlayClip(Engine::Animation* animation, const std::string& clip) {
    if (animation) animation->Play(clip);
}
}  // namespace

// --- special-shot icon
void CardIconSSIconView::StopBoth() {
    StopAnimation(okAnimation.get());
    StopAnimation(goAnimation.get());
}
void CardIconSSIconView::Initialize() {
    Enable(okImage.get(), false);
    Enable(goImage.get(), false);
    SetVisible(false);
}
// Showing stops both clips as well as hiding does, so SetIcomState has to come after
// SetVisible(true) if its clip is to keep running.
void CardIconSSIconView::SetVisible(bool isVisible) {
    StopBoth();
    CardIconPartsView::SetVisible(isVisible);
}
void CardIconSSIconView::SetIcomState(bool isGO) {
    StopBoth();
    Enable(okImage.get(), !isGO);
    Enable(goImage.get(), isGO);
    if (Engine::Animation* a = isGO ? goAnimation.get() : okAnimation.get()) a->Play();
}

// --- special-shot effect
void CardIconSkillEffectView::Play(const std::string& clip) { PlayClip(effectAnimation.get(), clip); }
void CardIconSkillEffectView::Initialize() {
    // The state is written directly because SetAnimationState(None) returns early when the state
    // is already None, as it is on a new part, and would neither play the clip nor hide the view.
    currentState_ = AnimationState::None;
    StopAnimation(effectAnimation.get());
    Play(noneAnimationName);
    SetVisible(false);
}
void CardIconSkillEffectView::SetAnimationState(AnimationState state) {
    if (state == currentState_) return;
    currentState_ = state;
    StopAnimation(effectAnimation.get());
    switch (state) {
        case AnimationState::None: Play(noneAnimationName); SetVisible(false); break;
        case AnimationState::Loop: Play(loopAnimationName); SetVisible(true); break;
        case AnimationState::OK: Play(okAnimationName); SetVisible(true); break;
        case AnimationState::Go: Play(goAnimationName); SetVisible(true); break;
        default: break;
    }
}

// --- player name
void CardIconPlayerNameView::Initialize() { SetText(nameText.get(), ""); }
void CardIconPlayerNameView::SetPlayerName(const std::string& name, int32_t fontColorId) {
    Engine::Text* text = nameText.get();
    if (!text) return;
    text->set_text(name);
    const UIColorManager* colours = UIColorManager::Instance();
    // Black also serves while no UIColorManager instance exists.
    text->set_color(colours ? colours->GetFontColor(fontColorId) : Engine::Color(0, 0, 0, 1));
}

// --- order number
void CardIconOrderNumberView::Initialize() {
    SetText(orderText.get(), "");
    SetVisible(false);
}
void CardIconOrderNumberView::SetOrderNumber(int32_t setOrder) { SetText(orderText.get(), std::to_string(setOrder)); }

// --- special-shot time gauge
void CardIconSSTimeGaugeView::Initialize() {
    maxTime_ = currentTime_ = 0.0f;
    if (Engine::Image* im = image.get()) im->set_fillAmount(0.0f);
    SetVisible(false);
}
void CardIconSSTimeGaugeView::SetMaxTime(float time) {
    maxTime_ = currentTime_ = time;
    SetGaugeRate();
}
void CardIconSSTimeGaugeView::SetCurrentTime(float time) {
    currentTime_ = time;
    SetGaugeRate();
}
// The fill grows as the time runs down: with a maximum of 10, a current time of 7.5 gives 0.25 and
// 0 gives 1. Nothing here shows the gauge again once it has hidden itself, so a restart through
// SetMaxTime also needs SetVisible(true).
void CardIconSSTimeGaugeView::SetGaugeRate() {
    // Without a positive maximum the time has run out: the gauge is full and goes.
    const float fill = maxTime_ > 0.0f ? 1.0f - currentTime_ / maxTime_ : 1.0f;
    if (Engine::Image* im = image.get()) im->set_fillAmount(fill);
    if (currentTime_ <= 0.0f || maxTime_ <= 0.0f) SetVisible(false);
}

// --- ball time digits
void CardIconBallTimeView::Initialize() { SetVisible(false); }
void CardIconBallTimeView::SetBallTime(int32_t ballTime) {
    if (ballTime < 0) ballTime = 0;
    // Digits are cut off, not rounded: 1234 shows 12 and 3 tenths, and 950 shows 9 and 5 tenths
    // with the tens image disabled.
    const int whole = ballTime < 10000 ? ballTime / 100 : 99;
    auto digit = [&](int d) -> std::shared_ptr<Engine::Sprite> {
        return d >= 0 && d < static_cast<int>(numberSpriteArray.size()) ? numberSpriteArray[static_cast<size_t>(d)]
                                                                        : nullptr;
    };
    if (Engine::Image* ones = lifeTimeDigit1.get()) ones->set_sprite(digit(whole % 10));
    if (Engine::Image* tens = lifeTimeDigit2.get()) {
        tens->set_enabled(whole >= 10);
        if (whole >= 10) tens->set_sprite(digit(whole / 10));
    }
    if (Engine::Image* tenths = lifeTimeDecimalDigit1.get()) tenths->set_sprite(digit((ballTime % 100) / 10));
}

// --- special-move cost
void CardIconUseSPView::Initialize() { SetVisible(false); }
void CardIconUseSPView::SetUseSp(uint32_t setUseSpCount) {
    Engine::Image* im = gaugeSpIconImage.get();
    // An empty list has to leave here, because the fallback index 0 below would read past its end.
    // With five pictures, cost 3 takes index 2 and cost 6 takes index 0.
    if (!im || useGaugeSpriteArray.empty()) return;
    const size_t at = setUseSpCount >= 1 && setUseSpCount <= useGaugeSpriteArray.size() ? setUseSpCount - 1 : 0;
    im->set_sprite(useGaugeSpriteArray[at]);
}

}  // namespace Ovani
