#pragma once
// Animator stand-in: a controller's clips with their lengths, the state being played and its
// normalised time on the scaled clock. No poses are computed.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/core/Object.h"

namespace Engine {

class AnimationClip : public Object {
public:
    explicit AnimationClip(std::string name = {}, float length = 1.0f, bool loop = false)
        : Object(std::move(name)), length(length), isLooping(loop) {}
    float length;
    bool isLooping;
};

class RuntimeAnimatorController : public Object {
public:
    // A state per clip, named as its clip; the first is the default state.
    std::vector<std::shared_ptr<AnimationClip>> animationClips;
};

struct AnimatorStateInfo {
    std::string name;
    float length = 0.0f;
    float normalizedTime = 0.0f;
    bool loop = false;
    bool IsName(const std::string& n) const { return name == n; }
};

class Animator : public Component {
public:
    std::shared_ptr<RuntimeAnimatorController> runtimeAnimatorController;
    float speed = 1.0f;

    // Plays the state named `state` from `normalizedTime`; an unknown name plays nothing.
    void Play(const std::string& state, int layer = -1, float normalizedTime = 0.0f);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    void Advance(float seconds);

    void OnEnable() override;
    void Update() override;
    std::unique_ptr<Component> Clone(CloneContext& ctx) const override { return ctx.Copy(*this); }

private:
    std::shared_ptr<AnimationClip> current_;
    float time_ = 0.0f;
};

}  // namespace Engine
