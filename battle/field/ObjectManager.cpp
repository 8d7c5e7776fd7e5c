#include "battle/field/ObjectManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <array>
#include <cstring>
#include <exception>

#include "assets/objectpool/ObjectPoolManager.h"
#include "battle/field/BallManager.h"
#include "battle/field/CreateParamRoom.h"
#include "battle/field/ObjectBaseController.h"
#include "battle/field/ObjectTypeManager.h"
#include "battle/ports/BattleCannotGoOnPorts.h"
#include "engine/core/Debug.h"
#include "engine/core/GuidText.h"
#include "engine/core/World.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/StagePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

using Engine::Debug;
using Framework::Utility::ObjectPool::ObjectPoolManager;
namespace Ports = Network::Ports;

namespace {

const char* TypeName(ObjectTypeID type) {
    switch (type) {
        case ObjectTypeID::Invalid: return "Invalid";
        case ObjectTypeID::Player: return "Player";
        case ObjectTypeID::Enemy: return "Enemy";
        case ObjectTypeID::Boss: return "Boss";
        case ObjectTypeID::Item: return "Item";
        case ObjectTypeID::Ball: return "Ball";
        case ObjectTypeID::BallSkill: return "BallSkill";
        case ObjectTypeID::Bullet: return "Bullet";
        case ObjectTypeID::Placement: return "Placement";
        case ObjectTypeID::EventCharacter: return "EventCharacter";
        case ObjectTypeID::General: return "General";
    }
    return "Invalid";
}

// How many builds run on this thread, one inside another: a parent builds its children in its
// own set-up, while its build holds the room of its kind.
thread_local size_t t_buildDepth = 0;
// The depths whose parameters are kept; a build deeper still keeps its own.
constexpr size_t kKeptBuildDepths = 4;

struct BuildDepth {
    BuildDepth() { ++t_buildDepth; }
    ~BuildDepth() { --t_buildDepth; }
    BuildDepth(const BuildDepth&) = delete;
    BuildDepth& operator=(const BuildDepth&) = delete;
};

// Each kind's last creation parameter, and apart from it the last record of a child of the kind
// (a child is built inside its record's reading), kept for the next build on this thread at the
// same depth: the children of every volley then reuse the storage of the last volley's.
std::any* CreateParamRoomOf(ObjectTypeID type, bool isChildRecord = false) {
    thread_local std::array<std::array<std::array<std::any, kObjectTypeIdMax + 1>, 2>, kKeptBuildDepths> rooms;
    if (t_buildDepth >= kKeptBuildDepths) return nullptr;
    auto& kinds = rooms[t_buildDepth][isChildRecord ? 1 : 0];
    const auto i = static_cast<size_t>(type);
    return i < kinds.size() ? &kinds[i] : nullptr;
}

// The kinds that come from a pool (the others cannot be created).
bool HasPoolKind(ObjectTypeID type) {
    switch (type) {
        case ObjectTypeID::Player:
        case ObjectTypeID::Enemy:
        case ObjectTypeID::Item:
        case ObjectTypeID::Ball:
        case ObjectTypeID::Bullet:
        case ObjectTypeID::Placement:
        case ObjectTypeID::EventCharacter: return true;
        default: return false;
    }
}

// The order in which the kinds take their steps.
constexpr ObjectTypeID kUpdateOrder[] = {ObjectTypeID::Player, ObjectTypeID::EventCharacter, ObjectTypeID::Ball,
                                         ObjectTypeID::Bullet, ObjectTypeID::Enemy,          ObjectTypeID::Item,
                                         ObjectTypeID::Placement};

// Calls `step` with each kind's manager in the step order, each read as its turn comes (a
// step may register or withdraw another kind's manager). The world's table of managers, once
// made, stays where it is: it is looked up once, not once a kind.
template <class Step>
void StepKinds(Engine::World& world, Step step) {
    static_assert([] {
        for (ObjectTypeID type : kUpdateOrder) {
            if (static_cast<size_t>(type) >= ObjectTypeManagers{}.managers.size()) return false;
        }
        return true;
    }());
    ObjectTypeManagers* table = nullptr;
    for (ObjectTypeID type : kUpdateOrder) {
        if (!table) table = world.Find<ObjectTypeManagers>();
        if (!table) continue;
        if (ObjectTypeManager* m = table->managers[static_cast<size_t>(type)]) step(*m);
    }
}

void LogNotLoaded(ObjectTypeID type, ObjectID id) {
    Debug::LogError(fmt::format(
        "ObjectManager: EntrySub: ObjectTypeID.{}->ObjectID.{}がロードされていません。各データデーブルに漏れなく使用データを設定しているかご確認下さい。",
        TypeName(type), static_cast<int32_t>(id)));
}

// An id the object table names with a template: one every client of the battle loads, so one
// this client cannot build is one the others build.
bool IsContentObject(const ObjectPoolManager& pools, ObjectID id) {
    const ObjectTableEntity* e = pools.cachedObjectTable ? pools.cachedObjectTable->GetEntity(id) : nullptr;
    return e && e->AssetReference.RuntimeKeyIsValid();
}

// Going on without an object the others have would part this client from them at the next
// barrier, or leave a wave it could never clear: the battle ends with the error dialog instead.
// An id outside the table (a peer's mistake, refused alike by every client) only logs.
void EndBattleWithoutTemplate(Engine::World& world, ObjectTypeID type, ObjectID id) {
    auto* out = world.Find<BattlePorts::IBattleCannotGoOn>();
    if (!out) return;
    out->CannotGoOn(fmt::format("ObjectID {} ({}) has no template on this client", static_cast<int32_t>(id), TypeName(type)));
}

// Takes an object out of its parent transform, keeping its world pose.
void Detach(ObjectBaseController& object) {
    if (auto* o = object.sceneObject()) o->SetParent(nullptr, true);
}

}  // namespace

void ObjectManager::RegisterTemplate() {
    Engine::Templates::Current().Register(kTemplateAddress, [](Engine::Scene& scene) {
        Engine::SceneObject* root = scene.CreateObject("ObjectManager");
        root->AddComponent<ObjectManager>();
        auto* balls = root->CreateChild("BallManager")->AddComponent<BallManager>();
        balls->ballBackPositionTemplate = BallBackPositionController::kTemplateAddress;
        balls->makerEffectTemplate = BallManager::kMarkerEffectAddress;
        return root;
    });
    Engine::Templates::Current().Register(BallBackPositionController::kTemplateAddress, &BallBackPositionController::BuildTemplate);
    Engine::Templates::Current().Register(BallManager::kMarkerEffectAddress, &BallManager::BuildMarkerEffect);
}

void ObjectManager::Awake() {
    SingletonComponent::Awake();
    // The room of a busy field, so that the shadows' lists take nothing from the heap as the
    // first waves fill it.
    shadowsNow_.reserve(kShadowRoom);
    shadowsGiven_.reserve(kShadowRoom);
    Engine::SceneObject* self = sceneObject();
    auto root = [self](Engine::Ref<Engine::SceneObject>& slot, const char* name) {
        if (!slot.get()) slot = self->CreateChild(name);
    };
    root(playerRootTransform, "PlayerRoot");
    root(enemyRootTransform, "EnemyRoot");
    root(itemRootTransform, "ItemRoot");
    root(ballRootTransform, "BallRoot");
    root(skillRootTransform, "SkillRoot");
    root(bulletRootTransform, "BulletRoot");
    root(placementRootTransform, "PlacementRoot");
    root(eventCharacterRootTransform, "EventCharacterRoot");
    self->world().ProvideUnowned<Ports::IObjectRegistry>(this);
}

void ObjectManager::OnDestroy() {
    sceneObject()->world().Withdraw<Ports::IObjectRegistry>(this);
    const auto destroy = [](ObjectBaseController* o) {
        if (o && !o->isDestroying()) {
            Detach(*o);
            Engine::Destroy(o->sceneObject());
        }
    };
    for (RemoveList* list : {&removeLists_, &removeLocalLists_}) {
        for (const Removal& removal : *list) destroy(removal.object.get());
        list->clear();
    }
    for (const Ref& ref : lists_) destroy(ref.get());
    lists_.clear();
    index_.Clear();
    SingletonComponent::OnDestroy();
}

ObjectTypeManager* ObjectManager::TypeManager(ObjectTypeID type) const {
    return ObjectTypeManagers::Get(sceneObject()->world(), type);
}

Engine::SceneObject* ObjectManager::RootOf(ObjectTypeID type) const {
    switch (type) {
        case ObjectTypeID::Player: return playerRootTransform.get();
        case ObjectTypeID::Enemy: return enemyRootTransform.get();
        case ObjectTypeID::Item: return itemRootTransform.get();
        case ObjectTypeID::Ball: return ballRootTransform.get();
        case ObjectTypeID::Bullet: return bulletRootTransform.get();
        case ObjectTypeID::Placement: return placementRootTransform.get();
        case ObjectTypeID::EventCharacter: return eventCharacterRootTransform.get();
        default: return nullptr;
    }
}

bool ObjectManager::IsExit() const {
    auto* director = sceneObject()->world().Find<Ports::IBattleDirector>();
    return director && director->IsExit();
}

// --- creation ----------------------------------------------------------------------------------

void ObjectManager::Entry(ObjectID objectID, ObjectTypeID objectTypeID, const Engine::Vector3& position,
                          const Engine::Vector3& rotation, int32_t /*networkPlayerID*/,
                          const std::optional<std::string>& customParam) {
    CountEntry(objectTypeID);
    AppNetworkManager::Of(sceneObject()->world())
        .CreateObject(Engine::Guid::NewGuid(), static_cast<int32_t>(objectID), static_cast<int32_t>(objectTypeID), position,
                      rotation, customParam);
}

void ObjectManager::EntryChild(ObjectBaseController* parent, ObjectID objectID, ObjectTypeID objectTypeID,
                               const Engine::Vector3& position, const Engine::Vector3& rotation, int32_t /*networkPlayerID*/,
                               const std::optional<std::string>& customParam) {
    if (!parent) return;
    CountEntry(objectTypeID);
    AppNetworkManager::Of(sceneObject()->world())
        .CreateChildObject(parent->guid(), Engine::Guid::NewGuid(), static_cast<int32_t>(objectID),
                           static_cast<int32_t>(objectTypeID), position, rotation, customParam);
}

ObjectBaseController* ObjectManager::Build(const Engine::Guid& guid, ObjectID objectID, ObjectTypeID objectTypeID,
                                           const Engine::Vector3& position, const Engine::Vector3& rotation,
                                           const std::optional<std::string>& customParam, int32_t /*enemyGroupIndexA*/,
                                           int32_t /*enemyRootDataIndexA*/, bool isResume) {
    const Engine::Quaternion quaternion = Engine::Quaternion::Euler(rotation);
    if (!HasPoolKind(objectTypeID)) {
        Debug::LogError(fmt::format(
            "ObjectManager: EntrySub: ObjectTypeID.{}はロードサポートしていません。まず正しいObjectTypeIDかもう一度ご確認下さい。",
            TypeName(objectTypeID)));
        LogNotLoaded(objectTypeID, objectID);
        return nullptr;
    }
    ObjectTypeManager* manager = TypeManager(objectTypeID);
    if (!manager) {
        LogNotLoaded(objectTypeID, objectID);
        return nullptr;
    }
    // The parameter is read before anything is taken: a bad one builds nothing.
    CreateParamRoom room(CreateParamRoomOf(objectTypeID), customParam);
    const BuildDepth depth;
    std::any& param = room.param;
    std::string why;
    if (!manager->ReadCreateParam(customParam, param, why)) {
        Debug::LogError(fmt::format("ObjectManager: EntrySub: ObjectTypeID.{}->ObjectID.{}の生成パラメータが不正です: {}",
                                    TypeName(objectTypeID), static_cast<int32_t>(objectID), why));
        return nullptr;
    }
    auto* pools = ObjectPoolManager::Instance();
    ObjectBaseController* object =
        pools ? pools->GetSceneObject<ObjectBaseController>(objectID, position, quaternion, true) : nullptr;
    if (!object) {
        LogNotLoaded(objectTypeID, objectID);
        // A battle already on its way out has nothing left to part from.
        if (pools && IsContentObject(*pools, objectID) && !IsExit()) {
            EndBattleWithoutTemplate(sceneObject()->world(), objectTypeID, objectID);
        }
        return nullptr;
    }
    object->appearPosition = position;
    object->appearRotation = quaternion;
    object->objectID = objectID;
    object->objectTypeID = objectTypeID;
    object->guid_ = guid;
    Engine::AssignGuidText(guid, object->guidString);
    lists_.emplace_back(object);
    index_.Add(object);
    if (Engine::SceneObject* root = RootOf(objectTypeID)) object->sceneObject()->SetParent(root, true);
    try {
        manager->SetUpObject(*object, param, isResume);
    } catch (const std::exception& e) {
        // Nothing half made stays registered: the instance goes back to its pool.
        Debug::LogError(fmt::format("ObjectManager: EntrySub: ObjectTypeID.{}->ObjectID.{}の設定に失敗しました: {}",
                                    TypeName(objectTypeID), static_cast<int32_t>(objectID), e.what()));
        Unlist(object);
        manager->RemoveList(*object);
        pools->FreeSceneObject(object, false);
        return nullptr;
    }
    return object;
}

ObjectBaseController* ObjectManager::BuildChild(const Engine::Guid& parentGuid, const Engine::Guid& guid, ObjectID objectID,
                                                ObjectTypeID objectTypeID, const Engine::Vector3& position,
                                                const Engine::Vector3& rotation,
                                                const std::optional<std::string>& customParam) {
    ObjectBaseController* parent = FindObject(parentGuid);
    if (!parent) {
        // Linking a child to a parent this client does not have would leave it half made.
        Debug::LogWarning(fmt::format("ObjectManager: EntryChildSub: parent {} is not on the field; {} is not created",
                                      parentGuid.ToString(), guid.ToString()));
        return nullptr;
    }
    ObjectTypeManager* manager = TypeManager(objectTypeID);
    if (manager && manager->HasChildParam()) {
        CreateParamRoom room(CreateParamRoomOf(objectTypeID, true), customParam);
        std::any& param = room.param;
        std::string why;
        if (!manager->ReadChildParamOf(objectID, customParam, param, why)) {
            Debug::LogError(fmt::format("ObjectManager: EntryChildSub: ObjectTypeID.{}->ObjectID.{}の生成パラメータが不正です: {}",
                                        TypeName(objectTypeID), static_cast<int32_t>(objectID), why));
            return nullptr;
        }
        ObjectBaseController* child = Build(guid, objectID, objectTypeID, position, rotation, std::nullopt, 0, 0, false);
        if (child) manager->LinkChild(*child, *parent, param);
        return child;
    }
    ObjectBaseController* child = Build(guid, objectID, objectTypeID, position, rotation, customParam, 0, 0, false);
    if (!child) return nullptr;
    if (objectTypeID == ObjectTypeID::Enemy || objectTypeID == ObjectTypeID::Item || objectTypeID == ObjectTypeID::Placement) {
        parent->AddChild(child);
        child->SetParentObject(parent);
    }
    return child;
}

ObjectBaseController* ObjectManager::LocalEntry(const Engine::Guid& guid, ObjectID objectID, ObjectTypeID objectTypeID,
                                                const Engine::Vector3& position, const Engine::Vector3& rotation,
                                                const std::optional<std::string>& customParam, bool isResume) {
    return Build(guid, objectID, objectTypeID, position, rotation, customParam, 0, 0, isResume);
}

void ObjectManager::EntrySub(const Engine::Guid& guid, int32_t objectId, int32_t objectTypeId, const Engine::Vector3& position,
                             const Engine::Vector3& rotation, int32_t /*viewID*/, int32_t /*networkPlayerID*/,
                             const std::optional<std::string>& customParam, int32_t enemyGroupIndexA,
                             int32_t enemyRootDataIndexA, bool isResume) {
    Build(guid, static_cast<ObjectID>(objectId), static_cast<ObjectTypeID>(objectTypeId), position, rotation, customParam,
          enemyGroupIndexA, enemyRootDataIndexA, isResume);
}

void ObjectManager::EntryChildSub(const Engine::Guid& parentGuid, const Engine::Guid& guid, int32_t objectId,
                                  int32_t objectTypeId, const Engine::Vector3& position, const Engine::Vector3& rotation,
                                  int32_t /*viewID*/, int32_t /*networkPlayerID*/,
                                  const std::optional<std::string>& customParam) {
    BuildChild(parentGuid, guid, static_cast<ObjectID>(objectId), static_cast<ObjectTypeID>(objectTypeId), position,
               rotation, customParam);
}

// --- look-up -----------------------------------------------------------------------------------

ObjectBaseController* ObjectManager::FindObject(const Engine::Guid& guid) const { return index_.Find(guid); }

void ObjectManager::Unlist(ObjectBaseController* object) {
    std::erase_if(lists_, [object](const Ref& r) { return r.get() == object; });
    index_.Remove(object, lists_);
}

Ports::IFieldObject* ObjectManager::Find(const Engine::Guid& guid) { return FindObject(guid); }

// --- removal -----------------------------------------------------------------------------------

void ObjectManager::Remove(ObjectBaseController* object) {
    if (object) removeLists_.push_back({Ref(object), object->guid()});
}

void ObjectManager::DestroyObjectLocal(ObjectBaseController* object) {
    if (object) removeLocalLists_.push_back({Ref(object), object->guid()});
}

void ObjectManager::DestroyObject(ObjectBaseController* object) {
    if (!object) return;
    if (object->guid() != Engine::Guid::Empty()) {
        AppNetworkManager::Of(sceneObject()->world()).DestroyObject(object);
    } else {
        DestroyObjectLocal(object);
    }
}

void ObjectManager::DestroySub(const Engine::Guid& guid) {
    ObjectBaseController* object = FindObject(guid);
    if (!object) return;
    Unlist(object);
    DestroyImpl(*object);
}

void ObjectManager::DestroyImpl(ObjectBaseController& object) {
    ObjectTypeManager* manager = TypeManager(object.objectTypeID);
    if (manager) manager->RemoveList(object);
    auto* pools = ObjectPoolManager::Instance();
    const bool toPool = HasPoolKind(object.objectTypeID) && (!manager || manager->ReturnsToPool(object));
    if (toPool && pools) {
        pools->FreeSceneObject(&object, manager ? manager->LogsPoolReturn() : false);
    } else {
        Engine::Destroy(object.sceneObject());
    }
}

void ObjectManager::DestroyAllImmediately() {
    Refs all = std::move(lists_);
    lists_.clear();
    index_.Clear();
    for (const Ref& ref : all) {
        if (ObjectBaseController* o = ref.get()) DestroyImpl(*o);
    }
}

// --- the steps ---------------------------------------------------------------------------------

void ObjectManager::UpdateObject(float deltaTime) {
    if (IsExit()) return;
    StepKinds(sceneObject()->world(), [deltaTime](ObjectTypeManager& m) { m.UpdateObject(deltaTime); });
    // The end of the frame's update: replicated removals first, then the local ones.
    // Each list is taken whole (a removal asked for while it is walked waits for the next frame)
    // and the spare room goes on collecting; the walked list's room is the next frame's spare.
    RemoveList removing;
    removing.swap(removeLists_);
    removeLists_.swap(spareRemoveLists_);
    for (const Removal& removal : removing) {
        ObjectBaseController* o = removal.object.get();
        // Gone, or handed out again under another Guid since its removal was asked for (the
        // room's event of its destruction came first, and a creation took the instance from the
        // pool): the removal was of the object it was then, and the one it is now stays. Taken,
        // it would destroy an object the room has just made, on every client when it is sent.
        if (!o || o->guid() != removal.guid) continue;
        // A second Remove of one object raises its event again, which then finds nothing; the
        // object, back in its pool by then, keeps its place there.
        if (FindObject(o->guid()) == o) Detach(*o);
        DestroyObject(o);
    }
    removing.clear();
    spareRemoveLists_.swap(removing);
    RemoveList local;
    local.swap(removeLocalLists_);
    removeLocalLists_.swap(spareRemoveLocalLists_);
    for (const Removal& removal : local) {
        ObjectBaseController* o = removal.object.get();
        if (!o || o->isDestroying() || o->guid() != removal.guid) continue;
        Detach(*o);
        Unlist(o);
        // Its kind's manager lets go of it too, so that no step meets a destroyed object.
        if (ObjectTypeManager* manager = TypeManager(o->objectTypeID)) manager->RemoveList(*o);
        Engine::Destroy(o->sceneObject());
    }
    local.clear();
    spareRemoveLocalLists_.swap(local);
    RebuildCircleShadows();
}

void ObjectManager::FixedUpdateObject(float deltaTime) {
    if (IsExit()) return;
    StepKinds(sceneObject()->world(), [deltaTime](ObjectTypeManager& m) { m.FixedUpdateObject(deltaTime); });
}

void ObjectManager::LateUpdateObject(float deltaTime) {
    StepKinds(sceneObject()->world(), [deltaTime](ObjectTypeManager& m) { m.LateUpdateObject(deltaTime); });
}

void ObjectManager::RebuildCircleShadows() {
    auto* bg = sceneObject()->world().Find<Ports::IGameBackground>();
    if (!bg || !bg->useCircleShadow()) {
        shadowsGivenTo_ = nullptr;  // whatever it holds by the next time is not known here
        return;
    }
    shadowsNow_.clear();
    for (const Ref& ref : lists_) {
        ObjectBaseController* o = ref.get();
        if (!o || !o->sceneObject() || !o->sceneObject()->activeInHierarchy() || o->circleShadowScale == 0.0f) continue;
        if (o->objectTypeID == ObjectTypeID::Enemy && o->IsDisAppeared()) continue;
        const Engine::Vector3 p = o->CircleShadowPosition();
        shadowsNow_.push_back({p.x, p.z, o->circleShadowRadius * o->circleShadowScale});
    }
    // Most frames nothing with a shadow moved: the background would be given the very same list
    // again. Compared bit for bit, so that a change of sign or a NaN is given on as before.
    const bool same = shadowsGivenTo_ == bg && shadowsNow_.size() == shadowsGiven_.size() &&
                      (shadowsNow_.empty() ||
                       std::memcmp(shadowsNow_.data(), shadowsGiven_.data(), shadowsNow_.size() * sizeof(GroundShadow)) == 0);
    if (same) return;
    bg->SetCircleShadows(shadowsNow_);
    shadowsGiven_.swap(shadowsNow_);
    shadowsGivenTo_ = bg;
}

// --- the rest ----------------------------------------------------------------------------------

void ObjectManager::SetActive(ObjectTypeID type, bool isActive) {
    switch (type) {
        case ObjectTypeID::Player:
        case ObjectTypeID::Enemy:
        case ObjectTypeID::Item:
        case ObjectTypeID::Ball:
        case ObjectTypeID::Bullet:
        case ObjectTypeID::Placement:
            if (Engine::SceneObject* root = RootOf(type)) root->SetActive(isActive);
            break;
        default: break;
    }
}

void ObjectManager::StackInterruptedDataAll() {
    interruptedRecords_.clear();
    for (const Ref& ref : lists_) {
        if (ObjectBaseController* o = ref.get()) o->StackInterruptedData();
    }
}

void ObjectManager::PausedAll() {
    for (const Ref& ref : lists_) {
        if (ObjectBaseController* o = ref.get()) o->Paused();
    }
}

void ObjectManager::UnPausedAll() {
    for (const Ref& ref : lists_) {
        if (ObjectBaseController* o = ref.get()) o->UnPaused();
    }
}

void ObjectManager::EffectCreateDelay(EffectID effectId, const Engine::Vector3& position, const Engine::Vector3& rotation,
                                      const Engine::Vector3& scale, float delay, bool bChangeColor,
                                      const Engine::Color32& changeColor) {
    if (auto* effects = sceneObject()->world().Find<Ports::IEffectManager>()) {
        effects->CreateDelay(effectId, position, rotation, scale, delay, bChangeColor, changeColor);
    }
}

}  // namespace Ovani
