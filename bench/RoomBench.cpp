// One flush of 60 small game events and its receive path on a second client, over loopback
// through the stand-in real-time server: payload encode, batch, LZ4 wrap, frame and send on A;
// frame decode, unpack, unwrap, split and 60 dispatches on B. Beside it, in the same run, a bare
// Beast client and server move a message of the same size over loopback the same way (client,
// relay, client): the floor. ratio_ours_to_floor is our time per message over the floor's
// (the goal: at most 2).
#include <benchmark/benchmark.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <memory>
#include <thread>

#include "RealtimeRooms.h"
#include "RealtimeServer.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "net/room/AppNetworkManager.h"
#include "net/room/AppNetworkRaiseEvent.h"
#include "net/room/AppNetworkSend.h"
#include "net/room/GameChannelRecords.h"
#include "net/room/PhoenixChannels.h"
#include "serialization/Lz4Block.h"
#include "support/RoomFakes.h"

namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;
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
        world.Get<Engine::PlayerLoop>().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(0.001));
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

// The frame our flush sends, to give the floor a message of the same size.
size_t FrameSizeOf(const std::vector<Ovani::DebugCompareParameter>& events) {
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
    return PhoenixChannels::EncodeFrame({"games:bench", "game_event_binary", PhoenixChannels::Payload(tw.ToArray()), "12"}).size();
}

// The floor: client A -> relay -> client B over loopback WebSockets, synchronous Beast.
class BareRelay {
public:
    BareRelay() : acceptor_(io_, tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0)) {
        const uint16_t port = acceptor_.local_endpoint().port();
        server_ = std::thread([this] {
            websocket::stream<tcp::socket> in(acceptor_.accept());
            in.accept();
            websocket::stream<tcp::socket> out(acceptor_.accept());
            out.accept();
            in.binary(true);
            out.binary(true);
            beast::flat_buffer buffer;
            beast::error_code ec;
            for (;;) {
                in.read(buffer, ec);
                if (ec) break;
                out.write(buffer.data(), ec);
                if (ec) break;
                buffer.consume(buffer.size());
            }
        });
        Open(a_, port);
        Open(b_, port);
    }
    ~BareRelay() {
        beast::error_code ec;
        a_.close(websocket::close_code::normal, ec);
        b_.close(websocket::close_code::normal, ec);
        server_.join();
    }
    void Move(const std::vector<uint8_t>& message) {
        a_.write(boost::asio::buffer(message));
        b_.read(buffer_);
        benchmark::DoNotOptimize(buffer_.size());
        buffer_.consume(buffer_.size());
    }

private:
    void Open(websocket::stream<tcp::socket>& ws, uint16_t port) {
        ws.next_layer().connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
        ws.handshake("127.0.0.1", "/");
        ws.binary(true);
    }
    boost::asio::io_context io_;
    tcp::acceptor acceptor_;
    std::thread server_;
    websocket::stream<tcp::socket> a_{io_};
    websocket::stream<tcp::socket> b_{io_};
    beast::flat_buffer buffer_;
};

void BM_RoomFlushAndReceive_SideBySide(benchmark::State& state) {
    OvaniTest::RealtimeRooms rooms(OvaniTest::RealtimeFixtures::Default());
    rooms.SetFrameLogSink(nullptr);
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
    const std::vector<uint8_t> floorMessage(FrameSizeOf(events), 0x5a);
    BareRelay floor;
    Clock::duration oursTime{}, floorTime{};
    int expected = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        a.Do([&] {
            for (const auto& e : events) a.room->SendGameEventBinary(Ovani::AppNetworkEventCode::CreateObject, e, Ovani::ChannelMessageReceiverGroup::OtherUsers);
            a.room->FlushCombinedEvents();
        });
        expected += kEvents;
        if (!until([&] { return b.counter->count == expected; })) return state.SkipWithError("the events did not arrive");
        const auto t1 = Clock::now();
        floor.Move(floorMessage);
        const auto t2 = Clock::now();
        oursTime += t1 - t0;
        floorTime += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    const double ours = std::chrono::duration<double, std::micro>(oursTime).count() / n;
    const double bare = std::chrono::duration<double, std::micro>(floorTime).count() / n;
    state.counters["ours_us_per_message"] = ours;
    state.counters["floor_us_per_message"] = bare;
    state.counters["ratio_ours_to_floor"] = bare > 0 ? ours / bare : 0;
    state.counters["frame_bytes"] = static_cast<double>(floorMessage.size());
}
BENCHMARK(BM_RoomFlushAndReceive_SideBySide)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
