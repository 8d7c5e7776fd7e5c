#include "engine/anim/AnimationPlayables.h"

#include <algorithm>
#include <bit>

#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"

namespace Engine {

namespace {
// Advances the world's playing animation graphs once a frame, after Update.
class GraphRunner {
public:
    explicit GraphRunner(World& world) : world_(world) {
        handler_ = world.Get<PlayerLoop>().AddHandler(LoopPhase::UpdateContinuations, [this] { Run(); });
    }
    ~GraphRunner() {
        if (auto* loop = world_.Find<PlayerLoop>()) loop->RemoveHandler(handler_);
    }
    void Add(const std::shared_ptr<PlayableGraph>& g) { graphs_.push_back({g, g.get()}); }

private:
    void Run() {
        // Walked in place by index: a graph made meanwhile is appended past `count` and waits
        // for the next frame; one that died or was destroyed is passed by and leaves the list
        // after the walk. A graph is owned on this thread and evaluating one runs nothing that
        // could release another, so a live one is stepped through its kept address rather than
        // through a lock (two atomic writes a graph a frame).
        const FrameClock& clock = world_.Get<FrameClock>();
        const size_t count = graphs_.size();
        bool anyGone = false;
        for (size_t i = 0; i < count; ++i) {
            const Entry& entry = graphs_[i];
            PlayableGraph* g = entry.life.expired() ? nullptr : entry.graph;
            if (!g || !g->IsValid()) {
                anyGone = true;
                continue;
            }
            if (!g->IsPlaying()) continue;
            switch (g->GetTimeUpdateMode()) {
                // The frame's own advance moves no paused node, so it leaves a sleeper be.
                case DirectorUpdateMode::GameTime:
                    g->nodes().Step(clock.deltaTime());
                    break;
                case DirectorUpdateMode::UnscaledGameTime:
                case DirectorUpdateMode::DSPClock:
                    g->nodes().Step(clock.unscaledDeltaTime());
                    break;
                case DirectorUpdateMode::Manual:
                    break;
            }
        }
        if (anyGone) {
            std::erase_if(graphs_, [](const Entry& e) { return e.life.expired() || !e.graph->IsValid(); });
        }
    }
    struct Entry {
        std::weak_ptr<PlayableGraph> life;
        PlayableGraph* graph;
    };
    World& world_;
    PlayerLoop::HandlerId handler_ = 0;
    // On recycled blocks: each battle's new world lists its graphs anew as its wave pools are made.
    RecycledFrames::Vector<Entry> graphs_;
};
}  // namespace

// ---- PlayableGraph (animation part) ----

PlayableGraph::PlayableGraph() : nodes_(std::make_unique<AnimationGraphNodes>()) {}
PlayableGraph::~PlayableGraph() = default;

std::shared_ptr<PlayableGraph> PlayableGraph::Create(std::string_view name) {
    auto g = std::allocate_shared<PlayableGraph>(RecycledFrames::Allocator<PlayableGraph>{});
    g->name_.assign(name.data(), name.size());
    World::Current().Get<GraphRunner>().Add(g);
    return g;
}

void PlayableGraph::Destroy() {
    nodes_->owedFrames = 0;  // no node outlives this to be read
    nodes_->WiringChanged();
    for (uint32_t i = 0; i < nodes_->nodes.size(); ++i) {
        if (nodes_->nodes[i].alive) nodes_->Kill(i);
    }
    for (auto& o : nodes_->outputs) {
        if (o.alive) ++o.generation;
        o.alive = false;
    }
    playing_ = false;
    destroyed_ = true;
}

int PlayableGraph::GetPlayableCount() const {
    return static_cast<int>(std::count_if(nodes_->nodes.begin(), nodes_->nodes.end(), [](auto& n) { return n.alive; }));
}
int PlayableGraph::GetOutputCount() const {
    return static_cast<int>(std::count_if(nodes_->outputs.begin(), nodes_->outputs.end(), [](auto& o) { return o.alive; }));
}

bool PlayableGraph::Connect(const PlayableHandle& source, int, const PlayableHandle& destination, int port) {
    auto* dst = nodes_->Get(destination);
    if (!dst || !nodes_->Get(source) || port < 0) return false;
    if (static_cast<size_t>(port) >= dst->inputs.size()) {
        dst->inputs.resize(static_cast<size_t>(port) + 1);
    }
    if (nodes_->Get(dst->inputs[static_cast<size_t>(port)].source)) return false;  // the port is taken
    dst->inputs[static_cast<size_t>(port)].source = source;
    nodes_->WiringChanged();
    return true;
}

void PlayableGraph::Disconnect(const PlayableHandle& destination, int port) {
    auto* dst = nodes_->Get(destination);
    if (!dst || port < 0 || static_cast<size_t>(port) >= dst->inputs.size()) return;
    dst->inputs[static_cast<size_t>(port)].source = PlayableHandle::Null();
    nodes_->WiringChanged();
}

void PlayableGraph::DestroyPlayable(const PlayableHandle& h) {
    if (nodes_->Get(h)) nodes_->Kill(h.index);
}

void PlayableGraph::Evaluate(float dt) {
    if (destroyed_) return;
    // A step by hand moves the nodes as no frame of a sleeper's would.
    nodes_->CatchUp();
    nodes_->Touched();
    nodes_->AdvanceAll(dt);
}

// ---- nodes ----

PlayableHandle AnimationGraphNodes::Add(PlayableGraph& graph, Kind kind, int inputs) {
    if (!graph.IsValid()) return {};
    WiringChanged();
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(nodes.size());
        nodes.emplace_back();
    }
    // A reused slot keeps the generation its death gave it, so a stale handle never names the
    // newcomer.
    Node& n = nodes[index];
    const uint32_t generation = n.generation;
    n = Node{};
    n.generation = generation;
    n.kind = kind;
    n.alive = true;
    n.inputs.resize(static_cast<size_t>(std::max(0, inputs)));
    return {&graph, index, generation};
}

void AnimationGraphNodes::Kill(uint32_t index) {
    WiringChanged();
    Node& n = nodes[index];
    n.alive = false;
    ++n.generation;
    n.inputs.clear();
    n.clip.reset();
    freeSlots.push_back(index);
}

void AnimationGraphNodes::AddToPlan(const PlayableHandle& h, uint32_t parent) {
    Node* n = Get(h);
    if (!n) return;
    if (n->visited == pass) {
        planIsTree = false;  // reached twice (shared or in a cycle): walked instead
        return;
    }
    n->visited = pass;
    const auto entry = static_cast<uint32_t>(plan.size());
    plan.push_back({h.index, parent, 0, 0.0});
    // By index: the table does not change while the plan is made, but plan may grow.
    for (size_t i = 0; i < nodes[h.index].inputs.size() && planIsTree; ++i) AddToPlan(nodes[h.index].inputs[i].source, entry);
    plan[entry].end = static_cast<uint32_t>(plan.size());
}

void AnimationGraphNodes::BuildPlan() {
    plan.clear();
    // At most one entry a node: grown with the node table, not entry by entry.
    plan.reserve(nodes.capacity());
    // A pass of its own marks the nodes reached; a walk after it starts a new pass.
    ++pass;
    planIsTree = true;
    for (const Output& o : outputs) {
        if (o.alive && planIsTree) AddToPlan(o.source, kNoParent);
    }
    planValid = true;
}

void AnimationGraphNodes::AdvanceAll(double dt) {
    if (!planValid) BuildPlan();
    if (!planIsTree) {
        ++pass;
        for (size_t i = 0; i < outputs.size(); ++i) {
            const Output& o = outputs[i];
            if (o.alive) Advance(o.source, dt);
        }
        return;
    }
    AdvancePlanBy<false>(dt, 1);
}

void AnimationGraphNodes::Step(double dt) {
    if (sleeper) {
        // One run of one step (to the bit: a step of -0 adds otherwise than one of +0).
        if (owedFrames != 0 && std::bit_cast<uint64_t>(owedStep) != std::bit_cast<uint64_t>(dt)) TakeOwed();
        owedStep = dt;
        ++owedFrames;
        return;
    }
    CatchUp();
    AdvanceAll(dt);
}

void AnimationGraphNodes::TakeOwed() {
    // Cleared first: the plan's own look-ups must not come back here.
    const uint64_t frames = owedFrames;
    const double dt = owedStep;
    owedFrames = 0;
    if (!planValid) BuildPlan();
    if (!planIsTree) {
        for (uint64_t f = 0; f < frames; ++f) AdvanceAll(dt);
        return;
    }
    AdvancePlanBy<true>(dt, frames);
}

template <bool kOwed>
void AnimationGraphNodes::AdvancePlanBy(double dt, uint64_t frames) {
    // Each node's step is its parent's times its own speed (an output's source: dt times its
    // speed), taken in the same order of products as the walk, and a paused node holds its
    // subtree; so the times are the walk's to the bit. Over owed frames, in which nothing
    // changed, each node's step is the same every frame: its frames are added one by one, as
    // the passes would have, without the walk between (the frame's own pass adds one, inline).
    const size_t count = plan.size();
    for (size_t k = 0; k < count;) {
        PlanStep& p = plan[k];
        Node& n = nodes[p.node];
        if (n.state != PlayState::Playing) {
            k = p.end;
            continue;
        }
        const double step = (p.parent == kNoParent ? dt : plan[p.parent].step) * n.speed;
        p.step = step;
        if constexpr (kOwed) {
            double time = n.time;
            bool done = n.done;
            for (uint64_t f = 0; f < frames; ++f) {
                time += step;
                if (time >= n.duration) done = true;
            }
            n.time = time;
            n.done = done;
        } else {
            n.time += step;
            if (n.time >= n.duration) n.done = true;
        }
        ++k;
    }
}

void AnimationGraphNodes::Advance(const PlayableHandle& h, double dt) {
    Node* n = Get(h);
    if (!n || n->visited == pass) return;
    n->visited = pass;
    if (n->state != PlayState::Playing) return;  // a paused node holds its subtree
    const double step = dt * n->speed;
    n->time += step;
    if (n->time >= n->duration) n->done = true;
    // By index: visiting an input never adds or removes nodes, but the inputs are read afresh
    // through the table rather than through a reference into it.
    const size_t count = n->inputs.size();
    const uint32_t self = h.index;
    for (size_t i = 0; i < count; ++i) {
        const PlayableHandle in = nodes[self].inputs[i].source;
        // Most inputs are clips, with no inputs of their own: advanced here as the call would,
        // without the call.
        Node* leaf = Get(in);
        if (!leaf || leaf->visited == pass) continue;
        if (!leaf->inputs.empty()) {
            Advance(in, step);
            continue;
        }
        leaf->visited = pass;
        if (leaf->state != PlayState::Playing) continue;
        leaf->time += step * leaf->speed;
        if (leaf->time >= leaf->duration) leaf->done = true;
    }
}

// ---- handles ----

#define OVANI_NODE_OR(ret)                                            \
    AnimationGraphNodes::Node* n = graph ? graph->nodes().Get(*this) : nullptr; \
    if (!n) return ret
// A read of what the advance never changes.
#define OVANI_NODE_PEEK_OR(ret)                                        \
    const AnimationGraphNodes::Node* n = graph ? graph->nodes().Peek(*this) : nullptr; \
    if (!n) return ret

bool PlayableHandle::IsValid() const { return graph && graph->nodes().Peek(*this) != nullptr; }
void PlayableHandle::Destroy() const {
    if (graph) graph->DestroyPlayable(*this);
}
double PlayableHandle::GetTime() const {
    OVANI_NODE_OR(0.0);
    return n->time;
}
void PlayableHandle::SetTime(double t) const {
    OVANI_NODE_OR();
    n->time = t;
    n->done = t >= n->duration;
    graph->nodes().Touched();
}
double PlayableHandle::GetDuration() const {
    OVANI_NODE_PEEK_OR(0.0);
    return n->duration;
}
void PlayableHandle::SetDuration(double d) const {
    OVANI_NODE_OR();
    n->duration = d;
    graph->nodes().Touched();
}
double PlayableHandle::GetSpeed() const {
    OVANI_NODE_PEEK_OR(1.0);
    return n->speed;
}
void PlayableHandle::SetSpeed(double s) const {
    OVANI_NODE_OR();
    n->speed = s;
    graph->nodes().Touched();
}
PlayState PlayableHandle::GetPlayState() const {
    OVANI_NODE_PEEK_OR(PlayState::Paused);
    return n->state;
}
void PlayableHandle::Play() const {
    OVANI_NODE_OR();
    n->state = PlayState::Playing;
    graph->nodes().Touched();
}
void PlayableHandle::Pause() const {
    OVANI_NODE_OR();
    n->state = PlayState::Paused;
    graph->nodes().Touched();
}
bool PlayableHandle::IsDone() const {
    OVANI_NODE_OR(false);
    return n->done;
}
void PlayableHandle::SetDone(bool done) const {
    OVANI_NODE_OR();
    n->done = done;
    graph->nodes().Touched();
}
int PlayableHandle::GetInputCount() const {
    OVANI_NODE_PEEK_OR(0);
    return static_cast<int>(n->inputs.size());
}
void PlayableHandle::SetInputCount(int count) const {
    OVANI_NODE_OR();
    const size_t c = static_cast<size_t>(std::max(0, count));
    graph->nodes().WiringChanged();
    n->inputs.resize(c);
}
PlayableHandle PlayableHandle::GetInput(int port) const {
    OVANI_NODE_PEEK_OR(PlayableHandle::Null());
    if (port < 0 || static_cast<size_t>(port) >= n->inputs.size()) return PlayableHandle::Null();
    return n->inputs[static_cast<size_t>(port)].source;
}
float PlayableHandle::GetInputWeight(int port) const {
    OVANI_NODE_PEEK_OR(0.0f);
    if (port < 0 || static_cast<size_t>(port) >= n->inputs.size()) return 0.0f;
    return n->inputs[static_cast<size_t>(port)].weight;
}
void PlayableHandle::SetInputWeight(int port, float weight) const {
    OVANI_NODE_OR();
    if (port < 0 || static_cast<size_t>(port) >= n->inputs.size()) return;
    n->inputs[static_cast<size_t>(port)].weight = weight;
}

AnimationClipPlayable AnimationClipPlayable::Create(PlayableGraph& graph, std::shared_ptr<AnimationClip> clip) {
    AnimationClipPlayable p(graph.nodes().Add(graph, AnimationGraphNodes::Kind::Clip, 0));
    if (auto* n = graph.nodes().Get(p)) {
        if (clip) n->duration = clip->length;
        n->clip = std::move(clip);
    }
    return p;
}
std::shared_ptr<AnimationClip> AnimationClipPlayable::GetAnimationClip() const {
    OVANI_NODE_PEEK_OR(nullptr);
    return n->clip;
}

AnimationMixerPlayable AnimationMixerPlayable::Create(PlayableGraph& graph, int inputCount) {
    return AnimationMixerPlayable(graph.nodes().Add(graph, AnimationGraphNodes::Kind::Mixer, inputCount));
}

AnimationLayerMixerPlayable AnimationLayerMixerPlayable::Create(PlayableGraph& graph, int inputCount) {
    return AnimationLayerMixerPlayable(graph.nodes().Add(graph, AnimationGraphNodes::Kind::LayerMixer, inputCount));
}
void AnimationLayerMixerPlayable::SetLayerMaskFromAvatarMask(int layer, std::shared_ptr<AvatarMask> mask) const {
    OVANI_NODE_OR();
    if (layer < 0 || static_cast<size_t>(layer) >= n->inputs.size()) return;
    n->inputs[static_cast<size_t>(layer)].mask = std::move(mask);
}
std::shared_ptr<AvatarMask> AnimationLayerMixerPlayable::GetLayerMask(int layer) const {
    OVANI_NODE_PEEK_OR(nullptr);
    if (layer < 0 || static_cast<size_t>(layer) >= n->inputs.size()) return nullptr;
    return n->inputs[static_cast<size_t>(layer)].mask;
}
void AnimationLayerMixerPlayable::SetLayerAdditive(int layer, bool additive) const {
    OVANI_NODE_OR();
    if (layer < 0 || static_cast<size_t>(layer) >= n->inputs.size()) return;
    n->inputs[static_cast<size_t>(layer)].additive = additive;
}
bool AnimationLayerMixerPlayable::IsLayerAdditive(int layer) const {
    OVANI_NODE_PEEK_OR(false);
    if (layer < 0 || static_cast<size_t>(layer) >= n->inputs.size()) return false;
    return n->inputs[static_cast<size_t>(layer)].additive;
}

#undef OVANI_NODE_OR
#undef OVANI_NODE_PEEK_OR

// ---- outputs ----

AnimationPlayableOutput AnimationPlayableOutput::Create(PlayableGraph& graph, std::string name, Animator* target) {
    AnimationPlayableOutput out;
    if (!graph.IsValid()) return out;
    AnimationGraphNodes::Output o;
    o.alive = true;
    o.name = std::move(name);
    o.target = target;
    graph.nodes().outputs.push_back(std::move(o));
    graph.nodes().WiringChanged();
    out.graph_ = &graph;
    out.index_ = static_cast<uint32_t>(graph.nodes().outputs.size() - 1);
    out.generation_ = graph.nodes().outputs.back().generation;
    return out;
}

namespace {
AnimationGraphNodes::Output* OutputOf(PlayableGraph* g, uint32_t index, uint32_t generation) {
    if (!g || index >= g->nodes().outputs.size()) return nullptr;
    auto& o = g->nodes().outputs[index];
    return o.alive && o.generation == generation ? &o : nullptr;
}
}  // namespace

bool AnimationPlayableOutput::IsOutputValid() const { return OutputOf(graph_, index_, generation_) != nullptr; }
const std::string& AnimationPlayableOutput::GetName() const {
    static const std::string kNone;
    auto* o = OutputOf(graph_, index_, generation_);
    return o ? o->name : kNone;
}
Animator* AnimationPlayableOutput::GetTarget() const {
    auto* o = OutputOf(graph_, index_, generation_);
    return o ? o->target.get() : nullptr;
}
void AnimationPlayableOutput::SetTarget(Animator* target) const {
    if (auto* o = OutputOf(graph_, index_, generation_)) o->target = target;
}
PlayableHandle AnimationPlayableOutput::GetSourcePlayable() const {
    auto* o = OutputOf(graph_, index_, generation_);
    return o ? o->source : PlayableHandle::Null();
}
void AnimationPlayableOutput::SetSourcePlayable(const PlayableHandle& source) const {
    if (auto* o = OutputOf(graph_, index_, generation_)) {
        if (o->source == source) return;
        graph_->nodes().CatchUp();  // the owed frames ran on the old wiring
        o->source = source;
        graph_->nodes().WiringChanged();
    }
}

}  // namespace Engine
