// The frame loop and task resumption, measured so that later changes can be compared.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/loop/PlayerLoop.h"
#include "engine/loop/Task.h"
#include "engine/core/World.h"

namespace {

// One frame of the loop with 1,000 update handlers; reported per handler.
void BM_LoopFrame1000Handlers(benchmark::State& state) {
    Engine::World world;
    Engine::World::Scope scope(world);
    Engine::PlayerLoop& loop = world.Get<Engine::PlayerLoop>();
    constexpr int kHandlers = 1000;
    std::vector<int> counters(kHandlers, 0);
    for (int i = 0; i < kHandlers; ++i) {
        loop.AddHandler(Engine::LoopPhase::Update, [&counters, i] { ++counters[i]; });
    }
    for (auto _ : state) loop.Step();
    benchmark::DoNotOptimize(counters.data());
    state.SetItemsProcessed(state.iterations() * kHandlers);
}
BENCHMARK(BM_LoopFrame1000Handlers);

Engine::Task<void> EveryFrame(const bool& stop, long& resumes) {
    while (!stop) {
        co_await Engine::NextFrame();
        ++resumes;
    }
}

// Frame waits: 1,000 tasks each resumed once a frame; reported per resume.
void BM_TaskResumeNextFrame(benchmark::State& state) {
    Engine::World world;
    Engine::World::Scope scope(world);
    Engine::PlayerLoop& loop = world.Get<Engine::PlayerLoop>();
    const int tasks = static_cast<int>(state.range(0));
    bool stop = false;
    long resumes = 0;
    std::vector<Engine::Task<void>> running;
    for (int i = 0; i < tasks; ++i) running.push_back(EveryFrame(stop, resumes));
    for (auto _ : state) loop.Step();
    stop = true;
    loop.Step();
    state.SetItemsProcessed(resumes);
}
BENCHMARK(BM_TaskResumeNextFrame)->Arg(1)->Arg(1000);

Engine::Task<int> AwaitSource(Engine::TaskCompletionSource<int>& source) { co_return co_await source.task() + 1; }

// A task awaiting a task: start, suspend, complete the awaited one, resume at once.
void BM_TaskResumeOnCompletion(benchmark::State& state) {
    Engine::World world;
    Engine::World::Scope scope(world);
    for (auto _ : state) {
        Engine::TaskCompletionSource<int> source;
        Engine::Task<int> t = AwaitSource(source);
        source.SetResult(1);
        benchmark::DoNotOptimize(t.Result());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TaskResumeOnCompletion);

}  // namespace
