/*
 * Plays animation clips on layers of one playable graph. Each layer owns a two-port mixer, the new
 * clip on port 0 and the one it replaces on port 1; these mixers feed a layer mixer, and that
 * feeds the output on the Animator. Awake builds the graph and the hash table, PlayClip swaps
 * clips and starts fades, and Update reads the clip times, raises loop and stop events and steps
 * the fades. Once nothing moves, the component puts its own updates to sleep and leaves itself
 * with the graph as the one to wake.
 */
#include "engine/anim/SimpleAnimator.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/loop/ClockSlack.h"
#include "engine/loop/FrameClock.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

// ---- AnimationLayer ----

AnimationLayer::AnimationLayer(int index, PlayableGraph& graph)
    : nodes_(&graph.nodes()),
      index_(index),
      prePlayable_(AnimationClipPlayable::Create(graph, nullptr)),
      mixer_(AnimationMixerPlayable::Create(graph, 2)),
      graph_(&graph) {}

// Empties both mixer ports but destroys only the outgoing clip's node; the current one stays
// alive, since ReconnectPlayables still has to move it to the other port.
void AnimationLayer::DisconnectPlayables() {
    if (!graph_->IsValid()) return;
    graph_->Disconnect(mixer_, 0);
    graph_->Disconnect(mixer_, 1);
    if (prePlayable_.IsValid()) prePlayable_.Destroy();
}

// Keeps a layer to two clip nodes at most. If B is fading in over A when C starts, A is destroyed,
// B moves to port 1 and C takes port 0. The disconnect must come first, because it destroys
// whatever prePlayable_ names at that moment.
void AnimationLayer::ReconnectPlayables(const std::shared_ptr<AnimationClip>& clip) {
    DisconnectPlayables();
    prePlayable_ = currentPlayable_;
    currentPlayable_ = AnimationClipPlayable::Create(*graph_, clip);
    if (prePlayable_.IsValid()) graph_->Connect(prePlayable_, 0, mixer_, 1);
    graph_->Connect(currentPlayable_, 0, mixer_, 0);
}

void AnimationLayer::Play(const std::shared_ptr<AnimationClip>& clip, float blendTime, float startFrameRate) {
    currentAnimationClip_ = clip;
    isPaused_ = false;
    ReconnectPlayables(clip);
    const double length = clip ? clip->length : 0.0;
    // startFrameRate is a fraction of the clip's length, not a rate: 0.25 on a 2 second clip
    // starts it at 0.5 seconds.
    currentPlayable_.SetTime(length * startFrameRate);
    currentPlayable_.SetDuration(length);
    // With a blend time the weights are left alone here; PlayClip starts the fade right after this
    // call, and its first step writes them.
    if (blendTime == 0.0f) {
        mixer_.SetInputWeight(0, 1.0f);
        mixer_.SetInputWeight(1, 0.0f);
    }
    // Listeners run before that first fade step, with the new clip already connected.
    OnStartEvent.Invoke(index_, *this);
}

// Cuts the clip at once and raises no stop event; that event is kept for a clip that reaches its
// end. An empty clip node takes the place of the old one, so the layer can be played again.
void AnimationLayer::Stop() {
    isPaused_ = false;
    DisconnectPlayables();
    if (currentPlayable_.IsValid()) {
        // The replaced clip is out of the mixer and nothing else names it.
        currentPlayable_.Destroy();
        currentPlayable_ = AnimationClipPlayable::Create(*graph_, nullptr);
    }
}

void AnimationLayer::Update() {
    AnimationGraphNodes::Node* n = CurrentNode();
    if (!n) return;
    currentTime_ = static_cast<float>(n->time);
    // Both a wrap and an end need the time to have reached the duration; on every other frame
    // the clip's wrap mode is not read at all.
    if (!(n->time >= n->duration)) return;
    // The wrap goes back to exactly 0 and drops the overshoot: a 1 second clip found at 1.03
    // restarts at 0, not at 0.03. currentTime_ keeps the end value until the next Update.
    if (n->clip->effectiveWrapMode() == WrapMode::Loop) {
        n->time = 0.0;
        n->done = false;
        OnLoopEvent.Invoke(index_, *this);
    } else if (n->state == PlayState::Playing) {
        // Held at its last pose; no longer playing, so the end is reported once.
        n->state = PlayState::Paused;
        OnStopEvent.Invoke(index_, *this);
    }
}

bool AnimationLayer::IsPlaying() const {
    const AnimationGraphNodes::Node* n = PeekCurrentNode();
    return n && n->state == PlayState::Playing;
}

bool AnimationLayer::IsPlayFinish() const {
    const AnimationGraphNodes::Node* n = CurrentNode();
    // Measured against the clip's own length, which is also what Play gives the node as its
    // duration.
    return n && n->time >= n->clip->length;
}

float AnimationLayer::GetDuration() const {
    const AnimationGraphNodes::Node* n = PeekCurrentNode();
    return n ? static_cast<float>(n->duration) : 0.0f;
}

// Without a node the speed reads as the normal 1, where the duration and the state read as 0.
float AnimationLayer::GetPlaySpeed() const {
    const AnimationGraphNodes::Node* n = PeekCurrentNode();
    return n ? static_cast<float>(n->speed) : 1.0f;
}

void AnimationLayer::SetPlaySpeed(float rate) {
    if (CurrentNode()) currentPlayable_.SetSpeed(rate);
}

void AnimationLayer::SetTime(float seconds) {
    if (CurrentNode()) currentPlayable_.SetTime(seconds);
}

int AnimationLayer::GetState() const {
    const AnimationGraphNodes::Node* n = PeekCurrentNode();
    return n ? static_cast<int>(n->state) : 0;
}

// Uses the time read by the last Update, so a SetTime shows here only after the next one. A clip
// of no length gives 0 instead of a division by zero.
float AnimationLayer::GetNormalizedTime() const {
    const float duration = GetDuration();
    return duration > 0.0f ? currentTime_ / duration : 0.0f;
}

// ---- SimpleAnimator ----

SimpleAnimator::SimpleAnimator(const SimpleAnimator& other)
    : Component(other), playOnAwake(other.playOnAwake), avatarMask(other.avatarMask), clipList(other.clipList) {}

// The graph is shared and may outlive this component, so its raw pointer back to it has to be
// cleared.
SimpleAnimator::~SimpleAnimator() {
    if (graph_) graph_->nodes().sleeper = nullptr;
}

// The bounds check the other methods rely on: null for an index out of range and also before
// BuildGraph has made the layers. The const getters and the methods that change a layer both come
// through here, hence the cast.
AnimationLayer* SimpleAnimator::Layer(int index) const {
    if (index < 0 || index >= kLayerCount || static_cast<size_t>(index) >= layerLists_.size()) return nullptr;
    return const_cast<AnimationLayer*>(&layerLists_[static_cast<size_t>(index)]);
}

void SimpleAnimator::BuildGraph(Animator* target) {
    // A sleeping component is known only to the old graph, so the new one could not wake it.
    WakeSteps();
    animator_ = target;
    graph_ = PlayableGraph::Create(target ? target->name() : name());
    // The old layers go with the callbacks added to them; listeners have to be added again after a
    // rebuild.
    layerLists_.clear();
    // Room for all layers up front, so adding one does not move those already made.
    layerLists_.reserve(kLayerCount);
    for (int i = 0; i < kLayerCount; ++i) layerLists_.emplace_back(i, *graph_);
    layerMixer_ = AnimationLayerMixerPlayable::Create(*graph_, kLayerCount);
    if (avatarMask) layerMixer_.SetLayerMaskFromAvatarMask(1, avatarMask);
    output_ = AnimationPlayableOutput::Create(*graph_, target ? target->name() : std::string(), target);
    // Fades timed for the old graph's clips must not run on in the new one.
    for (BlendTask& task : blendTask_) task = BlendTask{};
    isStopAnimation_ = false;
    isTimeUpdateModeNormal_ = true;
    graph_->SetTimeUpdateMode(DirectorUpdateMode::GameTime);
    graph_->Play();
}

void SimpleAnimator::BuildClipTables() {
    clipsByHash_.clear();
    clipsByHash_.reserve(clipList.size());
    for (const auto& clip : clipList) {
        if (!clip) continue;
        const int hash = StringToHash(clip->name());
        auto same = std::find_if(clipsByHash_.begin(), clipsByHash_.end(), [hash](const HashedClip& c) { return c.hash == hash; });
        // For clips that share a hash, the last one in the list is kept.
        if (same != clipsByHash_.end()) same->clip = clip;
        else clipsByHash_.push_back({hash, clip});
    }
    // FindHashedClip searches by halves and needs this order.
    std::sort(clipsByHash_.begin(), clipsByHash_.end(), [](const HashedClip& a, const HashedClip& b) { return a.hash < b.hash; });
}

const SimpleAnimator::HashedClip* SimpleAnimator::FindHashedClip(int hash) const {
    auto at = std::lower_bound(clipsByHash_.begin(), clipsByHash_.end(), hash,
                               [](const HashedClip& c, int h) { return c.hash < h; });
    // The search stops at the first hash not below the wanted one, which may be a different
    // clip's, so equality is checked as well.
    return at != clipsByHash_.end() && at->hash == hash ? &*at : nullptr;
}

// Looks for the Animator on this object, then on the parent, then among the parent's children. The
// graph is built even if none is found. The tables come before the first clip is played, and that
// clip's start event fires before anyone can listen on the new layers.
void SimpleAnimator::Awake() {
    SceneObject* self = sceneObject();
    Animator* target = self->GetComponent<Animator>();
    if (!target && self->parent()) target = self->parent()->GetComponent<Animator>();
    if (!target && self->parent()) target = self->parent()->GetComponentInChildren<Animator>(true);
    BuildGraph(target);
    BuildClipTables();
    if (playOnAwake) {
        if (clipList.empty() || !clipList.front()) {
            Debug::LogWarning("SimpleAnimator: playOnAwake without a clip on " + self->name());
        } else {
            PlayClip(0, clipList.front(), 0.0f, 0.0f, false);
        }
    }
}

void SimpleAnimator::SetupAnimator(SceneObject* object) {
    Animator* target = object ? object->GetComponentInChildren<Animator>(true) : nullptr;
    // The layers' nodes live in the old graph, so they are stopped before it is destroyed. The
    // clip tables do not depend on the graph and are kept.
    for (AnimationLayer& layer : layerLists_) layer.Stop();
    if (graph_ && graph_->IsValid()) graph_->Destroy();
    BuildGraph(target);
}

// The one way a clip gets onto a layer, used by both Play overloads, by Awake and by a fading
// Stop. It replaces the layer's clip even when the same clip is already playing.
void SimpleAnimator::PlayClip(int layerIndex, const std::shared_ptr<AnimationClip>& clip, float blendTime,
                              float startFrameRate, bool stopAfterBlend) {
    AnimationLayer* layer = Layer(layerIndex);
    if (!layer || layerIndex >= kLayerCount || !graph_ || !graph_->IsValid()) return;
    // A fade still running belongs to the clip being replaced; left on, it would go on writing
    // weights, and its stopAfter could stop the new clip.
    blendTask_[layerIndex].running = false;
    graph_->Disconnect(layerMixer_, layerIndex);
    graph_->Connect(layer->Mixer(), 0, layerMixer_, layerIndex);
    layerMixer_.SetInputWeight(layerIndex, 1.0f);
    output_.SetSourcePlayable(PlayableHandle::Null());
    output_.SetSourcePlayable(layerMixer_);
    layer->Play(clip, blendTime, startFrameRate);
    if (blendTime != 0.0f) StartBlend(layerIndex, blendTime, stopAfterBlend);
}

void SimpleAnimator::StartBlend(int layerIndex, float blendTime, bool stopAfterBlend) {
    if (layerIndex < 0 || layerIndex >= kLayerCount) return;
    BlendTask& task = blendTask_[layerIndex];
    task.running = true;
    // Makes the first step run even if the clock still shows the time of this layer's last step.
    task.stepped = false;
    task.transitionTime = blendTime;
    // An end time rather than a countdown: a 0.25 second fade started at 10.0 ends at 10.25,
    // however many frames lie between.
    task.endTime = Time::clock().timeSinceLevelLoad() + blendTime;
    task.stopAfter = stopAfterBlend;
    StepBlend(layerIndex);  // the fade's first step is taken as it starts
}

namespace {
// The two weights of a layer's cross-fade, written straight into its mixer's node (one lookup
// for both ports, each port written only where the mixer has it, as SetInputWeight would).
void SetLayerFadeWeights(const AnimationMixerPlayable& mixer, float current, float previous) {
    AnimationGraphNodes::Node* m = mixer.graph ? mixer.graph->nodes().Get(mixer) : nullptr;
    if (!m) return;
    const size_t ports = m->inputs.size();
    if (ports > 1) m->inputs[1].weight = previous;
    if (ports > 0) m->inputs[0].weight = current;
}

// One step of a running fade at the clock's `now`; true when the fade has come to its end (the
// new clip then holds the whole weight). While the clock stands (a paused or stepped-by-hand
// game), the weights of the last step stand too and are not written again.
template <class Task>
bool StepLayerFade(Task& task, const AnimationLayer& layer, double now) {
    // An exact comparison is enough, as it only has to tell whether the clock has moved since the
    // last step.
    if (task.stepped && task.steppedAt == now) return false;
    task.stepped = true;
    task.steppedAt = now;
    // In full precision and with the clock's slack, so that a fade of a whole number of frames
    // ends on the same frame however long the clock has run.
    const double remaining = task.endTime - now;
    if (remaining <= kClockSlack) {
        SetLayerFadeWeights(layer.Mixer(), 1.0f, 0.0f);
        return true;
    }
    // The old clip's weight is the share of the fade still to go: with 0.2 of 0.5 seconds left it
    // is 0.4, and the new clip has 0.6. The clamp keeps both between 0 and 1.
    const float w = Mathf::Clamp01(static_cast<float>(remaining) / task.transitionTime);
    SetLayerFadeWeights(layer.Mixer(), 1.0f - w, w);
    return false;
}
}  // namespace

void SimpleAnimator::StepBlend(int layerIndex) {
    if (layerIndex < 0 || layerIndex >= kLayerCount) return;
    BlendTask& task = blendTask_[layerIndex];
    AnimationLayer* layer = Layer(layerIndex);
    if (!task.running || !layer) return;
    if (StepLayerFade(task, *layer, Time::clock().timeSinceLevelLoad())) {
        // The stop is only noted here; the next UpdateLayers carries it out, so the final weights
        // are in place first.
        isStopAnimation_ = task.stopAfter;
        stopAnimationLayerIndex_ = layerIndex;
        task.running = false;
    }
}

void SimpleAnimator::Play(int layerIndex, const std::string& clipName, float blendTime, float startFrameRate) {
    AnimationLayer* layer = Layer(layerIndex);
    if (!layer) return;
    // Compares the names themselves and takes the first match in list order. An unknown name warns
    // and leaves the current clip playing.
    auto found = std::find_if(clipList.begin(), clipList.end(),
                              [&](const std::shared_ptr<AnimationClip>& c) { return c && c->name() == clipName; });
    if (found == clipList.end()) {
        Debug::LogWarning("SimpleAnimator: no clip \"" + clipName + "\" on " + sceneObject()->name());
        return;
    }
    // Name and hash are set before PlayClip, since its start event hands the layer to listeners.
    layer->namedClip_ = *found;
    layer->animationNameHash_ = StringToHash(clipName);
    PlayClip(layerIndex, *found, blendTime, startFrameRate, false);
}

// The same as by name, but through the sorted table, so no strings are compared.
void SimpleAnimator::Play(int layerIndex, int hashName, float blendTime, float startFrameRate) {
    AnimationLayer* layer = Layer(layerIndex);
    if (!layer) return;
    const HashedClip* found = FindHashedClip(hashName);
    if (!found) {
        Debug::LogWarning("SimpleAnimator: no clip of hash " + std::to_string(hashName) + " on " + sceneObject()->name());
        return;
    }
    layer->namedClip_ = found->clip;
    layer->animationNameHash_ = hashName;
    PlayClip(layerIndex, found->clip, blendTime, startFrameRate, false);
}

void SimpleAnimator::Stop(int layerIndex, float blendTime) {
    AnimationLayer* layer = Layer(layerIndex);
    if (!layer || layerIndex < 0 || layerIndex >= kLayerCount) return;
    layer->namedClip_.reset();
    AnimationLayer* base = Layer(0);
    // The layer is cut at once if it is not playing, is the base itself, is given no blend time,
    // or has no base clip to fade into. The base layer exists whenever the asked one does.
    if (!layer->IsPlaying() || layerIndex == 0 || blendTime == 0.0f || !base->CurrentAnimationClip()) {
        blendTask_[layerIndex].running = false;
        layer->Stop();
        return;
    }
    // The overlay fades into the base layer's pose, then goes.
    PlayClip(layerIndex, base->CurrentAnimationClip(), blendTime, base->GetNormalizedTime(), true);
}

// Clip times come first, then a stop noted by a fade that ended earlier, then the running fades. A
// fade that ends in this call is therefore stopped in the next one.
void SimpleAnimator::UpdateLayers() {
    if (!graph_ || !graph_->IsValid()) return;
    for (AnimationLayer& layer : layerLists_) layer.Update();
    if (isStopAnimation_) {
        // Cleared first, so that the stop is carried out once.
        isStopAnimation_ = false;
        Stop(stopAnimationLayerIndex_, 0.0f);
    }
    if (!blendTask_[0].running && !blendTask_[1].running) return;
    // One read of the clock for both layers' fades: nothing between the two steps moves it.
    const double now = Time::clock().timeSinceLevelLoad();
    for (int i = 0; i < kLayerCount && static_cast<size_t>(i) < layerLists_.size(); ++i) {
        BlendTask& task = blendTask_[i];
        if (!task.running || !StepLayerFade(task, layerLists_[static_cast<size_t>(i)], now)) continue;
        isStopAnimation_ = task.stopAfter;
        stopAnimationLayerIndex_ = i;
        task.running = false;
    }
}

// True only when another update would change nothing: no stop is pending, no fade runs, and each
// layer is empty or holds a clip whose time has been read and which will not loop. Without a valid
// graph it is false, and the updates go on.
bool SimpleAnimator::Still() const {
    if (!graph_ || !graph_->IsValid() || isStopAnimation_) return false;
    for (const BlendTask& task : blendTask_)
        if (task.running) return false;
    for (const AnimationLayer& layer : layerLists_) {
        const AnimationGraphNodes::Node* n = layer.CurrentNode();
        if (!n) continue;
        if (n->state == PlayState::Playing) return false;
        // A clip brought round this frame is read at its new time on the next.
        if (layer.currentTime_ != static_cast<float>(n->time)) return false;
        // A looping clip at its end is brought round by the layer even while it is held.
        if (n->time >= n->duration && n->clip->effectiveWrapMode() == WrapMode::Loop) return false;
    }
    return true;
}

void SimpleAnimator::Update() {
    UpdateLayers();
    if (!Still()) return;
    // A held clip's node does not move in the graph's advance, and whatever moves it, replaces
    // it or starts a fade goes through the graph, which wakes this first.
    graph_->nodes().sleeper = this;
    SleepSteps();
}

// A sleep does not last through being enabled again; the next Update decides afresh whether there
// is anything to do.
void SimpleAnimator::OnEnable() { WakeSteps(); }

void SimpleAnimator::OnDestroy() {
    // Cleared before the stops below, whose changes to the graph would otherwise wake a component
    // that is going away.
    if (graph_) graph_->nodes().sleeper = nullptr;
    for (int i = 0; i < kLayerCount && static_cast<size_t>(i) < layerLists_.size(); ++i) Stop(i, 0.0f);
    for (BlendTask& task : blendTask_) task.running = false;
    if (graph_ && graph_->IsValid()) graph_->Destroy();
}

// This and the getters below give a neutral value for a layer that does not exist, so callers may
// ask before the graph is built.
bool SimpleAnimator::IsPlaying(int layer) const {
    const AnimationLayer* l = Layer(layer);
    return l && l->IsPlaying();
}
int SimpleAnimator::GetState(int layer) const {
    const AnimationLayer* l = Layer(layer);
    return l ? l->GetState() : 0;
}
float SimpleAnimator::GetNormalizedTime(int layer) const {
    const AnimationLayer* l = Layer(layer);
    return l ? l->GetNormalizedTime() : 0.0f;
}
float SimpleAnimator::GetDuration(int layer) const {
    const AnimationLayer* l = Layer(layer);
    return l ? l->GetDuration() : 0.0f;
}
float SimpleAnimator::GetPlaySpeed(int layer) const {
    const AnimationLayer* l = Layer(layer);
    return l ? l->GetPlaySpeed() : 1.0f;
}
void SimpleAnimator::SetPlaySpeed(int layer, float rate) {
    if (AnimationLayer* l = Layer(layer)) l->SetPlaySpeed(rate);
}
float SimpleAnimator::CurrentTime(int layer) const {
    const AnimationLayer* l = Layer(layer);
    return l ? l->CurrentTime() : 0.0f;
}
void SimpleAnimator::SetTime(int layer, float seconds) {
    if (AnimationLayer* l = Layer(layer)) l->SetTime(seconds);
}
void SimpleAnimator::AddTime(int layer, float seconds) {
    AnimationLayer* l = Layer(layer);
    // Evaluate moves the whole graph, so the other layers advance by the same seconds; the layer
    // index only decides whether anything happens. A layer exists only once BuildGraph has set
    // graph_, so the pointer needs no test.
    if (l && l->CurrentNode()) graph_->Evaluate(seconds);
}
bool SimpleAnimator::IsPaused(int layer) const {
    const AnimationLayer* l = Layer(layer);
    return l && l->IsPaused();
}
const std::string& SimpleAnimator::AnimationName(int layer) const {
    // Static because a reference to it is returned.
    static const std::string kNone;
    const AnimationLayer* l = Layer(layer);
    return l ? l->AnimationName() : kNone;
}
int SimpleAnimator::AnimationNameHash(int layer) const {
    const AnimationLayer* l = Layer(layer);
    return l ? l->AnimationNameHash() : 0;
}
bool SimpleAnimator::IsBlend(int layerIndex) const {
    // Indexes blendTask_ directly instead of going through Layer, so it checks the range itself.
    return layerIndex >= 0 && layerIndex < kLayerCount && blendTask_[layerIndex].running;
}

// Only the named layer is marked paused, but the graph stops as a whole and the clips of the other
// layers hold too. Resume on any layer sets it going again.
void SimpleAnimator::Pause(int layerIndex) {
    AnimationLayer* l = Layer(layerIndex);
    if (!l) return;
    l->Pause();
    if (graph_) graph_->Stop();
}
void SimpleAnimator::Resume(int layerIndex) {
    AnimationLayer* l = Layer(layerIndex);
    if (!l) return;
    l->Resume();
    if (graph_) graph_->Play();
}
// From here on clips move only through AddTime, while fades still follow the clock. Building a new
// graph goes back to the normal mode.
void SimpleAnimator::TimeUpdateModeManual() {
    isTimeUpdateModeNormal_ = false;
    if (graph_) graph_->SetTimeUpdateMode(DirectorUpdateMode::Manual);
}
void SimpleAnimator::TimeUpdateModeNormal() {
    isTimeUpdateModeNormal_ = true;
    if (graph_) graph_->SetTimeUpdateMode(DirectorUpdateMode::GameTime);
}
// Changes the present graph only; avatarMask is left as it was and is applied to layer 1 again
// when the graph is rebuilt.
void SimpleAnimator::SetAvatarMask(int layerIndex, std::shared_ptr<AvatarMask> mask) {
    layerMixer_.SetLayerMaskFromAvatarMask(layerIndex, std::move(mask));
}
// The current clip's node lives on but feeds nothing until the layer plays again.
void SimpleAnimator::DisconnectPlayables(int layerIndex) {
    if (AnimationLayer* l = Layer(layerIndex)) l->DisconnectPlayables();
}

// Reaches the layers that exist now, so before the graph is built it does nothing. The callers'
// lambdas capture nothing, which lets them pass as plain function pointers.
void SimpleAnimator::ForEachLayer(void (*fn)(AnimationLayer&, const AnimationLayer::LayerEvent::DelegateType&),
                                  const AnimationLayer::LayerEvent::DelegateType& callback) {
    for (AnimationLayer& layer : layerLists_) fn(layer, callback);
}
void SimpleAnimator::AddStartEvent(const AnimationLayer::LayerEvent::DelegateType& callback) {
    ForEachLayer([](AnimationLayer& l, const auto& c) { l.OnStartEvent.Add(c); }, callback);
}
// Reports a clip that does not loop reaching its end, once; a call to Stop is not reported.
void SimpleAnimator::AddStopEvent(const AnimationLayer::LayerEvent::DelegateType& callback) {
    ForEachLayer([](AnimationLayer& l, const auto& c) { l.OnStopEvent.Add(c); }, callback);
}
// Called on each wrap, after the clip's time has gone back to 0.
void SimpleAnimator::AddLoopEvent(const AnimationLayer::LayerEvent::DelegateType& callback) {
    ForEachLayer([](AnimationLayer& l, const auto& c) { l.OnLoopEvent.Add(c); }, callback);
}
void SimpleAnimator::RemoveStartEvent(const AnimationLayer::LayerEvent::DelegateType& callback) {
    ForEachLayer([](AnimationLayer& l, const auto& c) { l.OnStartEvent.Remove(c); }, callback);
}
void SimpleAnimator::RemoveStopEvent(const AnimationLayer::LayerEvent::DelegateType& callback) {
    ForEachLayer([](AnimationLayer& l, const auto& c) { l.OnStopEvent.Remove(c); }, callback);
}
void SimpleAnimator::RemoveLoopEvent(const AnimationLayer::LayerEvent::DelegateType& callback) {
    ForEachLayer([](AnimationLayer& l, const auto& c) { l.OnLoopEvent.Remove(c); }, callback);
}

}  // namespace Engine
