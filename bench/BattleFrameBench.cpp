// One battle frame (the director's update, its two physics steps of 1/60 s and the late step)
// with 1, 5 and 10 normal balls flying among 30 enemy, 20 obstacle and 50 bullet stand-ins on
// the stand-in stage, beside the floor: the collision world's own two steps inside the same
// frame, over the same colliders, timed by handlers just before and after it. Counters: p50 and
// p99 of each per frame in microseconds, and x_physics (the frame's p50 over the physics p50;
// the goal is at most 3).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/field/BallBaseController.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "engine/loop/PlayerLoop.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ovani::ObjectTypeID;

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

struct BattleField {
    battle_test::BattleWorld battle;
    Clock::time_point physicsStart;
    Clock::duration physics{};

    explicit BattleField(int balls) {
        battle.Start();
        battle.Frames(2);
        battle.ForcePlay();
        battle.Do([&] {
            auto& registry = *battle.registry;
            auto enter = [&](Ovani::ObjectID id, ObjectTypeID type, float x, float z) {
                registry.Entry(id, type, {x, 0.0f, z}, {0, 0, 0}, 0, std::nullopt);
            };
            // Enemies in three rows of ten across the far half, obstacles in two rows of ten
            // across the middle, bullets in five rows of ten nearer the players.
            for (int i = 0; i < 30; ++i) {
                enter(battle_test::RecordingIDs::Enemy, ObjectTypeID::Enemy, -4.5f + static_cast<float>(i % 10),
                      1.0f + 1.2f * static_cast<float>(i / 10));
            }
            const Ovani::ObjectID obstacles[] = {Ovani::ObjectIDs::Obstacle_Spike, Ovani::ObjectIDs::Obstacle_SlowDownFloor_Circle,
                                                 Ovani::ObjectIDs::Obstacle_WindZoneRadial, Ovani::ObjectIDs::Obstacle_VortexField};
            for (int i = 0; i < 20; ++i) {
                enter(obstacles[i % 4], ObjectTypeID::Placement, -4.5f + static_cast<float>(i % 10),
                      -1.0f - 1.5f * static_cast<float>(i / 10));
            }
            for (int i = 0; i < 50; ++i) {
                enter(battle_test::RecordingIDs::Bullet, ObjectTypeID::Bullet, -4.5f + static_cast<float>(i % 10),
                      -4.5f - 0.7f * static_cast<float>(i / 10));
            }
        });
        for (int i = 0; i < balls; ++i) {
            Ovani::BallBaseController* ball =
                battle.EnterBall({-4.0f + 0.8f * static_cast<float>(i), 0.0f, -7.5f}, 20.0f + 13.0f * static_cast<float>(i),
                                 2000000000, 16.0f);
            battle_test::Require(ball != nullptr, "a ball enters");
        }
        Engine::PlayerLoop* loop = battle.Do([] { return &Engine::PlayerLoop::Current(); });
        loop->AddHandler(Engine::LoopPhase::Physics, [this] { physicsStart = Clock::now(); }, Engine::LoopRank::Default - 1);
        loop->AddHandler(Engine::LoopPhase::Physics, [this] { physics += Clock::now() - physicsStart; },
                         Engine::LoopRank::Default + 1);
        battle.Frames(30);  // under way
    }
};

void BM_BattleFrame_SideBySide(benchmark::State& state) {
    BattleField field(static_cast<int>(state.range(0)));
    std::vector<double> frames, physics;
    frames.reserve(1 << 16);
    physics.reserve(1 << 16);
    for (auto _ : state) {
        field.physics = {};
        const auto t0 = Clock::now();
        field.battle.Frames(1);
        const auto t1 = Clock::now();
        frames.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        physics.push_back(std::chrono::duration<double, std::micro>(field.physics).count());
    }
    const double f50 = Percentile(frames, 0.5), p50 = Percentile(physics, 0.5);
    state.counters["frame_p50_us"] = f50;
    state.counters["frame_p99_us"] = Percentile(frames, 0.99);
    state.counters["physics_p50_us"] = p50;
    state.counters["physics_p99_us"] = Percentile(physics, 0.99);
    state.counters["x_physics"] = p50 > 0.0 ? f50 / p50 : 0.0;
    state.counters["balls_left"] = static_cast<double>(field.battle.balls->Count());
}
BENCHMARK(BM_BattleFrame_SideBySide)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
