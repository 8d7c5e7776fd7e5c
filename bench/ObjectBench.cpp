// The object passes of the frame loop. The side-by-side benchmarks run, in every iteration, one
// loop frame over N nearly empty components (ten to an object, Start already done) and the floor
// that frame is held to, a plain loop of N virtual Update calls on the same components, and
// report both times per component and the ratio (frame time / plain loop time: lower is better).
#include <benchmark/benchmark.h>

#include <chrono>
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

// --- nearly empty components beside a plain loop of virtual calls ---

class Ticker : public Engine::Component {
public:
    void Update() override { ++ticks; }
    long ticks = 0;
};

// Components that step nothing: a pass must not pay for them.
class Idle : public Engine::Component {};

void BM_LoopFrameBesidePlainLoop(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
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

    Clock::duration frameTime{}, plainTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        loop.Step();
        auto t1 = Clock::now();
        for (Engine::Component* c : plain) c->Update();
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        frameTime += t1 - t0;
        plainTime += t2 - t1;
    }
    const double calls = static_cast<double>(state.iterations()) * n;
    const double frameNs = std::chrono::duration<double, std::nano>(frameTime).count();
    const double plainNs = std::chrono::duration<double, std::nano>(plainTime).count();
    state.counters["frame_ns_per_component"] = benchmark::Counter(calls > 0 ? frameNs / calls : 0);
    state.counters["plain_ns_per_call"] = benchmark::Counter(calls > 0 ? plainNs / calls : 0);
    state.counters["ratio_frame_to_plain"] = benchmark::Counter(plainNs > 0 ? frameNs / plainNs : 0);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LoopFrameBesidePlainLoop)->Arg(100)->Arg(1000)->Arg(10000);

// --- Time::deltaTime beside reading the clock it stands for ---

void BM_DeltaTimeBesideDirectRead(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kReads = 1000;
    Engine::World world;
    Engine::World::Scope scope(world);
    world.Get<Engine::PlayerLoop>().Step();
    Engine::FrameClock* clock = &world.Get<Engine::FrameClock>();
    Clock::duration oursTime{}, directTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kReads; ++i) benchmark::DoNotOptimize(Engine::Time::deltaTime());
        auto t1 = Clock::now();
        for (int i = 0; i < kReads; ++i) {
            benchmark::DoNotOptimize(clock);
            benchmark::DoNotOptimize(clock->deltaTime());
        }
        auto t2 = Clock::now();
        oursTime += t1 - t0;
        directTime += t2 - t1;
    }
    const double reads = static_cast<double>(state.iterations()) * kReads;
    const double oursNs = std::chrono::duration<double, std::nano>(oursTime).count();
    const double directNs = std::chrono::duration<double, std::nano>(directTime).count();
    state.counters["deltaTime_ns"] = benchmark::Counter(reads > 0 ? oursNs / reads : 0);
    state.counters["direct_ns"] = benchmark::Counter(reads > 0 ? directNs / reads : 0);
    state.counters["ratio_deltaTime_to_direct"] = benchmark::Counter(directNs > 0 ? oursNs / directNs : 0);
}
BENCHMARK(BM_DeltaTimeBesideDirectRead);

}  // namespace
