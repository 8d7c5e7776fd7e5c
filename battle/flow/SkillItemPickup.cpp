#include "battle/flow/SkillItemPickup.h"

namespace Ovani::Battle {

void SkillItemPickup::StartTone(float from, float to) {
    toneLeft_ = kToneTime;
    if (hooks.startTone) hooks.startTone(from, to, kToneTime);
}

bool SkillItemPickup::BeginGetSkillItem() {
    if (getItemTimer_) return false;
    state_ = GetSkillState::Begin;
    StartTone(1.0f, getItemFadeAlpha);
    if (hooks.freezeField) hooks.freezeField();
    getItemTimer_ = 0.0f;
    isGetItemFinish_ = false;
    isGetSkillItem_ = true;
    finishSent_ = false;
    return true;
}

void SkillItemPickup::UpdateGetSkillItem(float deltaTime, bool isMyTurn, bool isAnyBulletFading) {
    if (!getItemTimer_) return;
    const bool toneWasRunning = toneLeft_ > 0;
    if (toneWasRunning) toneLeft_ -= deltaTime;
    const bool toneFinished = toneWasRunning && toneLeft_ <= 0;
    if (state_ == GetSkillState::Begin && toneFinished) state_ = GetSkillState::Wait;
    else if (state_ == GetSkillState::End && toneFinished) state_ = GetSkillState::Finish;
    if (!isMyTurn) return;
    *getItemTimer_ += deltaTime;
    if (*getItemTimer_ >= getItemTime && !isAnyBulletFading && !isGetItemFinish_) {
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
    isGetSkillItem_ = false;
    state_ = GetSkillState::Exit;
}

}  // namespace Ovani::Battle
