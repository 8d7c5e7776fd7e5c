/*
 * Times two callables alternately in one benchmark loop, and sets up a small asset world on disk
 * and in memory. The world's constructor writes a bundle and a catalogue to a temporary directory,
 * registers the template they name, then steps the player loop while the asset manager starts and
 * the pool loads. The order matters: files and template come before the manager, and the manager
 * before the pool. The destructor removes the directory.
 */
#pragma once
// What the asset benchmarks share: ours and its floor timed side by side in one run, and a
// world with a packaged catalogue of one template, the asset manager and a pool that has loaded
// it. ratio_ours_to_floor is the floor's time over ours (1: as fast as the floor).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "assets/assetsystem/AssetManager.h"
#include "assets/objectpool/ObjectPoolManager.h"
#include "engine/assets/AssetPackage.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"

namespace asset_bench {

using Clock = std::chrono::steady_clock;
using Framework::Utility::ObjectPool::ObjectPoolManager;
using Framework::Utility::ObjectPool::PoolType;

// Running both in every round spreads changes in machine speed over the two. If 100 iterations of
// 1000 items take ours 2 s and the floor 1 s, the rates are 50000 and 100000 and the ratio is 0.5.
template <class Ours, class Floor>
void SideBySide(benchmark::State& state, double itemsPerIteration, Ours ours, Floor floor) {
    Clock::duration oursTime{}, floorTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        ours();
        // One reading ends ours and starts the floor, so no time falls between them.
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

// Its hooks do nothing, so it adds almost no cost of its own. The default builder below does not
// attach it.
class Pooled : public Framework::Utility::ObjectPool::PoolableComponent {
public:
    bool DoUsePool() const override { return true; }
    void NotifyAllocated(bool) override {}
    void NotifyReleased() override {}
};

struct PoolWorld {
    Engine::World world;
    // Declared after the world, so it is destroyed before it.
    Engine::World::Scope scope{world};
    std::filesystem::path root;
    ObjectPoolManager* pools = nullptr;
    Engine::AssetReference ref{"guid-pooled"};

    // `build` makes the pooled template's object (by default a bare one).
    explicit PoolWorld(Engine::Templates::Builder build = {}) {
        // mkdtemp writes the unique name over the X's, so it needs this mutable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "ovani-assetbench-XXXXXX").string();
        root = mkdtemp(pattern.data());
        world.Get<Engine::ApplicationState>().SetRoot(root);
        auto& loop = world.Get<Engine::PlayerLoop>();
        loop.SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(1.0 / 60.0));
        std::filesystem::create_directories(root / "aa");
        // The names must chain: the key in ref finds the catalogue entry, its bundle and path "p"
        // lead here, and this names the registered template.
        std::ofstream(root / "aa/b.bundle") << R"({"assets":{"p":{"type":"template","template":"bench/pooled"}}})";
        std::ofstream(root / "aa/catalog.json")
            << R"({"bundles":{"b":{"url":"b.bundle","size":1,"sha256":")" << std::string(64, '0')
            << R"("}},"entries":[{"keys":["guid-pooled"],"type":"template","bundle":"b","path":"p"}]})";
        if (!build) build = [](Engine::Scene& s) { return s.CreateObject("Pooled"); };
        Engine::Templates::Current().Register("bench/pooled", std::move(build));
        world.Get<Engine::AssetPackage>().SetPackagedCatalogue(root / "aa/catalog.json");
        auto* host = Engine::SceneObject::Create("Host");
        auto* assets = host->AddComponent<Ovani::AssetSystem::AssetManager>();
        // The limit of ten steps keeps a start that never completes from hanging the benchmark.
        for (int i = 0; i < 10 && !assets->IsInitialized(); ++i) loop.Step();
        pools = host->AddComponent<ObjectPoolManager>();
        pools->PermanentObjectRoot = host->CreateChild("Permanent");
        auto task = pools->LoadSceneObject(ref, PoolType::Permanent, false);
        for (int i = 0; i < 10 && !task.IsCompleted(); ++i) loop.Step();
    }
    ~PoolWorld() {
        // The overload taking an error code reports failure without throwing, which would end the
        // program in a destructor.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // A copy's destructor would remove the directory the other still uses.
    PoolWorld(const PoolWorld&) = delete;
    PoolWorld& operator=(const PoolWorld&) = delete;
};

}  // namespace asset_bench
