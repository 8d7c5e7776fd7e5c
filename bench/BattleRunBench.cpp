// The headless battle: the fixture quest's three waves on the battle's stand-ins, built by the
// shipping set-up (battle/setup) as the room run builds it, played from the end of loading to the
// result by the main job's scripted driver at 30 frames a second, on one thread, with the log off.
// Beside it in the same run, the floor: the engine's empty frame loop over the same number of
// frames. The finish request is answered in the world. Counters: frames, x_realtime (simulated
// time over wall time; the goal is at least 2,000), x_floor (the battle's wall time over the empty
// loop's), allocs_per_frame and floor_allocs_per_frame (the heap allocations a frame makes in each),
// p50_frame_us and p99_frame_us (a played frame's wall time at the median and the 99th percentile,
// over every repetition's frames; the goal for p99 is at most 60 µs), allocating_frames (the share
// of played frames that make any heap allocation) and won.
// The allocations are also split by battle: later_allocs_per_frame counts the battles after the
// process's first, whose goal is none at all; first_battle_allocs the process's first battle's
// played frames (reported by the repetition that plays it, 0 by the others). That battle makes
// for the first time the objects its later waves bring, which the wave loads while the battle runs
// and the pools build at the wave change, and the engine's kept blocks are still empty: the heap
// gives that memory once, and every later battle takes it again from the kept blocks. Its goal is
// that it stays within 2,450 for this quest, so that nothing else starts allocating there.
// That battle plays the stand-ins' own four cards (no panel skills, no special moves) with the
// world's random source unseeded: not the battle the main job ships. BM_MainJobBattle_SideBySide
// beside it measures that one, the same counters over the main job's own solo battle: the game
// the stand-in servers deal a session that starts the fixture quest, seeded from its game and
// loaded through the battle's own scenes (client/StandInGame.h), played by the main job's player
// (its panels, special shots and union vorches), so that it ends on the frame the main job's
// solo run ends; its first battle is the first of its kind in the process.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AllocTrace.h"
#include "BattleDriver.h"
#include "FixtureQuestData.h"
#include "SideBySide.h"
#include "SoloRun.h"
#include "StandInGame.h"
#include "battle/flow/GameStatesFinish.h"
#include "battle/setup/BattleSetup.h"
#include "engine/core/Debug.h"
#include "engine/core/RecycledFrames.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "net/room/AppNetworkManager.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr long long kMaxFrames = 30 * 60 * 10;  // ten minutes of battle

// Which battle a benchmark plays.
enum class Game {
    StandInCards,  // the stand-ins' own cards, loaded directly
    MainJob,       // the main job's solo battle of the stand-in servers' game
};

OvaniClient::BattleScript Script(Game game) {
    if (game == Game::MainJob) return OvaniClient::SoloRunOptions{}.script;
    OvaniClient::BattleScript script;
    script.shotAngles = {0.0f, 10.0f, -10.0f};
    // One serve a wave goes for a skill panel, as the main job's player does.
    script.aimAtSkillPanel = true;
    return script;
}

// The finish request answered in the world, as the stand-in game API answers it: the battle is
// measured, not an HTTP client's start-up.
// Takes only what it answers with, and answers on blocks kept for reuse, so that the stand-in
// server adds nothing of its own to the battle's count.
Engine::Task<std::shared_ptr<const Ovani::Api::Game::GameFinishResponse>> AnswerFinish(std::string gameId, uint32_t clearTime) {
    using Ovani::Api::Game::GameFinishResponse;
    using Ovani::Api::Game::GameResultInfo;
    auto reply = std::allocate_shared<GameFinishResponse>(Engine::RecycledFrames::Allocator<GameFinishResponse>{});
    reply->GameId = std::move(gameId);
    reply->GameResult = std::allocate_shared<GameResultInfo>(Engine::RecycledFrames::Allocator<GameResultInfo>{});
    reply->GameResult->ClearTime = clearTime;
    co_return reply;
}

// The empty loop: a world stepping `frames` fixed frames with nothing in it; adds the heap
// allocations of those frames to `allocations`.
double EmptyLoopSeconds(long long frames, long long& allocations) {
    Engine::World world;
    Engine::World::Scope scope(world);
    auto& loop = world.Get<Engine::PlayerLoop>();
    loop.SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(Ovani::Battle::kBattleFrame));
    const long long allocationsBefore = BenchHeapAllocations();
    const auto start = Clock::now();
    for (long long i = 0; i < frames; ++i) loop.Step();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    allocations += BenchHeapAllocations() - allocationsBefore;
    return seconds;
}

// A solo battle in a world of its own, through the shipping set-up.
struct SoloBattle {
    Engine::World world;
    Ovani::Battle::BattleSetup battle{world, OvaniClient::FixturePackagedCatalogue()};

    void Frame() { world.Get<Engine::PlayerLoop>().Step(); }
    // Loads and, as the battle scene does, tells the room that loading began.
    void Start(Game game) {
        if (game == Game::MainJob) {
            OvaniClient::LoadStandInGame(battle, [this] { Frame(); });
            return;
        }
        OvaniClient::UseFixtureQuest(battle);
        battle.Do([] { Ovani::AppNetworkManager::Current().OnLoadingBegin(); });
        battle.Load([this] { Frame(); });
    }
    // Plays until the battle is over or `maxFrames` frames have run; returns the frames played and
    // appends each frame's wall time in µs to `frameMicros` (reserved by the caller, so that the
    // record makes no allocation) and each frame's heap allocations to `frameAllocations` (reserved
    // too), and counts the frames that allocate. Kept out of line, so that a profile can count the played frames
    // alone (valgrind --tool=callgrind --toggle-collect='*SoloBattle::Play*').
    [[gnu::noinline]] long long Play(OvaniClient::BattleDriver& driver, long long maxFrames, std::vector<double>& frameMicros,
                                     std::vector<int>& frameAllocations, long long& allocatingFrames, int run) {
        driver.Observe(0);
        long long frame = 0;
        // OVANI_ALLOC_TRACE=FILE records where the played frames allocate; OVANI_ALLOC_TRACE_RUN=N
        // records the Nth battle of the process alone (from 0: the first battle warms the pools).
        const char* onlyRun = std::getenv("OVANI_ALLOC_TRACE_RUN");
        const bool trace = bench::AllocTracePath() != nullptr && (!onlyRun || std::atoi(onlyRun) == run);
        if (trace) bench::AllocTraceArm(true);
        while (frame < maxFrames && !driver.IsOver()) {
            if (trace) bench::AllocTraceTag(frame + 1);
            const long long allocationsBefore = BenchHeapAllocations();
            const auto frameStart = Clock::now();
            driver.BeforeFrame();
            Frame();
            driver.Observe(++frame);
            frameMicros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - frameStart).count());
            const long long made = BenchHeapAllocations() - allocationsBefore;
            frameAllocations.push_back(static_cast<int>(made));
            if (made != 0) ++allocatingFrames;
        }
        if (trace) bench::AllocTraceArm(false);
        return frame;
    }
};

template <Game kGame>
void HeadlessBattle(benchmark::State& state) {
    const Engine::LogType level = Engine::Debug::FilterLevel();
    Engine::Debug::SetFilterLevel(Engine::LogType::Exception);
    double battleSeconds = 0.0, floorSeconds = 0.0;
    long long frames = 0, allocations = 0, floorAllocations = 0, allocatingFrames = 0;
    long long laterFrames = 0, laterAllocations = 0, firstBattleAllocations = 0;
    // Across repetitions: only the process's first battle (of this kind) meets the kept blocks empty.
    static int processBattles = 0;
    int won = 0, runs = 0;
    std::vector<double> frameMicros;
    std::vector<double> runMicros;
    std::vector<int> runAllocations;
    // OVANI_SLOW_FRAMES=N writes each run's N slowest frames (frame, µs, allocations) to stderr.
    const char* slowFrames = std::getenv("OVANI_SLOW_FRAMES");
    const size_t slowCount = slowFrames ? static_cast<size_t>(std::strtoul(slowFrames, nullptr, 10)) : 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto solo = std::make_unique<SoloBattle>();
        solo->battle.Do([] {
            Engine::World::Current().Get<Ovani::BattleFinishService>().finishGame = [](const Ovani::Api::Game::GameFinishBody& body) {
                return AnswerFinish(body.GameId, body.ClearTime);
            };
        });
        solo->Start(kGame);
        OvaniClient::BattleDriver driver(solo->world, Script(kGame));
        runMicros.clear();
        runMicros.reserve(kMaxFrames);
        runAllocations.clear();
        runAllocations.reserve(kMaxFrames);
        state.ResumeTiming();
        const long long allocationsBefore = BenchHeapAllocations();
        const auto start = Clock::now();
        const long long played = solo->Play(driver, kMaxFrames, runMicros, runAllocations, allocatingFrames, runs);
        battleSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        const long long made = BenchHeapAllocations() - allocationsBefore;
        allocations += made;
        state.PauseTiming();
        frames += played;
        if (processBattles++ == 0) {
            firstBattleAllocations = made;
        } else {
            laterFrames += played;
            laterAllocations += made;
        }
        frameMicros.insert(frameMicros.end(), runMicros.begin(), runMicros.end());
        if (slowCount > 0) {
            std::vector<size_t> order(runMicros.size());
            for (size_t i = 0; i < order.size(); ++i) order[i] = i;
            const size_t shown = std::min(slowCount, order.size());
            std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shown), order.end(),
                              [&](size_t a, size_t b) { return runMicros[a] > runMicros[b]; });
            std::fprintf(stderr, "run %d: the %zu slowest of %zu frames (frame: us, allocations)\n", runs, shown, order.size());
            for (size_t i = 0; i < shown; ++i)
                std::fprintf(stderr, "  %zu: %.1f, %d\n", order[i] + 1, runMicros[order[i]], runAllocations[order[i]]);
        }
        won += driver.IsWon() ? 1 : 0;
        ++runs;
        floorSeconds += EmptyLoopSeconds(played, floorAllocations);
        solo.reset();
        state.ResumeTiming();
    }
    Engine::Debug::SetFilterLevel(level);
    if (const char* path = bench::AllocTracePath()) bench::AllocTraceDump(path);
    const double simulated = static_cast<double>(frames) * Ovani::Battle::kBattleFrame;
    state.counters["frames"] = static_cast<double>(frames) / runs;
    state.counters["x_realtime"] = battleSeconds > 0.0 ? simulated / battleSeconds : 0.0;
    state.counters["x_floor"] = floorSeconds > 0.0 ? battleSeconds / floorSeconds : 0.0;
    const auto perFrame = [frames](long long n) { return frames > 0 ? static_cast<double>(n) / static_cast<double>(frames) : 0.0; };
    state.counters["allocs_per_frame"] = perFrame(allocations);
    state.counters["floor_allocs_per_frame"] = perFrame(floorAllocations);
    state.counters["allocating_frames"] = perFrame(allocatingFrames);
    state.counters["later_allocs_per_frame"] =
        laterFrames > 0 ? static_cast<double>(laterAllocations) / static_cast<double>(laterFrames) : 0.0;
    state.counters["first_battle_allocs"] = static_cast<double>(firstBattleAllocations);
    state.counters["won"] = static_cast<double>(won) / runs;
    const auto percentile = [&frameMicros](double p) {
        if (frameMicros.empty()) return 0.0;
        const auto at = frameMicros.begin() + static_cast<std::ptrdiff_t>(p * static_cast<double>(frameMicros.size() - 1));
        std::nth_element(frameMicros.begin(), at, frameMicros.end());
        return *at;
    };
    state.counters["p50_frame_us"] = percentile(0.50);
    state.counters["p99_frame_us"] = percentile(0.99);
}
void BM_HeadlessBattle_SideBySide(benchmark::State& state) { HeadlessBattle<Game::StandInCards>(state); }
BENCHMARK(BM_HeadlessBattle_SideBySide)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_MainJobBattle_SideBySide(benchmark::State& state) { HeadlessBattle<Game::MainJob>(state); }
BENCHMARK(BM_MainJobBattle_SideBySide)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
