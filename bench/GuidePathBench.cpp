// One guide-path update of the aimed shot (50 sweeps of the ball's body through a field with two
// side walls and a few enemies, the wall bounces and the strip mesh) beside the floor: the same
// 50 bare Rigidbody::SweepTestAll calls along the same steps, with nothing built around them, in
// one run. ratio_ours_over_floor is our time over the floor's (goal: at most 1.3).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "battle/flow/ShotGuidePath.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

using Engine::Vector3;

struct GuideField {
    Engine::World world;
    Engine::World::Scope scope{world};
    Engine::Rigidbody* body = nullptr;

    GuideField() {
        world.Get<Engine::SceneManager>();
        auto* ball = Engine::SceneObject::Create("ball");
        ball->AddComponent<Engine::SphereCollider>()->radius = 0.2f;
        body = ball->AddComponent<Engine::Rigidbody>();
        for (float x : {-2.5f, 2.5f}) {
            auto* wall = Engine::SceneObject::Create("wall");
            wall->transform()->set_position({x, 0, 10});
            wall->AddComponent<Engine::BoxCollider>()->size = {1, 2, 40};
            wall->set_tag("Wall");
        }
        for (int i = 0; i < 12; ++i) {
            auto* enemy = Engine::SceneObject::Create("enemy");
            enemy->transform()->set_position({-1.5f + 0.25f * static_cast<float>(i), 0, 8.0f + static_cast<float>(i % 4)});
            enemy->AddComponent<Engine::SphereCollider>()->radius = 0.4f;
        }
    }
};

void BM_GuidePath_SideBySide(benchmark::State& state) {
    GuideField field;
    Ovani::Battle::ShotGuidePath guide;
    guide.settings.normalCount = 50;
    Ovani::Battle::ShotGuidePath::Aim aim;
    aim.angle = 30;
    aim.body = field.body;
    const auto path = guide.Simulated(aim);
    if (!path || path->size() != 51) {
        state.SkipWithError("the guide path was not simulated");
        return;
    }
    // The floor sweeps from the same points along the same directions.
    std::vector<Vector3> origins(path->begin(), path->end() - 1), directions;
    for (size_t i = 0; i + 1 < path->size(); ++i) directions.push_back(((*path)[i + 1] - (*path)[i]).normalized());
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, floorTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(guide.Simulated(aim));
        auto t1 = Clock::now();
        size_t hits = 0;
        for (size_t i = 0; i < origins.size(); ++i)
            hits += field.body->SweepTestAll(origins[i], directions[i], 0.5f, Engine::QueryTriggerInteraction::Collide)
                        .size();
        benchmark::DoNotOptimize(hits);
        auto t2 = Clock::now();
        oursTime += t1 - t0;
        floorTime += t2 - t1;
    }
    const double it = static_cast<double>(state.iterations());
    const double ours = std::chrono::duration<double>(oursTime).count();
    const double floor = std::chrono::duration<double>(floorTime).count();
    state.counters["ours_us"] = ours / it * 1e6;
    state.counters["floor_us"] = floor / it * 1e6;
    state.counters["ratio_ours_over_floor"] = floor > 0 ? ours / floor : 0;
}
BENCHMARK(BM_GuidePath_SideBySide)->Unit(benchmark::kMicrosecond);

}  // namespace
