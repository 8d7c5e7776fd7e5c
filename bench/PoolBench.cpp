// The object pool's get/free cycle, beside two floors in the same run: a plain vector stack of
// pointers (the bookkeeping alone), and a vector stack of the same pooled objects that does
// what a hand-written pool would do with them (place, activate; deactivate, push back), so the
// second ratio is what the pool's keys, parents and notifications cost on top of activation.
// allocations_per_cycle counts heap allocations after warm-up; the goal is zero.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "AllocTrace.h"
#include "AssetBenchWorld.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

// The replaced operators below pair malloc with free throughout; GCC cannot see that once they
// are inlined into callers in this file.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Heap allocations, counted in this binary so the pool's steady state can be checked.
namespace {
std::atomic<long long> g_allocations{0};
}
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (bench::g_allocTraceArmed.load(std::memory_order_relaxed)) bench::AllocTraceRecord();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (bench::g_allocTraceArmed.load(std::memory_order_relaxed)) bench::AllocTraceRecord();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
// The heap allocations so far, for the other benchmarks of this binary that report them.
long long BenchHeapAllocations() { return g_allocations.load(std::memory_order_relaxed); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using asset_bench::Pooled;
using asset_bench::PoolWorld;
using asset_bench::SideBySide;

constexpr int kInUse = 32;

// Takes kInUse instances and gives them back, as a frame of bullets would.
struct PoolCycle {
    PoolWorld& w;
    std::vector<Pooled*> held;
    explicit PoolCycle(PoolWorld& world) : w(world) { held.reserve(kInUse); }
    void operator()() {
        for (int i = 0; i < kInUse; ++i)
            held.push_back(w.pools->GetSceneObject<Pooled>(w.ref, Engine::Vector3(1, 0, 1),
                                                           Engine::Quaternion::identity(), true));
        for (Pooled* p : held) w.pools->FreeSceneObject(p);
        held.clear();
    }
};

bool PoolLoaded(benchmark::State& state, PoolWorld& w) {
    if (w.pools->GetSceneObject<Pooled>(w.ref, {}, Engine::Quaternion::identity(), false)) return true;
    state.SkipWithError("the pooled asset did not load");
    return false;
}

void CountAllocations(benchmark::State& state, long long before) {
    state.counters["allocations_per_cycle"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}

void BM_PoolGetFree_SideBySide(benchmark::State& state) {
    PoolWorld w;
    if (!PoolLoaded(state, w)) return;
    PoolCycle cycle(w);
    std::vector<void*> stack;
    stack.reserve(kInUse);
    std::vector<void*> out;
    out.reserve(kInUse);
    int dummy[kInUse];
    for (int i = 0; i < kInUse; ++i) stack.push_back(&dummy[i]);
    auto floor = [&] {
        for (int i = 0; i < kInUse; ++i) {
            out.push_back(stack.back());
            stack.pop_back();
        }
        for (void* p : out) stack.push_back(p);
        out.clear();
        benchmark::DoNotOptimize(stack.data());
    };
    for (int i = 0; i < 4; ++i) cycle();  // warm-up: the stack and the roots reach their size
    const long long before = g_allocations.load();
    SideBySide(state, 2.0 * kInUse, cycle, floor);
    CountAllocations(state, before);
}
BENCHMARK(BM_PoolGetFree_SideBySide);

void BM_PoolGetFreeVsObjectStack_SideBySide(benchmark::State& state) {
    PoolWorld w;
    if (!PoolLoaded(state, w)) return;
    PoolCycle cycle(w);
    // The floor's own instances of the same template, taken from the pool for good.
    std::vector<Engine::SceneObject*> stack;
    for (int i = 0; i < kInUse; ++i) {
        Pooled* p = w.pools->GetSceneObject<Pooled>(w.ref, {}, Engine::Quaternion::identity(), true);
        p->sceneObject()->SetActive(false);
        stack.push_back(p->sceneObject());
    }
    std::vector<Engine::SceneObject*> out;
    out.reserve(kInUse);
    auto floor = [&] {
        for (int i = 0; i < kInUse; ++i) {
            Engine::SceneObject* o = stack.back();
            stack.pop_back();
            o->transform()->set_localPosition(Engine::Vector3(1, 0, 1));
            o->transform()->set_localRotation(Engine::Quaternion::identity());
            o->SetActive(true);
            out.push_back(o);
        }
        for (Engine::SceneObject* o : out) {
            o->SetActive(false);
            stack.push_back(o);
        }
        out.clear();
        benchmark::DoNotOptimize(stack.data());
    };
    for (int i = 0; i < 4; ++i) {
        cycle();
        floor();
    }
    const long long before = g_allocations.load();
    SideBySide(state, 2.0 * kInUse, cycle, floor);
    CountAllocations(state, before);
}
BENCHMARK(BM_PoolGetFreeVsObjectStack_SideBySide);

}  // namespace
