// The enemy manager's three passes of a frame (the physics step, the frame and the late frame)
// over 30, 60 and 120 base enemies, beside the floor: a plain loop over a vector of the same
// enemies making the same three updates. Both run in every iteration; the counters give each
// one's time per enemy, the ratio (ours over the floor: lower is better) and the heap
// allocations per frame of the passes once warmed up.
#include <benchmark/benchmark.h>

#include <vector>

#include "battle/BattleWorld.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "engine/core/World.h"
#include "SideBySide.h"

namespace {

using Ovani::Battle::EnemyBaseController;

void BM_EnemyManagerPasses_SideBySide(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    battle_test::BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    Engine::World::Scope scope(battle.world());
    Ovani::Battle::EnemyManager& enemies = *battle.standIns->enemies;
    for (int i = 0; i < count; ++i) {
        battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy,
                               {static_cast<float>(i % 10) - 5.0f, 0.0f, 2.0f + static_cast<float>(i / 10)}, {0.0f, 180.0f, 0.0f}, 0,
                               std::nullopt);
    }
    std::vector<EnemyBaseController*> plain = enemies.Lists();
    for (EnemyBaseController* e : plain) e->Wait();
    constexpr float kFrame = 1.0f / 30.0f, kStep = 1.0f / 60.0f;
    const auto ours = [&] {
        enemies.FixedUpdateObject(kStep);
        enemies.UpdateObject(kFrame);
        enemies.LateUpdateObject(kFrame);
    };
    const auto floor = [&] {
        for (EnemyBaseController* e : plain) e->FixedUpdateObject(kStep);
        for (EnemyBaseController* e : plain) e->UpdateObject(kFrame);
        for (EnemyBaseController* e : plain) e->LateUpdateObject(kFrame);
    };
    // Warm-up: the snapshot lists reach their size.
    for (int i = 0; i < 3; ++i) ours();
    bench::SideBySide timing;
    for (auto _ : state) timing.Round(ours, floor);
    timing.Report(state, "ns_per_enemy", count, 1e9, bench::SideBySide::Ratio::OursOverFloor);
    state.counters["allocations_per_frame"] = benchmark::Counter(timing.OursAllocationsPer(1));
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EnemyManagerPasses_SideBySide)->Arg(30)->Arg(60)->Arg(120);

}  // namespace
