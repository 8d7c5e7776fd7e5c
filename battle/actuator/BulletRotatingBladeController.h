#pragma once
// The rotating blade: a hub at the skill's position and a set of blades spread evenly around it.
// Each blade is a box-shaped hit zone pivoting at the hub; it grows out, turns a fixed angle every
// frame and is cut short, every frame, by the first enemy that stops bullets or else the first
// wall in its way. The hub waits for its own blades, spins them for the skill's time and then
// tells each of them to shrink away.
//
// The hub counts and ends only its own blades (they carry its Guid in their record), so two blade
// skills alive at once each attack and end with their own set.
#include <cstdint>
#include <vector>

#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/BulletParentBaseController.h"
#include "battle/actuator/LaserVisuals.h"

namespace Engine {
class BoxCollider;
}

namespace Ovani {

class BulletRotatingBladeChildController;

class BulletRotatingBladeParentController final : public BulletParentBaseController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(145);

    LaserVisuals::Visual muzzleResource;

    // The skill effect's `Param1` holds the count in thousandths.
    int32_t BladeCount() const;
    // This hub's live blades, in the order they became its children.
    Children<BulletRotatingBladeChildController> BladeList() const;
    int32_t AliveCount() const { return ChildCount(); }

    void Release() override;
    void InitResource() override;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;
    void InitAttack() override;
};

class BulletRotatingBladeChildController final : public BulletBaseController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(271);
    // How far a blade looks for what cuts it short.
    static constexpr float kReach = 100.0f;

    float appearDuration = 0.3f;
    float maxBladeThickness = 2.0f;
    float disappearDuration = 0.1f;
    // Degrees per frame, not per second: the turn follows each client's frame rate, so the
    // damage a blade deals follows the turn client's. Kept as the game has always spun them.
    float rotatingSpeed = 10.0f;
    LaserVisuals::Visual bodyResource;
    LaserVisuals::Visual landingResource;
    uint64_t rotatingLoopSE = 0;

    // The skill effect's `Param2` in units.
    float MaxBladeLength() const;
    Engine::BoxCollider* BladeCollider() const;
    // Shapes the blade to at most `bladeLength`, cut at what stands in its way this frame.
    void SetBlade(float bladeLength, float bladeThickness);
    // The length the last SetBlade gave the blade.
    float bladeLength() const { return bladeLength_; }

    // Shrinks over `disappearDuration`, then leaves; asked again while shrinking, it goes on.
    void DisAppear() override;
    void Release() override;
    void InitResource() override;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void InitAttack() override;
    void UpdateAttack(float deltaTime) override;

private:
    float bladeLength_ = 0.0f;
    bool shrinking_ = false;
};

}  // namespace Ovani
