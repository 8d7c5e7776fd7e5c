/*
 * Plays clips on a clock and writes their curve values into a scene subtree. Update feeds frame
 * time to Advance, which tests transitions, moves the clip time, sends the events passed, samples
 * the tracks and tests transitions again. Parameter values sit in a table filled on first use from
 * the controller's defaults, and conditions read them from there. Parameter writes, Play, enabling
 * and a controller change wake the component, which Update puts to sleep once nothing would move.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/NameHash.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

void SendAnimationEvent(SceneObject* node, const AnimationEvent& e) {
    if (!node) return;
    for (size_t i = 0; i < node->componentCount(); ++i) {
        Component* c = node->GetComponentAt(i);
        if (!c->isActiveAndEnabled()) continue;
        if (auto* r = dynamic_cast<IAnimationEventReceiver*>(c)) RunLogged([&] { r->OnAnimationEvent(e); }, "animation event");
    }
}

void AnimationClip::SampleAnimation(SceneObject* root, float time) const {
    if (!root) return;
    for (const AnimationTrack& t : tracks) {
        SceneObject* target = t.path.empty() ? root : root->FindChild(t.path);
        if (target && t.apply) t.apply(*target, t.curve.Evaluate(time));
    }
}

void AnimationClip::FireEvents(SceneObject* node, float from, float to, bool fromInclusive, bool loop) const {
    if (events.empty() || to < from) return;
    std::vector<const AnimationEvent*> sorted;
    for (const AnimationEvent& e : events) sorted.push_back(&e);
    std::stable_sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->time < b->time; });
    auto span = [&](float a, float b, bool inclusive) {
        for (const AnimationEvent* e : sorted) {
            if ((inclusive ? e->time >= a : e->time > a) && e->time <= b) SendAnimationEvent(node, *e);
        }
    };
    if (!loop || length <= 0) {
        // A one-shot span stops at the clip's end: with length 2, a step from 1.8 to 2.5 sends
        // what lies between 1.8 and 2, and an event placed after 2 is not sent.
        span(from, std::min(to, std::max(length, 0.0f)), fromInclusive);
        return;
    }
    // Lap by lap; an event at the very end and one at the start of the next lap are both sent.
    float a = from;
    bool inclusive = fromInclusive;
    int guard = 0;
    // With length 1, a step from 0.8 to 2.3 runs as 0.8 to 1, the events at 0, 0 to 1, the events
    // at 0, then 0 to 0.3. The guard ends a call after 1000 laps, so a tiny clip under a huge step
    // cannot hold up the frame.
    while (to > a && guard++ < 1000) {
        const float lapStart = std::floor(a / length) * length;
        const float lapEnd = lapStart + length;
        const float b = std::min(to, lapEnd);
        span(a - lapStart, b - lapStart, inclusive);
        a = b;
        // Later laps open exclusively, as their events at 0 are sent by the loop below and would
        // otherwise go out twice.
        inclusive = false;
        if (b == lapEnd && to > lapEnd) {
            // The start of the next lap.
            for (const AnimationEvent* e : sorted)
                if (e->time == 0.0f) SendAnimationEvent(node, *e);
        }
    }
}

int AnimatorControllerParameter::nameHash() const { return Animator::StringToHash(name); }

int Animator::StringToHash(const std::string& name) { return NameHash(name); }

void Animator::set_runtimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller) {
    if (controller == controller_) return;
    controller_ = std::move(controller);
    current_.reset();
    time_ = 0.0f;
    fresh_ = false;
    values_.clear();
    WakeSteps();
    // A disabled animator is left with no state here; OnEnable then starts the default one.
    if (isActiveAndEnabled() && controller_ && !controller_->animationClips.empty() && controller_->animationClips[0])
        Play(controller_->animationClips[0]->name());
}

void Animator::Play(const std::string& state, int /*layer*/, float normalizedTime) {
    if (!controller_) return;
    for (const auto& clip : controller_->animationClips) {
        if (clip && clip->name() == state) {
            current_ = clip;
            time_ = normalizedTime * clip->length;
            // Makes the next Advance include events lying exactly on the start time, and keeps
            // Update from sleeping before that step.
            fresh_ = true;
            WakeSteps();
            return;
        }
    }
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    if (!controller_) return;
    for (const auto& clip : controller_->animationClips) {
        if (clip && StringToHash(clip->name()) == stateHash) {
            Play(clip->name(), layer, normalizedTime);
            return;
        }
    }
}

bool Animator::HasState(int /*layer*/, int stateHash) const {
    if (!controller_) return false;
    return std::any_of(controller_->animationClips.begin(), controller_->animationClips.end(),
                       [&](const auto& c) { return c && StringToHash(c->name()) == stateHash; });
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int /*layer*/) const {
    AnimatorStateInfo info;
    if (!current_) return info;
    info.name = current_->name();
    info.length = current_->length;
    info.loop = current_->isLooping;
    info.speed = speed;
    info.shortNameHash = StringToHash(info.name);
    // Time on a looping clip is not wrapped, so time 5 on length 2 gives 2.5, two laps and a half.
    // A clip of no length counts as finished.
    info.normalizedTime = current_->length > 0.0f ? time_ / current_->length : 1.0f;
    return info;
}

bool Animator::IsPlayingState() const {
    if (!current_) return false;
    return current_->isLooping || time_ < current_->length;
}

void Animator::Advance(float seconds) {
    // Tested before time moves, so a parameter set since the last step can start its new state in
    // this one.
    TakeTransitions();
    if (!current_) return;
    const float before = time_;
    time_ += seconds * speed;
    // A one-shot is held exactly at its length, which IsPlayingState and Update compare against to
    // see that it has finished.
    if (!current_->isLooping && time_ > current_->length) time_ = current_->length;
    current_->FireEvents(sceneObject(), before, time_, fresh_, current_->isLooping);
    fresh_ = false;
    // Only the sampled time is wrapped; time_ runs on so that FireEvents can tell which laps were
    // crossed.
    current_->SampleAnimation(sceneObject(), current_->isLooping && current_->length > 0
                                                 ? std::fmod(time_, current_->length)
                                                 : time_);
    // Tested again so that a clip which has just met its exit time hands over at once; the new
    // state is first sampled by the next Advance.
    TakeTransitions();
}

const AnimatorControllerParameter* Animator::Find(const std::string& name) const {
    if (!controller_) return nullptr;
    for (const auto& p : controller_->parameters)
        if (p.name == name) return &p;
    return nullptr;
}

// Adds an entry on first use, also for a name the controller lacks, which then starts at zero and
// false. The reference holds until another entry is added, since the vector may then move.
Animator::Value& Animator::ValueOf(const std::string& name) {
    for (auto& [n, v] : values_)
        if (n == name) return v;
    Value v;
    if (const auto* p = Find(name)) {
        v.f = p->defaultFloat;
        v.i = p->defaultInt;
        v.b = p->defaultBool;
    }
    values_.push_back({name, v});
    return values_.back().second;
}

void Animator::SetTrigger(const std::string& name) {
    triggerLog_.push_back(name);
    ValueOf(name).b = true;
    WakeSteps();
}
void Animator::ResetTrigger(const std::string& name) {
    ValueOf(name).b = false;
    WakeSteps();
}
void Animator::SetBool(const std::string& name, bool value) {
    ValueOf(name).b = value;
    WakeSteps();
}
bool Animator::GetBool(const std::string& name) const { return const_cast<Animator*>(this)->ValueOf(name).b; }
void Animator::SetFloat(const std::string& name, float value) {
    ValueOf(name).f = value;
    WakeSteps();
}
float Animator::GetFloat(const std::string& name) const { return const_cast<Animator*>(this)->ValueOf(name).f; }
void Animator::SetInteger(const std::string& name, int value) {
    ValueOf(name).i = value;
    WakeSteps();
}
int Animator::GetInteger(const std::string& name) const { return const_cast<Animator*>(this)->ValueOf(name).i; }

int Animator::parameterCount() const { return static_cast<int>(parameters().size()); }
const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
    static const std::vector<AnimatorControllerParameter> kNone;
    return controller_ ? controller_->parameters : kNone;
}

bool Animator::Met(const AnimatorCondition& c) const {
    const auto* p = Find(c.parameter);
    Value v = const_cast<Animator*>(this)->ValueOf(c.parameter);
    const float number = p && p->type == AnimatorControllerParameterType::Int ? static_cast<float>(v.i) : v.f;
    switch (c.mode) {
        case AnimatorConditionMode::If:
            return v.b;
        case AnimatorConditionMode::IfNot:
            return !v.b;
        case AnimatorConditionMode::Greater:
            return number > c.threshold;
        case AnimatorConditionMode::Less:
            return number < c.threshold;
        case AnimatorConditionMode::Equals:
            return number == c.threshold;
        case AnimatorConditionMode::NotEqual:
            return number != c.threshold;
    }
    return false;
}

void Animator::TakeTransitions() {
    if (!controller_) return;
    for (const auto& t : controller_->transitions) {
        if (!t.from.empty() && (!current_ || current_->name() != t.from)) continue;
        // Without this, an any-state transition whose bool stays true would restart its own target
        // at every step. A transition that names its state in from may still lead back to it.
        if (current_ && t.to == current_->name() && t.from.empty()) continue;
        // With no current state the normalised time is 0, so a positive exit time blocks the
        // transition.
        if (t.hasExitTime && GetCurrentAnimatorStateInfo().normalizedTime < t.exitTime) continue;
        if (!std::all_of(t.conditions.begin(), t.conditions.end(), [&](const AnimatorCondition& c) { return Met(c); }))
            continue;
        // A trigger is used up by the transition it fires.
        for (const auto& c : t.conditions) {
            const auto* p = Find(c.parameter);
            if (p && p->type == AnimatorControllerParameterType::Trigger) ValueOf(c.parameter).b = false;
        }
        Play(t.to);
        // One transition per call: the first in list order that passes wins.
        return;
    }
}

void Animator::OnEnable() {
    WakeSteps();
    if (!current_ && controller_ && !controller_->animationClips.empty() &&
        controller_->animationClips[0])
        Play(controller_->animationClips[0]->name());
}

void Animator::Update() {
    Advance(Time::deltaTime());
    // With no state, or a finished one-shot state, and no transition taken, every further frame
    // would sample the same values and test the same conditions: it sleeps until a parameter, a
    // state or its enabling changes.
    if (!fresh_ && (!current_ || (!current_->isLooping && time_ >= current_->length))) SleepSteps();
}

std::unique_ptr<Component> Animator::Clone(CloneContext& ctx) const {
    auto copy = ctx.Copy(*this);
    copy->triggerLog_.clear();
    return copy;
}

}  // namespace Engine
