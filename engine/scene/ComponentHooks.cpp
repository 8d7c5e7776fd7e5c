// The life hooks of components: Awake/OnEnable/OnDisable as objects are attached, enabled and
// activated, and activation scopes that hold them back until a tree is complete.
#include "engine/scene/SceneManager.h"

#include <unordered_set>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HookGuard.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

// ---- hooks ----

void SceneManager::CallHook(Component* c, void (Component::*hook)()) {
    HookGuard::Run(c, [c, hook] { (c->*hook)(); });
}


void SceneManager::OnComponentAttached(Component* c) {
    c->creationOrder_ = nextCreationOrder_++;
    registry_.Add(c);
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
                WakeOrEnable(r.get());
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
                WakeOrEnable(r.get());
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

template <class Hook>
void SceneManager::SendToLive(Hook hook) {
    SceneObject::ForEachLoadedComponent(
        [&](Component* c) {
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
            if (c->awakened_ && !c->isTransform_) HookGuard::Run(c, [c] { c->OnApplicationQuit(); });
            return true;
        },
        false);
}

}  // namespace Engine
