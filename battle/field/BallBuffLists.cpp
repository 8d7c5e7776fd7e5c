/*
 * Keeps the buffs laid on a ball, one entry per skill, and answers queries over them. Each entry
 * holds a list of typed values and an optional timer. Queries combine the entries that report
 * themselves valid, while the update advances the timers, lets finish handlers run, then drops
 * what has finished.
 */
#include "battle/field/BallBuffLists.h"

#include <algorithm>

namespace Ovani {

// A duration of zero or less removes the timer, so Update then does nothing and the finish handler
// is not called.
void BallBuffParameter::StartTimer(float duration) {
    if (duration > 0.0f) {
        timer_.emplace(duration, false, 0.0f);
    } else {
        timer_.reset();
    }
}

bool BallBuffParameter::HasBuffType(BallBuffType type) const {
    return std::any_of(buffParamList_.begin(), buffParamList_.end(), [&](const BuffParam& p) { return p.Type == type; });
}

float BallBuffParameter::GetTotalAttackRate() const {
    float total = 0.0f;
    for (const BuffParam& p : buffParamList_) {
        if (p.Type == BallBuffType::AttackPower) total += p.FloatParam;
    }
    return total;
}

void BallBuffParameter::Update(float deltaTime) {
    // The early return for a finished timer keeps the handler from firing again on later updates.
    if (!timer_ || timer_->IsFinish()) return;
    timer_->Update(deltaTime);
    if (timer_->IsFinish() && OnFinishTimer) OnFinishTimer(*this);
}

// A second grant by the same skill replaces the first instead of stacking, without calling the old
// finish handler. Null is refused here because the loops below dereference entries unchecked.
void BallBuffLists::AddBuffParameter(PlayerSkillID skillID, std::shared_ptr<BallBuffParameter> parameter) {
    if (!parameter) return;
    for (auto& [id, stored] : ballBuffParameterDict_) {
        if (id == skillID) {
            stored = std::move(parameter);
            return;
        }
    }
    ballBuffParameterDict_.emplace_back(skillID, std::move(parameter));
}

bool BallBuffLists::HasBuffType(BallBuffType type) const {
    for (const auto& [id, p] : ballBuffParameterDict_) {
        if (p->IsValid() && p->HasBuffType(type)) return true;
    }
    return false;
}

// Rates add up: valid entries of 0.2 and 0.3 give 0.5, and none gives 0.
float BallBuffLists::GetTotalAttackRate() const {
    float total = 0.0f;
    for (const auto& [id, p] : ballBuffParameterDict_) {
        if (p->IsValid()) total += p->GetTotalAttackRate();
    }
    return total;
}

void BallBuffLists::Update(float deltaTime) {
    // A handler may grant or clear buffs: walk a copy, and drop by skill afterwards.
    std::vector<PlayerSkillID> finished;
    // The copied shared pointers also keep a parameter alive while its own handler removes it from
    // the list.
    const auto snapshot = ballBuffParameterDict_;
    for (const auto& [id, p] : snapshot) {
        p->Update(deltaTime);
        if (p->IsTimerFinished()) finished.push_back(id);
    }
    for (PlayerSkillID id : finished) {
        // The timer is tested again because a handler may have granted the same skill anew; that
        // fresh entry must stay.
        std::erase_if(ballBuffParameterDict_, [&](const auto& entry) { return entry.first == id && entry.second->IsTimerFinished(); });
    }
}

// The pointer is borrowed, and an entry is returned even if it is no longer valid.
const BallBuffParameter* BallBuffLists::Find(PlayerSkillID skillID) const {
    for (const auto& [id, p] : ballBuffParameterDict_) {
        if (id == skillID) return p.get();
    }
    return nullptr;
}

}  // namespace Ovani
