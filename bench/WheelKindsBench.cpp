// The wheel family per frame (the physics step, the frame and the late frame of each), beside
// the floor: as many base enemies making the same three updates in the same world. A ferris
// wheel carrying eight riders (its gondolas swinging, the riders carried, a turn every frame it
// may) beside nine base enemies; the separate body behind its barrier (three rings of ten
// segments turning, one shaking) with its two options beside three base enemies. Goal: at most
// 2x each; the counters give each one's time per frame, the ratio and the heap allocations per
// frame of ours.
#include <benchmark/benchmark.h>

#include <vector>

#include "SideBySide.h"
#include "battle/BattleWorld.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyFerrisWheel.h"
#include "battle/enemy/kinds/EnemySeparate.h"
#include "battle/enemy/kinds/EnemySeparateShield.h"
#include "engine/core/World.h"

namespace {

using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemyFerrisWheelController;
using Ovani::Battle::EnemySeparateController;

void Step(const std::vector<EnemyBaseController*>& enemies) {
    constexpr float kFrame = 1.0f / 30.0f, kStep = 1.0f / 60.0f;
    for (EnemyBaseController* e : enemies) e->FixedUpdateObject(kStep);
    for (EnemyBaseController* e : enemies) e->UpdateObject(kFrame);
    for (EnemyBaseController* e : enemies) e->LateUpdateObject(kFrame);
}

EnemyBaseController* Entry(battle_test::BattleWorld& battle, int32_t id, int i, int32_t group) {
    battle.registry->Entry(Ovani::ObjectID(id), Ovani::ObjectTypeID::Enemy, {static_cast<float>(i % 9) - 4.0f, 0.0f, 6.0f},
                           {0.0f, 180.0f, 0.0f}, 0, std::nullopt);
    auto* e = battle.standIns->enemies->Lists().back();
    e->SetUp(1000000, Ovani::AttributeID::Red, group, 0, {});
    return e;
}

void Run(benchmark::State& state, const std::vector<EnemyBaseController*>& ours, const std::vector<EnemyBaseController*>& floor) {
    for (int i = 0; i < 3; ++i) Step(ours);
    bench::SideBySide timing;
    for (auto _ : state) timing.Round([&] { Step(ours); }, [&] { Step(floor); });
    timing.Report(state, "ns_per_frame", 1, 1e9, bench::SideBySide::Ratio::OursOverFloor);
    state.counters["allocations_per_frame"] = benchmark::Counter(timing.OursAllocationsPer(1));
}

void BM_FerrisWheelEightRiders_SideBySide(benchmark::State& state) {
    battle_test::BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    Engine::World::Scope scope(battle.world());
    auto* wheel = dynamic_cast<EnemyFerrisWheelController*>(Entry(battle, EnemyFerrisWheelController::kObjectId, 0, 0));
    std::vector<EnemyBaseController*> ours{wheel}, floor;
    if (!wheel) {
        state.SkipWithError("the ferris wheel was not made");
        return;
    }
    wheel->Appear();
    battle.Frames(1);
    // Its seats as its skill would give them.
    wheel->enemyRideLimit = 8;
    for (int i = 0; i < 8; ++i) {
        EnemyBaseController* rider = Entry(battle, 101, i, i + 1);
        ours.push_back(rider);
        rider->Appear();
    }
    for (int i = 0; i < 9; ++i) floor.push_back(Entry(battle, 501, i, 20 + i));
    battle.ForcePlay();
    battle.Frames(40);
    if (wheel->rideOnEnemyList.size() != 8 || wheel->IsDown()) {
        state.SkipWithError("the wheel does not carry eight riders");
        return;
    }
    for (EnemyBaseController* e : floor) e->Wait();
    Run(state, ours, floor);
    state.counters["riders"] = static_cast<double>(wheel->rideOnEnemyList.size());
}
BENCHMARK(BM_FerrisWheelEightRiders_SideBySide);

void BM_SeparateBarrier_SideBySide(benchmark::State& state) {
    battle_test::BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    Engine::World::Scope scope(battle.world());
    auto* body = dynamic_cast<EnemySeparateController*>(Entry(battle, EnemySeparateController::kObjectId, 0, 0));
    if (!body) {
        state.SkipWithError("the separate body was not made");
        return;
    }
    std::vector<EnemyBaseController*> ours{body, Entry(battle, 138, 1, 1), Entry(battle, 138, 2, 2)}, floor;
    for (int i = 0; i < 3; ++i) floor.push_back(Entry(battle, 501, i + 3, 10 + i));
    for (EnemyBaseController* e : battle.standIns->enemies->Lists()) e->Wait();
    body->OnFinishAppear();
    body->shieldEffectController->Hit(body->position());
    if (!body->IsInvincible() || body->shieldEffectController->shieldPartsList.size() != 30) {
        state.SkipWithError("the barrier is not up with its thirty segments");
        return;
    }
    Run(state, ours, floor);
}
BENCHMARK(BM_SeparateBarrier_SideBySide);

}  // namespace
