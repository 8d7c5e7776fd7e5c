// The main job's own battles, as the client plays them, each beside its floor in one run.
//
// BM_MainJobSolo_SideBySide: the solo battle of the fixture quest as `ovani-client --headless`
// plays it (RunSolo in the session's world, after the out-game started the game; its requests to
// the embedded stand-ins, its suspend snapshots in the session's temporary device folder on disk,
// sealed and written on the store's own worker thread as the client does).
// The floor is the same battle in a session of its own with no snapshot store: what the battle
// would cost if its snapshots took the main thread nothing. The boot and the road into the battle
// are not timed. Counters: x_realtime (battle frames × 1/30 s over the played frames' wall time,
// the load not counted; the goal is at least 1,500), x_realtime_with_load (the battle's load
// counted too), floor_x_realtime, load_ms, frames, won, and from the side-by-side report
// ours_us / floor_us (wall time a battle frame, load not counted) and ratio_ours_to_floor.
//
// BM_MainJobRoom_SideBySide: the room of four in one process as `ovani-client --room 4` plays it
// (RunRoom on the embedded stand-ins: four worlds, one room, loopback WebSockets), beside its
// floor: four of the same clients' battles stepped round by round in one thread with no room (each
// one client's solo battle). Both count every round from the battle's load on. Counters:
// x_realtime (the room's frames × 1/30 s over its wall time from the load on; the goal is at least
// 500), floor_x_realtime, frames, floor_frames, barriers, waits (the room's rounds that waited for
// the sockets' traffic), agreed, and ours_us / floor_us (wall time a round of four frames) with
// ratio_ours_to_floor. Its argument pause_only_to_wait picks the room run's round pause: 0 the
// fixed pause after every round, 1 a pause only while waiting.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ClientSession.h"
#include "RoomRun.h"
#include "SideBySide.h"
#include "SoloRun.h"
#include "StandInBattleClient.h"
#include "battle/flow/BattleSuspendService.h"
#include "battle/flow/GameManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "net/room/AppNetworkManager.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

constexpr double kFrameSeconds = 1.0 / 30.0;

// The log off for a benchmark's run, back as it was after.
class QuietLog {
public:
    QuietLog() : level_(Engine::Debug::FilterLevel()) { Engine::Debug::SetFilterLevel(Engine::LogType::Exception); }
    ~QuietLog() { Engine::Debug::SetFilterLevel(level_); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    Engine::LogType level_;
};

struct SoloTimes {
    Clock::duration load{}, played{};
    long long frames = 0;
    bool won = false;
    std::string error;
};

// One main-job solo battle in a fresh session: a returning player's boot to the out-game, the
// quest started there and the battle's root scene entered (untimed), then RunSolo as the main job
// calls it, timed from its call to its return, the load's part up to the battle's first state.
SoloTimes PlaySolo(bool snapshots) {
    SoloTimes times;
    OvaniClient::SessionOptions options;
    options.fixtures = OVANI_FIXTURES_DIR;
    options.seed = 1;  // a fresh temporary device folder, removed with the session
    OvaniClient::ClientSession session(options);
    if (!session.SeedAccount("3f0b8e2c-1d4a-4c55-9a61-0e2d7b9c4a10", 123456789, 3)) {
        times.error = "the account could not be seeded";
        return times;
    }
    session.Launch();
    if (!session.RunUntil([&] { return session.Reached("OutGameUIScene") && session.OutGameReady(); }, 600)) {
        times.error = "the out-game was not reached";
        return times;
    }
    session.StartQuest(OvaniClient::SoloQuestId());
    if (!session.RunUntil([&] { return session.InBattleScene() || !session.questStartFailure().empty(); }, 3600) ||
        !session.InBattleScene()) {
        times.error = "the battle scene was not reached: " + session.questStartFailure();
        return times;
    }
    session.SetPlayerEnabled(false);
    Engine::World& world = session.world();
    if (!snapshots) {
        // No store for the battle's snapshots: every save point finds none and writes nothing.
        if (auto* store = world.FindOptional<Ovani::Battle::BattleSuspendService>()) world.Withdraw(store);
    }
    OvaniClient::SoloRunOptions solo;
    solo.session = &world;
    solo.stepSession = [&session] { session.Step(); };
    solo.answerDialogs = [&session](bool on) { session.SetPlayerEnabled(on); };
    solo.suspendCacheFolder = snapshots ? (session.dataRoot() / "cache").string() : std::string();
    std::optional<Clock::time_point> loaded;
    OvaniClient::SoloRunEvents events;
    events.onState = [&loaded](const OvaniClient::BattleStateChange&) {
        if (!loaded) loaded = Clock::now();
    };
    const auto start = Clock::now();
    const OvaniClient::SoloRunResult r = OvaniClient::RunSolo(solo, events);
    const auto end = Clock::now();
    session.RestoreFrameClock();
    if (!r.finished || !loaded) {
        times.error = "the solo battle did not finish: " + r.reason;
        return times;
    }
    times.load = *loaded - start;
    times.played = end - *loaded;
    times.frames = r.frames;
    times.won = r.won;
    return times;
}

void BM_MainJobSolo_SideBySide(benchmark::State& state) {
    const QuietLog quiet;
    bench::SideBySide sides;
    Clock::duration load{}, floorLoad{};
    long long frames = 0, floorFrames = 0;
    int won = 0;
    for (auto _ : state) {
        const SoloTimes ours = PlaySolo(true);
        const SoloTimes floor = PlaySolo(false);
        if (!ours.error.empty() || !floor.error.empty()) {
            state.SkipWithError((ours.error.empty() ? floor.error : ours.error).c_str());
            return;
        }
        if (ours.frames != floor.frames) {
            state.SkipWithError("the battle without snapshots played another number of frames");
            return;
        }
        sides.ours += ours.played;
        sides.floor += floor.played;
        ++sides.rounds;
        load += ours.load;
        floorLoad += floor.load;
        frames += ours.frames;
        floorFrames += floor.frames;
        won += ours.won && floor.won ? 1 : 0;
        state.SetIterationTime(Seconds(ours.load + ours.played));
    }
    if (sides.rounds == 0) return;
    const double rounds = static_cast<double>(sides.rounds);
    const double simulated = static_cast<double>(frames) * kFrameSeconds;
    sides.Report(state, "us", static_cast<double>(frames) / rounds, 1e6, bench::SideBySide::Ratio::OursOverFloor);
    state.counters["frames"] = static_cast<double>(frames) / rounds;
    state.counters["x_realtime"] = simulated / sides.OursSeconds();
    state.counters["x_realtime_with_load"] = simulated / (sides.OursSeconds() + Seconds(load));
    state.counters["floor_x_realtime"] = static_cast<double>(floorFrames) * kFrameSeconds / sides.FloorSeconds();
    state.counters["floor_x_realtime_with_load"] =
        static_cast<double>(floorFrames) * kFrameSeconds / (sides.FloorSeconds() + Seconds(floorLoad));
    state.counters["load_ms"] = Seconds(load) * 1e3 / rounds;
    state.counters["floor_load_ms"] = Seconds(floorLoad) * 1e3 / rounds;
    state.counters["won"] = won / rounds;
}
BENCHMARK(BM_MainJobSolo_SideBySide)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The room's clients' script, as the room run gives it.
OvaniClient::BattleScript RoomScript() {
    return OvaniClient::BattleScript{{0.0f, 10.0f, -10.0f}, {false}, 2, true, {}, false, {0, 19, 19}};
}

struct FloorTimes {
    Clock::duration wall{};
    long long rounds = 0;
    std::string error;
};

// Four clients' battles of the fixture quest, each one client's solo battle in a world of its
// own, stepped round by round in one thread as the room run steps its clients, with no room:
// timed from the first load on, as the room's frames are.
FloorTimes PlayFourSolo(long long maxRounds) {
    FloorTimes times;
    std::vector<std::unique_ptr<OvaniClient::StandInBattleClient>> clients;
    for (int i = 0; i < 4; ++i) clients.push_back(std::make_unique<OvaniClient::StandInBattleClient>());
    const auto start = Clock::now();
    const auto round = [&] {
        for (auto& c : clients) c->Step();
        ++times.rounds;
    };
    for (auto& c : clients) {
        if (const std::string why = c->LoadWaves(); !why.empty()) {
            times.error = why;
            return times;
        }
        // As the battle scene does, the (absent) room hears that loading began.
        c->Do([] { Ovani::AppNetworkManager::Current().OnLoadingBegin(); });
        c->Load(round);
    }
    for (auto& c : clients) c->StartDriver(RoomScript());
    const auto over = [&] {
        for (auto& c : clients) {
            if (!c->driver->IsOver()) return false;
        }
        return true;
    };
    while (!over() && times.rounds < maxRounds) round();
    times.wall = Clock::now() - start;
    if (!over()) {
        times.error = "the four solo battles did not end:";
        for (auto& c : clients) times.error += std::string(" ") + std::string(Ovani::GameStateName(c->director().CurrentState()));
    }
    return times;
}

void BM_MainJobRoom_SideBySide(benchmark::State& state) {
    const QuietLog quiet;
    bench::SideBySide sides;
    long long frames = 0, floorFrames = 0;
    size_t barriers = 0;
    long long waits = 0;
    int agreed = 0;
    constexpr long long kMaxFrames = 30 * 60 * 10;
    for (auto _ : state) {
        OvaniClient::RoomRunOptions options;
        options.clients = 4;
        options.maxFrames = kMaxFrames;
        // 0: the fixed pause after every round; 1: a pause only while a round waits for traffic.
        options.pauseOnlyToWait = state.range(0) != 0;
        // From the battle's load on: the room's lobby (made, joined, started) is not its battle.
        std::optional<Clock::time_point> started;
        options.lobby = [&started](const std::string& step) {
            if (step == "game started") started = Clock::now();
        };
        const OvaniClient::RoomRunResult room = OvaniClient::RunRoom(options, {});
        const auto end = Clock::now();
        if (!room.started || !room.finished || !started) {
            state.SkipWithError(("the room's battle did not end: " + room.reason).c_str());
            return;
        }
        const FloorTimes floor = PlayFourSolo(kMaxFrames);
        if (!floor.error.empty()) {
            state.SkipWithError(floor.error.c_str());
            return;
        }
        // Time per round of four frames: the room's rounds and the floor's are not as many (the
        // room's turns are shared, its barriers wait for every member).
        sides.ours += (end - *started) / room.frames;
        sides.floor += floor.wall / floor.rounds;
        ++sides.rounds;
        frames += room.frames;
        floorFrames += floor.rounds;
        barriers = room.barriers;
        waits += room.trafficWaits;
        agreed += room.agreed ? 1 : 0;
        state.SetIterationTime(Seconds(end - *started));
    }
    if (sides.rounds == 0) return;
    const double rounds = static_cast<double>(sides.rounds);
    // Each side's total is already a sum of per-round times, one per benchmark round.
    sides.Report(state, "us", 1.0, 1e6, bench::SideBySide::Ratio::OursOverFloor);
    state.counters["frames"] = static_cast<double>(frames) / rounds;
    state.counters["floor_frames"] = static_cast<double>(floorFrames) / rounds;
    state.counters["x_realtime"] = kFrameSeconds / (sides.OursSeconds() / rounds);
    state.counters["floor_x_realtime"] = kFrameSeconds / (sides.FloorSeconds() / rounds);
    state.counters["barriers"] = static_cast<double>(barriers);
    state.counters["waits"] = static_cast<double>(waits) / rounds;
    state.counters["agreed"] = agreed / rounds;
}
BENCHMARK(BM_MainJobRoom_SideBySide)
    ->ArgName("pause_only_to_wait")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
