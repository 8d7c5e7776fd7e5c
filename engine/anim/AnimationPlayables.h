#pragma once
// Animation playables on a PlayableGraph: clip nodes (time, duration, speed, play state, done),
// mixers with weighted inputs, a layer mixer whose layers may carry a body mask or be additive,
// and outputs that drive an Animator. Handles are small values (graph, index, generation): one
// whose node was destroyed reads invalid and its calls do nothing. A destroyed node's slot is
// taken by the next node made, under a new generation, so a graph that makes and destroys a clip
// per play stays the size of what is alive.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Playable.h"
#include "engine/core/RecycledFrames.h"

namespace Engine {

class AvatarMask : public Object {
public:
    explicit AvatarMask(std::string name = {}) : Object(std::move(name)) {}
    std::vector<std::string> activeParts;
};

struct PlayableHandle {
    PlayableGraph* graph = nullptr;
    uint32_t index = 0;
    uint32_t generation = 0;

    static PlayableHandle Null() { return {}; }
    bool IsValid() const;
    bool IsNull() const { return graph == nullptr; }
    void Destroy() const;

    double GetTime() const;
    void SetTime(double t) const;
    double GetDuration() const;
    void SetDuration(double d) const;
    double GetSpeed() const;
    void SetSpeed(double s) const;
    PlayState GetPlayState() const;
    void Play() const;
    void Pause() const;
    bool IsDone() const;
    void SetDone(bool done) const;
    int GetInputCount() const;
    void SetInputCount(int count) const;
    PlayableHandle GetInput(int port) const;
    float GetInputWeight(int port) const;
    void SetInputWeight(int port, float weight) const;
    bool operator==(const PlayableHandle& o) const = default;
};

class AnimationClipPlayable : public PlayableHandle {
public:
    AnimationClipPlayable() = default;
    explicit AnimationClipPlayable(PlayableHandle h) : PlayableHandle(h) {}
    // An empty clip playable when clip is null.
    static AnimationClipPlayable Create(PlayableGraph& graph, std::shared_ptr<AnimationClip> clip);
    std::shared_ptr<AnimationClip> GetAnimationClip() const;
};

class AnimationMixerPlayable : public PlayableHandle {
public:
    AnimationMixerPlayable() = default;
    explicit AnimationMixerPlayable(PlayableHandle h) : PlayableHandle(h) {}
    static AnimationMixerPlayable Create(PlayableGraph& graph, int inputCount = 0);
};

class AnimationLayerMixerPlayable : public PlayableHandle {
public:
    AnimationLayerMixerPlayable() = default;
    explicit AnimationLayerMixerPlayable(PlayableHandle h) : PlayableHandle(h) {}
    static AnimationLayerMixerPlayable Create(PlayableGraph& graph, int inputCount = 0);
    void SetLayerMaskFromAvatarMask(int layer, std::shared_ptr<AvatarMask> mask) const;
    std::shared_ptr<AvatarMask> GetLayerMask(int layer) const;
    void SetLayerAdditive(int layer, bool additive) const;
    bool IsLayerAdditive(int layer) const;
};

class AnimationPlayableOutput {
public:
    AnimationPlayableOutput() = default;
    static AnimationPlayableOutput Create(PlayableGraph& graph, std::string name, Animator* target);
    bool IsOutputValid() const;
    const std::string& GetName() const;
    Animator* GetTarget() const;
    void SetTarget(Animator* target) const;
    PlayableHandle GetSourcePlayable() const;
    void SetSourcePlayable(const PlayableHandle& source) const;

private:
    PlayableGraph* graph_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

// Node storage of a graph. Every animator of a wave's pools builds a graph: its tables are
// kept for reuse, as the objects' own memory is.
struct AnimationGraphNodes {
    static void* operator new(std::size_t size) { return RecycledFrames::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { RecycledFrames::Release(block, size); }

    enum class Kind { Clip, Mixer, LayerMixer };
    // One input port of a node: what is connected there and how it is blended. A node's ports
    // live in one table, so a node takes one block for them however many it has.
    struct Input {
        PlayableHandle source;
        std::shared_ptr<AvatarMask> mask;  // a layer's body mask (layer mixers)
        float weight = 0.0f;
        bool additive = false;  // a layer added onto those below it (layer mixers)
    };
    struct Node {
        Kind kind = Kind::Clip;
        uint32_t generation = 1;
        bool alive = false;
        double time = 0;
        double duration = std::numeric_limits<double>::infinity();
        double speed = 1;
        PlayState state = PlayState::Playing;
        bool done = false;
        std::shared_ptr<AnimationClip> clip;
        RecycledFrames::Vector<Input> inputs;
        uint64_t visited = 0;  // the Evaluate pass (or plan build) that last reached it
    };
    struct Output {
        uint32_t generation = 1;
        bool alive = false;
        std::string name;
        Ref<Animator> target;
        PlayableHandle source;
    };
    // One entry of the advance plan: a node reached from an output, the entry of the node it is
    // an input of (kNoParent for an output's source), the entry after its subtree, and the time
    // step the last pass gave it.
    struct PlanStep {
        uint32_t node;
        uint32_t parent;
        uint32_t end;
        double step;
    };
    static constexpr uint32_t kNoParent = std::numeric_limits<uint32_t>::max();

    RecycledFrames::Vector<Node> nodes;
    RecycledFrames::Vector<Output> outputs;
    RecycledFrames::Vector<uint32_t> freeSlots;
    uint64_t pass = 0;
    // The nodes an Evaluate advances, in the order it reaches them, made again after the wiring
    // changes (a connection, a node's death, an output's source). Only a graph in which each node
    // is reached once (a tree) is advanced by plan; any other is walked.
    RecycledFrames::Vector<PlanStep> plan;
    bool planValid = false;
    bool planIsTree = false;
    // A component that left the step passes because nothing in this graph it reads was moving
    // (see SimpleAnimator): any change to a node's time, duration, speed or play state, or to the
    // wiring, wakes it before the change can be read. While it sleeps, nobody reads the graph
    // each frame, so the frames' advances are owed rather than taken: a run of frames of one
    // time step, taken all at once, node by node, before any node is looked up or rewired (the
    // times come out as the frames' own additions would make them, to the bit).
    Component* sleeper = nullptr;
    double owedStep = 0.0;
    uint64_t owedFrames = 0;
    // The frame's advance by dt (the runner's).
    void Step(double dt);
    // Takes the owed frames now.
    void CatchUp() {
        if (owedFrames != 0) TakeOwed();
    }
    void TakeOwed();
    void Touched() {
        if (!sleeper) return;
        Component* c = sleeper;
        sleeper = nullptr;
        c->WakeSteps();
    }
    void WiringChanged() {
        planValid = false;
        Touched();
    }
    void BuildPlan();
    void AddToPlan(const PlayableHandle& h, uint32_t parent);
    // Advances every node reached from the outputs by dt, as Advance from each output would.
    void AdvanceAll(double dt);
    // The plan's nodes advanced by `frames` frames of dt each (a tree's plan, made); the frame's
    // own pass (one frame) without the owed frames' loop.
    template <bool kOwed>
    void AdvancePlanBy(double dt, uint64_t frames);

    // A node to read or write, the owed frames taken first.
    Node* Get(const PlayableHandle& h) {
        CatchUp();
        return Peek(h);
    }
    // A node for what the frames' advance never changes (all but its time and done flag): read
    // without taking the owed frames, which a sleeper's reads of its clips' lengths would otherwise
    // take at every one.
    Node* Peek(const PlayableHandle& h) {
        if (!h.graph || h.index >= nodes.size()) return nullptr;
        Node& n = nodes[h.index];
        return n.alive && n.generation == h.generation ? &n : nullptr;
    }
    PlayableHandle Add(PlayableGraph& graph, Kind kind, int inputs);
    void Kill(uint32_t index);
    void Advance(const PlayableHandle& h, double dt);
};

}  // namespace Engine
