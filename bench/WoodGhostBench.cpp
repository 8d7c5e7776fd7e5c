// One frame (the physics step, the frame and the late frame) of the wood wave and of the ghost
// wave, each beside as many base enemies in the same world (the floor). Beside the wood boss four
// dropped nuts wait or poison in play, so every frame walks the slots, the field's fade and the
// poison clocks; the ghost, revealed, follows its invisible body beside the two lamps.
// Goal: ours at most 2x the floor.
#include <benchmark/benchmark.h>

#include <vector>

#include "SideBySide.h"
#include "battle/BattleWorld.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyGhostController.h"
#include "battle/enemy/kinds/EnemyWoodController.h"
#include "battle/enemy/kinds/EnemyWoodNutsController.h"
#include "engine/core/World.h"

namespace {

using Ovani::Battle::EnemyBaseController;

void Step(const std::vector<Ovani::ObjectBaseController*>& objects) {
    constexpr float kFrame = 1.0f / 30.0f, kStep = 1.0f / 60.0f;
    for (auto* e : objects) e->FixedUpdateObject(kStep);
    for (auto* e : objects) e->UpdateObject(kFrame);
    for (auto* e : objects) e->LateUpdateObject(kFrame);
}

// The kinds entered in order, then as many base enemies; ours and the floor split by kind.
void Run(benchmark::State& state, const std::vector<int32_t>& kinds, bool poison) {
    battle_test::BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    Engine::World::Scope scope(battle.world());
    Ovani::Battle::EnemyManager& enemies = *battle.standIns->enemies;
    int i = 0;
    for (int32_t id : kinds) {
        battle.registry->Entry(Ovani::ObjectID(id), Ovani::ObjectTypeID::Enemy, {static_cast<float>(i++) - 2.0f, 0.0f, 4.0f},
                               {0.0f, 180.0f, 0.0f}, 0, std::nullopt);
    }
    for (size_t k = 0; k < kinds.size(); ++k) {
        battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {static_cast<float>(k) - 2.0f, 0.0f, 8.0f},
                               {0.0f, 180.0f, 0.0f}, 0, std::nullopt);
    }
    battle.Frames(1);
    std::vector<Ovani::ObjectBaseController*> ours, floor;
    for (EnemyBaseController* e : enemies.Lists()) e->Appear();
    battle.Frames(40);
    battle.ForcePlay();
    battle.EnterBall({0.0f, 0.5f, -6.0f}, 0.0f, 1, 0.0f);
    for (EnemyBaseController* e : enemies.Lists()) {
        (e->objectID == Ovani::ObjectID(501) ? floor : ours).push_back(e);
        auto* nut = dynamic_cast<Ovani::Battle::EnemyWoodNutsController*>(e);
        if (nut && poison) {
            nut->attackPower = 300;
            nut->Event(500);
        }
        if (auto* ghost = dynamic_cast<Ovani::Battle::EnemyGhostController*>(e)) {
            ghost->isActiveSkillDataInDataList = true;
            ghost->activeSkillExecutionTime = 1.0e6f;
            ghost->HitLight();
        }
    }
    if (ours.size() != kinds.size() || floor.size() != kinds.size()) {
        state.SkipWithError("the wave's kinds and the base enemies were not all made");
        return;
    }
    for (int k = 0; k < 30; ++k) Step(ours);
    bench::SideBySide timing;
    for (auto _ : state) timing.Round([&] { Step(ours); }, [&] { Step(floor); });
    timing.Report(state, "us_per_frame", 1, 1e6, bench::SideBySide::Ratio::OursOverFloor);
    state.counters["allocations_per_frame"] = benchmark::Counter(timing.OursAllocationsPer(1));
}

void BM_WoodWaveFrame_SideBySide(benchmark::State& state) {
    // The boss and four dropped nuts, waiting (0) or poisoning (1): each poisoning nut sends its
    // deck damage to the room once a second, which the base enemies never do.
    Run(state, {Ovani::Battle::EnemyWoodController::kObjectId, 256, 256, 256, 256}, state.range(0) != 0);
}
BENCHMARK(BM_WoodWaveFrame_SideBySide)->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_GhostWaveFrame_SideBySide(benchmark::State& state) {
    // The ghost, its invisible body, a switched-off lamp and the lit lamp.
    Run(state, {Ovani::Battle::EnemyGhostController::kObjectId, 194, 196, 197}, false);
}
BENCHMARK(BM_GhostWaveFrame_SideBySide)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
