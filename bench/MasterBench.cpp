// Loading a master set from its cache files into tables and indices: our read, decryption,
// typed parse and indices beside reading the same files, decrypting them and decoding them into
// untyped objects with msgpack-cxx (the floor a typed load should stay near), in one run, with
// the ratio; and the heap the loaded set holds, beside msgpack-cxx's untyped copy of the same
// bytes.
//
// The set is generated: about 50,000 rows over the tables this client reads today, each table
// sealed as its cache file (encrypted record array and hash trailer) and stored in a folder of
// its own, which the page cache keeps in memory.
#define MSGPACK_NO_BOOST
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <msgpack.hpp>
#include <string>
#include <vector>

#include "data/master/CardRecords.h"
#include "data/master/MasterDataManager.h"
#include "data/master/MasterSources.h"
#include "data/master/SkillRecords.h"
#include "engine/core/World.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/SceneObject.h"
#include "serialization/MsgPackWriter.h"
#include "serialization/Packer.h"

namespace {

using namespace Ovani::Master;
using Bytes = std::vector<uint8_t>;

struct CachedTable {
    std::string name;
    Bytes plain;  // the record array
    Bytes file;   // the cache file: sealed record array, then the 64-byte hash
    size_t rows = 0;
};

template <class T, class Fill>
void Add(std::vector<CachedTable>& set, const char* name, size_t rows, Fill fill) {
    Framework::MsgPackWriter w;
    w.WriteArrayHeader(static_cast<int>(rows));
    for (size_t i = 0; i < rows; ++i) {
        T record;
        fill(record, static_cast<uint32_t>(i));
        record.Pack(w);
    }
    set.push_back({name, w.ToArray(), {}, rows});
}

std::string Text(const char* stem, uint32_t i) { return std::string(stem) + std::to_string(i); }

std::vector<CachedTable> Generate() {
    std::vector<CachedTable> s;
    const uint32_t cards = 2000;
    Add<Card>(s, "cards", cards, [](Card& c, uint32_t i) {
        c.Id = 100000 + i;
        c.Name = Text("カード", i);
        c.Subname = Text("二つ名", i);
        c.SeriesId = i % 40;
        c.Rarity = 1 + i % 6;
        c.Attribute = static_cast<CardAttribute>(1 + i % 6);
        c.BaseAttack = 100 + i % 300;
        c.BaseBallTime = 30;
        c.BaseHp = 700 + i % 500;
        c.SearchKeyword1 = Text("kw", i % 97);
        c.SkillLevelUpTradeGroupId = i % 6;
        c.GradeBonusGroupId = i % 6;
    });
    Add<Series>(s, "series", 40, [](Series& r, uint32_t i) {
        r.Id = i;
        r.Name = Text("シリーズ", i);
    });
    Add<CardLevel>(s, "card_levels", 600, [](CardLevel& r, uint32_t i) {
        r.Id = i;
        r.Rarity = 1 + i / 100;
        r.Level = 1 + i % 100;
        r.Exp = uint64_t{r.Level} * r.Level * 50;
    });
    Add<CardMaxLevel>(s, "card_max_levels", 6, [](CardMaxLevel& r, uint32_t i) {
        r.Id = i;
        r.Rarity = 1 + i;
        r.MaxLevel = 100;
    });
    Add<CardGrade>(s, "card_grades", 6, [](CardGrade& r, uint32_t i) {
        r.Id = i;
        r.Rarity = 1 + i;
        r.MaxGrade = 100;
    });
    Add<CardGradeBonus>(s, "card_grade_bonuses", 600, [](CardGradeBonus& r, uint32_t i) {
        r.Id = i;
        r.GroupId = i % 6;
        r.Grade = 100 - i / 6;
        r.CharmSlot = i % 2;
    });
    Add<CardSkillLevelUpTrade>(s, "card_skill_level_up_trades", 24, [](CardSkillLevelUpTrade& r, uint32_t i) {
        r.Id = i;
        r.GroupId = i / 4;
        r.CurrentSkillLevel = 1 + i % 4;
        r.CostItemSetId = i;
    });
    Add<CardSkillLevelUpCostItemSet>(s, "card_skill_level_up_cost_item_sets", 48,
                                     [](CardSkillLevelUpCostItemSet& r, uint32_t i) {
                                         r.Id = i;
                                         r.ItemSetId = i / 2;
                                         r.ItemCategory = ItemCategory::Coin;
                                         r.Count = 1000;
                                     });
    Add<SpecialMove>(s, "special_moves", 10000, [](SpecialMove& r, uint32_t i) {
        r.Id = i;
        r.Name = Text("必殺技", i);
        r.Description = Text("敵全体に大ダメージを与える。威力 ", i % 500);
        r.Cost = 3 + i % 3;
    });
    Add<PlayerSkill>(s, "player_skills", 10000, [](PlayerSkill& r, uint32_t i) {
        r.Id = i;
        r.Description = Text("攻撃力が上がる ", i % 300);
        r.Level = 1 + i % 5;
    });
    Add<PlayerSkillSet>(s, "player_skill_sets", 10000, [](PlayerSkillSet& r, uint32_t i) {
        r.Id = i;
        r.CardId = 100000 + i / 5;
        r.SkillLevel = 1 + i % 5;
        r.SpecialMoveId = i;
        r.Skill1Id = i;
        r.Skill2Id = (i * 7) % 10000;
    });
    Add<Ability>(s, "abilities", 1000, [](Ability& r, uint32_t i) {
        r.Id = i;
        r.Name = Text("アビリティ", i);
        r.Description = Text("条件を満たすと効果を得る ", i);
    });
    Add<AbilitySet>(s, "ability_sets", 4000, [](AbilitySet& r, uint32_t i) {
        r.Id = i;
        r.CardId = 100000 + i / 2;
        r.AbilityId = i % 1000;
    });
    Add<AbilityEffect>(s, "ability_effects", 1500, [](AbilityEffect& r, uint32_t i) {
        r.Id = i;
        r.EffectType = 1 + i % 33;
        r.Param1 = static_cast<int32_t>(i % 50) - 10;
    });
    Add<AbilityEffectSet>(s, "ability_effect_sets", 1500, [](AbilityEffectSet& r, uint32_t i) {
        r.Id = i;
        r.AbilityId = i % 1000;
        r.AbilityEffectId = i;
    });
    Add<PlayerSkillEffect>(s, "player_skill_effects", 3000, [](PlayerSkillEffect& r, uint32_t i) {
        r.Id = i;
        r.BehaviorType = i % 54;
        r.Power = 100 + i;
    });
    Add<PlayerSkillEffectSet>(s, "player_skill_effect_sets", 3000, [](PlayerSkillEffectSet& r, uint32_t i) {
        r.Id = i;
        r.SkillId = i;
        r.SkillEffectId = i;
    });
    Add<SpecialMoveEffect>(s, "special_move_effects", 2000, [](SpecialMoveEffect& r, uint32_t i) {
        r.Id = i;
        r.BehaviorType = i % 20;
        r.EffectType = 1;
    });
    Add<SpecialMoveEffectSet>(s, "special_move_effect_sets", 2000, [](SpecialMoveEffectSet& r, uint32_t i) {
        r.Id = i;
        r.SpecialMoveId = i;
        r.SpecialMoveEffectId = i;
    });
    return s;
}

// A world with a manager in it and the set's cache files in a folder of their own, for the
// length of one benchmark.
struct Client {
    Engine::World world;
    Engine::World::Scope scope{world};
    MasterDataManager* manager = nullptr;
    std::vector<CachedTable> set = Generate();
    size_t rows = 0;
    std::filesystem::path root;
    std::shared_ptr<MasterFileCache> store;

    Client() {
        world.Get<Engine::PlayerLoop>();
        manager = Engine::SceneObject::Create("Master")->AddComponent<MasterDataManager>();
        const auto& settings = world.Get<Framework::PackerSettings>();
        Bytes key, iv;
        Framework::Packer::GenerateKeyFromPassword(settings.masterCachePassword, settings.salt, key, iv, 32, 16,
                                                   settings.iterationCount);
        std::string folder = (std::filesystem::temp_directory_path() / "ovani-master-bench-XXXXXX").string();
        root = mkdtemp(folder.data()) ? std::filesystem::path(folder) : std::filesystem::path();
        store = std::make_shared<MasterFileCache>(root.string());
        manager->SetCacheStore(store);
        for (CachedTable& t : set) {
            t.file = Framework::Packer::Instance().EncryptBuffer(t.plain, key, iv);
            t.file.insert(t.file.end(), 64, 'f');
            store->Write(t.name, t.file);
            rows += t.rows;
        }
    }
    ~Client() {
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);
    }
};

// The whole file, read as a program would without our store.
Bytes ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    Bytes bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Records per second of both sides and the ratio (above 1: ours is faster).
void Report(benchmark::State& state, size_t rowsPerRun, std::chrono::steady_clock::duration oursTime,
            std::chrono::steady_clock::duration floorTime) {
    const double rows = static_cast<double>(state.iterations()) * static_cast<double>(rowsPerRun);
    const double ours = std::chrono::duration<double>(oursTime).count();
    const double floor = std::chrono::duration<double>(floorTime).count();
    state.counters["rows"] = static_cast<double>(rowsPerRun);
    state.counters["ours_records_per_s"] = ours > 0 ? rows / ours : 0;
    state.counters["msgpackcxx_records_per_s"] = floor > 0 ? rows / floor : 0;
    state.counters["ratio_ours_to_msgpackcxx"] = ours > 0 ? floor / ours : 0;
}

size_t HeapInUse() { return mallinfo2().uordblks; }

// Cache files to tables and indices (reading, key derivation and decryption included), beside
// reading the same files, deriving the key once, decrypting and an untyped msgpack-cxx decode.
void BM_MasterLoadFromCache_SideBySide(benchmark::State& state) {
    Client client;
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, floorTime{};
    const auto& settings = client.world.Get<Framework::PackerSettings>();
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (const CachedTable& t : client.set) {
            std::optional<Bytes> file = client.store->Load(t.name);
            client.manager->Deserialize(t.name, *file);
        }
        client.manager->CreateInnterMaster();
        auto t1 = Clock::now();
        Bytes key, iv;
        Framework::Packer::GenerateKeyFromPassword(settings.masterCachePassword, settings.salt, key, iv, 32, 16,
                                                   settings.iterationCount);
        for (const CachedTable& t : client.set) {
            const Bytes file = ReadWhole(client.store->PathOf(t.name));
            Bytes plain = Framework::Packer::Instance().DecryptBuffer(
                std::span<const uint8_t>(file.data(), file.size() - 64), key, iv);
            msgpack::object_handle h = msgpack::unpack(reinterpret_cast<const char*>(plain.data()), plain.size());
            benchmark::DoNotOptimize(h.get().via.array.size);
        }
        auto t2 = Clock::now();
        oursTime += t1 - t0;
        floorTime += t2 - t1;
    }
    Report(state, client.rows, oursTime, floorTime);
}
BENCHMARK(BM_MasterLoadFromCache_SideBySide)->Unit(benchmark::kMillisecond);

// The decode alone: typed records into their tables, beside msgpack-cxx's untyped objects,
// both from the same plain record arrays.
void BM_MasterTypedParse_SideBySide(benchmark::State& state) {
    Client client;
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, floorTime{};
    MasterTables tables;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (const CachedTable& t : client.set) MasterRegistry::Find(t.name)->parse(tables, t.plain, false);
        auto t1 = Clock::now();
        for (const CachedTable& t : client.set) {
            msgpack::object_handle h = msgpack::unpack(reinterpret_cast<const char*>(t.plain.data()), t.plain.size());
            benchmark::DoNotOptimize(h.get().via.array.size);
        }
        auto t2 = Clock::now();
        oursTime += t1 - t0;
        floorTime += t2 - t1;
    }
    Report(state, client.rows, oursTime, floorTime);
}
BENCHMARK(BM_MasterTypedParse_SideBySide)->Unit(benchmark::kMillisecond);

// Heap held by the loaded set (tables and indices) and the highest heap seen while loading it,
// beside msgpack-cxx holding the untyped objects of the same record arrays.
void BM_MasterLoadedSetMemory(benchmark::State& state) {
    Client client;
    size_t held = 0, peak = 0, untyped = 0;
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        const size_t base = HeapInUse();
        state.ResumeTiming();
        {
            MasterTables tables;
            MasterIndices indices;
            for (const CachedTable& t : client.set) {
                MasterRegistry::Find(t.name)->parse(tables, t.plain, false);
                peak = std::max(peak, HeapInUse() - base);
            }
            indices.Build(tables);
            held = HeapInUse() - base;
            peak = std::max(peak, held);
        }
        {
            std::vector<msgpack::object_handle> handles;
            for (const CachedTable& t : client.set) {
                handles.push_back(msgpack::unpack(reinterpret_cast<const char*>(t.plain.data()), t.plain.size()));
            }
            untyped = HeapInUse() - base;
        }
    }
    state.counters["loaded_set_bytes"] = static_cast<double>(held);
    state.counters["peak_while_loading_bytes"] = static_cast<double>(peak);
    state.counters["msgpackcxx_untyped_bytes"] = static_cast<double>(untyped);
    state.counters["ratio_ours_to_msgpackcxx"] = untyped > 0 ? static_cast<double>(held) / untyped : 0;
}
BENCHMARK(BM_MasterLoadedSetMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
