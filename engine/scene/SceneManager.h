#pragma once
// Engine::SceneManager: the world's scenes and the life of everything in them. It loads scenes
// from builders registered by name, keeps the objects that survive single-mode loads, and runs
// the object passes of the frame on the world's PlayerLoop:
//   StartPass            Start of components enabled since the last pass
//   FixedUpdate          FixedUpdate in creation order
//   FixedContinuations   routines waiting for the fixed step
//   Update               Update in creation order
//   UpdateContinuations  due Invoke calls, then routines waiting a frame, seconds, an operation,
//                        a condition
//   LateUpdate           LateUpdate in creation order
//   DestroyPass          objects marked by Destroy whose time has come
//   EndOfFrame           routines waiting for the end of the frame
//   SceneLoading         loads and unloads asked for in an earlier frame complete
// Each pass runs at the rank LoopRank::ObjectPasses of its phase: after posted work, before task
// frame waits and before handlers added without a rank, whichever service was made first.
//
// The work is in rooms of its own: SceneLoading.cpp (scenes, load hooks, scene events),
// ComponentRegistry.* (the component lists the passes walk), ComponentHooks.cpp
// (Awake/OnEnable/OnDisable, activation), Destruction.cpp,
// FramePasses.cpp, Routines.* (routines and invokes) and Copies.cpp (Instantiate's copies); this
// class ties them to the loop.
// Load hooks run once, when the world's first scene load completes: "before" hooks ahead of
// building its objects, "after" hooks once they exist and are awake, before its first frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Enumerator.h"
#include "engine/core/Object.h"
#include "engine/core/RecycledFrames.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/LayoutHooks.h"
#include "engine/scene/Scene.h"

namespace Engine {

class World;
class Component;
class SceneObject;
class Coroutine;
class CloneContext;
struct Vector3;
struct Quaternion;
class RoutineScheduler;

// A pending scene load or unload; done in the frame's scene pass.
class SceneLoadOperation : public AsyncOperation {
public:
    bool isDone() const override { return done_; }
    float progress() const override { return done_ ? 1.0f : 0.9f; }
    // The scene loaded (nullptr until done, or when the load failed).
    Scene* scene() const { return scene_; }
    bool failed() const { return failed_; }
    // Called once when the operation completes (at once if it already has).
    void OnCompleted(std::function<void(SceneLoadOperation&)> callback);

private:
    friend class SceneManager;
    void Complete(Scene* scene, bool failed);
    bool done_ = false;
    bool failed_ = false;
    Scene* scene_ = nullptr;
    std::vector<std::function<void(SceneLoadOperation&)>> callbacks_;
};

enum class LoadHookTiming { BeforeSceneLoad, AfterSceneLoad };

// Load hooks declared by code at start-up, run by every world at its first load (the way a
// class marks a static method to run on load). This is a table of code, filled while the
// program starts; per-client state stays in the world.
struct RuntimeInitializeOnLoad {
    RuntimeInitializeOnLoad(LoadHookTiming timing, void (*hook)());
};

class SceneManager {
public:
    using SceneBuilder = std::function<void(Scene&)>;
    using SceneLoadedHandler = std::function<void(Scene&, LoadSceneMode)>;
    using SceneUnloadedHandler = std::function<void(Scene&)>;
    using ActiveSceneChangedHandler = std::function<void(Scene* previous, Scene& next)>;
    using HandlerId = uint64_t;

    explicit SceneManager(World& world);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The current world's manager.
    static SceneManager& Current();

    World& world() const { return world_; }

    // --- scenes ---
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Ends in the scene pass of a later frame. Single unloads every loaded scene (not the
    // objects kept by DontDestroyOnLoad) and makes the new scene active. An unknown name logs an
    // error; the operation then completes as failed.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name,
                                                       LoadSceneMode mode = LoadSceneMode::Single);
    void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single) { LoadSceneAsync(name, mode); }
    // Unloading the only loaded scene is refused with a warning (nullptr).
    std::shared_ptr<SceneLoadOperation> UnloadSceneAsync(Scene& scene);
    std::shared_ptr<SceneLoadOperation> UnloadSceneAsync(std::string_view name);
    // An empty scene, loaded at once (additively).
    Scene& CreateScene(std::string name);

    // The active scene; new objects go there. When nothing is loaded yet an empty scene is made.
    Scene& GetActiveScene();
    bool SetActiveScene(Scene& scene);
    Scene* GetSceneByName(std::string_view name) const;
    // Loaded scenes in load order (the kept-objects scene not counted).
    size_t sceneCount() const { return scenes_.size(); }
    Scene* GetSceneAt(size_t index) const { return index < scenes_.size() ? scenes_[index].get() : nullptr; }
    Scene& dontDestroyOnLoadScene();
    void MoveGameObjectToScene(SceneObject* obj, Scene& scene);

    HandlerId AddSceneLoaded(SceneLoadedHandler handler);
    HandlerId AddSceneUnloaded(SceneUnloadedHandler handler);
    HandlerId AddActiveSceneChanged(ActiveSceneChangedHandler handler);
    void RemoveHandler(HandlerId id);

    // Runs once at the first scene load (see the top of this file); added later than that it
    // never runs.
    void AddLoadHook(LoadHookTiming timing, std::function<void()> hook);

    // --- life of objects ---
    void Destroy(Object* obj, float seconds);
    void DestroyImmediate(Object* obj);
    // Destroys every object of every scene, hooks included (end of the client's run).
    void Shutdown();
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();

    // While alive, new objects and components wait with Awake/OnEnable; when the outermost one
    // ends they wake, parents first. Templates and scene builders run under one, so hooks see a
    // complete tree.
    class ActivationScope {
    public:
        explicit ActivationScope(SceneManager& manager);
        ~ActivationScope();
        ActivationScope(const ActivationScope&) = delete;
        ActivationScope& operator=(const ActivationScope&) = delete;

    private:
        SceneManager& manager_;
    };

    // --- the passes (on the PlayerLoop; public so tests can drive them) ---
    void RunStartPass();
    void RunFixedUpdate();
    void RunFixedContinuations();
    void RunUpdate();
    void RunUpdateContinuations();
    void RunLateUpdate();
    void RunDestroyPass();
    void RunEndOfFrame();
    void RunSceneLoading();

    size_t liveComponentCount() const;
    size_t routineCount() const;

    // A count that moves on whenever an object's tag is written or an object's list of
    // components changes (a component attached or destroyed, a transform swapped), never 0.
    // One that keeps what it read of tags and component lists (the collision world's contact
    // sides) knows that none of them changed while the count it read then is the count now.
    uint64_t tagsAndComponentsWatch() const { return tagsAndComponentsWatch_; }
    void TagsOrComponentsChanged() { ++tagsAndComponentsWatch_; }

    // The UI layout's listener (LayoutHooks.h): rect transforms and UI nodes tell it what changed.
    ILayoutListener* layoutListener() const { return layoutListener_; }
    void set_layoutListener(ILayoutListener* listener) { layoutListener_ = listener; }

private:
    friend class Component;
    friend class SceneObject;
    friend class Scene;
    friend class Transform;
    friend class Templates;
    friend Component* InstantiateComponent(const Component*, SceneObject*, bool, const Vector3*, const Quaternion*);
    friend SceneObject* InstantiateObject(const SceneObject*, std::string_view, SceneObject*, bool, const Vector3*,
                                          const Quaternion*);

    struct PendingOp {
        std::shared_ptr<SceneLoadOperation> op;
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        Scene* unload = nullptr;
        int64_t frame = 0;
    };
    struct DestroyRequest {
        Ref<Object> target;
        double due = 0.0;
    };

    // hooks
    void CallHook(Component* c, void (Component::*hook)());
    // A hook on every live component of the loaded scenes.
    template <class Hook>
    void SendToLive(Hook hook);
    void AwakeComponent(Component* c);
    // On activation: Awake for one that never woke, else OnEnable when it is enabled.
    void WakeOrEnable(Component* c);
    void MakeLive(Component* c);
    void MakeNotLive(Component* c);
    void OnComponentAttached(Component* c);
    void UpdateActiveState(SceneObject* o, bool parentActive);
    void FinishActivation(SceneObject* o);
    void RecordDeferred(SceneObject* o);
    void EndSuspension();
    bool activationSuspended() const { return suspend_ > 0; }
    bool SubtreeBusy(SceneObject* o) const;
    void DestroyObjectNow(SceneObject* o);
    void DestroyComponentNow(Component* c);
    void DestroyAllInScene(Scene& scene);
    std::unique_ptr<SceneObject> Detach(SceneObject* o);
    void AdoptRoot(Scene& scene, std::unique_ptr<SceneObject> o);
    void SetSceneRecursive(SceneObject* o, Scene* scene);
    int64_t frame() const;
    double scaledTime() const;
    double realTime() const;

    // A copy of the original's tree as a new root of the scene (under an activation scope).
    // `lookFor`, when given, is an object of the original's tree whose copy is stored in `found`.
    SceneObject* CopyTree(const SceneObject& original, Scene& scene, const Object* lookFor = nullptr,
                          Object** found = nullptr);
    SceneObject* CopyNode(const SceneObject& original, Scene& scene, SceneObject* parent, CloneContext& ctx);

    // routines and invokes (Routines.h)
    std::shared_ptr<Coroutine> StartRoutine(Component* owner, std::shared_ptr<Enumerator> e);
    void StopRoutinesOf(Component* owner);
    void StopRoutine(Component* owner, uint64_t id);
    void StopRoutine(Component* owner, const Enumerator* e);
    void AddInvoke(Component* owner, std::string name, std::function<void()> fn, float time, float rate);
    void CancelInvokes(Component* owner, const std::string_view* name);
    bool HasInvoke(const Component* owner, const std::string_view* name) const;

    void CompleteLoad(PendingOp& p);
    void CompleteUnload(PendingOp& p);
    // A single-mode load picks its own active scene afterwards; an unload picks the first left.
    void UnloadNow(Scene& scene, bool pickNewActive = true);
    void RunLoadHooks(LoadHookTiming timing);
    void TakeDeclaredLoadHooks();
    void SetActive(Scene* scene);

    World& world_;
    std::vector<uint64_t> loopHandlers_;
    std::unordered_map<std::string, SceneBuilder> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> keptScene_;
    std::vector<std::unique_ptr<Scene>> unloadedScenes_;
    Scene* active_ = nullptr;
    int nextSceneHandle_ = 1;
    std::vector<PendingOp> pending_;

    ComponentRegistry registry_;
    std::vector<Ref<Component>> startQueue_;
    // On recycled blocks, as every battle's new world fills its own. destroyDue_ is the room the
    // destroy pass takes the due requests into, kept from pass to pass.
    RecycledFrames::Vector<DestroyRequest> destroyQueue_;
    RecycledFrames::Vector<DestroyRequest> destroyDue_;

    std::unique_ptr<RoutineScheduler> routines_;

    int suspend_ = 0;
    std::vector<Ref<SceneObject>> deferred_;

    // The activation walks' storage, kept from walk to walk so that a walk allocates nothing once
    // it has grown. Each walk uses it as a stack: it pushes its object's components (or
    // children) and pops them again before it returns, so a hook that activates another object
    // meanwhile walks above it, and the walk reads its own part by index (the vector may move).
    std::vector<Ref<Component>> walkComponents_;
    std::vector<Ref<SceneObject>> walkChildren_;

    struct Handler {
        HandlerId id;
        SceneLoadedHandler loaded;
        SceneUnloadedHandler unloaded;
        ActiveSceneChangedHandler activeChanged;
    };
    std::vector<Handler> handlers_;
    HandlerId nextHandlerId_ = 1;
    std::vector<std::function<void()>> loadHooks_[2];
    bool firstLoadDone_ = false;

    uint64_t nextCreationOrder_ = 1;
    uint64_t tagsAndComponentsWatch_ = 1;
    bool tearingDown_ = false;
    ILayoutListener* layoutListener_ = nullptr;
};

}  // namespace Engine
