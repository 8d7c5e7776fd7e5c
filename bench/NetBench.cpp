// Requests per second through the whole game API pipeline (pack, hash, HTTP over loopback,
// envelope and reply decode, completion on the frame loop) beside a bare Beast client that posts
// the same bytes over one kept-alive connection, both against the stand-in server in the same
// iterations. The ratio is bare time over pipeline time (1 = the pipeline costs nothing extra;
// the goal is at least 1/1.5 = 0.67).
#include <benchmark/benchmark.h>

#include <utility>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <memory>
#include <thread>

#include "GameApiServer.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "pipeline/ApiRequest.h"
#include "pipeline/HttpConnectionManager.h"
#include "serialization/Packable.h"

namespace {

struct PullBody : Framework::IPackable, Framework::IUnpackable<PullBody> {
    OVANI_PACKABLE(PullBody, (1, uint32_t, GachaId), (2, uint32_t, Count))
};
struct PullReply : Framework::IPackable, Framework::IUnpackable<PullReply> {
    OVANI_PACKABLE(PullReply, (1, uint32_t, Pulled))
};
OVANI_PACKABLE_DEFINE(PullBody)
OVANI_PACKABLE_DEFINE(PullReply)
OVANI_API_REQUEST_PLAIN(BenchPull, "/gacha/pull", PullBody, PullReply)

namespace beast = boost::beast;
namespace http = beast::http;
namespace asio = boost::asio;

class BareClient {
public:
    explicit BareClient(uint16_t port) : stream_(io_) {
        asio::ip::tcp::resolver resolver(io_);
        stream_.connect(resolver.resolve("127.0.0.1", std::to_string(port)));
    }
    size_t Post(const http::request<http::vector_body<uint8_t>>& request) {
        http::write(stream_, request);
        http::response<http::vector_body<uint8_t>> response;
        http::read(stream_, buffer_, response);
        return response.body().size();
    }

private:
    asio::io_context io_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
};

void BM_ApiRequest_PipelineVsBareBeast(benchmark::State& state) {
    OvaniTest::GameApiServer server;
    Engine::World world;
    Engine::World::Scope scope(world);
    auto& loop = world.Get<Engine::PlayerLoop>();
    loop.SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(0.0));
    auto& manager = world.Get<Ovani::Network::HttpConnectionManager>();
    manager.settings().apiBaseUrl = server.baseUrl();
    manager.token = "bench-token";

    auto once = [&] {
        auto r = std::make_shared<BenchPullRequest>();
        r->body.GachaId = 3;
        r->body.Count = 10;
        r->Send();
        // Frames step back to back, giving the processor up between them as a paced loop would.
        while (!r->IsCompleted()) {
            loop.Step();
            std::this_thread::yield();
        }
        return r->IsSucceeded();
    };
    if (!once()) {
        state.SkipWithError("the pipeline request failed");
        return;
    }
    // The bare client sends what the pipeline sent (a fresh request id each time, as the
    // pipeline does, so the stand-in does the same work for both).
    const auto sent = server.captured().back();
    http::request<http::vector_body<uint8_t>> bare{http::verb::post, "/api/gacha/pull", 11};
    for (const auto& [name, value] : sent.headers) bare.set(name, value);
    bare.body() = sent.body;
    bare.keep_alive(true);
    bare.prepare_payload();
    BareClient client(server.core().port());
    uint64_t serial = 0;

    using Clock = std::chrono::steady_clock;
    Clock::duration pipelineTime{}, bareTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(once());
        auto t1 = Clock::now();
        bare.set("X-Korva-Request-Id", "bench" + std::to_string(++serial));
        benchmark::DoNotOptimize(client.Post(bare));
        auto t2 = Clock::now();
        pipelineTime += t1 - t0;
        bareTime += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    const double p = std::chrono::duration<double>(pipelineTime).count();
    const double b = std::chrono::duration<double>(bareTime).count();
    state.counters["pipeline_requests_per_s"] = benchmark::Counter(p > 0 ? n / p : 0);
    state.counters["bare_beast_requests_per_s"] = benchmark::Counter(b > 0 ? n / b : 0);
    state.counters["ratio_bare_to_pipeline"] = benchmark::Counter(p > 0 ? b / p : 0);
    state.counters["connections"] = benchmark::Counter(static_cast<double>(world.Get<Engine::HttpClient>().connectionsOpened()));
    manager.Cleanup();
}
BENCHMARK(BM_ApiRequest_PipelineVsBareBeast)->Unit(benchmark::kMicrosecond);

}  // namespace
