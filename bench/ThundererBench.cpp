// A thunder boss with three follower groups of four, per frame (the physics step, the frame and
// the late frame of each), beside the floor: thirteen base enemies making the same three
// updates in the same world. The followers charge (the battle is in play) without finishing a
// countdown, so every frame walks the groups, the queue and the timers. Both run in every
// iteration; the counters give each one's time per frame, the ratio (ours over the floor, goal
// at most 1.5) and the heap allocations per frame of ours once warmed up.
//
// The timing pair is written out here until the shared side-by-side helper lands; it is the
// same pair of clocks and the same counters.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "EnemyFrameStep.h"
#include "battle/BattleWorld.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyTheThunderer.h"
#include "engine/core/World.h"

long long BenchHeapAllocations();

namespace {

using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemyTheThundererController;
using Ovani::Battle::EnemyTheThundererFollowerController;

using bench::StepEnemies;

void BM_ThundererWithFollowers_SideBySide(benchmark::State& state) {
    battle_test::BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    Engine::World::Scope scope(battle.world());
    Ovani::Battle::EnemyManager& enemies = *battle.standIns->enemies;
    auto entry = [&](int32_t id, int i) {
        bench::EntryEnemy(battle, id, {static_cast<float>(i % 13) - 6.0f, 0.0f, id == 501 ? 8.0f : 3.0f});
    };
    entry(EnemyTheThundererController::kObjectId, 0);
    for (int i = 0; i < 12; ++i) entry(EnemyTheThundererFollowerController::kObjectId, i + 1);
    for (int i = 0; i < 13; ++i) entry(501, i);
    std::vector<EnemyBaseController*> ours, floor;
    EnemyTheThundererController* boss = nullptr;
    for (EnemyBaseController* e : enemies.Lists()) {
        e->Wait();
        if (auto* b = dynamic_cast<EnemyTheThundererController*>(e)) boss = b;
        (e->objectID == Ovani::ObjectID(501) ? floor : ours).push_back(e);
    }
    int followerIndex = 0;
    for (EnemyBaseController* e : ours) {
        if (auto* f = dynamic_cast<EnemyTheThundererFollowerController*>(e)) {
            f->SupplyElectricitySkillTableID = 93001 + static_cast<uint32_t>(followerIndex++ / 4);
            f->ResetSupplyElectricityTimer(1.0e6f);
        }
    }
    if (!boss || ours.size() != 13 || floor.size() != 13) {
        state.SkipWithError("the thunder boss, its twelve followers and the thirteen base enemies were not all made");
        return;
    }
    boss->GroupFollowers();
    battle.ForcePlay();
    battle.Frames(1);
    for (int i = 0; i < 3; ++i) StepEnemies(ours);
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, floorTime{};
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = BenchHeapAllocations();
        const auto t0 = Clock::now();
        StepEnemies(ours);
        const auto t1 = Clock::now();
        allocations += BenchHeapAllocations() - before;
        StepEnemies(floor);
        const auto t2 = Clock::now();
        oursTime += t1 - t0;
        floorTime += t2 - t1;
    }
    const double frames = static_cast<double>(state.iterations());
    const double o = std::chrono::duration<double, std::nano>(oursTime).count();
    const double f = std::chrono::duration<double, std::nano>(floorTime).count();
    state.counters["ours_ns_per_frame"] = benchmark::Counter(frames > 0 ? o / frames : 0);
    state.counters["floor_ns_per_frame"] = benchmark::Counter(frames > 0 ? f / frames : 0);
    state.counters["ratio_ours_to_floor"] = benchmark::Counter(f > 0 ? o / f : 0);
    state.counters["allocations_per_frame"] = benchmark::Counter(frames > 0 ? static_cast<double>(allocations) / frames : 0);
    state.counters["groups"] = static_cast<double>(boss->dicSkillTableIdToFollowers.groups().size());
}
BENCHMARK(BM_ThundererWithFollowers_SideBySide);

}  // namespace
