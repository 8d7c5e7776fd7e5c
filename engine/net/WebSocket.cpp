/*
 * Runs WebSocket client connections on Boost.Beast from the world's frame loop. The caller holds a
 * NetSocket; its Conn does the I/O, going from resolving through connecting, TLS for wss and the
 * HTTP upgrade to a read loop. Results travel back as closures posted to the main-thread queue,
 * where they update the shared Front and call the handlers. Both sides keep an ended flag, so a
 * connection reports one ending, through onClosed or onError. Pending operations hold the Conn by
 * shared pointer, so the caller's object may go away first.
 */
#include "engine/net/WebSocket.h"

#include <utility>  // Asio's headers use std::exchange without including it

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <variant>

#include "engine/core/World.h"
#include "engine/loop/MainThreadQueue.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/net/BoundedRun.h"
#include "engine/net/TlsPeer.h"
#include "engine/net/Url.h"

namespace Engine {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

const char* WebSocketErrorName(WebSocketError error) {
    switch (error) {
        case WebSocketError::None: return "None";
        case WebSocketError::InvalidUrl: return "InvalidUrl";
        case WebSocketError::InsecureUrl: return "InsecureUrl";
        case WebSocketError::Resolve: return "Resolve";
        case WebSocketError::Connect: return "Connect";
        case WebSocketError::Tls: return "Tls";
        case WebSocketError::Timeout: return "Timeout";
        case WebSocketError::Upgrade: return "Upgrade";
        case WebSocketError::Io: return "Io";
        case WebSocketError::Aborted: return "Aborted";
        case WebSocketError::TooLarge: return "TooLarge";
        case WebSocketError::Protocol: return "Protocol";
    }
    return "Unknown";
}

// Swaps the scheme for its http twin and lets ParseUrl do the rest: WSS with host A.example and
// path /x comes back as secure, a.example, port 443, target /x. The error pointer may be null;
// when given, it is written on success too, so a stale value does not survive.
std::optional<WebSocketAddress> ParseWebSocketUrl(std::string_view url, WebSocketError* error) {
    auto fail = [&](WebSocketError e) -> std::optional<WebSocketAddress> {
        if (error) *error = e;
        return std::nullopt;
    };
    const size_t sep = url.find("://");
    if (sep == std::string_view::npos) return fail(WebSocketError::InvalidUrl);
    std::string scheme(url.substr(0, sep));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "ws" && scheme != "wss") return fail(WebSocketError::InvalidUrl);
    // The same address rules as http and https, whose parts these are.
    auto parsed = ParseUrl((scheme == "wss" ? "https" : "http") + std::string(url.substr(sep)));
    if (!parsed) return fail(WebSocketError::InvalidUrl);
    if (!IsAllowedUrl(*parsed)) return fail(WebSocketError::InsecureUrl);
    if (error) *error = WebSocketError::None;
    return WebSocketAddress{parsed->secure(), parsed->host, parsed->port, parsed->target};
}

namespace {

// The main thread's side of one connection: only that thread touches it (the object's calls
// and the notifications posted to it); the state is also read from anywhere.
struct Front {
    WebSocket::Handlers handlers;
    std::atomic<WebSocketState> state{WebSocketState::Idle};
    int upgradeStatus = 0;
    std::vector<uint8_t> upgradeBody;
    bool ended = false;     // the one ending has been delivered
    bool detached = false;  // the object is gone
};

struct Closed {
    uint16_t code;
    std::string reason;
};
struct Failed {
    WebSocketError error;
    std::string message;
    int status = 0;
    std::vector<uint8_t> body;
};
using Ending = std::variant<Closed, Failed>;

// The connections of one world. Their I/O runs on the world's main thread: the frame loop polls
// it once per frame, just before the main-thread queue is drained, so what arrived is handed to
// its handlers in that same frame and nothing waits on another thread (a network thread costs
// two thread wake-ups per message each way). Work asked for on another thread waits for the
// next poll.
struct NetCore {
    asio::io_context io{1};
    // Without outstanding work a poll would leave the context stopped, and later polls would
    // return at once without running anything until a restart.
    asio::executor_work_guard<asio::io_context::executor_type> guard{io.get_executor()};
    // Bounds a wait for traffic (main thread only).
    asio::steady_timer awaitTimer{io};
    std::shared_ptr<MainThreadChannel> channel;
    std::mutex tlsMutex;
    std::map<std::string, std::shared_ptr<ssl::context>> tls;  // trusted roots per extra CA file

    explicit NetCore(std::shared_ptr<MainThreadChannel> c) : channel(std::move(c)) {}

    // On the main thread the work runs before Run returns, so the caller must already have set up
    // what the work reads. Elsewhere it is queued for a later poll, which is why the closures
    // passed in hold shared pointers.
    template <class F>
    void Run(F&& work) {
        if (channel->IsMainThread()) work();
        else asio::post(io, std::forward<F>(work));
    }

    // A context is cached under its CA file path for the life of the core, so a file changed on
    // disk is not read again. A failed load is not cached, and the next call tries afresh. A null
    // result comes with the reason in error.
    std::shared_ptr<ssl::context> Tls(const std::string& caFile, std::string& error) {
        std::lock_guard lock(tlsMutex);
        if (auto it = tls.find(caFile); it != tls.end()) return it->second;
        auto ctx = std::make_shared<ssl::context>(ssl::context::tls_client);
        ctx->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                         ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
        ctx->set_verify_mode(ssl::verify_peer);
        beast::error_code ec;
        ctx->set_default_verify_paths(ec);
        if (!caFile.empty()) {
            ctx->load_verify_file(caFile, ec);
            if (ec) {
                error = "cannot load the CA file: " + ec.message();
                return nullptr;
            }
        }
        tls.emplace(caFile, ctx);
        return ctx;
    }
};

// The I/O side of one connection.
struct ConnBase : std::enable_shared_from_this<ConnBase> {
    std::shared_ptr<MainThreadChannel> channel;
    std::shared_ptr<Front> front;
    WebSocketOptions options;
    WebSocketAddress address;

    // Set by End or Teardown and not cleared. Closing the socket does not silence operations under
    // way: their callbacks still come, so they check this before they report anything.
    bool ended = false;
    bool open = false;
    bool closing = false;  // a close was asked for
    std::optional<websocket::close_reason> pendingClose;
    // WriteFront gives the stream the front message's memory without a copy, so OnWritten pops it
    // after the write. A push_back on a deque leaves the existing elements where they are.
    std::deque<std::vector<uint8_t>> writes;
    bool writing = false;

    virtual ~ConnBase() = default;
    virtual void Start() = 0;
    virtual void CloseSocket() = 0;
    virtual void WriteFront() = 0;
    virtual void StartClose(websocket::close_reason reason) = 0;

    // The state test matters when the caller closes after the upgrade finished but before the
    // queue runs: the state is Closing by then, and onOpen is not called. The closure shares the
    // Front, which therefore stays alive even if a handler destroys the socket object.
    void NotifyOpen() {
        channel->Post([f = front] {
            if (f->detached || f->ended || f->state != WebSocketState::Connecting) return;
            f->state = WebSocketState::Open;
            if (f->handlers.onOpen) f->handlers.onOpen();
        });
    }
    // Delivery stops at the ending, not at the close request: a message read while the state is
    // Closing still reaches onMessage.
    void NotifyMessage(std::vector<uint8_t> bytes) {
        channel->Post([f = front, b = std::move(bytes)]() mutable {
            if (f->detached || f->ended) return;
            if (f->handlers.onMessage) f->handlers.onMessage(std::move(b));
        });
    }
    // The first cause to get here decides the ending. The flag is set before the socket closes, so
    // the callbacks that closing sets off find it set and add no second report.
    void End(Ending ending) {
        if (ended) return;
        ended = true;
        writes.clear();
        CloseSocket();
        channel->Post([f = front, e = std::move(ending)]() mutable {
            if (f->detached || f->ended) return;
            f->ended = true;
            f->state = WebSocketState::Closed;
            if (auto* c = std::get_if<Closed>(&e)) {
                if (f->handlers.onClosed) f->handlers.onClosed(c->code, std::move(c->reason));
                return;
            }
            auto& failed = std::get<Failed>(e);
            f->upgradeStatus = failed.status;
            f->upgradeBody = std::move(failed.body);
            if (f->handlers.onError) f->handlers.onError(failed.error, std::move(failed.message));
        });
    }
    void Fail(WebSocketError error, std::string message) { End(Failed{error, std::move(message), 0, {}}); }

    // --- work posted by the object ---
    void DoSend(std::vector<uint8_t> bytes) {
        // Three messages sent in one frame show the queue at work: the first starts a write, the
        // other two wait, and OnWritten sends them in order. What arrives before the upgrade or
        // after a close request is dropped.
        if (!open || ended || closing) return;
        writes.push_back(std::move(bytes));
        if (!writing) WriteFront();
    }
    void OnWritten(const beast::error_code& ec) {
        writing = false;
        if (ended) return;
        if (ec) {
            if (closing) return;  // the read side tells how the close ended
            return Fail(WebSocketError::Io, "sending failed: " + ec.message());
        }
        writes.pop_front();
        if (!writes.empty()) return WriteFront();
        // Reached with the queue empty. DoSend takes nothing once closing is set, so the queue can
        // only shrink: with A being written and B waiting, the close goes out after B.
        if (pendingClose) {
            auto reason = *pendingClose;
            pendingClose.reset();
            StartClose(reason);
        }
    }
    void DoClose(std::optional<websocket::close_reason> reason) {
        if (ended) return;
        if (!open) return DoAbort();
        if (closing) return;
        closing = true;
        const websocket::close_reason r = reason.value_or(websocket::close_reason{});
        // Messages sent before the close go out before it.
        if (writing) pendingClose = r;
        else StartClose(r);
    }
    void DoAbort() { Fail(WebSocketError::Aborted, "the connection was torn down on this side"); }
    // For a socket object that is gone: it stops the I/O as End does but posts nothing, since
    // nobody is left to tell.
    void Teardown() {
        ended = true;
        writes.clear();
        CloseSocket();
    }
};

const beast::error_category& WebSocketCategory() {
    static const auto& category = beast::error_code(websocket::error::closed).category();
    return category;
}

template <bool Tls>
struct Conn : ConnBase {
    // Plain sockets under the WebSocket stream, which keeps its own time for the handshakes;
    // `deadline` covers connecting and TLS.
    using Next = std::conditional_t<Tls, ssl::stream<tcp::socket>, tcp::socket>;
    std::optional<websocket::stream<Next, false>> ws;  // no compression extension: none is asked for
    tcp::resolver resolver;
    asio::steady_timer deadline;
    bool timedOut = false;
    std::shared_ptr<ssl::context> ctx;
    beast::flat_buffer buffer;
    websocket::response_type response;

    Conn(asio::io_context& io, std::shared_ptr<ssl::context> c) : resolver(io), deadline(io), ctx(std::move(c)) {
        if constexpr (Tls) ws.emplace(io, *ctx);
        else ws.emplace(io);
    }

    // Each asynchronous operation captures this pointer, which keeps the Conn and its buffers
    // alive until the callback has run. A shared_ptr must already own the Conn, so the constructor
    // cannot start an operation itself.
    std::shared_ptr<Conn> Self() { return std::static_pointer_cast<Conn>(shared_from_this()); }
    tcp::socket& Lowest() { return beast::get_lowest_layer(*ws); }

    void CloseSocket() override {
        // Cancelling the resolver and the timer lets their callbacks finish soon and release the
        // Conn, instead of holding it until the time-out. No close frame is sent here. Errors are
        // ignored because the socket may not be open yet or may be closed already.
        resolver.cancel();
        deadline.cancel();
        beast::error_code ignored;
        Lowest().shutdown(tcp::socket::shutdown_both, ignored);
        Lowest().close(ignored);
    }

    void Start() override {
        // Connect on another thread only queues Start, so a Teardown run directly on the main
        // thread can come first.
        if (ended) return;
        resolver.async_resolve(address.host, std::to_string(address.port),
                               [self = Self()](beast::error_code ec, tcp::resolver::results_type results) {
                                   if (self->ended) return;
                                   if (ec) return self->Fail(WebSocketError::Resolve, "resolving failed: " + ec.message());
                                   self->OnResolved(results);
                               });
    }

    void OnResolved(const tcp::resolver::results_type& results) {
        // The clock starts once the name is resolved, so time spent resolving is not counted. Zero
        // or less sets no deadline.
        if (options.connectTimeoutMs > 0) {
            deadline.expires_after(std::chrono::milliseconds(options.connectTimeoutMs));
            deadline.async_wait([self = Self()](beast::error_code ec) {
                if (ec || self->ended) return;
                self->timedOut = true;  // what is under way now fails, and says why here
                beast::error_code ignored;
                self->Lowest().close(ignored);
            });
        }
        asio::async_connect(Lowest(), results, [self = Self()](beast::error_code ec, const tcp::endpoint&) {
            if (self->ended) return;
            // Tested before ec, because the timer's closing of the socket makes this operation
            // fail with an error that would otherwise be reported as Connect.
            if (self->timedOut) return self->Fail(WebSocketError::Timeout, "connecting timed out");
            if (ec) return self->Fail(WebSocketError::Connect, "connecting failed: " + ec.message());
            beast::error_code ignored;
            self->Lowest().set_option(tcp::no_delay(true), ignored);
            if constexpr (Tls) self->Handshake();
            else self->Upgrade();
        });
    }

    // The name must be set before async_handshake starts, since the server name travels in the
    // client's first message. If it cannot be set the connection fails here, and no handshake runs
    // without a name check.
    void Handshake() {
        // OpenSSL checks the name during the handshake.
        if (std::string why = NameTlsPeer(ws->next_layer().native_handle(), address.host); !why.empty()) {
            return Fail(WebSocketError::Tls, why);
        }
        ws->next_layer().set_verify_mode(ssl::verify_peer);
        ws->next_layer().async_handshake(ssl::stream_base::client, [self = Self()](beast::error_code ec) {
            if (self->ended) return;
            if (self->timedOut) return self->Fail(WebSocketError::Timeout, "the TLS handshake timed out");
            if (ec) {
                const long verify = SSL_get_verify_result(self->ws->next_layer().native_handle());
                std::string why = "the TLS handshake failed: " + ec.message();
                if (verify != X509_V_OK) why += std::string(": ") + X509_verify_cert_error_string(verify);
                return self->Fail(WebSocketError::Tls, why);
            }
            self->Upgrade();
        });
    }

    void Upgrade() {
        // From here the WebSocket stream keeps its own time: the upgrade time-out for the
        // opening (and closing) handshake, none while the connection is open.
        deadline.cancel();
        if (timedOut) return Fail(WebSocketError::Timeout, "connecting timed out");
        websocket::stream_base::timeout t{};
        t.handshake_timeout = options.upgradeTimeoutMs > 0 ? std::chrono::milliseconds(options.upgradeTimeoutMs)
                                                           : websocket::stream_base::none();
        t.idle_timeout = websocket::stream_base::none();
        t.keep_alive_pings = false;
        ws->set_option(t);
        // Beast calls this while it builds the upgrade request, so the headers are copied into the
        // closure. set() replaces a field of the same name: a User-Agent from the options wins
        // over the one set first, and of two entries with one name the last stays.
        ws->set_option(websocket::stream_base::decorator([headers = options.headers](websocket::request_type& req) {
            req.set(http::field::user_agent, "ovani-client");
            for (const auto& [name, value] : headers) req.set(name, value);
        }));
        ws->read_message_max(options.maxMessageBytes);
        ws->auto_fragment(false);
        // Builds the Host header, which leaves out the scheme's usual port: a.example on 443 over
        // wss stays a.example, while ::1 on 8443 becomes [::1]:8443.
        const bool defaultPort = address.port == (address.secure ? 443 : 80);
        const bool v6 = address.host.find(':') != std::string::npos;
        std::string host = v6 ? "[" + address.host + "]" : address.host;
        if (!defaultPort) host += ":" + std::to_string(address.port);
        ws->async_handshake(response, host, address.target, [self = Self()](beast::error_code ec) {
            if (self->ended) return;
            if (ec) return self->UpgradeFailed(ec);
            self->open = true;
            self->ws->binary(true);
            // Posted before the first read starts, so onOpen stands ahead of the first onMessage
            // in the queue.
            self->NotifyOpen();
            self->Read();
        });
    }

    void UpgradeFailed(const beast::error_code& ec) {
        // The order of these tests counts. A refusal also belongs to the WebSocket category, and
        // end_of_stream and partial_message to the HTTP one, so they must be picked out before the
        // category test below turns them into Protocol.
        if (ec == websocket::error::upgrade_declined) {
            const int status = static_cast<int>(response.result_int());
            const std::string& body = response.body();
            return End(Failed{WebSocketError::Upgrade,
                              "the server refused the upgrade (HTTP " + std::to_string(status) + ")", status,
                              std::vector<uint8_t>(body.begin(), body.end())});
        }
        if (ec == beast::error::timeout) return Fail(WebSocketError::Timeout, "the upgrade timed out");
        if (ec == http::error::end_of_stream || ec == asio::error::eof || ec == asio::error::connection_reset ||
            ec == http::error::partial_message || ec == ssl::error::stream_truncated) {
            return Fail(WebSocketError::Aborted, "the upgrade was cut off unanswered: " + ec.message());
        }
        if (ec.category() == WebSocketCategory() || ec.category() == beast::error_code(http::error::bad_version).category()) {
            return Fail(WebSocketError::Protocol, "the upgrade answer broke the protocol: " + ec.message());
        }
        Fail(WebSocketError::Io, "the upgrade failed: " + ec.message());
    }

    // Reads whole messages, one at a time, and starts again from its own callback. A read must
    // stay pending even when no data is expected, since Beast answers pings and notices the peer's
    // close while reading. Text messages are read and discarded; binary ones are passed on.
    void Read() {
        ws->async_read(buffer, [self = Self()](beast::error_code ec, size_t) {
            if (self->ended) return;
            if (ec) return self->ReadFailed(ec);
            if (self->ws->got_binary()) {
                const auto data = self->buffer.cdata();
                const auto* first = static_cast<const uint8_t*>(data.data());
                self->NotifyMessage(std::vector<uint8_t>(first, first + data.size()));
            }
            // async_read appends to the buffer, so bytes left here would become the start of the
            // next message: AB followed by CD would arrive as ABCD.
            self->buffer.consume(self->buffer.size());
            self->Read();
        });
    }

    // The code and reason of the peer's close frame (1005 when it carried none).
    Closed PeerClose() {
        const websocket::close_reason& r = ws->reason();
        const uint16_t code = r.code == websocket::close_code::none ? uint16_t{1005} : static_cast<uint16_t>(r.code);
        return Closed{code, std::string(r.reason.c_str())};
    }

    void ReadFailed(const beast::error_code& ec) {
        if (ec == websocket::error::closed) return End(PeerClose());
        if (ec == websocket::error::message_too_big) {
            return Fail(WebSocketError::TooLarge,
                        "a message passed the limit of " + std::to_string(options.maxMessageBytes) + " bytes");
        }
        // This side is closing: the close operation reports how that ended.
        if (closing) return;
        if (ec.category() == WebSocketCategory()) return Fail(WebSocketError::Protocol, "the peer broke the protocol: " + ec.message());
        Fail(WebSocketError::Io, "the connection failed: " + ec.message());
    }

    void WriteFront() override {
        writing = true;
        ws->async_write(asio::buffer(writes.front()), [self = Self()](beast::error_code ec, size_t) { self->OnWritten(ec); });
    }

    // DoClose and OnWritten call this with no write running. The wait for the peer's answer falls
    // under the handshake time-out set in Upgrade, and running out of it gives an error and so the
    // code 1006.
    void StartClose(websocket::close_reason reason) override {
        ws->async_close(reason, [self = Self()](beast::error_code ec) {
            if (self->ended) return;
            // The peer's answer, or 1006 when it never finished the close.
            if (ec) return self->End(Closed{1006, ""});
            self->End(self->PeerClose());
        });
    }
};

class NetSocket : public WebSocket {
public:
    NetSocket(std::shared_ptr<NetCore> core, WebSocketOptions options)
        : core_(std::move(core)), options_(std::move(options)), front_(std::make_shared<Front>()) {}

    ~NetSocket() override {
        // Set first, so that notifications already in the queue find it and leave the handlers
        // alone. The pointer then moves into the work, so the Conn lives until Teardown has run,
        // now or at a later poll.
        front_->detached = true;
        if (conn_) core_->Run([c = std::move(conn_)] { c->Teardown(); });
    }

    void Connect(Handlers handlers) override {
        // No path leads back to Idle, so an object makes one attempt and later calls do nothing; a
        // reconnect needs a new object.
        if (front_->state != WebSocketState::Idle) return;
        front_->handlers = std::move(handlers);
        front_->state = WebSocketState::Connecting;
        WebSocketError refused = WebSocketError::None;
        auto address = ParseWebSocketUrl(options_.url, &refused);
        if (!address) {
            return Refuse(refused, refused == WebSocketError::InsecureUrl ? "ws:// is only for this machine"
                                                                          : "not a ws:// or wss:// address");
        }
        if (address->secure) {
            std::string error;
            auto ctx = core_->Tls(options_.trustedCaFile, error);
            if (!ctx) return Refuse(WebSocketError::Tls, error);
            conn_ = std::make_shared<Conn<true>>(core_->io, std::move(ctx));
        } else {
            conn_ = std::make_shared<Conn<false>>(core_->io, nullptr);
        }
        // These fields must be in place before Run, because on the main thread Start runs inside
        // it and reads the address at once.
        conn_->channel = core_->channel;
        conn_->front = front_;
        conn_->options = options_;
        conn_->address = std::move(*address);
        core_->Run([c = conn_] { c->Start(); });
    }

    bool Send(std::vector<uint8_t> message) override {
        // True means handed on, not delivered. The state turns Open when the posted notice runs,
        // so a send is still turned down between the finished upgrade and that moment.
        if (front_->state != WebSocketState::Open || !conn_) return false;
        // On the main thread the write starts here and now.
        core_->Run([c = conn_, m = std::move(message)]() mutable { c->DoSend(std::move(m)); });
        return true;
    }

    void Close() override { CloseWith(std::nullopt); }
    void Close(uint16_t code, std::string reason) override {
        websocket::close_reason r(static_cast<websocket::close_code>(code));
        // A close frame carries at most 123 bytes of reason.
        if (reason.size() > 123) reason.resize(123);
        r.reason = reason.c_str();
        CloseWith(r);
    }

    void Abort() override {
        const WebSocketState s = front_->state;
        // Closing is let through, so an abort can cut short a close that still waits for the peer.
        // If the connection has ended but its notice is still queued, DoAbort changes nothing and
        // the earlier ending is delivered.
        if (!conn_ || s == WebSocketState::Idle || s == WebSocketState::Closed || front_->ended) return;
        front_->state = WebSocketState::Closing;
        core_->Run([c = conn_] { c->DoAbort(); });
    }

    WebSocketState state() const override { return front_->state; }
    int upgradeStatus() const override { return front_->upgradeStatus; }
    const std::vector<uint8_t>& upgradeBody() const override { return front_->upgradeBody; }

private:
    void CloseWith(std::optional<websocket::close_reason> reason) {
        // A close before the connection opens therefore arrives as onError with Aborted, not as
        // onClosed.
        if (front_->state == WebSocketState::Connecting) return Abort();
        if (front_->state != WebSocketState::Open) return;
        front_->state = WebSocketState::Closing;
        core_->Run([c = conn_, r = std::move(reason)] { c->DoClose(r); });
    }
    void Refuse(WebSocketError error, std::string message) {
        core_->channel->Post([f = front_, error, m = std::move(message)]() mutable {
            if (f->detached || f->ended) return;
            f->ended = true;
            f->state = WebSocketState::Closed;
            if (f->handlers.onError) f->handlers.onError(error, std::move(m));
        });
    }

    std::shared_ptr<NetCore> core_;
    WebSocketOptions options_;
    std::shared_ptr<Front> front_;
    std::shared_ptr<ConnBase> conn_;
};

// The connections of a world that was given no connector of its own.
class NetworkWebSocketConnector : public WebSocketConnector {
public:
    // Polled before the queue's posted work (rank 100), so arrivals are handed over in the
    // frame they were read in.
    static constexpr int kPollRank = LoopRank::PostedWork - 50;

    explicit NetworkWebSocketConnector(World& world)
        : world_(world), core_(std::make_shared<NetCore>(world.Get<MainThreadQueue>().channel())) {
        // The handler holds a bare pointer to the core, so the destructor takes it off the loop
        // before core_ is released.
        handler_ = world.Get<PlayerLoop>().AddHandler(LoopPhase::MainThreadQueue, [core = core_.get()] { core->io.poll(); },
                                                      kPollRank);
    }
    ~NetworkWebSocketConnector() override {
        if (PlayerLoop* loop = world_.Find<PlayerLoop>()) loop->RemoveHandler(handler_);
    }
    std::unique_ptr<WebSocket> Create(WebSocketOptions options) override {
        return std::make_unique<NetSocket>(core_, std::move(options));
    }
    bool AwaitTraffic(std::chrono::microseconds limit) override {
        if (limit.count() <= 0) return core_->io.poll() > 0;
        // The first piece of work ends the wait. What became ready with it is left to the
        // frame's own poll, which comes next: polling here too would cost each wake one more
        // system call for nothing.
        return RunOneWithin(core_->io, core_->awaitTimer, limit);
    }

private:
    World& world_;
    std::shared_ptr<NetCore> core_;
    PlayerLoop::HandlerId handler_ = 0;
};

}  // namespace

// A connector registered with the world takes precedence, so a world can replace the network
// without a change to the callers.
WebSocketConnector& WebSocketConnector::Of(World& world) {
    if (auto* given = world.FindOptional<WebSocketConnector>()) return *given;
    return world.Get<NetworkWebSocketConnector>();
}

}  // namespace Engine
