#pragma once
// The manager of one kind of field object (players, event characters, balls, bullets, enemies,
// items, placement objects) as the object registry drives it: the three update steps over its
// objects, the set-up of a new object of its kind and the registration and removal. The
// registry holds one per object type and steps them in its fixed order; the kinds' managers
// derive from this and register themselves with the registry.
#include <any>
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/field/GuidIndex.h"
#include "engine/core/Object.h"
#include "engine/core/RecycledFrames.h"
#include "net/ports/BattleIds.h"

namespace Engine {
class World;
}

namespace Ovani {

enum class ObjectID : int32_t;
class ObjectBaseController;
class ObjectTypeManager;

// The kinds' managers of one world, by object type: each registers itself while it lives.
struct ObjectTypeManagers {
    std::array<ObjectTypeManager*, 11> managers{};
    static void Set(Engine::World& world, ObjectTypeID type, ObjectTypeManager* manager);
    // Withdraws the manager only while it is still `manager`.
    static void Clear(Engine::World& world, ObjectTypeID type, const ObjectTypeManager* manager);
    static ObjectTypeManager* Get(Engine::World& world, ObjectTypeID type);
    // Counts every change to the managers of any world of the process: a manager kept beside the
    // count and its world's stamp (Engine::World::Stamp) is still the one Get gives while both
    // read the same.
    static uint64_t Changes() { return changes_.load(std::memory_order_acquire); }

private:
    static void Changed() { changes_.fetch_add(1, std::memory_order_acq_rel); }
    inline static std::atomic<uint64_t> changes_{0};
};

class ObjectTypeManager {
public:
    virtual ~ObjectTypeManager() = default;

    // Each step runs over a snapshot of the objects, so objects made or removed inside it do not
    // disturb it; an object whose scene object is inactive is skipped. The late step passes by the
    // objects whose class leaves it empty (ObjectBaseController::lateStepEmpty).
    virtual void UpdateObject(float deltaTime);
    virtual void FixedUpdateObject(float deltaTime);
    virtual void LateUpdateObject(float deltaTime);

    // Reads a creator's parameter before any instance is taken: false refuses the creation,
    // with the reason in `why`. The default takes no parameter of its own.
    virtual bool ReadCreateParam(const std::optional<std::string>& text, std::any& param, std::string& why) const;
    // The set-up of a new object of this kind on this device, after it is registered and
    // parented to its kind's root: the parameter, then the registration (Add).
    virtual void SetUpObject(ObjectBaseController& object, const std::any& param, bool isResume);
    // A kind whose children carry a record of their own (the enemies) reads it here, before
    // anything is built; such a child is built with no creation parameter and then linked to its
    // parent by LinkChild. Other kinds build a child from its creation parameter and the registry
    // links it.
    virtual bool HasChildParam() const { return false; }
    virtual bool ReadChildParam(const std::optional<std::string>& /*text*/, std::any& param, std::string& /*why*/) const {
        param.reset();
        return true;
    }
    // The same knowing the kind the child is to be built as (an obstacle's record names its own).
    virtual bool ReadChildParamOf(ObjectID /*objectID*/, const std::optional<std::string>& text, std::any& param,
                                  std::string& why) const {
        return ReadChildParam(text, param, why);
    }
    virtual void LinkChild(ObjectBaseController& /*child*/, ObjectBaseController& /*parent*/, const std::any& /*param*/) {}

    // Whether an object's suspend record fits the battle as it is now, before a resume makes the
    // object again: false refuses it, with the reason in `why`. May throw for a line that is not
    // a record of the kind. The default takes every record.
    virtual bool AdmitsResumedRecord(std::string_view /*line*/, std::string& /*why*/) const { return true; }

    virtual void Add(ObjectBaseController& object);
    // A restored object joins as a created one does, without its set-up: the resume brings back
    // its parameters and its formation itself. Registering twice keeps one entry.
    virtual void AddResume(ObjectBaseController& object) { Add(object); }
    virtual void RemoveList(ObjectBaseController& object);
    // Whether a removed object goes back to the pool (else its scene object is destroyed), and
    // whether that return is logged.
    virtual bool ReturnsToPool(const ObjectBaseController& /*object*/) const { return true; }
    virtual bool LogsPoolReturn() const { return false; }

    virtual void PausedAll();
    virtual void UnPausedAll();
    // Every registered object of the kind, with all its children, onto that layer (a
    // performance lifts a kind onto the event camera's layer and puts it back after).
    void SetLayerAll(int layer);

    // A kind's lists are on recycled blocks: each battle's world makes its managers anew, and
    // their lists take the storage the last battle's gave back instead of the heap's.
    using ObjectRefs = Engine::RecycledFrames::Vector<Engine::Ref<ObjectBaseController>>;
    const ObjectRefs& objects() const { return objects_; }
    size_t Count() const { return objects_.size(); }
    // The first registered object of this kind with that Guid, or null.
    ObjectBaseController* FindRegistered(const Engine::Guid& guid) const { return index_.Find(guid); }

protected:
    template <class Step>
    void ForEachActive(Step step);

    ObjectRefs objects_;
    GuidIndex<ObjectBaseController> index_;
    ObjectRefs snapshot_;
    bool stepping_ = false;

private:
    using Refs = ObjectRefs;
    // Steps the live objects of `list` whose scene object is active, over its snapshot.
    template <class Step>
    static void StepActive(const Refs& list, Refs& snapshot, bool& walking, Step step);
    template <class Pred>
    static void EraseIf(Refs& list, Refs& snapshot, bool walking, Pred pred);
    // Takes the dead out of both lists, unless none has died since they were last swept.
    void DropGone();

    // The objects of `objects_` whose late step does anything, in the same order; with its own
    // snapshot, since a late step may make or remove objects.
    Refs lateSteppers_;
    Refs lateSnapshot_;
    bool lateStepping_ = false;
    // Engine::ObjectDeaths() when the lists were last swept; a dead object added since sets it to
    // kUnswept.
    static constexpr uint64_t kUnswept = UINT64_MAX;
    uint64_t sweptAt_ = kUnswept;
};

}  // namespace Ovani
