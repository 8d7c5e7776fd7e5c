// One frame (the physics step, the frame and the late frame) of the magus with both hands out,
// and of the spider boss with four legs at its bones, each beside the floor: as many base
// enemies making the same three updates in the same world. Goal: at most 2x the floor, and no
// heap allocation per frame of ours once warmed up.
#include <benchmark/benchmark.h>

#include <vector>

#include "SideBySide.h"
#include "battle/BattleWorld.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyMagus.h"
#include "battle/enemy/kinds/EnemySpiderBoss.h"
#include "engine/core/World.h"

namespace {

using Ovani::Battle::EnemyBaseController;

void Step(const std::vector<EnemyBaseController*>& enemies) {
    constexpr float kFrame = 1.0f / 30.0f, kStep = 1.0f / 60.0f;
    for (EnemyBaseController* e : enemies) e->FixedUpdateObject(kStep);
    for (EnemyBaseController* e : enemies) e->UpdateObject(kFrame);
    for (EnemyBaseController* e : enemies) e->LateUpdateObject(kFrame);
}

// The kinds of `ids` (ours) and as many base enemies (the floor), made and waiting; `prepare`
// wires ours as their wave would.
template <class Prepare>
void SideBySideFrame(benchmark::State& state, const std::vector<int32_t>& ids, Prepare&& prepare) {
    battle_test::BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    Engine::World::Scope scope(battle.world());
    Ovani::Battle::EnemyManager& enemies = *battle.standIns->enemies;
    for (size_t i = 0; i < ids.size(); ++i) {
        battle.registry->Entry(Ovani::ObjectID(ids[i]), Ovani::ObjectTypeID::Enemy, {static_cast<float>(i) - 2.0f, 0.0f, 4.0f},
                               {0.0f, 180.0f, 0.0f}, 0, std::nullopt);
        battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {static_cast<float>(i) - 2.0f, 0.0f, 8.0f},
                               {0.0f, 180.0f, 0.0f}, 0, std::nullopt);
    }
    std::vector<EnemyBaseController*> ours, floor;
    for (EnemyBaseController* e : enemies.Lists()) (e->objectID == Ovani::ObjectID(501) ? floor : ours).push_back(e);
    if (ours.size() != ids.size() || floor.size() != ids.size()) {
        state.SkipWithError("the kinds and the base enemies were not all made");
        return;
    }
    prepare(ours);
    for (EnemyBaseController* e : enemies.Lists()) e->Wait();
    battle.ForcePlay();
    battle.Frames(1);
    for (int i = 0; i < 3; ++i) Step(ours);
    bench::SideBySide pair;
    for (auto _ : state) pair.Round([&] { Step(ours); }, [&] { Step(floor); });
    pair.Report(state, "ns_per_frame", 1.0, 1e9, bench::SideBySide::Ratio::OursOverFloor);
    state.counters["allocations_per_frame"] = benchmark::Counter(pair.OursAllocationsPer(1.0));
}

void BM_MagusWithHands_SideBySide(benchmark::State& state) {
    SideBySideFrame(state, {272, 273, 274}, [](const std::vector<EnemyBaseController*>& ours) {
        auto* body = dynamic_cast<Ovani::Battle::EnemyMagusController*>(ours[0]);
        for (EnemyBaseController* e : ours) {
            auto* hand = dynamic_cast<Ovani::Battle::EnemyMagusHandController*>(e);
            if (hand && body) {
                hand->body = body;
                body->AddHand(hand);
            }
        }
        if (body) body->isSummonRightHand = body->isSummonLeftHand = true;
    });
}
BENCHMARK(BM_MagusWithHands_SideBySide);

void BM_SpiderBossWithLegs_SideBySide(benchmark::State& state) {
    SideBySideFrame(state, {181, 248, 248, 248, 248}, [](const std::vector<EnemyBaseController*>& ours) {
        auto* boss = dynamic_cast<Ovani::Battle::EnemySpiderBossController*>(ours[0]);
        if (boss) boss->spiderLegList.emplace();
        int32_t slot = 0;
        for (EnemyBaseController* e : ours) {
            if (auto* leg = dynamic_cast<Ovani::Battle::EnemySpiderBossLegController*>(e); leg && boss) {
                leg->groupIndex = boss->groupIndex + 1 + slot++;
                leg->IsAdjustLegPosAppear = true;
                leg->AdjustLegPositionAopear();
            }
        }
    });
}
BENCHMARK(BM_SpiderBossWithLegs_SideBySide);

}  // namespace
