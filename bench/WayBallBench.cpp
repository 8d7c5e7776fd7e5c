// One battle frame with two special balls that leave bullets on their way, beside one frame of
// the normal ball in the same field. Ours: a PoisonFloor ball laying a floor every unit of its way
// and a WallHitSpreadBullet ball fanning six shots off every wall it strikes, with the floors and
// shots they leave, flying among 30 enemies. The floor: a world built the same way whose two balls
// are normal ones. Both worlds step one whole frame (the director, two physics steps of 1/60 s,
// the late step) in the same round. Counters: each one's time per frame in microseconds and the
// ratio (ours over the floor: the goal is at most 2), with the bullets ours had standing.
#include <benchmark/benchmark.h>

#include <array>

#include "SideBySide.h"
#include "app/AppSoundManager.h"
#include "battle/BattleWorld.h"
#include "battle/skill/WayBallWorld.h"
#include "battle/actuator/BulletManager.h"
#include "battle/field/FieldIds.h"
#include "battle/skill/BallKinds.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "engine/scene/SceneObject.h"

namespace {

using Ovani::ObjectID;
using Ovani::ObjectTypeID;
namespace Kinds = Ovani::BallObjectIDs;

struct WayField {
    battle_test::BattleWorld battle;

    // With `special`, the two balls are the PoisonFloor and the WallHitSpreadBullet; else normal.
    explicit WayField(bool special) {
        battle.Start();
        // The shipping client's root scene holds the sound manager, which the battle's sounds
        // ask for; without one each ask would search the scenes. It has no player here, so both
        // worlds stay silent as before.
        battle.Do([] { Engine::SceneObject::Create("AppSoundManager")->AddComponent<Ovani::AppSoundManager>(); });
        // Floors that last 2 s and hit every 0.5 s, a unit apart; fans of two volleys of three
        // shots 15 degrees apart, 0.2 s between the volleys. No bullet deals damage, so that the
        // enemies stand for the whole run.
        battle_test::LoadWayBalls(battle, {{Ovani::BallSkillIDs::PoisonFloor, {2000, 500}, 2000, 0},
                                           {Ovani::BallSkillIDs::WallHitSpreadBullet, {2, 3, 15, 10000, 200}, 1000, 0}});
        battle.Do([&] {
            for (int i = 0; i < 30; ++i) {
                battle.registry->Entry(Ovani::Battle::StandInIDs::Enemy, ObjectTypeID::Enemy,
                                       {-4.5f + static_cast<float>(i % 10), 0.0f, 1.0f + 1.2f * static_cast<float>(i / 10)}, {0, 0, 0}, 0,
                                       std::nullopt);
            }
        });
        const ObjectID kinds[2] = {special ? Kinds::Ball_PoisonFloor : Ovani::ObjectIDs::Ball_Normal,
                                   special ? Kinds::Ball_WallHitSpreadBullet : Ovani::ObjectIDs::Ball_Normal};
        for (size_t i = 0; i < 2; ++i) {
            auto* ball = battle_test::MakeWayBall<Ovani::BallBaseController>(
                battle, kinds[i], i, {-2.0f + 4.0f * static_cast<float>(i), 0.0f, -6.0f}, 25.0f - 50.0f * static_cast<float>(i), 14.0f);
            battle_test::Require(ball != nullptr, "a ball enters");
        }
        battle.Frames(90);  // under way, floors and fans standing
    }

    int Bullets() { return battle.Do([&] { return Ovani::BulletManager::Of(battle.world())->BulletCount(); }); }
};

void BM_WayBallsFrame_SideBySide(benchmark::State& state) {
    WayField ours(true), floor(false);
    bench::SideBySide timing;
    long long bullets = 0;
    for (auto _ : state) {
        timing.Round([&] { ours.battle.Frames(1); }, [&] { floor.battle.Frames(1); });
        bullets += ours.Bullets();
    }
    timing.Report(state, "frame_us", 1.0, 1e6, bench::SideBySide::Ratio::OursOverFloor);
    state.counters["ours_bullets"] = timing.rounds > 0 ? static_cast<double>(bullets) / static_cast<double>(timing.rounds) : 0.0;
    state.counters["ours_balls_left"] = static_cast<double>(ours.battle.balls->Count());
    state.counters["floor_balls_left"] = static_cast<double>(floor.battle.balls->Count());
}
BENCHMARK(BM_WayBallsFrame_SideBySide)->Unit(benchmark::kMicrosecond);

}  // namespace
