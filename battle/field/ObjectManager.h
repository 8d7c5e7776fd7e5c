#pragma once
// ObjectManager: the one registry of the objects on the battle field.
//
// - Creation goes through the room: Entry draws a Guid and raises the replicated creation
//   event; every client, the requesting one included (inside the call), builds the object from
//   that event with the same Guid, kind, half-precision pose and parameter (EntrySub).
// - The registered objects are kept in creation order and found by Guid.
// - Removal happens at the end of the frame's update: by the replicated removal event for an
//   object with a Guid, locally for one without; the object goes back to its kind's manager and
//   to the object pool.
// - It runs the update steps of the kinds' managers in one fixed order (players, event
//   characters, balls, bullets, enemies, items, placement objects) and rebuilds the ground
//   shadows once a frame (only when they differ from the frame before).
//
// A creator's parameter is outside input on every client but its own: it is read and checked
// by the kind's manager before an instance is taken from the pool, and a set-up that fails
// leaves nothing registered and gives the instance back.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/field/GuidIndex.h"
#include "battle/field/FieldIds.h"
#include "engine/core/RecycledFrames.h"
#include "engine/math/Vector.h"
#include "framework/SingletonComponent.h"
#include "net/ports/FieldObjectPorts.h"
#include "net/ports/StagePorts.h"

namespace Ovani {

class ObjectBaseController;
class ObjectTypeManager;

class ObjectManager : public Framework::SingletonComponent<ObjectManager>, public Network::Ports::IObjectRegistry {
public:
    using Ref = Engine::Ref<ObjectBaseController>;

    // The parents of the kinds: showing or hiding a root shows or hides its kind.
    Engine::Ref<Engine::SceneObject> playerRootTransform, enemyRootTransform, itemRootTransform, ballRootTransform,
        skillRootTransform, bulletRootTransform, placementRootTransform, eventCharacterRootTransform;
    float hitStopTime = 0.1f;
    float invincibleTime = 0.8f;
    Engine::Vector3 gravity{0.0f, -10.0f, 0.0f};

    // The registry's template: the manager with its eight roots (the battle's presentation
    // objects load it).
    static constexpr const char* kTemplateAddress = "ingame/objectmanager/objectmanager";
    static void RegisterTemplate();

    // --- the kinds' managers (ObjectTypeManagers)
    ObjectTypeManager* TypeManager(ObjectTypeID type) const;
    // The root of a kind, or null for a kind that has none.
    Engine::SceneObject* RootOf(ObjectTypeID type) const;

    // --- creation
    void Entry(ObjectID objectID, ObjectTypeID objectTypeID, const Engine::Vector3& position,
               const Engine::Vector3& rotation, int32_t networkPlayerID, const std::optional<std::string>& customParam);
    void EntryChild(ObjectBaseController* parent, ObjectID objectID, ObjectTypeID objectTypeID,
                    const Engine::Vector3& position, const Engine::Vector3& rotation, int32_t networkPlayerID,
                    const std::optional<std::string>& customParam);
    // Builds the object on this device; null when it cannot be built (logged).
    ObjectBaseController* Build(const Engine::Guid& guid, ObjectID objectID, ObjectTypeID objectTypeID,
                                const Engine::Vector3& position, const Engine::Vector3& rotation,
                                const std::optional<std::string>& customParam, int32_t enemyGroupIndexA,
                                int32_t enemyRootDataIndexA, bool isResume);
    ObjectBaseController* BuildChild(const Engine::Guid& parentGuid, const Engine::Guid& guid, ObjectID objectID,
                                     ObjectTypeID objectTypeID, const Engine::Vector3& position,
                                     const Engine::Vector3& rotation, const std::optional<std::string>& customParam);
    // On this device only, without an event (a restored battle).
    ObjectBaseController* LocalEntry(const Engine::Guid& guid, ObjectID objectID, ObjectTypeID objectTypeID,
                                     const Engine::Vector3& position, const Engine::Vector3& rotation,
                                     const std::optional<std::string>& customParam, bool isResume);

    // How many objects of a type this client has asked the room to create (Entry and EntryChild),
    // so a caller can tell what one of its steps created.
    uint64_t EntryCount(ObjectTypeID type) const {
        const auto i = static_cast<size_t>(type);
        return i < entryCounts_.size() ? entryCounts_[i] : 0;
    }

    // --- look-up
    ObjectBaseController* FindObject(const Engine::Guid& guid) const;
    // On recycled blocks, as a kind's lists are: each battle's registry is made anew.
    using Refs = Engine::RecycledFrames::Vector<Ref>;
    const Refs& lists() const { return lists_; }

    // --- removal
    void Remove(ObjectBaseController* object);
    void DestroyObjectLocal(ObjectBaseController* object);
    void DestroyObject(ObjectBaseController* object);
    void DestroyAllImmediately();

    // --- the steps the director drives
    void UpdateObject(float deltaTime);
    void FixedUpdateObject(float deltaTime);
    void LateUpdateObject(float deltaTime);

    void SetActive(ObjectTypeID type, bool isActive);
    void StackInterruptedDataAll();
    // The records the last StackInterruptedDataAll collected, by Guid text.
    std::vector<std::pair<std::string, std::string>>& interruptedRecords() { return interruptedRecords_; }
    void PausedAll();
    void UnPausedAll();
    void OnGameManagerPrepared() {}
    void RelaseAll() {}

    // --- IObjectRegistry
    Network::Ports::IFieldObject* Find(const Engine::Guid& guid) override;
    void EntrySub(const Engine::Guid& guid, int32_t objectId, int32_t objectTypeId, const Engine::Vector3& position,
                  const Engine::Vector3& rotation, int32_t viewID, int32_t networkPlayerID,
                  const std::optional<std::string>& customParam, int32_t enemyGroupIndexA, int32_t enemyRootDataIndexA,
                  bool isResume) override;
    void EntryChildSub(const Engine::Guid& parentGuid, const Engine::Guid& guid, int32_t objectId, int32_t objectTypeId,
                       const Engine::Vector3& position, const Engine::Vector3& rotation, int32_t viewID,
                       int32_t networkPlayerID, const std::optional<std::string>& customParam) override;
    void DestroySub(const Engine::Guid& guid) override;
    void EffectCreateDelay(EffectID effectId, const Engine::Vector3& position, const Engine::Vector3& rotation,
                           const Engine::Vector3& scale, float delay, bool bChangeColor,
                           const Engine::Color32& changeColor) override;

    void Awake() override;
    void OnDestroy() override;

private:
    void DestroyImpl(ObjectBaseController& object);
    void RebuildCircleShadows();
    bool IsExit() const;

    // Out of lists_ and the index together.
    void Unlist(ObjectBaseController* object);

    Refs lists_;
    GuidIndex<ObjectBaseController> index_;
    // The removals asked for in this frame, and the room the last frame's took: each frame's
    // end walks the one and hands the other out for the next frame's, so neither is made anew.
    // Each names its object with the Guid it had when asked for: a pooled instance may go back
    // to its pool and come out again as another object before the frame's end.
    struct Removal {
        Ref object;
        Engine::Guid guid;
    };
    using RemoveList = Engine::RecycledFrames::Vector<Removal>;
    RemoveList removeLists_, spareRemoveLists_;
    RemoveList removeLocalLists_, spareRemoveLocalLists_;
    std::vector<std::pair<std::string, std::string>> interruptedRecords_;
    std::array<uint64_t, kObjectTypeIdMax + 1> entryCounts_{};
    // The shadows last given to the background (before it merged equal ones), and to which one:
    // a frame that would give the same ones, bit for bit, leaves it as it is.
    using GroundShadow = Network::Ports::CircleShadow;
    static constexpr size_t kShadowRoom = 64;
    std::vector<GroundShadow> shadowsNow_;
    std::vector<GroundShadow> shadowsGiven_;
    const void* shadowsGivenTo_ = nullptr;
    void CountEntry(ObjectTypeID type) {
        if (const auto i = static_cast<size_t>(type); i < entryCounts_.size()) ++entryCounts_[i];
    }
};

}  // namespace Ovani
