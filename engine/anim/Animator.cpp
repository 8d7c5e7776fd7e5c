#include "engine/anim/Animator.h"

#include "engine/loop/FrameClock.h"

namespace Engine {

void Animator::Play(const std::string& state, int /*layer*/, float normalizedTime) {
    if (!runtimeAnimatorController) return;
    for (const auto& clip : runtimeAnimatorController->animationClips) {
        if (clip && clip->name() == state) {
            current_ = clip;
            time_ = normalizedTime * clip->length;
            return;
        }
    }
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int /*layer*/) const {
    AnimatorStateInfo info;
    if (!current_) return info;
    info.name = current_->name();
    info.length = current_->length;
    info.loop = current_->isLooping;
    info.normalizedTime = current_->length > 0.0f ? time_ / current_->length : 1.0f;
    return info;
}

void Animator::Advance(float seconds) {
    if (!current_) return;
    time_ += seconds * speed;
    if (!current_->isLooping && time_ > current_->length) time_ = current_->length;
}

void Animator::OnEnable() {
    if (!current_ && runtimeAnimatorController && !runtimeAnimatorController->animationClips.empty() &&
        runtimeAnimatorController->animationClips[0])
        Play(runtimeAnimatorController->animationClips[0]->name());
}

void Animator::Update() { Advance(Time::deltaTime()); }

}  // namespace Engine
