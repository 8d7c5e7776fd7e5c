#pragma once
// The satellites: a ring of bullets around a ball. The parent rides on the ball (the ball is its
// parent object and holds it among its children) and turns; its children sit on a circle around
// it and hit the enemies they touch, until the skill's time runs out (counted at the balls' slow
// rate, and only in play) or the ball is gone. While they turn, the skill is registered on the
// ball as a ball skill with its remaining time. Several rings on one ball are spread evenly and
// only the first turns by itself, the others with it.
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/LaserVisuals.h"
#include "battle/field/PooledRef.h"
#include "engine/math/Vector.h"
#include "framework/TimeController.h"

namespace Ovani {

class BallBaseController;

class BulletSatelliteParentController final : public BulletBaseController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(140);

    int32_t childCount = 4;
    int32_t addedChildCount = 0;
    Framework::Utility::TimeController appearTimer;
    // None once expired.
    std::optional<Framework::Utility::TimeController> attackTimer;
    // The ball it rides on, and that ball's kind: a ball that left and whose body came back as
    // another ball within the frame reads null, and its kind still says whether it was special.
    PooledRef<BallBaseController> parentBall;
    ObjectID parentBallKind = ObjectID::Invalid;
    bool hasParent = false;
    bool isAddSkill = false;
    int32_t addSkillIndex = 0;
    std::vector<BulletSatelliteParentController*> satteliteLists;
    int32_t parentIndex = 0;
    uint64_t satelliteLoopSE = 0;

    int32_t AddedChildCount() const { return addedChildCount; }
    void AddSkill();
    void UpdateParam(float leftTime);
    void UpdateRotaiton();
    void DestroyAll();

    void AddChild(ObjectBaseController* child) override;
    void SetParentObject(ObjectBaseController* parent) override;
    void OnStartTeamSkill() override;
    void OnStartBulletTime() override;
    void LateUpdateObject(float deltaTime) override;
    void Release() override;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;
    void UpdateAttack(float deltaTime) override;

private:
    void RemoveBallSkill();
    void TakeBall(BallBaseController* ball);
};

class BulletSatelliteChildController final : public BulletBaseController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(141);

    Engine::Vector3 directionVec{1, 1, 1};
    Framework::Utility::TimeController appearTimer;
    LaserVisuals::Visual bodyResource;

    void Release() override;
    void InitResource() override;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;
};

}  // namespace Ovani
