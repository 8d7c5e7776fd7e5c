#pragma once
// Animation data and the state-machine animator stand-in. Clips carry a length, a wrap mode,
// events at times and property tracks that set values in the animated subtree; no poses are
// computed. The animator plays one state per clip of its controller on the scaled clock, with
// parameters (float, int, bool, trigger) and transitions on them, and sends each clip event once
// as its time passes, to the components of its object that receive animation events.
// An animator with no state or a finished one-shot state leaves the frame's pass: a parameter
// write, a Play, its enabling or a new controller wakes it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/scene/Component.h"

namespace Engine {


struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

// A component that wants the animation events of its object.
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& e) = 0;
};
// Sends an event to every receiver on the node.
void SendAnimationEvent(SceneObject* node, const AnimationEvent& e);

// A curve applied to a node found by path below the animated object ("" is that object).
struct AnimationTrack {
    std::string path;
    std::string property;  // for reading back; the setter does the work
    AnimationCurve curve;
    std::function<void(SceneObject& target, float value)> apply;
};

class AnimationClip : public Object {
public:
    explicit AnimationClip(std::string name = {}, float length = 1.0f, bool loop = false)
        : Object(std::move(name)), length(length), isLooping(loop) {}
    float length;
    bool isLooping;
    float frameRate = 60.0f;
    WrapMode wrapMode = WrapMode::Default;
    std::vector<AnimationEvent> events;
    std::vector<AnimationTrack> tracks;

    void AddEvent(AnimationEvent e) { events.push_back(std::move(e)); }
    void AddEvent(float time, std::string functionName) {
        AnimationEvent e;
        e.time = time;
        e.functionName = std::move(functionName);
        events.push_back(std::move(e));
    }
    // The wrap mode that applies when the player does not set one.
    WrapMode effectiveWrapMode() const {
        if (wrapMode != WrapMode::Default) return wrapMode;
        return isLooping ? WrapMode::Loop : WrapMode::Once;
    }
    // Applies the tracks at a time to the subtree of root.
    void SampleAnimation(SceneObject* root, float time) const;
    // Sends, in time order, the events in the span (from, to] of clip time (from inclusive
    // when fromInclusive), going round the clip when `to` passes its length on a loop.
    void FireEvents(SceneObject* node, float from, float to, bool fromInclusive, bool loop) const;
};

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Trigger;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
    int nameHash() const;
    static AnimatorControllerParameter Make(std::string name, AnimatorControllerParameterType type) {
        AnimatorControllerParameter p;
        p.name = std::move(name);
        p.type = type;
        return p;
    }
};

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorStateTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    // Only once the source state's clip has reached this normalised time.
    bool hasExitTime = false;
    float exitTime = 1.0f;
};

class RuntimeAnimatorController : public Object {
public:
    // A state per clip, named as its clip; the first is the default state.
    std::vector<std::shared_ptr<AnimationClip>> animationClips;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorStateTransition> transitions;
};

struct AnimatorStateInfo {
    std::string name;
    float length = 0.0f;
    float normalizedTime = 0.0f;
    bool loop = false;
    float speed = 1.0f;
    int shortNameHash = 0;
    bool IsName(const std::string& n) const { return name == n; }
};

class Animator : public Component {
public:
    const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const { return controller_; }
    // A new controller starts over: its parameters at their defaults and, on an enabled
    // animator, its default state, from the next step on (also when it was asleep).
    void set_runtimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller);
    float speed = 1.0f;

    // A stable 32-bit hash of a state or parameter name.
    static int StringToHash(const std::string& name);

    // Plays the state named `state` from `normalizedTime`; an unknown name plays nothing.
    void Play(const std::string& state, int layer = -1, float normalizedTime = 0.0f);
    void Play(int stateHash, int layer = -1, float normalizedTime = 0.0f);
    bool HasState(int layer, int stateHash) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    // The current state has a clip that has not reached its end (looping clips always play).
    bool IsPlayingState() const;
    void Advance(float seconds);

    // --- parameters ---
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    int parameterCount() const;
    const std::vector<AnimatorControllerParameter>& parameters() const;
    // Every SetTrigger in order, for tests and screens that only need to know what was asked.
    const std::vector<std::string>& triggerLog() const { return triggerLog_; }

    void OnEnable() override;
    void Update() override;
    std::unique_ptr<Component> Clone(CloneContext& ctx) const override;

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    const AnimatorControllerParameter* Find(const std::string& name) const;
    Value& ValueOf(const std::string& name);
    void TakeTransitions();
    bool Met(const AnimatorCondition& c) const;
    std::shared_ptr<RuntimeAnimatorController> controller_;
    std::shared_ptr<AnimationClip> current_;
    float time_ = 0.0f;
    bool fresh_ = false;
    std::vector<std::pair<std::string, Value>> values_;
    std::vector<std::string> triggerLog_;
};

}  // namespace Engine
