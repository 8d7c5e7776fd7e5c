// A timer-shaped routine made, stepped to its end and destroyed, as a battle does many times a
// frame, beside the floor: the same routine on a plain coroutine type whose frames and shared
// state come from the heap each time, in one run. Counters: ours_ns and floor_ns (one routine's
// life), ratio_ours_to_floor (lower is better; goal: at most 1), ours_allocs and floor_allocs
// (heap allocations a routine; the goal for ours is 0 once the sizes have been seen).
#include <benchmark/benchmark.h>

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

#include "SideBySide.h"
#include "engine/core/Enumerator.h"

namespace {

// The floor's routine type: what the engine's enumerator is without recycling.
struct PlainRoutine {
    struct promise_type {
        PlainRoutine get_return_object() { return PlainRoutine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void unhandled_exception() { std::terminate(); }
        void return_void() {}
        std::suspend_always yield_value(std::nullptr_t) { return {}; }
    };
    explicit PlainRoutine(std::coroutine_handle<promise_type> h) : handle(h) {}
    PlainRoutine(PlainRoutine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    PlainRoutine(const PlainRoutine&) = delete;
    ~PlainRoutine() {
        if (handle) handle.destroy();
    }
    bool MoveNext() {
        handle.resume();
        return !handle.done();
    }
    std::coroutine_handle<promise_type> handle;
};

constexpr int kSteps = 4;

Engine::Enumerator Timer(float duration, int& ended) {
    float elapsed = 0.0f;
    for (;;) {
        co_yield nullptr;
        elapsed += 1.0f / 30.0f;
        if (elapsed > duration) break;
    }
    ++ended;
}

PlainRoutine PlainTimer(float duration, int& ended) {
    float elapsed = 0.0f;
    for (;;) {
        co_yield nullptr;
        elapsed += 1.0f / 30.0f;
        if (elapsed > duration) break;
    }
    ++ended;
}

void BM_RoutineFrames_SideBySide(benchmark::State& state) {
    constexpr int kRoutines = 64;
    const float duration = (kSteps - 0.5f) / 30.0f;
    int ended = 0;
    bench::SideBySide pair;
    // The first round makes the blocks that the rounds after it reuse.
    for (int i = 0; i < kRoutines; ++i) {
        auto routine = std::allocate_shared<Engine::Enumerator>(Engine::RecycledFrames::Allocator<Engine::Enumerator>{},
                                                                Timer(duration, ended));
        while (routine->MoveNext()) {
        }
    }
    for (auto _ : state) {
        pair.Round(
            [&] {
                for (int i = 0; i < kRoutines; ++i) {
                    auto routine = std::allocate_shared<Engine::Enumerator>(
                        Engine::RecycledFrames::Allocator<Engine::Enumerator>{}, Timer(duration, ended));
                    while (routine->MoveNext()) {
                    }
                }
            },
            [&] {
                for (int i = 0; i < kRoutines; ++i) {
                    auto routine = std::make_shared<PlainRoutine>(PlainTimer(duration, ended));
                    while (routine->MoveNext()) {
                    }
                }
            });
    }
    benchmark::DoNotOptimize(ended);
    pair.Report(state, "ns", kRoutines, 1e9, bench::SideBySide::Ratio::OursOverFloor);
    state.counters["ours_allocs"] = pair.OursAllocationsPer(kRoutines);
    state.counters["floor_allocs"] = pair.FloorAllocationsPer(kRoutines);
}
BENCHMARK(BM_RoutineFrames_SideBySide);

}  // namespace
