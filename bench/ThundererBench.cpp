// A thunder boss with three follower groups of four, per frame (the physics step, the frame and
// the late frame of each), beside the floor: thirteen base enemies making the same three
// updates in the same world. The followers charge (the battle is in play) without finishing a
// countdown, so every frame walks the groups, the queue and the timers. Both run in every
// round; the counters give each one's time per frame, the ratio (ours over the floor, goal at
// most 1.5) and the heap allocations per frame of ours once warmed up.
#include <benchmark/benchmark.h>

#include <vector>

#include "EnemyFrameStep.h"
#include "SideBySide.h"
#include "battle/BattleWorld.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyTheThunderer.h"
#include "engine/core/World.h"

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
    bench::SideBySide timing;
    for (auto _ : state) timing.Round([&] { StepEnemies(ours); }, [&] { StepEnemies(floor); });
    timing.Report(state, "ns_per_frame", 1, 1e9, bench::SideBySide::Ratio::OursOverFloor);
    state.counters["allocations_per_frame"] = benchmark::Counter(timing.OursAllocationsPer(1));
    state.counters["groups"] = static_cast<double>(boss->dicSkillTableIdToFollowers.groups().size());
}
BENCHMARK(BM_ThundererWithFollowers_SideBySide);

}  // namespace
