#include "engine/net/HttpClient.h"

#include <utility>  // Asio's headers use std::exchange without including it

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <atomic>
#include <cstdio>
#include <deque>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <strings.h>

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
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

const char* HttpErrorName(HttpError error) {
    switch (error) {
        case HttpError::None: return "None";
        case HttpError::InvalidUrl: return "InvalidUrl";
        case HttpError::InsecureUrl: return "InsecureUrl";
        case HttpError::InvalidHeader: return "InvalidHeader";
        case HttpError::Resolve: return "Resolve";
        case HttpError::Connect: return "Connect";
        case HttpError::Tls: return "Tls";
        case HttpError::Timeout: return "Timeout";
        case HttpError::Canceled: return "Canceled";
        case HttpError::Protocol: return "Protocol";
        case HttpError::TooLarge: return "TooLarge";
        case HttpError::File: return "File";
    }
    return "Unknown";
}

const std::string* HttpResponse::Header(std::string_view name) const {
    for (const HttpHeader& h : headers) {
        if (h.name.size() == name.size() && strncasecmp(h.name.data(), name.data(), name.size()) == 0) return &h.value;
    }
    return nullptr;
}

namespace {

struct Connection {
    std::string key;
    // Held so that the context's address, part of the key, stays unique while the connection waits.
    std::shared_ptr<ssl::context> trust;
    std::unique_ptr<beast::tcp_stream> tcp;
    std::unique_ptr<beast::ssl_stream<beast::tcp_stream>> tls;
    beast::flat_buffer buffer;

    beast::tcp_stream& lowest() { return tls ? beast::get_lowest_layer(*tls) : *tcp; }
    template <class F>
    void With(F&& f) {
        if (tls) f(*tls);
        else f(*tcp);
    }
    void Close() {
        beast::error_code ignored;
        lowest().socket().shutdown(tcp::socket::shutdown_both, ignored);
        lowest().socket().close(ignored);
    }
    // The time-out of the next step, 0 for none. Clearing one that was never set costs timer work
    // on every step of every call, so it is done only after a time-out was set.
    void Expire(int64_t ms) {
        if (ms > 0) {
            lowest().expires_after(std::chrono::milliseconds(ms));
            timed = true;
        } else if (timed) {
            lowest().expires_never();
            timed = false;
        }
    }
    bool timed = false;
};

// The handshake's failure in words: a refused certificate by what a person must mend (the CA
// to trust, the address to use), then the library's own reason.
std::string HandshakeFailure(const beast::error_code& ec, long verify) {
    if (verify == X509_V_OK) return ec.message();
    const std::string detail = X509_verify_cert_error_string(verify);
    switch (verify) {
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
        case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
        case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
        case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
        case X509_V_ERR_CERT_UNTRUSTED:
        case X509_V_ERR_CERT_SIGNATURE_FAILURE:
            return "certificate not trusted (" + detail + ")";
        case X509_V_ERR_HOSTNAME_MISMATCH:
        case X509_V_ERR_IP_ADDRESS_MISMATCH:
            return "certificate not valid for this host (" + detail + ")";
        case X509_V_ERR_CERT_HAS_EXPIRED:
        case X509_V_ERR_CERT_NOT_YET_VALID:
            return "certificate out of its validity period (" + detail + ")";
        default:
            return "certificate refused (" + detail + ")";
    }
}

}  // namespace

struct Op;

struct HttpClient::Impl {
    // Run by the main thread only (the loop's poll and WaitForNetwork); other threads post to it.
    asio::io_context io{1};
    asio::executor_work_guard<asio::io_context::executor_type> guard{io.get_executor()};
    // Bounds WaitForNetwork's waits (main thread only).
    asio::steady_timer waitTimer{io};
    std::shared_ptr<MainThreadChannel> channel;

    std::mutex settingsMutex;
    HttpClientSettings settings;
    // Made for the first https call under the settings: loading the system's trusted
    // certificates costs more than a whole boot's plain-http requests.
    std::shared_ptr<ssl::context> tls;

    // Main thread only.
    size_t running = 0;
    std::deque<std::shared_ptr<Op>> waiting;
    std::multimap<std::string, std::unique_ptr<Connection>> idle;
    std::function<void(const HttpCallRecord&)> observer;

    std::atomic<size_t> activeCount{0};
    std::atomic<size_t> queuedCount{0};
    std::atomic<uint64_t> opened{0};

    // A frame handles at most this many socket events, so a download arriving faster than it is
    // written cannot hold one frame for its whole length.
    static constexpr int kEventsPerFrame = 1024;
    void Poll() {
        // With no call in flight or waiting there is nothing to poll the sockets for.
        if (activeCount.load(std::memory_order_relaxed) + queuedCount.load(std::memory_order_relaxed) == 0) return;
        for (int i = 0; i < kEventsPerFrame; ++i) {
            if (io.poll_one() == 0) return;
        }
    }
    // Runs fn on the main thread: at once when called there, else in the next frame.
    template <class F>
    void OnMainThread(F&& fn) {
        if (channel->IsMainThread()) fn();
        else asio::post(io, std::forward<F>(fn));
    }

    void Submit(std::shared_ptr<Op> op);
    void OpEnded();
    void StartWaiting();
};

namespace {

std::shared_ptr<ssl::context> MakeTlsContext(const HttpClientSettings& settings, std::string& error) {
    auto ctx = std::make_shared<ssl::context>(ssl::context::tls_client);
    ctx->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                     ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
    ctx->set_verify_mode(ssl::verify_peer);
    beast::error_code ec;
    ctx->set_default_verify_paths(ec);
    if (!settings.trustedCaFile.empty()) {
        ctx->load_verify_file(settings.trustedCaFile, ec);
        if (ec) error = "cannot load the CA file: " + ec.message();
    }
    return ctx;
}

// RFC 9110 token characters: a header name of anything else is refused.
constexpr std::array<bool, 256> kTokenChars = [] {
    std::array<bool, 256> table{};
    for (int c = '0'; c <= '9'; ++c) table[c] = true;
    for (int c = 'a'; c <= 'z'; ++c) table[c] = table[c - 'a' + 'A'] = true;
    for (char c : std::string_view("!#$%&'*+-.^_`|~")) table[static_cast<unsigned char>(c)] = true;
    return table;
}();
bool IsHeaderName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) { return kTokenChars[c]; });
}

// A value may hold no control character but a tab: a line break would end the header early and
// let the rest pass as headers of its own (a token the server sent, say).
bool IsHeaderValue(std::string_view value) {
    return std::none_of(value.begin(), value.end(), [](unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7f; });
}

// The headers that frame the message are the client's own to write.
bool IsFramingHeader(std::string_view name) {
    for (std::string_view own : {"host", "content-length", "connection", "transfer-encoding"}) {
        if (name.size() == own.size() && strncasecmp(name.data(), own.data(), own.size()) == 0) return true;
    }
    return false;
}

// Bytes read per step of a download, and the step by which a memory body of unknown length grows.
constexpr size_t kChunk = 16384;

}  // namespace

struct Op : std::enable_shared_from_this<Op> {
    HttpClient::Impl* impl = nullptr;
    std::weak_ptr<HttpClient::Impl> owner;  // for the observer, read after the call has ended
    HttpRequest req;
    Url url;
    HttpClient::Completion done;
    std::shared_ptr<ssl::context> ctx;
    std::shared_ptr<MainThreadChannel> channel;

    std::optional<tcp::resolver> resolver;
    std::unique_ptr<Connection> conn;
    bool reused = false;
    bool started = false;
    bool finished = false;
    bool canceled = false;
    // How a cancelled call ends: cancelled, or timed out by its caller's deadline.
    HttpError cancelError = HttpError::Canceled;
    std::string cancelMessage = "canceled";
    std::string wire;  // the whole request as it goes out, kept for a resend on a fresh connection
    std::optional<http::response_parser<http::buffer_body>> parser;
    // Downloads only: the file and the step buffer it is written from. A memory body is read
    // straight into the response.
    bool toFile = false;
    std::optional<std::ofstream> file;
    std::vector<char> chunk;
    std::string partPath;
    HttpResponse response;
    std::chrono::steady_clock::time_point sent = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point ended;
    uint64_t received = 0;
    uint64_t total = 0;
    bool totalKnown = false;

    HttpError Map(const beast::error_code& ec, HttpError otherwise) const {
        if (canceled) return cancelError;
        if (ec == beast::error::timeout) return HttpError::Timeout;
        return otherwise;
    }

    // The request line, the headers and the body in one buffer, so that it goes out in one write
    // without a serializer walking its pieces. False when a header cannot travel as it is.
    bool Serialize() {
        const char* method = req.method == HttpMethod::Get ? "GET" : req.method == HttpMethod::Put ? "PUT" : "POST";
        const bool v6 = url.host.find(':') != std::string::npos;
        const bool defaultPort = url.port == (url.secure() ? 443 : 80);
        size_t size = url.target.size() + url.host.size() + req.body.size() + 64;
        for (const HttpHeader& h : req.headers) size += h.name.size() + h.value.size() + 4;
        wire.reserve(size);
        wire.append(method).append(" ").append(url.target).append(" HTTP/1.1\r\nHost: ");
        if (defaultPort) wire.append(v6 ? "[" + url.host + "]" : url.host);
        else wire.append(url.Authority());
        wire.append("\r\n");
        for (const HttpHeader& h : req.headers) {
            if (!IsHeaderName(h.name) || !IsHeaderValue(h.value)) return false;
            if (IsFramingHeader(h.name)) continue;
            wire.append(h.name).append(": ").append(h.value).append("\r\n");
        }
        if (req.method != HttpMethod::Get || !req.body.empty()) {
            wire.append("Content-Length: ").append(std::to_string(req.body.size())).append("\r\n");
        }
        // HTTP/1.1 keeps the connection by default.
        if (!req.keepAlive) wire.append("Connection: close\r\n");
        wire.append("\r\n");
        wire.append(reinterpret_cast<const char*>(req.body.data()), req.body.size());
        return true;
    }

    // Kept-alive connections are shared only between calls with the same trust settings.
    std::string PoolKey() const {
        if (!url.secure()) return url.Authority();
        return url.Authority() + "+tls@" + std::to_string(reinterpret_cast<uintptr_t>(ctx.get()));
    }

    void Start() {
        started = true;
        if (canceled) return Finish(cancelError, cancelMessage);
        if (!Serialize()) return Finish(HttpError::InvalidHeader, "a header name or value the wire cannot carry");
        auto it = impl->idle.find(PoolKey());
        if (it != impl->idle.end()) {
            conn = std::move(it->second);
            impl->idle.erase(it);
            reused = true;
            Write();
        } else {
            Connect();
        }
    }

    void Connect() {
        reused = false;
        conn = std::make_unique<Connection>();
        conn->key = PoolKey();
        conn->trust = ctx;
        if (url.secure()) conn->tls = std::make_unique<beast::ssl_stream<beast::tcp_stream>>(impl->io, *ctx);
        else conn->tcp = std::make_unique<beast::tcp_stream>(impl->io);
        resolver.emplace(impl->io);
        resolver->async_resolve(url.host, std::to_string(url.port),
                                [self = shared_from_this()](beast::error_code ec, tcp::resolver::results_type results) {
                                    if (ec) return self->Finish(self->Map(ec, HttpError::Resolve), ec.message());
                                    self->OnResolved(results);
                                });
    }

    void OnResolved(const tcp::resolver::results_type& results) {
        if (canceled) return Finish(cancelError, cancelMessage);
        conn->Expire(req.connectTimeoutMs);
        conn->lowest().async_connect(results, [self = shared_from_this()](beast::error_code ec, const tcp::endpoint&) {
            if (ec) return self->Finish(self->Map(ec, HttpError::Connect), ec.message());
            self->impl->opened.fetch_add(1);
            // Requests are small and wait for their answer: never hold a segment back.
            beast::error_code ignored;
            self->conn->lowest().socket().set_option(tcp::no_delay(true), ignored);
            self->OnConnected();
        });
    }

    void OnConnected() {
        if (!conn->tls) return Write();
        // OpenSSL checks the name itself during the handshake.
        if (std::string why = NameTlsPeer(conn->tls->native_handle(), url.host); !why.empty()) return Finish(HttpError::Tls, why);
        conn->tls->set_verify_mode(ssl::verify_peer);
        conn->Expire(req.connectTimeoutMs);
        conn->tls->async_handshake(ssl::stream_base::client, [self = shared_from_this()](beast::error_code ec) {
            if (ec) {
                const long verify = SSL_get_verify_result(self->conn->tls->native_handle());
                return self->Finish(self->Map(ec, HttpError::Tls), HandshakeFailure(ec, verify));
            }
            self->Write();
        });
    }

    // A kept-alive connection the server has meanwhile closed fails before any reply byte;
    // such a request was never seen by the server, so it goes once more on a new connection.
    bool RetryFresh(const beast::error_code& ec) {
        if (!reused || canceled || ec == beast::error::timeout) return false;
        conn->Close();
        conn.reset();
        Connect();
        return true;
    }

    void Write() {
        conn->Expire(req.inactivityTimeoutMs);
        conn->With([&](auto& stream) {
            asio::async_write(stream, asio::buffer(wire), [self = shared_from_this()](beast::error_code ec, size_t) {
                if (ec) {
                    if (self->RetryFresh(ec)) return;
                    return self->Finish(self->Map(ec, HttpError::Protocol), ec.message());
                }
                self->ReadHeader();
            });
        });
    }

    void ReadHeader() {
        parser.emplace();
        // Our own limit applies below; an empty optional trips a comparison bug in this Beast.
        parser->body_limit(std::numeric_limits<std::uint64_t>::max());
        conn->Expire(req.inactivityTimeoutMs);
        conn->With([&](auto& stream) {
            http::async_read_header(stream, conn->buffer, *parser, [self = shared_from_this()](beast::error_code ec, size_t) {
                if (ec) {
                    if (self->RetryFresh(ec)) return;
                    return self->Finish(self->Map(ec, HttpError::Protocol), ec.message());
                }
                self->OnHeader();
            });
        });
    }

    void OnHeader() {
        const auto& head = parser->get();
        response.status = static_cast<int>(head.result_int());
        for (const auto& field : head) {
            response.headers.push_back({std::string(field.name_string()), std::string(field.value())});
        }
        if (auto length = parser->content_length()) {
            total = *length;
            totalKnown = true;
        }
        toFile = !req.downloadPath.empty() && response.status >= 200 && response.status < 300;
        if (toFile) {
            partPath = req.downloadPath + ".part";
            file.emplace(partPath, std::ios::binary | std::ios::trunc);
            if (!*file) return Finish(HttpError::File, "cannot open " + partPath);
            chunk.resize(kChunk);
        } else if (total > req.bodyLimit) {
            // Judged by the announced length, before a byte of the body is read.
            return Finish(HttpError::TooLarge, "a body of " + std::to_string(total) + " bytes is over the limit of " +
                                                   std::to_string(req.bodyLimit));
        }
        ReadBody();
    }

    void ReadBody() {
        if (parser->is_done()) return Done();
        auto& target = parser->get().body();
        if (toFile) {
            target.data = chunk.data();
            target.size = chunk.size();
        } else {
            // Straight into the reply: the rest of an announced length at once, else a step more
            // (one byte past the limit is enough to know that it was passed); a step at a time
            // when someone follows the progress.
            uint64_t room = totalKnown ? total - received : std::min<uint64_t>(kChunk, req.bodyLimit - received + 1);
            if (req.onProgress) room = std::min<uint64_t>(room, kChunk);
            response.body.resize(static_cast<size_t>(received + room));
            target.data = response.body.data() + received;
            target.size = static_cast<size_t>(room);
        }
        conn->Expire(req.inactivityTimeoutMs);
        conn->With([&](auto& stream) {
            http::async_read(stream, conn->buffer, *parser, [self = shared_from_this()](beast::error_code ec, size_t) {
                if (ec == http::error::need_buffer) ec = {};
                if (ec) return self->Finish(self->Map(ec, HttpError::Protocol), ec.message());
                self->OnChunk();
            });
        });
    }

    void OnChunk() {
        const size_t offered = toFile ? chunk.size() : response.body.size() - static_cast<size_t>(received);
        const size_t n = offered - parser->get().body().size;
        if (n > 0) {
            if (toFile) {
                file->write(chunk.data(), static_cast<std::streamsize>(n));
                if (!*file) return Finish(HttpError::File, "cannot write " + partPath);
            } else if (received + n > req.bodyLimit) {
                return Finish(HttpError::TooLarge, "a body over the limit of " + std::to_string(req.bodyLimit) + " bytes");
            }
            received += n;
            if (req.onProgress) {
                channel->Post([cb = req.onProgress, r = received, t = total] { cb(r, t); });
            }
        }
        if (!toFile) response.body.resize(static_cast<size_t>(received));
        ReadBody();
    }

    void Done() {
        if (toFile) {
            file->close();
            if (!*file || std::rename(partPath.c_str(), req.downloadPath.c_str()) != 0) {
                return Finish(HttpError::File, "cannot finish " + req.downloadPath);
            }
            toFile = false;
        }
        if (parser->get().keep_alive() && req.keepAlive) {
            conn->Expire(0);
            std::string key = conn->key;
            impl->idle.emplace(std::move(key), std::move(conn));
        }
        Finish(HttpError::None, {});
    }

    void Finish(HttpError error, std::string message) {
        if (finished) return;
        finished = true;
        // A call ended by its caller says so, not what the socket said as it was torn down.
        if (canceled && error == cancelError) message = cancelMessage;
        if (toFile) {
            file->close();
            std::remove(partPath.c_str());
        }
        if (conn) {
            conn->Close();
            conn.reset();
        }
        // Nothing of the client's io may outlive it in the completion below.
        resolver.reset();
        response.error = error;
        response.errorMessage = std::move(message);
        if (error != HttpError::None) response.body.clear();
        if (started) impl->OpEnded();
        ended = std::chrono::steady_clock::now();
        // The completion may run after the client is gone (it waits in the main-thread queue).
        channel->Post([self = shared_from_this()] { self->Complete(); });
    }

    // On the main thread: the observer (when there is one) sees the call, then its completion runs.
    void Complete() {
        if (auto client = owner.lock(); client && client->observer) {
            HttpCallRecord record;
            record.method = req.method;
            record.url = UrlForLog(req.url);
            record.host = url.host.empty() ? HostForLog(req.url) : url.host;
            record.status = response.status;
            record.error = response.error;
            record.errorMessage = response.errorMessage;
            record.seconds = std::chrono::duration<double>(ended - sent).count();
            record.bytes = received;
            record.toFile = !req.downloadPath.empty();
            client->observer(record);
        }
        auto cb = std::move(done);
        if (cb) cb(std::move(response));
    }

    void Cancel(HttpError as = HttpError::Canceled, std::string message = "canceled") {
        if (finished) return;
        if (!canceled) {
            cancelError = as;
            cancelMessage = std::move(message);
        }
        canceled = true;
        if (!started) {
            auto& w = impl->waiting;
            for (auto it = w.begin(); it != w.end(); ++it) {
                if (it->get() == this) {
                    auto keep = *it;
                    w.erase(it);
                    impl->queuedCount.store(w.size());
                    return keep->Finish(cancelError, cancelMessage);
                }
            }
            return;
        }
        if (resolver) resolver->cancel();
        if (conn) {
            beast::error_code ignored;
            conn->lowest().socket().cancel(ignored);
            conn->lowest().socket().close(ignored);
        }
    }
};

void HttpClient::Impl::Submit(std::shared_ptr<Op> op) {
    waiting.push_back(std::move(op));
    StartWaiting();
}

void HttpClient::Impl::StartWaiting() {
    size_t limit;
    {
        std::lock_guard lock(settingsMutex);
        limit = settings.maxConcurrent == 0 ? 1 : settings.maxConcurrent;
    }
    while (!waiting.empty() && running < limit) {
        auto op = std::move(waiting.front());
        waiting.pop_front();
        ++running;
        op->Start();
    }
    activeCount.store(running);
    queuedCount.store(waiting.size());
}

void HttpClient::Impl::OpEnded() {
    if (running > 0) --running;
    // Start the next one after the current handler returns, so a finishing call never recurses.
    if (!waiting.empty()) asio::post(io, [this] { StartWaiting(); });
    activeCount.store(running);
}

namespace {

class CallHandle : public HttpCall {
public:
    CallHandle(std::weak_ptr<HttpClient::Impl> impl, std::weak_ptr<Op> op) : impl_(std::move(impl)), op_(std::move(op)) {}
    void Cancel() override {
        auto impl = impl_.lock();
        if (!impl) return;
        impl->OnMainThread([op = op_] {
            if (auto o = op.lock()) o->Cancel();
        });
    }
    void TimeOut(std::string message) override {
        auto impl = impl_.lock();
        if (!impl) return;
        impl->OnMainThread([op = op_, message = std::move(message)]() mutable {
            if (auto o = op.lock()) o->Cancel(HttpError::Timeout, std::move(message));
        });
    }

private:
    std::weak_ptr<HttpClient::Impl> impl_;
    std::weak_ptr<Op> op_;
};

}  // namespace

HttpClient::HttpClient(World& world) : world_(world), impl_(std::make_shared<Impl>()) {
    impl_->channel = world.Get<MainThreadQueue>().channel();
    loopHandler_ = world.Get<PlayerLoop>().AddHandler(LoopPhase::MainThreadQueue, [impl = impl_.get()] { impl->Poll(); },
                                                      LoopRank::Network);
}

HttpClient::~HttpClient() {
    if (PlayerLoop* loop = world_.Find<PlayerLoop>()) loop->RemoveHandler(loopHandler_);
    impl_->guard.reset();
    impl_->io.stop();
    impl_->waiting.clear();
    impl_->idle.clear();
}

HttpClient& HttpClient::Current() { return World::Current().Get<HttpClient>(); }

void HttpClient::Configure(HttpClientSettings settings) {
    std::lock_guard lock(impl_->settingsMutex);
    impl_->settings = std::move(settings);
    impl_->tls.reset();
}

std::shared_ptr<HttpCall> HttpClient::Send(HttpRequest request, Completion onComplete) {
    auto op = std::make_shared<Op>();
    op->impl = impl_.get();
    op->owner = impl_;
    op->channel = impl_->channel;
    op->done = std::move(onComplete);
    auto handle = std::make_shared<CallHandle>(impl_, op);
    auto parsed = ParseUrl(request.url);
    if (parsed && parsed->secure()) {
        std::lock_guard lock(impl_->settingsMutex);
        if (!impl_->tls) {
            std::string error;
            impl_->tls = MakeTlsContext(impl_->settings, error);
        }
        op->ctx = impl_->tls;
    }
    op->req = std::move(request);
    if (!parsed) {
        op->Finish(HttpError::InvalidUrl, "not an http(s) address");
        return handle;
    }
    if (!IsAllowedUrl(*parsed)) {
        op->Finish(HttpError::InsecureUrl, "plain http is only for this machine");
        return handle;
    }
    op->url = std::move(*parsed);
    impl_->queuedCount.fetch_add(1);
    impl_->OnMainThread([impl = impl_.get(), op = std::move(op)]() mutable { impl->Submit(std::move(op)); });
    return handle;
}

bool HttpClient::WaitForNetwork(std::chrono::microseconds limit) {
    if (limit.count() <= 0) return impl_->io.poll_one() > 0;
    return RunOneWithin(impl_->io, impl_->waitTimer, limit);
}

void HttpClient::SetObserver(std::function<void(const HttpCallRecord&)> observer) {
    impl_->observer = std::move(observer);
}

size_t HttpClient::active() const { return impl_->activeCount.load(); }
size_t HttpClient::queued() const { return impl_->queuedCount.load(); }
uint64_t HttpClient::connectionsOpened() const { return impl_->opened.load(); }

}  // namespace Engine
