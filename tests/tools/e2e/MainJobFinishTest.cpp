// The end of a won battle across a kill, as the main job meets it: ovani-client runs as
// subprocesses against one set of stand-in servers kept by the test, so that the game API's
// count of finishes spans the runs. A run killed at any step from the boss's fall to the forget
// of the game is taken up at the next start, which goes straight to the finish and sends the
// finish kept for it (or makes it, when none was kept yet): exactly one finish reaches the game
// API, and no wave is played again. A finish the game API refuses is no win, and the next start
// sends it again.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ClientRun.h"
#include "EmbeddedStandIns.h"
#include "data/master/MasterDataManager.h"

namespace {

namespace fs = std::filesystem;

using e2e_test::ClientRun;
using e2e_test::RunClient;

// A one-shot answer of the game API stand-in: an HTTP status and an envelope status.
OvaniTest::GameApiServer::Script Reply(int httpStatus, int32_t status) {
    OvaniTest::GameApiServer::Script script;
    script.httpStatus = httpStatus;
    script.status = status;
    return script;
}

fs::path Fresh(const char* name) {
    std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    return pattern;
}

class MainJobFinish : public ::testing::Test {
protected:
    MainJobFinish()
        : standIns_(std::string(Ovani::Master::MasterSettings::DefaultDownloadKey())), work_(Fresh("ovani-finish")) {}
    ~MainJobFinish() override {
        std::error_code ec;
        fs::remove_all(work_, ec);
    }

    // A run on the device folder `device`, its game API the test's stand-in.
    ClientRun Run(const std::string& device, std::vector<std::string> args = {}) {
        args.insert(args.begin(), {"--api-url", standIns_.apiBaseUrl(), "--data-root", (work_ / device).string()});
        return RunClient(args, work_);
    }
    // The finishes the game API took as new since the `from`th request it saw (a repeated
    // request id is answered with its first answer and is not one).
    size_t NewFinishes(size_t from) const {
        const auto all = standIns_.api().captured();
        size_t n = 0;
        for (size_t i = from; i < all.size(); ++i) n += all[i].path == "/game/game_finish" && !all[i].repeated;
        return n;
    }
    size_t Seen() const { return standIns_.api().captured().size(); }

    // The next start on `device` after a finish that was not answered: offered the game, it takes
    // the battle up in its finish and sends that same finish once more, which is answered.
    void ExpectTheNextStartSendsTheSameFinish(const std::string& device) {
        const ClientRun next = Run(device);
        SCOPED_TRACE(next.Explain());
        EXPECT_EQ(next.exitCode, 0);
        EXPECT_TRUE(next.Has("TitleResumeGameDialog"));
        EXPECT_EQ(next.States(), (std::vector<std::string>{"Wait", "Start", "Resume", "Finish"}));
        EXPECT_TRUE(std::regex_match(next.Last(), std::regex(R"(ovani-client: resumed solo battle won in \d+ frames: .*; 1 finish request)")));
        // The same finish, as first sent: its clear time was not made again.
        std::vector<std::vector<uint8_t>> bodies;
        for (const auto& c : standIns_.api().captured()) {
            if (c.path == "/game/game_finish") bodies.push_back(c.body);
        }
        ASSERT_EQ(bodies.size(), 2u);
        EXPECT_EQ(bodies[0], bodies[1]);
    }

    mutable OvaniTest::EmbeddedStandIns standIns_;
    fs::path work_;
};

TEST_F(MainJobFinish, AKillAtAnyStepOfTheFinishEndsInExactlyOneFinish) {
    // An uninterrupted battle shows where the steps fall.
    const ClientRun whole = Run("whole");
    ASSERT_EQ(whole.exitCode, 0) << whole.Explain();
    const long long waitBossDead = whole.FrameOf(R"(  battle frame +(\d+)  state  WaitBossDead)");
    const long long bossDead = whole.FrameOf(R"(  battle frame +(\d+)  state  BossDead)");
    const long long finish = whole.FrameOf(R"(  battle frame +(\d+)  state  Finish)");
    const long long answered = whole.FrameOf(R"(  battle frame +(\d+)  request api POST /game/game_finish -> answered)");
    ASSERT_GT(waitBossDead, 0);
    ASSERT_GT(bossDead, waitBossDead);
    ASSERT_GT(finish, bossDead);
    ASSERT_GE(answered, finish);
    // Into the field's hold and the boss's death, then every frame from the finish's entry (its
    // body kept, sent, answered, the game forgotten) to a few past the answer.
    // A run's frames may fall a frame or two apart from another's (an asset load finishing in
    // its own time), so the kills into the hold come a few frames past its entries.
    std::set<long long> kills = {waitBossDead + 3, bossDead + 3};
    for (long long f = finish; f <= answered + 3; ++f) kills.insert(f);

    for (const long long at : kills) {
        SCOPED_TRACE("killed at battle frame " + std::to_string(at));
        const std::string device = "device-" + std::to_string(at);
        const size_t from = Seen();
        const ClientRun cut = Run(device, {"--interrupt-at", std::to_string(at)});
        ASSERT_EQ(cut.exitCode, 0) << cut.Explain();
        // Past the result the run has ended (and forgotten the game) before the kill.
        const bool ended = cut.Has("ovani-client: solo battle won in ");
        ASSERT_TRUE(ended || cut.Has("was interrupted at battle frame " + std::to_string(at))) << cut.Explain();
        // The next start: a battle taken up comes straight back into the finish; one whose game
        // was forgotten already is not offered, and its new battle cannot end in these frames.
        const ClientRun next = Run(device, {"--battle-frames", "400"});
        SCOPED_TRACE(next.Explain());
        if (next.Has("TitleResumeGameDialog")) {
            EXPECT_EQ(next.exitCode, 0);
            EXPECT_EQ(next.States(), (std::vector<std::string>{"Wait", "Start", "Resume", "Finish"}));
            EXPECT_FALSE(next.Has(" ends: ")) << "a wave was played again";
            EXPECT_TRUE(std::regex_match(next.Last(), std::regex(R"(ovani-client: resumed solo battle won in \d+ frames: Finish after 3 waves, .*; 1 finish request)")))
                << next.Last();
        } else {
            EXPECT_FALSE(next.States().empty());
            EXPECT_FALSE(next.Has("state  Finish"));
        }
        EXPECT_EQ(NewFinishes(from), 1u);
    }
}

TEST_F(MainJobFinish, ARefusedFinishIsNoWinAndTheNextStartSendsItAgain) {
    standIns_.api().Push("/game/game_finish", Reply(200, 20001));
    const ClientRun refused = Run("device");
    EXPECT_EQ(refused.exitCode, 1) << refused.Explain();
    // The last line names the request that failed, where, and why.
    EXPECT_TRUE(std::regex_match(refused.Last(), std::regex(R"(ovani-client: solo battle ended in \d+ frames, finish not answered: Finish after 3 waves; the game and its finish are kept for the next start; the request that failed: /api/game/game_finish in battle state Finish: error status 20001 \(.+\))")))
        << refused.Explain();
    EXPECT_FALSE(refused.Has(" won "));
    EXPECT_FALSE(refused.Has("scene  OutGameUIScene"));

    ExpectTheNextStartSendsTheSameFinish("device");
    // And over: the start after is offered nothing.
    const ClientRun after = Run("device", {"--no-battle"});
    EXPECT_EQ(after.exitCode, 0);
    EXPECT_FALSE(after.Has("TitleResumeGameDialog"));
}

// A finish the game API ends with a fatal status leaves the run on the fatal dialog's road: the
// last line says which request failed, in which state, and with what.
TEST_F(MainJobFinish, AFatalStatusOnTheFinishIsNamedOnTheLastLine) {
    standIns_.api().Push("/game/game_finish", Reply(200, 4242));
    const ClientRun fatal = Run("device");
    EXPECT_EQ(fatal.exitCode, 1) << fatal.Explain();
    EXPECT_NE(fatal.Last().find("/api/game/game_finish in battle state Finish: error status 4242 (fatal)"), std::string::npos)
        << fatal.Explain();
    EXPECT_FALSE(fatal.Has(" won "));

    // The finish is kept through the fatal dialog's road.
    ExpectTheNextStartSendsTheSameFinish("device");
}

}  // namespace
