// The turn's look-ups and its wave decode, each beside its floor in one run:
// - finding a field object, and a ball, by Guid among 300: the registry's and the ball manager's
//   Guid index (ours), beside the linear walk over the list of handles that they did before (the
//   ball manager's walk also asks each entry whether it is a ball). The index replaced the walk
//   because it is more than twice as fast at this size; ratio_ours_to_floor >= 2 keeps it so.
// - decoding a wave record of about 100 KB (LZ4-wrapped MessagePack, written by python3) into a
//   WaveItem, beside msgpack-cxx unpacking the same bytes untyped after the same LZ4 step (the
//   floor). Goal: at most 1.5 times the floor's time (ratio_ours_to_floor >= 0.67).
// ratio_ours_to_floor is the floor's time over ours (1: as fast as the floor).
#include <benchmark/benchmark.h>
#include <lz4.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <msgpack.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "AssetBenchWorld.h"
#include "battle/field/GuidIndex.h"
#include "engine/core/Guid.h"
#include "engine/core/World.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "net/room/tables/WaveTables.h"
#include "serialization/resolvers/GeneratedResolver.h"

namespace {

using asset_bench::SideBySide;

// --- Find by Guid ------------------------------------------------------------------------------

// A field object as the registry's search sees it: a component with a Guid; some are balls.
class FieldEntry : public Engine::Component {
public:
    Engine::Guid guid() const { return guid_; }
    Engine::Guid guid_;
};
class BallEntry final : public FieldEntry {};

struct Field {
    static constexpr int kObjects = 300;
    Engine::World world;
    Engine::World::Scope scope{world};
    std::vector<Engine::Ref<FieldEntry>> lists;
    Ovani::GuidIndex<FieldEntry> index;
    std::vector<Engine::Guid> guids;

    Field() {
        world.Get<Engine::GuidSource>().Seed(42);
        for (int i = 0; i < kObjects; ++i) {
            Engine::SceneObject* o = Engine::SceneObject::Create("Object");
            // Every third object a ball, as a field with balls among enemies and items.
            FieldEntry* e = i % 3 == 0 ? static_cast<FieldEntry*>(o->AddComponent<BallEntry>()) : o->AddComponent<FieldEntry>();
            e->guid_ = Engine::Guid::NewGuid();
            lists.emplace_back(e);
            index.Add(e);
            guids.push_back(e->guid_);
        }
    }
    // The registry's search.
    FieldEntry* FindObject(const Engine::Guid& guid) const {
        for (const auto& ref : lists) {
            if (FieldEntry* o = ref.get(); o && o->guid() == guid) return o;
        }
        return nullptr;
    }
    // The ball manager's: the same walk, each entry asked whether it is a ball.
    BallEntry* FindBall(const Engine::Guid& guid) const {
        for (const auto& ref : lists) {
            if (auto* b = dynamic_cast<BallEntry*>(ref.get()); b && b->guid() == guid) return b;
        }
        return nullptr;
    }
    FieldEntry* FindIndexed(const Engine::Guid& guid) const { return index.Find(guid); }
};

void BM_ObjectManagerFind300_SideBySide(benchmark::State& state) {
    Field field;
    SideBySide(
        state, Field::kObjects,
        [&] {
            for (const auto& g : field.guids) benchmark::DoNotOptimize(field.FindIndexed(g));
        },
        [&] {
            for (const auto& g : field.guids) benchmark::DoNotOptimize(field.FindObject(g));
        });
}
BENCHMARK(BM_ObjectManagerFind300_SideBySide);

void BM_BallManagerFind300_SideBySide(benchmark::State& state) {
    Field field;
    SideBySide(
        state, Field::kObjects,
        [&] {
            for (const auto& g : field.guids) benchmark::DoNotOptimize(dynamic_cast<BallEntry*>(field.FindIndexed(g)));
        },
        [&] {
            for (const auto& g : field.guids) benchmark::DoNotOptimize(field.FindBall(g));
        });
}
BENCHMARK(BM_BallManagerFind300_SideBySide);

// --- WaveItem decode ---------------------------------------------------------------------------

std::vector<uint8_t> LargeWave() {
    char dir[] = "/tmp/ovani-bench-waves-XXXXXX";
    if (!mkdtemp(dir)) throw std::runtime_error("no temporary folder");
    const std::string cmd = std::string("/usr/bin/python3 " OVANI_FIXTURES_DIR "/waves/write_wave.py ") + dir + " large > /dev/null";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("write_wave.py failed");
    std::ifstream in(std::string(dir) + "/" + Ovani::Table::WaveAssetAddress(104), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::system((std::string("rm -rf ") + dir).c_str());
    return bytes;
}

// The LZ4 wrap: ext 32 (0xc9, length), type 99, then int 32 (0xd2) of the plain length and the block.
size_t UnwrapFloor(const std::vector<uint8_t>& wrapped, std::vector<char>& plain) {
    if (wrapped.size() < 11 || wrapped[0] != 0xc9 || wrapped[5] != 0x63 || wrapped[6] != 0xd2) return 0;
    const uint32_t length = (uint32_t{wrapped[7]} << 24) | (uint32_t{wrapped[8]} << 16) | (uint32_t{wrapped[9]} << 8) | wrapped[10];
    plain.resize(length);
    const int n = LZ4_decompress_safe(reinterpret_cast<const char*>(wrapped.data() + 11), plain.data(),
                                      static_cast<int>(wrapped.size() - 11), static_cast<int>(length));
    return n < 0 ? 0 : static_cast<size_t>(n);
}

void BM_WaveItemDecode100KB_SideBySide(benchmark::State& state) {
    Ovani::MessagePackResolverSetup::RegisterResolver();
    const std::vector<uint8_t> bytes = LargeWave();
    std::vector<char> plain;
    const size_t plainSize = UnwrapFloor(bytes, plain);
    if (plainSize == 0) {
        state.SkipWithError("the wave is not LZ4-wrapped as expected");
        return;
    }
    const auto check = Ovani::Table::DecodeWaveItem(bytes);
    if (!check.EnemyPositionTable || !check.EnemyPositionTable->_list || check.EnemyPositionTable->_list->size() != 100) {
        state.SkipWithError("the wave did not decode to its 100 groups");
        return;
    }
    SideBySide(
        state, 1.0,
        [&] { benchmark::DoNotOptimize(Ovani::Table::DecodeWaveItem(bytes)); },
        [&] {
            std::vector<char> out;
            const size_t n = UnwrapFloor(bytes, out);
            msgpack::object_handle handle = msgpack::unpack(out.data(), n);
            benchmark::DoNotOptimize(handle.get().type);
        });
    state.counters["plain_bytes"] = static_cast<double>(plainSize);
}
BENCHMARK(BM_WaveItemDecode100KB_SideBySide)->Unit(benchmark::kMicrosecond);

}  // namespace
