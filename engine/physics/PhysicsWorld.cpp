#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/HookGuard.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

using PhysicsGeometry::CastHit;
using PhysicsGeometry::CastResult;
using PhysicsGeometry::Contact;
using PhysicsGeometry::Prism;

namespace {

// A sweep that starts this close to a shape counts as touching it already.
constexpr float kTouch = 1e-4f;

bool KeyLess(uint64_t a1, uint64_t b1, uint64_t a2, uint64_t b2) { return a1 < a2 || (a1 == a2 && b1 < b2); }

ContactPoint PointOf(PhysicsGeometry::Flat at, float y, PhysicsGeometry::Flat normal, float depth) {
    return {Vector3(at.x, y, at.z), Vector3(normal.x, 0.0f, normal.z), -depth};
}

void Translate(Prism& p, const Vector3& by) {
    p.centre = p.centre + PhysicsGeometry::Flat{by.x, by.z};
    p.minX += by.x;
    p.maxX += by.x;
    p.minZ += by.z;
    p.maxZ += by.z;
    p.yMin += by.y;
    p.yMax += by.y;
}

// Destroyed for the world's purposes: marked for the destroy pass, itself or an object above it.
bool Going(const Collider* c) {
    if (c->isDestroying()) return true;
    for (const SceneObject* o = c->sceneObject(); o; o = o->parent()) {
        if (o->isDestroying()) return true;
    }
    return false;
}

void SortByDistance(std::vector<RaycastHit>& hits) {
    // The candidates come in collider creation order, which a stable sort keeps for ties.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world), broadPhase_(MakeBroadPhase(broadPhaseKind_)) {
    handler_ = world.Get<PlayerLoop>().AddHandler(LoopPhase::Physics, [this] { Simulate(); });
}

PhysicsWorld::~PhysicsWorld() {
    if (auto* loop = world_.Find<PlayerLoop>()) loop->RemoveHandler(handler_);
}

PhysicsWorld& PhysicsWorld::Current() { return World::Current().Get<PhysicsWorld>(); }

void PhysicsWorld::SetBroadPhase(BroadPhaseKind kind) {
    if (kind == broadPhaseKind_) return;
    broadPhaseKind_ = kind;
    broadPhase_ = MakeBroadPhase(kind);
}

void PhysicsWorld::Register(Collider* collider) {
    if (!collider) return;
    const uint64_t order = collider->creationOrder();
    auto at = std::upper_bound(colliders_.begin(), colliders_.end(), order,
                               [](uint64_t o, const Registered& r) { return o < r.order; });
    if (at != colliders_.begin() && (at - 1)->order == order) return;  // already in
    colliders_.insert(at, Registered{order, Ref<Collider>(collider)});
}

void PhysicsWorld::Register(Rigidbody* body) {
    if (body) bodies_.emplace_back(body);
}

// ---- the step ----

void PhysicsWorld::Simulate() {
    if (stepping_) {
        Debug::LogError("The collision world cannot step again inside its own step.");
        return;
    }
    stepping_ = true;
    Collect();
    Detect();
    Merge();
    Deliver();
    stepping_ = false;
}

SceneObject* PhysicsWorld::OwnerOf(SceneObject* object) const {
    if (!bodyObjects_.empty()) {
        for (SceneObject* o = object; o; o = o->parent()) {
            if (std::binary_search(bodyObjects_.begin(), bodyObjects_.end(), o)) return o;
        }
    }
    return object;
}

void PhysicsWorld::Collect() {
    std::erase_if(bodies_, [](const Ref<Rigidbody>& b) { return !b; });
    bodyObjects_.clear();
    for (const Ref<Rigidbody>& b : bodies_) {
        if (!b->isDestroying()) bodyObjects_.push_back(b->sceneObject());
    }
    std::sort(bodyObjects_.begin(), bodyObjects_.end());

    std::erase_if(colliders_, [](const Registered& r) { return !r.collider; });
    live_.clear();
    shapes_.clear();
    for (const Registered& r : colliders_) {
        Collider* c = r.collider.get();
        if (!c->isActiveAndEnabled() || Going(c)) continue;
        const Prism shape = c->WorldPrism();
        if (!shape.finite()) continue;
        SceneObject* o = c->sceneObject();
        live_.push_back({c, c->creationOrder(), o, OwnerOf(o), c->isTrigger});
        shapes_.push_back(shape);
    }
}

void PhysicsWorld::Detect() {
    candidates_.clear();
    found_.clear();
    broadPhase_->FindPairs(shapes_, candidates_);
    for (const uint64_t packed : candidates_) {
        const auto i = static_cast<uint32_t>(packed >> 32);
        const auto j = static_cast<uint32_t>(packed & 0xFFFFFFFFu);
        const Live& a = live_[i];
        const Live& b = live_[j];
        if (a.owner == b.owner) continue;  // one body's colliders never meet
        Contact contact;
        if (!PhysicsGeometry::Overlap(shapes_[i], shapes_[j], &contact)) continue;
        found_.push_back({a.order, b.order, i, j, a.trigger || b.trigger, contact});
    }
    const auto less = [](const Found& x, const Found& y) { return KeyLess(x.orderA, x.orderB, y.orderA, y.orderB); };
    if (!std::is_sorted(found_.begin(), found_.end(), less)) std::sort(found_.begin(), found_.end(), less);
}

void PhysicsWorld::Merge() {
    nextPairs_.clear();
    ended_.clear();
    events_.clear();

    const auto sideOf = [](const Live& l, const ContactPoint& point) {
        Side s;
        s.collider = Ref<Collider>(l.collider);
        s.object = Ref<SceneObject>(l.object);
        s.owner = Ref<SceneObject>(l.owner);
        s.tag = l.object->tag();
        s.contact = point;
        return s;
    };
    // The pair's one contact, as each side sees it: the point on the other's outline and the
    // normal from the other toward itself.
    const auto pointForA = [](const Found& f) {
        return PointOf(f.contact.onSecond, f.contact.y, f.contact.normal, f.contact.depth);
    };
    const auto pointForB = [](const Found& f) {
        return PointOf(f.contact.onFirst, f.contact.y, -f.contact.normal, f.contact.depth);
    };
    const auto start = [&](const Found& f) {
        Pair p;
        p.orderA = f.orderA;
        p.orderB = f.orderB;
        p.trigger = f.trigger;
        p.a = sideOf(live_[f.a], pointForA(f));
        p.b = sideOf(live_[f.b], pointForB(f));
        nextPairs_.push_back(std::move(p));
        events_.push_back({EventKind::Enter, f.trigger, false, static_cast<uint32_t>(nextPairs_.size() - 1)});
    };
    const auto end = [&](Pair& p) {
        const bool trigger = p.trigger;
        ended_.push_back(std::move(p));
        events_.push_back({EventKind::Exit, trigger, true, static_cast<uint32_t>(ended_.size() - 1)});
    };
    const auto refresh = [](Side& s, const Live& l, const ContactPoint& point) {
        s.contact = point;
        if (s.owner.unchecked() != l.owner || !s.owner) s.owner = Ref<SceneObject>(l.owner);
        if (s.tag != l.object->tag()) s.tag = l.object->tag();
    };

    size_t p = 0, f = 0;
    while (p < pairs_.size() || f < found_.size()) {
        if (f == found_.size() ||
            (p < pairs_.size() && KeyLess(pairs_[p].orderA, pairs_[p].orderB, found_[f].orderA, found_[f].orderB))) {
            end(pairs_[p++]);
        } else if (p == pairs_.size() ||
                   KeyLess(found_[f].orderA, found_[f].orderB, pairs_[p].orderA, pairs_[p].orderB)) {
            start(found_[f++]);
        } else if (pairs_[p].trigger != found_[f].trigger) {
            end(pairs_[p++]);
            start(found_[f++]);
        } else {
            Pair& kept = pairs_[p++];
            const Found& now = found_[f++];
            refresh(kept.a, live_[now.a], pointForA(now));
            refresh(kept.b, live_[now.b], pointForB(now));
            nextPairs_.push_back(std::move(kept));
            events_.push_back({EventKind::Stay, now.trigger, false, static_cast<uint32_t>(nextPairs_.size() - 1)});
        }
    }
    pairs_.swap(nextPairs_);
}

void PhysicsWorld::Deliver() {
    for (const Event& e : events_) {
        const Pair& pair = e.ended ? ended_[e.index] : pairs_[e.index];
        DeliverSide(e, pair.a, pair.b);
        DeliverSide(e, pair.b, pair.a);
    }
}

void PhysicsWorld::DeliverSide(const Event& e, const Side& self, const Side& other) {
    SceneObject* owner = self.owner.get();
    if (!owner || !owner->activeInHierarchy()) return;
    Collision c;
    c.collider_ = other.collider;
    c.gameObject_ = other.object;
    c.thisCollider_ = self.collider;
    c.tag_ = other.tag;
    c.contact_ = self.contact;
    c.isTrigger_ = e.trigger;
    // The handlers as they are now; one destroyed by an earlier one is passed over.
    std::vector<Ref<Component>> handlers;
    for (size_t i = 0; i < owner->componentCount(); ++i) {
        Component* comp = owner->GetComponentAt(i);
        if (dynamic_cast<IContactHandler*>(comp)) handlers.emplace_back(comp);
    }
    for (const Ref<Component>& ref : handlers) {
        Component* comp = ref.get();
        if (!comp || !comp->isActiveAndEnabled()) continue;
        auto* h = dynamic_cast<IContactHandler*>(comp);
        HookGuard::Run(comp, [&] {
            if (e.trigger) {
                if (e.kind == EventKind::Enter) h->OnTriggerEnter(c);
                else if (e.kind == EventKind::Stay) h->OnTriggerStay(c);
                else h->OnTriggerExit(c);
            } else {
                if (e.kind == EventKind::Enter) h->OnCollisionEnter(c);
                else if (e.kind == EventKind::Stay) h->OnCollisionStay(c);
                else h->OnCollisionExit(c);
            }
        });
    }
}

// ---- queries ----

template <class Visit>
void PhysicsWorld::ForEachQueried(int layerMask, QueryTriggerInteraction triggers, Visit visit) const {
    const LayerMask mask(layerMask);
    for (const Registered& r : colliders_) {
        Collider* c = r.collider.get();
        if (!c || !c->isActiveAndEnabled() || Going(c)) continue;
        if (c->isTrigger && triggers == QueryTriggerInteraction::Ignore) continue;
        if (!mask.Contains(c->sceneObject()->layer())) continue;
        const Prism shape = c->WorldPrism();
        if (!shape.finite()) continue;
        visit(c, shape);
    }
}

std::vector<RaycastHit> PhysicsWorld::Cast(const Prism& shape, const Vector3& direction, float maxDistance,
                                           int layerMask, QueryTriggerInteraction triggers, bool isRay) const {
    std::vector<RaycastHit> hits;
    if (!shape.finite()) return hits;
    ForEachQueried(layerMask, triggers, [&](Collider* c, const Prism& target) {
        CastHit h;
        switch (PhysicsGeometry::Cast(shape, direction, maxDistance, target, h)) {
            case CastResult::Hit: hits.push_back({h.point, h.normal, h.distance, c}); break;
            case CastResult::StartsInside:
                if (!isRay) hits.push_back({Vector3::zero(), -direction, 0.0f, c});
                break;
            case CastResult::Miss: break;
        }
    });
    SortByDistance(hits);
    return hits;
}

std::vector<Collider*> PhysicsWorld::Overlapping(const Prism& shape, int layerMask,
                                                 QueryTriggerInteraction triggers) const {
    std::vector<Collider*> found;
    if (!shape.finite()) return found;
    ForEachQueried(layerMask, triggers, [&](Collider* c, const Prism& target) {
        if (PhysicsGeometry::Overlap(shape, target)) found.push_back(c);
    });
    return found;
}

std::vector<RaycastHit> PhysicsWorld::Sweep(const Rigidbody& body, const Vector3& origin, const Vector3& direction,
                                            float maxDistance, QueryTriggerInteraction triggers) const {
    std::vector<RaycastHit> hits;
    const Vector3 d = direction.normalized();
    if (d == Vector3::zero() || !(maxDistance >= 0.0f)) return hits;
    const std::vector<Collider*> own = body.OwnColliders();
    if (own.empty()) return hits;
    const Vector3 offset = origin - body.transform()->position();
    std::vector<Prism> moving;
    moving.reserve(own.size());
    for (Collider* c : own) {
        Prism p = c->WorldPrism();
        Translate(p, offset);
        if (p.finite()) moving.push_back(p);
    }
    ForEachQueried(Physics::AllLayers, triggers, [&](Collider* c, const Prism& target) {
        if (std::find(own.begin(), own.end(), c) != own.end()) return;
        if (c->attachedRigidbody() == &body) return;  // the body's own, disabled for now
        bool best = false;
        CastHit first;
        for (const Prism& m : moving) {
            CastHit h;
            const CastResult r = PhysicsGeometry::Cast(m, d, maxDistance, target, h);
            // What the body already overlaps or touches is passed through altogether.
            if (r == CastResult::StartsInside || (r == CastResult::Hit && h.distance <= kTouch)) return;
            if (r == CastResult::Hit && (!best || h.distance < first.distance)) {
                first = h;
                best = true;
            }
        }
        if (best) hits.push_back({first.point, first.normal, first.distance, c});
    });
    SortByDistance(hits);
    return hits;
}

}  // namespace Engine
