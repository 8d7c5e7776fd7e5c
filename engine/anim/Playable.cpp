/*
 * Runs a timeline on the scaled clock: the first Play builds a graph with one playable for each
 * clip, Update then moves the time on, and Sync compares it with every clip's span and calls the
 * behaviours. The playables and their active flags run parallel to the asset's clip list, so an
 * index means the same clip in all three. Bindings outlive the graph and are copied into each new
 * one.
 */
#include "engine/anim/Playable.h"

#include <algorithm>

#include "engine/loop/FrameClock.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

// The latest end wins, so clips may stand in any order and overlap; a timeline without clips lasts
// 0.
double TimelineAsset::duration() const {
    double d = 0.0;
    for (const TimelineClip& c : clips) d = std::max(d, c.end());
    return d;
}

void PlayableDirector::SetReferenceValue(const std::string& name, Object* value) {
    bindings_[name] = Ref<Object>(value);
    if (graph_) graph_->references[name] = Ref<Object>(value);
}

void PlayableDirector::Build() {
    graph_ = std::make_unique<PlayableGraph>();
    graph_->isPlayingInGame = !editorPreview;
    graph_->references = bindings_;
    playables_.clear();
    if (playableAsset) {
        for (const TimelineClip& clip : playableAsset->clips) {
            // A clip without an asset still gets an empty playable, which keeps the indices in
            // step with the clips.
            Playable p = clip.asset ? clip.asset->CreatePlayable(*graph_, sceneObject()) : Playable();
            p.duration = clip.duration;
            playables_.push_back(p);
        }
    }
    active_.assign(playables_.size(), false);
    for (Playable& p : playables_)
        if (p.behaviour()) p.behaviour()->OnGraphStart(p);
}

void PlayableDirector::Play() {
    if (!graph_) Build();
    state_ = PlayState::Playing;
    Sync(0.0f);
}

// Clearing the active flags makes the clip under the current time get OnBehaviourPlay again when
// Play resumes.
void PlayableDirector::Pause() {
    if (!graph_) return;
    state_ = PlayState::Paused;
    FrameData frame;
    for (size_t i = 0; i < playables_.size(); ++i) {
        if (active_[i] && playables_[i].behaviour()) playables_[i].behaviour()->OnBehaviourPause(playables_[i], frame);
        active_[i] = false;
    }
}

void PlayableDirector::Stop() {
    if (!graph_) return;
    // Clips hear their pause before the graph stop, and the playables go before the graph they
    // point to.
    Pause();
    for (Playable& p : playables_)
        if (p.behaviour()) p.behaviour()->OnGraphStop(p);
    playables_.clear();
    active_.clear();
    graph_.reset();
    time_ = 0.0;
}

void PlayableDirector::Sync(float deltaTime) {
    if (!playableAsset) return;
    FrameData frame{deltaTime, 1.0f};
    const auto& clips = playableAsset->clips;
    for (size_t i = 0; i < playables_.size() && i < clips.size(); ++i) {
        Playable& p = playables_[i];
        // The end is exclusive: a clip from 1 to 3 is active at 1.0 and no longer at 3.0.
        const bool inside = time_ >= clips[i].start && time_ < clips[i].end();
        PlayableBehaviour* b = p.behaviour().get();
        if (inside) p.time = time_ - clips[i].start;
        if (inside && !active_[i]) {
            active_[i] = true;
            if (b) b->OnBehaviourPlay(p, frame);
        } else if (!inside && active_[i]) {
            active_[i] = false;
            if (b) b->OnBehaviourPause(p, frame);
        }
        if (inside && b) {
            b->PrepareFrame(p, frame);
            b->ProcessFrame(p, frame, nullptr);
        }
    }
}

void PlayableDirector::Advance(double seconds) {
    if (!graph_ || state_ != PlayState::Playing) return;
    time_ += seconds;
    const double end = duration();
    if (time_ >= end) {
        switch (extrapolationMode) {
            case DirectorWrapMode::None:
                Stop();
                return;
            case DirectorWrapMode::Hold:
                // A clip that ends with the timeline is paused here, its end being exclusive,
                // while the director itself stays Playing.
                time_ = end;
                break;
            case DirectorWrapMode::Loop:
                // Whole rounds are dropped and the overshoot kept: with an end of 4, a time of 9.5
                // becomes 1.5.
                time_ = end > 0.0 ? time_ - end * static_cast<long long>(time_ / end) : 0.0;
                break;
        }
    }
    Sync(static_cast<float>(seconds));
}

void PlayableDirector::OnEnable() {
    if (playOnAwake && !graph_) Play();
}

void PlayableDirector::OnDisable() { Stop(); }

void PlayableDirector::Update() { Advance(Time::deltaTime()); }

}  // namespace Engine
