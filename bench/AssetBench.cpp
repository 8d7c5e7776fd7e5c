// The asset side's hot paths that are not the pool's (bench/PoolBench.cpp), each beside its floor
// in the same run: loading a 50,000-key catalogue and rebuilding the key set against a bare JSON
// parse into a set, and an editor-table look-up by id in a 500-entity table against
// std::unordered_map. ratio_ours_to_floor is the floor's time over ours (1: as fast as the floor).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "AssetBenchWorld.h"
#include "assets/assetsystem/AssetManager.h"
#include "assets/objectpool/PoolTables.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/Catalogue.h"
#include "engine/core/Debug.h"

namespace {

using asset_bench::PoolWorld;
using asset_bench::SideBySide;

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
