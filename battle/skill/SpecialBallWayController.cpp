/*
 * Adds a hum and bullet firing to the special ball. Entering Move starts the loops and the start
 * visual if the kind hums and the special moment is on; StopHum ends the parts kept here, while
 * the base class stops the first loop itself.
 */
#include "battle/skill/SpecialBallWayController.h"

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/BulletManager.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "battle/field/ObjectManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

void SpecialBallWayController::InitMove() {
    SpecialBallController::InitMove();
    const std::optional<Hum> hum = HumOf();
    if (!hum || !EnterSpecialMoment(hum->loop, true)) return;
    // A start visual still held is kept, so entering Move again doesn't stack a second one.
    if (hum->startVisual && !muzzleResource.get()) {
        ObjectManager* objects = objectManager();
        Engine::SceneObject* root = objects ? objects->RootOf(ObjectTypeID::Ball) : nullptr;
        muzzleResource = InstantiateResource(ResourceID, 1, root ? root->transform() : nullptr);
        // Placed in world space once, under the root of the balls and not under this ball, so it
        // stays where the ball set off.
        if (BulletResourceBaseController* m = muzzleResource.get()) m->transform()->set_position(position());
    }
    if (hum->second) secondLoopSE.Play(*hum->second);
}

// Can be called repeatedly: an empty reference is skipped, so release after a team skill does no
// harm.
void SpecialBallWayController::StopHum() {
    secondLoopSE.Stop();
    ClearResource(muzzleResource);
}

void SpecialBallWayController::Release() {
    SpecialBallController::Release();
    StopHum();
}

void SpecialBallWayController::OnStartTeamSkill() {
    SpecialBallController::OnStartTeamSkill();
    StopHum();
}

void SpecialBallWayController::OnStartBulletTime() {
    SpecialBallController::OnStartBulletTime();
    StopHum();
}

// The base call ends the move's time first, then the change to a normal ball begins.
void SpecialBallWayController::ReturnNormalBall() {
    SpecialBallController::ReturnNormalBall();
    DestorySpecialBall();
}

bool SpecialBallWayController::InPlay() const { return BulletKindSupport::InPlay(*this); }

// Passing BulletParameter gives the bullet this ball's guid, which is how OwnBullets finds it
// later. Without a bullet manager nothing is fired.
void SpecialBallWayController::FireBullet(int32_t skill, const Engine::Vector3& at, const Engine::Vector3& rotation) {
    if (BulletManager* bullets = BulletManager::Of(sceneObject()->world())) {
        bullets->CreateBullet(static_cast<PlayerSkillID>(skill), 0, at, rotation, &BulletParameter);
    }
}

}  // namespace Ovani
