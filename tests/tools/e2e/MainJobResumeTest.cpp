// A battle cut short and taken up again, as a player meets it: one ovani-client run on a device
// folder is interrupted mid-battle as a kill would leave it, and the next run on that folder is
// offered the unfinished battle at the title, takes it and plays it on to its result. The runs
// are subprocesses; their trace is read as a person would read it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ClientRun.h"

namespace {

namespace fs = std::filesystem;

using e2e_test::ClientRun;
using e2e_test::RunClient;

std::vector<fs::path> SuspendFiles(const fs::path& device) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(device / "cache" / "PlayInterruptedData", ec)) {
        if (e.path().extension() == ".dat") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class MainJobResume : public ::testing::Test {
protected:
    // One run interrupted in the second wave's play, after its service shot's snapshot: the device
    // folder as it left it, copied by each test.
    static void SetUpTestSuite() {
        root_ = new fs::path(Fresh("ovani-resume-suite"));
        interrupted_ = new ClientRun(RunClient({"--data-root", (*root_ / "device").string(), "--interrupt-at", "2600"}, *root_));
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(*root_, ec);
        delete root_;
        delete interrupted_;
    }
    void SetUp() override {
        work_ = Fresh("ovani-resume");
        fs::copy(*root_ / "device", work_ / "device", fs::copy_options::recursive);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(work_, ec);
    }
    static fs::path Fresh(const char* name) {
        std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
        return pattern;
    }
    fs::path Device() const { return work_ / "device"; }
    ClientRun Resume() const { return RunClient({"--data-root", Device().string()}, work_); }

    static fs::path* root_;
    static ClientRun* interrupted_;
    fs::path work_;
};

fs::path* MainJobResume::root_ = nullptr;
ClientRun* MainJobResume::interrupted_ = nullptr;

TEST_F(MainJobResume, TheInterruptedBattleIsTakenUpAtTheTitleAndWon) {
    const ClientRun& cut = *interrupted_;
    ASSERT_EQ(cut.exitCode, 0) << cut.Explain();
    std::smatch m;
    ASSERT_TRUE(std::regex_match(cut.Last(), m,
                                 std::regex(R"(ovani-client: the solo battle of game (\S+) was interrupted at battle frame 2600 in Play, as a kill would leave it: (\d) suspend files? stays? in .*/device/cache)")))
        << cut.Explain();
    const std::string game = m[1];
    // Each snapshot is named by the battle's save counter and the store keeps the newest three.
    const size_t kept = std::stoul(m[2]);
    // Cut short: no finish and no return to the out-game.
    EXPECT_EQ(cut.Requests(), (std::vector<std::string>{"/game/game_start", "/game/game_info"}));
    EXPECT_FALSE(cut.Has("scene  OutGameUIScene"));
    EXPECT_GE(kept, 1u);
    EXPECT_LE(kept, 3u);
    ASSERT_EQ(SuspendFiles(Device()).size(), kept);

    const ClientRun resumed = Resume();
    SCOPED_TRACE(resumed.Explain());
    ASSERT_EQ(resumed.exitCode, 0);
    // The title offers the battle, the player takes it, and the battle's root scene follows;
    // the out-game's quest start never comes.
    const size_t offer = resumed.Find("TitleScene           screen    TitleResumeGameDialog");
    const size_t taken = resumed.Find("TitleScene           tap       TitleResumeOkButton");
    const size_t root = resumed.Find("GameSceneRoot        resume    the unfinished battle is taken up");
    ASSERT_LT(offer, resumed.out.size());
    EXPECT_LT(offer, taken);
    EXPECT_LT(taken, root);
    EXPECT_LT(root, resumed.out.size());
    EXPECT_FALSE(resumed.Has("TitleResumeCancelButton"));
    EXPECT_TRUE(resumed.Has("ovani-client: the title offered the unfinished battle and the player took it: the solo "
                            "battle of game " + game + " plays on from the suspend files in "));
    // From its snapshot: Resume, then the second wave's turn from its serve (the save point nearest
    // the interrupt), never the opening.
    const std::vector<std::string> states = resumed.States();
    ASSERT_GE(states.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(states.begin(), states.begin() + 4),
              (std::vector<std::string>{"Wait", "Start", "Resume", "ServiceShot"}));
    EXPECT_EQ(std::count(states.begin(), states.end(), "OpeningProgress"), 0);
    EXPECT_EQ(states.back(), "Finish");
    EXPECT_TRUE(resumed.Has("  wave   3 ends: "));
    EXPECT_FALSE(resumed.Has("  wave   1 ends: "));
    EXPECT_EQ(resumed.Requests(), (std::vector<std::string>{"/game/game_info", "/game/game_finish"}));
    EXPECT_TRUE(resumed.Has("OutGameUIScene       end       reached OutGameUIScene"));
    std::smatch won;
    const std::string resumedLast = resumed.Last();
    EXPECT_TRUE(std::regex_match(resumedLast, won, std::regex(R"(ovani-client: resumed solo battle won in \d+ frames: Finish after 3 waves, score (-?\d+), deck HP \d+/10600; 1 finish request)")));
    EXPECT_EQ(SuspendFiles(Device()), std::vector<fs::path>{});

    // Over and done with: the next run on the folder is offered nothing and plays a new battle.
    const ClientRun next = Resume();
    ASSERT_EQ(next.exitCode, 0);
    EXPECT_FALSE(next.Has("TitleResumeGameDialog"));
    EXPECT_EQ(next.Requests(), (std::vector<std::string>{"/game/game_start", "/game/game_info", "/game/game_finish"}));
    EXPECT_EQ(next.Last().rfind("ovani-client: solo battle won in ", 0), 0u) << next.Last();
    // The resumed battle's score is the uninterrupted one's.
    std::smatch nextWon;
    const std::string nextLast = next.Last();
    ASSERT_TRUE(std::regex_search(nextLast, nextWon, std::regex(R"(, score (-?\d+),)"))) << nextLast;
    EXPECT_EQ(won.size() > 1 ? won[1].str() : std::string(), nextWon[1].str());
}

// Suspend files damaged on the device are reported, and the battle the player took up begins at
// its opening and plays to its result; nothing of it is left behind.
TEST_F(MainJobResume, ADamagedSuspendFileIsReportedAndTheBattleBeginsAtItsOpening) {
    const std::vector<fs::path> files = SuspendFiles(Device());
    ASSERT_FALSE(files.empty());
    for (const fs::path& path : files) {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
        ASSERT_GT(bytes.size(), 40u);
        for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 16; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
        file.seekp(0);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const ClientRun r = Resume();
    SCOPED_TRACE(r.Explain());
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_NE(r.err.find("[error] "), std::string::npos);
    for (const fs::path& path : files) EXPECT_NE(r.err.find("File data is corrupted: " + path.string()), std::string::npos);
    EXPECT_TRUE(r.Has("TitleScene           tap       TitleResumeOkButton"));
    const std::vector<std::string> states = r.States();
    ASSERT_GE(states.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(states.begin(), states.begin() + 4),
              (std::vector<std::string>{"Wait", "Start", "Resume", "OpeningProgress"}));
    for (const char* wave : {"  wave   1 ends: ", "  wave   2 ends: ", "  wave   3 ends: "}) EXPECT_TRUE(r.Has(wave)) << wave;
    EXPECT_TRUE(std::regex_match(r.Last(), std::regex(R"(ovani-client: solo battle won in \d+ frames \(no suspend file fitted: begun at its opening\): Finish after 3 waves, .*; 1 finish request)")));
    EXPECT_EQ(SuspendFiles(Device()), std::vector<fs::path>{});
}

TEST_F(MainJobResume, AnInterruptNeedsAFolderThatStaysAndASoloBattle) {
    const fs::path& work = work_;
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--interrupt-at", "300"}, "--interrupt-at needs --data-root: the device folder the next run resumes from"},
        {{"--interrupt-at", "300", "--data-root", "/nonexistent/x", "--no-battle"}, "--interrupt-at needs the solo battle"},
        {{"--interrupt-at", "-1", "--data-root", "/nonexistent/x"}, "--interrupt-at needs a whole number of frames"},
        {{"--interrupt-at", "300", "--room", "2"}, "--interrupt-at goes with the solo battle, not --room"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ClientRun r = RunClient(c.args, work);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

}  // namespace
