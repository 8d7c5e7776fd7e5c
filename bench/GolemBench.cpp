// The golem boss with its two hands circling it, per frame (the physics step, the frame and the
// late frame, where the orbit places the hands), beside the floor: three base enemies making the
// same three updates in the same world. The battle is in play, so the orbit runs on the clock's
// real time every frame. Both run in every iteration; the counters give each one's time per
// frame, the ratio (ours over the floor, goal at most 2) and the heap allocations per frame of
// ours once warmed up (the resync is sent once, at the orbit's start).
#include <benchmark/benchmark.h>

#include <vector>

#include "EnemyFrameStep.h"
#include "SideBySide.h"
#include "battle/BattleWorld.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyGolemBossController.h"
#include "battle/enemy/kinds/EnemyGolemHandController.h"
#include "engine/core/World.h"

namespace {

using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemyGolemBossController;
using Ovani::Battle::EnemyGolemHandController;

using bench::StepEnemies;

void BM_GolemWithHands_SideBySide(benchmark::State& state) {
    battle_test::BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    Engine::World::Scope scope(battle.world());
    Ovani::Battle::EnemyManager& enemies = *battle.standIns->enemies;
    auto entry = [&](int32_t id, float x, float z) { bench::EntryEnemy(battle, id, {x, 0.0f, z}); };
    entry(EnemyGolemBossController::kObjectId, 0.0f, 4.0f);
    entry(EnemyGolemHandController::kRightObjectId, 2.0f, 4.0f);
    entry(EnemyGolemHandController::kLeftObjectId, -2.0f, 4.0f);
    for (int i = 0; i < 3; ++i) entry(501, static_cast<float>(i) - 1.0f, 8.0f);
    std::vector<EnemyBaseController*> ours, floor;
    EnemyGolemBossController* boss = nullptr;
    std::vector<EnemyGolemHandController*> hands;
    for (EnemyBaseController* e : enemies.Lists()) {
        if (auto* b = dynamic_cast<EnemyGolemBossController*>(e)) boss = b;
        if (auto* h = dynamic_cast<EnemyGolemHandController*>(e)) hands.push_back(h);
        (e->objectID == Ovani::ObjectID(501) ? floor : ours).push_back(e);
    }
    if (!boss || hands.size() != 2 || floor.size() != 3) {
        state.SkipWithError("the golem, its two hands and the three base enemies were not all made");
        return;
    }
    // The hands as the formation links them, and the gallery golem's orbit.
    for (EnemyGolemHandController* h : hands) {
        h->SetParentObject(boss);
        boss->AddChild(h);
    }
    boss->rotationAroundTime = 5.0f;
    boss->radiusAroundTime = 4.0f;
    boss->rotateRadiusMin = 1.5f;
    boss->rotateRadiusMax = 2.5f;
    boss->handCount = 2;
    for (EnemyBaseController* e : enemies.Lists()) e->Wait();
    battle.ForcePlay();
    battle.Frames(1);
    for (int i = 0; i < 3; ++i) StepEnemies(ours);
    bench::SideBySide timing;
    for (auto _ : state) timing.Round([&] { StepEnemies(ours); }, [&] { StepEnemies(floor); });
    timing.Report(state, "ns_per_frame", 1, 1e9, bench::SideBySide::Ratio::OursOverFloor);
    state.counters["allocations_per_frame"] = benchmark::Counter(timing.OursAllocationsPer(1));
    state.counters["resyncs"] = static_cast<double>(boss->rotateParametersReceived);
}
BENCHMARK(BM_GolemWithHands_SideBySide);

}  // namespace
