#pragma once
// The circle laser: a muzzle above the skill's point tilts a beam down to a circle around it and
// sweeps it once round, leaving marks evenly spaced on the circle; when the sweep ends every mark
// bursts, and each burst hits the enemies on it for a second.
#include <cstdint>
#include <vector>

#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/LaserVisuals.h"

namespace Ovani {

class BulletCircleLaserParentController final : public BulletBaseController {
public:
    float appearDuration = 0.1f;
    float muzzleHeight = 2.0f;
    float landingDuration = 1.0f;

    float muzzleAngleX = 0.0f;
    float angleThreshold = 0.0f;
    float landingInterval = 0.0f;
    LaserVisuals::Visual muzzleResource, bodyResource;
    std::vector<LaserVisuals::Visual> landingResourceList;

    float CircleRadius() const;
    int32_t LandingCount() const;
    // Where the marks are, on the circle, from the parent.
    const std::vector<Engine::Vector3>& MarkPositions() const { return marks_; }
    // The beam's length as it reaches down (0 until it starts).
    float BeamLength() const { return beamLength_; }
    // The degrees between marks: a full turn over the count, and one mark (at yaw 0) for a
    // count below one.
    static float Interval(int32_t landingCount);
    // The point of a circle of radius `r` at yaw `a` degrees (from the forward axis to the right).
    static Engine::Vector3 MarkPosition(float r, float a);

    void InitResource() override;
    void Attack() override;
    void Release() override;

    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void InitAttack() override;

private:
    void StopLoop();
    // Turns the looping of a mark's effect on or off (a mark without a visual is skipped).
    void SetMarkLoop(const LaserVisuals::Visual& mark, bool isLoop);
    std::vector<Engine::Vector3> marks_;
    float beamLength_ = 0.0f;
    uint64_t laserLoopSE_ = 0;
    bool sweeping_ = false;
};

class BulletCircleLaserChildController final : public BulletBaseController {
public:
    float disappearDuration = 1.0f;
    LaserVisuals::Visual explosionResource;

    void InitResource() override;
    void DisAppear() override;
    void Release() override;

    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void InitAttack() override;

private:
    bool leaving_ = false;
};

}  // namespace Ovani
