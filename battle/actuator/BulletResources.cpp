// A bullet's visual resources: the resource table of a size, and a resource of the shooter's
// taken from the pools, hung under the bullet, recoloured by the bullet's attribute and started.
#include <string>

#include "assets/objectpool/ObjectPoolManager.h"
#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "battle/field/ObjectManager.h"
#include "data/master/MasterDataManager.h"
#include "data/master/SkillRecords.h"
#include "engine/core/Debug.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"

namespace Ovani {

using Framework::Utility::ObjectPool::ObjectPoolManager;

namespace {
// Sets the layer on the object itself and then on its whole subtree, depth first, since a layer
// set on a parent doesn't reach its children.
void SetLayerRecursively(Engine::Transform& t, int layer) {
    t.sceneObject()->set_layer(layer);
    for (int i = 0; i < t.childCount(); ++i) SetLayerRecursively(*t.GetChild(i), layer);
}
}  // namespace

// A size that is neither Small nor Large gets the middle table, so a class with no match still
// yields a table.
const Engine::AssetReference& BulletBaseController::GetResourceTable(BulletResourceSize size) const {
    switch (size) {
        case BulletResourceSize::Small: return bulletResourceTableSmall;
        case BulletResourceSize::Large: return bulletResourceTableLarge;
        default: return bulletResourceTableMiddle;
    }
}

// A special ball's class comes from the first effect record of its entry ball skill, any other
// bullet's from its player skill effect. Returns 0 when the master data, the skill ID or the
// record is absent.
int32_t BulletBaseController::SkillClassOf(bool isSpecial) const {
    if (isSpecial) {
        const auto* master = Master::MasterDataManager::Instance();
        if (!master || entryBallSkillID_ == 0) return 0;
        Master::RecordList<Master::SpecialMoveEffect> effects;
        master->GetSpecialMoveEffect(entryBallSkillID_, effects);
        return effects.empty() || !effects.front() ? 0 : effects.front()->SkillClass;
    }
    return playerSkillEffect_ ? playerSkillEffect_->SkillClass : 0;
}

// Returns null, with an error logged, when the shooter type is out of range or no resource could
// be had, so callers must check the result. A resource that is returned has been placed, coloured
// and started, and goes back through DestroyResource.
BulletResourceBaseController* BulletBaseController::InstantiateResource(uint32_t resouceID, int32_t index, bool isSpecial,
                                                                        Engine::Transform* parent,
                                                                        const ResourcePlacement& placement,
                                                                        int32_t skillClassID) {
    // 0 means that the caller leaves the class to the bullet's own skill; another value overrides
    // it. The class number is used directly as the resource size.
    if (skillClassID == 0) skillClassID = SkillClassOf(isSpecial);
    const auto size = static_cast<BulletResourceSize>(skillClassID);
    const auto shooter = static_cast<int32_t>(ShooterType);
    // The type is checked before the switch below, whose default branch would otherwise treat an
    // unknown type as a player's.
    if (shooter < 1 || shooter > 4) {
        Engine::Debug::LogError(Engine::Format(
            "BulletBaseController: InstantiateResource: BulletResourceBaseController生成に失敗しました：BulletShooterType.{0}は存在しないタイプです。",
            shooter));
        return nullptr;
    }
    ObjectPoolManager* pools = ObjectPoolManager::Instance();
    const Engine::Vector3 position = placement.localPosition.value_or(Engine::Vector3());
    const Engine::Quaternion rotation = placement.localRotation.value_or(Engine::Quaternion::identity());
    BulletResourceBaseController* resource = nullptr;
    // A sub ID of 0 names no shooter, so the pools aren't asked and the null check below reports
    // the failure.
    if (pools && ShooterSubID != 0) {
        // ShooterSubID is a plain number whose meaning depends on the shooter type: an object ID,
        // an enemy skill ID or a player skill ID. The cast picks the matching GetBulletResource
        // overload, so a wrong branch would look the number up among the wrong IDs.
        switch (ShooterType) {
            case BulletShooterType::EnemyExtra:
                resource = pools->GetBulletResource<BulletResourceBaseController>(static_cast<ObjectID>(ShooterSubID), objectID, size,
                                                                                  resouceID, index, position, rotation, true);
                break;
            case BulletShooterType::EnemySkill:
                resource = pools->GetBulletResource<BulletResourceBaseController>(static_cast<EnemySkillID>(ShooterSubID), objectID,
                                                                                  size, resouceID, index, position, rotation, true);
                break;
            default:
                resource = pools->GetBulletResource<BulletResourceBaseController>(static_cast<PlayerSkillID>(ShooterSubID), objectID,
                                                                                  size, resouceID, index, position, rotation, true);
                break;
        }
    }
    if (!resource) {
        Engine::Debug::LogError(Engine::Format(
            "BulletBaseController: InstantiateResource: BulletResourceBaseController生成に失敗しました：BulletShooterType.{0}->ShooterSubID:{1}->ResourceID:{2}->Index:{3}",
            shooter, ShooterSubID, resouceID, index));
        return nullptr;
    }
    Engine::Transform* t = resource->transform();
    // Without a scale in the placement the instance keeps the one it has.
    if (placement.localScale) t->set_localScale(*placement.localScale);
    // With no parent given, the resource hangs under the registry's bullet root; if that is absent
    // too, it stays where the pools put it.
    Engine::Transform* under = parent;
    if (!under) {
        const ObjectManager* registry = ObjectManager::Instance();
        Engine::SceneObject* root = registry ? registry->bulletRootTransform.get() : nullptr;
        under = root ? root->transform() : nullptr;
    }
    // Passing false keeps the local values, so the position and rotation given to the pools count
    // relative to the new parent.
    if (under) t->SetParent(under, false);
    if (placement.layerName) {
        // A name that matches no layer gives a negative number, and the resource then keeps its
        // layers.
        if (const int layer = Engine::LayerMask::NameToLayer(*placement.layerName); layer >= 0) SetLayerRecursively(*t, layer);
    }
    // The colour is set before the effect plays, so that no particle is emitted in the template's
    // colour.
    resource->SetColor(attributeID);
    resource->Init();
    return resource;
}

// Accepts null. The caller's pointer isn't cleared, so the caller has to drop it: the instance may
// be handed to another bullet afterwards.
void BulletBaseController::DestroyResource(BulletResourceBaseController* resource) {
    if (!resource) return;
    // Detached first, so that the resource no longer hangs under a bullet that may itself be
    // released or destroyed.
    resource->transform()->SetParent(nullptr, true);
    ObjectPoolManager* pools = ObjectPoolManager::Instance();
    if (pools && resource->DoUsePool()) {
        pools->FreeSceneObject(resource);
    } else {
        Engine::Destroy(resource->sceneObject());
    }
}

}  // namespace Ovani
