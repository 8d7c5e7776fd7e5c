#pragma once
// A WebSocket connection as the real-time layer uses it: binary messages only (one byte array is
// one message, inbound text messages are dropped), a close with or without code and reason, and
// every notification on the main thread of the world that made it. The real connections come
// from the network connector; tests give a world a connector of their own (an in-memory server)
// with World::Provide<WebSocketConnector>, and code asks for the world's one through
// WebSocketConnector::Of(world), so several client worlds of one process stay apart. The
// network connections' I/O is driven by the world's frame loop (polled once per frame, before
// the main-thread queue is drained), so a world whose loop does not step makes no progress.
//
// Lifecycle: Connect starts the connection. It ends with exactly one notification, and nothing
// comes after it (nor after the object is destroyed):
//   - before onOpen: one onError (the address was refused, resolving, connecting, TLS or the
//     upgrade failed, or the handshake timed out);
//   - after onOpen: one onClosed (a close handshake, begun by either side, with the code and
//     reason the peer sent, 1005 when it sent none) or one onError (the connection failed).
//     A close begun here always ends in onClosed: 1006 (and no reason) when the peer neither
//     answered it within the upgrade time-out nor closed cleanly.
//
// The real-time socket tells three kinds of failure apart; with this client they are:
//   - the socket-shutdown I/O error (code 10058), which that socket ignores: no error of this
//     client is one. A failure after this side began closing is reported as onClosed (above),
//     so every onError is something the room must hear of.
//   - an abort, which that socket reports once as a close: WebSocketError::Aborted, when this
//     side tore the connection down (Abort(), or Close() before the connection opened), or when
//     the server cut the upgrade off (reset or closed the connection without answering it).
//   - anything else: every other WebSocketError.
//
// Error messages name no address: a query (where the real-time token travels) never appears.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class World;

enum class WebSocketState { Idle, Connecting, Open, Closing, Closed };

enum class WebSocketError {
    None,
    InvalidUrl,   // the address does not parse, or is not ws:// or wss://
    InsecureUrl,  // ws:// to a host that is not this machine
    Resolve,
    Connect,
    Tls,          // the handshake or the certificate check failed
    Timeout,      // connecting or the upgrade handshake took longer than its time-out
    Upgrade,      // the server answered the upgrade with another HTTP status (upgradeStatus/Body)
    Io,           // reading or writing the open connection failed, or it ended without a close
    Aborted,      // torn down on this side, or the upgrade was cut off unanswered (see above)
    TooLarge,     // an inbound message passed maxMessageBytes
    Protocol,     // the peer broke the WebSocket protocol
};
const char* WebSocketErrorName(WebSocketError error);

// A ws:// or wss:// address taken apart.
struct WebSocketAddress {
    bool secure = false;  // wss://
    std::string host;     // lower case, without brackets for IPv6 literals
    uint16_t port = 0;
    std::string target;   // path and query, at least "/"
};
// The address, or the error that refuses it before any connection: InvalidUrl when it does
// not parse or is not ws:// or wss://, InsecureUrl for ws:// to a host that is not loopback.
std::optional<WebSocketAddress> ParseWebSocketUrl(std::string_view url, WebSocketError* error = nullptr);

struct WebSocketOptions {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    // Both apply to the opening handshake only, never to the open connection.
    int64_t connectTimeoutMs = 3000;
    int64_t upgradeTimeoutMs = 3000;
    size_t maxMessageBytes = size_t{1} << 20;
    // PEM file of an extra CA to trust beside the system's (a test CA); empty for none.
    std::string trustedCaFile;
};

class WebSocket {
public:
    struct Handlers {
        std::function<void()> onOpen;
        std::function<void(std::vector<uint8_t>)> onMessage;
        std::function<void(uint16_t code, std::string reason)> onClosed;
        std::function<void(WebSocketError error, std::string message)> onError;
    };

    virtual ~WebSocket() = default;

    // Starts connecting; once per object.
    virtual void Connect(Handlers handlers) = 0;
    // Sends one binary message. False (and nothing queued) when the connection is not open.
    virtual bool Send(std::vector<uint8_t> message) = 0;
    // Begins the close handshake: without a code (the peer sees 1005), or with one. Before the
    // connection opened, the same as Abort().
    virtual void Close() = 0;
    virtual void Close(uint16_t code, std::string reason) = 0;
    // Tears the connection down at once, without a close handshake; it ends in
    // onError(Aborted) unless it had ended already.
    virtual void Abort() = 0;

    virtual WebSocketState state() const = 0;
    // The HTTP status and body of a refused upgrade (0 and empty otherwise).
    virtual int upgradeStatus() const = 0;
    virtual const std::vector<uint8_t>& upgradeBody() const = 0;
};

class WebSocketConnector {
public:
    virtual ~WebSocketConnector() = default;
    virtual std::unique_ptr<WebSocket> Create(WebSocketOptions options) = 0;
    // Waits up to `limit` for the connections' I/O to have work, and does what is ready (reads
    // what arrived, finishes writes) without handing anything over: a message read here still
    // reaches its handler in the next frame. For a loop with nothing to do until traffic comes,
    // in place of spinning frames or sleeping blind. False when nothing was done; a connector
    // whose I/O needs no waiting returns false at once.
    virtual bool AwaitTraffic(std::chrono::microseconds limit) {
        (void)limit;
        return false;
    }

    // The connector the world was given, else the network one (made on first use).
    static WebSocketConnector& Of(World& world);
};

}  // namespace Engine
