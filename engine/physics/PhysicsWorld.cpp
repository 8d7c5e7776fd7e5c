#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/RememberedCast.h"
#include "engine/scene/HookGuard.h"
#include "engine/scene/LayerWrites.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

using PhysicsGeometry::CastHit;
using PhysicsGeometry::CastResult;
using PhysicsGeometry::Contact;
using PhysicsGeometry::Prism;

namespace {

// A sweep that starts touching a shape and moves into it meets it at distance 0: its point and
// normal are those of the same sweep begun this far back.
constexpr float kTouchBack = 1e-3f;

// (a1, b1) before (a2, b2), without a branch.
inline bool KeyLess(uint64_t a1, uint64_t b1, uint64_t a2, uint64_t b2) {
    return static_cast<bool>(static_cast<unsigned>(a1 < a2) | (static_cast<unsigned>(a1 == a2) & static_cast<unsigned>(b1 < b2)));
}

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

// Component::isActiveAndEnabled, read here without a call: every step asks it of every
// collider, and every query of every collider it could meet.
[[gnu::always_inline]] inline bool ActiveAndEnabled(const Collider* c) {
    const SceneObject* o = c->sceneObject();
    return c->enabled() && c->awakened() && o && o->activeInHierarchy();
}

// Destroyed for the world's purposes: marked for the destroy pass, itself or an object above it.
bool Going(const Collider* c) {
    if (c->isDestroying()) return true;
    for (const SceneObject* o = c->sceneObject(); o; o = o->parent()) {
        if (o->isDestroying()) return true;
    }
    return false;
}

// The same shape to the bit: everything after the kind is floats, packed.
CastResult TouchedAtStart(const Prism& moving, const Vector3& direction, float maxDistance, const Prism& target,
                          CastHit& hit) {
    Prism back = moving;
    Translate(back, direction * -kTouchBack);
    const CastResult r = PhysicsGeometry::Cast(back, direction, maxDistance + kTouchBack, target, hit);
    if (r == CastResult::Hit) hit.distance = 0.0f;
    return r;
}

// Whether two short texts (tags) are equal, without a library call for a few bytes: words from
// either end, overlapping in the middle.
template <class Word>
[[gnu::always_inline]] inline bool SameEnds(const char* p, const char* q, size_t n) {
    Word x0, y0, x1, y1;
    std::memcpy(&x0, p, sizeof(Word));
    std::memcpy(&y0, q, sizeof(Word));
    std::memcpy(&x1, p + n - sizeof(Word), sizeof(Word));
    std::memcpy(&y1, q + n - sizeof(Word), sizeof(Word));
    return ((x0 ^ y0) | (x1 ^ y1)) == 0;
}

[[gnu::always_inline]] inline bool SameText(const std::string& a, const std::string& b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8) {
            if (!SameEnds<uint64_t>(p + i, q + i, 8)) return false;
        }
        return SameEnds<uint64_t>(p, q, n);
    }
    if (n >= 4) return SameEnds<uint32_t>(p, q, n);
    if (n >= 2) return SameEnds<uint16_t>(p, q, n);
    return n == 0 || *p == *q;
}

// The owner's components are those the handlers were found among: components are only ever
// added at the end, so a change shows in the count or in the last one. The last one is told by
// its life block, which no other object ever takes: the same block is the same component, alive
// as it is on the owner, without reading through the block.
template <class SideT>
[[gnu::always_inline]] inline bool SameComponents(const SideT& side, const SceneObject& owner) {
    const size_t count = owner.componentCount();
    return count != 0 && side.componentCount == count &&
           side.lastComponent.lifeBlock().get() == owner.GetComponentAt(count - 1)->life().get();
}

bool SameShape(const Prism& a, const Prism& b) {
    static_assert(sizeof(Prism) - offsetof(Prism, centre) == 15 * sizeof(float));
    return a.kind == b.kind && std::memcmp(&a.centre, &b.centre, sizeof(Prism) - offsetof(Prism, centre)) == 0;
}

void SortByDistance(std::vector<RaycastHit>& hits) {
    // The candidates come in collider creation order, which a stable sort keeps for ties. A
    // cast meets few colliders: an insertion sort (stable too) needs no buffer from the heap.
    const auto nearer = [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; };
    if (hits.size() > 32) {
        std::stable_sort(hits.begin(), hits.end(), nearer);
        return;
    }
    for (size_t i = 1; i < hits.size(); ++i) {
        RaycastHit moving = hits[i];
        size_t j = i;
        for (; j > 0 && nearer(moving, hits[j - 1]); --j) hits[j] = hits[j - 1];
        hits[j] = moving;
    }
}

}  // namespace

void PhysicsWorld::OwnColliders(const Rigidbody& body, std::vector<Collider*>& own) {
    own.clear();
    SceneObject* o = body.sceneObject();
    if (!o) return;
    o->Walk(
        [&](SceneObject& x) {
            for (size_t i = 0; i < x.componentCount(); ++i) {
                if (auto* c = ComponentCast<Collider>(x.GetComponentAt(i)); c && c->isActiveAndEnabled() && c->attachedRigidbody() == &body)
                    own.push_back(c);
            }
            return true;
        },
        false);
    std::sort(own.begin(), own.end(), [](const Collider* a, const Collider* b) { return a->creationOrder() < b->creationOrder(); });
}

PhysicsWorld::PhysicsWorld(World& world) : world_(world), broadPhase_(MakeBroadPhase(broadPhaseKind_)) {
    handler_ = world.Get<PlayerLoop>().AddHandler(LoopPhase::Physics, [this] { Simulate(); });
    // The pair lists and the step's scratch keep their room from step to step; they are given
    // the room of a busy field here, and sides for its pairs, so that a battle's first contacts
    // take none from the heap in its frames. A field that outgrows them grows them once.
    pairs_.reserve(kPairRoom);
    nextPairs_.reserve(kPairRoom);
    ended_.reserve(kPairRoom);
    endedBefore_.reserve(kPairRoom);
    spare_.reserve(2 * kPairRoom);
    merged_.reserve(2 * kPairRoom);
    found_.reserve(kPairRoom);
    candidates_.reserve(2 * kPairRoom);
    missed_.reserve(2 * kPairRoom);
    nextMissed_.reserve(2 * kPairRoom);
    events_.reserve(2 * kPairRoom);
    stayList_.reserve(2 * kPairRoom);
    quietList_.reserve(2 * kPairRoom);
    sendGroups_.reserve(2 * kPairRoom);
    sends_.reserve(2 * kPairRoom);
    leftStays_.reserve(2 * kPairRoom);
    groupTable_.reserve(8 * kPairRoom);
    live_.reserve(kPairRoom);
    changed_.reserve(kPairRoom);
    slotShapes_.reserve(kPairRoom);
    slotGroups_.reserve(kPairRoom);
    slotOff_.reserve(kPairRoom);
    slotToLive_.reserve(kPairRoom);
    colliders_.reserve(kPairRoom / 2);
    bodies_.reserve(kPairRoom / 2);
    bodyObjects_.reserve(kPairRoom / 2);
    lastBodyObjects_.reserve(kPairRoom / 2);
    queryLayers_.reserve(kPairRoom / 2);
    // A sweeping body (an aimed ball's) has a collider or a few.
    sweepOwn_.reserve(kSweepRoom);
    sweepMoving_.reserve(kSweepRoom);
    for (MaskSlots& m : maskSlots_) m.slots.reserve(kPairRoom / 2);
    sidesMade_.reserve(2 * kPairRoom);
    freeSides_.reserve(2 * kPairRoom);
    for (size_t i = 0; i < kSidesMade; ++i) freeSides_.push_back(MakeSides());
}

PhysicsWorld::Sides* PhysicsWorld::TakeSides() {
    if (freeSides_.empty()) return MakeSides();
    Sides* sides = freeSides_.back();
    freeSides_.pop_back();
    return sides;
}

void PhysicsWorld::SidesRelease::operator()(Sides* sides) const noexcept {
    sides->~Sides();
    RecycledFrames::Release(sides, sizeof(Sides));
}

PhysicsWorld::Sides* PhysicsWorld::MakeSides() {
    std::unique_ptr<Sides, SidesRelease> made(new (RecycledFrames::Allocate(sizeof(Sides))) Sides());
    made->a.handlers.reserve(kHandlerRoom);
    made->b.handlers.reserve(kHandlerRoom);
    sidesMade_.push_back(std::move(made));
    return sidesMade_.back().get();
}

PhysicsWorld::~PhysicsWorld() {
    if (auto* loop = world_.Find<PlayerLoop>()) loop->RemoveHandler(handler_);
}

PhysicsWorld& PhysicsWorld::Current() { return World::Current().Get<PhysicsWorld>(); }

void PhysicsWorld::SetBroadPhase(BroadPhaseKind kind) {
    if (kind == broadPhaseKind_) return;
    broadPhaseKind_ = kind;
    broadPhase_ = MakeBroadPhase(kind);
    pairedBefore_ = false;
}

void PhysicsWorld::Register(Collider* collider) {
    if (!collider) return;
    const uint64_t order = collider->creationOrder();
    auto at = std::upper_bound(colliders_.begin(), colliders_.end(), order,
                               [](uint64_t o, const Registered& r) { return o < r.order; });
    if (at != colliders_.begin() && (at - 1)->order == order) return;  // already in
    Registered r;
    r.order = order;
    r.collider = Ref<Collider>(collider);
    if (dynamic_cast<SphereCollider*>(collider)) r.kind = ShapeKind::Sphere;
    else if (dynamic_cast<CapsuleCollider*>(collider)) r.kind = ShapeKind::Capsule;
    else if (dynamic_cast<BoxCollider*>(collider)) r.kind = ShapeKind::Box;
    colliders_.insert(at, std::move(r));
    slotsChanged_ = true;
    ++registryJoins_;
}

namespace {

[[gnu::always_inline]] inline void PoseInputs(const Transform* t, float out[10]) {
    const Vector3 p = t->localPosition();
    const Quaternion q = t->localRotation();
    const Vector3 s = t->localScale();
    const float now[10] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z};
    std::memcpy(out, now, sizeof now);
}

}  // namespace

bool PhysicsWorld::OwnInputs(const Registered& r, float out[6]) {
    const Collider* c = r.collider.unchecked();  // alive: the callers have looked
    const float none[6] = {c->center.x, c->center.y, c->center.z, 0.0f, 0.0f, 0.0f};
    std::memcpy(out, none, sizeof none);
    switch (r.kind) {
        case ShapeKind::Sphere: out[3] = static_cast<const SphereCollider*>(c)->radius; return true;
        case ShapeKind::Capsule:
            out[3] = static_cast<const CapsuleCollider*>(c)->radius;
            out[4] = static_cast<const CapsuleCollider*>(c)->height;
            return true;
        case ShapeKind::Box: {
            const Vector3& size = static_cast<const BoxCollider*>(c)->size;
            out[3] = size.x;
            out[4] = size.y;
            out[5] = size.z;
            return true;
        }
        case ShapeKind::Other: break;
    }
    return false;
}

bool PhysicsWorld::ReadInputs(const Registered& r, ShapeInputs& out) {
    if (!OwnInputs(r, out.own)) return false;
    int depth = 0;
    for (const SceneObject* o = r.collider->sceneObject(); o; o = o->parent()) {
        if (depth == kCachedDepth) return false;
        PoseInputs(o->transform(), out.pose[depth++]);
    }
    out.depth = depth;
    return depth > 0;
}

namespace {

// Zero when the float has the stored bit pattern.
inline uint32_t BitsDiffer(float now, float stored) {
    return std::bit_cast<uint32_t>(now) ^ std::bit_cast<uint32_t>(stored);
}

// Zero when the transform's local pose has, to the bit, the stored one (PoseInputs' order).
inline uint32_t PoseDiffers(const Transform* t, const float stored[10]) {
    const Vector3 p = t->localPosition();
    const Quaternion q = t->localRotation();
    const Vector3 s = t->localScale();
    return BitsDiffer(p.x, stored[0]) | BitsDiffer(p.y, stored[1]) | BitsDiffer(p.z, stored[2]) |
           BitsDiffer(q.x, stored[3]) | BitsDiffer(q.y, stored[4]) | BitsDiffer(q.z, stored[5]) |
           BitsDiffer(q.w, stored[6]) | BitsDiffer(s.x, stored[7]) | BitsDiffer(s.y, stored[8]) |
           BitsDiffer(s.z, stored[9]);
}

}  // namespace

// OwnInputs' order.
[[gnu::always_inline]] inline bool PhysicsWorld::OwnDiffers(const Registered& r, const Collider* c) {
    const float* own = r.inputs.own;
    uint32_t differs = BitsDiffer(c->center.x, own[0]) | BitsDiffer(c->center.y, own[1]) | BitsDiffer(c->center.z, own[2]);
    switch (r.kind) {
        case ShapeKind::Sphere: differs |= BitsDiffer(static_cast<const SphereCollider*>(c)->radius, own[3]); break;
        case ShapeKind::Capsule: {
            const auto* capsule = static_cast<const CapsuleCollider*>(c);
            differs |= BitsDiffer(capsule->radius, own[3]) | BitsDiffer(capsule->height, own[4]);
            break;
        }
        case ShapeKind::Box: {
            const Vector3& size = static_cast<const BoxCollider*>(c)->size;
            differs |= BitsDiffer(size.x, own[3]) | BitsDiffer(size.y, own[4]) | BitsDiffer(size.z, own[5]);
            break;
        }
        case ShapeKind::Other: differs = 1; break;
    }
    return differs != 0;
}

bool PhysicsWorld::Stays(const Registered& r, const Collider* c, bool& same, SceneObject*& owner) const {
    // The collider's own fields first: they are at hand, and a moved collider needs no more.
    same = r.inputs.depth > 0 && !OwnDiffers(r, c);
    int depth = 0;
    owner = nullptr;
    for (SceneObject* o = c->sceneObject(); o; o = o->parent()) {
        if (o->isDestroying()) return false;
        if (!owner && IsBodyObject(o)) owner = o;
        if (!same) continue;
        if (depth == r.inputs.depth || PoseDiffers(o->transform(), r.inputs.pose[depth]) != 0) same = false;
        ++depth;
    }
    if (same && depth != r.inputs.depth) same = false;
    return true;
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
    if (!SameQuietStep()) Combine();
    Deliver();
    stepping_ = false;
}

bool PhysicsWorld::IsBodyObject(const SceneObject* object) const {
    // Few bodies, many objects: most are outside the span of the bodies' addresses.
    const std::less<const SceneObject*> less;
    if (bodyObjects_.empty() || less(object, bodyObjects_.front()) || less(bodyObjects_.back(), object)) return false;
    return std::binary_search(bodyObjects_.begin(), bodyObjects_.end(), object, less);
}

[[gnu::always_inline]] inline bool PhysicsWorld::TakePart(Registered& r, Collider* c, uint32_t slot, Live& out) {
    const bool wasLive = r.live;
    r.live = false;
    if (!ActiveAndEnabled(c) || c->isDestroying()) return false;
    SceneObject* o = c->sceneObject();
    const Transform* t = o->transform();
    bool still = false;
    bool settled = false;
    SceneObject* owner = nullptr;
    // No local pose from its own up to the root changed, nor any parent, nor did an object
    // above it go, since it was last looked at (poseWatch), and the bodies are those of then:
    // the shape is the one built from these very inputs and the owner is the one found then.
    if (r.watched != 0 && r.bodyEpoch == bodyEpoch_ && r.watched == t->poseWatch() && !OwnDiffers(r, c)) {
        still = wasLive;
        settled = wasLive;
        owner = r.owner;
    } else {
        const uint32_t watch = (watchPoses_ && r.kind != ShapeKind::Other) ? t->poseWatch() : 0;
        bool same = false;
        if (!Stays(r, c, same, owner)) {
            r.watched = 0;
            return false;
        }
        if (same) {
            still = wasLive;  // built from these very inputs: the same shape
        } else {
            Prism built;
            c->BuildPrism(built);
            const bool unchanged = SameShape(r.shape, built);
            still = wasLive && unchanged;
            if (!unchanged) {
                r.reshaped = true;
                ++r.shapeSerial;
            }
            r.shape = built;
            r.finite = built.finite();
            // A watched collider keeps only its own inputs: its watch tells when to build again,
            // and a moving one would compare and read its levels at every step for nothing.
            if (watch != 0) {
                OwnInputs(r, r.inputs.own);
                r.inputs.depth = 0;
            } else if (!ReadInputs(r, r.inputs)) {
                r.inputs.depth = 0;
            }
        }
        r.owner = owner;
        r.bodyEpoch = bodyEpoch_;
        r.watched = watch;
    }
    if (!r.finite) return false;
    r.live = true;
    out = {c, r.order, o, owner ? owner : o, owner, c->isTrigger, still, settled, r.shapeSerial, c->contactGroup, slot};
    return true;
}

void PhysicsWorld::Collect() {
    std::erase_if(bodies_, [](const Ref<Rigidbody>& b) { return !b; });
    bodyObjects_.clear();
    for (const Ref<Rigidbody>& b : bodies_) {
        if (!b->isDestroying()) bodyObjects_.push_back(b->sceneObject());
    }
    std::sort(bodyObjects_.begin(), bodyObjects_.end(), std::less<const SceneObject*>());
    // An owner found at an earlier step holds while the same objects have bodies: a collider
    // whose objects are the same (no parent changed) has the same nearest one among them.
    if (bodyObjects_ != lastBodyObjects_) {
        lastBodyObjects_ = bodyObjects_;
        bodyEpoch_ = bodyEpoch_ == UINT32_MAX ? 1u : bodyEpoch_ + 1u;
    }

    // The broad phase sees every registered collider, each in its place of the registry: one
    // that takes no part in this step is switched off there, where it was last seen, so that a
    // collider that blinks (off for a step, on again where it was) changes nothing but a flag.
    // While the registry stays as it was, only the slots that changed are written.
    const size_t registered = colliders_.size();
    bool sameSlots = !slotsChanged_ && slotShapes_.size() == registered;
    slotsChanged_ = false;
    slotShapes_.resize(registered);
    slotGroups_.resize(registered);
    slotOff_.resize(registered);
    slotToLive_.resize(registered);
    // Room for every collider to be live, cut to those that are at the end. The walk writes
    // through pointers taken here (nothing it calls reaches these lists): read from the world at
    // every collider, they were read again after each flag byte written.
    live_.resize(registered);
    changed_.clear();
    Registered* const regs = colliders_.data();
    Prism* const shapes = slotShapes_.data();
    uint32_t* const groups = slotGroups_.data();
    uint8_t* const off = slotOff_.data();
    uint32_t* const toLive = slotToLive_.data();
    Live* const live = live_.data();
    size_t kept = 0;  // destroyed colliders leave the registry as it is walked
    uint32_t liveCount = 0;
    for (size_t i = 0; i < registered; ++i) {
        Collider* c = regs[i].collider.get();
        if (!c) {
            sameSlots = false;  // the slots from here on move down; those before keep theirs
            continue;
        }
        if (kept != i) regs[kept] = std::move(regs[i]);
        const auto slot = static_cast<uint32_t>(kept);
        Registered& r = regs[kept++];
        if (TakePart(r, c, slot, live[liveCount])) {
            if (!sameSlots || r.reshaped || groups[slot] != c->contactGroup) {
                changed_.push_back(slot);
                shapes[slot] = r.shape;
                groups[slot] = c->contactGroup;
            }
            r.reshaped = false;
            toLive[slot] = liveCount++;
            off[slot] = 0;
        } else {
            if (!sameSlots) {  // any finite shape: the full pass leaves out what is off
                shapes[slot] = r.finite ? r.shape : Prism{};
                groups[slot] = c->contactGroup;
            }
            toLive[slot] = UINT32_MAX;
            off[slot] = 1;
        }
    }
    live_.resize(liveCount);
    colliders_.resize(kept);
    slotShapes_.resize(kept);
    slotGroups_.resize(kept);
    slotOff_.resize(kept);
    slotToLive_.resize(kept);
    sameSlots_ = sameSlots;
}

void PhysicsWorld::SetWatchPoses(bool on) {
    watchPoses_ = on;
    if (on) return;
    for (Registered& r : colliders_) r.watched = 0;  // each looks at its inputs from the next step
}

PhysicsWorld::Collected PhysicsWorld::LastCollected() const {
    Collected out;
    out.live.reserve(live_.size());
    for (const Live& l : live_) out.live.push_back({l.collider, l.owner, l.body, l.trigger, l.still, l.serial, l.group, l.slot});
    out.slotShapes = slotShapes_;
    out.slotGroups = slotGroups_;
    out.slotOff = slotOff_;
    out.changed = changed_;
    out.sameSlots = sameSlots_;
    return out;
}

void PhysicsWorld::Detect() {
    candidates_.clear();
    found_.clear();
    // With the registry of the last step, the broad phase is told which shapes (or groups)
    // changed since, and may keep the pairs of the others.
    bool inOrder = false;
    if (sameSlots_ && pairedBefore_) {
        broadPhase_->FindPairsChanged(slotShapes_, slotGroups_, slotOff_, changed_, candidates_);
        inOrder = broadPhase_->ChangedInOrder();
    } else {
        broadPhase_->FindPairs(slotShapes_, slotGroups_, slotOff_, candidates_);
    }
    pairedBefore_ = true;
    // The registry and the live colliders are both in creation order, so a pair's slots (i < j)
    // sort as its live indices and its creation orders do: in slot order the pairs found come
    // out in the order of pairs_, which is walked alongside for the pairs kept from the last
    // step instead of being searched.
    if (!inOrder && !std::is_sorted(candidates_.begin(), candidates_.end())) std::sort(candidates_.begin(), candidates_.end());
    // The walk reads through pointers taken here.
    const uint32_t* const toLive = slotToLive_.data();
    const Live* const live = live_.data();
    const Pair* const pairs = pairs_.data();
    const size_t pairCount = pairs_.size();
    const PairKey* const missed = missed_.data();
    const size_t missedCount = missed_.size();
    size_t kept = 0;  // pairs_ before it are of lower keys than every candidate from here on
    size_t apart = 0;  // the same in missed_
    Pair* const ended = ended_.data();  // the pairs that ended at the last step, by key
    const size_t endedCount = ended_.size();
    size_t gone = 0;  // the same in ended_
    nextMissed_.clear();
    for (const uint64_t packed : candidates_) {
        const uint32_t i = toLive[packed >> 32];  // the broad phase finds no pair of a slot off
        const uint32_t j = toLive[packed & 0xFFFFFFFFu];
        const Live& a = live[i];
        const Live& b = live[j];
        if (a.owner == b.owner) continue;  // one body's colliders never meet
        if (a.group != 0 && a.group == b.group) continue;  // nor do one group's
        if (a.still && b.still) {
            // Two shapes that have not changed since a step in which they overlapped overlap as
            // they did (the test is a function of the two shapes alone): walls and other fixed
            // shapes are not tested again at every step.
            // The candidates' keys rise, so the pair looked for is mostly the next one kept and
            // is looked at first; one found is passed for the candidates after it.
            const auto isKept = [&](size_t at) { return pairs[at].orderA == a.order && pairs[at].orderB == b.order; };
            if (kept < pairCount && !isKept(kept)) {
                while (kept < pairCount && KeyLess(pairs[kept].orderA, pairs[kept].orderB, a.order, b.order)) ++kept;
            }
            if (kept < pairCount && isKept(kept)) {
                Found& f = found_.Append();
                f.orderA = a.order;
                f.orderB = b.order;
                f.a = i;
                f.b = j;
                f.trigger = a.trigger || b.trigger;
                f.from = Found::From::Reused;
                f.keptAt = static_cast<uint32_t>(kept);
                ++kept;
                continue;
            }
            // Nor do two such shapes that were tested at the last step and did not overlap.
            while (apart < missedCount && KeyLess(missed[apart].orderA, missed[apart].orderB, a.order, b.order)) ++apart;
            if (apart < missedCount && missed[apart].orderA == a.order && missed[apart].orderB == b.order) {
                nextMissed_.push_back({a.order, b.order});
                ++apart;
                continue;
            }
        }
        // A pair that ended at the last step (one of its colliders off for that step, as a
        // blinking bullet's is) and meets again with both shapes those its contact was found
        // from: the test would find that contact again. The pair is marked so that its start
        // takes it from there, rather than from the spare pairs after they are merged with it.
        while (gone < endedCount && KeyLess(ended[gone].orderA, ended[gone].orderB, a.order, b.order)) ++gone;
        if (gone < endedCount && ended[gone].orderA == a.order && ended[gone].orderB == b.order &&
            ended[gone].serialA == a.serial && ended[gone].serialB == b.serial) {
            ended[gone].spent = true;
            found_.push_back({a.order, b.order, i, j, a.trigger || b.trigger, Found::From::Back, static_cast<uint32_t>(gone),
                              ended[gone].contact});
            ++gone;
            continue;
        }
        Contact contact;
        if (!PhysicsGeometry::Overlap(slotShapes_[a.slot], slotShapes_[b.slot], &contact)) {
            nextMissed_.push_back({a.order, b.order});
            continue;
        }
        found_.push_back({a.order, b.order, i, j, a.trigger || b.trigger, Found::From::Tested, 0, contact});
    }
    missed_.swap(nextMissed_);
}

PhysicsWorld::Pair* PhysicsWorld::FindSpare(uint64_t orderA, uint64_t orderB) {
    const Pair* const spare = spare_.data();
    const size_t count = spare_.size();
    size_t at = spareAt_;
    while (at < count && KeyLess(spare[at].orderA, spare[at].orderB, orderA, orderB)) ++at;
    spareAt_ = at;
    return at < count && spare[at].orderA == orderA && spare[at].orderB == orderB && !spare[at].spent ? &spare_[at] : nullptr;
}

void PhysicsWorld::LetGo(Pair& pair) {
    if (pair.sides) freeSides_.push_back(pair.sides);
    pair.sides = nullptr;
}

void PhysicsWorld::KeepEnded() {
    spareAt_ = 0;
    // The pairs that ended at the last step stay readable through the merge (those met again
    // start from there); the step's own ends come in afresh.
    if (ended_.empty()) {
        endedBefore_.clear();
    } else {
        endedBefore_.swap(ended_);
        ended_.clear();
    }
    // A pair met again counts as a spare pair taken: it was one of those ended, and is taken away.
    const size_t taken = spentCount_ + backTaken_;
    backTaken_ = 0;
    if (taken == 0 && endedBefore_.empty()) return;
    // As many as about twice the pairs touching: enough for those that come and go, and few
    // enough that keeping them costs little at every step.
    const size_t left = spare_.size() - spentCount_;
    const bool keepSpare = left + endedBefore_.size() <= std::max(kSpareMin, 2 * pairs_.size());
    // Both are in key order, and no key is in both (a pair that starts takes its spare away):
    // one pass lets the spent spare pairs go (all of them, when there are too many) and merges
    // the ended ones in, in place of a list of pairs copied from the two. An ended pair met again
    // (marked spent) starts from endedBefore_ at this step and is not merged.
    merged_.clear();
    const Pair* i = spare_.data();
    const Pair* const iEnd = i + spare_.size();
    const Pair* j = endedBefore_.data();
    const Pair* const jEnd = j + endedBefore_.size();
    for (; i != iEnd; ++i) {
        Pair p = *i;
        if (p.spent || !keepSpare) {
            LetGo(p);
            continue;
        }
        for (; j != jEnd && KeyLess(j->orderA, j->orderB, p.orderA, p.orderB); ++j) {
            if (!j->spent) merged_.push_back(*j);
        }
        merged_.push_back(p);
    }
    for (; j != jEnd; ++j) {
        if (!j->spent) merged_.push_back(*j);
    }
    spare_.swap(merged_);
    merged_.clear();
    spentCount_ = 0;
}

void PhysicsWorld::Merge() {
    nextPairs_.clear();
    KeepEnded();
    const uint64_t watch = world_.Get<SceneManager>().tagsAndComponentsWatch();
    stepWatch_ = watch;

    // The pair's one contact, as each side sees it: the point on the other's outline and the
    // normal from the other toward itself. One point per pair and step, never two: a handler
    // that acts once per point (a ball turning off a wall, its effects, the speed it loses)
    // acts once.
    const auto pointForA = [](const Contact& c) { return PointOf(c.onSecond, c.y, c.normal, c.depth); };
    const auto pointForB = [](const Contact& c) { return PointOf(c.onFirst, c.y, -c.normal, c.depth); };
    // A new side, in room that an earlier pair let go (its handler list keeps its capacity).
    const auto fill = [](Side& s, const Live& self, const Live& other, const ContactPoint& point, bool trigger) {
        s.owner = Ref<SceneObject>(self.owner);
        s.ownerId = self.owner->GetInstanceID();
        s.view.collider_ = Ref<Collider>(other.collider);
        s.view.gameObject_ = Ref<SceneObject>(other.object);
        s.view.thisCollider_ = Ref<Collider>(self.collider);
        s.view.bodyObject_ = Ref<SceneObject>(other.body);
        s.view.tag_ = other.object->tag();
        s.view.contact_ = point;
        s.view.isTrigger_ = trigger;
        s.handlers.clear();
        s.componentCount = 0;
        s.lastComponent = nullptr;
        s.stays = Side::Stays::Unknown;
        s.checkedAt = 0;
    };
    // A side kept from an earlier contact of the pair serves again when it names the very
    // objects a new one would: only what a new side takes from the step is set.
    const auto sameSide = [](const Side& s, const Live& self, const Live& other) {
        return s.owner.get() == self.owner && s.view.thisCollider_.get() == self.collider &&
               s.view.collider_.get() == other.collider && s.view.gameObject_.get() == other.object;
    };
    // The other side's body may come or go while the pair lasts.
    const auto body = [](Side& s, const Live& other) __attribute__((always_inline)) {
        if (s.view.bodyObject_.unchecked() != other.body || (other.body && !s.view.bodyObject_)) {
            s.view.bodyObject_ = Ref<SceneObject>(other.body);
        }
    };
    const auto again = [&body](Side& s, const Live& self, const Live& other, const ContactPoint& point, bool trigger)
                           __attribute__((always_inline)) {
        s.ownerId = self.owner->GetInstanceID();
        s.checkedAt = 0;
        body(s, other);
        const std::string& tag = other.object->tag();
        if (!SameText(s.view.tag_, tag)) {
            s.view.tag_ = tag;
            s.stays = Side::Stays::Unknown;
        }
        s.view.contact_ = point;
        // A pair that comes back as the other kind (a collider turned trigger or back) asks
        // again: the answer was for stays of the kind it had.
        if (s.view.isTrigger_ != trigger) {
            s.view.isTrigger_ = trigger;
            s.stays = Side::Stays::Unknown;
        }
    };
    const auto start = [&](const Found& f) {
        const Live& la = live_[f.a];
        const Live& lb = live_[f.b];
        // A pair kept from the last step starts again when it came back as the other kind (a
        // collider turned trigger or back), with the contact it had.
        const Contact contact = f.from == Found::From::Reused ? pairs_[f.keptAt].contact : f.contact;
        Pair p;
        Pair* kept = nullptr;
        if (f.from == Found::From::Back) {
            kept = &endedBefore_[f.keptAt];
            ++backTaken_;
            if (!sameSide(kept->sides->a, la, lb) || !sameSide(kept->sides->b, lb, la)) {
                LetGo(*kept);
                kept = nullptr;
            }
        } else if ((kept = FindSpare(f.orderA, f.orderB))) {
            kept->spent = true;
            ++spentCount_;
            if (!sameSide(kept->sides->a, la, lb) || !sameSide(kept->sides->b, lb, la)) kept = nullptr;
        }
        if (kept) {
            p = *kept;
            kept->sides = nullptr;  // the pair's now; the spare one is let go empty
            p.spent = false;
            again(p.sides->a, la, lb, pointForA(contact), f.trigger);
            again(p.sides->b, lb, la, pointForB(contact), f.trigger);
        } else {
            p.orderA = f.orderA;
            p.orderB = f.orderB;
            p.sides = TakeSides();
            fill(p.sides->a, la, lb, pointForA(contact), f.trigger);
            fill(p.sides->b, lb, la, pointForB(contact), f.trigger);
        }
        p.trigger = f.trigger;
        p.contact = contact;
        p.serialA = la.serial;
        p.serialB = lb.serial;
        nextPairs_.push_back(p);
        events_.push_back({EventKind::Enter, false, static_cast<uint32_t>(nextPairs_.size() - 1)});
    };
    const auto end = [&](Pair& p) {
        ended_.push_back(p);
        events_.push_back({EventKind::Exit, true, static_cast<uint32_t>(ended_.size() - 1)});
    };
    // A side that stays takes the step's owner, other body and tag, so that an exit, whenever it
    // comes, carries the last ones.
    const auto retag = [](Side& s, const Live& other) __attribute__((always_inline)) {
        const std::string& tag = other.object->tag();
        if (!SameText(s.view.tag_, tag)) {
            s.view.tag_ = tag;
            s.stays = Side::Stays::Unknown;
        }
    };
    const auto relink = [&body, &retag](Side& s, const Live& self, const Live& other) __attribute__((always_inline)) {
        body(s, other);
        if (s.owner.unchecked() != self.owner || !s.owner) {
            s.owner = Ref<SceneObject>(self.owner);
            s.ownerId = self.owner->GetInstanceID();
            s.stays = Side::Stays::Unknown;
            s.checkedAt = 0;
        }
        retag(s, other);
    };
    // A pair's contact taken over from the last step (two shapes that did not change) is the one
    // its sides' points were made from then: only the rest is refreshed.
    const auto refresh = [&](Pair& pair, const Found& now, const Live& la, const Live& lb) __attribute__((always_inline)) {
        if (now.from != Found::From::Reused) {
            pair.contact = now.contact;
            pair.serialA = la.serial;
            pair.serialB = lb.serial;
            pair.sides->a.view.contact_ = pointForA(now.contact);
            pair.sides->b.view.contact_ = pointForB(now.contact);
        }
        // Both colliders settled: the sides were linked at the last step to the owners and
        // bodies they have now, and only the tags are looked at, unless no tag was written since
        // a side last found its own the other object's.
        if (la.settled && lb.settled) {
            if (pair.sides->a.checkedAt != watch) retag(pair.sides->a, lb);
            if (pair.sides->b.checkedAt != watch) retag(pair.sides->b, la);
        } else {
            relink(pair.sides->a, la, lb);
            relink(pair.sides->b, lb, la);
        }
    };

    // The usual step: the pairs of the last one found again, each of the same kind. The pairs
    // at the front that are found again are refreshed where they are; the walk below goes on
    // from the first that is not (the ones before it move into place unchanged), and on a step
    // where every pair is, there is nothing to walk.
    // For that step, each side's stays as TakesStays would answer them now from what was last
    // asked (the owner is the step's, alive): the sides whose stays are taken, and those to ask
    // again, are listed for Combine; nothing runs in between that could change the answers.
    // The room for every entry is made first and the entries are written in place (a side whose
    // stays no one takes writes one too, which the next overwrites). What the last step left in
    // that room is overwritten before it is read, so the room is not cleared first: the events
    // are cut or grown to their count, and the list only grows, its entries counted apart.
    const size_t foundCount = found_.size();
    const size_t common = std::min(foundCount, pairs_.size());
    events_.resize(common);
    if (stayList_.size() < 2 * common) stayList_.resize(2 * common);
    const Live* const live = live_.data();
    const Found* const found = found_.data();
    Pair* const pairs = pairs_.data();
    Event* const events = events_.data();
    uint32_t* const list = stayList_.data();
    size_t listed = 0;
    const uint32_t epoch = stayEpoch_;
    // A side noted here has its tag refreshed already: once its owner's components are found
    // as its handlers' too, the watch is kept with it.
    const auto sameComponents = [watch](Side& s, const SceneObject& owner) __attribute__((always_inline)) {
        if (s.checkedAt == watch) return true;
        if (!SameComponents(s, owner)) return false;
        s.checkedAt = watch;
        return true;
    };
    const auto note = [&](Side& s, const SceneObject& owner, uint32_t seq) __attribute__((always_inline)) {
        if (s.stays != Side::Stays::Unknown && s.stayEpoch == epoch && sameComponents(s, owner)) {
            list[listed] = seq * 2;
            listed += s.stays == Side::Stays::Taken ? 1 : 0;
        } else {
            list[listed++] = seq * 2 + 1;
        }
    };
    size_t matched = 0;
    for (; matched < common; ++matched) {
        const Found& now = found[matched];
        Pair& pair = pairs[matched];
        if (now.orderA != pair.orderA || now.orderB != pair.orderB || now.trigger != pair.trigger) break;
        const Live& la = live[now.a];
        const Live& lb = live[now.b];
        refresh(pair, now, la, lb);
        events[matched] = {EventKind::Stay, false, static_cast<uint32_t>(matched)};
        const auto seq = static_cast<uint32_t>(matched * 2);
        note(pair.sides->a, *la.owner, seq);
        note(pair.sides->b, *lb.owner, seq + 1);
    }
    if (matched == foundCount && matched == pairs_.size()) {
        edges_ = false;
        stayListed_ = listed;
        return;
    }
    edges_ = true;
    stayListed_ = 0;
    events_.resize(matched);
    nextPairs_.append(pairs_.data(), pairs_.data() + matched);

    size_t p = matched, f = matched;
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
            refresh(kept, now, live_[now.a], live_[now.b]);
            nextPairs_.push_back(kept);
            events_.push_back({EventKind::Stay, false, static_cast<uint32_t>(nextPairs_.size() - 1)});
        }
    }
    pairs_.swap(nextPairs_);
}

namespace {

uint64_t ContactGroupHash(int ownerId, uint64_t otherOrder, bool trigger) {
    uint64_t h = (static_cast<uint64_t>(static_cast<uint32_t>(ownerId)) << 1 | (trigger ? 1u : 0u)) * 0x9E3779B97F4A7C15ull;
    h ^= otherOrder * 0xC2B2AE3D27D4EB4Full;
    return h ^ (h >> 29);
}

// The slot of an open-addressed table of mask + 1 slots (entries: index + 1 into `entries`, 0
// when free) that holds `key`, or the free one where it goes. The table is never full: it has at
// least four slots per event.
template <class Entry, class Key>
[[gnu::always_inline]] inline uint32_t& ProbeGroup(uint32_t* table, size_t mask, const Key& key, uint64_t hash,
                                                   const Entry* entries) {
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        uint32_t& at = table[slot];
        if (at == 0) return at;
        const Entry& e = entries[at - 1];
        if (e.ownerId == key.ownerId && e.otherOrder == key.otherOrder && e.trigger == key.trigger) return at;
    }
}

}  // namespace

void PhysicsWorld::FindHandlers(Side& side, SceneObject& owner) {
    if (SameComponents(side, owner)) return;
    const size_t count = owner.componentCount();
    side.handlers.clear();
    for (size_t i = 0; i < count; ++i) {
        Component* comp = owner.GetComponentAt(i);
        if (comp == owner.transform()) continue;
        if (auto* h = ComponentCast<IContactHandler>(comp)) side.handlers.push_back({Ref<Component>(comp), h});
    }
    side.componentCount = count;
    side.lastComponent = Ref<Component>(count ? owner.GetComponentAt(count - 1) : nullptr);
    side.stays = Side::Stays::Unknown;
    side.checkedAt = 0;
}

[[gnu::always_inline]] inline bool PhysicsWorld::KnownComponents(Side& side, const SceneObject& owner) {
    // Most sides are asked at every step of their pair: once a step has found the components
    // unchanged, the steps after it read one number instead of the owner's component list while
    // no tag or component was written. The mark also tells the merge that the side's tag is the
    // other object's (Merge's refresh): it is, for every side a step sends or sets aside, as the
    // merge has just set it; an ended pair's side, whose tag it did not set, takes its mark
    // afresh before the mark is read again (its pair starts with its checkedAt cleared).
    if (stepWatch_ != 0 && side.checkedAt == stepWatch_) return true;
    if (!SameComponents(side, owner)) return false;
    side.checkedAt = stepWatch_;
    return true;
}

[[gnu::always_inline]] inline bool PhysicsWorld::TakesStays(Side& side) {
    // Asked at every step for every side that stays: what was last asked holds while nothing it
    // depends on changed.
    const SceneObject* owner = side.owner.get();
    if (owner && side.stays != Side::Stays::Unknown && side.stayEpoch == stayEpoch_ && KnownComponents(side, *owner))
        return side.stays == Side::Stays::Taken;
    return AskStays(side);
}

bool PhysicsWorld::AskStays(Side& side) {
    SceneObject* owner = side.owner.get();
    if (!owner) return false;  // nothing is delivered to an owner gone
    FindHandlers(side, *owner);
    // Enabled or not: a handler switched on later in the pair's life has its contacts at once.
    bool taken = false, enters = false, exits = false;
    for (const Handler& entry : side.handlers) {
        Component* comp = entry.component.get();
        if (!comp) continue;
        // A handler that fails to answer gets its contacts, as before there was a question.
        bool answered = false;
        bool stays = true, enter = true, exit = true;
        HookGuard::Run(comp, [&] {
            const std::string& tag = side.view.tag_;
            const bool trigger = side.view.isTrigger_;
            stays = entry.handler->TakesStays(tag, trigger);
            enter = entry.handler->TakesEdge(tag, trigger, false);
            exit = entry.handler->TakesEdge(tag, trigger, true);
            answered = true;
        });
        if (!answered) stays = enter = exit = true;
        taken |= stays;
        enters |= enter;
        exits |= exit;
        if (taken && enters && exits) break;
    }
    // A handler may have written a tag or a component: the marks made before it prove nothing.
    if (stepWatch_ != 0 && !side.handlers.empty() && world_.Get<SceneManager>().tagsAndComponentsWatch() != stepWatch_)
        stepWatch_ = 0;
    side.stays = taken ? Side::Stays::Taken : Side::Stays::Left;
    side.takesEnters = enters;
    side.takesExits = exits;
    side.stayEpoch = stayEpoch_;
    return taken;
}

[[gnu::always_inline]] inline bool PhysicsWorld::TakesAny(Side& side) {
    const bool stays = TakesStays(side);
    // Known now, unless the owner is gone (then nothing is delivered to it).
    return side.stays != Side::Stays::Unknown && (stays || side.takesEnters || side.takesExits);
}

[[gnu::always_inline]] inline bool PhysicsWorld::TakesEdge(Side& side, bool exit) {
    TakesStays(side);
    return side.stays != Side::Stays::Unknown && (exit ? side.takesExits : side.takesEnters);
}

// A step of stays alone, all of them taken as last asked, makes its groups and sends from the
// listed sides' keys and places alone, and asks no handler. The same list over the same pairs
// makes the very groups and sends the last such step made, which are kept. A side's key holds
// while it is listed so, as its owner does: a side that takes another owner is asked again (its
// stays unknown), which no such step lists.
bool PhysicsWorld::SameQuietStep() const {
    return quietKept_ && !edges_ && events_.size() == quietEvents_ && stayListed_ == quietListed_ &&
           std::equal(quietList_.begin(), quietList_.begin() + static_cast<ptrdiff_t>(quietListed_), stayList_.begin());
}

void PhysicsWorld::Combine() {
    quietKept_ = false;
    sends_.clear();
    // The sides in the step's order (event by event, side a before side b), each joined to the
    // group of its owner, other collider and kind; a group's contact goes where its first side
    // came, so the groups, made as their first sides come, are in the order of the sends. The
    // table only finds a side's group; nothing walks it.
    const size_t eventCount = events_.size();
    size_t size = 16;
    while (size < eventCount * 4) size *= 2;
    // The table is left as the last step's groups wrote it: only their slots are cleared, unless
    // it takes another size.
    if (groupTable_.size() == size) {
        uint32_t* const table = groupTable_.data();
        for (const SendGroup& g : sendGroups_) table[g.slot] = 0;
    } else {
        groupTable_.assign(size, 0);
    }
    // A side makes at most one group: the room for them all is made first, and the walk writes
    // through pointers taken here (nothing it calls, the handlers asked included, reaches these
    // lists), counting the groups apart until the end.
    sendGroups_.clear();
    sendGroups_.reserve(2 * eventCount);
    SendGroup* const groups = sendGroups_.data();
    uint32_t groupCount = 0;
    uint32_t* const table = groupTable_.data();
    const size_t mask = size - 1;
    const Event* const events = events_.data();
    Pair* const pairs = pairs_.data();
    Pair* const ended = ended_.data();
    // A side that stays makes its group a stay, whatever else joins it, and all the stays of a
    // group are alike (one owner, one other collider and so one tag). So a stay its owner does not
    // take is set aside: the groups of the other sides come in the order they always had, and
    // once they are made, a group that one of those stays would have joined (an enter or exit of
    // the same owner and collider) is marked a stay no one takes, left out when the sends are
    // made. On most steps nothing starts or ends, and nothing set aside is looked at again.
    // The stays set aside are written in room made for every side of the step. The keys of the
    // groups made are also marked in a small filter (by a sum of the key's fields, dearer to mix
    // than to look up): a stay set aside whose mark is not there joins no group, and most of them
    // are passed without a hash or a look in the table.
    const bool edges = edges_;
    if (edges && leftStays_.size() < eventCount * 2) leftStays_.resize(eventCount * 2);
    GroupKey* const left = leftStays_.data();
    size_t leftCount = 0;
    constexpr uint32_t kSeenMarks = 1024;
    uint64_t seen[kSeenMarks / 64] = {};
    const auto markOf = [](const GroupKey& key) __attribute__((always_inline)) {
        return (static_cast<uint32_t>(key.ownerId) + 2 * static_cast<uint32_t>(key.otherOrder) + (key.trigger ? 1u : 0u)) &
               (kSeenMarks - 1);
    };
    const auto join = [&](const GroupKey& key, uint32_t seq, EventKind kind) __attribute__((always_inline)) {
        const uint64_t hash = ContactGroupHash(key.ownerId, key.otherOrder, key.trigger);
        uint32_t& slot = ProbeGroup(table, mask, key, hash, groups);
        if (slot != 0) {
            SendGroup& group = groups[slot - 1];
            // Before the step the owner touched the collider through every pair that stays
            // or ends, after it through every pair that stays or starts.
            if (kind != EventKind::Enter) group.before = true;
            if (kind != EventKind::Exit && !group.after) {
                group.after = true;
                group.firstAfter = seq;
            }
            if (kind == EventKind::Stay) group.stayAsked = true;
            return;
        }
        groups[groupCount++] = {key.ownerId, key.otherOrder, key.trigger, kind != EventKind::Enter, kind != EventKind::Exit,
                                kind == EventKind::Stay, false, seq, seq, static_cast<uint32_t>(&slot - table)};
        slot = groupCount;
        const uint32_t mark = markOf(key);
        seen[mark / 64] |= uint64_t{1} << (mark % 64);
    };
    const auto joinSide = [&](Side& side, uint64_t otherOrder, bool trigger, uint32_t seq,
                              EventKind kind) __attribute__((always_inline)) {
        if (kind == EventKind::Stay) {
            if (!TakesStays(side)) {
                if (edges) left[leftCount++] = {side.ownerId, otherOrder, trigger};
                return;
            }
        } else if (kind == EventKind::Enter && !TakesAny(side)) {
            // Its owner takes nothing of this kind with the other collider's tag. Every side of
            // the group that starts or stays sees that tag and is alike, so only an exit (with
            // the tag it had) could make the group, which would then be a stay no one takes: the
            // enter is set aside as such a stay. Exits always join (an exit's tag may be an
            // older one); an exit that no one takes is left out as the sends are made.
            left[leftCount++] = {side.ownerId, otherOrder, trigger};
            return;
        }
        join({side.ownerId, otherOrder, trigger}, seq, kind);
    };
    // On a step of stays alone, Merge listed the sides whose stays are taken as last asked: those
    // join up to the first side that must be asked again, and the sides from there on are walked
    // as on any step (asking runs handlers, which may change what was last asked of the others).
    auto from = static_cast<uint32_t>(eventCount * 2);  // the first side walked
    if (!edges) {
        const uint32_t* const list = stayList_.data();
        for (size_t k = 0; k < stayListed_; ++k) {
            const uint32_t entry = list[k];
            const uint32_t seq = entry >> 1;
            if (entry & 1u) {
                from = seq;
                break;
            }
            const Pair& pair = pairs[seq / 2];  // event e is the stay of pair e
            const Side& side = (seq & 1u) ? pair.sides->b : pair.sides->a;
            join({side.ownerId, (seq & 1u) ? pair.orderA : pair.orderB, pair.trigger}, seq, EventKind::Stay);
        }
    } else {
        from = 0;
    }
    // The walk starts at side `from`: with side b of its event when that is odd.
    uint32_t e = from / 2;
    if ((from & 1u) && e < eventCount) {
        const Event& ev = events[e];
        Pair& pair = ev.ended ? ended[ev.index] : pairs[ev.index];
        joinSide(pair.sides->b, pair.orderA, pair.trigger, e * 2 + 1, ev.kind);
        ++e;
    }
    for (; e < eventCount; ++e) {
        const Event& ev = events[e];
        Pair& pair = ev.ended ? ended[ev.index] : pairs[ev.index];
        Sides& sides = *pair.sides;
        joinSide(sides.a, pair.orderB, pair.trigger, e * 2, ev.kind);
        joinSide(sides.b, pair.orderA, pair.trigger, e * 2 + 1, ev.kind);
    }
    sendGroups_.resize(groupCount);
    // A group of stays alone has no stay left out: its stays were taken (they are all alike).
    if (edges) {
        for (size_t i = 0; i < leftCount; ++i) {
            const GroupKey& key = left[i];
            const uint32_t mark = markOf(key);
            if ((seen[mark / 64] >> (mark % 64) & 1u) == 0) continue;
            const uint64_t hash = ContactGroupHash(key.ownerId, key.otherOrder, key.trigger);
            if (const uint32_t slot = ProbeGroup(table, mask, key, hash, groups)) groups[slot - 1].stayLeft = true;
        }
    }
    sends_.reserve(groupCount);
    for (uint32_t k = 0; k < groupCount; ++k) {
        const SendGroup& g = groups[k];
        const EventKind kind = g.after ? (g.before ? EventKind::Stay : EventKind::Enter) : EventKind::Exit;
        const uint32_t seq = g.after ? g.firstAfter : g.at;
        // A stay made of an exit and an enter (one collider of the owner leaving the other as
        // another comes) is asked here.
        if (g.stayLeft || (kind == EventKind::Stay && !g.stayAsked && !TakesStays(SideOf(seq)))) continue;
        // An enter or exit its owner takes from no handler is left out too.
        if (kind != EventKind::Stay && !TakesEdge(SideOf(seq), kind == EventKind::Exit)) continue;
        sends_.push_back({seq, g.at, kind});
    }
    if (!edges && from == static_cast<uint32_t>(eventCount * 2)) {
        // Kept by a swap: the next Merge writes its list over the room the last one had.
        quietList_.swap(stayList_);
        quietListed_ = stayListed_;
        quietEvents_ = eventCount;
        quietKept_ = true;
    }
}

void PhysicsWorld::Deliver() {
    stepWatch_ = 0;  // the handlers may write tags and components from here on
    for (const Send& s : sends_) DeliverSide(s.kind, SideOf(s.seq));
}

void PhysicsWorld::DeliverSide(EventKind kind, Side& side) {
    SceneObject* owner = side.owner.get();
    if (!owner || !owner->activeInHierarchy()) return;
    // Mostly the owner's components are those the handlers were found among: no call to find
    // that out.
    if (!SameComponents(side, *owner)) FindHandlers(side, *owner);
    const Collision& c = side.view;
    for (const Handler& entry : side.handlers) {
        Component* comp = entry.component.get();
        if (!comp || !comp->isActiveAndEnabled()) continue;
        IContactHandler* h = entry.handler;
        HookGuard::Run(comp, [&] {
            if (c.isTrigger_) {
                if (kind == EventKind::Enter) h->OnTriggerEnter(c);
                else if (kind == EventKind::Stay) h->OnTriggerStay(c);
                else h->OnTriggerExit(c);
            } else {
                if (kind == EventKind::Enter) h->OnCollisionEnter(c);
                else if (kind == EventKind::Stay) h->OnCollisionStay(c);
                else h->OnCollisionExit(c);
            }
        });
        // A handler may have destroyed the owner (its Refs read null) or changed its components.
        if (!side.owner) return;
    }
}

// ---- queries ----

const std::vector<uint32_t>& PhysicsWorld::QuerySlots(uint32_t mask) const {
    const uint64_t watch = world_.Get<LayerWrites>().count;
    if (queryLayersWatch_ != watch || queryLayersJoins_ != registryJoins_ || queryLayers_.size() != colliders_.size()) {
        queryLayers_.resize(colliders_.size());
        for (size_t i = 0; i < colliders_.size(); ++i) {
            const Collider* c = colliders_[i].collider.get();
            const SceneObject* o = c ? c->sceneObject() : nullptr;
            const int layer = o ? o->layer() : -1;
            queryLayers_[i] = layer >= 0 && layer < 32 ? uint32_t{1} << layer : 0u;
        }
        queryLayersWatch_ = watch;
        queryLayersJoins_ = registryJoins_;
        for (MaskSlots& m : maskSlots_) m.valid = false;
    }
    for (const MaskSlots& m : maskSlots_) {
        if (m.valid && m.mask == mask) return m.slots;
    }
    MaskSlots& m = maskSlots_[nextMaskSlots_];
    nextMaskSlots_ = (nextMaskSlots_ + 1) % kMaskLists;
    m.valid = true;
    m.mask = mask;
    m.slots.clear();
    for (size_t i = 0; i < queryLayers_.size(); ++i) {
        if ((queryLayers_[i] & mask) != 0) m.slots.push_back(static_cast<uint32_t>(i));
    }
    return m.slots;
}

template <class Visit>
void PhysicsWorld::ForEachQueried(int layerMask, QueryTriggerInteraction triggers, Visit visit) const {
    // Nothing a visit does comes back here, so the slots stay as they are through the walk.
    const std::vector<uint32_t>& slots = QuerySlots(static_cast<uint32_t>(layerMask));
    Prism built;
    for (const uint32_t slot : slots) {
        const Registered& r = colliders_[slot];
        Collider* c = r.collider.get();
        if (!c || !ActiveAndEnabled(c)) continue;
        if (c->isTrigger && triggers == QueryTriggerInteraction::Ignore) continue;
        // The shape the last step built or kept is this one while the pose watch and the
        // collider's own fields say that nothing it is made of changed since (the step's own
        // test); otherwise, or before a first look, it is built here from what it is now. The
        // watch also moves on once the collider's object or one above it is marked for the
        // destroy pass, and the step keeps one only from a look that found none marked: with
        // the shape kept, only the collider's own mark is left to read, not the objects above.
        if (r.watched != 0 && r.watched == c->sceneObject()->transform()->poseWatch() && !OwnDiffers(r, c)) {
            if (r.finite && !c->isDestroying()) visit(c, r.shape);
            continue;
        }
        if (Going(c)) continue;
        c->BuildPrism(built);
        if (built.finite()) visit(c, built);
    }
}

std::vector<RaycastHit> PhysicsWorld::Cast(const Prism& shape, const Vector3& direction, float maxDistance,
                                           int layerMask, QueryTriggerInteraction triggers, bool isRay) const {
    std::vector<RaycastHit> hits;
    Cast(shape, direction, maxDistance, layerMask, triggers, isRay, hits);
    return hits;
}

void PhysicsWorld::Cast(const Prism& shape, const Vector3& direction, float maxDistance, int layerMask,
                        QueryTriggerInteraction triggers, bool isRay, std::vector<RaycastHit>& hits) const {
    hits.clear();
    if (!shape.finite()) return;
    const PhysicsGeometry::CastPath path(shape, direction, maxDistance);
    // Read only after a hit, which writes all of it: one for the whole walk.
    CastHit h;
    ForEachQueried(layerMask, triggers, [&](Collider* c, const Prism& target) {
        switch (path.Cast(target, h)) {
            case CastResult::Hit: hits.push_back({h.point, h.normal, h.distance, c}); break;
            case CastResult::StartsInside:
                if (!isRay) hits.push_back({Vector3::zero(), -direction, 0.0f, c});
                break;
            case CastResult::Miss: break;
        }
    });
    SortByDistance(hits);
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
    Sweep(body, origin, direction, maxDistance, triggers, hits);
    return hits;
}

void PhysicsWorld::Sweep(const Rigidbody& body, const Vector3& origin, const Vector3& direction, float maxDistance,
                         QueryTriggerInteraction triggers, std::vector<RaycastHit>& hits) const {
    hits.clear();
    const Vector3 d = direction.normalized();
    if (d == Vector3::zero() || !(maxDistance >= 0.0f)) return;
    // The body's colliders and their shapes go in room kept between sweeps; nothing a sweep
    // calls comes back here.
    std::vector<Collider*>& own = sweepOwn_;
    OwnColliders(body, own);
    if (own.empty()) return;
    const Vector3 offset = origin - body.transform()->position();
    std::vector<PhysicsGeometry::CastPath>& moving = sweepMoving_;
    moving.clear();
    for (Collider* c : own) {
        Prism p = c->WorldPrism();
        Translate(p, offset);
        if (p.finite()) moving.emplace_back(p, d, maxDistance);
    }
    ForEachQueried(Physics::AllLayers, triggers, [&](Collider* c, const Prism& target) {
        if (std::find(own.begin(), own.end(), c) != own.end()) return;
        bool best = false;
        CastHit first;
        for (const PhysicsGeometry::CastPath& path : moving) {
            CastHit h;
            CastResult r = path.Cast(target, h);
            if (r == CastResult::StartsInside) {
                // What the body already overlaps is passed through altogether (a guide restarted
                // on the wall it bent at); what it only touches and moves into is met at once.
                const Prism& m = path.moving();
                if (PhysicsGeometry::Overlap(m, target)) return;
                r = TouchedAtStart(m, d, maxDistance, target, h);
                if (r != CastResult::Hit) return;
            }
            if (r == CastResult::Hit && (!best || h.distance < first.distance)) {
                first = h;
                best = true;
            }
        }
        // The body's own colliders, disabled for now, are passed by; asked only of a collider
        // that would be hit, as finding a collider's body walks its parents' components.
        if (best && c->attachedRigidbody() != &body) hits.push_back({first.point, first.normal, first.distance, c});
    });
    SortByDistance(hits);
}

}  // namespace Engine
