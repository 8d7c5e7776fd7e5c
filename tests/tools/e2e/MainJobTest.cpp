// The main job as its users run it: the ovani-client binary as a subprocess, against the
// embedded stand-ins or loopback servers made here. What it prints is read as a person or a
// script would: the last line for the reason, the JSON trace with python3, the snapshots' PNGs
// with python3's zlib.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "TestCertificates.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;

    std::string LastLine(const std::string& text) const {
        std::string t = text;
        while (!t.empty() && t.back() == '\n') t.pop_back();
        const size_t nl = t.rfind('\n');
        return nl == std::string::npos ? t : t.substr(nl + 1);
    }
    std::string LastOut() const { return LastLine(out); }
    std::string LastErr() const { return LastLine(err); }
};

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Folder {
public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "ovani-mainjob-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? pattern : throw std::runtime_error("mkdtemp");
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The client with these arguments, its output in files under `work`. With `onStarted` the call
// returns once stdout shows that line fragment, leaving the child to the caller.
class Client {
public:
    Client(const std::vector<std::string>& args, const fs::path& work) : outPath_(work / "out.txt"), errPath_(work / "err.txt") {
        std::vector<std::string> argv = {OVANI_CLIENT_BINARY, "--headless"};
        argv.insert(argv.end(), args.begin(), args.end());
        pid_ = ::fork();
        if (pid_ == 0) {
            const int out = ::open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = ::open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int in = ::open("/dev/null", O_RDONLY);
            ::dup2(in, 0);
            ::dup2(out, 1);
            ::dup2(err, 2);
            std::vector<char*> raw;
            for (auto& a : argv) raw.push_back(a.data());
            raw.push_back(nullptr);
            ::execv(raw[0], raw.data());
            ::_exit(127);
        }
    }
    ~Client() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // Waits (bounded) until stdout holds the fragment.
    bool WaitFor(const std::string& fragment) {
        for (int i = 0; i < 2000; ++i) {
            if (Slurp(outPath_).find(fragment) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    void Signal(int sig) { ::kill(pid_, sig); }
    Outcome Wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        waited_ = true;
        Outcome r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.out = Slurp(outPath_);
        r.err = Slurp(errPath_);
        return r;
    }

private:
    fs::path outPath_, errPath_;
    pid_t pid_ = -1;
    bool waited_ = false;
};

Outcome RunClient(const std::vector<std::string>& args) {
    Folder work;
    Client client(args, work.path());
    return client.Wait();
}

// A loopback port nothing listens on (taken from the system, then let go).
int UnusedPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(s);
    return ntohs(addr.sin_port);
}

std::string Python(const std::string& script, const std::vector<std::string>& args) {
    Folder work;
    const fs::path file = work.path() / "check.py";
    std::ofstream(file) << script;
    std::string command = "/usr/bin/python3 " + file.string();
    for (const auto& a : args) command += " '" + a + "'";
    command += " 2>&1";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    const int status = ::pclose(pipe);
    return (WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "ok\n" : "failed\n") + out;
}

TEST(MainJob, EachFailureEndsWithItsExitCodeAndItsReasonInTheLastLine) {
    OvaniTest::TestCertificates pki;
    OvaniTest::LoopbackServer tls(OvaniTest::TlsIdentity{pki.serverCert(), pki.serverKey()});
    OvaniTest::LoopbackServer wrongHost(OvaniTest::TlsIdentity{pki.wrongHostCert(), pki.wrongHostKey()});
    Folder work;
    const std::string notPem = (work.path() / "not-a-cert.pem").string();
    std::ofstream(notPem) << "-----BEGIN CERTIFICATE-----\nnot base64 at all\n-----END CERTIFICATE-----\n";
    const std::string closed = "127.0.0.1:" + std::to_string(UnusedPort());
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        std::vector<std::string> says;  // in the last line, in this order
    };
    const std::vector<Case> cases = {
        {"nothing listening", {"--api-url", "http://" + closed + "/?token=s3cret"}, 1,
         {"did not reach OutGameUIScene", "cannot connect to " + closed, "connection refused",
          "answered the dialog", "3 times"}},
        {"not a URL", {"--api-url", "not-a-url"}, 2, {"--api-url", "is not a URL"}},
        {"plain http to another host", {"--api-url", "http://example.com"}, 2, {"plain http goes only to this machine"}},
        {"a CA nobody trusts", {"--api-url", tls.baseUrl(), "--ca-file", pki.otherCaFile()}, 1,
         {"TLS with 127.0.0.1:" + std::to_string(tls.port()) + " failed", "certificate not trusted"}},
        {"no CA at all", {"--api-url", tls.baseUrl()}, 1, {"certificate not trusted"}},
        {"a certificate for another host", {"--api-url", wrongHost.baseUrl(), "--ca-file", pki.caFile()}, 1,
         {"certificate not valid for this host"}},
        {"a CA file that is not a certificate", {"--api-url", tls.baseUrl(), "--ca-file", notPem}, 2,
         {"--ca-file", "is not a PEM certificate"}},
        {"a CA file that is not there", {"--api-url", tls.baseUrl(), "--ca-file", notPem + ".gone"}, 2,
         {"--ca-file", "cannot be read"}},
        {"a quest nobody made", {"--quest", "42"}, 2,
         {"--quest 42 is no quest this client can play", "903, 9000, 9001, 9002, 9003"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome r = RunClient(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
        // Option errors are one line on stderr; a failed run ends its trace with the reason.
        const std::string last = c.exitCode == 2 ? r.LastErr() : r.LastOut();
        size_t at = 0;
        for (const auto& s : c.says) {
            const size_t found = last.find(s, at);
            EXPECT_NE(found, std::string::npos) << "\"" << s << "\" in: " << last;
            if (found != std::string::npos) at = found + s.size();
        }
        EXPECT_EQ((r.out + r.err).find("s3cret"), std::string::npos) << "a query is never shown";
        if (c.exitCode == 2) {
            EXPECT_TRUE(r.out.empty()) << r.out;
        }
    }
}

TEST(MainJob, TheLogLevelPutsTheEngineLogOnStderr) {
    const std::string url = "http://127.0.0.1:" + std::to_string(UnusedPort());
    const Outcome quiet = RunClient({"--api-url", url});
    const Outcome verbose = RunClient({"--api-url", url, "-v"});
    const Outcome named = RunClient({"--api-url", url, "--log-level", "warning"});
    // The pipeline's warning about the failed call is dropped by default and shown from warning on.
    EXPECT_EQ(quiet.err.find("[warning]"), std::string::npos) << quiet.err;
    for (const Outcome* r : {&verbose, &named}) {
        EXPECT_NE(r->err.find("[warning] frame "), std::string::npos) << r->err;
        EXPECT_NE(r->err.find("通信に失敗しました"), std::string::npos) << r->err;
        EXPECT_EQ(r->out.find("[warning]"), std::string::npos) << "the log stays off the trace";
    }
    const Outcome bad = RunClient({"--log-level", "loud"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.LastErr().find("--log-level is one of error, warning, info, debug"), std::string::npos) << bad.err;
}

// Reads the JSON lines on stdin: every line an object with the stable keys, frames in order,
// the scenes in the order of a new player's session, every request with a status.
constexpr const char* kCheckTrace = R"PY(
import json, sys
events = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8") if line.strip()]
# The solo battle follows the session's end: its own events, on its own frames.
ends = [i for i, e in enumerate(events) if e["event"] == "end"]
assert len(ends) == 1, ends
events, battle = events[:ends[0] + 1], events[ends[0] + 1:]
# The player's out-game taps (the tour of the tabs and the menu, into the battle, then the story
# result) come between the battle's.
road = [e for e in battle if e["scene"] != "battle" and e["event"] in ("screen", "tap")]
assert [e.get("name", e.get("target")) for e in road] == [
    "LoginBonus", "ProductionCloseButton", "EventLoginBonus", "ProductionCloseButton", "NewsWebView", "NewsCloseButton", "Home",
    "HomeTalkArea", "HomePresentButton",
    "PresentBox", "BackKey", "FooterTab_Card", "Card", "FooterTab_Story", "StoryMap", "FooterTab_Gacha", "Gacha", "FooterTab_Shop",
    "Shop", "FooterBackButton", "HeaderMenuButton", "MenuDialog", "MenuCloseButton",
    "HomeStageButton", "ModeSelect", "ModeSelectQuest_903", "StartCheck", "StartCheckStartButton",
    "StoryResult", "StoryResultOkButton", "FooterTab_Home"], road
battle = [e for e in battle if e["scene"] == "battle"]
assert battle and all(e["scene"] == "battle" for e in battle), battle[:3]
assert battle[-1]["event"] == "battle-end" and battle[-1]["won"] is True, battle[-1]
assert [e["wave"] for e in battle if e["event"] == "battle-wave"] == [1, 2, 3], battle
assert [e["state"] for e in battle if e["event"] == "battle-state"][-1] == "Finish", battle
# The battle's load, step by step, before its first state: the pools' first load in thirds, all at 1.
load = [e for e in battle if e["event"] == "battle-load"]
assert load and battle.index(load[-1]) < [i for i, e in enumerate(battle) if e["event"] == "battle-state"][0], battle
pools = [round(e["pools"], 3) for e in load]
assert sorted(set(pools)) == [0.0, 0.333, 0.667, 1.0] and pools == sorted(pools), pools
assert [round(e["root"] * 9) for e in load if e["root"] > 0][:1] == [1] and load[-1]["progress"] == 1.0, load[-1]
assert all(a["progress"] <= b["progress"] for a, b in zip(load, load[1:])), load
assert [(e["path"], e["ok"]) for e in battle if e["event"] == "battle-request"] == [
    ("/game/game_start", True), ("/game/game_info", True), ("/game/game_finish", True)], battle
# The out-game's game start leads into the battle's root scene, and the client returns.
assert [e["name"] for e in battle if e["event"] == "battle-scene"] == ["GameSceneRoot", "OutGameUIScene"], battle
assert battle[-1]["backInOutGame"] is True, battle[-1]
for e in events:
    assert set(("frame", "scene", "event")) <= set(e), e
frames = [e["frame"] for e in events]
assert frames == sorted(frames), "frames out of order"
assert events[0]["event"] == "start" and events[0]["road"] == "new", events[0]
assert events[-1]["event"] == "end" and events[-1]["reached"] is True, events[-1]
scenes = [e["name"] for e in events if e["event"] == "scene"]
want = ["RootScene", "TitleScene", "GameSceneRoot", "InitializeUserScene", "OutGameUIScene",
        "InitializeUserScene", "OutGameUIScene"]
assert scenes == want, scenes
requests = [e for e in events if e["event"] == "request"]
for r in requests:
    assert isinstance(r["status"], int) and r["status"] == 200, r
    assert r["server"] in ("api", "master", "asset", "sound"), r
    assert isinstance(r["ms"], (int, float)) and r["ms"] >= 0, r
assert events[-1]["requests"] == len(requests), (events[-1]["requests"], len(requests))
paths = [r["path"] for r in requests if r["server"] == "api"]
assert paths[0] == "/system/entrypoint" and paths.count("/user/sign_up") == 1, paths
assert any(r["server"] == "master" for r in requests)
phases = {e["phase"] for e in events if e["event"] == "download"}
assert phases == {"master", "content"}, phases
for e in events:
    if e["event"] == "download":
        assert e["files"] > 0 and e["bytes"] > 0, e
taps = [e["target"] for e in events if e["event"] == "tap"]
assert taps[:2] == ["TitleTouchArea", "TitleTermsOkButton"], taps
print(len(events), "events")
)PY";

TEST(MainJob, TheJsonTraceOfAFreshRunListsTheSessionInOrder) {
    Folder work;
    Outcome r;
    {
        Client client({"--json", "--log-level", "debug"}, work.path());
        r = client.Wait();
    }
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const fs::path trace = work.path() / "trace.jsonl";
    std::ofstream(trace) << r.out;
    const std::string checked = Python(kCheckTrace, {trace.string()});
    EXPECT_EQ(checked.rfind("ok\n", 0), 0u) << checked;

    // The text form: files are summed up per phase unless the debug level lists them.
    const Outcome text = RunClient({});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("\novani-client: reached OutGameUIScene\novani-client: a solo battle "), std::string::npos)
        << text.out;
    EXPECT_EQ(text.out.find(" master GET "), std::string::npos);
    EXPECT_NE(text.out.find("download  master: "), std::string::npos) << text.out;
    EXPECT_NE(r.out.find("\"server\":\"master\""), std::string::npos);
    EXPECT_TRUE(std::regex_search(text.out, std::regex(R"(frame +\d+  TitleScene +request +api POST /system/version -> 200 \()")))
        << text.out;
}

// One PNG per screen the trace names (and one of the end); none of one colour, read with zlib.
constexpr const char* kCheckPngs = R"PY(
import struct, sys, zlib, os
folder = sys.argv[1]
for name in sorted(os.listdir(folder)):
    data = open(os.path.join(folder, name), "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", name
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        assert zlib.crc32(kind + body) == struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0], name
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4 + 1
    pixels = set()
    for y in range(0, height, 4):
        row = raw[y * stride + 1:(y + 1) * stride]
        for x in range(0, width * 4, 16):
            pixels.add(row[x:x + 4])
    assert len(pixels) > 1, name + " is all one colour"
print("checked", len(os.listdir(folder)))
)PY";

TEST(MainJob, ASnapshotRunWritesOnePictureOfEachScreenSeen) {
    Folder work;
    const fs::path shots = work.path() / "shots";
    const Outcome r = RunClient({"--snapshot", shots.string(), "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // One picture per screen in the order seen, and one of the session's end where it came (the
    // out-game's screens into the battle and back follow it).
    std::vector<std::string> screens;
    std::regex screen(R"re("event":"(screen|end)"(,"name":"([^"]+)")?)re");
    for (std::sregex_iterator it(r.out.begin(), r.out.end(), screen), end; it != end; ++it) {
        screens.push_back((*it)[1] == "end" ? std::string("end-OutGameUIScene") : std::string((*it)[3]));
    }
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(shots)) files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), screens.size()) << r.out;
    for (size_t i = 0; i < screens.size(); ++i) {
        char prefix[24];
        std::snprintf(prefix, sizeof prefix, "%02zu-", i + 1);
        EXPECT_EQ(files[i], prefix + screens[i] + ".png");
    }
    EXPECT_NE(std::find(screens.begin(), screens.end(), "StoryResult"), screens.end());
    for (const char* seen : {"TitleScreen", "TitleTermsDialog", "TitleComic", "NameInputDialog", "NewUserDownloadDialog"}) {
        EXPECT_NE(std::find(screens.begin(), screens.end(), seen), screens.end()) << seen;
    }
    const std::string checked = Python(kCheckPngs, {shots.string()});
    EXPECT_EQ(checked.rfind("ok\n", 0), 0u) << checked;
}

TEST(MainJob, SigtermStopsTheRunAndRemovesTheTemporaryDeviceFolder) {
    Folder work;
    Client client({"--seconds", "60"}, work.path());
    ASSERT_TRUE(client.WaitFor("frame      1  RootScene"));
    const std::string out = Slurp(work.path() / "out.txt");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex("device folder (\\S+),")));
    const fs::path device = m[1].str();
    ASSERT_TRUE(fs::exists(device));
    client.Signal(SIGTERM);
    const Outcome r = client.Wait();
    EXPECT_EQ(r.exitCode, 128 + SIGTERM);
    EXPECT_FALSE(fs::exists(device)) << device;
    EXPECT_NE(r.LastOut().find("stopped by SIGTERM"), std::string::npos) << r.LastOut();
}

TEST(MainJob, SmallFaults) {
    {
        // --frames N is N frames, taps included.
        const Outcome r = RunClient({"--frames", "200"});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.LastOut().find("after 200 frames)"), std::string::npos) << r.LastOut();
    }
    {
        // A device folder that is not there is made, and the run says so.
        Folder work;
        const fs::path device = work.path() / "new" / "device";
        const Outcome r = RunClient({"--data-root", device.string(), "--frames", "1"});
        EXPECT_TRUE(fs::is_directory(device));
        EXPECT_EQ(r.out.rfind("ovani-client: the device folder " + device.string() + " did not exist; made it\n", 0), 0u)
            << r.out;
    }
    {
        // The version names the build's own date and commit, not fixed values.
        const Outcome r = RunClient({"--version"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(std::regex_match(
            r.out, std::regex(R"(ovani-client \S+, built \d{4}/\d\d/\d\d \d\d:\d\d:\d\d UTC from commit ([0-9a-f]{40}|unknown) \(\S+\)\n)")))
            << r.out;
        EXPECT_EQ(r.out.find("2020/11/09"), std::string::npos);
        EXPECT_EQ(r.out.find("0000000000000000000000000000000000000000"), std::string::npos);
    }
}

}  // namespace

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

// After the out-game the main job plays the fixture quest's solo battle: the session's end line
// stays, then the out-game's game start and the battle's root scene, a line per battle state with
// its frame, one per wave's end with the damage dealt and the deck HP, the return to the
// out-game, and the result. Too few frames for the battle fail with the reason; without the
// battle the run ends with the session.
TEST(MainJob, AfterTheOutGameASoloBattleOfTheFixtureQuestPlaysToItsResult) {
    const Outcome r = RunClient({});
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const std::vector<std::string> lines = Lines(r.out);
    const auto reached = std::find(lines.begin(), lines.end(), "ovani-client: reached OutGameUIScene");
    ASSERT_NE(reached, lines.end()) << r.out;
    ASSERT_NE(reached + 1, lines.end());
    EXPECT_EQ(reached[1].rfind("ovani-client: a solo battle of the fixture quest, started from the out-game, in the "
                               "client's own world", 0), 0u);
    std::vector<std::string> states;
    std::vector<int> waves;
    long long lastFrame = -1;
    const std::regex stateLine(R"(  battle frame +(\d+)  state  (\w+))");
    // The deck HP is the game info's four cards' HP.
    const std::regex waveLine(R"(  battle frame +(\d+)  wave   (\d) ends: (\d+) damage dealt, deck HP (\d+)/10600, remaining turns (\d+) \((\d+) taken\))");
    // The battle's load through its own scenes, a line per step as the loading screen shows it.
    const std::regex loadLine(
        R"(  battle frame +0  load +(\d+)%  \(root ([\d.]+), battle scene ([\d.]+), director ([\d.]+), pools ([\d.]+)\))");
    std::vector<std::string> roots, pools;
    std::vector<int> shown;
    // The battle's game API requests, each once answered by the game API stand-in.
    const std::regex requestLine(R"(  battle frame +(\d+)  request api POST (/game/\w+) -> answered)");
    // The road's scenes in the session: into the battle's root scene, back to the out-game.
    const std::regex sceneLine(R"(  battle frame +(\d+)  scene  (\w+))");
    const std::regex enemyLine(R"(  battle frame +(\d+)  enemy  (created|killed) (\d+) group (\d+) root (\d+) life (\d+))");
    const std::regex skillLine(R"(  battle frame +(\d+)  skill  (card (\d+) skill (\d+): (\d+) bullets|enemy (\d+)))");
    int enemiesCreated = 0;
    long long skillBullets = 0;
    // The enemy skills cast in each wave (from 1), and the turns each wave's end line says were taken.
    std::vector<std::vector<int>> enemySkills(1);
    std::vector<int> turnsTaken;
    std::vector<std::string> requests, scenes;
    // The player's out-game taps into the battle and back, in the session's own trace lines.
    const std::regex roadLine(R"(  frame +(\d+)  (\w+) +(screen|tap|scene) +(\w+).*)");
    std::vector<std::string> road;
    // Before the result, the coverage block (its six figures of a solo run), then the port
    // report: every port the battle asked for had its provider.
    ASSERT_GE(lines.end() - reached, 10);
    EXPECT_EQ(lines.end()[-2], "ovani-client: every port asked for was provided");
    const auto coverage = lines.end() - 9;
    EXPECT_EQ(*coverage, "ovani-client: coverage");
    EXPECT_EQ(coverage[1].rfind("  battle states entered ", 0), 0u) << coverage[1];
    EXPECT_EQ(coverage[3], "  presentation objects made   17 of 17");
    for (auto it = reached + 2; it < coverage; ++it) {
        std::smatch m;
        if (std::regex_match(*it, m, roadLine)) {
            if (m[3] != "scene") road.push_back(m[4]);
            continue;
        }
        if (std::regex_match(*it, m, loadLine)) {
            EXPECT_TRUE(states.empty()) << "loading after the battle began: " << *it;
            shown.push_back(std::stoi(m[1]));
            if (roots.empty() || roots.back() != m[2]) roots.push_back(m[2]);
            if (pools.empty() || pools.back() != m[5]) pools.push_back(m[5]);
            continue;
        } else if (std::regex_match(*it, m, requestLine)) {
            requests.push_back(m[2]);
            EXPECT_GE(std::stoll(m[1]), lastFrame) << *it;
            continue;
        } else if (std::regex_match(*it, m, sceneLine)) {
            scenes.push_back(m[2]);
            EXPECT_GE(std::stoll(m[1]), lastFrame) << *it;
            continue;
        } else if (std::regex_match(*it, m, skillLine)) {
            skillBullets += m[5].matched ? std::stoll(m[5]) : 0;
            if (m[6].matched) enemySkills.back().push_back(std::stoi(m[6]));
            EXPECT_GE(std::stoll(m[1]), lastFrame) << *it;
            continue;
        } else if (std::regex_match(*it, m, enemyLine)) {
            enemiesCreated += m[2] == "created";
            EXPECT_GE(std::stoll(m[1]), lastFrame) << *it;
            continue;
        } else if (std::regex_match(*it, m, stateLine)) {
            states.push_back(m[2]);
        } else if (std::regex_match(*it, m, waveLine)) {
            waves.push_back(std::stoi(m[2]));
            turnsTaken.push_back(std::stoi(m[6]));
            enemySkills.emplace_back();
            EXPECT_GT(std::stoll(m[3]), 0) << *it;
            EXPECT_GT(std::stoll(m[4]), 0) << *it;
        } else {
            ADD_FAILURE() << "not a battle line: " << *it;
            continue;
        }
        const long long frame = std::stoll(m[1]);
        EXPECT_GE(frame, lastFrame) << *it;
        lastFrame = frame;
    }
    // The root's nine steps, the pools' first load in three, the screen never going back, and
    // the whole load shown before the battle's first state.
    EXPECT_EQ(roots, (std::vector<std::string>{"0.111", "0.222", "0.333", "0.444", "0.556", "0.667", "0.778", "0.889",
                                                "1.000"}));
    EXPECT_EQ(pools, (std::vector<std::string>{"0.000", "0.333", "0.667", "1.000"}));
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << r.out;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 100);
    ASSERT_GE(states.size(), 4u) << r.out;
    EXPECT_EQ(states.front(), "Wait");
    EXPECT_EQ(std::vector<std::string>(states.end() - 3, states.end()),
              (std::vector<std::string>{"WaitBossDead", "BossDead", "Finish"}));
    EXPECT_EQ(std::count(states.begin(), states.end(), "BossWarning"), 1);
    EXPECT_EQ(waves, (std::vector<int>{1, 2, 3}));
    // Every wave's enemies are reported as they are created.
    EXPECT_GE(enemiesCreated, 3);
    // A serve a wave takes a skill panel, whose lasers fly.
    EXPECT_GT(skillBullets, 0);
    // The second wave's enemy turn comes with its caster still standing: it takes a group's first
    // formation off the field (17), brings that group back (1) and sends its funnels (3), which
    // take turns off the wave.
    ASSERT_GE(enemySkills.size(), 2u);
    std::string cast;
    for (int skill : enemySkills[1]) cast += " " + std::to_string(skill);
    for (int skill : {17, 1, 3})
        EXPECT_TRUE(std::find(enemySkills[1].begin(), enemySkills[1].end(), skill) != enemySkills[1].end())
            << "enemy skill " << skill << " in wave 2, which cast:" << cast;
    ASSERT_GE(turnsTaken.size(), 2u);
    EXPECT_GT(turnsTaken[1], 0) << "turns taken off wave 2";
    EXPECT_EQ(requests, (std::vector<std::string>{"/game/game_start", "/game/game_info", "/game/game_finish"}));
    EXPECT_EQ(scenes, (std::vector<std::string>{"GameSceneRoot", "OutGameUIScene"}));
    EXPECT_EQ(road, (std::vector<std::string>{"LoginBonus", "ProductionCloseButton", "EventLoginBonus",
                                              "ProductionCloseButton", "NewsWebView", "NewsCloseButton",
                                              "Home", "HomeTalkArea", "HomePresentButton", "PresentBox", "BackKey",
                                              "FooterTab_Card", "Card", "FooterTab_Story", "StoryMap",
                                              "FooterTab_Gacha", "Gacha", "FooterTab_Shop", "Shop", "FooterBackButton",
                                              "HeaderMenuButton", "MenuDialog", "MenuCloseButton", "HomeStageButton",
                                              "ModeSelect", "ModeSelectQuest_903", "StartCheck", "StartCheckStartButton",
                                              "StoryResult", "StoryResultOkButton", "FooterTab_Home"}));
    // The game start comes from the out-game, before the battle's root scene.
    EXPECT_LT(r.out.find("  request api POST /game/game_start"), r.out.find("  scene  GameSceneRoot"));
    std::smatch m;
    const std::string last = r.LastOut();
    ASSERT_TRUE(std::regex_match(last, m, std::regex(R"(ovani-client: solo battle won in (\d+) frames: Finish after 3 waves, score -?\d+, deck HP \d+/10600; 1 finish request)")))
        << last;
    EXPECT_EQ(std::stoll(m[1]), lastFrame);

    // The same battle again, frame for frame (the frame a request's answer lands in is the
    // network's, and the return to the out-game follows the finish's answer).
    const Outcome again = RunClient({});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    auto battleLines = [](const std::string& out) {
        std::string kept;
        for (const std::string& line : Lines(out.substr(out.find("ovani-client: a solo battle")))) {
            // The session's own lines (the out-game's taps) run on the network's frames.
            if (line.find("  request api ") == std::string::npos && line.find("  scene  OutGameUIScene") == std::string::npos &&
                line.rfind("  frame ", 0) != 0) {
                kept += line + "\n";
            }
        }
        return kept;
    };
    EXPECT_EQ(battleLines(again.out), battleLines(r.out));

    const Outcome tooShort = RunClient({"--battle-frames", "120"});
    EXPECT_EQ(tooShort.exitCode, 1);
    EXPECT_EQ(tooShort.LastOut(), "ovani-client: the solo battle did not finish: the battle did not end within 120 frames (in ServiceShot)")
        << tooShort.out;

    {
        // On a device folder that stays, the battle keeps its suspend files there as a real one
        // does: one cut short leaves its newest snapshot, one played to its result none.
        Folder work;
        const fs::path plays = work.path() / "cache" / "PlayInterruptedData";
        const auto dats = [&] {
            std::vector<fs::path> out;
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(plays, ec))
                if (e.path().extension() == ".dat") out.push_back(e.path());
            return out;
        };
        // Cut in the first wave's play, after the first snapshots were written. Saves
        // within one second share a name, and the store keeps at most three.
        const Outcome cut = RunClient({"--data-root", work.path().string(), "--battle-frames", "300"});
        EXPECT_EQ(cut.exitCode, 1) << cut.out;
        EXPECT_GE(dats().size(), 1u);
        EXPECT_LE(dats().size(), 3u);
        fs::remove_all(plays);
        const Outcome whole = RunClient({"--data-root", work.path().string()});
        EXPECT_EQ(whole.exitCode, 0) << whole.err;
        EXPECT_TRUE(fs::is_directory(plays));
        EXPECT_EQ(dats(), std::vector<fs::path>{});
    }

    const Outcome skipped = RunClient({"--no-battle"});
    EXPECT_EQ(skipped.exitCode, 0);
    EXPECT_EQ(skipped.LastOut(), "ovani-client: reached OutGameUIScene");
    EXPECT_EQ(skipped.out.find("battle frame"), std::string::npos);
}

// `--quest 9000` plays the enemy gallery from the out-game as the fixture quest is played: the
// out-game picks it from the schedule, the game API's game info names it, and the battle loads
// its rows and waves from the session's downloads: one of each base kind, then the thunder
// family's bosses with their followers and the other families' kinds, all defeated.
TEST(MainJob, TheEnemyGalleryPlaysFromTheOutGameWithQuest) {
    const Outcome r = RunClient({"--quest", "9000"});
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const std::vector<std::string> lines = Lines(r.out);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "ovani-client: a solo battle of quest 9000 of the kind gallery, started from the out-game, in the "
                        "client's own world, at most 18000 frames of 1/30 s"),
              lines.end())
        << r.out;
    const std::regex enemyLine(R"(  battle frame +\d+  enemy  (created|killed) (\d+) group \d+ root \d+ life \d+)");
    std::vector<std::string> created, killed;
    for (const auto& line : lines) {
        std::smatch m;
        if (std::regex_match(line, m, enemyLine)) (m[1] == "created" ? created : killed).push_back(m[2]);
    }
    // The core wave opens the quest; the families' waves follow it.
    ASSERT_GE(created.size(), 6u) << r.out;
    EXPECT_EQ(std::vector<std::string>(created.begin(), created.begin() + 6),
              (std::vector<std::string>{"501", "502", "503", "504", "505", "506"}))
        << r.out;
    // Each one killed came on; a wave won by its boss's death leaves its others standing.
    std::sort(killed.begin(), killed.end());
    std::sort(created.begin(), created.end());
    EXPECT_GE(killed.size(), 6u) << r.out;
    EXPECT_TRUE(std::includes(created.begin(), created.end(), killed.begin(), killed.end())) << r.out;
    EXPECT_EQ(r.LastOut().rfind("ovani-client: solo battle won in ", 0), 0u) << r.LastOut();
    EXPECT_TRUE(std::regex_search(r.LastOut(), std::regex(R"(after \d+ waves?)"))) << r.LastOut();
}
