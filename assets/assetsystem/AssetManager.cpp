/*
 * Serves asset requests through the engine's package and hands them back as handles. A key is
 * tested against the cached locator keys, the package is called, and its operation is wrapped in a
 * handle the manager owns until Dispose. Completion comes from the operation or from Update, which
 * finishes empty, union and delayed handles; callbacks run first, awaiting coroutines after.
 * Request failures take the same path, as handles with an error. The catalogue methods change
 * which locators are in use, and UpdateLocatorCache must follow such a change before new keys can
 * be requested.
 */
#include "assets/assetsystem/AssetManager.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/KeptNames.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/MainThreadQueue.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/text/DateTime.h"
#include "engine/text/Format.h"

namespace Ovani::AssetSystem {

using Engine::Debug;
using Engine::Format;

std::string ToString(ErrorCode code) {
    switch (code) {
        case ErrorCode::None: return "None";
        case ErrorCode::KeyIsNull: return "KeyIsNull";
        case ErrorCode::IsNotExistFile: return "IsNotExistFile";
        case ErrorCode::Exception: return "Exception";
        case ErrorCode::UnknownFailed: return "UnknownFailed";
        case ErrorCode::ResultIsNull: return "ResultIsNull";
        case ErrorCode::NullOperation: return "NullOperation";
        case ErrorCode::InvalidOperation: return "InvalidOperation";
        case ErrorCode::CreateOperationHandleFailed: return "CreateOperationHandleFailed";
        case ErrorCode::IsExistUsingHandle: return "IsExistUsingHandle";
        case ErrorCode::FailedClearCache: return "FailedClearCache";
    }
    // A code with no case above is written as its number.
    return std::to_string(static_cast<int32_t>(code));
}

namespace {

void LogException(const std::exception_ptr& e) {
    if (e) Debug::LogException(e);
}

// Counts handle objects from constructor to destructor, so a disposed handle that someone still
// holds is included. Relaxed order is enough for a plain count that guards no other data.
std::atomic<size_t> g_liveHandles{0};

// Ends the waits of the world's asset managers first at the world's end: a frame awaiting a
// handle then goes before any scene, any service or the frames awaiting tasks, whose ends could
// complete or dispose that handle (a pool giving its loads up as it goes) and so resume the frame
// into a world half torn down, where it would start loads nobody completes any more.
class HandleWaitsEnd {
public:
    explicit HandleWaitsEnd(Engine::World& world) { world.EndFirst<HandleWaitsEnd>(Engine::WorldEndStage::ObjectWaits); }
    ~HandleWaitsEnd() {
        // The list is moved out so that a manager calling Remove while its waits end does not
        // change the vector being walked.
        std::vector<AssetManager*> managers = std::move(managers_);
        for (AssetManager* m : managers) m->EndWaits();
    }
    HandleWaitsEnd(const HandleWaitsEnd&) = delete;
    HandleWaitsEnd& operator=(const HandleWaitsEnd&) = delete;

    void Add(AssetManager* m) { managers_.push_back(m); }
    void Remove(AssetManager* m) { std::erase(managers_, m); }

private:
    std::vector<AssetManager*> managers_;
};

}  // namespace

// --- HandleImpl ---

HandleImpl::HandleImpl(AssetManager* manager) : manager_(manager) { g_liveHandles.fetch_add(1, std::memory_order_relaxed); }

HandleImpl::~HandleImpl() { g_liveHandles.fetch_sub(1, std::memory_order_relaxed); }

size_t HandleImpl::LiveCount() { return g_liveHandles.load(std::memory_order_relaxed); }

AssetManager* HandleImpl::manager() const { return static_cast<AssetManager*>(manager_.get()); }

// Every call is logged, but only the first error is kept. A failed load sets UnknownFailed when
// its operation ends; if it also has no value, OnPreCompleted reports ResultIsNull, and the handle
// still reads UnknownFailed.
void HandleImpl::SetError(ErrorCode error, const AssetKey* key, std::exception_ptr exception) {
    if (exception) {
        LogException(exception);
    } else if (error == ErrorCode::Exception) {
        Debug::LogWarning("Please into exception parameter.");
    }
    Debug::LogError(Format("Error:{0}", ToString(error)));
    if (key && !key->IsNone()) Debug::LogError(Format("Key:{0}", key->PackageKey()));
    if (error_ == ErrorCode::None) error_ = error;
}

// Runs the completion once, in a fixed order: the pre hook, which may still set an error, then the
// callbacks, the post hook, the done flag and last the awaiters. A callback therefore sees isDone_
// still false unless it disposes the handle. SetServiceAsync depends on this order.
void HandleImpl::Complete() {
    if (isDone_) return;
    auto self = shared_from_this();  // a callback may dispose the last owner
    OnPreCompleted();
    // Moved to a local list, so a callback that adds another one does not change the list being
    // walked.
    Engine::RecycledFrames::Vector<Callback> callbacks = std::move(onCompleted_);
    onCompleted_.clear();
    for (auto& cb : callbacks) Engine::RunLogged([&] { cb(*this); }, "asset handle completion");
    OnPostCompleted();
    isDone_ = true;
    ResumeAwaiters();
}

void HandleImpl::ResumeAwaiters() {
    if (completeAwaiter_.empty()) return;
    // Taken out before any frame runs: a resumed coroutine may dispose this handle, which comes
    // back here and must find the list empty, or the same frame would be resumed twice.
    Engine::RecycledFrames::Vector<std::coroutine_handle<>> waiting = std::move(completeAwaiter_);
    completeAwaiter_.clear();
    const AssetManager* m = manager();
    // Once the manager has ended its waits, a frame that still turns up here is freed instead of
    // run, so no code continues into a world that is being torn down.
    if (m && m->waitsEnded()) {
        for (auto h : waiting) h.destroy();
        return;
    }
    for (auto h : waiting) h.resume();
}

void HandleImpl::AddContinuation(std::coroutine_handle<> continuation) { completeAwaiter_.push_back(continuation); }

// Gives the operation or the members back and takes the handle out of the manager. The completion
// callbacks are not run, and a later Complete returns at once because isDone_ is set.
void HandleImpl::Dispose() {
    if (isDisposed_) return;
    // ReleaseHandle may drop the last owning pointer; this one keeps the object alive until the
    // awaiters have been resumed.
    auto self = shared_from_this();
    isDone_ = true;
    // Set before Release, so a Dispose that comes back through the release, for example from a
    // destroyed instance, ends at once.
    isDisposed_ = true;
    Release();
    if (AssetManager* m = manager()) m->ReleaseHandle(this);
    // Code awaiting a handle that goes before it completes is resumed: it reads the handle as
    // done and disposed, with whatever error it had.
    ResumeAwaiters();
}

// --- EmptyHandle, UnionHandle ---

EmptyHandle::EmptyHandle(AssetManager* manager) : HandleImpl(manager) {}

UnionHandle::UnionHandle(AssetManager* manager) : HandleImpl(manager) {}

// A member goes into two lists: handles_ keeps them all for the progress and the release, while
// waitings_ shrinks as they finish. Members may be added while the union is waiting, and it then
// waits for those too. A null member is ignored.
void UnionHandle::Add(HandlePtr member) {
    if (!member) return;
    handles_.push_back(member);
    waitings_.push_back(std::move(member));
}

// The mean of the members: one at 1.0 and one at 0.5 give 0.75. Adding a member that has just
// started can make the value fall. A union without members reads 0 until it is done.
float UnionHandle::Progress() const {
    if (!isDone_ && !handles_.empty()) {
        float sum = 0.0f;
        for (const auto& h : handles_) sum += h->Progress();
        return sum / static_cast<float>(handles_.size());
    }
    return isDone_ ? 1.0f : 0.0f;
}

// Disposing a union disposes its members too, so a member's result must not be used after its
// union is gone. The list is moved out first because a member's Dispose can run other code.
void UnionHandle::Release() {
    std::vector<HandlePtr> members = std::move(handles_);
    handles_.clear();
    waitings_.clear();
    for (auto& h : members) h->Dispose();
}

// --- OperationHandle family ---

void OperationHandle::Initialize(Engine::AssetOperationPtr op, AssetKey key) {
    // The operation and key are stored before the callback is attached, because the completion
    // reads both.
    op_ = std::move(op);
    key_ = std::move(key);
    // The operation holds the handle weakly. A strong pointer would make the two own each other,
    // and neither would be freed.
    std::weak_ptr<HandleImpl> weak = weak_from_this();
    op_->OnCompleted([weak](Engine::AssetOperation& operation) {
        auto self = std::static_pointer_cast<OperationHandle>(weak.lock());
        // A handle disposed while its operation was running is already done, so the late
        // completion is dropped.
        if (!self || self->isDone_) return;
        if (operation.Status() == Engine::AsyncOperationStatus::Failed) self->SetError(ErrorCode::UnknownFailed, &self->key_);
        AssetManager* m = self->manager();
        // With a delay set, the handle completes from Update once the time has run out; any error
        // has been recorded by then.
        if (m && m->LoadDelayTime > 0.0f) {
            m->CompleteLater(self, m->LoadDelayTime);
        } else {
            self->Complete();
        }
    });
}

std::any OperationHandle::Result() const {
    const Engine::AssetResult* stored = StoredResult();
    return stored ? stored->ToAny() : std::any{};
}

// Points into the operation, so the result may be read only while the operation is held. Null once
// the handle is disposed or the operation is no longer valid.
const Engine::AssetResult* OperationHandle::StoredResult() const {
    if (isDisposed_ || !op_ || !op_->IsValid()) return nullptr;
    return &op_->Result();
}

float OperationHandle::Progress() const {
    // A valid operation reports its own progress, even when the handle is done; without one the
    // value is just 0 or 1.
    if (op_ && op_->IsValid()) return op_->PercentComplete();
    return isDone_ ? 1.0f : 0.0f;
}

void OperationHandle::SetError(ErrorCode error, const AssetKey* key, std::exception_ptr exception) {
    // The operation's name and its own exception are logged before the common part, while the
    // operation is still valid and can be asked.
    if (op_ && op_->IsValid()) {
        Debug::LogError(Format("\"{0}\" is Error.", op_->DebugName()));
        LogException(op_->OperationException());
    }
    HandleImpl::SetError(error, key, std::move(exception));
}

// Passes the operation to the overload that takes one. InstanceHandle has its own version of that,
// which returns the operation through ReleaseInstance instead of Release.
void OperationHandle::Release() { Release(op_); }

void OperationHandle::Release(const Engine::AssetOperationPtr& op) {
    if (op && op->IsValid()) Engine::AssetPackage::Current().Release(op);
}

void LoadHandle::OnPreCompleted() {
    // An operation that ended without a value counts as an error. It is set before the callbacks
    // run, so they can already read it.
    if (!op_ || !op_->Result().has_value()) SetError(ErrorCode::ResultIsNull, &key_);
}

void InstanceHandle::OnPreCompleted() {
    if (!op_ || !op_->Result().has_value()) SetError(ErrorCode::ResultIsNull, &key_);
}

// Ties the handle to the object it made: when the instance is destroyed, the handle is disposed
// and the operation goes back to the package. It runs after the callbacks, so they get the
// instance before the dispatcher is added to it.
void InstanceHandle::OnPostCompleted() {
    // Disposed inside its own callback: no operation is left to watch.
    if (isDisposed_ || !op_ || !op_->IsValid()) return;
    const auto* instance = op_->Result().get<Engine::Ref<Engine::SceneObject>>();
    if (!instance || !instance->get()) return;
    auto* dispatcher = instance->get()->AddComponent<DestroyDispatcher>();
    // Weak, so the instance does not keep its handle alive; a handle that has already gone needs
    // no call.
    std::weak_ptr<HandleImpl> weak = weak_from_this();
    dispatcher->DestroyEvent.push_back([weak] {
        if (auto self = weak.lock()) self->Dispose();
    });
    // The watch in Update covers the time until the instance has been active in the scene, when
    // the dispatcher alone is not relied on.
    if (AssetManager* m = manager()) m->WatchInstance(shared_from_this(), *instance);
}

void InstanceHandle::Release(const Engine::AssetOperationPtr& op) {
    if (op && op->IsValid()) Engine::AssetPackage::Current().ReleaseInstance(op);
}

void DestroyDispatcher::OnDestroy() {
    // Moved out first, so each callback runs at most once, even if it leads to further changes of
    // this component's list.
    Engine::RecycledFrames::Vector<Engine::SmallFunction<void()>> callbacks = std::move(DestroyEvent);
    DestroyEvent.clear();
    for (auto& cb : callbacks) {
        if (cb) cb();
    }
}

// --- AssetManager: creation, frame work ---

Engine::AssetPackage& AssetManager::package() const { return Engine::AssetPackage::Current(); }

int64_t AssetManager::frame() const { return Engine::Time::frameCount(); }

// Joins the world's end list before any request can be awaited, then starts the package. Requests
// find no keys until the initialization has completed and filled the key cache.
void AssetManager::Awake() {
    SingletonComponent::Awake();
    isAwaken_ = true;
    world_ = &Engine::World::Current();
    world_->Get<HandleWaitsEnd>().Add(this);
    package().SetMaxConcurrentWebRequests(WebRequestLimit(static_cast<int>(std::thread::hardware_concurrency())));
    initializeOp_ = package().InitializeAsync();
    // The operation may outlast this component, so the callback holds a Ref and checks it before
    // touching anything.
    Engine::Ref<AssetManager> self(this);
    initializeOp_->OnCompleted([self](Engine::AssetOperation& op) {
        AssetManager* m = self.get();
        if (!m) return;
        const auto* map = op.Result().get<std::shared_ptr<Engine::ResourceLocationMap>>();
        // Without a map in the result there is no default locator. The key cache is still rebuilt,
        // from whatever locators the package has.
        m->defaultLocator_ = map ? *map : nullptr;
        if (op.Status() == Engine::AsyncOperationStatus::Failed) LogException(op.OperationException());
        m->UpdateLocatorCache();
    });
}

AssetManager::~AssetManager() { LeaveWorldEnd(); }

// Called from both OnDestroy and the destructor; the cleared world_ turns the second call into
// nothing. The list itself may already have gone with the world, hence the optional lookup.
void AssetManager::LeaveWorldEnd() {
    if (!world_) return;
    if (auto* end = world_->FindOptional<HandleWaitsEnd>()) end->Remove(this);
    world_ = nullptr;
}

void AssetManager::OnDestroy() {
    LeaveWorldEnd();
    // Code still awaiting a handle goes with its frame, as the engine's frame waits do when their
    // world goes: never resumed into scenes being torn down, and never left suspended for ever
    // holding the handle it waits for. Ended before the handles this object would have completed
    // complete, so that their completion runs their callbacks but resumes none of them.
    EndWaits();
    // Handles whose completion this object would have run complete now, with an error, rather
    // than never.
    auto finish = [](std::vector<FrameWaiter>& list) {
        // Completing a handle runs callbacks, which may create handles and so add to this very
        // list; the walk goes over a private copy.
        std::vector<FrameWaiter> waiting = std::move(list);
        list.clear();
        for (auto& w : waiting) {
            if (auto h = w.handle.lock(); h && !h->IsDone()) {
                // A handle made by CreateErrorHandle already has its own code, which is kept; only
                // a handle without one gets UnknownFailed.
                if (h->Error() == ErrorCode::None) h->SetError(ErrorCode::UnknownFailed, nullptr);
                h->Complete();
            }
        }
    };
    finish(emptyWaits_);
    finish(unionWaits_);
    SingletonComponent::OnDestroy();
}

void AssetManager::EndWaits() {
    // Set before any frame is destroyed, so that handles disposed or completed along the way free
    // their awaiters instead of resuming them.
    waitsEnded_ = true;
    // A freed frame lets its handles and tasks go, whose ends free more: until none is left.
    for (;;) {
        // The frames are gathered first and destroyed after the loop, because a dying frame may
        // dispose handles and so change handles_ while it is being walked.
        std::vector<std::coroutine_handle<>> doomed;
        for (const auto& h : handles_) {
            if (!h) continue;
            for (std::coroutine_handle<> c : h->TakeAwaiters()) doomed.push_back(c);
        }
        if (doomed.empty()) return;
        for (std::coroutine_handle<> c : doomed) c.destroy();
    }
}

// All four must hold: this object is awake, the package operation exists and is done, and the
// cache is ready. AssetInstanceController holds its requests back until then.
bool AssetManager::IsInitialized() const {
    return isAwaken_ && initializeOp_ && initializeOp_->IsDone() && package().cache().ready();
}

// Each pass first picks out the handles that are due and takes them off its list, then completes
// or disposes them after the loop. Their callbacks may add or drop entries of the same lists,
// which would break the iterators if they ran inside the loop.
void AssetManager::Update() {
    const int64_t now = frame();
    {
        std::vector<FrameWaiter> due;
        for (auto it = emptyWaits_.begin(); it != emptyWaits_.end();) {
            // Strictly later than the frame of creation: a handle made in frame 10 completes in
            // frame 11 at the earliest, so the caller has received it before its callback runs.
            if (now > it->frame) {
                due.push_back(*it);
                it = emptyWaits_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& w : due) {
            if (auto h = w.handle.lock()) h->Complete();
        }
    }
    {
        std::vector<std::shared_ptr<UnionHandle>> done;
        for (auto it = unionWaits_.begin(); it != unionWaits_.end();) {
            auto h = std::static_pointer_cast<UnionHandle>(it->handle.lock());
            // The list holds unions weakly, so one that has been freed or disposed is simply
            // dropped here.
            if (!h || h->IsDone()) {
                it = unionWaits_.erase(it);
                continue;
            }
            // Finished members are taken from the front only. With the first still loading and the
            // second done, nothing is removed; when the first ends, both go in one pass. A union
            // without members completes in the first Update of a later frame.
            if (now > it->frame) {
                while (!h->waitings_.empty() && h->waitings_.front()->IsDone()) h->waitings_.pop_front();
                if (h->waitings_.empty()) {
                    done.push_back(h);
                    it = unionWaits_.erase(it);
                    continue;
                }
            }
            ++it;
        }
        for (auto& h : done) h->Complete();
    }
    if (!timed_.empty()) {
        const float dt = Engine::Time::deltaTime();
        std::vector<std::shared_ptr<HandleImpl>> due;
        for (auto it = timed_.begin(); it != timed_.end();) {
            // A delay of 0.05 s at 0.02 s a frame leaves 0.03, then 0.01, then -0.01, so the
            // handle completes in the third Update.
            it->remaining -= dt;
            if (it->remaining <= 0.0f) {
                if (auto h = it->handle.lock()) due.push_back(h);
                it = timed_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& h : due) h->Complete();
    }
    // Looks after instances that have not yet been seen active. One that disappears before that
    // has its handle disposed here; one found active is left to its dispatcher.
    if (!watches_.empty()) {
        std::vector<std::shared_ptr<HandleImpl>> dispose;
        for (auto it = watches_.begin(); it != watches_.end();) {
            auto h = it->handle.lock();
            if (!h || h->IsDisposed()) {
                it = watches_.erase(it);
                continue;
            }
            if (now > it->frame) {
                Engine::SceneObject* o = it->instance.get();
                if (!o || o->isDestroying()) {
                    dispose.push_back(h);
                    it = watches_.erase(it);
                    continue;
                }
                if (o->activeInHierarchy()) {
                    it = watches_.erase(it);  // from now on the dispatcher reports its end
                    continue;
                }
            }
            ++it;
        }
        for (auto& h : dispose) h->Dispose();
    }
}

void AssetManager::WatchInstance(std::shared_ptr<HandleImpl> handle, Engine::Ref<Engine::SceneObject> instance) {
    watches_.push_back(InstanceWatch{handle, std::move(instance), frame()});
}

void AssetManager::CompleteLater(std::shared_ptr<HandleImpl> handle, float seconds) {
    timed_.push_back(TimedCompletion{handle, seconds});
}

// Drops the manager's own pointer, which may be the last one, so the caller must hold another, as
// Dispose does. A handle that is not in the list is ignored, as with the temporary one of
// ForceOperationRelease.
void AssetManager::ReleaseHandle(HandleImpl* handle) {
    auto it = std::find_if(handles_.begin(), handles_.end(), [handle](const auto& h) { return h.get() == handle; });
    if (it != handles_.end()) handles_.erase(it);
}

// --- handle factories and the pipeline ---

std::shared_ptr<HandleImpl> AssetManager::CreateEmptyHandle(HandleImpl::Callback callback) {
    auto h = std::make_shared<EmptyHandle>(this);
    h->AddOnCompleted(std::move(callback));
    // handles_ is the owning list and the wait below is weak: without this line, a caller who
    // ignores the returned handle would lose the callback with it.
    handles_.push_back(h);
    emptyWaits_.push_back(FrameWaiter{h, frame()});
    return h;
}

// The error can be read from the handle at once, but the callback comes from Update in a later
// frame. A request that fails immediately therefore still returns its handle before it reports.
std::shared_ptr<HandleImpl> AssetManager::CreateErrorHandle(ErrorCode error, HandleImpl::Callback callback,
                                                            const AssetKey* key, std::exception_ptr exception) {
    auto h = CreateEmptyHandle(std::move(callback));
    h->SetError(error, key, std::move(exception));
    return h;
}

std::shared_ptr<UnionHandle> AssetManager::CreateUnionHandle(HandleImpl::Callback callback) {
    auto h = std::make_shared<UnionHandle>(this);
    h->AddOnCompleted(std::move(callback));
    handles_.push_back(h);
    // Only the start frame is noted here; the members are added by the caller afterwards, and they
    // must be in before the union's first check in a later frame.
    unionWaits_.push_back(FrameWaiter{h, frame()});
    return h;
}

std::shared_ptr<OperationHandle> AssetManager::MakeHandle(Kind kind) {
    // A handle for every request: each takes the block the last one of its kind gave back.
    switch (kind) {
        case Kind::ReleaseOnly:
            return std::allocate_shared<ReleaseOnlyHandle>(Engine::RecycledFrames::Allocator<ReleaseOnlyHandle>{}, this);
        case Kind::Load: return std::allocate_shared<LoadHandle>(Engine::RecycledFrames::Allocator<LoadHandle>{}, this);
        case Kind::Instance:
            return std::allocate_shared<InstanceHandle>(Engine::RecycledFrames::Allocator<InstanceHandle>{}, this);
    }
    return nullptr;
}

// Returns null if there is no valid operation to wrap; InvokeAndCheck turns that into an error
// handle.
std::shared_ptr<OperationHandle> AssetManager::CreateOperationHandle(Kind kind, Engine::AssetOperationPtr op,
                                                                     const AssetKey& key, HandleImpl::Callback callback,
                                                                     HandleImpl::Callback onDestroyed) {
    if (!op || !op->IsValid()) return nullptr;
    auto h = MakeHandle(kind);
    h->AddOnCompleted(std::move(callback));
    if (onDestroyed) {
        // onDestroyed gets the handle as its argument, so it is skipped when the handle has been
        // freed before the operation.
        std::weak_ptr<HandleImpl> weak = h;
        op->OnDestroyed([weak, onDestroyed](Engine::AssetOperation&) {
            if (auto self = weak.lock()) onDestroyed(*self);
        });
    }
    // The callbacks are in place before the operation is hooked up, so a completion that arrives
    // at once still finds them.
    h->Initialize(std::move(op), key);
    handles_.push_back(h);
    return h;
}

// Gives back an operation that no usable handle took over. A temporary handle of the same kind
// does it, so an instance goes through ReleaseInstance and a load through Release; if even that
// throws, the package releases the operation directly.
void AssetManager::ForceOperationRelease(Kind kind, const Engine::AssetOperationPtr& op) {
    try {
        auto h = MakeHandle(kind);
        h->Initialize(op, AssetKey{});
        h->Dispose();
    } catch (...) {
        Debug::LogException(std::current_exception());
        package().Release(op);
    }
}

// Makes the package call and returns a handle in every case: a null or invalid operation, a handle
// that could not be made and an exception each become an error handle with its own code. Callers
// need no null check and no try block for the call.
std::shared_ptr<HandleImpl> AssetManager::InvokeAndCheck(Kind kind,
                                                         const Engine::SmallFunction<Engine::AssetOperationPtr()>& call,
                                                         HandleImpl::Callback callback,
                                                         HandleImpl::Callback onDestroyed, const AssetKey& key) {
    Engine::AssetOperationPtr op;
    try {
        op = call();
        if (!op) return CreateErrorHandle(ErrorCode::NullOperation, std::move(callback), &key);
        if (!op->IsValid()) return CreateErrorHandle(ErrorCode::InvalidOperation, std::move(callback), &key);
        // callback is copied here, not moved, because the next line still needs it if no handle
        // comes back.
        auto h = CreateOperationHandle(kind, op, key, callback, std::move(onDestroyed));
        if (!h) return CreateErrorHandle(ErrorCode::CreateOperationHandleFailed, std::move(callback), &key);
        return h;
    } catch (...) {
        const std::exception_ptr e = std::current_exception();
        // The exception came after the package had returned an operation, so that operation must
        // be given back as well. The error handle takes no callback in this case.
        if (op && op->IsValid()) {
            auto h = CreateErrorHandle(ErrorCode::Exception, nullptr, &key, e);
            ForceOperationRelease(kind, op);
            return h;
        }
        return CreateErrorHandle(ErrorCode::Exception, std::move(callback), &key, e);
    }
}

// Looks only at the cached keys, so a key from a new locator is unknown until UpdateLocatorCache
// has run. A reference must also have a well-formed runtime key.
bool AssetManager::KeyTest(const AssetKey& key) const {
    switch (key.kind) {
        case AssetKey::Kind::Reference:
            return Engine::AssetReference::IsValidRuntimeKey(key.RuntimeKey()) && keys_.count(key.RuntimeKey()) > 0;
        case AssetKey::Kind::Address: return keys_.count(key.Address()) > 0;
        case AssetKey::Kind::None: return false;
    }
    return false;
}

// Stops a missing or unknown key before the package is called: no key gives KeyIsNull, and a key
// that no locator lists gives IsNotExistFile.
std::shared_ptr<HandleImpl> AssetManager::LoadAndCheck(Kind kind, const AssetKey& key, const PackageCall& call,
                                                       HandleImpl::Callback callback,
                                                       HandleImpl::Callback onDestroyed) {
    if (key.IsNone()) return CreateErrorHandle(ErrorCode::KeyIsNull, std::move(callback), nullptr);
    if (!KeyTest(key)) return CreateErrorHandle(ErrorCode::IsNotExistFile, std::move(callback), &key);
    const std::string& packageKey = key.PackageKey();
    // The lambda refers to local variables, which holds because InvokeAndCheck makes the call
    // before it returns and does not keep it.
    return InvokeAndCheck(
        kind, [&] { return call(packageKey); }, std::move(callback), std::move(onDestroyed), key);
}

// --- requests ---

namespace {
char AddressCharOf(char c) {
    if (c == '\\') c = '/';
    // Turns "UI\Icon.PNG" into "ui/icon.png", one character for one. The cast matters because
    // tolower is undefined for negative char values, which bytes above 127 can be.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}
}  // namespace

std::string AssetManager::PathToAddress(std::string_view path) {
    std::string out(path);
    for (char& c : out) c = AddressCharOf(c);
    return out;
}

AssetKey AssetManager::AddressKey(std::string_view path) {
    // An empty path is the "no key" of the requests.
    if (path.empty()) return AssetKey{};
    // Asset paths are a few dozen characters; a longer one is turned on the heap.
    constexpr size_t kRoom = 256;
    // Exactly 256 characters still fit the local buffer; from 257 on, the path is converted as a
    // string.
    if (path.size() > kRoom) return AssetKey::OfKept(Engine::KeptNames::Get(PathToAddress(path)));
    char room[kRoom];
    for (size_t i = 0; i < path.size(); ++i) room[i] = AddressCharOf(path[i]);
    // The view covers only the characters written, as the buffer has no terminator.
    return AssetKey::OfKept(Engine::KeptNames::Get(std::string_view(room, path.size())));
}

HandlePtr AssetManager::Load(AssetKey key, const std::string& kind, HandleImpl::Callback callback,
                             HandleImpl::Callback onDestroyed) {
    return LoadAndCheck(
        Kind::Load, key, [this, kind](const std::string& k) { return package().LoadAssetAsync(k, kind); },
        std::move(callback), std::move(onDestroyed));
}

// The common end of the InstantiateAsync overloads. They differ only in the key, from a path or a
// reference, and in the placement parameters.
HandlePtr AssetManager::Instantiate(AssetKey key, const Engine::InstantiationParameters& parameters,
                                    InstanceCallback callback, HandleImpl::Callback onDestroyed) {
    HandleImpl::Callback plain;
    if (callback) {
        // Handles know only plain callbacks, so the instance is read from the result here and
        // passed along. Without a callback, plain stays empty. The callback must allow for a null
        // instance, since it also runs for failed requests.
        plain = [callback = std::move(callback)](Handle& h) { callback(h.GetResult<Engine::SceneObject*>(), h); };
    }
    return LoadAndCheck(
        Kind::Instance, key,
        [this, parameters](const std::string& k) { return package().InstantiateAsync(k, parameters); },
        std::move(plain), std::move(onDestroyed));
}

namespace {

Engine::InstantiationParameters UnderParent(Engine::SceneObject* parent, bool instantiateInWorldSpace) {
    Engine::InstantiationParameters p;
    p.parent = parent;
    p.instantiateInWorldSpace = instantiateInWorldSpace;
    return p;
}

Engine::InstantiationParameters AtPose(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                       Engine::SceneObject* parent) {
    // The given pose is applied in place of the asset's own; the world-space flag stays false.
    Engine::InstantiationParameters p = UnderParent(parent, false);
    p.setPositionRotation = true;
    p.position = position;
    p.rotation = rotation;
    return p;
}

}  // namespace

HandlePtr AssetManager::InstantiateAsync(std::string_view path, InstanceCallback callback,
                                         HandleImpl::Callback onDestroyed) {
    return Instantiate(AddressKey(path), {}, std::move(callback), std::move(onDestroyed));
}
HandlePtr AssetManager::InstantiateAsync(std::string_view path, Engine::SceneObject* parent,
                                         bool instantiateInWorldSpace, InstanceCallback callback,
                                         HandleImpl::Callback onDestroyed) {
    return Instantiate(AddressKey(path), UnderParent(parent, instantiateInWorldSpace), std::move(callback),
                       std::move(onDestroyed));
}
HandlePtr AssetManager::InstantiateAsync(std::string_view path, const Engine::Vector3& position,
                                         const Engine::Quaternion& rotation, Engine::SceneObject* parent,
                                         InstanceCallback callback, HandleImpl::Callback onDestroyed) {
    return Instantiate(AddressKey(path), AtPose(position, rotation, parent), std::move(callback),
                       std::move(onDestroyed));
}
HandlePtr AssetManager::InstantiateAsync(const Engine::AssetReference& reference, InstanceCallback callback,
                                         HandleImpl::Callback onDestroyed) {
    // A reference is used with its key as it stands; only paths are put into lower case with
    // forward slashes.
    return Instantiate(AssetKey::OfKept(reference), {}, std::move(callback), std::move(onDestroyed));
}
HandlePtr AssetManager::InstantiateAsync(const Engine::AssetReference& reference, Engine::SceneObject* parent,
                                         bool instantiateInWorldSpace, InstanceCallback callback,
                                         HandleImpl::Callback onDestroyed) {
    return Instantiate(AssetKey::OfKept(reference), UnderParent(parent, instantiateInWorldSpace), std::move(callback),
                       std::move(onDestroyed));
}
HandlePtr AssetManager::InstantiateAsync(const Engine::AssetReference& reference, const Engine::Vector3& position,
                                         const Engine::Quaternion& rotation, Engine::SceneObject* parent,
                                         InstanceCallback callback, HandleImpl::Callback onDestroyed) {
    return Instantiate(AssetKey::OfKept(reference), AtPose(position, rotation, parent), std::move(callback),
                       std::move(onDestroyed));
}

// Answers from the cached keys without loading anything. The path is converted first, so its case
// and the kind of slash do not matter. An empty path is never found, because the cache leaves
// empty keys out.
bool AssetManager::IsExist(std::string_view path) const { return KeyTest(AssetKey::Of(PathToAddress(path))); }

bool AssetManager::IsExist(const Engine::AssetReference& reference) const { return KeyTest(AssetKey::Of(reference)); }

void AssetManager::ReleaseAll() {
    // Dispose removes each handle from handles_, so the loop needs its own copy. The copy also
    // keeps the handles alive until all are disposed.
    std::vector<std::shared_ptr<HandleImpl>> snapshot = handles_;
    for (auto& h : snapshot) h->Dispose();
}

// --- catalogues ---

std::string AssetManager::CatalogueAddress(const std::string& host) {
    std::string address = Format("{0}/catalog_1.json", host);
    // Over https the current time to the second is added as a query, so an HTTP cache does not
    // answer with a copy stored under an earlier address. Other hosts, such as local folders, get
    // the plain path.
    if (host.rfind("https://", 0) == 0) {
        address = Format("{0}?t={1}", address, Engine::DateTime::Now().ToString("yyyyMMddHHmmss"));
    }
    return address;
}

// Connects to a catalogue and returns a union that ends when the catalogue has been put in place
// and the download sizes have been asked for. The steps follow one another inside the connected
// callback.
HandlePtr AssetManager::SetServiceAsync(const std::string& host, bool isRemoveLocalCatalog,
                                        HandleImpl::Callback callback) {
    Debug::Log(Format("connect to:{0}", host));
    // Remembered before the result is known, so ClearCacheAsync connects to this host again even
    // if this attempt fails.
    lastServiceHostUrl_ = host;
    lastServiceRemoveLocalCatalog_ = isRemoveLocalCatalog;
    const std::string address = CatalogueAddress(host);
    std::shared_ptr<UnionHandle> onion = CreateUnionHandle(std::move(callback));
    // The callback holds the union weakly: the union owns the catalogue handle, which owns the
    // callback, and a strong pointer would close that circle.
    std::weak_ptr<UnionHandle> weakUnion = onion;
    Engine::Ref<AssetManager> self(this);
    HandleImpl::Callback connected = [self, weakUnion, host, isRemoveLocalCatalog](Handle& h) {
        AssetManager* m = self.get();
        auto u = weakUnion.lock();
        if (!m || !u) return;
        auto map = h.GetResult<std::shared_ptr<Engine::ResourceLocationMap>>();
        if (!map || h.Error() != ErrorCode::None) {
            Debug::LogWarning(Format("connect failed:{0}", host));
            // The union takes over the error. With no further member added, it ends once the
            // catalogue handle is done, and the caller finds the error there.
            u->SetError(h.Error() != ErrorCode::None ? h.Error() : ErrorCode::ResultIsNull, nullptr);
            return;
        }
        Debug::Log(Format("connect success:{0}", host));
        // Either way the catalogues added earlier go. Clearing also takes the default locator out
        // of the package, while resetting restores its entries and keeps it in use.
        if (isRemoveLocalCatalog) {
            m->ClearLocator();
        } else {
            m->ResetLocator();
        }
        m->AddLocator(map);
        m->UpdateLocatorCache();
        // The catalogue handle is not yet done while its callbacks run, so the union cannot finish
        // before this second member is in. The sizes need the key cache rebuilt just above.
        u->Add(m->UpdateDownloadSizeAsync(nullptr));
    };
    auto catalogue = InvokeAndCheck(
        Kind::Load, [this, &address] { return package().LoadContentCatalogAsync(address); }, std::move(connected),
        nullptr, AssetKey{});
    onion->Add(catalogue);
    return onion;
}

// Makes the new locator the only source of its keys. Entries it replaces in the default locator
// are set aside for ResetLocator; those in earlier added locators are dropped for good.
void AssetManager::AddLocator(const std::shared_ptr<Engine::ResourceLocationMap>& locator) {
    if (!locator) return;
    Debug::Log(Format("exist locator count = {0}", package().ResourceLocators().size()));
    for (const auto& [key, locations] : locator->Locations()) {
        if (defaultLocator_) {
            auto& table = defaultLocator_->Locations();
            if (auto it = table.find(key); it != table.end()) {
                // If two added catalogues both hold key "a", the first moves the default entry
                // here. The second no longer finds it in the default table, so the saved entry is
                // not overwritten.
                removedDefaultLocations_[key] = std::move(it->second);
                table.erase(it);
            }
        }
        for (auto& added : addedLocators_) added->Locations().erase(key);
    }
    Debug::Log(Format("removed default location count = {0}", removedDefaultLocations_.size()));
    addedLocators_.push_back(locator);
    package().AddResourceLocator(locator);
    Debug::Log(Format("added locator count = {0}.\nexist locator count = {1}", addedLocators_.size(),
                      package().ResourceLocators().size()));
}

// Undoes AddLocator: the added locators go, and the entries set aside return to the default table.
// The default locator is out of the package while its table changes and is added again afterwards.
void AssetManager::ResetLocator() {
    Debug::Log(Format("exist locator count = {0}", package().ResourceLocators().size()));
    for (const auto& added : addedLocators_) package().RemoveResourceLocator(added);
    Debug::Log(Format("removed locator count = {0}", addedLocators_.size()));
    addedLocators_.clear();
    if (defaultLocator_) {
        package().RemoveResourceLocator(defaultLocator_);
        auto& table = defaultLocator_->Locations();
        for (auto& [key, locations] : removedDefaultLocations_) {
            // An entry already present in the default table wins; the saved one is dropped with a
            // warning.
            if (table.count(key)) {
                Debug::LogWarning(Format("is already restored location. {0}", key));
                continue;
            }
            table[key] = std::move(locations);
        }
    }
    Debug::Log(Format("restored default location count = {0}", removedDefaultLocations_.size()));
    removedDefaultLocations_.clear();
    if (defaultLocator_) package().AddResourceLocator(defaultLocator_);
    Debug::Log(Format("restored locator count = {0}", package().ResourceLocators().size()));
}

void AssetManager::ClearLocator() {
    package().ClearResourceLocators();
    // The entries set aside from the default locator are kept, so a later ResetLocator can still
    // restore it in full.
    addedLocators_.clear();
}

// Rebuilds the set of known keys and the list of download groups from the package's current
// locators. The known sizes are lost: each group starts at 0 until UpdateDownloadSizeAsync has
// asked again.
void AssetManager::UpdateLocatorCache() {
    keys_.clear();
    downloadSizes_.clear();
    if (package().ResourceLocators().empty()) Debug::LogWarning("locator is not exist.");
    for (const auto& locator : package().ResourceLocators()) {
        for (const auto& [key, locations] : locator->Locations()) {
            // A key listed by several locators is handled once, at its first appearance.
            if (key.empty() || !keys_.insert(key).second) continue;
            const size_t at = key.rfind(DownloadTargetSuffix);
            // Only a key that ends with the suffix names a download group. The group is the key
            // with every occurrence of the suffix removed, so "voice" plus the suffix is stored as
            // "voice".
            if (at != std::string::npos && at + DownloadTargetSuffix.size() == key.size()) {
                std::string group = key;
                for (size_t p; (p = group.find(DownloadTargetSuffix)) != std::string::npos;)
                    group.erase(p, DownloadTargetSuffix.size());
                downloadSizes_[group] = 0;
            }
        }
    }
}

void AssetManager::ResetService() {
    ResetLocator();
    UpdateLocatorCache();
}

int64_t AssetManager::GetDownloadSize(const std::string& dlTarget) const {
    auto it = downloadSizes_.find(dlTarget);
    // 0 can mean nothing left to download, a size not yet asked for or an unknown group; the
    // caller cannot tell these apart.
    return it == downloadSizes_.end() ? 0 : it->second;
}

std::shared_ptr<UnionHandle> AssetManager::UpdateDownloadSizeAsync(HandleImpl::Callback callback) {
    auto onion = CreateUnionHandle(std::move(callback));
    Engine::Ref<AssetManager> self(this);
    // The names are copied first, because the store callbacks write to downloadSizes_ and must not
    // do so under a loop over it.
    std::vector<std::string> groups;
    for (const auto& [group, size] : downloadSizes_) groups.push_back(group);
    for (const std::string& group : groups) {
        HandleImpl::Callback store = [self, group](Handle& h) {
            if (AssetManager* m = self.get()) {
                const std::any r = h.Result();
                const int64_t* size = std::any_cast<int64_t>(&r);
                // A failed query has no int64_t result and is stored as 0.
                m->downloadSizes_[group] = size ? *size : 0;
            }
        };
        onion->Add(LoadAndCheck(
            Kind::ReleaseOnly, AssetKey::Of(group + std::string(DownloadTargetSuffix)),
            [this](const std::string& k) { return package().GetDownloadSizeAsync(k); }, std::move(store), nullptr));
    }
    return onion;
}

// Downloads what the group's key depends on and then asks for all sizes again, also after a failed
// download. The callback does not wait for that, so GetDownloadSize may still give the old number
// inside it.
HandlePtr AssetManager::DownloadAsync(const std::string& dlTarget, HandleImpl::Callback callback) {
    const AssetKey key = AssetKey::Of(dlTarget + std::string(DownloadTargetSuffix));
    Engine::Ref<AssetManager> self(this);
    HandleImpl::Callback done = [self, callback = std::move(callback)](Handle& h) {
        if (AssetManager* m = self.get()) {
            // Nobody receives this union, so it disposes itself and its members when the sizes are
            // in.
            m->UpdateDownloadSizeAsync([](Handle& sizes) { sizes.Dispose(); });
        }
        if (callback) callback(h);
    };
    return LoadAndCheck(
        Kind::ReleaseOnly, key, [this](const std::string& k) { return package().DownloadDependenciesAsync(k); },
        std::move(done), nullptr);
}

// Empties the cache and then connects again to the last host, if there was one. Locators and keys
// are reset only after the files are gone, so a failed clearing leaves them as they were.
HandlePtr AssetManager::ClearCacheAsync(HandleImpl::Callback callback) {
    try {
        Engine::AssetCache& cache = package().cache();
        cache.ClearAll();
        bool failed = false;
        for (const auto& folder : cache.CachePaths()) {
            std::error_code ec;
            // With an error code passed in, a folder that cannot be queried is skipped like a
            // missing one; the calls below throw instead and end in the catch block.
            if (!std::filesystem::exists(folder, ec)) continue;
            for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
                if (e.is_regular_file()) std::filesystem::remove(e.path());
            }
            // Walks the folder a second time: a regular file still there means the clearing
            // failed. Empty subfolders do not count.
            for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
                if (e.is_regular_file()) failed = true;
            }
        }
        if (failed) return CreateErrorHandle(ErrorCode::FailedClearCache, std::move(callback), nullptr);
    } catch (...) {
        return CreateErrorHandle(ErrorCode::Exception, std::move(callback), nullptr, std::current_exception());
    }
    // No service was ever set, so there is nothing to connect to again, and an empty handle
    // reports success in a later frame.
    if (lastServiceHostUrl_.empty()) return CreateEmptyHandle(std::move(callback));
    ResetLocator();
    UpdateLocatorCache();
    return SetServiceAsync(lastServiceHostUrl_, lastServiceRemoveLocalCatalog_, std::move(callback));
}

}  // namespace Ovani::AssetSystem
