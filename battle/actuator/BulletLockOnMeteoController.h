#pragma once
// The lock-on meteor: it picks its own targets among the enemies, announces their points to the
// room as touches (so every client aims at the turn player's choice), aims one meteor at each,
// lets them fall one after another and leaves a second after the last has landed.
#include <cstdint>
#include <vector>

#include "battle/actuator/BulletLockOn.h"
#include "battle/actuator/BulletParentBaseController.h"
#include "battle/actuator/BulletTouchTaker.h"
#include "battle/field/TimeUtility.h"

namespace Ovani {

class BulletMeteoChildController;

class BulletLockOnMeteoController final : public BulletParentBaseController, public BulletTouchTaker {
public:
    float targetingDuration = 0.5f;
    float fallInterval = 0.25f;
    // Where its meteors start to fall, from the bullet.
    Engine::Vector3 fallStartPosition;
    float disappearDuration = 1.0f;

    // The lists are in blocks kept for reuse: each battle's bodies are new.
    using Points = Engine::RecycledFrames::Vector<Engine::Vector3>;

    int32_t TargetCount() const { return targetCount_; }
    int32_t MaxTargetCount() const;
    // The targets' points as the room announced them, in order.
    const Points& TouchPositions() const { return touches_; }
    Children<BulletMeteoChildController> MeteoList() const;

    // Exactly the touches it announced.
    Want WantsTouch() const override;
    void TakeTouch(const Engine::Vector3& position) override;

    void InitResource() override;
    void DisAppear() override;

    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;
    void InitAttack() override;
    void UpdateAttack(float deltaTime) override;

private:
    void SetTarget();
    void AimMeteo();
    void FireMeteo();
    Engine::Vector3 ExplosionScale() const;

    int32_t targetCount_ = 0;
    Points touches_;
    // The targets' points it is still to announce (the turn player's pick).
    Points announced_, sending_;
    // The marks' full scale, taken as the aim starts.
    Engine::Vector3 aimScale_;
    // The last pick, kept so that the next appearance picks into its room.
    BulletLockOn::TargetPick pick_;
    TimeUtility::Routine targetingTimer_, disappearTimer_;
};

}  // namespace Ovani
