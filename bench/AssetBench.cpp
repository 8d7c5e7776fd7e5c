// The asset side's hot paths, each beside its floor in the same run: pool get/free against a
// plain vector stack (with heap allocations per cycle after warm-up; the goal is zero), loading
// a 50,000-key catalogue and rebuilding the key set against a bare JSON parse into a set, and
// an editor-table look-up by id in a 500-entity table against std::unordered_map. ratio_ours_to_floor
// is the floor's time over ours (1: as fast as the floor).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "assets/assetsystem/AssetManager.h"
#include "assets/objectpool/ObjectPoolManager.h"
#include "assets/objectpool/PoolTables.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/Catalogue.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"

// The replaced operators below pair malloc with free throughout; GCC cannot see that once they
// are inlined into callers in this file.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Heap allocations, counted in this binary so the pool's steady state can be checked.
namespace {
std::atomic<long long> g_allocations{0};
}
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;
using Framework::Utility::ObjectPool::ObjectPoolManager;
using Framework::Utility::ObjectPool::PoolType;

template <class Ours, class Floor>
void SideBySide(benchmark::State& state, double itemsPerIteration, Ours ours, Floor floor) {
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
    const double items = static_cast<double>(state.iterations()) * itemsPerIteration;
    const double o = std::chrono::duration<double>(oursTime).count();
    const double f = std::chrono::duration<double>(floorTime).count();
    state.counters["ours_per_s"] = benchmark::Counter(o > 0 ? items / o : 0);
    state.counters["floor_per_s"] = benchmark::Counter(f > 0 ? items / f : 0);
    state.counters["ratio_ours_to_floor"] = benchmark::Counter(o > 0 ? f / o : 0);
}

class Pooled : public Framework::Utility::ObjectPool::PoolableComponent {
public:
    bool DoUsePool() const override { return true; }
    void NotifyAllocated(bool) override {}
    void NotifyReleased() override {}
};

// A world with a packaged catalogue of one template, the asset manager and a pool that has
// loaded it.
struct PoolWorld {
    Engine::World world;
    Engine::World::Scope scope{world};
    std::filesystem::path root;
    ObjectPoolManager* pools = nullptr;
    Engine::AssetReference ref{"guid-pooled"};

    PoolWorld() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ovani-assetbench-XXXXXX").string();
        root = mkdtemp(pattern.data());
        world.Get<Engine::ApplicationState>().SetRoot(root);
        auto& loop = world.Get<Engine::PlayerLoop>();
        loop.SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(1.0 / 60.0));
        std::filesystem::create_directories(root / "aa");
        std::ofstream(root / "aa/b.bundle") << R"({"assets":{"p":{"type":"template","template":"bench/pooled"}}})";
        std::ofstream(root / "aa/catalog.json")
            << R"({"bundles":{"b":{"url":"b.bundle","size":1,"sha256":")" << std::string(64, '0')
            << R"("}},"entries":[{"keys":["guid-pooled"],"type":"template","bundle":"b","path":"p"}]})";
        Engine::Templates::Current().Register("bench/pooled",
                                              [](Engine::Scene& s) { return s.CreateObject("Pooled"); });
        world.Get<Engine::AssetPackage>().SetPackagedCatalogue(root / "aa/catalog.json");
        auto* host = Engine::SceneObject::Create("Host");
        auto* assets = host->AddComponent<Ovani::AssetSystem::AssetManager>();
        for (int i = 0; i < 10 && !assets->IsInitialized(); ++i) loop.Step();
        pools = host->AddComponent<ObjectPoolManager>();
        pools->PermanentObjectRoot = host->CreateChild("Permanent");
        auto task = pools->LoadSceneObject(ref, PoolType::Permanent, false);
        for (int i = 0; i < 10 && !task.IsCompleted(); ++i) loop.Step();
    }
    ~PoolWorld() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

void BM_PoolGetFree_SideBySide(benchmark::State& state) {
    PoolWorld w;
    constexpr int kInUse = 32;
    std::vector<Pooled*> held;
    held.reserve(kInUse);
    auto cycle = [&] {
        for (int i = 0; i < kInUse; ++i)
            held.push_back(w.pools->GetSceneObject<Pooled>(w.ref, Engine::Vector3(1, 0, 1),
                                                           Engine::Quaternion::identity(), true));
        for (Pooled* p : held) w.pools->FreeSceneObject(p);
        held.clear();
    };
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
    if (!held.empty() || !w.pools->GetSceneObject<Pooled>(w.ref, {}, Engine::Quaternion::identity(), false)) {
        state.SkipWithError("the pooled asset did not load");
        return;
    }
    for (int i = 0; i < 4; ++i) cycle();  // warm-up: the stack and the roots reach their size
    const long long before = g_allocations.load();
    SideBySide(state, 2.0 * kInUse, cycle, floor);
    state.counters["allocations_per_cycle"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PoolGetFree_SideBySide);

std::string BigCatalogue(int keys) {
    std::string s = R"({"version":1,"bundles":{)";
    for (int b = 0; b < 100; ++b) {
        if (b) s += ",";
        s += "\"b" + std::to_string(b) + R"(":{"url":"bundles/b)" + std::to_string(b) + R"(.bundle","size":1000,"sha256":")" +
             std::string(64, 'a') + "\"}";
    }
    s += R"(},"entries":[)";
    for (int k = 0; k < keys; ++k) {
        if (k) s += ",";
        s += R"({"keys":["assets/item/)" + std::to_string(k) + R"(.prefab"],"type":"template","bundle":"b)" +
             std::to_string(k % 100) + R"(","path":"p)" + std::to_string(k) + "\"}";
    }
    s += "]}";
    return s;
}

void BM_Catalogue50k_SideBySide(benchmark::State& state) {
    const std::string text = BigCatalogue(50000);
    PoolWorld w;  // a ready manager over the small packaged catalogue
    auto* assets = Ovani::AssetSystem::AssetManager::Instance();
    Engine::AssetPackage& package = w.world.Get<Engine::AssetPackage>();
    std::shared_ptr<Engine::ResourceLocationMap> previous;
    Engine::Debug::SetFilterLevel(Engine::LogType::Warning);
    SideBySide(
        state, 50000.0,
        [&] {
            auto map = Engine::ResourceLocationMap::Parse(text, "http://h/", false, "big");
            if (previous) package.RemoveResourceLocator(previous);
            package.AddResourceLocator(map);
            previous = map;
            assets->ResetService();  // rebuilds the key set over every registered catalogue
            benchmark::DoNotOptimize(assets->keys().size());
        },
        [&] {
            const auto doc = nlohmann::json::parse(text);
            std::unordered_set<std::string> keys;
            for (const auto& e : doc["entries"])
                for (const auto& k : e["keys"]) keys.insert(k.get<std::string>());
            benchmark::DoNotOptimize(keys.size());
        });
    Engine::Debug::SetFilterLevel(Engine::LogType::Log);
    if (assets->keys().size() < 50000) state.SkipWithError("the catalogue keys did not all arrive");
}
BENCHMARK(BM_Catalogue50k_SideBySide)->Unit(benchmark::kMillisecond);

void BM_TableLookup500_SideBySide(benchmark::State& state) {
    Ovani::ObjectTable table("objects");
    std::unordered_map<int32_t, const Ovani::ObjectTableEntity*> map;
    for (int i = 1; i <= 500; ++i) {
        Ovani::ObjectTableEntity e;
        e.id = static_cast<Ovani::ObjectID>(i * 7);
        e.AssetReference = Engine::AssetReference("guid-" + std::to_string(i));
        table.list.push_back(e);
    }
    for (const auto& e : table.list) map[static_cast<int32_t>(e.id)] = &e;
    std::vector<Ovani::ObjectID> keys;
    for (int i = 0; i < 1000; ++i) keys.push_back(static_cast<Ovani::ObjectID>(((i * 37) % 500 + 1) * 7));
    SideBySide(
        state, static_cast<double>(keys.size()),
        [&] {
            for (Ovani::ObjectID k : keys) benchmark::DoNotOptimize(table.GetEntity(k));
        },
        [&] {
            for (Ovani::ObjectID k : keys) benchmark::DoNotOptimize(map.find(static_cast<int32_t>(k))->second);
        });
}
BENCHMARK(BM_TableLookup500_SideBySide);

}  // namespace
