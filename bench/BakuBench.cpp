// The baku family's waves, per frame (the physics step, the frame and the late frame of each),
// beside the floor: as many base enemies making the same three updates in the same world.
// - the tree with two present boxes, in play, their charge interval running;
// - the baku on three saucers with two tea cups beside it.
// Each run loads the family's templates first (BakuKindTable.h). Goal: ours at most 2x the floor.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "SideBySide.h"
#include "battle/enemy/kinds/BakuKindTable.h"
#include "battle/BattleWorld.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyBakuController.h"
#include "battle/enemy/kinds/EnemyBakuSaucerController.h"
#include "battle/enemy/kinds/EnemyBakuTeaCupController.h"
#include "battle/enemy/kinds/EnemyXmasPresentBoxController.h"
#include "battle/enemy/kinds/EnemyXmasTreeController.h"
#include "engine/core/World.h"
#include "support/MasterFixtureLoader.h"

namespace {

using Ovani::Battle::EnemyBaseController;

void Step(const std::vector<EnemyBaseController*>& enemies) {
    constexpr float kFrame = 1.0f / 30.0f, kStep = 1.0f / 60.0f;
    for (EnemyBaseController* e : enemies) e->FixedUpdateObject(kStep);
    for (EnemyBaseController* e : enemies) e->UpdateObject(kFrame);
    for (EnemyBaseController* e : enemies) e->LateUpdateObject(kFrame);
}

// Makes the wave with `make` (which returns how many enemies of ours it made), as many base
// enemies beside them, and times a frame of each side by side.
void Run(benchmark::State& state, const std::function<int(battle_test::BattleWorld&)>& make) {
    battle_test::BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    Engine::World::Scope scope(battle.world());
    OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/served");
    if (!battle_test::UseBakuKindTemplates(battle.world())) {
        state.SkipWithError("the baku family's templates did not load");
        return;
    }
    const int count = make(battle);
    for (int i = 0; i < count; ++i) {
        battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {static_cast<float>(i) - 3.0f, 0.0f, 8.0f},
                               {0.0f, 180.0f, 0.0f}, 0, std::nullopt);
    }
    std::vector<EnemyBaseController*> ours, floor;
    for (EnemyBaseController* e : battle.standIns->enemies->Lists()) {
        if (e->IsState(Ovani::ObjectState::Invalid)) e->Wait();
        (e->objectID == Ovani::ObjectID(501) ? floor : ours).push_back(e);
    }
    if (count <= 0 || static_cast<int>(ours.size()) != count || static_cast<int>(floor.size()) != count) {
        state.SkipWithError("the wave and its floor were not all made");
        return;
    }
    battle.ForcePlay();
    battle.Frames(1);
    for (int i = 0; i < 3; ++i) Step(ours);
    bench::SideBySide timing;
    for (auto _ : state) timing.Round([&] { Step(ours); }, [&] { Step(floor); });
    timing.Report(state, "ns_per_frame", 1.0, 1e9, bench::SideBySide::Ratio::OursOverFloor);
    state.counters["allocations_per_frame"] = benchmark::Counter(timing.OursAllocationsPer(1.0));
    state.counters["enemies"] = static_cast<double>(count);
}

void Entry(battle_test::BattleWorld& battle, int32_t id, Engine::Vector3 at) {
    battle.registry->Entry(Ovani::ObjectID(id), Ovani::ObjectTypeID::Enemy, at, {0.0f, 180.0f, 0.0f}, 0, std::nullopt);
}

template <class T>
T* Last(battle_test::BattleWorld& battle) {
    const auto& list = battle.standIns->enemies->objects();
    return list.empty() ? nullptr : dynamic_cast<T*>(list.back().get());
}

void BM_XmasTreeWave_SideBySide(benchmark::State& state) {
    using Tree = Ovani::Battle::EnemyXmasTreeController;
    using Box = Ovani::Battle::EnemyXmasPresentBoxController;
    Run(state, [](battle_test::BattleWorld& battle) {
        Entry(battle, Tree::kHighObjectId, {0, 0, 6});
        for (float x : {-1.5f, 1.5f}) {
            Entry(battle, Box::kHighObjectId, {x, 0, 3});
            // A long interval: every frame walks the timer without firing.
            if (Box* box = Last<Box>(battle)) box->chargeTimer.emplace(1.0e6f, false, 0.0f);
        }
        for (auto* e : battle.standIns->enemies->Lists()) {
            if (auto* box = dynamic_cast<Box*>(e)) box->FindPairingTree();
        }
        return 3;
    });
}
BENCHMARK(BM_XmasTreeWave_SideBySide);

void BM_BakuWave_SideBySide(benchmark::State& state) {
    using Baku = Ovani::Battle::EnemyBakuController;
    using Saucer = Ovani::Battle::EnemyBakuSaucerController;
    using Cup = Ovani::Battle::EnemyBakuTeaCupController;
    Run(state, [](battle_test::BattleWorld& battle) {
        Entry(battle, Baku::kHighObjectId, {0, 3, 6});
        Baku* baku = Last<Baku>(battle);
        if (!baku) return 0;
        for (int i = 0; i < 3; ++i) {
            Entry(battle, Saucer::kHighObjectId, {0, static_cast<float>(2 - i), 6});
            if (Saucer* s = Last<Saucer>(battle)) baku->AddChild(s);
        }
        for (float x : {-2.0f, 2.0f}) Entry(battle, Cup::kHighObjectId, {x, 0, 2});
        return 6;
    });
}
BENCHMARK(BM_BakuWave_SideBySide);

}  // namespace
