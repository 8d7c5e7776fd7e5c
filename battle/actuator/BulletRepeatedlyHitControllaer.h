#pragma once
// The repeated-hit ball's fist on the enemy it pins. It deals nothing itself (the enemy's
// repeated damage does) and stays in its appearance while it lives, its visual switching from
// the appearance to the repeated blows at the enemy's first blow and to the finish, with a sound
// and a camera shake, as the enemy lands. It keeps the skill phase open while it lives.
#include "battle/actuator/BulletBaseController.h"

namespace Ovani {

class BallBaseController;

class BulletRepeatedlyHitControllaer : public BulletBaseController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(444);
    static constexpr ObjectID kBall = static_cast<ObjectID>(159);  // Ball_RepeatedlyHit
    static constexpr SoundID kFallSE = static_cast<SoundID>(30030);  // se_sp_fistball_fall

    float disappearDuration = 1.0f;
    float finishCameraShakeDuration = 0.1f, finishCameraShakeVelocity = 0.8f, finishCameraShakeInterval = 0.05f;
    float finishCameraShakeVelocityX = 0.0f, finishCameraShakeVelocityY = 0.0f, finishCameraShakeVelocityZ = 0.0f;
    float finishCameraInsideUnitRangeX = 1.0f, finishCameraInsideUnitRangeY = 0.0f, finishCameraInsideUnitRangeZ = 1.0f;
    BulletResourceBaseController* appearResource = nullptr;
    BulletResourceBaseController* repeatedlyResource = nullptr;
    BulletResourceBaseController* finishResource = nullptr;

    // The enemy's first blow: the repeated blows' visual replaces the appearance.
    void StartRepeatedlyHit();
    // The enemy's landing: the finish visual, its sound and shake.
    void FinishRepeatedlyHit();
    // Lingers disappearDuration once every enemy is gone, else leaves at once.
    void DisAppear() override;
    void InitResource() override;
    void Release() override;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;

private:
    void GiveBackVisuals();
    bool leaving_ = false;
};

}  // namespace Ovani
