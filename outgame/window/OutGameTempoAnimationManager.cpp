/*
 * Plays decoration clips in step with the music. A group's Play puts it on the manager's list;
 * tempo events from the sound service then reach the manager's callback, which passes them to the
 * listed groups, and each counts down until its clips are due. Events arrive only after
 * SetupTempoCallBack has run with both the manager and the sound service present.
 */
#include "outgame/window/OutGameTempoAnimationManager.h"

#include <algorithm>

namespace Ovani::OutGame {

void OutGameTempoAnimationGroup::PrepareClips() {
    for (const auto& a : animations) {
        if (!a) continue;
        a->wrapMode = Engine::WrapMode::Once;
        a->playAutomatically = false;
        a->Stop();
    }
}

void OutGameTempoAnimationGroup::Play() {
    PrepareClips();
    ResetCounters();
    if (auto* manager = OutGameTempoAnimationManager::Instance()) manager->AddGroup(this);
}

void OutGameTempoAnimationGroup::Stop() {
    if (auto* manager = OutGameTempoAnimationManager::Instance()) manager->RemoveGroup(this);
    PrepareClips();
    ResetCounters();
}

void OutGameTempoAnimationGroup::SetAnimationSpeedScale(float scale) {
    for (const auto& a : animations) {
        if (!a || !a->clip) continue;
        if (auto* state = a->state(a->clip->name())) state->speed = scale;
    }
}

// Spends one matching event per call, on the delay first, then the interval, then the loop, and
// plays when the loop count reaches 0. With delay 2, loop 2 and interval 1, events 1 and 2 use up
// the delay, 3 lowers the loop, 4 plays, 5 is the interval, 6 lowers the loop and 7 plays. The
// delay is not repeated until Play or Stop resets the counters.
void OutGameTempoAnimationGroup::UpdateTiming(Timing timing) {
    if (timing != type) return;
    if (work.Delay != 0) {
        --work.Delay;
        return;
    }
    if (work.Interval != 0) {
        --work.Interval;
        return;
    }
    if (--work.Loop != 0) return;
    for (const auto& a : animations) {
        if (!a) continue;
        if (a->isPlaying()) a->Stop();
        a->Play();
    }
    work.Loop = loop;
    work.Interval = interval;
}

void OutGameTempoAnimationGroup::OnDestroy() {
    if (auto* manager = OutGameTempoAnimationManager::Instance()) manager->RemoveGroup(this);
}

void OutGameTempoAnimationManager::SetupTempoCallBack() {
    auto* self = Instance();
    auto* sound = AppSoundManager::Instance();
    if (!self || !sound) return;
    if (!self->callback_) {
        Engine::Ref<OutGameTempoAnimationManager> ref(self);
        self->callback_ = AppSoundManager::MakeTempoCallback(
            [ref](Framework::Sound::SoundParameter& p, Framework::Sound::CallBackTiming t) {
                if (ref) ref->OnTempoEvent(p, t);
            });
    }
    // Removing first keeps repeated setups from registering the callback twice.
    sound->RemoveTempoEvent(self->callback_);
    sound->AddTempoEvent(self->callback_);
}

void OutGameTempoAnimationManager::ClearTempCallBack() {
    auto* self = Instance();
    auto* sound = AppSoundManager::Instance();
    if (self && sound && self->callback_) sound->RemoveTempoEvent(self->callback_);
}

void OutGameTempoAnimationManager::SetBPM(double bpm) {
    if (auto* self = Instance()) self->ApplyBPM(bpm);
}

void OutGameTempoAnimationManager::OnTempoEvent(Framework::Sound::SoundParameter&, Framework::Sound::CallBackTiming timing) {
    // Iterates a copy, so a group that joins or leaves the list during the event does not
    // invalidate the loop.
    const auto groups = lists;
    for (const auto& g : groups) {
        if (g) g->UpdateTiming(timing);
    }
}

void OutGameTempoAnimationManager::ApplyBPM(double bpm) {
    currentBPM = bpm;
    // A tempo of 150 over the base of 120 gives 1.25; currentBPM is a double, so the fraction
    // survives.
    speedRate = static_cast<float>(currentBPM / baseBPM);
    for (const auto& g : lists) {
        if (g) g->SetAnimationSpeedScale(speedRate);
    }
}

void OutGameTempoAnimationManager::AddGroup(OutGameTempoAnimationGroup* group) {
    if (!group) return;
    group->SetAnimationSpeedScale(speedRate);
    lists.emplace_back(group);
}

void OutGameTempoAnimationManager::RemoveGroup(OutGameTempoAnimationGroup* group) {
    auto it = std::find_if(lists.begin(), lists.end(), [group](const auto& g) { return g.get() == group; });
    if (it != lists.end()) lists.erase(it);
}

void OutGameTempoAnimationManager::OnDestroy() {
    // ClearTempCallBack finds the manager through Instance(), so it runs before the base class's
    // teardown.
    ClearTempCallBack();
    SingletonComponent::OnDestroy();
}

}  // namespace Ovani::OutGame
