#pragma once
// The two single-object beams. The straight laser is a capsule that opens in a few hundredths of
// a second to its width and length on an eased curve, shines for a second and closes. The line
// beam (the one-way laser) shows its visuals, shines for a second and ends; its hit zone is its
// template's.
#include <cstdint>
#include <vector>

#include "battle/actuator/BulletBaseController.h"
#include "framework/TimeController.h"

namespace Engine {
class CapsuleCollider;
}

namespace Ovani {

// What the two beams share: the power they start with, their second of shining and the second
// request of their destruction as they leave.
class BulletBeamBaseController : public BulletBaseController {
public:
    // Replaced by the record's attack power when it has one.
    static constexpr int32_t kBeamPower = 10;
    Framework::Utility::TimeController attackTimeController;

    Engine::CapsuleCollider* BeamCollider() const;

    void Awake() override;
    void Start() override;
    void Appear() override;

protected:
    virtual void Setup(float attackTime);
    void UpdateAttack(float deltaTime) override;
    void UpdateDisAppear(float deltaTime) override;
    static Engine::SceneObject* BuildBeam(Engine::Scene& scene, const char* name);
};

class BulletLaserController final : public BulletBeamBaseController {
public:
    float maxWidth = 10.0f, maxLength = 100.0f;
    float startWidth = 0.0f, endWidth = 5.0f, currentWidth = 0.0f;
    float startLength = 0.0f, endLength = 100.0f, currentLength = 0.0f;
    // The width at which the visuals have scale 1.
    float particleScale = 10.0f;
    Engine::Ref<Engine::SceneObject> rootParticleSystem;
    Framework::Utility::TimeController lengthTimeController, widthTimeController;

    void UpdateWidth(float deltaTime);
    void DisableEffect();

    void Appear() override;
    void DisAppear() override;

    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void Setup(float attackTime) override;
    void UpdateAppear(float deltaTime) override;
    void UpdateDisAppear(float deltaTime) override;

private:
    void UpdateLength(float rate);
};

class BulletLineBeamController final : public BulletBeamBaseController {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> rootParticleSystems;

    void DisableEffect();
    void DisAppear() override;

    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void Setup(float attackTime) override;
    void UpdateAppear(float deltaTime) override;
};

}  // namespace Ovani
