// The receive path of one batch of 60 typical game events (positions, ball states, moves,
// damage, scores, hit stops): LZ4 unwrap, split, 60 typed decodes, the sender and value checks
// and the dispatch to the battle's fakes (recording off). Beside it, in the same run, the floor:
// the same bytes unwrapped with liblz4 and decoded into untyped msgpack-cxx objects, the batch
// and each of its 60 payloads. ratio_ours_to_floor is our time over the floor's (the goal: at
// most 1.5); allocs_per_event counts our heap allocations per event after warm-up.
#include <benchmark/benchmark.h>
#include <lz4.h>

#include <chrono>
#include <msgpack.hpp>

#include "engine/core/World.h"
#include "net/room/AppNetworkManager.h"
#include "net/room/events/EventRecords.h"
#include "serialization/Lz4Block.h"
#include "serialization/MessagePackSerializer.h"
#include "serialization/MsgPackWriter.h"
#include "serialization/resolvers/GeneratedResolver.h"
#include "support/BattleFakes.h"
#include "support/RoomFakes.h"

// Builds one wrapped batch up front and replays the same bytes in every iteration, first through
// the room's event executor and then through the floor decoder, so both sides read identical
// input. The batch names the ball and enemy by the ids the receiver registers its fakes under, and
// it is sent as the user the receiver puts in its order. The receiver must therefore be fully set
// up before the first execute and must outlive the executor reference taken from it. Clock
// readings and the heap counter are summed across iterations and turned into averages after the
// loop.
long long BenchHeapAllocations();  // PoolBench.cpp counts them for the whole binary

namespace {

using Clock = std::chrono::steady_clock;
using Code = Ovani::AppNetworkEventCode;
namespace MP = Ovani::MessagePack;
constexpr int kEvents = 60;

// Shared by the payloads and the fakes: an event carrying an id that no fake was added under would
// not reach the object meant for it.
const Engine::Guid kBall(std::string_view("ba110000-0000-4000-8000-000000000001"));
const Engine::Guid kEnemy(std::string_view("e0000000-0000-4000-8000-000000000003"));

struct Batch {
    std::vector<uint8_t> wrapped;
    std::vector<Ovani::CombinedEventsParameter::EventParameter> headers;
};

// A turn's worth of traffic: mostly ball positions, some ball states, moves and hits.
Batch MakeBatch() {
    // Both registrations come before the first Serialize call below, which works on these event
    // types.
    Ovani::RegisterBattleEventFormatters();
    Ovani::MessagePackResolverSetup::RegisterResolver();
    std::vector<uint8_t> bytes;
    Batch batch;
    // Appends a header and its payload together, so the headers' order is the payloads' order and
    // their lengths add up to the size of the joined bytes. Readers find payload boundaries from
    // those lengths alone.
    auto add = [&](Code code, const std::vector<uint8_t>& payload) {
        // The length is narrowed to 16 bits, so a payload added here has to stay under 65536
        // bytes.
        batch.headers.push_back({static_cast<uint16_t>(code), static_cast<uint16_t>(payload.size())});
        bytes.insert(bytes.end(), payload.begin(), payload.end());
    };
    for (int i = 0; i < kEvents; ++i) {
        const float t = 0.1f * static_cast<float>(i);
        // Remainders 0 to 4 each pick one kind and 5 to 9 fall to the default, so 60 events give
        // 30 ball positions and 6 of each other kind.
        switch (i % 10) {
            case 0: {
                Ovani::BallParam p;
                p.guid = kBall;
                p.position = Engine::Vector3(t, 0.5f, 2 * t);
                p.judgeID = 2;
                p.time = t;
                add(Code::BallInfo, MP::MessagePackSerializer::Serialize(p));
                break;
            }
            case 1: {
                Ovani::PlayerMoveParameter p;
                p.Position = Engine::Vector3(t, 0, -3);
                p.IsMoveContinue = true;
                add(Code::PlayerMove, MP::MessagePackSerializer::Serialize(p));
                break;
            }
            case 2: {
                Ovani::EnemyDamageParameter p;
                p.Guid = kEnemy;
                // Varies with the index: the six damage events carry 102, 112 and so on up to 152.
                p.Damage = 100 + i;
                p.AddForce = Engine::Vector3(0, 1, 0);
                p.EnemyHitInfomation = Ovani::EnemyHitInfomation{};
                add(Code::EnemyDamage, MP::MessagePackSerializer::Serialize(p));
                break;
            }
            case 3: {
                Ovani::AddScoreParameter p;
                p.Score = 50 * i;
                p.Damage = i;
                add(Code::AddScore, MP::MessagePackSerializer::Serialize(p));
                break;
            }
            case 4: {
                Ovani::HitStopTimerParameter p;
                p.Guid = kEnemy;
                p.Time = 0.05f;
                add(Code::HitStopTime, MP::MessagePackSerializer::Serialize(p));
                break;
            }
            default: {
                Ovani::BallPosition p;
                p.guid = kBall;
                p.position = Engine::Vector3(t, 0.5f, 2 * t);
                p.time = t;
                add(Code::BallPosition, MP::MessagePackSerializer::Serialize(p));
                break;
            }
        }
    }
    Ovani::CombinedEventsParameter combined;
    combined.events = batch.headers;
    combined.bytes = Framework::Serialize::ArraySegment(bytes);
    Framework::MsgPackWriter w;
    combined.PackMap(w);
    batch.wrapped = MP::Lz4Block::Wrap(w.Written());
    return batch;
}

// Member order matters: the scope is built on the world and is destroyed before it, and the fakes
// go before both.
struct Receiver {
    Receiver() : scope(world) {
        fakes.Install(world);
        fakes.order->Set({{"uA", "Alice"}});
        battle.Add<OvaniTest::FakeBall>("Ball", kBall);
        battle.Add<OvaniTest::FakeEnemy>("Enemy", kEnemy);
        battle.players->player = &battle.Add<OvaniTest::FakePlayer>("Player", Engine::Guid(std::string_view("91a7e400-0000-4000-8000-000000000002")));
        battle.Install(world);
        battle.log->enabled = false;
        room = &Ovani::AppNetworkManager::Of(world);
        room->OnLoadingBegin();
        room->OnLoadingEnd();
    }
    // Runs before any member is destroyed, so the manager is reset while the fakes and the world
    // still exist.
    ~Receiver() { world.Reset<Ovani::AppNetworkManager>(); }
    Engine::World world;
    Engine::World::Scope scope;
    OvaniTest::RoomFakes fakes;
    OvaniTest::BattleFakes battle;
    Ovani::AppNetworkManager* room = nullptr;
};

// The floor: liblz4 and msgpack-cxx, untyped.
size_t FloorDecode(const std::vector<uint8_t>& wrapped, std::vector<char>& plain) {
    // The plain size is a big-endian 32-bit number in bytes 7 to 10, and the compressed block
    // starts at byte 11. Bytes 0, 0, 14, 16 give 14 * 256 + 16 = 3600. These offsets are fixed, so
    // a change to the wrapping's header layout must be followed here.
    const int n = static_cast<int>((uint32_t{wrapped[7]} << 24) | (uint32_t{wrapped[8]} << 16) | (uint32_t{wrapped[9]} << 8) | wrapped[10]);
    plain.resize(static_cast<size_t>(n));
    LZ4_decompress_safe(reinterpret_cast<const char*>(wrapped.data()) + 11, plain.data(), static_cast<int>(wrapped.size()) - 11, n);
    // This handle owns the memory behind the decoded objects, so it has to live as long as the
    // events and bytes pointers taken from it below.
    msgpack::object_handle batch = msgpack::unpack(plain.data(), plain.size());
    const msgpack::object_map& map = batch.get().via.map;
    const msgpack::object* events = nullptr;
    const msgpack::object* bytes = nullptr;
    for (uint32_t i = 0; i < map.size; ++i) {
        const auto key = map.ptr[i].key.as<std::string_view>();
        if (key == "events") events = &map.ptr[i].val;
        else if (key == "bytes") bytes = &map.ptr[i].val;
    }
    size_t decoded = 0, offset = 0;
    for (uint32_t i = 0; i < events->via.array.size; ++i) {
        const msgpack::object_map& header = events->via.array.ptr[i].via.map;
        size_t length = 0;
        // Looks the length up by key, so the order of fields within a header does not matter.
        for (uint32_t k = 0; k < header.size; ++k) {
            if (header.ptr[k].key.as<std::string_view>() == "length") length = header.ptr[k].val.as<size_t>();
        }
        // Each payload starts where the lengths before it end: after lengths 30 and 25, the third
        // is read from offset 55.
        msgpack::object_handle one = msgpack::unpack(bytes->via.bin.ptr + offset, length);
        // The sum of field counts gives the caller a result to consume, which keeps the decoding
        // from being optimized away.
        decoded += one.get().via.map.size;
        offset += length;
    }
    return decoded;
}

void BM_CatalogueReceive60Events(benchmark::State& state) {
    const Batch batch = MakeBatch();
    Receiver receiver;
    auto& executor = receiver.room->EventExecutor();
    // Kept outside the loop so its capacity is reused; after the first decode, resizing to the
    // same length allocates nothing.
    std::vector<char> plain;
    for (int i = 0; i < 20; ++i) {  // warm-up
        executor.ExecuteBytes(Code::CombinedEvents, batch.wrapped, "uA");
        benchmark::DoNotOptimize(FloorDecode(batch.wrapped, plain));
    }
    Clock::duration oursTime{}, floorTime{};
    long long allocations = 0;
    for (auto _ : state) {
        // Read before the first clock reading, so this call is not part of our time.
        const long long before = BenchHeapAllocations();
        const auto t0 = Clock::now();
        executor.ExecuteBytes(Code::CombinedEvents, batch.wrapped, "uA");
        const auto t1 = Clock::now();
        // The difference is taken before the floor runs, which keeps the floor's own allocations
        // out of our count.
        allocations += BenchHeapAllocations() - before;
        benchmark::DoNotOptimize(FloorDecode(batch.wrapped, plain));
        const auto t2 = Clock::now();
        oursTime += t1 - t0;
        floorTime += t2 - t1;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ours_us_per_batch"] = std::chrono::duration<double, std::micro>(oursTime).count() / iterations;
    state.counters["floor_us_per_batch"] = std::chrono::duration<double, std::micro>(floorTime).count() / iterations;
    // Both sums cover the same iterations, so no division by the count is needed: 30 ms over 20 ms
    // gives 1.5.
    state.counters["ratio_ours_to_floor"] =
        std::chrono::duration<double>(oursTime).count() / std::chrono::duration<double>(floorTime).count();
    // For example, 1200 allocations over 10 iterations are 1200 / (10 * 60) = 2 per event.
    state.counters["allocs_per_event"] = static_cast<double>(allocations) / (iterations * kEvents);
    // The library's own timing spans the whole loop body, floor included, so the items rate is not
    // our speed alone; the counters above separate the two.
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_CatalogueReceive60Events);

}  // namespace
