// The enemy skills' routines at their most: 200 at once on the fixed frame clock, half of them big
// attacks on the fade base (the darkening's wait, waits on the caster's token checked after each,
// a shot's flight frame by frame, the ending steps) and half funnel-like runs of short waits, a
// quarter of all cancelled at a random frame, each started through the one unawaited-routine
// wrapper. The floor: 200 bare engine task waits of the same lengths, cancelled alike. Reported
// per frame; goal at most 1.5x.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "SideBySide.h"
#include "battle/enemyskill/ActuateEnemyFadeActiveSkillBase.h"
#include "battle/enemyskill/EnemySkillRoutine.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/math/Random.h"

namespace {

using Ovani::Battle::EnemyExecCountDownActiveSkillBaseController;
using Ovani::Battle::FadeSkillRun;

constexpr int kRoutines = 200;
constexpr double kFrame = 1.0 / 30.0;
// The waits of a beam big attack after its darkening, and a funnel's.
constexpr double kBeamWaits[] = {0.5, 0.16675, 0.6, 0.1, 1.0};
constexpr double kFunnelWaits[] = {0.1, 0.1, 0.1, 0.1, 0.3};

class BenchBigAttack final : public Ovani::Battle::ActuateEnemyFadeActiveSkillOf<EnemyExecCountDownActiveSkillBaseController> {
public:
    float flightTime = 0.4f;
    void Launch(FadeSkillRun run) { Ovani::Battle::EnemySkill::Forget(Routine(std::move(run)), "bench: "); }

protected:
    Engine::Task<void> Skill(FadeSkillRun& run) override {
        for (double s : kBeamWaits) {
            auto wait = Ovani::Battle::EnemySkill::Wait(s, run.token);
            co_await wait;
            // As a kind finds its caster again after each wait.
            benchmark::DoNotOptimize(run.Caster());
        }
        Engine::Task<void> flight = Flight(run, flightTime, [](float rate) { benchmark::DoNotOptimize(rate); });
        co_await flight;
    }
    void RestoreCaster(FadeSkillRun& run) override { benchmark::DoNotOptimize(run.Caster()); }
};

Engine::Task<void> Funnel(Engine::CancellationToken token) {
    for (double s : kFunnelWaits) {
        auto wait = Ovani::Battle::EnemySkill::Wait(s, token);
        co_await wait;
    }
}

// The floor: the same lengths as bare engine waits on the token, the flight as frame waits.
Engine::Task<void> BareBeam(Engine::CancellationToken token, int flightFrames) {
    auto fade = Engine::Delay(0.2, false, token);
    co_await fade;
    for (double s : kBeamWaits) {
        auto wait = Engine::Delay(s, false, token);
        co_await wait;
    }
    for (int i = 0; i < flightFrames; ++i) {
        auto frame = Engine::NextFrame();
        co_await frame;
        if (token.IsCancellationRequested()) co_return;
    }
}
Engine::Task<void> BareFunnel(Engine::CancellationToken token) {
    for (double s : kFunnelWaits) {
        auto wait = Engine::Delay(s, false, token);
        co_await wait;
    }
}

// One round's plan: which routines are cancelled at which frame (-1: never).
struct Plan {
    std::vector<int> cancelAt;
    int frames = 0;
};

Plan MakePlan(Engine::Random& random) {
    Plan plan;
    plan.cancelAt.assign(kRoutines, -1);
    for (int i = 0; i < kRoutines; ++i) {
        if (random.Range(0, 4) == 0) plan.cancelAt[i] = random.Range(1, 60);
    }
    plan.frames = 110;  // the longest routine (the darkening, the waits, the flight) and a margin
    return plan;
}

struct Frames {
    Engine::World world;
    Engine::PlayerLoop* loop = nullptr;
    Frames() {
        Engine::World::Scope scope(world);
        loop = &world.Get<Engine::PlayerLoop>();
        loop->SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(kFrame));
    }
};

void BM_EnemySkillRoutines200(benchmark::State& state) {
    const Engine::LogType filter = Engine::Debug::FilterLevel();
    Engine::Debug::SetFilterLevel(Engine::LogType::Error);
    Frames ours, floor;
    BenchBigAttack attack;
    Engine::Random random(7);
    bench::SideBySide timing;
    for (auto _ : state) {
        const Plan plan = MakePlan(random);
        timing.Round(
            [&] {
                Engine::World::Scope scope(ours.world);
                std::vector<Engine::CancellationTokenSource> sources(kRoutines);
                for (int i = 0; i < kRoutines; ++i) {
                    if (i % 2 == 0) {
                        FadeSkillRun run;
                        run.world = &ours.world;
                        run.token = sources[i].Token();
                        attack.Launch(std::move(run));
                    } else {
                        Ovani::Battle::EnemySkill::Forget(Funnel(sources[i].Token()), "bench: ");
                    }
                }
                for (int f = 1; f <= plan.frames; ++f) {
                    for (int i = 0; i < kRoutines; ++i) {
                        if (plan.cancelAt[i] == f) sources[i].Cancel();
                    }
                    ours.loop->Step();
                }
            },
            [&] {
                Engine::World::Scope scope(floor.world);
                std::vector<Engine::CancellationTokenSource> sources(kRoutines);
                std::vector<Engine::Task<void>> tasks;
                tasks.reserve(kRoutines);
                for (int i = 0; i < kRoutines; ++i) {
                    tasks.push_back(i % 2 == 0 ? BareBeam(sources[i].Token(), 12) : BareFunnel(sources[i].Token()));
                }
                for (int f = 1; f <= plan.frames; ++f) {
                    for (int i = 0; i < kRoutines; ++i) {
                        if (plan.cancelAt[i] == f) sources[i].Cancel();
                    }
                    floor.loop->Step();
                }
            });
        benchmark::DoNotOptimize(Engine::PendingFrameWaits());
    }
    timing.Report(state, "us_per_frame", 110.0, 1e6, bench::SideBySide::Ratio::OursOverFloor);
    Engine::Debug::SetFilterLevel(filter);
}
BENCHMARK(BM_EnemySkillRoutines200)->Unit(benchmark::kMillisecond);

}  // namespace
