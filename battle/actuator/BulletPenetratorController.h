#pragma once
// The penetrator: a shot that flies straight ahead through enemies for its move time. Its
// actuator fires them already spread in yaw; given a target it turns to look at it first.
#include "battle/actuator/BulletBaseController.h"
#include "framework/TimeController.h"
#include "net/ports/StagePorts.h"

namespace Ovani {

class BulletPenetratorController final : public BulletBaseController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(41);
    static constexpr EffectID kTrail = static_cast<EffectID>(26);  // BulletPenetrator

    Network::Ports::IEffectItem* effect = nullptr;
    Framework::Utility::TimeController flightTimer;

    void Move(Engine::Transform* target) override;
    void Initialize() override;
    void Release() override;
    void OnDestroy() override;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitMove() override;
    void UpdateMove(float deltaTime) override;

private:
    void DropEffect();
};

}  // namespace Ovani
