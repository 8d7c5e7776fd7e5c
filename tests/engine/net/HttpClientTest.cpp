/*
 * Checks an HTTP client end to end against a small server on the loopback address, and checks the
 * URL rules it relies on separately with plain function calls. A typical test registers a route,
 * sends a request through the world's client, and steps the player loop until the completion has
 * delivered a response. Route handlers record what reached the server, so both ends of an exchange
 * can be compared, along with the connection and request counts. Routes have to be registered
 * before the request that uses them, and a response exists only once the loop has been stepped.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/LoopFixture.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/net/Url.h"

using namespace Engine;
using OvaniTest::LoopbackServer;
using OvaniTest::ServerReply;
using OvaniTest::ServerRequest;

namespace {

// The iterator pair copies every character, embedded zeros included.
std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }
std::string Text(const std::vector<uint8_t>& b) { return {b.begin(), b.end()}; }

// GoogleTest builds a new fixture for each test, so routes and the server's request count start
// afresh and tests can compare exact counts.
class HttpClientTest : public loop_test::LoopTest {
protected:
    // The client belongs to the world, so Configure and the connection counter apply to requests
    // sent through Run as well.
    HttpClient& client() { return world_.Get<HttpClient>(); }

    // Sends and steps the loop until the completion ran; the completion must come on the loop.
    HttpResponse Run(HttpRequest request) {
        // Stays empty until the completion runs, which lets it serve both as the result and as the
        // condition that stops the stepping.
        std::optional<HttpResponse> got;
        client().Send(std::move(request), [&](HttpResponse r) { got = std::move(r); });
        EXPECT_FALSE(got.has_value()) << "completion ran inside Send";
        EXPECT_TRUE(loop_test::StepUntil(loop(), [&] { return got.has_value(); }));
        // If stepping gave up, the expectation above has already failed; a default response then
        // lets the test go on without reading an empty optional.
        return got.value_or(HttpResponse{});
    }

    LoopbackServer server_;
};

TEST_F(HttpClientTest, GetAndPostReachTheServerAndCompleteOnTheLoop) {
    // The handler fills these before it returns its reply, so they are set by the time Run hands
    // that reply back.
    std::string seenBody, seenHeader;
    server_.Route("/echo", [&](const ServerRequest& r) {
        seenBody = Text(r.body);
        if (auto* h = r.Header("X-Test")) seenHeader = *h;
        ServerReply out;
        out.status = 201;
        out.headers = {{"X-Reply", "yes"}};
        // The route is matched by its path alone, while the target still carries the query, hence
        // the expected "POST /echo?q=1".
        out.body = Bytes(r.method + " " + r.target);
        return out;
    });
    HttpRequest post;
    post.method = HttpMethod::Post;
    post.url = server_.baseUrl() + "/echo?q=1";
    post.headers = {{"X-Test", "abc"}};
    post.body = Bytes("payload");
    HttpResponse r = Run(post);
    ASSERT_TRUE(r.ok()) << r.errorMessage;
    EXPECT_EQ(r.status, 201);
    EXPECT_EQ(Text(r.body), "POST /echo?q=1");
    // The server sent "X-Reply"; finding it as "x-reply" shows that the lookup ignores case.
    ASSERT_NE(r.Header("x-reply"), nullptr);
    EXPECT_EQ(*r.Header("x-reply"), "yes");
    EXPECT_EQ(seenBody, "payload");
    EXPECT_EQ(seenHeader, "abc");

    HttpRequest get;
    get.url = server_.baseUrl() + "/missing";
    // No route is registered for this path. The 404 comes back as an ordinary status, so a missing
    // page is read from status.
    EXPECT_EQ(Run(get).status, 404);
    // Both went over one kept-alive connection.
    EXPECT_EQ(client().connectionsOpened(), 1u);
    EXPECT_EQ(server_.connectionCount(), 1u);
}

// The first reply ends its connection, so the second request needs a new one: two connections and
// two requests in total. A request that was sent again after being served would raise the request
// count to 3.
TEST_F(HttpClientTest, AKeptConnectionTheServerClosedIsReplacedOnce) {
    int served = 0;
    server_.Route("/once", [&](const ServerRequest&) {
        ServerReply out;
        // The body numbers the calls, so "2" proves the second answer came from a second run of
        // the handler.
        out.body = Bytes(std::to_string(++served));
        out.dropAfter = true;
        return out;
    });
    HttpRequest get;
    get.url = server_.baseUrl() + "/once";
    EXPECT_EQ(Text(Run(get).body), "1");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let the close arrive
    HttpResponse second = Run(get);
    ASSERT_TRUE(second.ok()) << second.errorMessage;
    EXPECT_EQ(Text(second.body), "2");
    EXPECT_EQ(client().connectionsOpened(), 2u);
    EXPECT_EQ(server_.requestCount(), 2u);  // the stale connection carried nothing
}

TEST_F(HttpClientTest, DownloadsToAFileWithProgress) {
    std::string big(100000, 'x');
    // The letters repeat every 26 bytes (i = 26 gives 'a' again), so most misplaced or lost blocks
    // show up in the comparison as well as in the length.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
    server_.Route("/file", [&](const ServerRequest&) {
        ServerReply out;
        out.body = Bytes(big);
        return out;
    });
    const std::string path = ::testing::TempDir() + "/http_download.bin";
    // A file left by an earlier run has the same content and could make the comparison pass
    // without any download.
    std::remove(path.c_str());
    std::vector<std::pair<uint64_t, uint64_t>> progress;
    HttpRequest get;
    get.url = server_.baseUrl() + "/file";
    get.downloadPath = path;
    get.onProgress = [&](uint64_t got, uint64_t total) { progress.emplace_back(got, total); };
    HttpResponse r = Run(get);
    ASSERT_TRUE(r.ok()) << r.errorMessage;
    // With a download path set, the bytes go to the file and the response body stays empty.
    EXPECT_TRUE(r.body.empty());
    std::ifstream in(path, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, big);
    ASSERT_FALSE(progress.empty());
    // The last report must be (100000, 100000), and the loop below requires each report to be
    // strictly higher than the one before, so no count is repeated.
    EXPECT_EQ(progress.back(), std::make_pair(uint64_t(big.size()), uint64_t(big.size())));
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_LT(progress[i - 1].first, progress[i].first);
    // After a successful download, no partial file may remain beside the finished one.
    EXPECT_FALSE(std::ifstream(path + ".part").good());
}

// Each row names a URL, its limits and the one error it must end in. The first three are refused
// for the URL itself; the others fail on connecting, on waiting, or on the size of the body.
TEST_F(HttpClientTest, RefusalsAndTransportFailuresAreCleanErrors) {
    server_.Route("/hang", [](const ServerRequest&) {
        ServerReply out;
        out.hang = true;
        return out;
    });
    server_.Route("/huge", [](const ServerRequest&) {
        ServerReply out;
        out.body.assign(5000, 1);
        return out;
    });
    struct Case {
        std::string url;
        int64_t inactivityMs;
        uint64_t limit;
        HttpError expected;
    };
    // The port is read before the temporary server is destroyed at the end of the lambda, which
    // leaves a port number that server no longer listens on.
    const uint16_t closedPort = [] {
        LoopbackServer gone;
        return gone.port();
    }();
    // Unsupported schemes and user info count as invalid URLs, even for a loopback host, while
    // plain http to another host is well formed but insecure. The hanging route gets only 100 ms,
    // and the 5000-byte reply meets a limit of 100.
    const std::vector<Case> cases = {
        {"ftp://127.0.0.1/x", 1000, 1 << 20, HttpError::InvalidUrl},
        {"http://user@127.0.0.1/x", 1000, 1 << 20, HttpError::InvalidUrl},
        {"http://example.com/x", 1000, 1 << 20, HttpError::InsecureUrl},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/x", 1000, 1 << 20, HttpError::Connect},
        {server_.baseUrl() + "/hang", 100, 1 << 20, HttpError::Timeout},
        {server_.baseUrl() + "/huge", 1000, 100, HttpError::TooLarge},
    };
    for (const Case& c : cases) {
        HttpRequest get;
        get.url = c.url;
        get.inactivityTimeoutMs = c.inactivityMs;
        get.bodyLimit = c.limit;
        HttpResponse r = Run(get);
        EXPECT_EQ(r.error, c.expected) << c.url << ": " << HttpErrorName(r.error) << " " << r.errorMessage;
        // An error comes without a body, even for the oversized reply, whose bytes did exist.
        EXPECT_TRUE(r.body.empty());
    }
}

TEST_F(HttpClientTest, RequestsGoOutWellFramedAndAHeaderThatWouldBreakTheFramingIsRefused) {
    // The handler and the test body both use the list of seen requests, so each takes this lock
    // first.
    std::mutex mutex;
    std::vector<ServerRequest> seen;
    server_.Route("/see", [&](const ServerRequest& r) {
        std::lock_guard lock(mutex);
        seen.push_back(r);
        return ServerReply{};
    });
    // Absent headers read as "(none)", which keeps them apart from headers sent with an empty
    // value.
    auto header = [](const ServerRequest& r, const char* name) { return r.Header(name) ? *r.Header(name) : "(none)"; };
    struct Case {
        HttpMethod method;
        std::string body;
        std::vector<HttpHeader> headers;
        bool keepAlive;
        HttpError expected;
        const char* contentLength;
        const char* connection;
    };
    // A tab inside a value is allowed. An empty POST still announces length 0, whereas a GET
    // without a body announces none, and a Connection header appears only when keepAlive is off.
    // The explicit length 3 keeps the zero byte inside its string. Refused rows leave the last two
    // columns empty because they are not compared.
    const std::vector<Case> cases = {
        {HttpMethod::Post, "abc", {{"X-Test", "v\tw"}}, true, HttpError::None, "3", "(none)"},
        {HttpMethod::Post, "", {}, true, HttpError::None, "0", "(none)"},
        {HttpMethod::Get, "", {}, false, HttpError::None, "(none)", "close"},
        // The framing headers are the client's own: a caller's are left out.
        {HttpMethod::Put, "abcd", {{"content-length", "999"}, {"Connection", "close"}, {"Host", "elsewhere"}}, true,
         HttpError::None, "4", "(none)"},
        // A line break in a value (a token a server sent, say) would start a header of its own.
        {HttpMethod::Post, "x", {{"X-Token", "t\r\nX-Injected: 1"}}, true, HttpError::InvalidHeader, "", ""},
        {HttpMethod::Post, "x", {{"X Bad", "v"}}, true, HttpError::InvalidHeader, "", ""},
        {HttpMethod::Post, "x", {{"X-Nul", std::string("a\0b", 3)}}, true, HttpError::InvalidHeader, "", ""},
    };
    // Four of the seven cases are sent. The third asks for its connection to be closed, so the
    // fourth needs a second one, which explains the bound of two after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body + " " + (c.headers.empty() ? "" : c.headers[0].name));
        const size_t before = server_.requestCount();
        HttpRequest request;
        request.method = c.method;
        request.url = server_.baseUrl() + "/see";
        request.body = Bytes(c.body);
        request.headers = c.headers;
        request.keepAlive = c.keepAlive;
        HttpResponse r = Run(request);
        EXPECT_EQ(r.error, c.expected) << r.errorMessage;
        if (c.expected != HttpError::None) {
            EXPECT_EQ(server_.requestCount(), before);  // nothing went out
            // The last request seen would belong to an earlier case, so the comparisons below must
            // be skipped.
            continue;
        }
        std::lock_guard lock(mutex);
        ASSERT_FALSE(seen.empty());
        const ServerRequest& got = seen.back();
        EXPECT_EQ(Text(got.body), c.body);
        EXPECT_EQ(header(got, "Content-Length"), c.contentLength);
        EXPECT_EQ(header(got, "Connection"), c.connection);
        EXPECT_EQ(header(got, "Host"), server_.baseUrl().substr(std::string("http://").size()));
        for (const HttpHeader& h : c.headers) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test. Other names are passed over because the caller's framing headers are
            // not sent as given.
            if (h.name.rfind("X-", 0) == 0) {
                EXPECT_EQ(header(got, h.name.c_str()), h.value);
            }
        }
    }
    // The connection kept across the good ones stayed in step.
    EXPECT_LE(client().connectionsOpened(), 2u);
}

// The limit is inclusive: a 40000-byte body passes with a limit of 40000 and fails with 39999,
// whether its length is announced or it arrives in chunks.
TEST_F(HttpClientTest, MemoryBodiesArriveWholeUpToTheirLimitWithALengthOrInChunks) {
    std::vector<uint8_t> big(40000);
    // Values wrap at 256 (i = 37 gives 259, stored as 3), so the body covers every byte value,
    // zero included.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7);
    for (const bool chunked : {false, true}) {
        // The loop variable is copied because the handler runs after the loop has ended; the body
        // is captured by reference and outlives the requests.
        server_.Route(chunked ? "/chunked" : "/length", [&, chunked](const ServerRequest&) {
            ServerReply out;
            out.body = big;
            out.chunked = chunked;
            return out;
        });
    }
    struct Case {
        const char* path;
        uint64_t limit;
        HttpError expected;
    };
    const std::vector<Case> cases = {
        {"/length", big.size(), HttpError::None},      {"/length", big.size() - 1, HttpError::TooLarge},
        {"/chunked", big.size(), HttpError::None},     {"/chunked", big.size() - 1, HttpError::TooLarge},
        {"/chunked", 1ull << 20, HttpError::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " limit " + std::to_string(c.limit));
        HttpRequest get;
        get.url = server_.baseUrl() + c.path;
        get.bodyLimit = c.limit;
        HttpResponse r = Run(get);
        EXPECT_EQ(r.error, c.expected) << r.errorMessage;
        // Going over the limit yields an empty body, not the part that would have fitted.
        EXPECT_EQ(r.body, c.expected == HttpError::None ? big : std::vector<uint8_t>());
    }
    // Followed progress comes in steps, as for a download.
    std::vector<uint64_t> steps;
    // The body limit is left at its default here, and 40000 bytes must fit within it.
    HttpRequest followed;
    followed.url = server_.baseUrl() + "/length";
    followed.onProgress = [&](uint64_t got, uint64_t) { steps.push_back(got); };
    EXPECT_EQ(Run(followed).body, big);
    EXPECT_GE(steps.size(), 3u);
    EXPECT_EQ(steps.back(), big.size());
}

TEST_F(HttpClientTest, CompletionsComeAtTheStartOfALaterFrameOnTheMainThreadFromAnySender) {
    server_.Route("/ok", [](const ServerRequest&) { return ServerReply{}; });
    struct End {
        int64_t frame;
        LoopPhase phase;
        std::thread::id thread;
    };
    std::vector<End> ends;
    // Runs as the completion and notes the frame, loop phase and thread it finds itself on, to be
    // compared once both calls have ended.
    auto record = [&](HttpResponse r) {
        EXPECT_TRUE(r.ok()) << r.errorMessage;
        ends.push_back({world_.Get<FrameClock>().frameCount(), loop().currentPhase(), std::this_thread::get_id()});
    };
    HttpRequest get;
    get.url = server_.baseUrl() + "/ok";
    int64_t sentIn = -1;
    const auto sender = loop().AddHandler(LoopPhase::Update, [&] {
        // The handler is called on every Update, so this guard limits it to one send; -1 means
        // nothing has been sent yet.
        if (sentIn >= 0) return;
        sentIn = world_.Get<FrameClock>().frameCount();
        client().Send(get, record);
    });
    loop().Step();
    // The second call is sent from another thread, which has already ended when the loop steps
    // again, yet its completion must still arrive on the main thread.
    std::thread([&] { client().Send(get, record); }).join();
    ASSERT_TRUE(loop_test::StepUntil(loop(), [&] { return ends.size() == 2; }));
    // The handler refers to locals of this test, so it is removed before they go out of scope.
    loop().RemoveHandler(sender);
    for (const End& e : ends) {
        EXPECT_GT(e.frame, sentIn);
        EXPECT_EQ(e.phase, LoopPhase::MainThreadQueue);
        EXPECT_EQ(e.thread, std::this_thread::get_id());
    }
}

TEST_F(HttpClientTest, CancelEndsARunningAndAQueuedCall) {
    server_.Route("/hang", [](const ServerRequest&) {
        ServerReply out;
        out.hang = true;
        return out;
    });
    // With a single slot, the first call occupies it and the second has to wait in the queue.
    client().Configure({.maxConcurrent = 1, .trustedCaFile = {}});
    std::optional<HttpResponse> first, second;
    HttpRequest get;
    get.url = server_.baseUrl() + "/hang";
    // Zero must not end the hanging call by itself: the test expects it to stay open until
    // canceled and to report Canceled, not Timeout.
    get.inactivityTimeoutMs = 0;
    auto a = client().Send(get, [&](HttpResponse r) { first = std::move(r); });
    auto b = client().Send(get, [&](HttpResponse r) { second = std::move(r); });
    // Waiting for the server to receive the request ensures that the first call is truly running
    // before the counts are read.
    ASSERT_TRUE(loop_test::StepUntil(loop(), [&] { return server_.requestCount() == 1; }));
    EXPECT_EQ(client().active(), 1u);
    EXPECT_EQ(client().queued(), 1u);  // held back by the limit
    b->Cancel();
    // A canceled call still gets its completion, delivered by stepping the loop, even if it never
    // left the queue.
    ASSERT_TRUE(loop_test::StepUntil(loop(), [&] { return second.has_value(); }));
    EXPECT_EQ(second->error, HttpError::Canceled);
    EXPECT_FALSE(first.has_value());
    a->Cancel();
    ASSERT_TRUE(loop_test::StepUntil(loop(), [&] { return first.has_value(); }));
    EXPECT_EQ(first->error, HttpError::Canceled);
    a->Cancel();  // after the end: nothing
    // Two more frames give a wrongly released request time to go out; the server's count staying
    // at 1 shows that the queued call never reached it.
    loop().Run(2);
    EXPECT_EQ(server_.requestCount(), 1u);
}

TEST_F(HttpClientTest, ConcurrencyLimitRunsCallsInTurn) {
    std::atomic<int> inFlight{0}, most{0};
    server_.Route("/slow", [&](const ServerRequest&) {
        int now = ++inFlight;
        int seen = most.load();
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        // Holding each reply back for 20 ms makes calls overlap, so the limit actually matters.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        --inFlight;
        return ServerReply{};
    });
    client().Configure({.maxConcurrent = 2, .trustedCaFile = {}});
    int done = 0;
    // Five calls compete for two slots, so at least three have to wait for an earlier one to end.
    for (int i = 0; i < 5; ++i) {
        HttpRequest get;
        get.url = server_.baseUrl() + "/slow";
        // Adds 1 only for a successful 200, so reaching 5 also proves that no call failed.
        // Completions run on the loop's thread, so a plain int is enough.
        client().Send(get, [&](HttpResponse r) { done += r.ok() && r.status == 200; });
    }
    ASSERT_TRUE(loop_test::StepUntil(loop(), [&] { return done == 5; }));
    // Five calls over at most two connections means that later calls reused those of earlier ones.
    EXPECT_LE(client().connectionsOpened(), 2u);
}

TEST(UrlTest, PartsLoopbackRuleAndLogForm) {
    // Scheme and host come out in lower case, the target keeps its query, and the fragment is
    // dropped.
    auto u = ParseUrl("HTTPS://Api.Example.org:8443/api/x?token=secret#frag");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->scheme, "https");
    EXPECT_EQ(u->host, "api.example.org");
    EXPECT_EQ(u->port, 8443);
    EXPECT_EQ(u->target, "/api/x?token=secret");
    // The brackets around an IPv6 address are removed from the host. The next two checks cover the
    // defaults: a missing path becomes "/" and a missing http port becomes 80.
    EXPECT_EQ(ParseUrl("http://[::1]/")->host, "::1");
    EXPECT_EQ(ParseUrl("http://h")->target, "/");
    EXPECT_EQ(ParseUrl("http://h")->port, 80);
    // Ports must lie between 1 and 65535, so 0 and 70000 both fail. Spaces, line breaks and the
    // control character 0x7f are refused because they could break up the request line.
    for (const char* bad : {"", "h/x", "ws://h/", "http://", "http://h:0/", "http://h:70000/", "http://a@h/", "http://h:x/",
                            "http://h/a b", "http://h/x\r\nX-Injected: 1", "http://h\n/x", "http://h/\x7f"}) {
        EXPECT_FALSE(ParseUrl(bad)) << bad;
    }
    for (const char* host : {"localhost", "127.0.0.1", "127.1.2.3", "::1"}) EXPECT_TRUE(IsLoopbackHost(host)) << host;
    // A loopback address needs exactly four numbers, each at most 255, starting with 127. A name
    // that merely begins with such an address, or with "localhost", does not count.
    for (const char* host : {"127.0.0.1.example.com", "128.0.0.1", "127.0.0", "127.0.0.256", "localhost.evil", ""}) {
        EXPECT_FALSE(IsLoopbackHost(host)) << host;
    }
    // An https URL may name a remote host, while plain http to the same host is refused.
    EXPECT_TRUE(IsAllowedUrl(*ParseUrl("https://example.com/")));
    EXPECT_FALSE(IsAllowedUrl(*ParseUrl("http://example.com/")));
    // The log form is cut at the query or fragment, which keeps tokens and signatures out of logs;
    // the host form drops the port and path too.
    EXPECT_EQ(UrlForLog("https://s.example/a/b?X-Sig=abc&t=1"), "https://s.example/a/b");
    EXPECT_EQ(UrlForLog("https://s.example/a#x"), "https://s.example/a");
    EXPECT_EQ(HostForLog("https://evil.example:9/steal?token=1"), "evil.example");
}

}  // namespace
