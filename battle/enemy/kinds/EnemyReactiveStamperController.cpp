/*
 * Adds a proximity trigger to the stamper base: after each base update in the wait and move
 * states, CheckReact measures the balls under control and starts the attack on the first one near
 * enough. The radius comes from the enemy's parameter row, both at appearance and on resume. A
 * resumed enemy gets its saved origin and height back but always begins with an idle stamp.
 */
#include "battle/enemy/kinds/EnemyReactiveStamperController.h"

#include "battle/enemy/EnemyKindRecords.h"
#include "battle/enemy/kinds/SimpleKindBody.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "data/master/EnemyRecords.h"
#include "engine/loop/FrameClock.h"

namespace Ovani::Battle {

Engine::SceneObject* EnemyReactiveStamperController::BuildTemplate(Engine::Scene& scene) {
    return SimpleKindBody::AddKind<EnemyReactiveStamperController>(BuildBody(scene, "EnemyReactiveStamper"))->sceneObject();
}

void EnemyReactiveStamperController::InitAppear() {
    EnemyStamperBase::InitAppear();
    if (Parameter) ReactZoneSize = static_cast<float>(Parameter->Param5) / 1000.0f;
}

bool EnemyReactiveStamperController::CheckReact() {
    const BallManager* balls = BallManager::Instance();
    if (!balls) return false;
    const Engine::Vector3 at = position();
    // Squared distances are compared, which saves a root. With Param5 = 1500 the radius is 1.5 and
    // the limit 2.25: a ball off by (1, 1) gives 2 and reacts, one off by (1.5, 0) gives 2.25 and
    // does not. Height plays no part.
    const float limit = ReactZoneSize * ReactZoneSize;
    for (const BallBaseController* ball : balls->ControlBalls()) {
        if (!ball) continue;
        const Engine::Vector3 p = ball->position();
        const float dx = p.x - at.x, dz = p.z - at.z;
        if (dx * dx + dz * dz < limit) {
            Attack();
            return true;
        }
    }
    return false;
}

void EnemyReactiveStamperController::UpdateWait(float deltaTime) {
    EnemyStamperBase::UpdateWait(deltaTime);
    // The base update may have left the wait state; without this test a ball nearby would start an
    // attack over the state just entered.
    if (IsState(ObjectState::Wait)) CheckReact();
}

void EnemyReactiveStamperController::UpdateMove(float deltaTime) {
    EnemyStamperBase::UpdateMove(deltaTime);
    if (IsState(ObjectState::Move)) CheckReact();
}

void EnemyReactiveStamperController::UpdateDamage(float deltaTime) {
    // Calls the object base directly, so the stamper base's own damage step is passed over and
    // this function alone decides where the state goes next.
    ObjectBaseController::UpdateDamage(deltaTime);
    // The engine's frame time, not the state's: the kind's own damage step.
    damageTimer += Engine::Time::deltaTime();
    if (damageTimer < damageTime) return;
    // A hit during a stamp returns to the stamp.
    if (stampState != StampState::Idle) {
        Attack();
    } else {
        Wait();
    }
}

void EnemyReactiveStamperController::FillKindRecord(ReactiveStamperInterruptedData& r) {
    r.originalPosition = {originalPosition.x, originalPosition.y, originalPosition.z};
    r.originalHeight = originalHeight;
}

void EnemyReactiveStamperController::SetInterruptedData() {
    EnemyStamperBase::SetInterruptedData();
    ReadStepTimes();
    if (Parameter) ReactZoneSize = static_cast<float>(Parameter->Param5) / 1000.0f;
    if (kindRecord) {
        const auto& p = kindRecord->originalPosition;
        // A saved position without exactly three numbers is ignored and the current origin stays.
        if (p.size() == 3) originalPosition = Engine::Vector3(p[0], p[1], p[2]);
        originalHeight = kindRecord->originalHeight;
        const Engine::Vector3 at = position();
        // Only the height is put back; x and z stay as the base restored them.
        set_position(Engine::Vector3(at.x, originalHeight, at.z));
    }
    // A stamp is not resumed midway. UpdateDamage reads this state too, so a hit right after the
    // resume leads to the wait and not to an attack.
    stampState = StampState::Idle;
    stampTimeController.reset();
    MakeWaitSequencer();
}

void EnemyReactiveStamperController::ChangeInterruptedObjectState() { Wait(); }

}  // namespace Ovani::Battle
