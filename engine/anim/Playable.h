#pragma once
// Timeline stand-in: a director plays a timeline of clips on the scaled clock and drives the
// clips' run-time behaviours through their lifecycle (graph start and stop, clip play and pause,
// frame preparation and processing). Clips create their behaviour from their asset when the
// director builds its graph. Only timing is real; nothing is animated.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/core/Object.h"

namespace Engine {

class PlayableGraph;
class PlayableBehaviour;

struct FrameData {
    float deltaTime = 0.0f;
    float weight = 1.0f;
};

// A node of the graph carrying one behaviour.
class Playable {
public:
    Playable() = default;
    Playable(PlayableGraph* graph, std::shared_ptr<PlayableBehaviour> behaviour)
        : graph_(graph), behaviour_(std::move(behaviour)) {}
    bool IsValid() const { return graph_ != nullptr; }
    PlayableGraph* GetGraph() const { return graph_; }
    int GetInputCount() const { return 0; }
    template <class T>
    T* GetBehaviour() const {
        return dynamic_cast<T*>(behaviour_.get());
    }
    const std::shared_ptr<PlayableBehaviour>& behaviour() const { return behaviour_; }

    double time = 0.0;
    double duration = 0.0;

private:
    PlayableGraph* graph_ = nullptr;
    std::shared_ptr<PlayableBehaviour> behaviour_;
};

class PlayableBehaviour {
public:
    virtual ~PlayableBehaviour() = default;
    virtual void OnPlayableCreate(Playable&) {}
    virtual void OnGraphStart(Playable&) {}
    virtual void OnGraphStop(Playable&) {}
    virtual void OnBehaviourPlay(Playable&, const FrameData&) {}
    virtual void OnBehaviourPause(Playable&, const FrameData&) {}
    virtual void PrepareFrame(Playable&, const FrameData&) {}
    virtual void ProcessFrame(Playable&, const FrameData&, Object* /*playerData*/) {}
};

// Makes a node whose behaviour is a new T.
template <class T>
struct ScriptPlayable {
    static Playable Create(PlayableGraph& graph) {
        auto behaviour = std::make_shared<T>();
        Playable p(&graph, behaviour);
        behaviour->OnPlayableCreate(p);
        return p;
    }
};

struct AnimationGraphNodes;
class AnimationPlayableOutput;
struct PlayableHandle;

enum class DirectorUpdateMode { DSPClock = 0, GameTime = 1, UnscaledGameTime = 2, Manual = 3 };

// A graph of playables. The director's timeline graph uses only the reference table; animation
// graphs (made with Create) hold clip and mixer nodes and outputs, and advance by themselves on
// the scaled clock while playing unless set to manual, in which case only Evaluate moves them.
class PlayableGraph {
public:
    PlayableGraph();
    ~PlayableGraph();
    PlayableGraph(const PlayableGraph&) = delete;
    PlayableGraph& operator=(const PlayableGraph&) = delete;

    // A graph of the current world that the loop advances (after Update) while it plays.
    static std::shared_ptr<PlayableGraph> Create(std::string_view name = {});
    std::string_view name() const { return name_; }
    bool IsValid() const { return !destroyed_; }
    // Destroys every node and output; handles to them read invalid from now on.
    void Destroy();
    void Play() { playing_ = !destroyed_; }
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return playing_; }
    DirectorUpdateMode GetTimeUpdateMode() const { return mode_; }
    void SetTimeUpdateMode(DirectorUpdateMode mode) { mode_ = mode; }
    // Advances the playables reachable from the outputs by dt, even when stopped.
    void Evaluate(float deltaTime = 0.0f);
    int GetPlayableCount() const;
    int GetOutputCount() const;
    bool Connect(const PlayableHandle& source, int sourcePort, const PlayableHandle& destination, int destinationPort);
    void Disconnect(const PlayableHandle& destination, int port);
    void DestroyPlayable(const PlayableHandle& playable);

    AnimationGraphNodes& nodes() const { return *nodes_; }

    // False while the editor previews a timeline: clips then must not touch the scene.
    bool isPlayingInGame = true;
    // The table of bound objects that exposed references resolve against.
    std::map<std::string, Ref<Object>> references;

    Object* GetReferenceValue(const std::string& name) const {
        auto it = references.find(name);
        return it == references.end() ? nullptr : it->second.get();
    }

private:
    RecycledFrames::String name_;
    std::unique_ptr<AnimationGraphNodes> nodes_;
    DirectorUpdateMode mode_ = DirectorUpdateMode::GameTime;
    bool playing_ = false;
    bool destroyed_ = false;
};

// A reference stored in an asset and resolved against the graph that plays it.
template <class T>
struct ExposedReference {
    std::string exposedName;
    Ref<T> defaultValue;
    T* Resolve(const PlayableGraph& graph) const {
        if (!exposedName.empty()) {
            if (Object* o = graph.GetReferenceValue(exposedName)) return dynamic_cast<T*>(o);
        }
        return defaultValue.get();
    }
};

class PlayableAsset {
public:
    virtual ~PlayableAsset() = default;
    // `owner` is the object that plays the timeline.
    virtual Playable CreatePlayable(PlayableGraph& graph, SceneObject* owner) = 0;
};

struct TimelineClip {
    double start = 0.0;
    double duration = 1.0;
    std::shared_ptr<PlayableAsset> asset;
    double end() const { return start + duration; }
};

class TimelineAsset : public Object {
public:
    std::vector<TimelineClip> clips;
    double duration() const;
};

enum class PlayState { Paused, Playing };
enum class DirectorWrapMode { Hold, Loop, None };

class PlayableDirector : public Component {
public:
    std::shared_ptr<TimelineAsset> playableAsset;
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
    bool playOnAwake = true;
    // Builds the graph as the editor's preview would: clips are told the game is not running.
    bool editorPreview = false;

    double time() const { return time_; }
    void set_time(double t) { time_ = t; }
    double duration() const { return playableAsset ? playableAsset->duration() : 0.0; }
    PlayState state() const { return state_; }
    bool graphBuilt() const { return graph_ != nullptr; }
    PlayableGraph* graph() const { return graph_.get(); }

    // Binds an object to an exposed name (also after the graph is built).
    void SetReferenceValue(const std::string& name, Object* value);

    void Play();
    void Pause();
    // Pauses the active clips, stops the graph and rewinds.
    void Stop();
    // Advances by the given seconds, activating and deactivating clips on the way.
    void Advance(double seconds);
    const std::vector<Playable>& playables() const { return playables_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Build();
    void Sync(float deltaTime);
    std::unique_ptr<PlayableGraph> graph_;
    std::map<std::string, Ref<Object>> bindings_;
    std::vector<Playable> playables_;
    std::vector<bool> active_;
    double time_ = 0.0;
    PlayState state_ = PlayState::Paused;
};

}  // namespace Engine
