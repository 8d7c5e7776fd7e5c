/*
 * Places the particles of a particle system along squares, circles, lines or spirals. Awake sizes
 * the system and a particle buffer from the configured counts; each Update then rebuilds the
 * figure's points, reads the live particles into the buffer, overwrites their positions and hands
 * them back. The buffer size is the upper limit for the points of all figures together. The Calc
 * functions build the same figures as complete lists without that limit.
 */
#include "framework/effects/GenerateFloorObjectsParticles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"

namespace Effect::InGame {

using Engine::Vector3;

VfxObject::VfxObject(Engine::SceneObject* obj, const std::vector<int>& counts) : Object(obj) {
    int total = 0;
    for (int c : counts) total += c;
    if (auto* ps = obj ? obj->GetComponent<Engine::ParticleSystem>() : nullptr) {
        // Must be set before GetParticles below, which reads maxParticles back to size the buffer:
        // counts of 40 and 80 give 120.
        ps->main.maxParticles = total;
        ps->emission.rateOverTime = static_cast<float>(total);
    }
    GetParticles();
}

void VfxObject::GetParticles() {
    Engine::SceneObject* obj = Object.get();
    Ps = obj ? obj->GetComponent<Engine::ParticleSystem>() : nullptr;
    Count = Ps ? Ps->main.maxParticles : 0;
    // Without a particle system the buffer is empty, which makes the cap in CreateLine 0, so no
    // points are built.
    Particles.assign(Count > 0 ? static_cast<size_t>(Count) : 0, Engine::Particle());
}

void VfxObject::Stop() {
    if (Engine::ParticleSystem* ps = Ps.get()) ps->Stop(Engine::ParticleSystemStopBehavior::StopEmitting);
}

namespace {
constexpr size_t kNoLimit = std::numeric_limits<size_t>::max();
// A line needs a gap that divides its length into a finite number of steps.
bool LineHasSteps(float length, float split) { return split != 0.0f && std::isfinite(length / split); }
}  // namespace

// The figures append to a list that never grows past `cap` points: points beyond the particle
// buffer would get no particle anyway, and a content setting asking for millions of points must
// not allocate them every frame.

void VfxObject::AppendSquare(std::vector<Vector3>& out, int ucnt, size_t cap) {
    // Integer division drops the remainder: 8 and 10 both give n = 2 and a = 1, four runs of two
    // points one unit apart. Counts below 4 give no points.
    const int n = ucnt / 4;
    const float a = static_cast<float>(n) * 0.5f;
    for (int j : {0, n})
        for (int i = 0; i < n && out.size() < cap; ++i)
            out.emplace_back(static_cast<float>(i) - a, 0.0f, static_cast<float>(j) - a);
    for (int j : {0, n})
        for (int i = 0; i < n && out.size() < cap; ++i)
            out.emplace_back(static_cast<float>(j) - a, 0.0f, static_cast<float>(i) - a);
}

void VfxObject::AppendCircle(std::vector<Vector3>& out, int ucnt, size_t cap) {
    if (ucnt <= 0) return;
    // The radius grows with the count, which keeps the spacing of large circles nearly constant.
    const int r = ucnt / 2;
    float angle = 0.0f;
    for (int i = 0; i < ucnt && out.size() < cap; ++i) {
        // Advanced before use, so a count of 4 gives radius 2 and points at 90, 180, 270 and 360
        // degrees.
        angle += 360.0f / static_cast<float>(ucnt);
        const double rad = static_cast<double>(angle) * (std::numbers::pi / 180.0);
        out.emplace_back(static_cast<float>(std::cos(rad) * r), 0.0f, static_cast<float>(std::sin(rad) * r));
    }
}

void VfxObject::AppendLine(std::vector<Vector3>& out, float length, float split, size_t cap) {
    if (!LineHasSteps(length, split)) return;
    // Length 10 with a gap of 3 rounds 3.33 to 3 points, at z = 0, 3 and 6. A length and gap of
    // opposite sign give a negative m and no points.
    const int m = Engine::Mathf::RoundToInt(length / split);
    for (int k = 0; k < m && out.size() < cap; ++k) out.emplace_back(0.0f, 0.0f, static_cast<float>(k) * split);
}

void VfxObject::AppendSpiral(std::vector<Vector3>& out, int itemCount, float length, int dem, float gap, size_t cap) {
    if (itemCount <= 0 || dem < 0 || dem > 2) return;
    const float step = length / static_cast<float>(itemCount);
    for (int k = 0; k < itemCount && out.size() < cap; ++k) {
        // The radius swings between -5 and 5 as k * gap grows, while theta makes six turns over
        // the whole item count.
        const float radius = 5.0f * std::sin(static_cast<float>(k) * gap);
        const float theta =
            static_cast<float>(k) / static_cast<float>(itemCount) * (Engine::Mathf::PI * 2.0f) * 6.0f;
        // Length 10 with 5 items gives a step of 2 and heights from 4 to 12.
        const float h = static_cast<float>(k + 2) * step;
        const float a = radius * std::sin(theta);
        const float b = radius * std::cos(theta);
        // dem picks the axis the spiral runs along: 0 is x, 1 is y, 2 is z.
        if (dem == 2) out.emplace_back(a, b, h);
        else if (dem == 1) out.emplace_back(a, h, b);
        else out.emplace_back(h, a, b);
    }
}

std::vector<Vector3> VfxObject::SquareCalc(int ucnt) {
    std::vector<Vector3> points;
    AppendSquare(points, ucnt, kNoLimit);
    return points;
}

std::vector<Vector3> VfxObject::CircleCalc(int ucnt) {
    std::vector<Vector3> points;
    AppendCircle(points, ucnt, kNoLimit);
    return points;
}

std::vector<Vector3> VfxObject::LineCalc(int /*ucnt*/, float length, float split) {
    std::vector<Vector3> points;
    if (!LineHasSteps(length, split)) {
        // A zero gap would ask for endless points along the line.
        Engine::Debug::LogWarning("GenerateFloorObjectsParticles: the gap of a line must not be zero; no points.");
        return points;
    }
    AppendLine(points, length, split, kNoLimit);
    return points;
}

std::vector<Vector3> VfxObject::SpiralCalc(int itemCount, float length, int dem, float gap) {
    std::vector<Vector3> points;
    AppendSpiral(points, itemCount, length, dem, gap, kNoLimit);
    return points;
}

void VfxObject::CreateLine(const std::vector<int>& counts, int kind, float length, float split, int axis) {
    // Every element of the counts is one more figure; the figures only place particles the buffer has.
    const size_t cap = Particles.size();
    // Clearing keeps the capacity, so the list can be refilled every frame without allocating
    // again.
    points_.clear();
    if (kind == 2 && !LineHasSteps(length, split)) {
        // CreateLine runs every frame, so the flag limits the warning to one per VfxObject;
        // LineCalc warns on each call.
        if (!warnedLineGap_)
            Engine::Debug::LogWarning("GenerateFloorObjectsParticles: the gap of a line must not be zero; no points.");
        warnedLineGap_ = true;
    } else {
        for (int c : counts) {
            if (points_.size() >= cap) break;
            switch (kind) {
                case 0: AppendSquare(points_, c, cap); break;
                case 1: AppendCircle(points_, c, cap); break;
                // The count is not used for a line: each element of counts adds the same line
                // again.
                case 2: AppendLine(points_, length, split, cap); break;
                // For a spiral, split serves as the gap that drives the radius.
                case 3: AppendSpiral(points_, c, length, axis, split, cap); break;
                default: break;
            }
        }
    }
    Engine::ParticleSystem* ps = Ps.get();
    if (!ps) return;
    // Read first so that the particles keep their other live values; only the position is replaced
    // below.
    ps->GetParticles(Particles);
    const size_t n = std::min(points_.size(), Particles.size());
    for (size_t k = 0; k < n; ++k) Particles[k].position = points_[k];
    // With no points the system is left untouched instead of being handed zero particles.
    if (n >= 1) ps->SetParticles(Particles, static_cast<int>(n));
}

// The buffer is sized from the counts at this moment. Update passes the current counts, but
// raising them later does not enlarge the buffer: figures past its size are cut off.
void GenerateFloorObjectsParticles::Awake() { vfx = VfxObject(Obj.get(), RunningCount); }

void GenerateFloorObjectsParticles::Update() { vfx.CreateLine(RunningCount, Kind, zLength, Gap, Axis); }

}  // namespace Effect::InGame
