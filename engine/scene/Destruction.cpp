// Destroy, DestroyImmediate and the destroy pass: OnDisable over a whole subtree, then OnDestroy,
// then every handle cut before any memory goes.
#include "engine/scene/SceneManager.h"

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/loop/ClockSlack.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpareHandles.h"
#include "engine/scene/Transform.h"

namespace Engine {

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
    if (now) {
        obj->destroying_ = true;
        // What watches the poses below (poseWatch) sees the subtree going as it sees a change.
        if (auto* o = dynamic_cast<SceneObject*>(obj)) o->transform_->ForgetWorldPose();
    }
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
    if (destroyQueue_.empty()) {
        registry_.Compact();
        return;
    }
    const double now = scaledTime();
    // OnDestroy hooks may destroy more; a few rounds take those within this pass.
    // The due requests move to the kept room (taken for this pass, so a pass run from a hook
    // takes its own); the later ones close up in the queue, in their order.
    RecycledFrames::Vector<DestroyRequest> due;
    due.swap(destroyDue_);
    for (int round = 0; round < 8; ++round) {
        due.clear();
        size_t kept = 0;
        for (size_t i = 0; i < destroyQueue_.size(); ++i) {
            if (ClockReached(now, destroyQueue_[i].due)) {
                due.push_back(std::move(destroyQueue_[i]));
            } else {
                if (kept != i) destroyQueue_[kept] = std::move(destroyQueue_[i]);
                ++kept;
            }
        }
        destroyQueue_.erase(destroyQueue_.begin() + static_cast<std::ptrdiff_t>(kept), destroyQueue_.end());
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
    due.clear();
    if (due.capacity() > destroyDue_.capacity()) destroyDue_.swap(due);
    registry_.Compact();
}

void SceneManager::DestroyObjectNow(SceneObject* o) {
    if (o->dying_) return;
    // The subtree and each object's components are copied (hooks may change both) into spare
    // lists, so that a destroy takes no new room once lists of its size have been used.
    SpareHandles<SceneObject> subtree;
    std::vector<Ref<SceneObject>>& all = subtree.list;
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
    // Refilled at each object: each walk over the list ends before the next object's fill.
    SpareHandles<Component> components;
    auto componentsOf = [&components](SceneObject* x) -> const std::vector<Ref<Component>>& {
        std::vector<Ref<Component>>& out = components.list;
        out.clear();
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
    components.list.clear();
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
    if (auto* rt = dynamic_cast<RectTransform*>(o->transform_)) rt->layoutCache().known = false;
    for (auto it = o->components_.begin(); it != o->components_.end(); ++it) {
        if (it->get() == c) {
            std::unique_ptr<Component> owned = std::move(*it);
            o->components_.erase(it);
            TagsOrComponentsChanged();
            owned.reset();
            break;
        }
    }
}

}  // namespace Engine
