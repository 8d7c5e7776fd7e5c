// The life hooks of components: Awake/OnEnable/OnDisable as objects are attached, enabled and
// activated, and activation scopes that hold them back until a tree is complete.
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HookGuard.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpareHandles.h"

namespace Engine {

// ---- hooks ----

void SceneManager::CallHook(Component* c, void (Component::*hook)()) {
    // The pointer names a virtual of Component, so the call still reaches the override of the
    // actual class.
    HookGuard::Run(c, [c, hook] { (c->*hook)(); });
}


// The owner must be set before this call. The component is registered even on an inactive object;
// its Awake then waits for the first activation.
void SceneManager::OnComponentAttached(Component* c) {
    c->creationOrder_ = nextCreationOrder_++;
    TagsOrComponentsChanged();
    registry_.Add(c);
    SceneObject* o = c->owner_;
    if (!o->activeInHierarchy_ || o->dying_) return;
    if (activationSuspended()) {
        // Records the object rather than the component: when the suspension ends, all its
        // components are gone through.
        RecordDeferred(o);
        return;
    }
    AwakeComponent(c);
}

void SceneManager::AwakeComponent(Component* c) {
    if (c->awakened_ || c->isTransform_) return;
    // Set before the hook, so an Awake that leads back here does not run a second time.
    c->awakened_ = true;
    Ref<Component> alive(c);
    CallHook(c, &Component::Awake);
    // Awake may have destroyed the component, disabled it or switched its object off, so
    // everything is tested afresh before OnEnable.
    if (!alive) return;
    if (c->enabled_ && c->owner_->activeInHierarchy_) MakeLive(c);
}

// Accepts null because a walk's snapshot yields null for a component destroyed since it was taken.
void SceneManager::WakeOrEnable(Component* c) {
    if (!c || c->isTransform_) return;
    if (!c->awakened_) {
        AwakeComponent(c);
    } else if (c->enabled_) {
        MakeLive(c);
    }
}

void SceneManager::MakeLive(Component* c) {
    if (c->live_ || !c->awakened_ || c->isTransform_ || c->owner_->dying_) return;
    // Set before OnEnable runs, so a nested call returns at once; it also entitles the component
    // to one OnDisable.
    c->live_ = true;
    if (!tearingDown_) registry_.Refresh(c);
    // startQueued_ stops a component that is disabled and enabled again before the start pass from
    // being queued twice. Queuing before OnEnable puts it ahead of any component that its OnEnable
    // creates.
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        startQueue_.emplace_back(c);
    }
    CallHook(c, &Component::OnEnable);
}

void SceneManager::MakeNotLive(Component* c) {
    // A component that never went live, such as one disabled from the outset, gets no OnDisable.
    if (!c->live_) return;
    c->live_ = false;
    if (!tearingDown_) registry_.Refresh(c);
    CallHook(c, &Component::OnDisable);
}

namespace {
// A walk's part of a walk stack: pushed on entry, popped when the walk leaves, however it leaves.
template <class T>
class StackPart {
public:
    // Nested walks share one vector and each owns the range from its own begin_. If 3 entries are
    // present and this walk pushes 2, it reads places 3 and 4, and a walk inside one of its hooks
    // starts at 5. The parts must therefore be destroyed in reverse order of creation.
    explicit StackPart(std::vector<Ref<T>>& stack) : stack_(stack), begin_(stack.size()) {}
    ~StackPart() { stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(begin_), stack_.end()); }
    StackPart(const StackPart&) = delete;
    StackPart& operator=(const StackPart&) = delete;
    template <class List>
    void PushAll(const List& items) {
        // Takes a snapshot, so hooks may add or remove items in the source list; an item destroyed
        // meanwhile reads as null.
        for (const auto& item : items) stack_.emplace_back(item.get());
        end_ = stack_.size();
    }
    size_t size() const { return end_ - begin_; }
    // By index, not by reference: a walk inside a hook may grow the stack and move it.
    T* get(size_t i) const { return stack_[begin_ + i].get(); }

private:
    std::vector<Ref<T>>& stack_;
    size_t begin_;
    size_t end_ = begin_;
};
}  // namespace

void SceneManager::UpdateActiveState(SceneObject* o, bool parentActive) {
    if (o->dying_) return;
    const bool now = o->activeSelf_ && parentActive;
    // An object whose effective state is unchanged leaves its descendants unchanged too. A child
    // switched off by itself stops the walk here when its parent is activated.
    if (now == o->activeInHierarchy_) return;
    o->activeInHierarchy_ = now;
    Ref<SceneObject> self(o);
    {
        StackPart<Component> comps(walkComponents_);
        comps.PushAll(o->components_);
        if (now) {
            if (activationSuspended()) {
                RecordDeferred(o);
            } else {
                for (size_t i = 0; i < comps.size(); ++i) {
                    // A hook may destroy the object or switch it off again; the nested call has
                    // then dealt with its components, so this walk gives up.
                    if (!self || !o->activeInHierarchy_) break;
                    WakeOrEnable(comps.get(i));
                }
            }
        } else {
            for (size_t i = 0; i < comps.size(); ++i) {
                if (!self || o->activeInHierarchy_) break;
                if (Component* c = comps.get(i)) MakeNotLive(c);
            }
            // Routines end with their object's activity; a disabled component keeps its own.
            for (size_t i = 0; i < comps.size(); ++i) {
                if (Component* c = comps.get(i)) StopRoutinesOf(c);
            }
        }
    }
    // Tested before o is touched again, since the hooks above may have destroyed it.
    if (!self) return;
    StackPart<SceneObject> kids(walkChildren_);
    kids.PushAll(o->children_);
    for (size_t i = 0; i < kids.size(); ++i) {
        SceneObject* child = kids.get(i);
        if (!self) return;
        // A hook may have moved the child to another parent, in which case it is left alone. The
        // state is read from o each time, so a change made by an earlier child's hook is followed.
        if (child && child->parent_ == o) UpdateActiveState(child, o->activeInHierarchy_);
    }
}

// Flags are already set by now; only the held-back hooks are delivered. Components that are
// already live are passed over, because MakeLive returns on live_.
void SceneManager::FinishActivation(SceneObject* root) {
    root->Walk(
        [this](SceneObject& o) {
            StackPart<Component> comps(walkComponents_);
            comps.PushAll(o.components_);
            for (size_t i = 0; i < comps.size(); ++i) {
                if (!o.activeInHierarchy_) break;
                WakeOrEnable(comps.get(i));
            }
            return true;
        },
        false);
}

// The same object may be recorded several times, once for each component attached; EndSuspension
// handles it once.
void SceneManager::RecordDeferred(SceneObject* o) { deferred_.emplace_back(o); }

SceneManager::ActivationScope::ActivationScope(SceneManager& manager) : manager_(manager) { ++manager_.suspend_; }

// Scopes nest: with two open the count goes 2, 1, 0, and only the outermost destructor runs the
// waiting hooks.
SceneManager::ActivationScope::~ActivationScope() {
    if (--manager_.suspend_ == 0) manager_.EndSuspension();
}

namespace {

// The objects of one activation list, sorted for look-up, each with whether it was handled: kept
// per thread and reused, since a hook run below may build and activate again.
struct ActivationMarks {
    std::vector<const SceneObject*> recorded;
    std::vector<char> done;

    void Fill(const std::vector<Ref<SceneObject>>& list) {
        recorded.clear();
        for (const auto& r : list) {
            if (const SceneObject* o = r.get()) recorded.push_back(o);
        }
        // std::less gives a total order even for pointers to unrelated objects, which the plain
        // operator does not promise. A list of A, B, A ends as two entries with two cleared marks.
        std::sort(recorded.begin(), recorded.end(), std::less<const SceneObject*>());
        recorded.erase(std::unique(recorded.begin(), recorded.end()), recorded.end());
        done.assign(recorded.size(), 0);
    }
    // The slot of `o` among the recorded, or -1.
    std::ptrdiff_t Slot(const SceneObject* o) const {
        auto it = std::lower_bound(recorded.begin(), recorded.end(), o, std::less<const SceneObject*>());
        return it != recorded.end() && *it == o ? it - recorded.begin() : -1;
    }
};

// Borrows marks from a per-thread pool, so a nested EndSuspension gets its own set instead of
// overwriting the one in use. They go back uncleared, as Fill resets them.
struct ActivationMarksLease {
    ActivationMarksLease() {
        auto& spare = Spare();
        if (!spare.empty()) {
            marks = std::move(spare.back());
            spare.pop_back();
        }
    }
    ~ActivationMarksLease() { Spare().push_back(std::move(marks)); }
    ActivationMarksLease(const ActivationMarksLease&) = delete;
    ActivationMarksLease& operator=(const ActivationMarksLease&) = delete;
    ActivationMarks marks;

private:
    static std::vector<ActivationMarks>& Spare() {
        thread_local std::vector<ActivationMarks> spare;
        return spare;
    }
};

}  // namespace

void SceneManager::EndSuspension() {
    // Hooks run below may build again (a template in an Awake); loop until nothing waits.
    while (!deferred_.empty() && suspend_ == 0) {
        // Moved into a spare list, not swapped with it: each keeps its own storage (see RunStartPass).
        SpareHandles<SceneObject> taken;
        std::vector<Ref<SceneObject>>& list = taken.list;
        // Takes the records out before any hook runs: what hooks record lands in deferred_ and
        // cannot disturb the list being walked.
        list.assign(std::make_move_iterator(deferred_.begin()), std::make_move_iterator(deferred_.end()));
        deferred_.clear();
        ActivationMarksLease lease;
        ActivationMarks& marks = lease.marks;
        marks.Fill(list);
        for (auto& r : list) {
            SceneObject* o = r.get();
            if (!o) continue;
            const std::ptrdiff_t slot = marks.Slot(o);
            if (slot >= 0 && marks.done[static_cast<size_t>(slot)]) continue;
            bool covered = false;
            // An object with a recorded ancestor is skipped, because the walk from that ancestor
            // reaches it. With a root and its child both recorded, only the root is walked.
            for (SceneObject* p = o->parent_; p && !covered; p = p->parent_) covered = marks.Slot(p) >= 0;
            if (slot >= 0) marks.done[static_cast<size_t>(slot)] = 1;
            // An object switched off since it was recorded gets nothing now; UpdateActiveState
            // wakes it at its next activation.
            if (covered || !o->activeInHierarchy_) continue;
            FinishActivation(o);
        }
    }
}

// Tells whether any component in the tree is inside a hook at this moment; the walk ends at the
// first one found.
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

template <class Hook>
void SceneManager::SendToLive(Hook hook) {
    SceneObject::ForEachLoadedComponent(
        [&](Component* c) {
            // live_ leaves out disabled components and those on inactive objects.
            if (c->live_) HookGuard::Run(c, [c, &hook] { hook(c); });
            return true;
        },
        false);
}

void SceneManager::SendApplicationPause(bool paused) {
    SendToLive([paused](Component* c) { c->OnApplicationPause(paused); });
}

void SceneManager::SendApplicationFocus(bool focused) {
    SendToLive([focused](Component* c) { c->OnApplicationFocus(focused); });
}

void SceneManager::SendApplicationQuit() {
    SceneObject::ForEachLoadedComponent(
        [&](Component* c) {
            // Wider than pause and focus: a component that has been awake is told of the quit even
            // if it is disabled now.
            if (c->awakened_ && !c->isTransform_) HookGuard::Run(c, [c] { c->OnApplicationQuit(); });
            return true;
        },
        false);
}

}  // namespace Engine
