/*
 * Builds the slash's long box and lets it stand for a fixed time. InitAppear looks up the critical
 * rate for the ball's skill and then attacks at once, so the rate is set before the attack begins;
 * InitAttack starts the wait that ends in DisAppear.
 */
#include "battle/actuator/BulletCuttingIronSwordController.h"

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/LaserVisuals.h"
#include "data/master/MasterDataManager.h"
#include "data/master/SkillRecords.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

Engine::SceneObject* BulletCuttingIronSwordController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletCuttingIronSword");
    o->AddComponent<Engine::Rigidbody>()->isKinematic = true;
    auto* box = o->AddComponent<Engine::BoxCollider>();
    box->size = Engine::Vector3(1.0f, 1.0f, kReach);
    // Centred at half its reach, the box runs from z 0 to 40 and from y 0 to 1, so it starts at
    // the object and extends only forward.
    box->center = Engine::Vector3(0.0f, 0.5f, kReach * 0.5f);
    return LaserVisuals::WithKind<BulletCuttingIronSwordController>(o);
}

void BulletCuttingIronSwordController::InitAppear() {
    BulletBaseController::InitAppear();
    leaving_ = false;
    IsUseSpecialShotParam = true;
    // The card's move decides how often the slash strikes hard.
    SpecialShotCriticalRate = 0.0f;
    const Master::MasterDataManager* master = Master::MasterDataManager::Instance();
    const auto& table = master ? master->tables().special_move_effects : nullptr;
    if (table) {
        const auto found = table->find(EntryBallSkillID());
        if (found != table->end() && found->second) {
            // CriticalRate is in thousandths, so 250 becomes 0.25. Without a table or an entry the
            // rate stays 0.
            SpecialShotCriticalRate = static_cast<float>(found->second->CriticalRate) / 1000.0f;
        }
    }
    Attack();
}

void BulletCuttingIronSwordController::InitAttack() {
    BulletBaseController::InitAttack();
    BulletKindSupport::LeaveAfter(*this, lifeDuration, leaving_, [this] { DisAppear(); });
}

void BulletCuttingIronSwordController::Release() {
    BulletBaseController::Release();
    leaving_ = false;
}

}  // namespace Ovani
