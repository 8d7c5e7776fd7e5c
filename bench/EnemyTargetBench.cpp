// The bullets' enemy choices over a field of 60 enemies, 100 calls a frame: LockonTarget (a
// remaining-life order with a level range, both passes) beside std::stable_sort of the same 60
// keys computed beforehand (the floor: what a caller pays for the order alone). Goal: at most 1.5
// times the floor's time (ratio_ours_to_floor >= 0.67), and no allocation once the scratch
// buffers are warm (allocs_per_frame 0, SearchNearAliveEnemy's 100 calls included; their time is
// search_us_per_frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <vector>

#include "battle/enemy/EnemyTargetChoice.h"

long long BenchHeapAllocations();  // PoolBench.cpp counts them for the whole binary

namespace {

using Clock = std::chrono::steady_clock;
using namespace Ovani::Battle;

constexpr int kEnemies = 60;
constexpr int kCallsPerFrame = 100;

std::vector<TargetView> Field() {
    std::vector<TargetView> enemies(kEnemies);
    for (int i = 0; i < kEnemies; ++i) {
        TargetView& e = enemies[static_cast<size_t>(i)];
        e.position = Engine::Vector3(static_cast<float>(i % 10) - 4.5f, 0.0f, 2.0f + static_cast<float>(i / 10));
        e.isHit = true;
        e.targetLevel = static_cast<uint32_t>(1 + (i * 7) % 40);
        e.maxlife = 1000;
        e.life = 1000 - (i * 37) % 1000;
        e.isDead = i % 13 == 0;
    }
    return enemies;
}

void BM_EnemyLockonTarget60_SideBySide(benchmark::State& state) {
    const std::vector<TargetView> enemies = Field();
    TargetWalls walls;
    walls.laserWall = Engine::Vector3(0.0f, 0.0f, 0.0f);
    walls.sideWalls = {Engine::Vector3(-6.0f, 0.0f, 0.0f), Engine::Vector3(6.0f, 0.0f, 0.0f)};
    LockonSettings settings;
    settings.EnebleTargetLevel = true;
    settings.priority = TargetPriority::RestHPLower;
    settings.range = TargetRange::LevelWithinRange;
    settings.TargetLevelLow = 10;
    settings.TargetLevelHigh = 20;
    LockonScratch scratch;
    std::vector<size_t> taken;
    taken.reserve(kEnemies * 2);
    // The floor's keys, computed once.
    std::vector<float> keys(kEnemies);
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = static_cast<float>(enemies[i].life) / static_cast<float>(enemies[i].maxlife);
    std::vector<uint32_t> order(kEnemies);
    size_t sink = 0;
    // Warm the buffers before counting.
    LockonTarget(enemies, settings, 4, false, walls, scratch, taken);
    Clock::duration oursTime{}, floorTime{}, searchTime{};
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = BenchHeapAllocations();
        const auto t0 = Clock::now();
        for (int c = 0; c < kCallsPerFrame; ++c) {
            settings.bulletPosition = Engine::Vector3(0.0f, 0.0f, static_cast<float>(c % 7));
            LockonTarget(enemies, settings, 4, false, walls, scratch, taken);
            sink += taken.size();
        }
        const auto t1 = Clock::now();
        for (int c = 0; c < kCallsPerFrame; ++c) {
            const auto near = SearchNearAliveEnemy(enemies, Engine::Vector3(0.0f, 0.0f, static_cast<float>(c % 7)), walls);
            sink += near ? *near : 0;
        }
        const auto tSearch = Clock::now();
        searchTime += tSearch - t1;
        allocations += BenchHeapAllocations() - before;
        for (int c = 0; c < kCallsPerFrame; ++c) {
            std::iota(order.begin(), order.end(), 0u);
            std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
            sink += order[static_cast<size_t>(c % kEnemies)];
        }
        const auto t2 = Clock::now();
        oursTime += t1 - t0;
        floorTime += t2 - tSearch;
    }
    benchmark::DoNotOptimize(sink);
    const double iterations = static_cast<double>(state.iterations());
    const double o = std::chrono::duration<double>(oursTime).count();
    const double f = std::chrono::duration<double>(floorTime).count();
    state.counters["ours_us_per_frame"] = o * 1e6 / iterations;
    state.counters["floor_us_per_frame"] = f * 1e6 / iterations;
    state.counters["ratio_ours_to_floor"] = o > 0 ? f / o : 0;
    state.counters["search_us_per_frame"] = std::chrono::duration<double>(searchTime).count() * 1e6 / iterations;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / iterations;
}
BENCHMARK(BM_EnemyLockonTarget60_SideBySide);

}  // namespace
