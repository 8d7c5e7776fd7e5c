/*
 * Steps a set of named states over clips, each with its own time, weight and fade, and writes the
 * clips' tracks into the object's subtree. Play and CrossFade only set state fields; the movement
 * happens in Advance, which Update calls with the frame's delta time. For each playing state
 * Advance moves the time, fires events, moves the fade, then poses or stops it. States are made
 * lazily from the editor's clips, so lookups by name go through Find, which fills in the missing
 * ones first.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "engine/loop/FrameClock.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

WrapMode AnimationState::effectiveWrapMode(WrapMode playerMode) const {
    if (wrapMode != WrapMode::Default) return wrapMode;
    if (playerMode != WrapMode::Default) return playerMode;
    return clip_ ? clip_->effectiveWrapMode() : WrapMode::Once;
}

void Animation::EnsureStates() {
    // The editor's clips (the default one and the list) get a state each, also when they are set
    // after the component woke.
    auto has = [&](const std::shared_ptr<AnimationClip>& c) {
        return std::any_of(states_.begin(), states_.end(), [&](const auto& s) { return s->clip() == c; });
    };
    auto add = [&](const std::shared_ptr<AnimationClip>& c) {
        if (!c || has(c) || c->name().empty()) return;
        // A name already taken keeps its first state, since lookups go by name and a second one
        // would never be found.
        for (const auto& s : states_)
            if (s->name() == c->name()) return;
        auto s = std::make_shared<AnimationState>();
        s->name_ = c->name();
        s->clip_ = c;
        states_.push_back(std::move(s));
    };
    add(clip);
    for (const auto& c : clips) add(c);
    statesMade_ = true;
}

void Animation::Awake() { EnsureStates(); }

void Animation::OnEnable() {
    WakeSteps();
    EnsureStates();
    if (playAutomatically && clip) Play();
}

// For a known name only the clip is swapped: the state keeps its time, weight and whether it
// plays, and pointers to it stay good.
void Animation::AddClip(std::shared_ptr<AnimationClip> c, const std::string& name) {
    if (!c || name.empty()) return;
    if (AnimationState* s = Find(name)) {
        s->clip_ = std::move(c);
        return;
    }
    auto s = std::make_shared<AnimationState>();
    s->name_ = name;
    s->clip_ = std::move(c);
    states_.push_back(std::move(s));
}

void Animation::RemoveClip(const std::string& name) {
    std::erase_if(states_, [&](const auto& s) { return s->name() == name; });
}

// Const to callers, yet it may add states for clips set since the last call, hence the cast. The
// list owns the result.
AnimationState* Animation::Find(const std::string& name) const {
    const_cast<Animation*>(this)->EnsureStates();
    for (const auto& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

AnimationState* Animation::state(const std::string& name) const {
    AnimationState* s = Find(name);
    if (s) const_cast<Animation*>(this)->WakeSteps();
    return s;
}

AnimationClip* Animation::GetClip(const std::string& name) const {
    AnimationState* s = Find(name);
    return s ? s->clip().get() : nullptr;
}

// Goes by enabled alone, so a state at weight 0, such as one just starting to fade in, counts as
// playing.
bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

bool Animation::IsPlaying(const std::string& name) const {
    AnimationState* s = Find(name);
    return s && s->enabled;
}

bool Animation::Play() { return clip ? Play(clip->name()) : false; }

// Cuts over at once: the other states stop and any fade of the target ends at full weight. A
// target already playing goes on from its present time instead of restarting.
bool Animation::Play(const std::string& name) {
    AnimationState* target = name.empty() ? nullptr : Find(name);
    if (!target) return false;
    WakeSteps();
    for (auto& s : states_)
        if (s.get() != target && s->enabled) StopState(*s);
    if (!target->enabled) {
        // Backward play starts at the end: a clip of length 2 at speed -1 begins at 2 and counts
        // down.
        target->time = target->speed < 0 ? target->length() : 0;
        target->fresh_ = true;
    }
    target->enabled = true;
    target->weight = 1;
    target->fadeTarget_ = -1;
    return true;
}

void Animation::CrossFade(const std::string& name, float fadeLength) {
    AnimationState* target = name.empty() ? nullptr : Find(name);
    if (!target) return;
    WakeSteps();
    // A fade of no length would divide by zero below, so it becomes a plain cut.
    if (fadeLength <= 0) {
        Play(name);
        return;
    }
    // A target already playing keeps its time and weight and fades up from there, so crossing back
    // to a clip that is fading out makes no jump.
    if (!target->enabled) {
        target->time = 0;
        target->weight = 0;
        target->enabled = true;
        target->fresh_ = true;
    }
    target->fadeTarget_ = 1;
    target->fadeSpeed_ = 1.0f / fadeLength;
    target->stopWhenFaded_ = false;
    for (auto& s : states_) {
        if (s.get() == target || !s->enabled) continue;
        // The others fade at the same rate per second, so one that begins below full weight
        // reaches 0, and stops, sooner than the target reaches 1.
        s->fadeTarget_ = 0;
        s->fadeSpeed_ = 1.0f / fadeLength;
        s->stopWhenFaded_ = true;
    }
}

void Animation::StopState(AnimationState& s) {
    s.enabled = false;
    s.time = 0;
    s.weight = 0;
    // Ends a running fade too, so a later start does not inherit it.
    s.fadeTarget_ = -1;
}

void Animation::Stop() {
    for (auto& s : states_) StopState(*s);
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = Find(name)) StopState(*s);
}

// Moves the times only: playing states go on playing, at the weights they had.
void Animation::Rewind() {
    for (auto& s : states_) s->time = 0;
}

// Moves no time and fires no events. The weight is not passed to the clip: it decides only whether
// a state is applied, and states are applied in list order.
void Animation::Sample() {
    for (auto& s : states_) {
        if (!s->enabled || !s->clip() || s->weight == 0.0f) continue;
        float t = s->time;
        if (s->effectiveWrapMode(wrapMode) == WrapMode::Loop && s->length() > 0) t = std::fmod(t, s->length());
        s->clip()->SampleAnimation(sceneObject(), t);
    }
}

void Animation::Advance(float seconds) {
    // Most players stand idle most frames: with no state playing there is nothing to step.
    const auto first = std::find_if(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
    if (first == states_.end()) return;
    // States are stepped from a copy of the list: an event may play or stop another clip. The
    // copy sits on the stack while it is short (an object plays few clips at once), so a frame
    // of animation makes no allocation.
    constexpr size_t kOnStack = 8;
    std::array<AnimationState*, kOnStack> few;
    std::vector<AnimationState*> many;
    size_t count = 0;
    for (auto it = first; it != states_.end(); ++it) {
        const auto& s = *it;
        if (!s->enabled) continue;
        if (count < kOnStack) {
            few[count] = s.get();
        } else {
            // The ninth playing state moves the first eight over to the vector, which then holds
            // them all in order.
            if (many.empty()) many.assign(few.begin(), few.end());
            many.push_back(s.get());
        }
        ++count;
    }
    const std::span<AnimationState* const> playing =
        count <= kOnStack ? std::span<AnimationState* const>(few.data(), count) : std::span<AnimationState* const>(many);
    for (AnimationState* s : playing) {
        // An event of a state stepped earlier in this pass may have stopped this one.
        if (!s->enabled) continue;
        const float len = s->length();
        const WrapMode mode = s->effectiveWrapMode(wrapMode);
        const float before = s->time;
        // The time is not wrapped here: a looping state's time grows past the length, and only the
        // sampling time below is folded back.
        s->time += seconds * s->speed;
        const bool loops = mode == WrapMode::Loop || mode == WrapMode::PingPong;
        if (s->clip()) s->clip()->FireEvents(sceneObject(), before, s->time, s->fresh_, loops);
        s->fresh_ = false;
        if (!s->enabled) continue;  // an event stopped it
        if (s->fadeTarget_ >= 0) {
            // With a fade length of 0.5 the speed is 2 a second, so a step of 0.1 seconds moves
            // the weight by 0.2. The min and max land exactly on the target, which the equality
            // test below relies on.
            const float step = s->fadeSpeed_ * seconds;
            if (s->weight < s->fadeTarget_) {
                s->weight = std::min(s->fadeTarget_, s->weight + step);
            } else {
                s->weight = std::max(s->fadeTarget_, s->weight - step);
            }
            if (s->weight == s->fadeTarget_) {
                s->fadeTarget_ = -1;
                if (s->stopWhenFaded_) {
                    StopState(*s);
                    continue;
                }
            }
        }
        // A state at no weight adds nothing to the pose: its time, events and end go on, but its
        // tracks are not applied (they would overwrite the poses of the states that count).
        const bool poses = s->clip() && s->weight != 0.0f;
        float sampleAt = s->time;
        // A state that runs once ends here: with length 1, a step from 0.95 to 1.05 applies the
        // pose at 1, not past it, and then stops and rewinds the state.
        if (!loops && mode != WrapMode::ClampForever && s->time >= len) {
            if (poses) s->clip()->SampleAnimation(sceneObject(), len);
            StopState(*s);
            continue;
        }
        if (mode == WrapMode::ClampForever) sampleAt = std::min(s->time, len);
        if (mode == WrapMode::Loop && len > 0) sampleAt = std::fmod(s->time, len);
        if (mode == WrapMode::PingPong && len > 0) {
            // Folds the time into a there-and-back lap of twice the length: with length 2, time 3
            // gives 4 - 3 = 1 on the way back, and time 5 gives lap 1 on the way out.
            const float lap = std::fmod(s->time, 2 * len);
            sampleAt = lap <= len ? lap : 2 * len - lap;
        }
        if (poses) s->clip()->SampleAnimation(sceneObject(), sampleAt);
    }
}

void Animation::Update() {
    Advance(Time::deltaTime());
    // With nothing playing every further frame would step nothing.
    if (!isPlaying()) SleepSteps();
}

std::unique_ptr<Component> Animation::Clone(CloneContext& ctx) const {
    auto copy = ctx.Copy(*this);
    // The copied list points at the original's states, so keeping it would let two players move
    // the same times and weights. The copy makes its own from its clips when first needed.
    copy->states_.clear();
    copy->statesMade_ = false;
    // The clip list of the copy names what the original holds, added at run time too.
    for (const auto& s : states_) {
        if (s->clip() && s->clip() != clip &&
            std::find(copy->clips.begin(), copy->clips.end(), s->clip()) == copy->clips.end())
            copy->clips.push_back(s->clip());
    }
    return copy;
}

}  // namespace Engine
