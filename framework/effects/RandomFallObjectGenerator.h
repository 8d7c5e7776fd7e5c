#pragma once
// A steady shower of falling objects: each template is cloned a fixed number of times; every
// clone appears after a staggered delay at a random point of a box around its template, drifts
// down to the floor while turning, fades in near the top and out near the floor or at the end
// of its life, and respawns at its start point.
#include <memory>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/scene/Component.h"
#include "engine/render/Material.h"
#include "engine/loop/Task.h"
#include "engine/math/Vector.h"
#include "framework/effects/EffectRoutine.h"

namespace Effect::InGame {

class InstanceObject {
public:
    Engine::Ref<Engine::SceneObject> Instance;
    float StartTime = 0;
    Engine::Vector3 StartPosition, EndPosition;
    float EndTime = 0;
    Engine::Vector3 StartAngle, EndAngle;
    Engine::Vector3 StartScale;
    float Interval = 0;
    float Index = 0;
    Engine::Vector3 RotaionRange;
    Engine::Vector2 ScaleCoeffRange;
    float RespawnSplit = 0, AlphaSplit = 0, ScaleBaseCoeff = 0, FloorHeight = 0;
    std::shared_ptr<Engine::Material> mat;
    Engine::Vector3 currentPosition, currentRotation;
    float currentAlpha = 0;
    bool startFlag = true;

    void MoveObject();
    void Reset();
    void GetShader();
    // Descendants in depth-first order, leaving out (but passing through) particle-system nodes.
    static void GetChildren(Engine::SceneObject* obj, std::vector<Engine::SceneObject*>& allChildren);
    float TimeProgressRate(float adjust) const;
    void DestroyInstance();
};

class FallObjects {
public:
    std::vector<InstanceObject> Instances;
    float GlobalEndTime = 10;
    int InstanceMax = 30;
    float Interval = 0.2f;
    Engine::Vector3 RangeEnd{20, 5, 10};
    Engine::Vector3 RotationMax;
    Engine::Vector2 ScaleCoeffMinMax;
    float ScaleBaseCoeff = 0, RespawnSplit = 0, AlphaSplit = 0, FloorHeight = 0;

    void InitializeInstance(const std::vector<Engine::Ref<Engine::SceneObject>>& templates);
    void CreateInstance(Engine::SceneObject* source);
    static Engine::Vector3 CreateRandomPosition(const Engine::Vector3& rangeStart, const Engine::Vector3& rangeEnd);
    void Initializer();
};

class RandomFallObjectGenerator : public Engine::Component, public Ovani::EffectRoutine {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> targetTemplates;
    int instanceMax = 30;
    float lifeTime = 10;
    float interval = 0.2f;
    Engine::Vector3 range{20, 5, 10};
    Engine::Vector3 rotateMax{10, 180, 10};
    float scaleBaseCoeff = 1;
    Engine::Vector2 scaleCoeffMinMax{0.5f, 1};
    float reSpawnTimingSpliter = 10;
    float easeInOutTimingSpliter = 6;
    float floorHeight = 0;
    int loopLimit = 0;

    std::unique_ptr<FallObjects> fallObject;
    int loopCount = 0;

    void ReStart();
    void ReCreate();
    void Stop();
    void DestroyInstances();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    std::unique_ptr<Engine::Component> Clone(Engine::CloneContext& ctx) const override;
    OVANI_REFS(RandomFallObjectGenerator, targetTemplates)

private:
    void CreateFallObject();
    void StartTasks();
    Engine::Task<void> Tasks(Engine::CancellationToken token);
};

}  // namespace Effect::InGame
