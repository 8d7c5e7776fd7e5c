/*
 * Runs the entrance, resting and loop animations of a view's parts, each through its own setting.
 * The group passes each call to its fixed parts and then its optional ones. Entrances are counted
 * in animationCount_, which WaitInAnimation watches, while delayed loop starts hang on a
 * cancellation token that is replaced by PlayLoop and dropped by StopLoop or destruction.
 * InWithAnimation comes before WaitInAnimation, since a count of 0 ends the wait.
 */
#include "outgame/window/OutGameUITransitionEvent.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"

namespace Ovani::OutGame {

namespace {
void PlayNamed(Engine::Animation* animation, const std::string& name) {
    if (!animation) return;
    // Stops even when the name is empty, so a part without a clip for this phase does not keep
    // playing the previous one.
    animation->Stop();
    if (!name.empty()) animation->Play(name);
}
}  // namespace

void OutGameUITransitionEventAnimation::Initialize() { PlayNamed(animationComponent.get(), initializeAnimationClipName); }

Engine::Task<void> OutGameUITransitionEventAnimation::InWithAnimation() {
    Engine::Animation* animation = animationComponent.get();
    PlayNamed(animation, inAnimationClipName);
    if (!animation || inAnimationClipName.empty()) co_return;
    // The wait is for the entrance clip itself: a loop start still pending from an earlier
    // showing may take the player over meanwhile, and must not hold the entrance open for good.
    // The part's own destruction ends the wait, so nothing is touched once it is gone.
    Engine::Ref<Engine::Animation> clip(animation);
    // A copy, so changing the public field during the wait does not change which clip is awaited.
    const std::string name = inAnimationClipName;
    auto wait = Engine::WaitUntil([clip, name] { return !clip || !clip->IsPlaying(name); }, destroyToken()).Quiet();
    co_await wait;
}

void OutGameUITransitionEventAnimation::In() { PlayNamed(animationComponent.get(), normalAnimationClipName); }

void OutGameUITransitionEventAnimation::PlayLoop() { PlayNamed(animationComponent.get(), loopAnimationClipName); }

void OutGameUITransitionEventAnimation::StopLoop() {
    // A part without a loop clip is left alone, so whatever it is playing goes on.
    if (!loopAnimationClipName.empty() && animationComponent) animationComponent->Stop();
}

// A part added during a pass gets its first call in the next pass; one removed during a pass is
// still called in this one.
template <class F>
void OutGameUITransitionEventGroup::ForEach(F&& f) {
    // The lists are copied: an event may add or remove optional parts while it runs.
    for (const auto& list : {partsEventSettings, optionalPartsEventSettings}) {
        for (const SettingPtr& setting : list) {
            if (setting) f(setting);
        }
    }
}

void OutGameUITransitionEventGroup::Initialize() {
    ForEach([](const SettingPtr& s) {
        if (auto* e = s->OutGameUITransitionEvent()) e->Initialize();
    });
}

void OutGameUITransitionEventGroup::In() {
    ForEach([](const SettingPtr& s) {
        if (auto* e = s->OutGameUITransitionEvent()) e->In();
    });
}

void OutGameUITransitionEventGroup::InWithAnimation(bool isInEventSyncWindowAnim) {
    ForEach([&](const SettingPtr& s) {
        // Only settings whose sync flag equals the argument start here, so covering every part
        // takes one call with true and one with false.
        if (s->IsInEventSyncWindowAnim() == isInEventSyncWindowAnim) RunEntrance(s).Forget("[OutGame] entrance: ");
    });
}

Engine::Task<void> OutGameUITransitionEventGroup::RunEntrance(SettingPtr setting) {
    Engine::Ref<OutGameUITransitionEventGroup> self(this);
    // Counted before the delay, so a part with an InDelay of 0.5 holds WaitInAnimation open during
    // its delay as well as its clip.
    ++animationCount_;
    // Ends with the view: a destroyed view's parts are never touched again.
    Engine::CancellationToken gone = destroyToken();
    if (setting->InDelay() > 0.0f) {
        auto delay = Engine::Delay(setting->InDelay(), false, gone).Quiet();
        co_await delay;
    }
    if (!self) co_return;
    if (!gone.IsCancellationRequested()) {
        if (auto* e = setting->OutGameUITransitionEvent()) {
            Engine::Task<void> entrance = e->InWithAnimation();
            co_await entrance.Quiet();
        }
    }
    // Reached even when the entrance was skipped for cancellation, so the count returns to 0 while
    // the group still exists.
    if (self) --animationCount_;
}

Engine::Task<void> OutGameUITransitionEventGroup::WaitInAnimation() {
    Engine::Ref<OutGameUITransitionEventGroup> self(this);
    // Waits for all running entrances, whichever value of the sync flag started them.
    auto wait = Engine::WaitUntil([self] { return !self || self->animationCount_ == 0; }, destroyToken()).Quiet();
    co_await wait;
}

void OutGameUITransitionEventGroup::DropToken() {
    if (cancellationTokenSource_) cancellationTokenSource_->Cancel();
    cancellationTokenSource_.reset();
}

void OutGameUITransitionEventGroup::PlayLoop() {
    // Cancels loop starts still in their delay from an earlier call, so one part does not get two
    // starts.
    DropToken();
    cancellationTokenSource_ = std::make_unique<Engine::CancellationTokenSource>();
    const Engine::CancellationToken token = cancellationTokenSource_->Token();
    ForEach([&](const SettingPtr& s) { RunLoop(s, token).Forget("[OutGame] loop: "); });
}

Engine::Task<void> OutGameUITransitionEventGroup::RunLoop(SettingPtr setting, Engine::CancellationToken token) {
    if (setting->LoopDelay() > 0.0f) {
        auto delay = Engine::Delay(setting->LoopDelay(), false, token).Quiet();
        co_await delay;
        // The token guards only the delay. A loop that has already started is ended by StopLoop on
        // the part itself.
        if (token.IsCancellationRequested()) co_return;
    }
    if (auto* e = setting->OutGameUITransitionEvent()) e->PlayLoop();
}

void OutGameUITransitionEventGroup::StopLoop() {
    // Pending starts are cancelled before the running loops are stopped; otherwise a delayed part
    // could begin looping afterwards.
    DropToken();
    ForEach([](const SettingPtr& s) {
        if (auto* e = s->OutGameUITransitionEvent()) e->StopLoop();
    });
}

void OutGameUITransitionEventGroup::AddOptionalPartsEventSetting(const SettingPtr& setting) {
    // The same setting is kept once, since a duplicate would receive every event twice.
    if (std::find(optionalPartsEventSettings.begin(), optionalPartsEventSettings.end(), setting) ==
        optionalPartsEventSettings.end()) {
        optionalPartsEventSettings.push_back(setting);
    }
}

void OutGameUITransitionEventGroup::RemoveOptionalPartsEventSetting(const SettingPtr& setting) {
    auto it = std::find(optionalPartsEventSettings.begin(), optionalPartsEventSettings.end(), setting);
    if (it != optionalPartsEventSettings.end()) optionalPartsEventSettings.erase(it);
}

// Ends delayed loop starts along with the group; entrances watch destroyToken() instead.
void OutGameUITransitionEventGroup::OnDestroy() { DropToken(); }

}  // namespace Ovani::OutGame
