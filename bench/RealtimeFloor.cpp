// The bare Beast relay and room (RealtimeFloor.h), and beside them the client's WebSocket layer
// moving the same frame from one client world to another through the stand-in real-time server (which
// reads it, binds its sender and relays it), per message, in the same iterations. The ratio is
// floor time over ours (1 = the client's layer and the stand-in cost nothing over bare Beast).
#include "RealtimeFloor.h"

#include <utility>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "RealtimeRooms.h"
#include "RealtimeServer.h"
#include "engine/core/World.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/net/WebSocket.h"
#include "net/room/UserSocket.h"

namespace OvaniBench {

using json = nlohmann::json;
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// Every call on these sockets is synchronous, so neither io_context is ever run; each only gives
// its sockets a home. The server thread works through serverIo and the acceptor, the calling
// thread through io, from, to and buffer. Members are built in declaration order, so each context
// must stand above what is made from it.
struct BareBeastRelay::Impl {
    asio::io_context serverIo;
    // Port 0 lets the system pick a free port, read back later with local_endpoint(). The acceptor
    // listens from construction, so a client may connect before Serve reaches accept().
    tcp::acceptor acceptor{serverIo, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)};
    std::thread server;
    asio::io_context io;
    websocket::stream<tcp::socket> from{io};
    websocket::stream<tcp::socket> to{io};
    beast::flat_buffer buffer;

    // Used on both ends. Without no_delay, small messages could be held back by Nagle's algorithm
    // and the floor would measure that delay.
    static void Prepare(websocket::stream<tcp::socket>& ws) {
        ws.next_layer().set_option(tcp::no_delay(true));
        ws.binary(true);
    }
    // Connections are told apart by order alone: the first accepted is read from, the second is
    // written to. The loop has no exit of its own; a read or write that throws ends it.
    void Serve() {
        try {
            websocket::stream<tcp::socket> in{acceptor.accept()};
            Prepare(in);
            in.accept();
            websocket::stream<tcp::socket> out{acceptor.accept()};
            Prepare(out);
            out.accept();
            beast::flat_buffer b;
            for (;;) {
                in.read(b);
                out.write(b.data());
                // read() appends to the buffer, so without this the next write would send the
                // earlier message again in front of the new one.
                b.consume(b.size());
            }
        } catch (const std::exception&) {
            // a client went: the relay ends
        }
    }
};

BareBeastRelay::BareBeastRelay() : impl_(std::make_unique<Impl>()) {
    // The thread holds a plain pointer to the Impl. It stays valid because the destructor joins
    // the thread before impl_ is released.
    impl_->server = std::thread([impl = impl_.get()] { impl->Serve(); });
    const auto endpoint = impl_->acceptor.local_endpoint();
    // The order must match Serve's accepts. The handshake returns only after the server has
    // answered it, so the first client is fully taken before the second connects.
    for (auto* ws : {&impl_->from, &impl_->to}) {
        ws->next_layer().connect(endpoint);
        Impl::Prepare(*ws);
        ws->handshake("127.0.0.1", "/");
    }
}

// Closing the sockets makes Serve's blocking read fail, which ends its thread; joining before the
// close would wait forever. The error_code overloads keep a failed close from throwing out of the
// destructor.
BareBeastRelay::~BareBeastRelay() {
    beast::error_code ignored;
    impl_->from.next_layer().close(ignored);
    impl_->to.next_layer().close(ignored);
    if (impl_->server.joinable()) impl_->server.join();
}

size_t BareBeastRelay::MoveOne(const std::vector<uint8_t>& message) {
    impl_->from.write(asio::buffer(message));
    impl_->to.read(impl_->buffer);
    const size_t n = impl_->buffer.size();
    impl_->buffer.consume(n);
    return n;
}

struct BareBeastRoom::Impl {
    asio::io_context io;
    websocket::stream<tcp::socket> from{io};
    websocket::stream<tcp::socket> to{io};
    beast::flat_buffer buffer;

    void Open(websocket::stream<tcp::socket>& ws, const std::string& url, const std::string& token) {
        // "ws://127.0.0.1:<port>"
        const std::string hostPort = url.substr(url.find("//") + 2);
        const size_t colon = hostPort.rfind(':');
        const tcp::endpoint endpoint(asio::ip::make_address(hostPort.substr(0, colon)),
                                     static_cast<unsigned short>(std::stoi(hostPort.substr(colon + 1))));
        ws.next_layer().connect(endpoint);
        ws.next_layer().set_option(tcp::no_delay(true));
        // The token is escaped because one such as "tok+D/=" holds characters with a meaning of
        // their own in a query string.
        ws.handshake(hostPort, "/socket/websocket?token=" + Ovani::Network::EscapeDataString(token));
        ws.binary(true);
    }
    // The record is packed twice: first to MessagePack bytes, then as a binary value inside the
    // packed frame. The temporary behind asio::buffer lives until the synchronous write returns.
    void Push(websocket::stream<tcp::socket>& ws, const std::string& topic, const std::string& event, const json& record) {
        const json frame = {{"topic", topic}, {"event", event}, {"payload", json::binary(json::to_msgpack(record))}, {"ref", "1"}};
        ws.write(asio::buffer(json::to_msgpack(frame)));
    }
    // Reads messages until one of this event arrives; a join refused is an error.
    void ReadUntil(websocket::stream<tcp::socket>& ws, const std::string& event) {
        // Other events are read and dropped. The limit counts messages, not time: each read blocks
        // until one arrives.
        for (int i = 0; i < 16; ++i) {
            ws.read(buffer);
            const auto data = buffer.cdata();
            const auto* first = static_cast<const uint8_t*>(data.data());
            const json message = json::from_msgpack(first, first + data.size());
            buffer.consume(buffer.size());
            const std::string got = message.value("event", "");
            // The event is tested first because value() throws on a payload that is not an object.
            // A refusal thus surfaces at once instead of as a missing event.
            if (got == "phx_reply" && message["payload"].value("status", "") != "ok") {
                throw std::runtime_error("the floor's room join was refused");
            }
            if (got == event) return;
        }
        throw std::runtime_error("the floor's room join never finished: no " + event);
    }
};

BareBeastRoom::BareBeastRoom(const std::string& url, const std::string& roomId, const std::string& fromToken,
                             const std::string& fromUserId, const std::string& toToken, const std::string& toUserId)
    : impl_(std::make_unique<Impl>()) {
    const std::string topic = "games:" + roomId;
    impl_->Open(impl_->from, url, fromToken);
    impl_->Open(impl_->to, url, toToken);
    const json room = {{"1", roomId}, {"2", fromUserId}, {"3", 2}, {"4", 1}, {"5", false}};
    impl_->Push(impl_->from, topic, "phx_join", json{{"1", room}, {"2", {{"2", fromUserId}}}});
    // The room has to exist before the second client joins it, so its creation is awaited here.
    impl_->ReadUntil(impl_->from, "notification:room_created");
    impl_->Push(impl_->to, topic, "phx_join", json{{"2", {{"2", toUserId}}}});
    impl_->ReadUntil(impl_->to, "notification:player_joined");
    // The first client is told of the second's join too. Left unread, that notice would be what
    // MoveOne takes for the reply to its first push.
    impl_->ReadUntil(impl_->from, "notification:player_joined");
}

BareBeastRoom::~BareBeastRoom() {
    beast::error_code ignored;
    impl_->from.next_layer().close(ignored);
    impl_->to.next_layer().close(ignored);
}

// The relay and the reply come on separate connections, so either may arrive first and wait in its
// socket. Both reads share one buffer, hence the consume after each. One reply is taken per push,
// so none pile up to be mistaken for a later one.
size_t BareBeastRoom::MoveOne(const std::vector<uint8_t>& frame) {
    impl_->from.write(asio::buffer(frame));
    impl_->to.read(impl_->buffer);
    const size_t n = impl_->buffer.size();
    impl_->buffer.consume(n);
    impl_->from.read(impl_->buffer);  // the server's reply to the push
    impl_->buffer.consume(impl_->buffer.size());
    return n;
}

}  // namespace OvaniBench

namespace {

using json = nlohmann::json;

// A client world with one connection to the stand-in; its frames step back to back.
struct Client {
    Client() { world.Get<Engine::PlayerLoop>().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(0.0)); }
    Engine::World world;
    // Declared after the world, so it is destroyed before the world it was created in.
    std::unique_ptr<Engine::WebSocket> socket;
    size_t received = 0;
    bool open = false;
    bool failed = false;

    bool Connect(const std::string& url) {
        Engine::WebSocketOptions o;
        o.url = url;
        socket = Engine::WebSocketConnector::Of(world).Create(o);
        Engine::WebSocket::Handlers h;
        // The handlers capture this, so the Client must stay at one address while the socket
        // lives.
        h.onOpen = [this] { open = true; };
        h.onMessage = [this](std::vector<uint8_t>) { ++received; };
        h.onClosed = [this](uint16_t, std::string) { failed = true; };
        h.onError = [this](Engine::WebSocketError, std::string) { failed = true; };
        socket->Connect(std::move(h));
        // Until also ends on a failure, so open is checked again: a refused connection or five
        // seconds without an answer gives false.
        return Until([&] { return open || failed; }) && open;
    }
    void Drain() { world.Get<Engine::PlayerLoop>().Step(); }
    // Steps frames until done() holds. The condition is tested before the first step, so one
    // already met costs no frame, and false means the time ran out.
    template <class F>
    bool Until(F done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            Drain();
        }
        return true;
    }
    void Push(const std::string& event, json payload) {
        socket->Send(json::to_msgpack(json{{"topic", "games:bench"}, {"event", event}, {"payload", std::move(payload)}, {"ref", "1"}}));
    }
};

void BM_RealtimeRelay_ClientVsBareBeast(benchmark::State& state) {
    OvaniTest::RealtimeRooms rooms(OvaniTest::RealtimeFixtures::Default());
    rooms.SetFrameLogging(false);
    OvaniTest::RealtimeServer server(rooms);
    // Declared after the server, so both clients are gone before the server and its rooms are
    // destroyed.
    Client a, b;
    if (!a.Connect(server.url() + "/socket/websocket?token=tokA") ||
        !b.Connect(server.url() + "/socket/websocket?token=tokB")) {
        state.SkipWithError("cannot connect to the stand-in");
        return;
    }
    const json room = {{"1", "bench"}, {"2", "uA"}, {"3", 2}, {"4", 1}, {"5", false}};
    a.Push("phx_join", json::binary(json::to_msgpack(json{{"1", room}, {"2", {{"2", "uA"}}}})));
    a.Until([&] { return a.received >= 2; });
    b.Push("phx_join", json::binary(json::to_msgpack(json{{"2", {{"2", "uB"}}}})));
    if (!b.Until([&] { return b.received >= 2; })) {
        state.SkipWithError("cannot join the stand-in's room");
        return;
    }

    const size_t contentBytes = static_cast<size_t>(state.range(0));
    const json record = {{"1", "uA"}, {"2", 1}, {"3", json::binary(std::vector<uint8_t>(contentBytes, 0x5A))}, {"4", 1}};
    // Packed once, outside the timed loop: encoding is in neither side's time, and both sides move
    // identical bytes. The frame is larger than contentBytes by its envelope, so its real size is
    // reported as frame_bytes.
    const std::vector<uint8_t> frame = json::to_msgpack(
        json{{"topic", "games:bench"}, {"event", "game_event_binary"}, {"payload", json::binary(json::to_msgpack(record))}, {"ref", "1"}});
    OvaniBench::BareBeastRelay floor;

    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, floorTime{};
    for (auto _ : state) {
        // Taken before the send, so whatever reaches b afterwards shows as a change.
        const size_t before = b.received;
        auto t0 = Clock::now();
        a.socket->Send(frame);
        // Frames step back to back, giving the processor up between them as a paced loop would.
        while (b.received == before && !b.failed) {
            b.Drain();
            a.Drain();  // its "ok" replies
            std::this_thread::yield();
        }
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(floor.MoveOne(frame));
        // t1 ends our span and starts the floor's, so the two alternate within an iteration and a
        // slow spell of the machine tends to touch both.
        auto t2 = Clock::now();
        oursTime += t1 - t0;
        floorTime += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    const double o = std::chrono::duration<double>(oursTime).count();
    const double f = std::chrono::duration<double>(floorTime).count();
    // For example, 0.03 s over 1000 iterations is 0.03 / 1000 * 1e6 = 30 us a message. With 0.012
    // s for the floor, the ratio is 0.012 / 0.03 = 0.4. The guards report 0 rather than divide by
    // zero.
    state.counters["ours_us_per_message"] = benchmark::Counter(n > 0 ? o / n * 1e6 : 0);
    state.counters["floor_us_per_message"] = benchmark::Counter(n > 0 ? f / n * 1e6 : 0);
    state.counters["ratio_floor_to_ours"] = benchmark::Counter(o > 0 ? f / o : 0);
    state.counters["frame_bytes"] = benchmark::Counter(static_cast<double>(frame.size()));
}
BENCHMARK(BM_RealtimeRelay_ClientVsBareBeast)->Arg(64)->Arg(1024)->Arg(16384)->Unit(benchmark::kMicrosecond);

}  // namespace
