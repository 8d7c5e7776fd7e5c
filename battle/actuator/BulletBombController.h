#pragma once
// The bomb (and the explosion kind that shares it): an explosion that swells from its start scale
// to the scale its record sets in half a second of game time, then vanishes. What it hits is the
// common bullet contact handling's.
#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/LaserVisuals.h"
#include "framework/TimeController.h"

namespace Ovani {

class BulletBombController final : public BulletBaseController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(37);
    static constexpr ObjectID kExplosionID = static_cast<ObjectID>(82);
    static constexpr float kSwellTime = 0.5f;

    Engine::Vector3 startScale{1, 1, 1};
    Engine::Vector3 maxScale{1, 1, 1};
    float baseScale = 1.0f;
    LaserVisuals::Visual resExplosion;
    Framework::Utility::TimeController swellTimer;

    // The scale the swell ends at, from the record's Scale.
    void SetBaseScale(float scale);
    void Initialize() override;
    void Release() override;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitMove() override;
    void UpdateMove(float deltaTime) override;
    void InitDisAppear() override;
};

}  // namespace Ovani
