// The scenes of a world: registration by name, loads and unloads completed in the frame's scene
// pass, the active scene, the kept-objects scene, load hooks and scene events.
#include "engine/scene/SceneManager.h"

#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/scene/Routines.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {
// Load hooks declared by code; see RuntimeInitializeOnLoad.
std::vector<std::pair<LoadHookTiming, void (*)()>>& DeclaredLoadHooks() {
    // A function-local static is built on first use, so a RuntimeInitializeOnLoad object in
    // another source file can add to it during static initialisation whatever order the files are
    // initialised in.
    static std::vector<std::pair<LoadHookTiming, void (*)()>> hooks;
    return hooks;
}
}  // namespace

RuntimeInitializeOnLoad::RuntimeInitializeOnLoad(LoadHookTiming timing, void (*hook)()) {
    if (hook) DeclaredLoadHooks().emplace_back(timing, hook);
}

// Copies the table and leaves it as it was, so each world made later gets the same hooks. The
// constructor calls this, which puts declared hooks ahead of those AddLoadHook adds for the same
// timing.
void SceneManager::TakeDeclaredLoadHooks() {
    for (auto& [timing, hook] : DeclaredLoadHooks()) {
        loadHooks_[static_cast<int>(timing)].push_back(hook);
    }
}

// ---- SceneLoadOperation ----

void SceneLoadOperation::OnCompleted(std::function<void(SceneLoadOperation&)> callback) {
    if (!callback) return;
    // A late callback runs inside this call, and an exception it throws reaches the caller;
    // Complete catches and logs those of the callbacks that waited.
    if (done_) {
        callback(*this);
    } else {
        callbacks_.push_back(std::move(callback));
    }
}

void SceneLoadOperation::Complete(Scene* scene, bool failed) {
    done_ = true;
    failed_ = failed;
    scene_ = scene;
    // The result is stored and the list moved out before the first call. A callback that calls
    // OnCompleted on this operation again is therefore answered at once and doesn't grow the
    // vector being walked.
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& cb : callbacks) {
        try {
            cb(*this);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
}

// ---- scenes ----

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    // Registering a name a second time replaces its builder; scenes already built from the old one
    // are not touched.
    builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) const { return builders_.count(std::string(name)) > 0; }

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<SceneLoadOperation>();
    if (!HasScene(name)) {
        Debug::LogError("Scene '" + std::string(name) +
                        "' couldn't be loaded because it has not been registered with the scene manager.");
    }
    // An unknown name is queued too. CompleteLoad looks the name up again, so a scene registered
    // before the pass still loads, and otherwise the caller gets an operation that completes as
    // failed.
    pending_.push_back(PendingOp{op, std::string(name), mode, nullptr, frame()});
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
    if (!scene.loaded_ || scene.dontDestroyOnLoad_) {
        Debug::LogWarning("Scene '" + scene.name() + "' cannot be unloaded: it is not a loaded scene.");
        return nullptr;
    }
    // Counts the loaded scenes with no unload waiting, the target among them, hence the limit of
    // 1. With A and B loaded, unloading A counts 2 and is accepted; asking for B in the same frame
    // then counts only B and is refused.
    size_t stillLoaded = 0;
    for (auto& s : scenes_) {
        bool goingAway = false;
        for (auto& p : pending_) goingAway = goingAway || p.unload == s.get();
        if (s->loaded_ && !goingAway) ++stillLoaded;
    }
    if (stillLoaded <= 1) {
        Debug::LogWarning("Unloading the last loaded scene (" + scene.name() + ") is not supported.");
        return nullptr;
    }
    auto op = std::make_shared<SceneLoadOperation>();
    // The non-null scene pointer is what makes this an unload in RunSceneLoading; the mode is only
    // a filler.
    pending_.push_back(PendingOp{op, scene.name(), LoadSceneMode::Additive, &scene, frame()});
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    Scene* s = GetSceneByName(name);
    if (!s) {
        Debug::LogWarning("Scene '" + std::string(name) + "' cannot be unloaded: it is not loaded.");
        return nullptr;
    }
    return UnloadSceneAsync(*s);
}

Scene& SceneManager::CreateScene(std::string name) {
    auto scene = std::unique_ptr<Scene>(new Scene(*this, std::move(name), nextSceneHandle_++, false));
    scene->loaded_ = true;
    // Taken before the move: the Scene lives on the heap, so the reference stays good when the
    // vector takes it over or grows.
    Scene& s = *scene;
    scenes_.push_back(std::move(scene));
    if (!active_) SetActive(&s);
    return s;
}

Scene& SceneManager::GetActiveScene() {
    if (!active_) {
        if (scenes_.empty()) return CreateScene("Untitled");
        // A single-mode load leaves active_ null while it builds, with the new scene already
        // listed. A builder that asks for the active scene then makes that new scene active here,
        // and CompleteLoad's own SetActive finds nothing left to change.
        SetActive(scenes_.front().get());
    }
    return *active_;
}

bool SceneManager::SetActiveScene(Scene& scene) {
    if (!scene.loaded_ || scene.dontDestroyOnLoad_) return false;
    SetActive(&scene);
    return true;
}

// The new scene is stored before the handlers run, so they already see it as active. They are
// called from a copy, which lets one add or remove handlers; one removed during the round is still
// called in it. Setting null tells nobody.
void SceneManager::SetActive(Scene* scene) {
    if (active_ == scene) return;
    Scene* previous = active_;
    active_ = scene;
    if (!scene) return;
    auto handlers = handlers_;
    for (auto& h : handlers) {
        if (!h.activeChanged) continue;
        try {
            h.activeChanged(previous, *scene);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
}

// With two loaded scenes of one name the one loaded first is found. The kept-objects scene is not
// in scenes_, so this never returns it.
Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (auto& s : scenes_) {
        if (s->loaded_ && s->name() == name) return s.get();
    }
    return nullptr;
}

Scene& SceneManager::dontDestroyOnLoadScene() {
    if (!keptScene_) {
        keptScene_ = std::unique_ptr<Scene>(new Scene(*this, "DontDestroyOnLoad", -1, true));
        keptScene_->loaded_ = true;
    }
    return *keptScene_;
}

void SceneManager::MoveGameObjectToScene(SceneObject* obj, Scene& scene) {
    if (!obj) return;
    if (obj->parent_) {
        Debug::LogError("Only root objects can be moved to another scene ('" + obj->name() + "').");
        return;
    }
    if (obj->scene_ == &scene) return;
    // Between the two calls the object is in no list and only the temporary pointer owns it.
    // AdoptRoot then appends it as the last root and corrects the scene of its whole subtree.
    AdoptRoot(scene, Detach(obj));
}

SceneManager::HandlerId SceneManager::AddSceneLoaded(SceneLoadedHandler handler) {
    // Each registration is a record with one of the three callbacks set. The ids come from one
    // counter shared by the three kinds, so RemoveHandler needs no kind.
    handlers_.push_back(Handler{nextHandlerId_, std::move(handler), nullptr, nullptr});
    return nextHandlerId_++;
}

SceneManager::HandlerId SceneManager::AddSceneUnloaded(SceneUnloadedHandler handler) {
    handlers_.push_back(Handler{nextHandlerId_, nullptr, std::move(handler), nullptr});
    return nextHandlerId_++;
}

SceneManager::HandlerId SceneManager::AddActiveSceneChanged(ActiveSceneChangedHandler handler) {
    handlers_.push_back(Handler{nextHandlerId_, nullptr, nullptr, std::move(handler)});
    return nextHandlerId_++;
}

void SceneManager::RemoveHandler(HandlerId id) {
    std::erase_if(handlers_, [id](const Handler& h) { return h.id == id; });
}

void SceneManager::AddLoadHook(LoadHookTiming timing, std::function<void()> hook) {
    if (hook) loadHooks_[static_cast<int>(timing)].push_back(std::move(hook));
}

void SceneManager::RunLoadHooks(LoadHookTiming timing) {
    // Taking the list out is what makes a hook run once. One added for the same timing while these
    // run lands in the emptied list and is not part of this round.
    auto hooks = std::move(loadHooks_[static_cast<int>(timing)]);
    loadHooks_[static_cast<int>(timing)].clear();
    for (auto& h : hooks) {
        try {
            h();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
}

void SceneManager::RunSceneLoading() {
    if (pending_.empty() && unloadedScenes_.empty()) return;
    const int64_t now = frame();
    std::vector<PendingOp> due;
    std::vector<PendingOp> later;
    // Strictly earlier: a request made in frame 10 waits for the pass of frame 11, even if frame
    // 10's pass is still to come. Both lists keep the order of the requests.
    for (auto& p : pending_) (p.frame < now ? due : later).push_back(std::move(p));
    pending_ = std::move(later);
    for (auto& p : due) {
        if (p.unload) {
            CompleteUnload(p);
        } else {
            CompleteLoad(p);
        }
    }
    // Requests made by the hooks above were appended to pending_ meanwhile; they keep their frame.
    unloadedScenes_.clear();
}

void SceneManager::CompleteLoad(PendingOp& p) {
    auto it = builders_.find(p.name);
    if (it == builders_.end()) {
        p.op->Complete(nullptr, true);
        return;
    }
    // Read before anything runs and written only after the loaded handlers, so a load that failed
    // on an unknown name does not use up the first-load hooks.
    const bool first = !firstLoadDone_;
    if (first) RunLoadHooks(LoadHookTiming::BeforeSceneLoad);
    if (p.mode == LoadSceneMode::Single) {
        std::vector<Scene*> old;
        // UnloadNow erases from scenes_, so the walk goes over a copy of the pointers. Passing
        // false leaves no scene active until the new one is.
        for (auto& s : scenes_) old.push_back(s.get());
        for (Scene* s : old) UnloadNow(*s, false);
    }
    auto owned = std::unique_ptr<Scene>(new Scene(*this, p.name, nextSceneHandle_++, false));
    owned->loaded_ = true;
    Scene* scene = owned.get();
    scenes_.push_back(std::move(owned));
    {
        // What the builder makes wakes when this scope closes, unless an outer one is open: after
        // the whole tree exists, but before the loaded handlers run.
        ActivationScope scope(*this);
        SceneBuilder builder = it->second;  // a builder may register scenes
        try {
            // If the builder throws, the objects it had made stay in the scene and the load
            // carries on to complete as not failed.
            builder(*scene);
        } catch (const std::exception& e) {
            Debug::LogError("Building scene '" + p.name + "' failed: " + e.what());
        }
    }
    if (p.mode == LoadSceneMode::Single || !active_) {
        SetActive(scene);
        world_.Get<FrameClock>().ResetLevelLoadTime();
    }
    auto handlers = handlers_;
    for (auto& h : handlers) {
        if (!h.loaded) continue;
        try {
            h.loaded(*scene, p.mode);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
    // The order at the end is loaded handlers, then the "after" hooks, then the operation's own
    // callbacks.
    if (first) {
        firstLoadDone_ = true;
        RunLoadHooks(LoadHookTiming::AfterSceneLoad);
    }
    p.op->Complete(scene, false);
}

void SceneManager::CompleteUnload(PendingOp& p) {
    Scene* target = nullptr;
    for (auto& s : scenes_) {
        // The pointer is only compared, not followed: an earlier load or unload may have removed
        // the scene since the request, and the operation then completes as failed.
        if (s.get() == p.unload) target = s.get();
    }
    if (!target) {
        p.op->Complete(nullptr, true);
        return;
    }
    UnloadNow(*target);
    p.op->Complete(nullptr, false);
}

void SceneManager::UnloadNow(Scene& scene, bool pickNewActive) {
    // Objects go first, while the scene still counts as loaded, so their hooks can still find it
    // by name.
    DestroyAllInScene(scene);
    scene.loaded_ = false;
    for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
        if (it->get() == &scene) {
            // Parked instead of freed, because the handlers below and the caller still hold a
            // reference. RunSceneLoading frees these at the end of its pass.
            unloadedScenes_.push_back(std::move(*it));
            scenes_.erase(it);
            break;
        }
    }
    auto handlers = handlers_;
    for (auto& h : handlers) {
        if (!h.unloaded) continue;
        try {
            h.unloaded(scene);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
    if (active_ == &scene) {
        // Cleared before the next one is chosen, so the active-scene handlers get a null previous
        // scene instead of the one just unloaded.
        active_ = nullptr;
        if (pickNewActive && !scenes_.empty()) SetActive(scenes_.front().get());
    }
}

void SceneManager::DestroyAllInScene(Scene& scene) {
    // Hooks may create objects in the scene while it goes; a few rounds take those too.
    for (int round = 0; round < 4 && !scene.roots_.empty(); ++round) {
        // Held by handle, since a hook of one root may destroy another before its turn; that
        // handle then gives null. Roots created meanwhile wait for the next round.
        std::vector<Ref<SceneObject>> roots;
        for (auto& r : scene.roots_) roots.emplace_back(r.get());
        for (auto& r : roots) {
            if (SceneObject* o = r.get()) DestroyObjectNow(o);
        }
    }
    scene.roots_.clear();
}

void SceneManager::Shutdown() {
    std::vector<Scene*> all;
    for (auto& s : scenes_) all.push_back(s.get());
    // UnloadNow only parks the scenes, so these pointers stay valid for the loop. The queues are
    // emptied last because the hooks run here can still add to them.
    for (Scene* s : all) UnloadNow(*s, false);
    if (keptScene_) DestroyAllInScene(*keptScene_);
    routines_->Clear();
    destroyQueue_.clear();
    startQueue_.clear();
    unloadedScenes_.clear();
    registry_.Compact();
}

// ---- hierarchy plumbing ----

std::unique_ptr<SceneObject> SceneManager::Detach(SceneObject* o) {
    if (o->parent_) o->parent_->NotifyLayout();  // one child fewer to lay out
    auto& list = o->parent_ ? o->parent_->children_ : o->scene_->roots_;
    std::unique_ptr<SceneObject> owned;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == o) {
            owned = std::move(*it);
            list.erase(it);
            break;
        }
    }
    o->parent_ = nullptr;
    o->transform_->ForgetWorldPose();  // no longer below what it was derived through
    return owned;
}

void SceneManager::AdoptRoot(Scene& scene, std::unique_ptr<SceneObject> o) {
    if (!o) return;
    o->parent_ = nullptr;
    // A subtree shares its root's scene, so checking the root is enough to skip the recursion.
    if (o->scene_ != &scene) SetSceneRecursive(o.get(), &scene);
    scene.roots_.push_back(std::move(o));
}

void SceneManager::SetSceneRecursive(SceneObject* o, Scene* scene) {
    o->scene_ = scene;
    for (auto& c : o->children_) SetSceneRecursive(c.get(), scene);
}

}  // namespace Engine
