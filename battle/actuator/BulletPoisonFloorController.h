#pragma once
// The poison floor a special ball leaves on its way: it stays where it was put, unturned, and hits
// every enemy on it once per hit interval for its lifetime; then, or as soon as the battle leaves
// play, it shrinks away once.
#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/LaserVisuals.h"
#include "battle/field/TimeUtility.h"

namespace Ovani {

class BulletPoisonFloorController final : public BulletBaseController {
public:
    // The skill's table names no kind of its own for it; 460 is free among the field objects.
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(460);
    float disappearDuration = 1.0f;
    Engine::Vector3 initialPosition;
    LaserVisuals::Visual floorResource;

    bool IsShrinking() const { return disappearTimer_ != nullptr; }
    // Shrinks once over disappearDuration, then leaves.
    void DisAppear() override;
    void Release() override;
    void InitResource() override;
    void UpdateObject(float deltaTime) override;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void InitAttack() override;
    void UpdateAttack(float deltaTime) override;

private:
    TimeUtility::Routine disappearTimer_;
    bool placed_ = false;
};

}  // namespace Ovani
