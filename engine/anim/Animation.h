#pragma once
// The legacy clip player: named states over clips, played on the scaled clock. A clip that runs
// once stops at its length and rewinds (so "wait until it no longer plays" ends); a looping clip
// plays on; a cross-fade brings the new state's weight to 1 over its length and stops the others
// when it is over. An unknown or empty name plays nothing. Clip events are sent once as their time
// passes, and property tracks set their values in the subtree each step (and on Sample).
// With no state playing it leaves the frame's pass: a Play, a CrossFade, its enabling or a
// state handed out to be changed wakes it.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"

namespace Engine {

class AnimationState {
public:
    const std::string& name() const { return name_; }
    const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
    float length() const { return clip_ ? clip_->length : 0.0f; }
    float time = 0;
    float speed = 1;
    float weight = 0;
    bool enabled = false;
    WrapMode wrapMode = WrapMode::Default;
    float normalizedTime() const { return length() > 0 ? time / length() : 0.0f; }
    void set_normalizedTime(float t) { time = t * length(); }
    // The wrap mode in force: the state's, else the player's, else the clip's.
    WrapMode effectiveWrapMode(WrapMode playerMode) const;

private:
    friend class Animation;
    std::string name_;
    std::shared_ptr<AnimationClip> clip_;
    float fadeTarget_ = -1;  // < 0: no fade
    float fadeSpeed_ = 0;
    bool stopWhenFaded_ = false;
    bool fresh_ = false;
};

class Animation : public Component {
public:
    // The default clip, and the others the editor put in the list.
    std::shared_ptr<AnimationClip> clip;
    std::vector<std::shared_ptr<AnimationClip>> clips;
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;

    bool isPlaying() const;
    bool IsPlaying(const std::string& name) const;
    // False when there is no such clip.
    bool Play();
    bool Play(const std::string& name);
    void CrossFade(const std::string& name, float fadeLength = 0.3f);
    // Stops every state and rewinds it.
    void Stop();
    void Stop(const std::string& name);
    void Rewind();
    // Applies the tracks of the playing states at their current times, now.
    void Sample();
    void AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name);
    void RemoveClip(const std::string& name);
    AnimationClip* GetClip(const std::string& name) const;
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    // A state handed out may be changed (enabled, moved): the player steps again from the next
    // frame on, until it finds nothing playing.
    AnimationState* state(const std::string& name) const;
    AnimationState* operator[](const std::string& name) const { return state(name); }

    void Advance(float seconds);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    std::unique_ptr<Component> Clone(CloneContext& ctx) const override;

private:
    void EnsureStates();
    // The state of that name, for reading or for this player's own changes.
    AnimationState* Find(const std::string& name) const;
    void StopState(AnimationState& s);
    std::vector<std::shared_ptr<AnimationState>> states_;  // shared only so that the copy constructor exists
    bool statesMade_ = false;
};

}  // namespace Engine
