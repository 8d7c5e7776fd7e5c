/*
 * Holds the settings and the running state of the three effects side by side: the settings are
 * public fields, and Awake, Start and the steps work out the rest from them.
 */
#pragma once
// Growth of objects from a tenth of their scale, particles held on a turning ring, and an object
// circling on a randomised path while its height follows a sine table.
#include <memory>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/scene/Component.h"
#include "engine/render/ParticleSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/loop/Task.h"
#include "engine/math/Vector.h"
#include "framework/effects/EffectRoutine.h"
#include "framework/effects/EffectTick.h"

namespace Effect::InGame {

// One growing object with its own clock and scale, stepped by the routine of GraduallyGrows.
class GrowTarget {
public:
    // InitialScale still has its default here, so the owner must call Reset again once it has set
    // the real one.
    GrowTarget() { Reset(); }
    void Reset();
    // True while still growing.
    bool ScaleGrows();
    float TimeProgressRate() const;

    Engine::Ref<Engine::SceneObject> Obj;
    Engine::Vector3 InitialScale;
    float TargetTime = 0;
    // The object's scale is written from this value, so a scale set elsewhere is lost at the next
    // step.
    Engine::Vector3 growScale;
    float startTime = 0;
};

class GraduallyGrows : public Engine::Component, public Ovani::EffectRoutine {
public:
    float second = 1;
    std::vector<Engine::Ref<Engine::SceneObject>> targetObjects;
    // Built from targetObjects in Awake; later changes to that list do not reach it.
    std::vector<GrowTarget> tObj;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    std::unique_ptr<Engine::Component> Clone(Engine::CloneContext& ctx) const override;
    OVANI_REFS(GraduallyGrows, targetObjects)

private:
    Engine::Task<void> Tasks(Engine::CancellationToken token);
};

class ParticleSpiralMove : public Engine::Component {
public:
    float speed = 1;
    float radius = 2;
    Engine::Vector3 targetPosition{0, 3, 0};
    // Degrees between neighbouring particles, worked out again at each step from the length of
    // particles.
    float split = 0;
    Engine::Vector3 defPosition;
    float intervalSeconds = 0.016666668f;
    Engine::Ref<Engine::ParticleSystem> ps;
    // Its length is the system's maximum, not the number alive.
    std::vector<Engine::Particle> particles;

    void Start() override;
    void OnEnable() override;
    void CreatePs();
    void MoveMain();
    Engine::Vector3 MvCircle(float height, int i) const;
    static Engine::Quaternion MvDirection(const Engine::Vector3& a, const Engine::Vector3& b);
    std::unique_ptr<Engine::Component> Clone(Engine::CloneContext& ctx) const override;

private:
    Ovani::EffectTick tick_;
    bool warned_ = false;
};

class RandomAggregation : public Engine::Component {
public:
    struct MoveLineAnime {
        static constexpr float _RADIAN = 0.017453292f;
        static std::vector<float> GetBrake(int frame, float distance, float arc, float speed);
        static std::vector<float> GetAccel(int frame, float distance, float arc, float speed);
    };

    float speed = 1;
    float speedRandomMin = 0, speedRandomMax = 1;
    float radiusRandomMin = 0, radiusRandomMax = 1;
    float yDistanceRandomMin = 0, ydistanceRandomMax = 1;
    // Start adds a drawn offset to this value, as it does to speed and yDistance.
    float radius = 2;
    float yDistance = 100;
    float ySpeed = 0.2f;
    float yArc = 360;
    int lineFrame = 120;
    float intervalSeconds = 0.016666668f;
    float speedRandom = 0, radiusRandom = 0, yDistanceRandom = 0;
    std::vector<float> yPosition;
    // Stays between 1 and the last entry once the object moves; 0 is the state before the first
    // step.
    int yIndex = 0;
    Engine::Vector3 defPosition;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void MoveMain();
    Engine::Vector3 MvCircle(const Engine::Vector3& pos) const;
    void MvPosition(int pos);

private:
    bool subscribed_ = false;
    bool passedOnce_ = false;
    // Has a meaning only once passedOnce_ is set.
    double lastPass_ = 0.0;
    bool warned_ = false;
};

}  // namespace Effect::InGame
