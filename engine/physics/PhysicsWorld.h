#pragma once
// The collision world of one Engine::World: it finds which colliders touch and answers queries;
// it moves nothing. The loop steps it in the physics phase of every fixed step, right after the
// FixedUpdates (engine/loop/PlayerLoop.h); inside that step and its deliveries the frame time
// (Time::deltaTime) is the fixed step, scaled time as every fixed step is.
//
// A step reads every enabled collider on an active object as it is now (pose, size, centre,
// trigger flag, layer, tag, contact group) and tests every pair whose colliders have different
// body owners (colliders of one body never meet) and are not of one non-zero contact group (nor
// do those, Collider.h); all layers meet all layers. Contacts are then sent to the
// body owner of each side (Collision.h), one contact per owner and other collider, whatever
// number of the owner's colliders touch that collider: enter when the first of them starts to
// overlap it, stay at each step one still does, exit at the first step none does. A ball made
// of a root collider and a visible sphere thus meets a wall once, not once per collider. A pair
// is a collision pair, or a trigger pair when either collider is a trigger (an owner's collision
// and trigger contacts with one collider are counted apart); a collider that is disabled,
// destroyed (or marked for
// the destroy pass, it or an object above it) or whose object goes inactive ends its pairs with
// an exit, re-enabling it starts them
// again with an enter, and flipping a trigger flag ends a pair of one kind with an exit and
// starts one of the other kind with an enter. A layer change ends nothing (every layer meets
// every other); the queries see the new layer at once.
// Each contact has one contact point (Geometry.h): that of the owner's oldest collider still
// touching (at an exit, of the oldest that left), so a wall met by a ball is handled once a step.
// Contacts are sent in the order of their colliders' creation (the older collider's pairs first,
// by the other's creation), each to the older collider's owner first, then to the newer's; a
// contact that several pairs make goes with the first of them that carries it. A stay goes only
// to an owner with a handler that takes stays of its kind from the other object's tag
// (IContactHandler::TakesStays); the others keep their order and data.
//
// Tunnelling: overlap is tested at the step's pose only. A ball of radius 0.5 moving at up to
// about 33 units/s covers 0.55 units in a step of 1/60 s, so a wall at least 1 unit thick is
// always met; stage walls are kept that thick. Thinner walls would need a test along the path
// from the previous pose.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/RecycledFrames.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Physics.h"

namespace Engine {

class World;
class Component;
class Collider;
class Rigidbody;
class SceneObject;

// A list of plain values (pairs, groups, sends) over room that only grows: clearing it keeps
// the values in the room as they are (nothing to undo), and an append into room already made
// is a copy, with no library call at every entry of a busy step.
template <class T>
class RoomList {
public:
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    T* data() { return room_.data(); }
    const T* data() const { return room_.data(); }
    T& operator[](size_t i) { return room_[i]; }
    const T& operator[](size_t i) const { return room_[i]; }
    T* begin() { return room_.data(); }
    T* end() { return room_.data() + count_; }
    const T* begin() const { return room_.data(); }
    const T* end() const { return room_.data() + count_; }
    void clear() { count_ = 0; }
    void reserve(size_t n) {
        if (room_.size() < n) room_.resize(n);
    }
    // Cut or grown to n entries; those past the old count are as the room last held them.
    void resize(size_t n) {
        if (n > room_.size()) Grow(n);
        count_ = n;
    }
    void push_back(const T& value) {
        if (count_ == room_.size()) Grow(count_ + 1);
        room_[count_++] = value;
    }
    // The next entry, as the room last held it: the caller writes the fields it needs.
    T& Append() {
        if (count_ == room_.size()) Grow(count_ + 1);
        return room_[count_++];
    }
    void append(const T* first, const T* last) {
        const auto n = static_cast<size_t>(last - first);
        if (count_ + n > room_.size()) Grow(count_ + n);
        std::copy(first, last, room_.data() + count_);
        count_ += n;
    }
    void swap(RoomList& other) noexcept {
        room_.swap(other.room_);
        std::swap(count_, other.count_);
    }

private:
    void Grow(size_t least) { room_.resize(std::max(least, 2 * room_.size() + 16)); }
    std::vector<T> room_;
    size_t count_ = 0;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current world's collision world.
    static PhysicsWorld& Current();

    // One step: detection, then delivery. A handler that calls it again is refused (logged).
    void Simulate();

    // Every pair against every other, the grid, or the first while the shapes are few and the
    // grid from there (the default: AdaptiveBroadPhase, the grid from kGridFrom = 128 shapes,
    // so a battle field of a few dozen tests every pair); all find the same contacts.
    BroadPhaseKind broadPhase() const { return broadPhaseKind_; }
    void SetBroadPhase(BroadPhaseKind kind);

    // Pairs in contact after the last step.
    size_t contactCount() const { return pairs_.size(); }

    // A handler's answer to TakesStays may have changed for a reason the world does not see (its
    // own state, not the other object's tag nor the owner's handlers): every owner is asked
    // again before its next stay is built.
    void StayInterestChanged() { ++stayEpoch_; }

    // --- queries (Physics.h and Rigidbody.h call these) ---
    // `shape` moved along the unit `direction`; a ray reports no start overlaps, other shapes
    // report them at distance 0.
    std::vector<RaycastHit> Cast(const PhysicsGeometry::Prism& shape, const Vector3& direction, float maxDistance,
                                 int layerMask, QueryTriggerInteraction triggers, bool isRay) const;
    // The same cast into `hits` (cleared first), in room the caller keeps between casts.
    void Cast(const PhysicsGeometry::Prism& shape, const Vector3& direction, float maxDistance, int layerMask,
              QueryTriggerInteraction triggers, bool isRay, std::vector<RaycastHit>& hits) const;
    std::vector<Collider*> Overlapping(const PhysicsGeometry::Prism& shape, int layerMask,
                                       QueryTriggerInteraction triggers) const;
    std::vector<RaycastHit> Sweep(const Rigidbody& body, const Vector3& origin, const Vector3& direction,
                                  float maxDistance, QueryTriggerInteraction triggers) const;
    // The same sweep into `hits` (cleared first), in room the caller keeps between sweeps.
    void Sweep(const Rigidbody& body, const Vector3& origin, const Vector3& direction, float maxDistance,
               QueryTriggerInteraction triggers, std::vector<RaycastHit>& hits) const;

    // The body's colliders that take part now (enabled, on active objects), in creation order,
    // into `own` (cleared first): Rigidbody::OwnColliders, in room the caller keeps.
    static void OwnColliders(const Rigidbody& body, std::vector<Collider*>& own);

    // Colliders and bodies join once they wake (their Awake); they leave when destroyed.
    void Register(Collider* collider);
    void Register(Rigidbody* body);

    // A collider whose transform's poseWatch() and own fields are as at its last step keeps its
    // shape, body owner and standing without a look up its objects (the default); switched off,
    // every collider compares its inputs level by level at every step, as one under a rect does.
    // Both give the same steps; the switch is there for the checks that show it.
    void SetWatchPoses(bool on);
    // What the last step took from its colliders and gave the broad phase, for those checks.
    struct Collected {
        struct Entry {
            const Collider* collider;
            const SceneObject* owner;
            const SceneObject* body;
            bool trigger;
            bool still;
            uint8_t serial;
            uint32_t group;
            uint32_t slot;
        };
        std::vector<Entry> live;
        std::vector<PhysicsGeometry::Prism> slotShapes;
        std::vector<uint32_t> slotGroups;
        std::vector<uint8_t> slotOff;
        std::vector<uint32_t> changed;
        bool sameSlots = false;
    };
    Collected LastCollected() const;

private:
    struct Handler {
        Ref<Component> component;
        IContactHandler* handler;
    };
    // One side of a pair: its body owner, what it is told (the other collider, its object and
    // tag, the point as this side sees it), and the owner's handlers as last looked up.
    struct Side {
        Ref<SceneObject> owner;
        int ownerId = 0;  // the owner's instance id, kept once it is gone
        Collision view;
        RecycledFrames::Vector<Handler> handlers;
        size_t componentCount = 0;
        Ref<Component> lastComponent;  // the owner's last component when the handlers were found
        // Whether a handler of the owner takes this side's stays, as last asked, and the world's
        // stay epoch then; asked again once the tag, owner or handlers change.
        enum class Stays : uint8_t { Unknown, Taken, Left };
        Stays stays = Stays::Unknown;
        // Whether a handler of the owner takes this side's enters and its exits
        // (IContactHandler::TakesEdge), asked with its stays and known while they are.
        bool takesEnters = true;
        bool takesExits = true;
        uint32_t stayEpoch = 0;
        // The scene's tagsAndComponentsWatch when this side's tag was last found to be the other
        // object's and its owner's components those its handlers were found among (0: none):
        // while the watch reads the same, neither can differ and neither is compared again.
        uint64_t checkedAt = 0;
    };
    struct Sides {
        Side a, b;
    };
    struct Pair {
        uint64_t orderA = 0, orderB = 0;  // creation orders, A older
        bool trigger = false;
        bool spent = false;  // a spare pair taken again, or let go
        // The shapes' serials (Registered::shapeSerial) that `contact` was found from.
        uint8_t serialA = 0, serialB = 0;
        PhysicsGeometry::Contact contact;  // of A with B at the last step
        // Apart, in room the world owns (sidesMade_), so that a pair is a plain value: it moves
        // between the step's lists as a copy, and the list it leaves is only cleared.
        Sides* sides = nullptr;
    };
    // A collider as a step sees it.
    struct Live {
        Collider* collider;
        uint64_t order;
        SceneObject* object;
        SceneObject* owner;
        SceneObject* body;  // the owner when it is the object of a body, else null
        bool trigger;
        bool still;  // live at the last step too, with the very same shape
        // Live at the last step too, with the same shape, objects and owner, found by its pose
        // watch: the sides of a pair that stays name this step's owner and body already.
        bool settled;
        uint8_t serial;  // its shape's
        uint32_t group;
        uint32_t slot;  // in the registry, and in what the broad phase is given
    };
    struct Found {
        uint64_t orderA, orderB;
        uint32_t a, b;  // indices into live_
        bool trigger;
        // Where the contact comes from. Reused: the pair's contact of the last step, its shapes
        // unchanged since, the one pairs_[keptAt] holds, not copied here. Back: the pair ended at
        // the last step and meets again with the contact it had (copied here), and takes its
        // sides again from endedBefore_[keptAt]. Tested: found by the test at this step.
        enum class From : uint8_t { Tested, Reused, Back } from;
        uint32_t keptAt;
        PhysicsGeometry::Contact contact;  // when not reused
    };
    enum class EventKind : uint8_t { Enter, Stay, Exit };
    struct Event {
        EventKind kind;
        bool ended;  // the pair is in ended_, else in pairs_
        uint32_t index;
    };

    void Collect();
    // Whether a body of the step is on this object.
    bool IsBodyObject(const SceneObject* object) const;
    void Detect();
    void Merge();
    // Moves the pairs that ended at the last step, delivered by now, among the spare ones.
    void KeepEnded();
    // Keeps the sides of a pair let go for a new pair.
    void LetGo(Pair& pair);
    // The spare pair of these creation orders not yet taken again. A step's pairs start in key
    // order, so each look goes on from where the last one stopped (spareAt_, from 0 at each
    // step): the spare pairs are walked once a step, not searched for every start.
    Pair* FindSpare(uint64_t orderA, uint64_t orderB);
    // Sides from the room kept for them, made when none is free.
    Sides* TakeSides();
    // New sides, with their handler lists' room, kept in sidesMade_.
    Sides* MakeSides();
    // One contact per (owner, other collider, kind) out of the pairs' events, in pair order.
    void Combine();
    void Deliver();
    // Looks the owner's handlers up again when its components changed since they were found.
    static void FindHandlers(Side& side, SceneObject& owner);
    // Whether a handler of the side's owner takes its stays (IContactHandler::TakesStays): as
    // last asked, or asked now (AskStays) when something it depends on changed.
    bool TakesStays(Side& side);
    bool AskStays(Side& side);
    // Whether a handler of the side's owner takes any contact of its kind with the other
    // collider (an enter, a stay or an exit); and whether one takes its enters, or its exits.
    bool TakesAny(Side& side);
    bool TakesEdge(Side& side, bool exit);
    static void DeliverSide(EventKind kind, Side& side);
    // Colliders a query may see: enabled, on active objects, in the mask, triggers as asked.
    template <class Visit>
    void ForEachQueried(int layerMask, QueryTriggerInteraction triggers, Visit visit) const;
    // The registry slots of the colliders whose layer is in `mask`, in registry order, from the
    // layer bits (queryLayers_), read again when they may have changed.
    const std::vector<uint32_t>& QuerySlots(uint32_t mask) const;

    World& world_;
    uint64_t handler_ = 0;
    BroadPhaseKind broadPhaseKind_ = BroadPhaseKind::Adaptive;
    std::unique_ptr<BroadPhase> broadPhase_;
    bool stepping_ = false;

    // What a collider's shape is built from: its own fields (centre and sizes) and the local
    // pose (position, rotation, scale) of each transform from its own up to the root. The shape
    // is a function of these alone, so a collider whose inputs are the same to the bit as when
    // its shape was last built keeps that shape and is not built again. Mostly its transform's
    // pose watch (Registered::watched) tells that no pose changed, and a collider that did not
    // move costs its own fields' comparison; where it cannot (a first look, a change, under a
    // rect) the poses are compared level by level, and deeper hierarchies than this are built.
    // Comparing bits, not values, a -0 for a 0 or any NaN only builds the shape again.
    static constexpr int kCachedDepth = 4;
    struct ShapeInputs {
        int depth = 0;  // levels in use; 0: nothing cached
        float own[6] = {};
        float pose[kCachedDepth][10] = {};
    };
    enum class ShapeKind : uint8_t { Other, Sphere, Capsule, Box };
    struct Registered {
        uint64_t order = 0;
        Ref<Collider> collider;
        ShapeKind kind = ShapeKind::Other;
        bool live = false;              // took part in the last step,
        bool finite = false;           // with a finite shape or not, the last one built,
        PhysicsGeometry::Prism shape;  // this one,
        ShapeInputs inputs;            // from these (when their depth is not 0)
        bool reshaped = true;  // built anew to other bits since the broad phase was given it
        // Moved on (around 256) whenever the shape is built anew to other bits: a pair's contact
        // found from shapes of the serials they still have is what a test would find again. It
        // is compared only for a pair that ended at the last step, whose contact was found at
        // most two steps back: each shape has moved it on at most twice since, so a byte tells.
        uint8_t shapeSerial = 0;
        // Its transform's poseWatch() at the last full look that found it standing (0: look
        // again), with the body owner found then and the bodies' epoch: kept while both hold.
        uint32_t watched = 0;
        uint32_t bodyEpoch = 0;
        SceneObject* owner = nullptr;
    };
    // Whether the collider, in registry slot `slot`, takes part in this step; if so, writes
    // what the step sees of it into `out`.
    bool TakePart(Registered& r, Collider* c, uint32_t slot, Live& out);
    // The collider's own inputs; false for a kind of collider not cached.
    static bool OwnInputs(const Registered& r, float out[6]);
    // Whether its own inputs differ, to the bit, from those its shape was last built from.
    static bool OwnDiffers(const Registered& r, const Collider* c);
    // Reads the collider's inputs into `out`; false when they cannot be cached.
    static bool ReadInputs(const Registered& r, ShapeInputs& out);
    // One walk up the collider's objects: false when it or an object above it is marked for the
    // destroy pass; `same` tells whether its inputs are those its cached shape was built from,
    // and `owner` is its body owner (the nearest object with a body), null when it has none.
    bool Stays(const Registered& r, const Collider* c, bool& same, SceneObject*& owner) const;
    std::vector<Registered> colliders_;  // creation order
    std::vector<Ref<Rigidbody>> bodies_;
    RoomList<Pair> pairs_;               // touching after the last step, by (orderA, orderB)

    // Per-step scratch, kept to reuse its room.
    RoomList<Live> live_;
    // What the broad phase is given, a registered collider each, in the registry's order: its
    // shape and contact group (a live collider's as it is now; one off keeps those it was last
    // given), whether it is off for this step, and where it is in live_.
    std::vector<PhysicsGeometry::Prism> slotShapes_;
    std::vector<uint32_t> slotGroups_;
    std::vector<uint8_t> slotOff_;
    std::vector<uint32_t> slotToLive_;
    bool slotsChanged_ = false;      // a collider joined the registry since the last step
    bool sameSlots_ = false;         // the step's registry is the last step's
    bool pairedBefore_ = false;      // the broad phase has paired the last step's shapes
    std::vector<uint32_t> changed_;  // slots whose shape or group changed since the last step
    std::vector<SceneObject*> bodyObjects_;  // sorted
    std::vector<SceneObject*> lastBodyObjects_;  // the last step's, to tell when owners may change
    uint32_t bodyEpoch_ = 1;  // moved on at each step whose bodies' objects differ from the last
    bool watchPoses_ = true;
    std::vector<uint64_t> candidates_;
    RoomList<Found> found_;
    // The pairs (orderA, orderB) whose shapes were tested at the last step and did not overlap,
    // by key: two shapes unchanged since are not tested again.
    struct PairKey {
        uint64_t orderA, orderB;
    };
    std::vector<PairKey> missed_;
    std::vector<PairKey> nextMissed_;
    RoomList<Pair> nextPairs_;
    RoomList<Pair> ended_;
    // The pairs that ended at the step before this one, kept through this step's merge: those met
    // again (marked spent by the detection) start from here, as they would from the spare pairs,
    // and only the others join the spare pairs. backTaken_ counts those started so, as spare
    // pairs taken are counted, for the spare pairs' next keeping.
    RoomList<Pair> endedBefore_;
    size_t backTaken_ = 0;
    // Pairs that ended lately, by (orderA, orderB): a pair that touches again (a ball back at a
    // wall, a sphere that comes and goes) takes its sides, references and handlers from there
    // instead of building them anew; the sides of those let go serve new pairs.
    static constexpr size_t kSpareMin = 16;
    RoomList<Pair> spare_;
    size_t spareAt_ = 0;     // where FindSpare goes on from in spare_
    size_t spentCount_ = 0;  // spare pairs taken again, or let go, since the last step
    RoomList<Pair> merged_;
    // The room made before the first step: pairs of a busy field, sides made for them, and
    // handlers a side's owner has.
    static constexpr size_t kPairRoom = 256;
    static constexpr size_t kSidesMade = 128;
    static constexpr size_t kHandlerRoom = 4;
    static constexpr size_t kSweepRoom = 8;
    // Every side pair ever made, owned here for the world's life; the pairs, spare pairs and the
    // free list point into it. As many are made as were ever in use at once (touching, ended at
    // the last step or spare), each with its handler list's room, so a later busy moment takes
    // them instead of the heap.
    // On blocks kept for reuse: the sides a busy moment of one battle made, the next battle's
    // world takes again instead of the heap's.
    struct SidesRelease {
        void operator()(Sides* sides) const noexcept;
    };
    std::vector<std::unique_ptr<Sides, SidesRelease>> sidesMade_;
    std::vector<Sides*> freeSides_;  // let go, for new pairs
    std::vector<Event> events_;
    bool edges_ = false;  // an event of the step is an enter or an exit
    // The scene's tagsAndComponentsWatch as this step's merge read it, while it still reads so
    // (0 once a handler asked may have moved it, and from the deliveries on): a side whose
    // checkedAt is this one has its owner's components those its handlers were found among, and
    // the asks of the step pass that comparison. A side found so is marked with it: the pairs
    // that start or end at a step do not stop the next step from trusting it.
    uint64_t stepWatch_ = 0;
    // Whether the side's owner has the components its handlers were found among (the owner as
    // the side names it, alive).
    bool KnownComponents(Side& side, const SceneObject& owner);
    // On a step of stays alone, the sides (seq × 2) whose stays are taken as last asked, and
    // those to ask again (seq × 2 + 1), in the step's order: the first stayListed_ entries.
    std::vector<uint32_t> stayList_;
    size_t stayListed_ = 0;
    // The list of the last step of stays alone that found them all taken as last asked (its
    // first quietListed_ entries), with its number of events: while quietKept_, sendGroups_ and
    // sends_ are the ones made from it, and a step of the same list over the same pairs keeps
    // them (SameQuietStep).
    std::vector<uint32_t> quietList_;
    size_t quietListed_ = 0;
    size_t quietEvents_ = 0;
    bool quietKept_ = false;
    bool SameQuietStep() const;
    // One contact to send: an owner's contacts with one collider of one kind (collision or
    // trigger), out of the pairs' sides that carry it.
    struct SendGroup {
        int ownerId;
        uint64_t otherOrder;
        bool trigger;
        bool before;          // touching before the step: through a side that stays or ends
        bool after;           // after it: through a side that stays or starts
        bool stayAsked;       // a side that stays joined it, taken by its owner
        bool stayLeft;        // a side that stays would have joined it, taken by no one
        uint32_t at;          // its first side's seq (event index × 2 + side; 0: a, 1: b)
        uint32_t firstAfter;  // the seq of its first side that stays or starts
        uint32_t slot;        // where groupTable_ holds it
    };
    RoomList<SendGroup> sendGroups_;
    std::vector<uint32_t> groupTable_;  // open addressing: group index + 1, 0 when free
    // The groups of the step's stays that no one takes, set aside as they come.
    struct GroupKey {
        int ownerId;
        uint64_t otherOrder;
        bool trigger;
    };
    std::vector<GroupKey> leftStays_;
    uint32_t stayEpoch_ = 0;
    struct Send {
        uint32_t seq;  // of the pair's side whose view is sent
        uint32_t at;   // where in the step's order it goes
        EventKind kind;
    };
    RoomList<Send> sends_;
    // The pair's side a seq names.
    Side& SideOf(uint32_t seq) {
        const Event& e = events_[seq / 2];
        Pair& pair = e.ended ? ended_[e.index] : pairs_[e.index];
        return (seq & 1u) ? pair.sides->b : pair.sides->a;
    }
    // Each registered collider's layer as a bit (0: gone or on no object), in registry order,
    // so that a query passes over the colliders of other layers without reading them: most it
    // could meet are of other layers. Read again at a query once an object's layer was written
    // (the world's LayerWrites), a collider joined (registryJoins_) or the registry lost some
    // (its size); a step only ever drops colliders from it, Register only adds.
    mutable std::vector<uint32_t> queryLayers_;
    mutable uint64_t queryLayersWatch_ = 0;
    mutable uint64_t queryLayersJoins_ = 0;
    uint64_t registryJoins_ = 0;
    // For the last few masks asked (a battle asks two or three), the slots of the colliders in
    // the mask: a query walks only those. Dropped whenever the layer bits are read again; a new
    // mask takes the lists by turns.
    struct MaskSlots {
        bool valid = false;
        uint32_t mask = 0;
        std::vector<uint32_t> slots;
    };
    static constexpr size_t kMaskLists = 4;
    mutable MaskSlots maskSlots_[kMaskLists];
    mutable size_t nextMaskSlots_ = 0;
    // A sweep's scratch: the body's colliders and the paths of their shapes moved to the origin.
    mutable std::vector<Collider*> sweepOwn_;
    mutable std::vector<PhysicsGeometry::CastPath> sweepMoving_;
};

}  // namespace Engine
