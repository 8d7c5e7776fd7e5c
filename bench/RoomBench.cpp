// One flush of 60 small game events and its receive path on a second client, over loopback
// through the stand-in real-time server: payload encode, batch, LZ4 wrap, frame and send on A;
// frame decode, unpack, unwrap, split and 60 dispatches on B; the server's reply to the push
// read on A. Beside it, in the same run and through the same server, two bare Beast clients in
// a room of their own move the very frame A sent the same way (client, server, client, and the
// server's reply back): the floor. ratio_ours_to_floor is our time per message over the floor's
// (the goal: at most 2). The bare relay (no server logic, no reply) is reported beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RealtimeFloor.h"
#include "RealtimeRooms.h"
#include "RealtimeServer.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/net/WebSocket.h"
#include "net/room/AppNetworkManager.h"
#include "net/room/AppNetworkRaiseEvent.h"
#include "net/room/AppNetworkSend.h"
#include "net/room/GameChannelRecords.h"
#include "net/room/PhoenixChannels.h"
#include "net/room/SocketManager.h"
#include "serialization/Lz4Block.h"
#include "support/RoomFakes.h"

// BenchHeapAllocations (PoolBench.cpp) counts the heap allocations of the whole binary.
long long BenchHeapAllocations();

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kEvents = 60;

class Counter final : public Ovani::AppNetworkRaiseEvent<Ovani::DebugCompareParameter> {
public:
    void OnRaiseEvent(Ovani::AppNetworkEventCode, const Ovani::DebugCompareParameter& p, const std::string&) override {
        ++count;
        sum += p.id;
    }
    int count = 0;
    int64_t sum = 0;
};

struct BenchClient {
    BenchClient(const std::string& url, const std::string& token, const std::string& id) {
        Engine::World::Scope scope(world);
        world.Get<Engine::PlayerLoop>().SetTimeSource(std::make_unique<Engine::WallFrameTimeSource>());
        fakes.user->id = id;
        fakes.user->name = id;
        fakes.user->token = token;
        fakes.endpoints->urls = {url};
        fakes.Install(world, false);
        room = &Ovani::AppNetworkManager::Of(world);
        counter = std::make_shared<Counter>();
        room->EventExecutor().Remove(Ovani::AppNetworkEventCode::CreateObject);
        room->EventExecutor().Add(Ovani::AppNetworkEventCode::CreateObject, counter);
    }
    ~BenchClient() {
        Engine::World::Scope scope(world);
        world.Reset<Ovani::AppNetworkManager>();
        world.Reset<Ovani::Network::SocketManager>();
    }
    void Step() { world.Get<Engine::PlayerLoop>().Step(); }
    template <class F>
    void Do(F&& fn) {
        Engine::World::Scope scope(world);
        fn();
    }
    Engine::World world;
    OvaniTest::RoomFakes fakes;
    Ovani::AppNetworkManager* room = nullptr;
    std::shared_ptr<Counter> counter;
};

std::vector<Ovani::DebugCompareParameter> SmallEvents() {
    std::vector<Ovani::DebugCompareParameter> events(kEvents);
    for (int i = 0; i < kEvents; ++i) {
        events[static_cast<size_t>(i)].tag = "move";
        events[static_cast<size_t>(i)].id = i;
        events[static_cast<size_t>(i)].value = "12.5,0,-3.25";
    }
    return events;
}

// The frame our flush sends on `topic`, for the floor to send.
std::vector<uint8_t> FrameOf(const std::vector<Ovani::DebugCompareParameter>& events, const std::string& topic) {
    Ovani::CombinedEventsParameter batch;
    std::vector<uint8_t> bytes;
    for (const auto& e : events) {
        Framework::MsgPackWriter w;
        e.PackMap(w);
        const auto one = w.ToArray();
        batch.events->push_back({1000, static_cast<uint16_t>(one.size())});
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    batch.bytes = Framework::Serialize::ArraySegment(bytes);
    Framework::MsgPackWriter w;
    batch.PackMap(w);
    Ovani::Socket::Channel::Base::GameEventBinaryTurnData turn;
    turn.SenderId = "uA";
    turn.EventCode = 1;
    turn.Content = Ovani::MessagePack::Lz4Block::Wrap(w.Written());
    turn.ReceiverGroup = Ovani::ChannelMessageReceiverGroup::OtherUsers;
    Framework::MsgPackWriter tw;
    turn.Pack(tw);
    return PhoenixChannels::EncodeFrame({topic, "game_event_binary", PhoenixChannels::Payload(tw.ToArray()), "12"});
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

void BM_RoomFlushAndReceive_SideBySide(benchmark::State& state) {
    OvaniTest::RealtimeRooms rooms(OvaniTest::RealtimeFixtures::Default());
    rooms.SetFrameLogging(false);
    OvaniTest::RealtimeServer server(rooms);
    BenchClient a(server.url(), "tokA", "uA");
    BenchClient b(server.url(), "tokB", "uB");
    auto until = [&](const std::function<bool()>& done) {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!done() && Clock::now() < deadline) {
            a.Step();
            b.Step();
        }
        return done();
    };
    a.Do([&] { a.room->CreateRoom("bench", 1, false); });
    if (!until([&] { return a.room->IsOnline() && !a.room->RoomID().empty(); })) return state.SkipWithError("no room");
    b.Do([&] { b.room->JoinRoom("bench"); });
    if (!until([&] { return b.room->Players().size() == 2 && a.room->Players().size() == 2; })) return state.SkipWithError("no join");

    const auto events = SmallEvents();
    // The floor's room has a name as long as ours, so its frames are as long as ours.
    const std::vector<uint8_t> floorFrame = FrameOf(events, "games:floor");
    std::optional<OvaniBench::BareBeastRoom> floor;
    try {
        floor.emplace(server.url(), "floor", "tokC", "uC", "tok+D/=", "uD");
    } catch (const std::exception& e) {
        return state.SkipWithError(e.what());
    }
    const std::vector<uint8_t> relayMessage(floorFrame.size(), 0x5a);
    OvaniBench::BareBeastRelay relay;
    Clock::duration oursTime{}, floorTime{}, relayTime{}, sendTime{}, encodeTime{}, replyTime{}, receiveTime{};
    int expected = 0;
    int64_t bFrames = 0, aReplyFrames = 0;
    std::vector<double> oursEach, floorEach;
    Engine::WebSocketConnector& aNetwork = Engine::WebSocketConnector::Of(a.world);
    Engine::WebSocketConnector& bNetwork = Engine::WebSocketConnector::Of(b.world);
    auto& aSockets = a.world.Get<Ovani::Network::SocketManager>();
    long long oursAllocations = 0;
    for (auto _ : state) {
        const long long allocationsBefore = BenchHeapAllocations();
        const auto t0 = Clock::now();
        a.Do([&] {
            for (const auto& e : events) a.room->SendGameEventBinary(Ovani::AppNetworkEventCode::CreateObject, e, Ovani::ChannelMessageReceiverGroup::OtherUsers);
            encodeTime += Clock::now() - t0;
            a.room->FlushCombinedEvents();
        });
        sendTime += Clock::now() - t0;
        expected += kEvents;
        // The flush wrote at once; from here the path is B's: its frames read, unpack and run.
        // B waits on its connections between frames, as the floor's client waits in its read:
        // frames stepped back to back would keep this thread running through the server's turn,
        // and on a loaded machine the scheduler then takes it off its processor for whole time
        // slices in the middle of the measure (most of the time measured, and waits of seconds).
        // Once the wait is long (a loaded machine), A steps beside it, as every client of a room
        // steps every frame: a client left unstepped reads none of its socket's traffic,
        // heartbeat replies included. A short wait leaves A alone, so the time measured is B's
        // path.
        const auto waitFrom = Clock::now();
        const auto deadline = waitFrom + std::chrono::seconds(10);
        while (b.counter->count != expected && Clock::now() < deadline) {
            bNetwork.AwaitTraffic(std::chrono::milliseconds(1));
            const auto stepFrom = Clock::now();
            b.Step();
            receiveTime += Clock::now() - stepFrom;
            ++bFrames;
            if (b.counter->count != expected && Clock::now() - waitFrom > std::chrono::milliseconds(100)) a.Step();
        }
        if (b.counter->count != expected) return state.SkipWithError("the events did not arrive");
        const auto received = Clock::now();
        // A takes the server's reply to its push, as the floor's sender reads it.
        // A frame first: the reply has mostly come by now, and a wait would cost a system call.
        while (aSockets.waitObjectCount() != 0 && Clock::now() < deadline) {
            a.Step();
            ++aReplyFrames;
            if (aSockets.waitObjectCount() != 0) aNetwork.AwaitTraffic(std::chrono::milliseconds(1));
        }
        if (aSockets.waitObjectCount() != 0) return state.SkipWithError("the reply did not arrive");
        const auto t1 = Clock::now();
        oursAllocations += BenchHeapAllocations() - allocationsBefore;
        replyTime += t1 - received;
        benchmark::DoNotOptimize(floor->MoveOne(floorFrame));
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(relay.MoveOne(relayMessage));
        relayTime += Clock::now() - t2;
        oursTime += t1 - t0;
        floorTime += t2 - t1;
        oursEach.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        floorEach.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    const double n = static_cast<double>(state.iterations());
    const double ours = std::chrono::duration<double, std::micro>(oursTime).count() / n;
    const double bare = std::chrono::duration<double, std::micro>(floorTime).count() / n;
    state.counters["ours_us_per_message"] = ours;
    state.counters["floor_us_per_message"] = bare;
    state.counters["ratio_ours_to_floor"] = bare > 0 ? ours / bare : 0;
    const double bareRelay = std::chrono::duration<double, std::micro>(relayTime).count() / n;
    state.counters["relay_us_per_message"] = bareRelay;
    state.counters["ratio_ours_to_relay"] = bareRelay > 0 ? ours / bareRelay : 0;
    state.counters["frame_bytes"] = static_cast<double>(floorFrame.size());
    state.counters["encode_us"] = std::chrono::duration<double, std::micro>(encodeTime).count() / n;
    state.counters["send_us"] = std::chrono::duration<double, std::micro>(sendTime).count() / n;
    // Heap allocations of A's send, the server's relay and B's receive (the server's thread
    // counts too), per message: what a loaded machine's timings hide.
    state.counters["ours_allocations_per_message"] = static_cast<double>(oursAllocations) / n;
    // B's frames that read the frame and run its events, the waits between them aside.
    state.counters["receive_us"] = std::chrono::duration<double, std::micro>(receiveTime).count() / n;
    state.counters["reply_us"] = std::chrono::duration<double, std::micro>(replyTime).count() / n;
    state.counters["b_frames_per_message"] = static_cast<double>(bFrames) / n;
    // A's frames until the reply has run (more than one when it came after the first).
    state.counters["a_reply_frames_per_message"] = static_cast<double>(aReplyFrames) / n;
    // The medians, which a loaded machine's stalls move less than the means.
    state.counters["ours_median_us"] = Median(oursEach);
    state.counters["floor_median_us"] = Median(floorEach);
}
BENCHMARK(BM_RoomFlushAndReceive_SideBySide)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
