// Launch to the out-game scene against the embedded stand-in servers, frames at 1/60 s:
// cold (a fresh device folder: every catalogue, table and file is fetched) and warm (the folder
// of an earlier run: caches filled), each beside the floor, the same requests sent one after
// another by a bare HTTP client with nothing else to do. Counters: frames to the goal, and
// x_floor = the boot's wall time over the floor's (1 = the boot adds nothing to its requests).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ClientSession.h"
#include "EmbeddedStandIns.h"
#include "engine/core/World.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/net/HttpClient.h"

namespace {

// A returning player's road: launch, one touch on the title (and, on a cold folder, the
// download's OK), the out-game scene.
constexpr const char* kGoal = "OutGameUIScene";
constexpr long long kFrameBudget = 3600;

OvaniClient::SessionOptions Options(const std::filesystem::path& root) {
    OvaniClient::SessionOptions o;
    o.fixtures = OVANI_FIXTURES_DIR;
    o.dataRoot = root;
    o.seed = 1;
    return o;
}

// The same requests, one after another, from a bare client of its own against the same servers.
double Floor(const std::vector<OvaniTest::EmbeddedStandIns::Logged>& requests) {
    Engine::World world;
    Engine::World::Scope scope(world);
    Engine::HttpClient& http = world.Get<Engine::HttpClient>();
    Engine::PlayerLoop& loop = world.Get<Engine::PlayerLoop>();
    const auto start = std::chrono::steady_clock::now();
    for (const auto& r : requests) {
        Engine::HttpRequest request;
        request.url = r.url;
        request.method = r.method == "POST" ? Engine::HttpMethod::Post : Engine::HttpMethod::Get;
        for (const auto& [name, value] : r.headers) request.headers.push_back({name, value});
        request.body = r.body;
        bool done = false;
        http.Send(std::move(request), [&](Engine::HttpResponse) { done = true; });
        while (!done) loop.Step();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Run {
    long long frames = 0;
    double seconds = 0;
    double floorSeconds = 0;
};

Run Boot(const std::filesystem::path& root, bool withFloor) {
    OvaniClient::ClientSession client(Options(root));
    if (!client.HasAccount() && !client.SeedAccount("3f0b8e2c-1d4a-4c55-9a61-0e2d7b9c4a10", 123456789, 3)) return {};
    client.standIns()->ClearLog();
    const auto start = std::chrono::steady_clock::now();
    client.Launch();
    Run run;
    if (!client.RunUntil([&] { return client.Reached(kGoal); }, kFrameBudget)) return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.frames = client.frameCount();
    if (withFloor) run.floorSeconds = Floor(client.standIns()->log());
    return run;
}

std::filesystem::path TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ovani-bench-boot-XXXXXX").string();
    return mkdtemp(pattern.data());
}

void Measure(benchmark::State& state, bool warm) {
    const std::filesystem::path root = TempFolder();
    if (warm) Boot(root, false);  // fills the caches
    double bootSeconds = 0, floorSeconds = 0;
    long long frames = 0;
    for (auto _ : state) {
        if (!warm) {
            std::filesystem::remove_all(root);
            std::filesystem::create_directories(root);
        }
        // The floor is timed inside the run (the servers live with the client); it is left out
        // of the benchmark's own time by using the boot's measured time instead.
        Run run = Boot(root, true);
        if (run.frames == 0) {
            state.SkipWithError("the boot did not reach its goal scene");
            break;
        }
        state.SetIterationTime(run.seconds);
        bootSeconds += run.seconds;
        frames = run.frames;
        floorSeconds += run.floorSeconds;
    }
    std::filesystem::remove_all(root);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["floor_ms"] = benchmark::Counter(floorSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["x_floor"] = floorSeconds > 0 ? bootSeconds / floorSeconds : 0.0;
}

void BM_BootCold(benchmark::State& state) { Measure(state, false); }
void BM_BootWarm(benchmark::State& state) { Measure(state, true); }

BENCHMARK(BM_BootCold)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BootWarm)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
