#pragma once
// Lays the particles of a particle system out on the floor every frame: the outline of a square,
// a circle, a line along z or a swelling spiral, one particle per point.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/render/ParticleSystem.h"
#include "engine/math/Vector.h"

namespace Effect::InGame {

class VfxObject {
public:
    VfxObject() = default;
    // Sizes the system for the sum of the counts: that many particles at most, emitted per second.
    VfxObject(Engine::SceneObject* obj, const std::vector<int>& counts);

    void GetParticles();
    void CreateLine(const std::vector<int>& counts, int kind, float length, float split, int axis);
    void Stop();

    static std::vector<Engine::Vector3> SquareCalc(int ucnt);
    static std::vector<Engine::Vector3> CircleCalc(int ucnt);
    static std::vector<Engine::Vector3> LineCalc(int ucnt, float length, float split);
    static std::vector<Engine::Vector3> SpiralCalc(int itemCount, float length, int dem, float gap);

    Engine::Ref<Engine::SceneObject> Object;
    Engine::Ref<Engine::ParticleSystem> Ps;
    int Count = 0;
    std::vector<Engine::Particle> Particles;

private:
    static void AppendSquare(std::vector<Engine::Vector3>& out, int ucnt, size_t cap);
    static void AppendCircle(std::vector<Engine::Vector3>& out, int ucnt, size_t cap);
    static void AppendLine(std::vector<Engine::Vector3>& out, float length, float split, size_t cap);
    static void AppendSpiral(std::vector<Engine::Vector3>& out, int itemCount, float length, int dem, float gap,
                             size_t cap);

    std::vector<Engine::Vector3> points_;  // reused every frame
    bool warnedLineGap_ = false;
};

class GenerateFloorObjectsParticles : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> Obj;
    std::vector<int> RunningCount;
    int Kind = 0;
    float zLength = 0.0f;
    float Gap = 0.0f;
    int Axis = 0;

    VfxObject vfx;

    void Awake() override;
    void Update() override;
    OVANI_REFS(GenerateFloorObjectsParticles, Obj, vfx.Object, vfx.Ps)
};

}  // namespace Effect::InGame
