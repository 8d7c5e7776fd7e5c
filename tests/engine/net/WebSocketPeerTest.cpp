// The network WebSocket client against a peer that breaks what a good server keeps to: it sends
// a text message, and it never answers a close.
#include <gtest/gtest.h>

#include <utility>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <thread>

#include "PhoenixTestClient.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

class RudePeer {
public:
    RudePeer() {
        thread_ = std::thread([this] {
            beast::error_code ec;
            websocket::stream<tcp::socket> ws(acceptor_.accept(ec));
            if (ec) return;
            ws.accept(ec);
            ws.text(true);
            ws.write(asio::buffer(std::string("a text message")), ec);
            ws.binary(true);
            const uint8_t bytes[] = {1, 2, 3};
            ws.write(asio::buffer(bytes), ec);
            // Below the WebSocket layer from here, so the client's close frame goes unanswered;
            // the connection ends when the client gives up on it.
            char sink[512];
            while (!ec) ws.next_layer().read_some(asio::buffer(sink), ec);
        });
    }
    ~RudePeer() {
        beast::error_code ignored;
        acceptor_.close(ignored);
        if (thread_.joinable()) thread_.join();
    }
    uint16_t port() const { return acceptor_.local_endpoint().port(); }

private:
    asio::io_context io_;
    tcp::acceptor acceptor_{io_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)};
    std::thread thread_;
};

TEST(WebSocketPeerTest, TextIsDroppedAndAnUnansweredCloseEndsAs1006) {
    RudePeer peer;
    rt_test::RawClient client;
    Engine::WebSocketOptions o;
    o.url = "ws://127.0.0.1:" + std::to_string(peer.port()) + "/";
    o.upgradeTimeoutMs = 100;
    client.Connect(Engine::WebSocketConnector::Of(client.world()), o);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto stepUntil = [&](auto done) {
        while (!done() && std::chrono::steady_clock::now() < limit) {
            client.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    };
    ASSERT_TRUE(stepUntil([&] { return !client.raw.empty(); }));
    for (int i = 0; i < 20; ++i) client.Step();
    EXPECT_EQ(client.raw, (std::vector<rt_test::Bytes>{{1, 2, 3}}));  // the binary one only

    client.socket()->Close(4000, "Bye!");
    ASSERT_TRUE(stepUntil([&] { return client.endings > 0; }));
    ASSERT_TRUE(client.closed.has_value());
    EXPECT_EQ(*client.closed, (std::pair<uint16_t, std::string>{1006, ""}));
    EXPECT_EQ(client.endings, 1);
}

}  // namespace
