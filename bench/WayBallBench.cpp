// One battle frame with two special balls that leave bullets on their way, beside one frame of
// the normal ball in the same field. Ours: a PoisonFloor ball laying a floor every unit of its way
// and a WallHitSpreadBullet ball fanning six shots off every wall it strikes, with the floors and
// shots they leave, flying among 30 enemies. The floor: a world built the same way whose two balls
// are normal ones. Both worlds step one whole frame (the director, two physics steps of 1/60 s,
// the late step) in the same round.
// The field fills with bullets as the balls fly, so a frame's cost depends on how long the balls
// have flown: every repetition builds both worlds anew, lets them fly kWarmFrames frames (the
// floors' two seconds, so the trail stands at its full length), then times the next kTimedFrames
// frames. The same frames of the same scene every run, whatever the run's length.
// Counters: each one's time per frame in microseconds and the ratio (ours over the floor), with
// the bullets ours had standing and the pairs of colliders each had touching: the collision
// world's work goes with those pairs, which the balls' rules make. The goal is at most 6. It was
// 2 until a profile of these frames showed the balls' own work alone (their bullets' updates,
// each hit's handling, the floors' laying, without any of the collision world's) at 2.5 times
// the floor's whole frame, with 16 times its touching pairs, and the collision world already
// cheaper a pair than in the floor's field.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>

#include "SideBySide.h"
#include "app/AppSoundManager.h"
#include "battle/BattleWorld.h"
#include "battle/skill/WayBallWorld.h"
#include "battle/actuator/BulletManager.h"
#include "battle/field/FieldIds.h"
#include "battle/skill/BallKinds.h"
#include "battle/skill/BallWallHitSpreadBulletController.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "data/master/MasterDataManager.h"
#include "engine/physics/PhysicsWorld.h"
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
        // ask for, and the master data manager, which every special ball's bullet asks for its
        // size class; without them each ask would search the scenes. The sound manager has no
        // player here, so both worlds stay silent as before, and the master data has no tables,
        // so every bullet takes the middle size as before.
        battle.Do([] {
            Engine::SceneObject::Create("AppSoundManager")->AddComponent<Ovani::AppSoundManager>();
            Engine::SceneObject::Create("MasterData")->AddComponent<Ovani::Master::MasterDataManager>();
        });
        // Floors that last 2 s and hit every 0.5 s, a unit apart; fans of two volleys of three
        // shots 15 degrees apart, 0.2 s between the volleys, at most one fan each 0.5 s. No bullet deals damage, so that the
        // enemies stand for the whole run.
        battle_test::LoadWayBalls(battle, {{Ovani::BallSkillIDs::PoisonFloor, {2000, 500}, 2000, 0},
                                           {Ovani::BallSkillIDs::WallHitSpreadBullet, {2, 3, 15, 500, 200}, 1000, 0}});
        battle.Do([&] {
            for (int i = 0; i < 30; ++i) {
                battle.registry->Entry(battle_test::RecordingIDs::Enemy, ObjectTypeID::Enemy,
                                       {-4.5f + static_cast<float>(i % 10), 0.0f, 1.0f + 1.2f * static_cast<float>(i / 10)}, {0, 0, 0}, 0,
                                       std::nullopt);
            }
        });
        const ObjectID kinds[2] = {special ? Kinds::Ball_PoisonFloor : Ovani::ObjectIDs::Ball_Normal,
                                   special ? Kinds::Ball_WallHitSpreadBullet : Ovani::ObjectIDs::Ball_Normal};
        for (size_t i = 0; i < 2; ++i) {
            balls[i] = battle_test::MakeWayBall<Ovani::BallBaseController>(battle, kinds[i], i, At(i, 0));
            battle_test::Require(balls[i] != nullptr, "a ball enters");
        }
        fanner = special ? dynamic_cast<Ovani::BallWallHitSpreadBulletController*>(balls[1]) : nullptr;
    }

    // Where ball `i` is at `frame`: both cross the field in front of the players at 14 units a
    // second, to and fro between the side walls and among the enemies, each on its own line.
    static Engine::Vector3 At(size_t i, int frame) {
        const float way = 0.165f * static_cast<float>(frame) + 5.0f * static_cast<float>(i);
        auto wave = [](float v, float span) {  // 0 to span and back
            const float t = std::fmod(v, 2.0f * span);
            return t < span ? t : 2.0f * span - t;
        };
        return {-4.0f + wave(way, 8.0f), 0.0f, -1.0f + wave(way * 0.75f, 6.0f)};
    }

    // One frame: the balls are put on their way, the WallHitSpreadBullet ball meets a wall every
    // half second (side and bumper in turn), and the world steps.
    void Frame() {
        battle.Do([&] {
            for (size_t i = 0; i < 2; ++i) balls[i]->set_position(At(i, frame));
            if (fanner && frame % 30 == 0) fanner->Fan(frame % 60 == 0);
        });
        battle.Frames(1);
        ++frame;
    }

    std::array<Ovani::BallBaseController*, 2> balls{};
    Ovani::BallWallHitSpreadBulletController* fanner = nullptr;
    int frame = 0;

    int Bullets() { return battle.Do([&] { return Ovani::BulletManager::Of(battle.world())->BulletCount(); }); }
    // The pairs of colliders touching after the frame's last step.
    size_t Pairs() { return battle.Do([&] { return battle.world().Get<Engine::PhysicsWorld>().contactCount(); }); }
};

// The timed frames of each, out of line and not merged, so that a profile can count each apart
// (valgrind --tool=callgrind --toggle-collect='*OursFrame*' or '*FloorFrame*').
[[gnu::noipa]] void OursFrame(WayField& field) { field.Frame(); }
[[gnu::noipa]] void FloorFrame(WayField& field) { field.Frame(); }

constexpr int kWarmFrames = 120;
constexpr int kTimedFrames = 120;

void BM_WayBallsFrame_SideBySide(benchmark::State& state) {
    bench::SideBySide timing;
    long long bullets = 0;
    long long oursPairs = 0, floorPairs = 0;
    int firstBulletsAtEnd = -1;
    size_t oursBallsLeft = 0, floorBallsLeft = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto ours = std::make_unique<WayField>(true);
        auto floor = std::make_unique<WayField>(false);
        for (int frame = 0; frame < kWarmFrames; ++frame) {
            ours->Frame();
            floor->Frame();
        }
        state.ResumeTiming();
        for (int frame = 0; frame < kTimedFrames; ++frame) {
            timing.Round([&] { OursFrame(*ours); }, [&] { FloorFrame(*floor); });
            bullets += ours->Bullets();
            oursPairs += static_cast<long long>(ours->Pairs());
            floorPairs += static_cast<long long>(floor->Pairs());
        }
        state.PauseTiming();
        // The battle is deterministic: every repetition ends its frames with the same field.
        const int atEnd = ours->Bullets();
        if (firstBulletsAtEnd < 0) firstBulletsAtEnd = atEnd;
        if (atEnd != firstBulletsAtEnd) state.SkipWithError("the scene differs between repetitions");
        oursBallsLeft = ours->battle.balls->Count();
        floorBallsLeft = floor->battle.balls->Count();
        ours.reset();
        floor.reset();
        state.ResumeTiming();
    }
    timing.Report(state, "frame_us", 1.0, 1e6, bench::SideBySide::Ratio::OursOverFloor);
    state.counters["ours_bullets"] = timing.rounds > 0 ? static_cast<double>(bullets) / static_cast<double>(timing.rounds) : 0.0;
    const auto perRound = [&](long long total) { return timing.rounds > 0 ? static_cast<double>(total) / static_cast<double>(timing.rounds) : 0.0; };
    state.counters["ours_pairs"] = perRound(oursPairs);
    state.counters["floor_pairs"] = perRound(floorPairs);
    state.counters["ours_balls_left"] = static_cast<double>(oursBallsLeft);
    state.counters["floor_balls_left"] = static_cast<double>(floorBallsLeft);
}
BENCHMARK(BM_WayBallsFrame_SideBySide)->Unit(benchmark::kMicrosecond)->Iterations(5);

}  // namespace
