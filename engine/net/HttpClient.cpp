#include "engine/net/HttpClient.h"

#include <utility>  // Asio's headers use std::exchange without including it

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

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
#include <thread>

#include "engine/core/World.h"
#include "engine/loop/MainThreadQueue.h"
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
};

void Expire(beast::tcp_stream& s, int64_t ms) {
    if (ms > 0) s.expires_after(std::chrono::milliseconds(ms));
    else s.expires_never();
}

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
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> guard{io.get_executor()};
    std::thread thread;
    std::shared_ptr<MainThreadChannel> channel;

    std::mutex settingsMutex;
    HttpClientSettings settings;
    std::shared_ptr<ssl::context> tls;

    // Network thread only.
    size_t running = 0;
    std::deque<std::shared_ptr<Op>> waiting;
    std::multimap<std::string, std::unique_ptr<Connection>> idle;

    // Main thread only.
    std::function<void(const HttpCallRecord&)> observer;

    std::atomic<size_t> activeCount{0};
    std::atomic<size_t> queuedCount{0};
    std::atomic<uint64_t> opened{0};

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
    http::request<http::vector_body<uint8_t>> msg;
    std::optional<http::response_parser<http::buffer_body>> parser;
    std::array<char, 16384> chunk{};
    bool toFile = false;
    std::ofstream file;
    std::string partPath;
    HttpResponse response;
    std::chrono::steady_clock::time_point sent = std::chrono::steady_clock::now();
    uint64_t received = 0;
    uint64_t total = 0;

    HttpError Map(const beast::error_code& ec, HttpError otherwise) const {
        if (canceled) return HttpError::Canceled;
        if (ec == beast::error::timeout) return HttpError::Timeout;
        return otherwise;
    }

    // Kept-alive connections are shared only between calls with the same trust settings.
    std::string PoolKey() const {
        if (!url.secure()) return url.Authority();
        return url.Authority() + "+tls@" + std::to_string(reinterpret_cast<uintptr_t>(ctx.get()));
    }

    void Start() {
        started = true;
        if (canceled) return Finish(HttpError::Canceled, "canceled");
        msg.method(req.method == HttpMethod::Get    ? http::verb::get
                   : req.method == HttpMethod::Put ? http::verb::put
                                                   : http::verb::post);
        msg.target(url.target);
        msg.version(11);
        const bool defaultPort = url.port == (url.secure() ? 443 : 80);
        msg.set(http::field::host, defaultPort ? url.host : url.Authority());
        for (const HttpHeader& h : req.headers) msg.set(h.name, h.value);
        msg.keep_alive(req.keepAlive);
        msg.body() = req.body;
        if (req.method != HttpMethod::Get || !req.body.empty()) msg.prepare_payload();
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
        if (canceled) return Finish(HttpError::Canceled, "canceled");
        Expire(conn->lowest(), req.connectTimeoutMs);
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
        SSL* native = conn->tls->native_handle();
        if (!SSL_set_tlsext_host_name(native, url.host.c_str())) {
            return Finish(HttpError::Tls, "cannot set the server name");
        }
        // OpenSSL checks the name itself during the handshake: an address literal against the
        // certificate's IP entries, any other host against its DNS names.
        X509_VERIFY_PARAM* param = SSL_get0_param(native);
        X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        const bool named = X509_VERIFY_PARAM_set1_ip_asc(param, url.host.c_str()) == 1 ||
                           X509_VERIFY_PARAM_set1_host(param, url.host.c_str(), url.host.size()) == 1;
        if (!named) return Finish(HttpError::Tls, "cannot set the host name to verify");
        conn->tls->set_verify_mode(ssl::verify_peer);
        Expire(conn->lowest(), req.connectTimeoutMs);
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
        Expire(conn->lowest(), req.inactivityTimeoutMs);
        conn->With([&](auto& stream) {
            http::async_write(stream, msg, [self = shared_from_this()](beast::error_code ec, size_t) {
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
        Expire(conn->lowest(), req.inactivityTimeoutMs);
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
        if (auto length = parser->content_length()) total = *length;
        toFile = !req.downloadPath.empty() && response.status >= 200 && response.status < 300;
        if (toFile) {
            partPath = req.downloadPath + ".part";
            file.open(partPath, std::ios::binary | std::ios::trunc);
            if (!file) return Finish(HttpError::File, "cannot open " + partPath);
        } else if (total > req.bodyLimit) {
            return Finish(HttpError::TooLarge, "body of " + std::to_string(total) + " bytes");
        }
        ReadBody();
    }

    void ReadBody() {
        if (parser->is_done()) return Done();
        parser->get().body().data = chunk.data();
        parser->get().body().size = chunk.size();
        Expire(conn->lowest(), req.inactivityTimeoutMs);
        conn->With([&](auto& stream) {
            http::async_read(stream, conn->buffer, *parser, [self = shared_from_this()](beast::error_code ec, size_t) {
                if (ec == http::error::need_buffer) ec = {};
                if (ec) return self->Finish(self->Map(ec, HttpError::Protocol), ec.message());
                self->OnChunk();
            });
        });
    }

    void OnChunk() {
        const size_t n = chunk.size() - parser->get().body().size;
        if (n > 0) {
            if (toFile) {
                file.write(chunk.data(), static_cast<std::streamsize>(n));
                if (!file) return Finish(HttpError::File, "cannot write " + partPath);
            } else {
                if (response.body.size() + n > req.bodyLimit) return Finish(HttpError::TooLarge, "body over the limit");
                response.body.insert(response.body.end(), chunk.data(), chunk.data() + n);
            }
            received += n;
            if (req.onProgress) {
                channel->Post([cb = req.onProgress, r = received, t = total] { cb(r, t); });
            }
        }
        ReadBody();
    }

    void Done() {
        if (toFile) {
            file.close();
            if (!file || std::rename(partPath.c_str(), req.downloadPath.c_str()) != 0) {
                return Finish(HttpError::File, "cannot finish " + req.downloadPath);
            }
            toFile = false;
        }
        if (parser->get().keep_alive() && req.keepAlive) {
            conn->lowest().expires_never();
            std::string key = conn->key;
            impl->idle.emplace(std::move(key), std::move(conn));
        }
        Finish(HttpError::None, {});
    }

    void Finish(HttpError error, std::string message) {
        if (finished) return;
        finished = true;
        if (toFile) {
            file.close();
            std::remove(partPath.c_str());
        }
        if (conn) {
            conn->Close();
            conn.reset();
        }
        response.error = error;
        response.errorMessage = std::move(message);
        if (error != HttpError::None) response.body.clear();
        if (started) impl->OpEnded();
        HttpCallRecord record;
        record.method = req.method;
        record.url = UrlForLog(req.url);
        record.host = url.host.empty() ? HostForLog(req.url) : url.host;
        record.status = response.status;
        record.error = error;
        record.errorMessage = response.errorMessage;
        record.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
        record.bytes = received;
        record.toFile = !req.downloadPath.empty();
        // The completion may run after the client is gone (it waits in the main-thread queue).
        channel->Post([cb = std::move(done), r = std::move(response), record = std::move(record),
                       owner = owner]() mutable {
            if (auto client = owner.lock(); client && client->observer) client->observer(record);
            if (cb) cb(std::move(r));
        });
    }

    void Cancel() {
        canceled = true;
        if (finished) return;
        if (!started) {
            auto& w = impl->waiting;
            for (auto it = w.begin(); it != w.end(); ++it) {
                if (it->get() == this) {
                    auto keep = *it;
                    w.erase(it);
                    impl->queuedCount.store(w.size());
                    return keep->Finish(HttpError::Canceled, "canceled");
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
    asio::post(io, [this] { StartWaiting(); });
    activeCount.store(running);
}

namespace {

class CallHandle : public HttpCall {
public:
    CallHandle(std::weak_ptr<HttpClient::Impl> impl, std::weak_ptr<Op> op) : impl_(std::move(impl)), op_(std::move(op)) {}
    void Cancel() override {
        auto impl = impl_.lock();
        if (!impl) return;
        asio::post(impl->io, [op = op_] {
            if (auto o = op.lock()) o->Cancel();
        });
    }

private:
    std::weak_ptr<HttpClient::Impl> impl_;
    std::weak_ptr<Op> op_;
};

}  // namespace

HttpClient::HttpClient(World& world) : impl_(std::make_shared<Impl>()) {
    impl_->channel = world.Get<MainThreadQueue>().channel();
    std::string error;
    impl_->tls = MakeTlsContext(impl_->settings, error);
    impl_->thread = std::thread([impl = impl_.get()] { impl->io.run(); });
}

HttpClient::~HttpClient() {
    impl_->guard.reset();
    impl_->io.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
    impl_->waiting.clear();
    impl_->idle.clear();
}

HttpClient& HttpClient::Current() { return World::Current().Get<HttpClient>(); }

void HttpClient::Configure(HttpClientSettings settings) {
    std::string error;
    auto ctx = MakeTlsContext(settings, error);
    std::lock_guard lock(impl_->settingsMutex);
    impl_->settings = std::move(settings);
    impl_->tls = std::move(ctx);
}

std::shared_ptr<HttpCall> HttpClient::Send(HttpRequest request, Completion onComplete) {
    auto op = std::make_shared<Op>();
    op->impl = impl_.get();
    op->owner = impl_;
    op->channel = impl_->channel;
    op->done = std::move(onComplete);
    {
        std::lock_guard lock(impl_->settingsMutex);
        op->ctx = impl_->tls;
    }
    auto handle = std::make_shared<CallHandle>(impl_, op);
    auto parsed = ParseUrl(request.url);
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
    asio::post(impl_->io, [impl = impl_.get(), op] { impl->Submit(op); });
    return handle;
}

void HttpClient::SetObserver(std::function<void(const HttpCallRecord&)> observer) {
    impl_->observer = std::move(observer);
}

size_t HttpClient::active() const { return impl_->activeCount.load(); }
size_t HttpClient::queued() const { return impl_->queuedCount.load(); }
uint64_t HttpClient::connectionsOpened() const { return impl_->opened.load(); }

}  // namespace Engine
