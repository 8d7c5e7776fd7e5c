#include "battle/flow/SkillItemPickup.h"

namespace Ovani::Battle {

namespace {
// The longest a fading bullet holds the dark time past its minimum. The pickup freezes the balls
// and enemies, and a bullet whose fade ends only with what they do (a fist that stays until its
// enemy's multi-hit is over) would otherwise hold the battle for good.
constexpr float kFadeHoldLimit = 3.0f;
}  // namespace

void SkillItemPickup::StartTone(float from, float to) {
    toneLeft_ = kToneTime;
    if (hooks.startTone) hooks.startTone(from, to, kToneTime);
}

bool SkillItemPickup::BeginGetSkillItem(Network::Ports::IItem* item) {
    if (getItemTimer_) return false;
    if (hooks.lift) hooks.lift(item);
    state_ = GetSkillState::Begin;
    StartTone(1.0f, getItemFadeAlpha);
    if (hooks.freezeField) hooks.freezeField(item);
    getItemTimer_ = 0.0f;
    isGetItemFinish_ = false;
    isGetSkillItem_ = true;
    finishSent_ = false;
    if (hooks.present) hooks.present();
    return true;
}

void SkillItemPickup::UpdateGetSkillItem(float deltaTime, bool isMyTurn, bool isAnyBulletFading) {
    if (!getItemTimer_) return;
    if (hooks.follow) hooks.follow();
    const bool toneWasRunning = toneLeft_ > 0;
    if (toneWasRunning) toneLeft_ -= deltaTime;
    const bool toneFinished = toneWasRunning && toneLeft_ <= 0;
    if (state_ == GetSkillState::Begin && toneFinished) state_ = GetSkillState::Wait;
    else if (state_ == GetSkillState::End && toneFinished) state_ = GetSkillState::Finish;
    if (!isMyTurn) return;
    *getItemTimer_ += deltaTime;
    const bool fadeHeld = isAnyBulletFading && *getItemTimer_ < getItemTime + kFadeHoldLimit;
    if (*getItemTimer_ >= getItemTime && !fadeHeld && !isGetItemFinish_) {
        isGetItemFinish_ = true;
        if (hooks.sendFadeFinish) hooks.sendFadeFinish();
    }
    if (state_ == GetSkillState::Finish && !finishSent_) {
        // The event takes effect on the sender at once; once is enough.
        finishSent_ = true;
        if (hooks.sendFinish) hooks.sendFinish();
    }
}

void SkillItemPickup::GetSkillItemFadeFinish() {
    if (!getItemTimer_) return;
    StartTone(getItemFadeAlpha, 1.0f);
    state_ = GetSkillState::End;
}

void SkillItemPickup::EndGetSkillItem() {
    if (!getItemTimer_) return;
    if (hooks.releaseField) hooks.releaseField();
    getItemTimer_.reset();
    if (hooks.restoreScreen) hooks.restoreScreen();
    isGetSkillItem_ = false;
    state_ = GetSkillState::Exit;
}

}  // namespace Ovani::Battle
