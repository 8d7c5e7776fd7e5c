#pragma once
// SimpleAnimator: plays clips on an object by name (or name hash) without a state machine. It
// owns a small playable graph: a two-input layer mixer whose input i carries layer i (layer 1 may
// be limited by a body mask), each layer a two-input mixer cross-fading from its previous clip
// (input 1) to its current one (input 0). A blended play fades linearly on the scaled clock;
// stopping layer 1 with a blend fades it into layer 0's pose and empties it in the frame after
// the fade ends. Each layer reports clip starts, ends (once per non-looping clip) and wraps
// (every time a looping clip comes round).
//
// The graph advances with the scaled frame time after Update, or only through AddTime in manual
// mode; the layers read their clips' times once per frame in the animator's Update. Unknown clip
// names and hashes play nothing and log a warning. Clip names are hashed with one stable 32-bit
// hash (StringToHash) and the hashes never leave the process.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationPlayables.h"
#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/RecycledFrames.h"
#include "engine/scene/Component.h"

namespace Engine {

class SimpleAnimator;

class AnimationLayer {
    // What the per-frame read touches, side by side at the front of the layer.
    AnimationClipPlayable currentPlayable_;
    AnimationGraphNodes* nodes_;  // the graph's node table, for the per-frame read
    float currentTime_ = 0.0f;
    int index_;

public:
    using LayerEvent = Event<void(int, AnimationLayer&)>;

    AnimationLayer(int index, PlayableGraph& graph);

    // Every play on this layer, every end of a non-looping clip, every wrap of a looping one.
    LayerEvent OnStartEvent;
    LayerEvent OnStopEvent;
    LayerEvent OnLoopEvent;

    void Play(const std::shared_ptr<AnimationClip>& clip, float blendTime, float startFrameRate);
    // Empties the layer: both clips leave the mixer and the current one becomes an empty clip.
    void Stop();
    // Reads the current clip's time; wraps a looping clip, holds a finished one at its end.
    void Update();
    void ReconnectPlayables(const std::shared_ptr<AnimationClip>& clip);
    void DisconnectPlayables();

    bool IsPlaying() const;
    bool IsPlayFinish() const;
    float GetDuration() const;
    float GetPlaySpeed() const;
    void SetPlaySpeed(float rate);
    void SetTime(float seconds);
    // The play state of the current clip (0 when there is none).
    int GetState() const;
    float GetNormalizedTime() const;
    void Pause() { isPaused_ = true; }
    void Resume() { isPaused_ = false; }

    const std::shared_ptr<AnimationClip>& CurrentAnimationClip() const { return currentAnimationClip_; }
    const AnimationMixerPlayable& Mixer() const { return mixer_; }
    const AnimationClipPlayable& CurrentPlayable() const { return currentPlayable_; }
    const AnimationClipPlayable& PrePlayable() const { return prePlayable_; }
    int Index() const { return index_; }
    float CurrentTime() const { return currentTime_; }
    bool IsPaused() const { return isPaused_; }
    const std::string& AnimationName() const {
        static const std::string kNone;
        return namedClip_ ? namedClip_->name() : kNone;
    }
    int AnimationNameHash() const { return animationNameHash_; }

private:
    friend class SimpleAnimator;
    // The current clip's node, when it holds a clip.
    AnimationGraphNodes::Node* CurrentNode() const {
        AnimationGraphNodes::Node* n = nodes_->Get(currentPlayable_);
        return n && n->clip ? n : nullptr;
    }
    // The same, for a read of what the graph's advance never changes (its length, speed, state).
    const AnimationGraphNodes::Node* PeekCurrentNode() const {
        const AnimationGraphNodes::Node* n = nodes_->Peek(currentPlayable_);
        return n && n->clip ? n : nullptr;
    }

    std::shared_ptr<AnimationClip> currentAnimationClip_;
    AnimationClipPlayable prePlayable_;
    AnimationMixerPlayable mixer_;
    PlayableGraph* graph_;
    bool isPaused_ = false;
    // The clip last asked for by name or hash, whose name is the layer's: held, not copied, so that
    // a play makes no allocation.
    std::shared_ptr<AnimationClip> namedClip_;
    int animationNameHash_ = 0;
};

class SimpleAnimator : public Component {
public:
    static constexpr int kLayerCount = 2;

    SimpleAnimator() = default;
    // A copy takes the editor's settings and builds its own graph when it wakes.
    SimpleAnimator(const SimpleAnimator& other);
    ~SimpleAnimator() override;

    // Set in the editor.
    bool playOnAwake = false;
    std::shared_ptr<AvatarMask> avatarMask;
    // On recycled storage: every pooled body of every wave makes its own list.
    RecycledFrames::Vector<std::shared_ptr<AnimationClip>> clipList;

    static int StringToHash(const std::string& name) { return Animator::StringToHash(name); }

    // Plays the first clip of that name (or the clip of that hash) on layer 0 or 1, cross-fading
    // over blendTime seconds, from startFrameRate of its length.
    void Play(int layerIndex, const std::string& clipName, float blendTime = 0.0f, float startFrameRate = 0.0f);
    void Play(int layerIndex, int hashName, float blendTime = 0.0f, float startFrameRate = 0.0f);
    // Layer 0, a layer that does not play or a blend of 0 stop at once; layer 1 with a blend
    // fades into layer 0's pose first.
    void Stop(int layerIndex, float blendTime = 0.0f);

    bool IsPlaying(int layer) const;
    int GetState(int layer) const;
    float GetNormalizedTime(int layer) const;
    float GetDuration(int layer) const;
    float GetPlaySpeed(int layer) const;
    void SetPlaySpeed(int layer, float rate);
    float CurrentTime(int layer) const;
    void SetTime(int layer, float seconds);
    // Evaluates the whole graph forward at once (when the layer holds a clip).
    void AddTime(int layer, float seconds);
    bool IsPaused(int layer) const;
    const std::string& AnimationName(int layer) const;
    int AnimationNameHash(int layer) const;
    bool IsBlend(int layerIndex) const;
    bool IsExist(int hashClipName) const { return FindHashedClip(hashClipName) != nullptr; }

    // Marks the layer and halts the whole graph (every layer); Resume plays it again.
    void Pause(int layerIndex);
    void Resume(int layerIndex);
    void TimeUpdateModeManual();
    void TimeUpdateModeNormal();
    bool IsTimeUpdateModeNormal() const { return isTimeUpdateModeNormal_; }

    void SetAvatarMask(int layerIndex, std::shared_ptr<AvatarMask> mask);
    // Re-targets to the first animator in the object or its children with a new graph and new
    // layers (their listeners are dropped); the clip tables stay.
    void SetupAnimator(SceneObject* object);
    void DisconnectPlayables(int layerIndex);

    void AddStartEvent(const AnimationLayer::LayerEvent::DelegateType& callback);
    void AddStopEvent(const AnimationLayer::LayerEvent::DelegateType& callback);
    void AddLoopEvent(const AnimationLayer::LayerEvent::DelegateType& callback);
    void RemoveStartEvent(const AnimationLayer::LayerEvent::DelegateType& callback);
    void RemoveStopEvent(const AnimationLayer::LayerEvent::DelegateType& callback);
    void RemoveLoopEvent(const AnimationLayer::LayerEvent::DelegateType& callback);

    PlayableGraph* Graph() const { return graph_.get(); }
    const AnimationLayerMixerPlayable& LayerMixer() const { return layerMixer_; }
    const AnimationPlayableOutput& Output() const { return output_; }
    Animator* animator() const { return animator_.get(); }
    AnimationLayer* Layer(int index) const;
    const RecycledFrames::Vector<std::shared_ptr<AnimationClip>>& ClipList() const { return clipList; }

    void Awake() override;
    void OnEnable() override;
    // Steps the layers; then, when no further frame could change what they read or report, leaves
    // the step passes until its graph changes (a play, a stop, a node's time, speed or state).
    void Update() override;
    void OnDestroy() override;

    // The per-frame step of Update, for owners that drive it themselves.
    void UpdateLayers();

private:
    struct BlendTask {
        bool running = false;
        // A running fade owns its layer mixer's two weights, and they follow from the clock
        // alone: a step at the clock's time of the last one would write the same weights again,
        // so it is passed by (cleared when a fade starts).
        bool stepped = false;
        double steppedAt = 0.0;
        double endTime = 0.0;  // the clock's seconds since the level loaded, in full precision
        float transitionTime = 0.0f;
        bool stopAfter = false;
    };

    // No fade runs, no stop waits, and every layer is empty or holds a clip that does not play
    // (held at its end, or paused), was read at its time and will not come round: every frame
    // reads the same.
    bool Still() const;
    void BuildGraph(Animator* target);
    void BuildClipTables();
    void PlayClip(int layerIndex, const std::shared_ptr<AnimationClip>& clip, float blendTime, float startFrameRate,
                  bool stopAfterBlend);
    void StartBlend(int layerIndex, float blendTime, bool stopAfterBlend);
    void StepBlend(int layerIndex);
    void ForEachLayer(void (*fn)(AnimationLayer&, const AnimationLayer::LayerEvent::DelegateType&),
                      const AnimationLayer::LayerEvent::DelegateType& callback);

    // What the per-frame step touches comes first, together.
    std::shared_ptr<PlayableGraph> graph_;
    // By value: the per-frame pass reads them in place. Both lists are recycled blocks, since an
    // animator is made for every pooled object of every battle.
    RecycledFrames::Vector<AnimationLayer> layerLists_;
    bool isStopAnimation_ = false;
    int stopAnimationLayerIndex_ = 0;
    BlendTask blendTask_[kLayerCount];
    AnimationLayerMixerPlayable layerMixer_;
    AnimationPlayableOutput output_;
    Ref<Animator> animator_;
    bool isTimeUpdateModeNormal_ = true;
    // The clips by their name's hash, sorted by hash (of two clips with one hash, the later in the
    // list): one list an instance, since an animator is made for every pooled object.
    struct HashedClip {
        int hash = 0;
        std::shared_ptr<AnimationClip> clip;
    };
    const HashedClip* FindHashedClip(int hash) const;
    RecycledFrames::Vector<HashedClip> clipsByHash_;
};

}  // namespace Engine
