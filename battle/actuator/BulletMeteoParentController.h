#pragma once
// The meteor shower of the meteor ball: it rises from the player's character, opens the target
// area and takes the turn player's taps (in a room, automatic ones once the time to tap has run
// out) as the points its meteors fall on, one meteor per accepted tap; when every meteor has its
// point they fall a quarter second apart, and the shower leaves once they are all gone.
#include <cstdint>
#include <vector>

#include "battle/actuator/BulletParentBaseController.h"
#include "battle/actuator/BulletTouchTaker.h"
#include "battle/actuator/LaserVisuals.h"
#include "battle/field/TimeUtility.h"

namespace Ovani {

class BulletMeteoChildController;

class BulletMeteoParentController final : public BulletParentBaseController, public BulletTouchTaker {
public:
    float appearDuration = 0.5f;
    float launchDuration = 1.0f;
    Engine::Vector3 fallStartPosition;
    float targetingDuration = 0.15f;
    float fallInterval = 0.25f;
    float remindInterval = 10.0f;
    float disappearDuration = 1.0f;
    float rangeSideStartPosition = -6.0f, rangeSideEndPosition = 6.0f;
    float rangeDepthStartPosition = -2.0f, rangeDepthEndPosition = 16.0f;
    bool isTimeout = false;
    // Targets accepted so far.
    int32_t targetIndex = 0;
    LaserVisuals::Visual appearResource, muzzleResource, bodyResource, rangeResource;

    // The special move's first parameter: how many meteors fall.
    int32_t FallCount() const { return fallCount_; }
    Children<BulletMeteoChildController> MeteoList() const;
    // The taps taken so far that are still to be accepted or were accepted, in order.
    const std::vector<Engine::Vector3>& TouchPositions() const { return touches_; }
    bool IsInRange(const Engine::Vector3& p) const;

    // Taps while the target area is open and meteors are left to aim.
    Want WantsTouch() const override;
    void TakeTouch(const Engine::Vector3& position) override;

    void InitResource() override;
    void Attack() override;
    void DisAppear() override;
    void Release() override;

    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;
    void UpdateAttack(float deltaTime) override;

private:
    void LaunchMeteo();
    void SetTarget();
    void ResetTouchReception();
    void FireMeteo();
    void ReplaceTimer(TimeUtility::Routine& slot, TimeUtility::Routine next);
    void SetTouchEnabled(bool enabled);

    int32_t fallCount_ = 0;
    Engine::Vector3 explosionScale_;
    bool receiving_ = false, fired_ = false;
    std::vector<Engine::Vector3> touches_;
    TimeUtility::Routine appearTimer_, touchReceptionTimer_, disappearTimer_;
};

}  // namespace Ovani
