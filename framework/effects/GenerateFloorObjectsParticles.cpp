#include "framework/effects/GenerateFloorObjectsParticles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Debug.h"
#include "engine/Mathf.h"
#include "engine/SceneObject.h"

namespace Effect::InGame {

using Engine::Vector3;

VfxObject::VfxObject(Engine::SceneObject* obj, const std::vector<int>& counts) : Object(obj) {
    int total = 0;
    for (int c : counts) total += c;
    if (auto* ps = obj ? obj->GetComponent<Engine::ParticleSystem>() : nullptr) {
        ps->main.maxParticles = total;
        ps->emission.rateOverTime = static_cast<float>(total);
    }
    GetParticles();
}

void VfxObject::GetParticles() {
    Engine::SceneObject* obj = Object.get();
    Ps = obj ? obj->GetComponent<Engine::ParticleSystem>() : nullptr;
    Count = Ps ? Ps->main.maxParticles : 0;
    Particles.assign(Count > 0 ? static_cast<size_t>(Count) : 0, Engine::Particle());
}

void VfxObject::Stop() {
    if (Engine::ParticleSystem* ps = Ps.get()) ps->Stop(Engine::ParticleSystemStopBehavior::StopEmitting);
}

std::vector<Vector3> VfxObject::SquareCalc(int ucnt) {
    const int n = ucnt / 4;
    const float a = static_cast<float>(n) * 0.5f;
    std::vector<Vector3> points;
    for (int j : {0, n})
        for (int i = 0; i < n; ++i) points.emplace_back(static_cast<float>(i) - a, 0.0f, static_cast<float>(j) - a);
    for (int j : {0, n})
        for (int i = 0; i < n; ++i) points.emplace_back(static_cast<float>(j) - a, 0.0f, static_cast<float>(i) - a);
    return points;
}

std::vector<Vector3> VfxObject::CircleCalc(int ucnt) {
    std::vector<Vector3> points;
    if (ucnt <= 0) return points;
    const int r = ucnt / 2;
    float angle = 0.0f;
    for (int i = 0; i < ucnt; ++i) {
        angle += 360.0f / static_cast<float>(ucnt);
        const double rad = static_cast<double>(angle) * (std::numbers::pi / 180.0);
        points.emplace_back(static_cast<float>(std::cos(rad) * r), 0.0f, static_cast<float>(std::sin(rad) * r));
    }
    return points;
}

std::vector<Vector3> VfxObject::LineCalc(int /*ucnt*/, float length, float split) {
    std::vector<Vector3> points;
    const float steps = length / split;
    if (split == 0.0f || !std::isfinite(steps)) {
        // A zero gap would ask for endless points along the line.
        Engine::Debug::LogWarning("GenerateFloorObjectsParticles: the gap of a line must not be zero; no points.");
        return points;
    }
    const int m = Engine::Mathf::RoundToInt(steps);
    for (int k = 0; k < m; ++k) points.emplace_back(0.0f, 0.0f, static_cast<float>(k) * split);
    return points;
}

std::vector<Vector3> VfxObject::SpiralCalc(int itemCount, float length, int dem, float gap) {
    std::vector<Vector3> points;
    if (itemCount <= 0 || dem < 0 || dem > 2) return points;
    const float step = length / static_cast<float>(itemCount);
    for (int k = 0; k < itemCount; ++k) {
        const float radius = 5.0f * std::sin(static_cast<float>(k) * gap);
        const float theta =
            static_cast<float>(k) / static_cast<float>(itemCount) * (Engine::Mathf::PI * 2.0f) * 6.0f;
        const float h = static_cast<float>(k + 2) * step;
        const float a = radius * std::sin(theta);
        const float b = radius * std::cos(theta);
        if (dem == 2) points.emplace_back(a, b, h);
        else if (dem == 1) points.emplace_back(a, h, b);
        else points.emplace_back(h, a, b);
    }
    return points;
}

void VfxObject::CreateLine(const std::vector<int>& counts, int kind, float length, float split, int axis) {
    std::vector<Vector3> points;
    for (int c : counts) {
        std::vector<Vector3> figure;
        switch (kind) {
            case 0: figure = SquareCalc(c); break;
            case 1: figure = CircleCalc(c); break;
            case 2: figure = LineCalc(c, length, split); break;
            case 3: figure = SpiralCalc(c, length, axis, split); break;
            default: break;
        }
        points.insert(points.end(), figure.begin(), figure.end());
    }
    Engine::ParticleSystem* ps = Ps.get();
    if (!ps) return;
    ps->GetParticles(Particles);
    const size_t n = std::min(points.size(), Particles.size());
    for (size_t k = 0; k < n; ++k) Particles[k].position = points[k];
    if (n >= 1) ps->SetParticles(Particles, static_cast<int>(n));
}

void GenerateFloorObjectsParticles::Awake() { vfx = VfxObject(Obj.get(), RunningCount); }

void GenerateFloorObjectsParticles::Update() { vfx.CreateLine(RunningCount, Kind, zLength, Gap, Axis); }

}  // namespace Effect::InGame
