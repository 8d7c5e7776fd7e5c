#include "engine/scene/SceneManager.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>
#include <exception>
#include <unordered_set>

#include "engine/scene/Component.h"
#include "engine/core/Debug.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
// Delays are floats, the clock a double: a delay of n frames' length must end after n frames,
// not n + 1, so due times are compared with this tolerance.
constexpr double kWaitTolerance = 1e-6;
}  // namespace

// ---- state of routines and delayed calls ----

struct RoutineState {
    enum class Wait { Frame, Seconds, Realtime, EndOfFrame, Fixed, Operation, Custom, Routine };
    uint64_t id = 0;
    Ref<Component> owner;
    const Component* ownerRaw = nullptr;
    std::vector<std::shared_ptr<Enumerator>> stack;
    std::shared_ptr<Coroutine> handle;
    std::shared_ptr<YieldInstruction> instruction;
    Wait wait = Wait::Frame;
    double until = 0.0;
    int64_t frame = 0;
    uint64_t serial = 0;
    bool stopped = false;
    bool running = false;
};

struct InvokeState {
    Ref<Component> owner;
    const Component* ownerRaw = nullptr;
    std::string name;
    std::function<void()> fn;
    double due = 0.0;
    float rate = -1.0f;
    int64_t frame = 0;
    bool cancelled = false;
};

namespace {
std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    return name;
}

enum RoutinePass { kUpdatePass = 0, kFixedPass = 1, kEndOfFramePass = 2 };

// Load hooks declared by code; see RuntimeInitializeOnLoad.
std::vector<std::pair<LoadHookTiming, void (*)()>>& DeclaredLoadHooks() {
    static std::vector<std::pair<LoadHookTiming, void (*)()>> hooks;
    return hooks;
}
}  // namespace

RuntimeInitializeOnLoad::RuntimeInitializeOnLoad(LoadHookTiming timing, void (*hook)()) {
    if (hook) DeclaredLoadHooks().emplace_back(timing, hook);
}

// ---- SceneLoadOperation ----

void SceneLoadOperation::OnCompleted(std::function<void(SceneLoadOperation&)> callback) {
    if (!callback) return;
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

// ---- construction ----

SceneManager::SceneManager(World& world) : world_(world) {
    for (auto& [timing, hook] : DeclaredLoadHooks()) {
        loadHooks_[static_cast<int>(timing)].push_back(hook);
    }
    PlayerLoop& loop = world.Get<PlayerLoop>();
    auto add = [&](LoopPhase phase, void (SceneManager::*pass)()) {
        loopHandlers_.push_back(loop.AddHandler(phase, [this, pass] { (this->*pass)(); }));
    };
    add(LoopPhase::StartPass, &SceneManager::RunStartPass);
    add(LoopPhase::FixedUpdate, &SceneManager::RunFixedUpdate);
    add(LoopPhase::FixedContinuations, &SceneManager::RunFixedContinuations);
    add(LoopPhase::Update, &SceneManager::RunUpdate);
    add(LoopPhase::UpdateContinuations, &SceneManager::RunUpdateContinuations);
    add(LoopPhase::LateUpdate, &SceneManager::RunLateUpdate);
    add(LoopPhase::DestroyPass, &SceneManager::RunDestroyPass);
    add(LoopPhase::EndOfFrame, &SceneManager::RunEndOfFrame);
    add(LoopPhase::SceneLoading, &SceneManager::RunSceneLoading);
}

SceneManager::~SceneManager() {
    tearingDown_ = true;
    if (PlayerLoop* loop = world_.Find<PlayerLoop>()) {
        for (auto id : loopHandlers_) loop->RemoveHandler(id);
    }
    routines_.clear();
    invokes_.clear();
    pending_.clear();
    scenes_.clear();
    keptScene_.reset();
    unloadedScenes_.clear();
}

SceneManager& SceneManager::Current() { return World::Current().Get<SceneManager>(); }

int64_t SceneManager::frame() const { return world_.Get<FrameClock>().frameCount(); }
double SceneManager::scaledTime() const { return world_.Get<FrameClock>().time(); }
double SceneManager::realTime() const { return world_.Get<FrameClock>().realtimeSinceStartup(); }

// ---- scenes ----

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) const { return builders_.count(std::string(name)) > 0; }

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<SceneLoadOperation>();
    if (!HasScene(name)) {
        Debug::LogError("Scene '" + std::string(name) +
                        "' couldn't be loaded because it has not been registered with the scene manager.");
    }
    pending_.push_back(PendingOp{op, std::string(name), mode, nullptr, frame()});
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
    if (!scene.loaded_ || scene.dontDestroyOnLoad_) {
        Debug::LogWarning("Scene '" + scene.name() + "' cannot be unloaded: it is not a loaded scene.");
        return nullptr;
    }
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
    Scene& s = *scene;
    scenes_.push_back(std::move(scene));
    if (!active_) SetActive(&s);
    return s;
}

Scene& SceneManager::GetActiveScene() {
    if (!active_) {
        if (scenes_.empty()) return CreateScene("Untitled");
        SetActive(scenes_.front().get());
    }
    return *active_;
}

bool SceneManager::SetActiveScene(Scene& scene) {
    if (!scene.loaded_ || scene.dontDestroyOnLoad_) return false;
    SetActive(&scene);
    return true;
}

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
    AdoptRoot(scene, Detach(obj));
}

SceneManager::HandlerId SceneManager::AddSceneLoaded(SceneLoadedHandler handler) {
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
    const int64_t now = frame();
    std::vector<PendingOp> due;
    std::vector<PendingOp> later;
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
    const bool first = !firstLoadDone_;
    if (first) RunLoadHooks(LoadHookTiming::BeforeSceneLoad);
    if (p.mode == LoadSceneMode::Single) {
        std::vector<Scene*> old;
        for (auto& s : scenes_) old.push_back(s.get());
        for (Scene* s : old) UnloadNow(*s, false);
    }
    auto owned = std::unique_ptr<Scene>(new Scene(*this, p.name, nextSceneHandle_++, false));
    owned->loaded_ = true;
    Scene* scene = owned.get();
    scenes_.push_back(std::move(owned));
    {
        ActivationScope scope(*this);
        SceneBuilder builder = it->second;  // a builder may register scenes
        try {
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
    if (first) {
        firstLoadDone_ = true;
        RunLoadHooks(LoadHookTiming::AfterSceneLoad);
    }
    p.op->Complete(scene, false);
}

void SceneManager::CompleteUnload(PendingOp& p) {
    Scene* target = nullptr;
    for (auto& s : scenes_) {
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
    DestroyAllInScene(scene);
    scene.loaded_ = false;
    for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
        if (it->get() == &scene) {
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
        active_ = nullptr;
        if (pickNewActive && !scenes_.empty()) SetActive(scenes_.front().get());
    }
}

void SceneManager::DestroyAllInScene(Scene& scene) {
    // Hooks may create objects in the scene while it goes; a few rounds take those too.
    for (int round = 0; round < 4 && !scene.roots_.empty(); ++round) {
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
    for (Scene* s : all) UnloadNow(*s, false);
    if (keptScene_) DestroyAllInScene(*keptScene_);
    routines_.clear();
    invokes_.clear();
    destroyQueue_.clear();
    startQueue_.clear();
    unloadedScenes_.clear();
    CompactRegistry();
}

// ---- hierarchy plumbing ----

std::unique_ptr<SceneObject> SceneManager::Detach(SceneObject* o) {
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
    return owned;
}

void SceneManager::AdoptRoot(Scene& scene, std::unique_ptr<SceneObject> o) {
    if (!o) return;
    o->parent_ = nullptr;
    if (o->scene_ != &scene) SetSceneRecursive(o.get(), &scene);
    scene.roots_.push_back(std::move(o));
}

void SceneManager::SetSceneRecursive(SceneObject* o, Scene* scene) {
    o->scene_ = scene;
    for (auto& c : o->children_) SetSceneRecursive(c.get(), scene);
}

// ---- hooks ----

void SceneManager::CallHook(Component* c, void (Component::*hook)()) {
    Guarded(c, [c, hook] { (c->*hook)(); });
}

template <class F>
void SceneManager::Guarded(Component* c, F&& f) {
    ++c->hookDepth_;
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogError("A hook of '" + c->name() + "' threw something that is not an exception.");
    }
    --c->hookDepth_;
}

void SceneManager::Register(Component* c) {
    c->registryIndex_ = registry_.size();
    registry_.push_back(c);
}

void SceneManager::Unregister(Component* c) {
    if (c->registryIndex_ < registry_.size() && registry_[c->registryIndex_] == c) {
        registry_[c->registryIndex_] = nullptr;
        ++registryHoles_;
    }
    c->registryIndex_ = SIZE_MAX;
}

void SceneManager::CompactRegistry() {
    if (iterating_ > 0 || registryHoles_ == 0) return;
    std::erase(registry_, nullptr);
    for (size_t i = 0; i < registry_.size(); ++i) registry_[i]->registryIndex_ = i;
    registryHoles_ = 0;
}

void SceneManager::OnComponentAttached(Component* c) {
    c->creationOrder_ = nextCreationOrder_++;
    Register(c);
    SceneObject* o = c->owner_;
    if (!o->activeInHierarchy_ || o->dying_) return;
    if (activationSuspended()) {
        RecordDeferred(o);
        return;
    }
    AwakeComponent(c);
}

void SceneManager::AwakeComponent(Component* c) {
    if (c->awakened_ || c->isTransform_) return;
    c->awakened_ = true;
    Ref<Component> alive(c);
    CallHook(c, &Component::Awake);
    if (!alive) return;
    if (c->enabled_ && c->owner_->activeInHierarchy_) MakeLive(c);
}

void SceneManager::MakeLive(Component* c) {
    if (c->live_ || !c->awakened_ || c->isTransform_ || c->owner_->dying_) return;
    c->live_ = true;
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        startQueue_.emplace_back(c);
    }
    CallHook(c, &Component::OnEnable);
}

void SceneManager::MakeNotLive(Component* c) {
    if (!c->live_) return;
    c->live_ = false;
    CallHook(c, &Component::OnDisable);
}

void SceneManager::UpdateActiveState(SceneObject* o, bool parentActive) {
    if (o->dying_) return;
    const bool now = o->activeSelf_ && parentActive;
    if (now == o->activeInHierarchy_) return;
    o->activeInHierarchy_ = now;
    Ref<SceneObject> self(o);
    std::vector<Ref<Component>> comps;
    comps.reserve(o->components_.size());
    for (auto& c : o->components_) comps.emplace_back(c.get());
    if (now) {
        if (activationSuspended()) {
            RecordDeferred(o);
        } else {
            for (auto& r : comps) {
                if (!self || !o->activeInHierarchy_) break;
                Component* c = r.get();
                if (!c || c->isTransform_) continue;
                if (!c->awakened_) {
                    AwakeComponent(c);
                } else if (c->enabled_) {
                    MakeLive(c);
                }
            }
        }
    } else {
        for (auto& r : comps) {
            if (!self || o->activeInHierarchy_) break;
            if (Component* c = r.get()) MakeNotLive(c);
        }
        // Routines end with their object's activity; a disabled component keeps its own.
        for (auto& r : comps) {
            if (Component* c = r.get()) StopRoutinesOf(c);
        }
    }
    if (!self) return;
    std::vector<Ref<SceneObject>> kids;
    kids.reserve(o->children_.size());
    for (auto& k : o->children_) kids.emplace_back(k.get());
    for (auto& k : kids) {
        SceneObject* child = k.get();
        if (!self) return;
        if (child && child->parent_ == o) UpdateActiveState(child, o->activeInHierarchy_);
    }
}

void SceneManager::FinishActivation(SceneObject* root) {
    root->Walk(
        [this](SceneObject& o) {
            std::vector<Ref<Component>> comps;
            for (auto& c : o.components_) comps.emplace_back(c.get());
            for (auto& r : comps) {
                if (!o.activeInHierarchy_) break;
                Component* c = r.get();
                if (!c || c->isTransform_) continue;
                if (!c->awakened_) {
                    AwakeComponent(c);
                } else if (c->enabled_) {
                    MakeLive(c);
                }
            }
            return true;
        },
        false);
}

void SceneManager::RecordDeferred(SceneObject* o) { deferred_.emplace_back(o); }

SceneManager::ActivationScope::ActivationScope(SceneManager& manager) : manager_(manager) { ++manager_.suspend_; }

SceneManager::ActivationScope::~ActivationScope() {
    if (--manager_.suspend_ == 0) manager_.EndSuspension();
}

void SceneManager::EndSuspension() {
    // Hooks run below may build again (a template in an Awake); loop until nothing waits.
    while (!deferred_.empty() && suspend_ == 0) {
        auto list = std::move(deferred_);
        deferred_.clear();
        std::unordered_set<const SceneObject*> recorded;
        for (auto& r : list) {
            if (SceneObject* o = r.get()) recorded.insert(o);
        }
        std::unordered_set<const SceneObject*> done;
        for (auto& r : list) {
            SceneObject* o = r.get();
            if (!o || done.count(o)) continue;
            bool covered = false;
            for (SceneObject* p = o->parent_; p && !covered; p = p->parent_) covered = recorded.count(p) > 0;
            done.insert(o);
            if (covered || !o->activeInHierarchy_) continue;
            FinishActivation(o);
        }
    }
}

bool SceneManager::SubtreeBusy(SceneObject* o) const {
    bool busy = false;
    o->Walk(
        [&busy](SceneObject& x) {
            for (auto& c : x.components_) busy = busy || c->inHook();
            return !busy;
        },
        true);
    return busy;
}

// ---- destruction ----

void Destroy(Object* obj, float seconds) {
    if (!obj || !obj->isAlive()) return;
    SceneManager* m = nullptr;
    if (auto* o = dynamic_cast<SceneObject*>(obj)) {
        m = &o->manager();
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (!c->sceneObject()) return;
        m = &c->sceneObject()->manager();
    } else {
        m = &SceneManager::Current();
    }
    m->Destroy(obj, seconds);
}

void DestroyImmediate(Object* obj) {
    if (!obj || !obj->isAlive()) return;
    if (auto* o = dynamic_cast<SceneObject*>(obj)) {
        o->manager().DestroyImmediate(obj);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (c->sceneObject()) c->sceneObject()->manager().DestroyImmediate(obj);
    } else {
        obj->destroying_ = true;
        obj->OnObjectDestroyed();
    }
}

void SceneManager::Destroy(Object* obj, float seconds) {
    if (!obj || !obj->isAlive()) return;
    if (auto* c = dynamic_cast<Component*>(obj); c && c->isTransform_) {
        Debug::LogError("Can't destroy the Transform component of '" + c->name() +
                        "'. Destroy the object itself instead.");
        return;
    }
    // Without a delay it goes in the next destroy pass whatever the clock reads (inside a fixed
    // step the clock reads fixed time, which may run a hair ahead of the frame's time).
    const bool now = seconds <= 0.0f;
    if (now) obj->destroying_ = true;
    destroyQueue_.push_back(DestroyRequest{Ref<Object>(obj), now ? -1.0 : scaledTime() + seconds});
}

void SceneManager::DestroyImmediate(Object* obj) {
    if (!obj || !obj->isAlive()) return;
    // Tearing down what a running hook still stands on would pull it from under that hook.
    auto defer = [this](Object* target, const std::string& busy) {
        Debug::LogWarning(busy + " runs; it goes in the destroy pass instead.");
        Destroy(target, 0.0f);
    };
    if (auto* o = dynamic_cast<SceneObject*>(obj)) {
        if (o->dying_) return;
        if (SubtreeBusy(o)) {
            defer(o, "'" + o->name() + "' cannot be destroyed immediately while a hook of its own");
            return;
        }
        DestroyObjectNow(o);
        return;
    }
    if (auto* c = dynamic_cast<Component*>(obj)) {
        if (c->isTransform_) {
            Destroy(obj, 0.0f);  // logs the refusal
            return;
        }
        if (c->inHook()) {
            defer(c, "A component of '" + c->name() + "' cannot be destroyed immediately while its own hook");
            return;
        }
        DestroyComponentNow(c);
        return;
    }
    obj->destroying_ = true;
    obj->OnObjectDestroyed();
}

void SceneManager::RunDestroyPass() {
    const double now = scaledTime();
    // OnDestroy hooks may destroy more; a few rounds take those within this pass.
    for (int round = 0; round < 8; ++round) {
        std::vector<DestroyRequest> due;
        std::vector<DestroyRequest> later;
        for (auto& r : destroyQueue_) (r.due <= now + kWaitTolerance ? due : later).push_back(std::move(r));
        destroyQueue_ = std::move(later);
        if (due.empty()) break;
        for (auto& r : due) {
            Object* t = r.target.get();
            if (!t) continue;
            if (auto* o = dynamic_cast<SceneObject*>(t)) {
                DestroyObjectNow(o);
            } else if (auto* c = dynamic_cast<Component*>(t)) {
                DestroyComponentNow(c);
            } else {
                t->destroying_ = true;
                t->OnObjectDestroyed();
            }
        }
    }
    CompactRegistry();
}

void SceneManager::DestroyObjectNow(SceneObject* o) {
    if (o->dying_) return;
    std::vector<Ref<SceneObject>> all;
    o->Walk(
        [&all](SceneObject& x) {
            all.emplace_back(&x);
            return true;
        },
        true);
    for (auto& r : all) {
        r->dying_ = true;
        r->destroying_ = true;
    }
    auto componentsOf = [](SceneObject* x) {
        std::vector<Ref<Component>> out;
        for (auto& c : x->components_) out.emplace_back(c.get());
        return out;
    };
    // OnDisable over the whole subtree first, then OnDestroy, parents before children.
    for (auto& r : all) {
        if (SceneObject* x = r.get()) {
            for (auto& c : componentsOf(x)) {
                if (Component* cc = c.get()) MakeNotLive(cc);
            }
        }
    }
    for (auto& r : all) {
        if (SceneObject* x = r.get()) {
            for (auto& c : componentsOf(x)) {
                if (Component* cc = c.get()) {
                    StopRoutinesOf(cc);
                    CancelInvokes(cc, nullptr);
                }
            }
        }
    }
    for (auto& r : all) {
        if (SceneObject* x = r.get()) {
            x->activeInHierarchy_ = false;
            for (auto& c : componentsOf(x)) {
                Component* cc = c.get();
                if (!cc || cc->isTransform_) continue;
                cc->destroying_ = true;
                if (cc->awakened_) CallHook(cc, &Component::OnDestroy);
                if (cc->destroySource_) cc->destroySource_->Cancel();
            }
        }
    }
    // Cut every handle before any memory goes, so destructors see a consistent dead tree.
    for (auto& r : all) {
        if (SceneObject* x = r.get()) {
            for (auto& c : x->components_) c->Kill();
            x->Kill();
        }
    }
    if (!o->scene_) return;
    std::unique_ptr<SceneObject> owned = Detach(o);
    owned.reset();
}

void SceneManager::DestroyComponentNow(Component* c) {
    if (c->isTransform_ || !c->owner_) return;
    SceneObject* o = c->owner_;
    Ref<Component> alive(c);
    c->destroying_ = true;
    MakeNotLive(c);
    if (!alive) return;
    StopRoutinesOf(c);
    CancelInvokes(c, nullptr);
    if (c->awakened_) CallHook(c, &Component::OnDestroy);
    if (!alive) return;
    if (c->destroySource_) c->destroySource_->Cancel();
    c->Kill();
    for (auto it = o->components_.begin(); it != o->components_.end(); ++it) {
        if (it->get() == c) {
            std::unique_ptr<Component> owned = std::move(*it);
            o->components_.erase(it);
            owned.reset();
            break;
        }
    }
}

// ---- the per-frame passes ----

void SceneManager::RunStartPass() {
    if (startQueue_.empty()) return;
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& r : queue) {
        Component* c = r.get();
        if (!c) continue;
        c->startQueued_ = false;
        // One disabled meanwhile is queued again when it is enabled.
        if (c->started_ || !c->live_) continue;
        c->started_ = true;
        CallHook(c, &Component::Start);
    }
}

void SceneManager::RunFrameHook(bool Component::*wants, void (Component::*hook)()) {
    ++iterating_;
    // Components registered during the pass wait for the next one.
    const size_t n = registry_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = registry_[i];
        if (c && c->live_ && c->started_ && c->*wants) CallHook(c, hook);
    }
    --iterating_;
}

void SceneManager::RunFixedUpdate() { RunFrameHook(&Component::wantsFixedUpdate_, &Component::FixedUpdate); }

void SceneManager::RunUpdate() { RunFrameHook(&Component::wantsUpdate_, &Component::Update); }

void SceneManager::RunLateUpdate() { RunFrameHook(&Component::wantsLateUpdate_, &Component::LateUpdate); }

void SceneManager::RunFixedContinuations() { RunRoutines(kFixedPass); }

void SceneManager::RunUpdateContinuations() {
    RunInvokes();
    RunRoutines(kUpdatePass);
}

void SceneManager::RunEndOfFrame() { RunRoutines(kEndOfFramePass); }

size_t SceneManager::liveComponentCount() const {
    size_t n = 0;
    for (Component* c : registry_) n += (c && c->live_) ? 1 : 0;
    return n;
}

size_t SceneManager::routineCount() const {
    size_t n = 0;
    for (auto& r : routines_) n += r->stopped ? 0 : 1;
    return n;
}

void SceneManager::SendApplicationPause(bool paused) {
    SceneObject::ForEachLoadedComponent(
        [&](Component* c) {
            if (c->live_) Guarded(c, [c, paused] { c->OnApplicationPause(paused); });
            return true;
        },
        false);
}

void SceneManager::SendApplicationFocus(bool focused) {
    SceneObject::ForEachLoadedComponent(
        [&](Component* c) {
            if (c->live_) Guarded(c, [c, focused] { c->OnApplicationFocus(focused); });
            return true;
        },
        false);
}

void SceneManager::SendApplicationQuit() {
    SceneObject::ForEachLoadedComponent(
        [&](Component* c) {
            if (c->awakened_ && !c->isTransform_) Guarded(c, [c] { c->OnApplicationQuit(); });
            return true;
        },
        false);
}

// ---- routines ----

std::shared_ptr<Coroutine> SceneManager::StartRoutine(Component* owner, std::shared_ptr<Enumerator> e) {
    auto handle = std::make_shared<Coroutine>();
    handle->id_ = nextRoutineId_++;
    if (!owner->owner_ || !owner->owner_->activeInHierarchy_) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + owner->name() + "' is inactive!");
        handle->done_ = true;
        return handle;
    }
    if (!e || e->done()) {
        handle->done_ = true;
        return handle;
    }
    auto state = std::make_unique<RoutineState>();
    state->id = handle->id_;
    state->owner = Ref<Component>(owner);
    state->ownerRaw = owner;
    state->stack.push_back(std::move(e));
    state->handle = handle;
    RoutineState* raw = state.get();
    routines_.push_back(std::move(state));
    StepRoutine(*raw);
    return handle;
}

void SceneManager::StopRoutine(RoutineState& r) {
    r.stopped = true;
    if (r.handle) r.handle->done_ = true;
}

void SceneManager::StopRoutinesOf(Component* owner) {
    for (auto& r : routines_) {
        if (r->ownerRaw == owner && !r->stopped) StopRoutine(*r);
    }
}

void SceneManager::StopRoutine(Component* owner, uint64_t id) {
    for (auto& r : routines_) {
        if (r->ownerRaw == owner && r->id == id && !r->stopped) StopRoutine(*r);
    }
}

void SceneManager::StopRoutine(Component* owner, const Enumerator* e) {
    for (auto& r : routines_) {
        if (r->ownerRaw == owner && !r->stopped && !r->stack.empty() && r->stack.front().get() == e) StopRoutine(*r);
    }
}

void SceneManager::StepRoutine(RoutineState& r) {
    Component* owner = r.owner.get();
    if (!owner) {
        StopRoutine(r);
        return;
    }
    r.running = true;
    ++owner->hookDepth_;
    while (!r.stopped) {
        std::shared_ptr<Enumerator> top = r.stack.back();
        bool more = false;
        try {
            more = top->MoveNext();
        } catch (const std::exception& e) {
            Debug::LogException(e);
            StopRoutine(r);
            break;
        } catch (...) {
            Debug::LogError("A routine of '" + owner->name() + "' threw something that is not an exception.");
            StopRoutine(r);
            break;
        }
        if (r.stopped) break;
        if (!more) {
            // A nested routine that ends lets the outer one go on at once.
            r.stack.pop_back();
            if (r.stack.empty()) {
                StopRoutine(r);
                break;
            }
            continue;
        }
        const std::shared_ptr<YieldInstruction>& cur = top->Current();
        if (auto* nested = dynamic_cast<NestedEnumerator*>(cur.get())) {
            r.stack.push_back(nested->shared());
            continue;
        }
        r.instruction = cur;
        r.frame = frame();
        r.serial = passSerial_;
        using W = RoutineState::Wait;
        if (!cur) {
            r.wait = W::Frame;
        } else if (auto* s = dynamic_cast<WaitForSeconds*>(cur.get())) {
            r.wait = W::Seconds;
            r.until = scaledTime() + s->seconds();
        } else if (auto* rt = dynamic_cast<WaitForSecondsRealtime*>(cur.get())) {
            r.wait = W::Realtime;
            r.until = realTime() + rt->seconds();
        } else if (dynamic_cast<WaitForEndOfFrame*>(cur.get())) {
            r.wait = W::EndOfFrame;
        } else if (dynamic_cast<WaitForFixedUpdate*>(cur.get())) {
            r.wait = W::Fixed;
        } else if (dynamic_cast<Coroutine*>(cur.get())) {
            r.wait = W::Routine;
        } else if (dynamic_cast<CustomYieldInstruction*>(cur.get())) {
            r.wait = W::Custom;
        } else if (dynamic_cast<AsyncOperation*>(cur.get())) {
            r.wait = W::Operation;
        } else {
            r.wait = W::Frame;
        }
        break;
    }
    --owner->hookDepth_;
    r.running = false;
}

void SceneManager::RunRoutines(int kind) {
    const uint64_t serial = ++passSerial_;
    const int64_t now = frame();
    const size_t n = routines_.size();
    using W = RoutineState::Wait;
    for (size_t i = 0; i < n; ++i) {
        RoutineState* r = routines_[i].get();
        if (r->stopped || r->running) continue;
        if (!r->owner) {
            StopRoutine(*r);
            continue;
        }
        bool ready = false;
        const bool laterFrame = now > r->frame;
        switch (kind) {
            case kFixedPass:
                ready = r->wait == W::Fixed && r->serial < serial;
                break;
            case kEndOfFramePass:
                ready = r->wait == W::EndOfFrame && r->serial < serial;
                break;
            default:
                if (!laterFrame) break;
                switch (r->wait) {
                    case W::Frame:
                        ready = true;
                        break;
                    case W::Seconds:
                        ready = scaledTime() + kWaitTolerance >= r->until;
                        break;
                    case W::Realtime:
                        ready = realTime() + kWaitTolerance >= r->until;
                        break;
                    case W::Operation:
                        ready = static_cast<AsyncOperation*>(r->instruction.get())->isDone();
                        break;
                    case W::Routine:
                        ready = static_cast<Coroutine*>(r->instruction.get())->isDone();
                        break;
                    case W::Custom: {
                        auto* custom = static_cast<CustomYieldInstruction*>(r->instruction.get());
                        try {
                            ready = !custom->keepWaiting();
                        } catch (const std::exception& e) {
                            Debug::LogException(e);
                            StopRoutine(*r);
                        }
                        break;
                    }
                    default:
                        break;
                }
        }
        if (ready && !r->stopped) StepRoutine(*r);
    }
    std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& r) { return r->stopped && !r->running; });
}

void SceneManager::AddInvoke(Component* owner, std::string name, std::function<void()> fn, float time, float rate) {
    if (!fn) return;
    auto s = std::make_unique<InvokeState>();
    s->owner = Ref<Component>(owner);
    s->ownerRaw = owner;
    s->name = std::move(name);
    s->fn = std::move(fn);
    s->due = scaledTime() + std::max(0.0f, time);
    s->rate = rate;
    s->frame = frame();
    invokes_.push_back(std::move(s));
}

void SceneManager::CancelInvokes(Component* owner, const std::string_view* name) {
    for (auto& s : invokes_) {
        if (s->ownerRaw == owner && (!name || s->name == *name)) s->cancelled = true;
    }
}

bool SceneManager::HasInvoke(const Component* owner, const std::string_view* name) const {
    for (auto& s : invokes_) {
        if (s->cancelled || s->ownerRaw != owner || !s->owner) continue;
        if (!name || s->name == *name) return true;
    }
    return false;
}

void SceneManager::RunInvokes() {
    const double now = scaledTime();
    const int64_t f = frame();
    const size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        InvokeState* s = invokes_[i].get();
        if (s->cancelled) continue;
        Component* owner = s->owner.get();
        if (!owner) {
            s->cancelled = true;
            continue;
        }
        if (f <= s->frame) continue;
        // A repeating call catches up on the periods a long frame covered.
        while (!s->cancelled && s->due <= now + kWaitTolerance) {
            std::function<void()> fn = s->fn;
            if (s->rate > 0.0f) {
                s->due += s->rate;
            } else {
                s->cancelled = true;
            }
            Guarded(owner, fn);
            if (!s->owner) {
                s->cancelled = true;
                break;
            }
        }
    }
    std::erase_if(invokes_, [](const std::unique_ptr<InvokeState>& s) { return s->cancelled; });
}

// ---- copies ----

SceneObject* SceneManager::CopyTree(const SceneObject& original, Scene& scene, const Object* lookFor, Object** found) {
    CloneContext ctx;
    SceneObject* root = CopyNode(original, scene, nullptr, ctx);
    ctx.RunFixups();
    if (lookFor && found) *found = ctx.MapObject(lookFor);
    return root;
}

SceneObject* SceneManager::CopyNode(const SceneObject& original, Scene& scene, SceneObject* parent, CloneContext& ctx) {
    auto* o = new SceneObject(*this, scene, original.name(), false);
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(std::unique_ptr<SceneObject>(o));
    } else {
        AdoptRoot(scene, std::unique_ptr<SceneObject>(o));
    }
    o->tag_ = original.tag_;
    o->layer_ = original.layer_;
    o->activeSelf_ = original.activeSelf_;
    o->activeInHierarchy_ = original.activeSelf_ && (parent ? parent->activeInHierarchy_ : true);
    ctx.Add(&original, o);

    // The transform first: its kind (plain or rect) and all its values come with it.
    std::unique_ptr<Component> t = original.transform_->Clone(ctx);
    if (auto* tt = dynamic_cast<Transform*>(t.get())) {
        t.release();
        tt->owner_ = o;
        tt->manager_ = this;
        tt->isTransform_ = true;
        tt->awakened_ = true;
        o->components_[0].reset(tt);
        o->transform_ = tt;
    }
    ctx.Add(original.transform_, o->transform_);

    for (size_t i = 1; i < original.components_.size(); ++i) {
        const Component* source = original.components_[i].get();
        std::unique_ptr<Component> copy = source->Clone(ctx);
        // A subclass without a Clone of its own would come back as its base, losing what it adds.
        if (copy) {
            const Component& made = *copy;
            if (typeid(made) != typeid(*source)) copy.reset();
        }
        if (!copy) {
            Debug::LogWarning("A component of '" + original.name() + "' (" + ReadableTypeName(typeid(*source)) +
                              ") cannot be copied; the copy goes without it.");
            continue;
        }
        Component* c = copy.get();
        ctx.Add(source, c);
        c->owner_ = o;
        c->manager_ = this;
        o->components_.push_back(std::move(copy));
        OnComponentAttached(c);
    }
    for (const auto& child : original.children_) CopyNode(*child, scene, o, ctx);
    return o;
}

}  // namespace Engine
