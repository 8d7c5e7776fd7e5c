/*
 * Sets a standing laser up alike whether its object is new or reused: Awake and Start share the
 * steps that Initialize does alone, so on both paths the speed is zeroed and the fade flag raised
 * before EntryChild runs.
 */
#include "battle/actuator/BulleLaserBaseController.h"

#include "net/ports/StagePorts.h"

namespace Ovani {

void BulleLaserBaseController::Settle() {
    SetFadeFlag(true);
    speed = Engine::Vector3();
}

void BulleLaserBaseController::Awake() {
    BulletBaseController::Awake();
    Settle();
}

void BulleLaserBaseController::Start() {
    BulletBaseController::Start();
    EntryChild();
    isEntryChild = true;
}

void BulleLaserBaseController::Initialize() {
    BulletBaseController::Initialize();
    Settle();
    EntryChild();
    isEntryChild = true;
}

void BulleLaserBaseController::UpdateAppear(float deltaTime) {
    BulletBaseController::UpdateAppear(deltaTime);
    Attack();
}

void BulleLaserBaseController::DisAppear() {
    if (effectItemContoller) effectItemContoller->Stop();
    BulletBaseController::DisAppear();
}

void BulleLaserBaseController::InitDisAppear() {
    // Done before the base call, which asks the bullet manager to destroy this bullet.
    if (bulletResourceBaseController) LaserVisuals::GiveBack(*this, bulletResourceBaseController);
    BulletBaseController::InitDisAppear();
}

}  // namespace Ovani
