// The object passes of the frame loop. The side-by-side benchmarks run, in every iteration, one
// loop frame over N nearly empty components (ten to an object, Start already done) and the floor
// that frame is held to, a plain loop of N virtual Update calls on the same components, and
// report both times per component and the ratio (frame time / plain loop time: lower is better).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

class Spinner : public Engine::Component {
public:
    void Update() override { transform()->Rotate(0.0f, 1.0f, 0.0f); }
    void LateUpdate() override { ++ticks; }
    long ticks = 0;
};

void BM_LoopFrame1000Components(benchmark::State& state) {
    Engine::World world;
    Engine::World::Scope scope(world);
    Engine::PlayerLoop& loop = world.Get<Engine::PlayerLoop>();
    loop.SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(1.0 / 60.0));
    constexpr int kObjects = 100;
    constexpr int kPerObject = 10;
    for (int i = 0; i < kObjects; ++i) {
        Engine::SceneObject* o = Engine::SceneObject::Create("Spinner");
        for (int j = 0; j < kPerObject; ++j) o->AddComponent<Spinner>();
    }
    loop.Step();  // the start pass
    for (auto _ : state) loop.Step();
    state.SetItemsProcessed(state.iterations() * kObjects * kPerObject);
}
BENCHMARK(BM_LoopFrame1000Components);

// Runs ours and the floor one after the other in every iteration; reports each one's
// nanoseconds per unit (`units` per iteration) and ours over the floor (lower is better).
template <class Ours, class Floor>
void SideBySide(benchmark::State& state, int64_t units, const char* oursName, Ours ours, const char* floorName,
                Floor floor) {
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, floorTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        ours();
        auto t1 = Clock::now();
        floor();
        auto t2 = Clock::now();
        oursTime += t1 - t0;
        floorTime += t2 - t1;
    }
    const double total = static_cast<double>(state.iterations()) * static_cast<double>(units);
    const double oursNs = std::chrono::duration<double, std::nano>(oursTime).count();
    const double floorNs = std::chrono::duration<double, std::nano>(floorTime).count();
    state.counters[oursName] = benchmark::Counter(total > 0 ? oursNs / total : 0);
    state.counters[floorName] = benchmark::Counter(total > 0 ? floorNs / total : 0);
    state.counters["ratio_ours_to_floor"] = benchmark::Counter(floorNs > 0 ? oursNs / floorNs : 0);
    state.SetItemsProcessed(state.iterations() * units);
}

// --- nearly empty components beside a plain loop of virtual calls ---

class Ticker : public Engine::Component {
public:
    void Update() override { ++ticks; }
    long ticks = 0;
};

// Components that step nothing: a pass must not pay for them.
class Idle : public Engine::Component {};

void BM_LoopFrameBesidePlainLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    constexpr int kPerObject = 10;
    Engine::World world;
    Engine::World::Scope scope(world);
    Engine::PlayerLoop& loop = world.Get<Engine::PlayerLoop>();
    loop.SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(1.0 / 60.0));
    // The floor calls the same objects, so both loops meet the same memory.
    std::vector<Engine::Component*> plain;
    for (int i = 0; i < n / kPerObject; ++i) {
        Engine::SceneObject* o = Engine::SceneObject::Create("Ticker");
        for (int j = 0; j < kPerObject; ++j) plain.push_back(o->AddComponent<Ticker>());
        o->AddComponent<Idle>();
    }
    loop.Step();  // the start pass

    SideBySide(
        state, n, "frame_ns_per_component", [&] { loop.Step(); }, "plain_ns_per_call",
        [&] {
            for (Engine::Component* c : plain) c->Update();
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_LoopFrameBesidePlainLoop)->Arg(100)->Arg(1000)->Arg(10000);

// --- Time::deltaTime beside reading the clock it stands for ---

void BM_DeltaTimeBesideDirectRead(benchmark::State& state) {
    constexpr int kReads = 1000;
    Engine::World world;
    Engine::World::Scope scope(world);
    world.Get<Engine::PlayerLoop>().Step();
    Engine::FrameClock* clock = &world.Get<Engine::FrameClock>();
    SideBySide(
        state, kReads, "deltaTime_ns",
        [&] {
            for (int i = 0; i < kReads; ++i) benchmark::DoNotOptimize(Engine::Time::deltaTime());
        },
        "direct_ns",
        [&] {
            for (int i = 0; i < kReads; ++i) {
                benchmark::DoNotOptimize(clock);
                benchmark::DoNotOptimize(clock->deltaTime());
            }
        });
}
BENCHMARK(BM_DeltaTimeBesideDirectRead);

}  // namespace
