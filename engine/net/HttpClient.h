#pragma once
// The client's HTTP/1.1 layer: GET and POST to memory or to a file, with connect and inactivity
// time-outs, cancellation, kept-alive connections and a limit on calls in flight. The sockets are
// non-blocking and driven from the world's frame loop (the network rank of the main-thread
// phase), so a request crosses no thread: Send on the main thread writes at once, and each frame
// handles what has arrived since the last. Every completion (and progress report) is then run by
// the world's main-thread queue in that same phase, so callers never block a frame and never see
// another thread. Send and Cancel from another thread are handed to the next frame.
//
// TLS always verifies the certificate chain and the host name, against the system's CAs plus,
// only when a setting names one, an extra CA file (a test CA). Plain http is refused for any
// host that is not this machine.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class World;

// Put uploads to presigned storage addresses.
enum class HttpMethod { Get, Post, Put };

enum class HttpError {
    None,
    InvalidUrl,   // the address does not parse
    InsecureUrl,  // plain http to a host that is not loopback
    InvalidHeader,  // a header name or value that cannot travel as it is (a line break, say)
    Resolve,
    Connect,
    Tls,          // handshake or certificate verification failed
    Timeout,      // connect or inactivity time-out
    Canceled,
    Protocol,     // the peer broke HTTP, or closed early
    TooLarge,     // the body passed the request's limit
    File,         // the download file could not be written
};
const char* HttpErrorName(HttpError error);

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    // Host, Content-Length and Connection are the client's own (from the address, the body and
    // keepAlive); given here they are left out.
    std::vector<HttpHeader> headers;
    std::vector<uint8_t> body;
    // 0 turns a time-out off.
    int64_t connectTimeoutMs = 10000;
    int64_t inactivityTimeoutMs = 30000;
    // When set, the body goes to this file (written to a ".part" beside it, renamed at the end)
    // and the response's body stays empty.
    std::string downloadPath;
    // Bytes received so far and the announced total (0 when unknown); on the main thread.
    std::function<void(uint64_t, uint64_t)> onProgress;
    bool keepAlive = true;
    uint64_t bodyLimit = 64ull << 20;  // memory bodies only
};

struct HttpResponse {
    HttpError error = HttpError::None;
    // What went wrong, in words a person reads (the socket's or TLS library's reason; a refused
    // certificate says "certificate not trusted" or "certificate not valid for this host" first).
    std::string errorMessage;
    int status = 0;
    std::vector<HttpHeader> headers;
    std::vector<uint8_t> body;

    // Transport succeeded (any HTTP status).
    bool ok() const { return error == HttpError::None; }
    // The value of a header (case-insensitive name), or null.
    const std::string* Header(std::string_view name) const;
};

struct HttpClientSettings {
    size_t maxConcurrent = 4;
    // PEM file of an extra CA to trust beside the system's; empty for none.
    std::string trustedCaFile;
};

// A finished call as a tool's trace shows it: never the query string (tokens and signed
// addresses travel there), never a header or a body.
struct HttpCallRecord {
    HttpMethod method = HttpMethod::Get;
    std::string url;   // without its query string and fragment
    std::string host;  // empty when the address does not parse
    int status = 0;
    HttpError error = HttpError::None;
    std::string errorMessage;
    double seconds = 0;   // from Send to the completion
    uint64_t bytes = 0;   // body bytes received (to memory or to the file)
    bool toFile = false;  // a download to a file
};

class HttpCall {
public:
    virtual ~HttpCall() = default;
    // Ends the call with HttpError::Canceled (its completion still comes, on the main thread);
    // nothing when it has already ended.
    virtual void Cancel() = 0;
    // Ends the call as timed out (HttpError::Timeout with `message`): the caller's own deadline
    // has passed.
    virtual void TimeOut(std::string message) { (void)message; Cancel(); }
};

class HttpClient {
public:
    using Completion = std::function<void(HttpResponse)>;

    explicit HttpClient(World& world);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The current world's client.
    static HttpClient& Current();

    // Applies to calls started afterwards.
    void Configure(HttpClientSettings settings);

    // Starts the call (or queues it behind the concurrency limit). The completion runs exactly
    // once on the main thread, also for refused addresses and cancellations.
    std::shared_ptr<HttpCall> Send(HttpRequest request, Completion onComplete);

    // For a frame loop that has nothing to do but wait for the network (a headless run, a test):
    // blocks the main thread until a socket has something to handle or the limit passes, and
    // handles it (completions still wait for the main-thread queue). True when it handled
    // something.
    bool WaitForNetwork(std::chrono::microseconds limit);

    // Sees every call as it completes, on the main thread, just before its completion runs
    // (cancelled and refused calls too). One observer; an empty one removes it.
    void SetObserver(std::function<void(const HttpCallRecord&)> observer);

    // Calls in flight and waiting, connections opened so far (kept-alive ones are reused).
    size_t active() const;
    size_t queued() const;
    uint64_t connectionsOpened() const;

    struct Impl;

private:
    World& world_;
    std::shared_ptr<Impl> impl_;
    uint64_t loopHandler_ = 0;
};

}  // namespace Engine
