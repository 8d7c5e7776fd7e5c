#include "battle/enemy/EnemyDarumaBodyBaseController.h"

#include <fmt/format.h>

#include <exception>

#include "battle/enemy/EnemyDarumaHeadBaseController.h"
#include "battle/enemy/EnemyExecCountDownActiveSkillBaseController.h"
#include "battle/enemy/EnemyKindRecords.h"
#include "battle/field/ObjectManager.h"
#include "battle/ports/LifeGaugePorts.h"
#include "engine/core/Debug.h"
#include "battle/field/InterruptedRecordsJson.h"

namespace Ovani::Battle {

EnemyDarumaHeadBaseController* EnemyDarumaBodyBaseController::Head() const {
    return dynamic_cast<EnemyDarumaHeadBaseController*>(parentObject.get());
}

void EnemyDarumaBodyBaseController::UpdateLifeGaugeVisible(bool isLast) {
    if (lifeGaugeItemController) lifeGaugeItemController->SetVisible(isLast && life < maxlife);
}

void EnemyDarumaBodyBaseController::InitDead() {
    EnemyBaseController::InitDead();
    deadTimer = 0.0f;
    isRemove = false;
    const float length = addForce.magnitude();
    const Engine::Vector3 away = length > 0.0f ? addForce * (1.0f / length) : Engine::Vector3();
    speed = away * 0.083333f + Engine::Vector3(0.0f, 0.166666f, 0.0f);
    isGravity = true;
    isHit = false;
    if (EnemyDarumaHeadBaseController* head = Head()) {
        head->HitReaction(this);
        head->RemoveBody(*this);
    }
}

void EnemyDarumaBodyBaseController::Damage(int32_t damage, const Engine::Vector3& force, bool /*isChangeDamage*/, bool isChangeDead) {
    // A body never enters the damage state.
    EnemyBaseController::Damage(damage, force, false, isChangeDead);
}

void EnemyDarumaBodyBaseController::InitDisAppear() {
    isHit = false;
    EnemyBaseController::InitDisAppear();
    if (EnemyDarumaHeadBaseController* head = Head()) head->RemoveBody(*this);
    // A body that leaves its stack never comes back (a restack builds new ones), so it does not
    // wait off the field: it leaves for good at its first disappearance, however its two calls
    // (the turn player's relayed one and the end of its vanish on this client's clock) come.
    // The room's destroy takes it off every client's enemy list at one place in the room's order;
    // a second call re-enters this state and asks for the same destroy, which then finds nothing.
    isRemove = true;
    if (ObjectManager* registry = objectManager()) registry->Remove(this);
}

void EnemyDarumaBodyBaseController::FillKindRecord(DarumaBodyBaseInterruptedData& record) {
    record.groundHeight = groundHeight;
}

void EnemyDarumaBodyBaseController::SetInterruptedData() {
    EnemyBaseController::SetInterruptedData();
    if (kindRecord) groundHeight = kindRecord->groundHeight;
}

}  // namespace Ovani::Battle
