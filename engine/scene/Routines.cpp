#include "engine/scene/Routines.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/RecycledFrames.h"
#include "engine/core/World.h"
#include "engine/loop/ClockSlack.h"
#include "engine/loop/FrameClock.h"
#include "engine/scene/Component.h"
#include "engine/scene/CountedWait.h"
#include "engine/scene/HookGuard.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

struct RoutineScheduler::Routine {
    enum class Wait { Frame, Seconds, Realtime, EndOfFrame, Fixed, Operation, Custom, Routine, Counted };
    // The record and its stack come from the recycled blocks: the records of the routines a world
    // still ran when it ended go with it, and the next world's routines take them again.
    static void* operator new(std::size_t size) { return RecycledFrames::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { RecycledFrames::Release(block, size); }

    uint64_t id = 0;
    Ref<Component> owner;
    const Component* ownerRaw = nullptr;
    RecycledFrames::Vector<std::shared_ptr<Enumerator>> stack;
    std::shared_ptr<Coroutine> handle;
    std::shared_ptr<YieldInstruction> instruction;
    Wait wait = Wait::Frame;
    double until = 0.0;
    int64_t frame = 0;
    uint64_t serial = 0;
    bool stopped = false;
    bool running = false;
};

namespace {

// The records of routines that ended, cleared, kept on this thread for the next routines to
// start: a routine's record and its stack's storage are then made once, not once a routine.
template <class Record>
std::vector<std::unique_ptr<Record>>& SpareRoutineRecords() {
    thread_local std::vector<std::unique_ptr<Record>> spare;
    return spare;
}
constexpr size_t kSpareRoutineRecordsKept = 64;
// True while ended records are being cleared: what a routine held may start another as it goes,
// which then takes a new record rather than one not yet cleared.
thread_local bool t_clearingRoutineRecords = false;

}  // namespace

struct RoutineScheduler::Invoke {
    Ref<Component> owner;
    const Component* ownerRaw = nullptr;
    std::string name;
    std::function<void()> fn;
    double due = 0.0;
    float rate = -1.0f;
    int64_t frame = 0;
    bool cancelled = false;
};


// A battle runs a hundred routines and more at once (its timers and tweens): the list has their
// room from the world's start, so that its growth takes nothing from the heap in a played frame.
constexpr size_t kRoutineListRoom = 256;

RoutineScheduler::RoutineScheduler(World& world) : world_(world) { routines_.reserve(kRoutineListRoom); }

RoutineScheduler::~RoutineScheduler() = default;

void RoutineScheduler::Clear() {
    routines_.clear();
    anyStopped_ = false;
    invokes_.clear();
}

int64_t RoutineScheduler::frame() const { return world_.Get<FrameClock>().frameCount(); }
double RoutineScheduler::scaledTime() const { return world_.Get<FrameClock>().time(); }
double RoutineScheduler::realTime() const { return world_.Get<FrameClock>().realtimeSinceStartup(); }

size_t RoutineScheduler::count() const {
    size_t n = 0;
    for (auto& r : routines_) n += r->stopped ? 0 : 1;
    return n;
}

std::shared_ptr<Coroutine> RoutineScheduler::Start(Component* owner, std::shared_ptr<Enumerator> e) {
    // A handle a routine: recycled as the routine's frame is.
    auto handle = std::allocate_shared<Coroutine>(RecycledFrames::Allocator<Coroutine>{});
    handle->id_ = nextId_++;
    if (!owner->sceneObject() || !owner->sceneObject()->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + owner->name() + "' is inactive!");
        handle->done_ = true;
        return handle;
    }
    if (!e || e->done()) {
        handle->done_ = true;
        return handle;
    }
    std::unique_ptr<Routine> state;
    if (auto& spare = SpareRoutineRecords<Routine>(); !spare.empty() && !t_clearingRoutineRecords) {
        state = std::move(spare.back());
        spare.pop_back();
    } else {
        state = std::make_unique<Routine>();
    }
    state->id = handle->id_;
    state->owner = Ref<Component>(owner);
    state->ownerRaw = owner;
    state->stack.push_back(std::move(e));
    state->handle = handle;
    Routine* raw = state.get();
    routines_.push_back(std::move(state));
    Step(*raw);
    return handle;
}

void RoutineScheduler::Stop(Routine& r) {
    r.stopped = true;
    anyStopped_ = true;
    if (r.handle) r.handle->done_ = true;
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    for (auto& r : routines_) {
        if (r->ownerRaw == owner && !r->stopped) Stop(*r);
    }
}

void RoutineScheduler::Stop(const Component* owner, uint64_t id) {
    for (auto& r : routines_) {
        if (r->ownerRaw == owner && r->id == id && !r->stopped) Stop(*r);
    }
}

void RoutineScheduler::Stop(const Component* owner, const Enumerator* e) {
    for (auto& r : routines_) {
        if (r->ownerRaw == owner && !r->stopped && !r->stack.empty() && r->stack.front().get() == e) Stop(*r);
    }
}

void RoutineScheduler::Step(Routine& r) {
    Component* owner = r.owner.get();
    if (!owner) {
        Stop(r);
        return;
    }
    r.running = true;
    {
    HookGuard::Busy busy(owner);
    while (!r.stopped) {
        std::shared_ptr<Enumerator> top = r.stack.back();
        bool more = false;
        try {
            more = top->MoveNext();
        } catch (const std::exception& e) {
            Debug::LogException(e);
            Stop(r);
            break;
        } catch (...) {
            Debug::LogError("A routine of '" + owner->name() + "' threw something that is not an exception.");
            Stop(r);
            break;
        }
        if (r.stopped) break;
        if (!more) {
            // A nested routine that ends lets the outer one go on at once.
            r.stack.pop_back();
            if (r.stack.empty()) {
                Stop(r);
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
        using W = Routine::Wait;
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
        } else if (dynamic_cast<CountedWait*>(cur.get())) {
            r.wait = W::Counted;
        } else if (dynamic_cast<CustomYieldInstruction*>(cur.get())) {
            r.wait = W::Custom;
        } else if (dynamic_cast<AsyncOperation*>(cur.get())) {
            r.wait = W::Operation;
        } else {
            r.wait = W::Frame;
        }
        break;
    }
    }
    r.running = false;
}

void RoutineScheduler::Run(Pass kind) {
    // With nothing waiting no wait can begin between passes, so the serial may stand still.
    if (routines_.empty()) return;
    const uint64_t serial = ++passSerial_;
    const int64_t now = frame();
    const size_t n = routines_.size();
    using W = Routine::Wait;
    for (size_t i = 0; i < n; ++i) {
        Routine* r = routines_[i].get();
        if (r->stopped || r->running) continue;
        if (!r->owner) {
            Stop(*r);
            continue;
        }
        bool ready = false;
        const bool laterFrame = now > r->frame;
        switch (kind) {
            case Pass::Fixed:
                ready = r->wait == W::Fixed && r->serial < serial;
                break;
            case Pass::EndOfFrame:
                ready = r->wait == W::EndOfFrame && r->serial < serial;
                break;
            case Pass::Update:
                if (!laterFrame) break;
                switch (r->wait) {
                    case W::Frame:
                        ready = true;
                        break;
                    case W::Seconds:
                        ready = ClockReached(scaledTime(), r->until);
                        break;
                    case W::Realtime:
                        ready = ClockReached(realTime(), r->until);
                        break;
                    case W::Operation:
                        ready = static_cast<AsyncOperation*>(r->instruction.get())->isDone();
                        break;
                    case W::Routine:
                        ready = static_cast<Coroutine*>(r->instruction.get())->isDone();
                        break;
                    case W::Counted:
                        // The routine's own step would add the delta and wait a frame again.
                        ready = static_cast<CountedWait*>(r->instruction.get())->Add(world_.Get<FrameClock>().deltaTime());
                        if (!ready) {
                            r->frame = now;
                            r->serial = serial;
                        }
                        break;
                    case W::Custom: {
                        auto* custom = static_cast<CustomYieldInstruction*>(r->instruction.get());
                        try {
                            ready = !custom->keepWaiting();
                        } catch (const std::exception& e) {
                            Debug::LogException(e);
                            Stop(*r);
                        }
                        break;
                    }
                    default:
                        break;
                }
        }
        if (ready && !r->stopped) Step(*r);
    }
    // The ended leave the list in one compaction; their records are cleared afterwards, in list
    // order (what a routine held goes then), and kept for the next routines. A stopped routine
    // still running stays listed, to leave at a later pass.
    if (!anyStopped_) return;
    std::vector<std::unique_ptr<Routine>>& spare = SpareRoutineRecords<Routine>();
    const size_t firstEnded = spare.size();
    size_t kept = 0;
    bool stoppedLeft = false;
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i]->stopped && !routines_[i]->running) {
            spare.push_back(std::move(routines_[i]));
        } else {
            stoppedLeft = stoppedLeft || routines_[i]->stopped;
            if (kept != i) routines_[kept] = std::move(routines_[i]);
            ++kept;
        }
    }
    routines_.resize(kept);
    anyStopped_ = stoppedLeft;
    const bool wasClearing = t_clearingRoutineRecords;
    t_clearingRoutineRecords = true;
    for (size_t i = firstEnded; i < spare.size(); ++i) {
        // In the order the record's own destruction would let them go.
        Routine& r = *spare[i];
        r.instruction.reset();
        r.handle.reset();
        r.stack.clear();
        r.owner = Ref<Component>();
        r.ownerRaw = nullptr;
        r.id = 0;
        r.wait = Routine::Wait::Frame;
        r.until = 0.0;
        r.frame = 0;
        r.serial = 0;
        r.stopped = false;
        r.running = false;
    }
    t_clearingRoutineRecords = wasClearing;
    if (spare.size() > kSpareRoutineRecordsKept) spare.resize(kSpareRoutineRecordsKept);
}

void RoutineScheduler::AddInvoke(Component* owner, std::string name, std::function<void()> fn, float time, float rate) {
    if (!fn) return;
    auto s = std::make_unique<Invoke>();
    s->owner = Ref<Component>(owner);
    s->ownerRaw = owner;
    s->name = std::move(name);
    s->fn = std::move(fn);
    s->due = scaledTime() + std::max(0.0f, time);
    s->rate = rate;
    s->frame = frame();
    invokes_.push_back(std::move(s));
}

void RoutineScheduler::CancelInvokes(const Component* owner, const std::string_view* name) {
    for (auto& s : invokes_) {
        if (s->ownerRaw == owner && (!name || s->name == *name)) s->cancelled = true;
    }
}

bool RoutineScheduler::HasInvoke(const Component* owner, const std::string_view* name) const {
    for (auto& s : invokes_) {
        if (s->cancelled || s->ownerRaw != owner || !s->owner) continue;
        if (!name || s->name == *name) return true;
    }
    return false;
}

void RoutineScheduler::RunInvokes() {
    if (invokes_.empty()) return;
    const double now = scaledTime();
    const int64_t f = frame();
    const size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        Invoke* s = invokes_[i].get();
        if (s->cancelled) continue;
        Component* owner = s->owner.get();
        if (!owner) {
            s->cancelled = true;
            continue;
        }
        if (f <= s->frame) continue;
        // A repeating call catches up on the periods a long frame covered.
        while (!s->cancelled && ClockReached(now, s->due)) {
            std::function<void()> fn = s->fn;
            if (s->rate > 0.0f) {
                s->due += s->rate;
            } else {
                s->cancelled = true;
            }
            HookGuard::Run(owner, fn);
            if (!s->owner) {
                s->cancelled = true;
                break;
            }
        }
    }
    std::erase_if(invokes_, [](const std::unique_ptr<Invoke>& s) { return s->cancelled; });
}

}  // namespace Engine
