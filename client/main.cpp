// ovani-client: the main job. Boots one client headless from the root scene, runs it against the
// embedded stand-in servers (or the servers given) with a scripted player, and prints one trace
// in time order: scenes, taps, dialogs, requests with their status and time, download summaries
// and snapshots, each with its frame and scene. The last line says whether the run reached its
// goal, and when it did not, why.
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdarg>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "ClientSession.h"
#include "CoverageReport.h"
#include "EmbeddedStandIns.h"
#include "GalleryQuestData.h"
#include "GalleryScript.h"
#include "PortReport.h"
#include "RoomRun.h"
#include "RunTrace.h"
#include "SoloRun.h"
#include "ScriptedPlayer.h"
#include "OutGamePlayer.h"
#include "app/BuildInfo.h"
#include "app/download/DownloadManager.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "engine/net/WebSocket.h"
#include "engine/ui/Snapshot.h"
#include "pipeline/HttpConnectionManager.h"

namespace {

constexpr const char* kUsage =
    "usage: ovani-client [--headless] [--frames N | --seconds S] [--data-root DIR] [--until SCENE]\n"
    "                    [--api-url URL] [--ca-file FILE] [--snapshot DIR] [--json]\n"
    "                    [--log-level LEVEL | -v | -q] [--no-battle | --battle-frames N] [--room N]\n"
    "                    [--room-client SEAT --realtime-url URL] [--interrupt-at N] [--defeat]\n"
    "                    [--version] [--help]\n"
    "\n"
    "Boots the client without a screen, plays through with a scripted player and prints a trace of\n"
    "the run in time order: scenes, taps, dialogs, requests and downloads, each with its frame and\n"
    "scene. Once it has reached the out-game, the out-game starts the fixture quest (its game start\n"
    "to the session's game API) and moves into the battle's scene; the battle loads through its own\n"
    "scenes (a line per step of its loading screen) in the client's own world and plays on the\n"
    "battle's stand-ins with a scripted player, its finish goes to the session's game API and the client\n"
    "returns to the out-game. The last lines say whether the run reached its goal, and if not, why,\n"
    "then the battle's result.\n"
    "\n"
    "  --headless        run without a screen (the only mode this build has)\n"
    "  --frames N        give up after N frames on a fixed 1/60 s clock (default: 3600)\n"
    "  --seconds S       run on the wall clock at 60 frames a second, giving up after S seconds\n"
    "  --data-root DIR   the device folder (default: a fresh temporary one, removed afterwards);\n"
    "                    a folder that holds an account takes the returning player's road\n"
    "  --until SCENE     the scene that ends the run successfully (default: OutGameUIScene)\n"
    "  --api-url URL     the game API's base address instead of the embedded stand-ins\n"
    "                    (https, or http to this machine only)\n"
    "  --ca-file FILE    an extra CA certificate (PEM) to trust for the servers given\n"
    "  --snapshot DIR    write a PNG of each screen and dialog the player sees, and of the end\n"
    "  --json            write the trace as JSON lines (one object per event) instead of text\n"
    "  --log-level L     the engine's log on stderr from this level: error (default), warning,\n"
    "                    info or debug (debug also lists every downloaded file)\n"
    "  -v, -q            one level more (-v, -vv, -vvv) or error only\n"
    "  --no-battle       end with the session: no solo battle after the out-game\n"
    "  --battle-frames N give the solo battle up after N frames of 1/30 s (default: 18000)\n"
    "  --interrupt-at N  end the run N frames of 1/30 s into the solo battle as a kill would: no\n"
    "                    finish, the battle's suspend files left in the device folder (needs\n"
    "                    --data-root). The next run on that folder is offered the unfinished battle\n"
    "                    at the title, takes it and plays it on from its newest sound snapshot (from\n"
    "                    its opening when none fits) to its result, then ends in the out-game\n"
    "  --quest Q         the quest the battle plays: 903, the fixture quest (default), or a quest of\n"
    "                    the kind gallery: 9000 (every enemy kind), 9001, 9002, 9003 (the bullet and\n"
    "                    ball skills, each with its own deck); with --room the room is made for it\n"
    "  --room N          instead, N clients (2 to 4) play the fixture quest in one room of the\n"
    "                    embedded stand-ins, in this process; prints each client's digest at every barrier\n"
    "                    and fails when any two differ or the battle does not end (--frames\n"
    "                    counts frames of 1/30 s here, 12000 by default)\n"
    "  --room-client SEAT  instead, only seat SEAT's client (0 to N-1) of that room run, against the\n"
    "                    real-time server at --realtime-url (ws://127.0.0.1:PORT or wss://...); seat 0\n"
    "                    makes the room and starts the game once --room N members (default 4) are in\n"
    "  --hold-at BARRIER with --room-client: once the seat has arrived at the barrier of that name\n"
    "                    (its first time there), it prints the lobby step \"holding\" and plays no\n"
    "                    more for 5 s, for whoever runs the room to do its harm there\n"
    "  --defeat          the battle is lost: the quest opens with an enemy no serve brings down,\n"
    "                    whose attack empties the deck; the player (in a room, the host) answers\n"
    "                    the first continue question yes, paying for it, and the next no, so the\n"
    "                    battle ends in Gameover with its retire request\n"
    "  --version         print the version, the build's date and commit\n"
    "  --help            show this text\n";

enum class LogLevel { Error, Warning, Info, Debug };

struct Options {
    long long frames = 3600;
    std::optional<double> seconds;
    std::string dataRoot;
    std::string until = "OutGameUIScene";
    std::string apiUrl;
    std::string caFile;
    std::string snapshotDir;
    bool json = false;
    LogLevel logLevel = LogLevel::Error;
    int room = 0;  // clients of the room run; 0: the one client's session
    bool battle = true;                 // the solo battle after the out-game is reached
    long long battleFrames = 30 * 60 * 10;
    int roomClient = -1;  // the one seat of the room run this process plays; -1: all of them
    std::string realtimeUrl;
    std::string holdAt;  // the barrier the one seat holds at (--hold-at)
    long long interruptAt = -1;  // battle frames; -1: the battle plays to its end
    bool defeat = false;  // the battle is lost, after one continue
    uint32_t quest = OvaniClient::SoloQuestId();
};

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "ovani-client: %s (--help lists the options)\n", message.c_str());
    std::exit(2);
}

long long ParseFrames(std::string_view text, std::string_view name = "--frames") {
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 0) {
        Fail(std::string(name) + " needs a whole number of frames, 0 or more (got \"" + std::string(text) + "\")");
    }
    return v;
}

uint32_t ParseQuest(std::string_view text) {
    const std::vector<uint32_t> known = OvaniClient::PlayableQuests();
    uint32_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec == std::errc() && end == text.data() + text.size() && std::find(known.begin(), known.end(), v) != known.end()) return v;
    std::string list;
    for (uint32_t q : known) list += (list.empty() ? "" : ", ") + std::to_string(q);
    Fail("--quest " + std::string(text) + " is no quest this client can play (" + list + ")");
}

double ParseSeconds(std::string_view text) {
    char* end = nullptr;
    const std::string s(text);
    const double v = std::strtod(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size() || !(v >= 0.0) || v > 86400.0) {
        Fail("--seconds needs a number of seconds between 0 and 86400 (got \"" + s + "\")");
    }
    return v;
}

LogLevel ParseLogLevel(std::string_view text) {
    if (text == "error") return LogLevel::Error;
    if (text == "warning") return LogLevel::Warning;
    if (text == "info") return LogLevel::Info;
    if (text == "debug") return LogLevel::Debug;
    Fail("--log-level is one of error, warning, info, debug (got \"" + std::string(text) + "\")");
}

// The address as the client's HTTP layer will take it: absolute http(s), plain http only to
// this machine.
void CheckApiUrl(const std::string& url) {
    const auto parsed = Engine::ParseUrl(url);
    if (!parsed) Fail("--api-url \"" + url + "\" is not a URL (give http://127.0.0.1:PORT or https://HOST[:PORT])");
    if (!Engine::IsAllowedUrl(*parsed)) {
        Fail("--api-url " + Engine::UrlForLog(url) + ": plain http goes only to this machine; use https for " +
             parsed->host);
    }
}

void CheckRealtimeUrl(const std::string& url) {
    if (url.empty()) Fail("--room-client needs --realtime-url");
    Engine::WebSocketError error = Engine::WebSocketError::None;
    if (Engine::ParseWebSocketUrl(url, &error)) return;
    if (error == Engine::WebSocketError::InsecureUrl) {
        Fail("--realtime-url " + Engine::UrlForLog(url) + ": plain ws goes only to this machine; use wss");
    }
    Fail("--realtime-url \"" + Engine::UrlForLog(url) + "\" is not a WebSocket URL (give ws://127.0.0.1:PORT or wss://HOST[:PORT])");
}

// A readable file holding at least one PEM certificate.
void CheckCaFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) Fail("--ca-file \"" + path + "\" cannot be read: " + std::generic_category().message(errno));
    X509* cert = PEM_read_X509(f, nullptr, nullptr, nullptr);
    std::fclose(f);
    if (cert == nullptr) Fail("--ca-file \"" + path + "\" is not a PEM certificate");
    X509_free(cert);
}

void PrintVersion() {
    std::printf("ovani-client %s, built %s UTC from commit %s (%s)\n", App::BuildInfo::VERSION_STR,
                App::BuildInfo::BUILD_TIMESTAMP, App::BuildInfo::COMMIT_HASH, App::BuildInfo::SOURCE_DESCRIPTION);
}

Options Parse(int argc, char** argv) {
    Options o;
    bool framesGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string_view name) -> std::string {
            if (i + 1 >= argc) Fail(std::string(name) + " needs a value");
            std::string v = argv[++i];
            if (v.empty()) Fail(std::string(name) + " needs a value");
            return v;
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (arg == "--version") {
            PrintVersion();
            std::exit(0);
        } else if (arg == "--headless") {
        } else if (arg == "--frames") {
            o.frames = ParseFrames(value(arg));
            framesGiven = true;
        } else if (arg == "--seconds") {
            o.seconds = ParseSeconds(value(arg));
        } else if (arg == "--data-root") {
            o.dataRoot = value(arg);
        } else if (arg == "--until") {
            o.until = value(arg);
        } else if (arg == "--api-url") {
            o.apiUrl = value(arg);
        } else if (arg == "--ca-file") {
            o.caFile = value(arg);
        } else if (arg == "--snapshot") {
            o.snapshotDir = value(arg);
        } else if (arg == "--json") {
            o.json = true;
        } else if (arg == "--log-level") {
            o.logLevel = ParseLogLevel(value(arg));
        } else if (arg == "--no-battle") {
            o.battle = false;
        } else if (arg == "--battle-frames") {
            o.battleFrames = ParseFrames(value(arg));
        } else if (arg == "--interrupt-at") {
            o.interruptAt = ParseFrames(value(arg), arg);
        } else if (arg == "--room") {
            const std::string v = value(arg);
            if (v.size() != 1 || v[0] < '2' || v[0] > '4') Fail("--room needs 2, 3 or 4 clients (got \"" + v + "\")");
            o.room = v[0] - '0';
        } else if (arg == "--room-client") {
            const std::string v = value(arg);
            if (v.size() != 1 || v[0] < '0' || v[0] > '3') Fail("--room-client needs a seat from 0 to 3 (got \"" + v + "\")");
            o.roomClient = v[0] - '0';
        } else if (arg == "--realtime-url") {
            o.realtimeUrl = value(arg);
        } else if (arg == "--hold-at") {
            o.holdAt = value(arg);
        } else if (arg == "--defeat") {
            o.defeat = true;
        } else if (arg == "--quest") {
            o.quest = ParseQuest(value(arg));
        } else if (arg == "-q") {
            o.logLevel = LogLevel::Error;
        } else if (arg.size() >= 2 && arg[0] == '-' && arg.find_first_not_of('v', 1) == std::string_view::npos) {
            const int steps = static_cast<int>(arg.size()) - 1;
            o.logLevel = static_cast<LogLevel>(std::min(static_cast<int>(LogLevel::Debug), static_cast<int>(o.logLevel) + steps));
        } else {
            Fail("unknown option \"" + std::string(arg) + "\"");
        }
    }
    if (framesGiven && o.seconds) Fail("give --frames or --seconds, not both");
    if (o.roomClient >= 0) {
        if (o.room == 0) o.room = 4;
        if (o.roomClient >= o.room) Fail("--room-client " + std::to_string(o.roomClient) + " is no seat of a room of " + std::to_string(o.room));
        CheckRealtimeUrl(o.realtimeUrl);
    } else if (!o.realtimeUrl.empty()) {
        Fail("--realtime-url goes with --room-client");
    } else if (!o.holdAt.empty()) {
        Fail("--hold-at goes with --room-client");
    }
    if (o.room != 0 && (o.seconds || !o.apiUrl.empty() || !o.dataRoot.empty() || !o.snapshotDir.empty())) {
        Fail("--room runs on the embedded stand-ins and fixed frames only");
    }
    if (o.interruptAt >= 0) {
        if (o.room != 0) Fail("--interrupt-at goes with the solo battle, not --room");
        if (!o.battle) Fail("--interrupt-at needs the solo battle (not --no-battle)");
        if (o.dataRoot.empty()) Fail("--interrupt-at needs --data-root: the device folder the next run resumes from");
    }
    // A room's battle runs to its result in a few thousand frames, more when fewer players share
    // the turns.
    if (o.room != 0 && !framesGiven) o.frames = 12000;
    if (!o.apiUrl.empty()) CheckApiUrl(o.apiUrl);
    if (!o.caFile.empty()) CheckCaFile(o.caFile);
    return o;
}

// Letters, digits, '-' and '_' as they are (UTF-8 too: a dialog's Japanese title stays readable);
// anything else, a '/' or a '.' above all, becomes '_'.
std::string SafeFileName(std::string name) {
    for (char& c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (!(std::isalnum(u) || c == '-' || c == '_' || u >= 0x80)) c = '_';
    }
    return name;
}

std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

// The first letter of an OS or library message in lower case ("Connection refused"), keeping
// words in capitals ("TLS") as they are.
std::string Sentence(std::string text) {
    if (text.size() >= 2 && std::isupper(static_cast<unsigned char>(text[0])) &&
        std::islower(static_cast<unsigned char>(text[1]))) {
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    }
    return text;
}

std::string Describe(const OvaniClient::NetworkFailure& f) {
    using E = Engine::HttpError;
    std::string what;
    switch (f.error) {
        case E::InvalidUrl: what = "not a URL: " + f.server; break;
        case E::InsecureUrl: what = "plain http refused for " + f.server; break;
        case E::InvalidHeader: what = "a header unfit to send to " + f.server; break;
        case E::Resolve: what = "cannot resolve " + f.server; break;
        case E::Connect: what = "cannot connect to " + f.server; break;
        case E::Tls: what = "TLS with " + f.server + " failed"; break;
        case E::Timeout: what = "timed out talking to " + f.server; break;
        case E::Protocol: what = "HTTP broken by " + f.server; break;
        case E::TooLarge: what = "reply too large from " + f.server; break;
        case E::File: what = "cannot store a download from " + f.server; break;
        case E::None:
        case E::Canceled: what = f.server; break;
    }
    return f.message.empty() ? what : what + ": " + Sentence(f.message);
}

// Set by SIGINT or SIGTERM: the run stops at the end of the frame and cleans up as usual.
volatile std::sig_atomic_t g_signal = 0;
extern "C" void OnSignal(int sig) { g_signal = sig; }

// The log mirror runs on any thread: it reads the frame and scene through these.
std::atomic<long long> g_frame{0};
std::mutex g_sceneMutex;
std::string g_scene = "-";

const char* LogLabel(Engine::LogType type) {
    switch (type) {
        case Engine::LogType::Log: return "info";
        case Engine::LogType::Warning: return "warning";
        case Engine::LogType::Error: return "error";
        case Engine::LogType::Exception: return "exception";
    }
    return "?";
}

// The engine's log on stderr from the level asked for. The game routes and filters the log its
// own way (a release build keeps warnings as crash-report breadcrumbs); the mirror sees every
// line before that, and the game's own output is left off so nothing prints twice.
void RouteLog(LogLevel level) {
    const Engine::LogType from = level == LogLevel::Error     ? Engine::LogType::Error
                                 : level == LogLevel::Warning ? Engine::LogType::Warning
                                                              : Engine::LogType::Log;
    Engine::Debug::SetHandler([](Engine::LogType, std::string_view) {});
    Engine::Debug::SetMirror(from, [](Engine::LogType type, std::string_view message) {
        std::string scene;
        {
            std::lock_guard lock(g_sceneMutex);
            scene = g_scene;
        }
        std::fprintf(stderr, "ovani-client: [%s] frame %lld %s: %.*s\n", LogLabel(type), g_frame.load(), scene.c_str(),
                     static_cast<int>(message.size()), message.data());
    });
}

using OvaniClient::TraceField;

// The requests that failed in a world from the watch's start on, each named with where the run
// was when its failure came (polled after every frame) and its cause: "/api/game/game_finish in
// battle state Finish: error status 4242 (fatal)". A closing line that reports a failure ends
// with them.
class RequestFailureWatch {
public:
    explicit RequestFailureWatch(Engine::World& world) : world_(world), seen_(Failures().size()) {}
    void Poll(const std::string& where) {
        const auto& failures = Failures();
        for (; seen_ < failures.size(); ++seen_) {
            named_.push_back(failures[seen_].path + " in " + where + ": " + failures[seen_].cause);
        }
    }
    // "" when none failed; else "; requests that failed: A; B" (the first three, and how many more).
    std::string Text() const {
        if (named_.empty()) return "";
        std::string text = named_.size() == 1 ? "; the request that failed: " : "; the requests that failed: ";
        for (size_t i = 0; i < named_.size() && i < 3; ++i) text += (i ? "; " : "") + named_[i];
        if (named_.size() > 3) text += "; and " + std::to_string(named_.size() - 3) + " more";
        return text;
    }

private:
    const std::vector<Ovani::Network::HttpConnectionManager::Failure>& Failures() {
        return world_.Get<Ovani::Network::HttpConnectionManager>().failures();
    }
    Engine::World& world_;
    size_t seen_ = 0;
    std::vector<std::string> named_;
};

// The trace of one run and what it gathers for the closing lines.
class Harness {
public:
    Harness(const Options& options, OvaniClient::ClientSession& client)
        : options_(options),
          client_(client),
          trace_(stdout, options.json ? OvaniClient::RunTrace::Format::Json : OvaniClient::RunTrace::Format::Text) {}

    OvaniClient::RunTrace& trace() { return trace_; }
    size_t requests() const { return requests_; }
    size_t snapshots() const { return snapshots_; }
    const std::string& firstFailedStatus() const { return firstFailedStatus_; }
    const RequestFailureWatch& failures() const { return failures_; }

    void Emit(const std::string& kind, const std::string& text, std::vector<TraceField> fields) {
        FlushScenes();
        trace_.Event(client_.frameCount(), Scene(), kind, text, fields);
    }

    std::string Scene() const {
        const auto& visits = client_.visits();
        return visits.empty() ? "-" : visits.back().name;
    }

    void Attach() {
        client_.SetRequestHook([this](const OvaniClient::RequestSeen& r) { OnRequest(r); });
        client_.player().onEvent = [this](const OvaniClient::PlayerEvent& e) { OnPlayer(e); };
        client_.SetPerFrame([this](OvaniClient::ClientSession&) { PerFrame(); });
    }

    // Closes what is open: a download phase, the last snapshot.
    void Finish() {
        FlushScenes();
        FlushPhase();
        if (!options_.snapshotDir.empty()) Snapshot("end-" + Scene());
    }

private:
    struct Phase {
        std::string group;
        long long fromFrame = 0;
        double started = 0;  // real seconds since launch
        size_t files = 0;
        uint64_t bytes = 0;
    };

    // The scenes entered since the last event come first, each in the frame it was entered.
    void FlushScenes() {
        const auto& visits = client_.visits();
        while (scenesShown_ < visits.size()) {
            const auto& v = visits[scenesShown_++];
            {
                std::lock_guard lock(g_sceneMutex);
                g_scene = v.name;
            }
            trace_.Event(v.frame, v.name, "scene", v.name + (v.signedUp ? "" : " (no account yet)"),
                         {{"name", v.name}, {"signedUp", v.signedUp}, {"seconds", v.realSeconds}});
        }
    }

    void PerFrame() {
        g_frame.store(client_.frameCount());
        FlushScenes();
        failures_.Poll("scene " + Scene());
        auto& download = Ovani::DownloadManager::Instance();
        // The sizes are known (and the counters this download's) once the total is set.
        if (download.IsBusy() && download.TotalSize() > 0) {
            const int percent = static_cast<int>(download.CurrentProgress() * 10.0f) * 10;
            if (percent != shownPercent_ && options_.logLevel == LogLevel::Debug) {
                Emit("progress", std::to_string(percent) + "% of " + std::to_string(download.TotalSize()) + " bytes",
                     {{"percent", static_cast<long long>(percent)}, {"total", static_cast<long long>(download.TotalSize())}});
            }
            shownPercent_ = percent;
        }
        if (wasBusy_ && !download.IsBusy()) {
            FlushPhase();
            shownPercent_ = -1;
        }
        wasBusy_ = download.IsBusy();
    }

    void OnRequest(const OvaniClient::RequestSeen& r) {
        ++requests_;
        const Engine::HttpCallRecord& call = *r.call;
        const bool failed = call.error != Engine::HttpError::None;
        const char* method = call.method == Engine::HttpMethod::Get ? "GET" : call.method == Engine::HttpMethod::Put ? "PUT" : "POST";
        const double ms = call.seconds * 1000.0;
        if (r.server == "api" && !failed && call.status >= 400 && firstFailedStatus_.empty()) {
            firstFailedStatus_ = "the game API answered " + std::string(method) + " " + r.path + " with HTTP " +
                                 std::to_string(call.status);
        }
        const bool file = r.server != "api";
        if (file && !failed && call.status >= 200 && call.status < 300) {
            const std::string group = r.server == "asset" || r.server == "sound" ? "content" : r.server;
            if (phase_ && phase_->group != group) FlushPhase();
            if (!phase_) phase_ = Phase{group, client_.frameCount(), client_.realSeconds() - call.seconds, 0, 0};
            ++phase_->files;
            phase_->bytes += call.bytes;
            // Each file is listed only when asked for; the phase's summary stands for them.
            if (options_.logLevel != LogLevel::Debug) return;
        }
        char time[32];
        std::snprintf(time, sizeof time, "%.1f ms", ms);
        std::vector<TraceField> fields = {{"server", r.server}, {"method", std::string(method)}, {"path", r.path},
                                          {"status", static_cast<long long>(call.status)}, {"ms", ms},
                                          {"bytes", static_cast<long long>(call.bytes)}};
        std::string text = r.server + " " + method + " " + r.path + " -> ";
        if (failed) {
            fields.push_back({"error", std::string(Engine::HttpErrorName(call.error))});
            fields.push_back({"reason", call.errorMessage});
            text += std::string(Engine::HttpErrorName(call.error)) + ": " + Sentence(call.errorMessage);
        } else {
            text += std::to_string(call.status);
        }
        Emit("request", text + " (" + time + ")", std::move(fields));
    }

    void FlushPhase() {
        if (!phase_) return;
        const Phase p = *phase_;
        phase_.reset();
        const double seconds = client_.realSeconds() - p.started;
        char text[160];
        std::snprintf(text, sizeof text, "%s: %zu files, %llu bytes, %.3f s (frames %lld-%lld)", p.group.c_str(), p.files,
                      static_cast<unsigned long long>(p.bytes), seconds, p.fromFrame, client_.frameCount());
        Emit("download", text,
             {{"phase", p.group}, {"files", static_cast<long long>(p.files)}, {"bytes", static_cast<long long>(p.bytes)},
              {"seconds", seconds}, {"fromFrame", p.fromFrame}});
    }

    void OnPlayer(const OvaniClient::PlayerEvent& e) {
        using K = OvaniClient::PlayerEvent::Kind;
        switch (e.kind) {
            case K::Screen:
                Emit("screen", e.what, {{"name", e.what}});
                if (!options_.snapshotDir.empty()) Snapshot(e.what);
                break;
            case K::Tap: Emit("tap", e.what, {{"target", e.what}}); break;
            case K::Missed: Emit("missed", e.what + ": " + e.detail, {{"target", e.what}, {"reason", e.detail}}); break;
            case K::Dialog: Emit("dialog", e.what + ": " + e.detail, {{"title", e.what}, {"message", e.detail}}); break;
            case K::GaveUp: Emit("gaveup", e.detail, {{"reason", e.detail}}); break;
        }
    }

    void Snapshot(const std::string& screen) {
        Engine::World::Scope scope(client_.world());
        const Engine::CanvasSnapshot shot = Engine::CanvasSnapshot::Render(0.5f);
        if (shot.IsOneColour()) {
            // Nothing to look at: a blank picture would only hide that the screen drew nothing.
            Emit("snapshot", "none of " + screen + ": the screen is all one colour", {{"file", std::string()}, {"screen", screen}});
            return;
        }
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%02zu-", snapshots_ + 1);
        const std::string file = options_.snapshotDir + "/" + prefix + SafeFileName(screen) + ".png";
        if (!shot.WritePng(file)) {
            Emit("snapshot", "cannot write " + file, {{"file", std::string()}, {"screen", screen}});
            return;
        }
        ++snapshots_;
        Emit("snapshot", file, {{"file", file}, {"screen", screen}});
    }

    const Options& options_;
    OvaniClient::ClientSession& client_;
    OvaniClient::RunTrace trace_;
    size_t scenesShown_ = 0;
    size_t requests_ = 0;
    size_t snapshots_ = 0;
    int shownPercent_ = -1;
    bool wasBusy_ = false;
    std::optional<Phase> phase_;
    std::string firstFailedStatus_;
    RequestFailureWatch failures_{client_.world()};
};

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, again);
    va_end(again);
    return out;
}

// What the run's worlds reached, for the coverage block: the room run's clients' counts, and the
// session world's latest, kept by world so that a world read twice (its battle, then its end)
// counts once.
Engine::Coverage::Counts g_coverage;
std::map<const Engine::World*, Engine::Coverage::Counts> g_worldCoverage;

// Takes a world's counts as they stand now, in place of what was read of it before.
void AddCoverage(Engine::World& world) { g_worldCoverage[&world] = world.Get<Engine::Coverage>().Snapshot(); }

Engine::Coverage::Counts RunCoverage() {
    Engine::Coverage::Counts all = g_coverage;
    for (const auto& [world, counts] : g_worldCoverage) all.Add(counts);
    return all;
}

// The close of a run: the coverage block (what its battles reached), the ports its worlds asked
// for while nothing provided them, then its closing line. A port missing in the shipping client
// is a wiring fault: the run fails, and the list, its reason, comes last. `where` is the JSON
// event's frame and scene ("" in a room run).
int CloseWithPorts(const Options& options, const OvaniClient::MissingPorts& missing, const std::string& closing,
                   int exitCode, const std::string& where, const OvaniClient::PortProviders& providers = {}) {
    const bool room = options.room != 0;
    if (options.json) {
        std::printf("{%s%s\n", where.c_str(), OvaniClient::CoverageJson(RunCoverage(), room).substr(1).c_str());
    } else {
        std::fputs(OvaniClient::CoverageText(RunCoverage(), room).c_str(), stdout);
    }
    if (options.json) {
        std::string list = "[";
        for (const auto& p : missing) {
            list += (list.size() > 1 ? "," : "") + std::string("{\"port\":") + OvaniClient::JsonString(p.name) +
                    ",\"asked\":" + std::to_string(p.asked) + "}";
        }
        std::string served;
        for (const auto& p : providers) {
            served += (served.empty() ? ",\"providers\":[" : ",") + std::string("{\"port\":") + OvaniClient::JsonString(p.port) +
                      ",\"provider\":" + OvaniClient::JsonString(p.provider) + "}";
        }
        if (!served.empty()) served += "]";
        std::printf("{%s\"event\":\"ports\",\"missing\":%s]%s}\n", where.c_str(), list.c_str(), served.c_str());
        std::fputs(closing.c_str(), stdout);
    } else if (missing.empty()) {
        if (!providers.empty()) {
            std::printf("ovani-client: the room's ports were served by: %s\n", OvaniClient::PortProvidersText(providers).c_str());
        }
        std::printf("ovani-client: every port asked for was provided\n");
        std::fputs(closing.c_str(), stdout);
    } else {
        std::fputs(closing.c_str(), stdout);
        std::printf("ovani-client: %zu port%s asked for and not provided: %s\n", missing.size(),
                    missing.size() == 1 ? "" : "s", OvaniClient::MissingPortsText(missing).c_str());
    }
    return missing.empty() ? exitCode : 1;
}

// An interrupted run ends as a kill would: at once, with nothing torn down (the battle's tasks
// still waiting, its world and the session as they stand), so that the device folder holds just
// what a killed client leaves in it.
[[noreturn]] void EndAsAKill(int exitCode) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}

// The JSON event's frame and scene for a session's close.
std::string SessionWhere(long long frame, const std::string& scene) {
    return "\"frame\":" + std::to_string(frame) + ",\"scene\":" + OvaniClient::JsonString(scene) + ",";
}

// --room N: the digests as they come, one line each, then whether they agree.
int RunRoomMain(const Options& options) {
    OvaniClient::RoomRunOptions room;
    room.clients = options.room;
    room.maxFrames = options.frames;
    room.seat = options.roomClient;
    room.realtimeUrl = options.realtimeUrl;
    room.caFile = options.caFile;
    room.holdAt = options.holdAt;
    room.questId = options.quest;
    if (options.defeat) {
        room.defeat = true;
        room.continueAnswers = {true};  // then no: the second defeat ends the battle
    }
    room.lobby = [&](const std::string& step) {
        if (options.json) {
            std::printf("{\"event\":\"lobby\",\"step\":%s}\n", OvaniClient::JsonString(step).c_str());
        } else {
            std::printf("  lobby %s\n", step.c_str());
        }
        std::fflush(stdout);
    };
    const bool oneSeat = options.roomClient >= 0;
    if (options.json) {
        std::printf("{\"event\":\"start\",\"room\":%d,\"seat\":%d,\"frames\":%lld}\n", options.room, options.roomClient,
                    options.frames);
    } else if (oneSeat) {
        std::printf("ovani-client: seat %d of a room of %d clients on %s, at most %lld frames of 1/30 s\n", options.roomClient,
                    options.room, Engine::UrlForLog(options.realtimeUrl).c_str(), options.frames);
    } else {
        const std::string quest =
            options.quest == OvaniClient::SoloQuestId() ? "" : ", quest " + std::to_string(options.quest) + " of the kind gallery";
        std::printf("ovani-client: a room of %d clients on the embedded stand-ins, at most %lld frames of 1/30 s%s\n",
                    options.room, options.frames, quest.c_str());
    }
    OvaniClient::RoomRunResult result;
    try {
        result = OvaniClient::RunRoom(room, [&](const OvaniClient::RoomDigestLine& d) {
            if (options.json) {
                std::printf("{\"event\":\"digest\",\"client\":%d,\"user\":\"%s\",\"frame\":%lld,\"index\":%d,"
                            "\"barrier\":\"%s\",\"digest\":\"%s\",\"state\":%s}\n",
                            d.client, d.user.c_str(), d.frame, d.index, d.barrier.c_str(), d.hex.c_str(),
                            OvaniClient::JsonString(d.state).c_str());
            } else {
                std::printf("  client %d %-3s frame %6lld  barrier %3d %-55s %s\n", d.client, d.user.c_str(), d.frame, d.index,
                            d.barrier.c_str(), d.hex.c_str());
            }
        });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ovani-client: cannot start the room: %s\n", e.what());
        return 1;
    }
    for (const auto& o : result.outcomes) {
        std::string ids;
        for (const auto& id : o.finishPlayerIds) ids += (ids.empty() ? "" : ",") + id;
        if (options.json) {
            std::string states;
            for (const auto& state : o.states) states += (states.empty() ? "" : ",") + state;
            std::printf("{\"event\":\"outcome\",\"user\":\"%s\",\"state\":\"%s\",\"score\":%d,\"shots\":%d,"
                        "\"finishPlayers\":\"%s\",\"finishes\":%d,\"retires\":%d,\"dialogs\":%d,\"solo\":%s,"
                        "\"states\":\"%s\",\"stamps\":%d,\"left\":%s}\n",
                        o.user.c_str(), o.state.c_str(), o.score, o.shots, ids.c_str(), o.finishRequests, o.retireRequests,
                        o.dialogs, o.solo ? "true" : "false", states.c_str(), o.stamps, OvaniClient::JsonString(o.left).c_str());
        } else if (!o.left.empty()) {
            std::printf("  %-3s left the battle and the room in %s through the error dialog, back to the out-game: %s\n",
                        o.user.c_str(), o.state.c_str(), o.left.c_str());
        } else {
            std::printf("  %-3s ends in %s%s, score %d, %d own serves; finish request for %s; %d retire requests; %d stamps\n",
                        o.user.c_str(), o.state.c_str(), o.solo ? " solo after the lost room" : "", o.score, o.shots,
                        ids.empty() ? "(none sent)" : ids.c_str(), o.retireRequests, o.stamps);
        }
    }
    // A client taken out of its battle through the error dialog did not play it to its end, as a
    // solo battle that cannot go on does not: the run fails with its reason.
    std::string left;
    for (const auto& o : result.outcomes) {
        if (!o.left.empty()) left += "; " + o.user + " left through the error dialog: " + o.left;
    }
    const bool passed = result.agreed && result.finished && left.empty();
    std::string closing;
    if (options.json) {
        std::string reason;
        for (char c : result.reason) {
            if (c == '"' || c == '\\') reason += '\\';
            if (static_cast<unsigned char>(c) >= 0x20) reason += c;
        }
        closing = Format("{\"event\":\"end\",\"agreed\":%s,\"finished\":%s,\"barriers\":%zu,\"frames\":%lld,"
                    "\"reason\":\"%s\"}\n",
                    result.agreed ? "true" : "false", result.finished ? "true" : "false", result.barriers, result.frames,
                    reason.c_str());
    } else if (!result.started) {
        closing = Format("ovani-client: the room's battle did not start: %s\n", result.reason.c_str());
    } else if (!result.agreed) {
        closing = Format("ovani-client: the room's digests do not agree: %s\n", result.reason.c_str());
    } else if (!left.empty()) {
        closing = Format("ovani-client: the room's battle did not end on every client%s\n", left.c_str());
    } else if (oneSeat && !result.finished) {
        closing = Format("ovani-client: seat %d passed %zu barriers, but the battle did not end within %lld frames\n",
                    options.roomClient, result.barriers, result.frames);
    } else if (oneSeat) {
        closing = Format("ovani-client: the battle ended on seat %d in %lld frames, after %zu barriers\n", options.roomClient,
                    result.frames, result.barriers);
    } else if (!result.finished) {
        closing = Format("ovani-client: the %d clients' digests agree at %zu barriers, but the battle did not end within %lld "
                    "frames\n", options.room, result.barriers, result.frames);
    } else {
        closing = Format("ovani-client: the battle ended on every client in %lld frames; the %d clients' digests agree at %zu "
                    "barriers\n", result.frames, options.room, result.barriers);
    }
    // A run that did not start has no report: its reason is the last line.
    if (!result.started) {
        std::fputs(closing.c_str(), stdout);
        return 1;
    }
    g_coverage.Add(result.coverage);
    return CloseWithPorts(options, result.missingPorts, closing, passed ? 0 : 1, "", result.roomPortProviders);
}

// After the out-game: the out-game starts the fixture quest (the game start, then the move into
// the battle's root scene), one solo battle of it loads through the battle's own scenes in the
// session's world and plays on the battle's stand-ins, and the session goes back to the out-game: a line per scene of
// the road, per step of the battle's load, per state change, per wave's
// end and per game API request of the battle, then the result. The requests go to the session's
// game API. `resumed`: the title's offer of an unfinished battle was taken and the session is in
// the battle's root scene already; the battle comes back from the device folder's suspend files.
// The closing line (the battle's result) goes to `closing`, for the caller to print last.
// The ports the battle's world asked for while nothing provided them go to `battlePorts`, and the
// JSON event's frame and scene (the battle's last) to `portsWhere`.
int RunSoloMain(const Options& options, OvaniClient::ClientSession& session, bool resumed, std::string& closing,
                OvaniClient::MissingPorts& battlePorts, std::string& portsWhere, bool* interrupted = nullptr) {
    portsWhere = "\"frame\":0,\"scene\":\"battle\",";
    OvaniClient::SoloRunOptions solo;
    solo.maxFrames = options.battleFrames;
    // The battle keeps its suspend files in the device folder's cache, as the device does: where
    // the session's title looks for an unfinished battle.
    solo.suspendCacheFolder = (session.dataRoot() / "cache").string();
    solo.interruptAt = options.interruptAt;
    if (options.defeat) {
        solo.firstWaveAsset = OvaniClient::SoloDefeatWaveAsset();
        solo.script.continueAnswers = {true, false};  // one paid continue, then the game over
    }
    // A gallery quest's waves show every card's panels at once: the player aims its other serves
    // at those still on the field, so that each card's skills are taken, and plays as the quest asks.
    OvaniClient::UseGalleryPlay(solo.script, options.quest, OvaniTest::LoadGalleryQuests());
    solo.session = &session.world();
    // Each failed request is named with the battle's state it came in.
    RequestFailureWatch failures(session.world());
    std::string battleState = "the battle's load";
    solo.stepSession = [&] {
        session.Step();
        failures.Poll("battle state " + battleState);
    };
    solo.answerDialogs = [&session](bool on) { session.SetPlayerEnabled(on); };
    // The game the session's save names: the one the title offered to take up.
    std::string savedGame;
    if (resumed) {
        Engine::World::Scope scope(session.world());
        savedGame = Ovani::Utility::UserDataManager::Instance().GameID();
    }
    if (options.json) {
        if (resumed) {
            std::printf("{\"frame\":0,\"scene\":\"battle\",\"event\":\"battle-resume\",\"gameId\":%s,\"folder\":%s}\n",
                        OvaniClient::JsonString(savedGame).c_str(), OvaniClient::JsonString(solo.suspendCacheFolder).c_str());
        }
    } else if (resumed) {
        std::printf("ovani-client: the title offered the unfinished battle and the player took it: the solo battle of "
                    "game %s plays on from the suspend files in %s (from its opening when none fits), in the client's "
                    "own world, at most %lld frames of 1/30 s\n",
                    savedGame.c_str(), solo.suspendCacheFolder.c_str(), solo.maxFrames);
    } else {
        const std::string quest =
            options.quest == OvaniClient::SoloQuestId() ? "the fixture quest" : "quest " + std::to_string(options.quest) + " of the kind gallery";
        std::printf("ovani-client: a solo battle of %s, started from the out-game, in the client's own "
                    "world, at most %lld frames of 1/30 s\n", quest.c_str(), solo.maxFrames);
    }
    // The road's lines carry the battle's frame they come in: 0 before it, its last after it.
    long long battleFrame = 0;
    auto printRequest = [&](long long frame, const std::string& path, bool ok) {
        battleFrame = std::max(battleFrame, frame);
        if (options.json) {
            std::printf("{\"frame\":%lld,\"scene\":\"battle\",\"event\":\"battle-request\",\"path\":%s,\"ok\":%s}\n",
                        frame, OvaniClient::JsonString(path).c_str(), ok ? "true" : "false");
        } else {
            std::printf("  battle frame %5lld  request api POST %s -> %s\n", frame, path.c_str(), ok ? "answered" : "failed");
        }
    };
    auto printScene = [&](long long frame, const std::string& name) {
        if (options.json) {
            std::printf("{\"frame\":%lld,\"scene\":\"battle\",\"event\":\"battle-scene\",\"name\":%s}\n", frame,
                        OvaniClient::JsonString(name).c_str());
        } else {
            std::printf("  battle frame %5lld  scene  %s\n", frame, name.c_str());
        }
    };
    // The road in, on the session's frames: the out-game's game start, then the battle's root
    // scene. The player answers any dialog on the way, as on the session's road. (A resumed
    // battle's road in was the title's.)
    if (!resumed) {
        session.SetPlayerEnabled(true);
        session.SetRequestHook([&](const OvaniClient::RequestSeen& seen) {
            if (seen.server == "api" && seen.path.rfind("/game/", 0) == 0) printRequest(0, seen.path, seen.call->status == 200);
        });
        session.StartQuest(options.quest);
        const bool entered = session.RunUntil(
            [&] { return session.InBattleScene() || !session.questStartFailure().empty(); }, 60 * 60);
        session.SetRequestHook(nullptr);
        session.SetPlayerEnabled(false);
        if (!entered || !session.InBattleScene()) {
            const std::string why = session.questStartFailure().empty() ? "the battle scene was not reached"
                                                                         : session.questStartFailure();
            if (options.json) {
                std::printf("{\"frame\":0,\"scene\":\"battle\",\"event\":\"battle-end\",\"started\":false,"
                            "\"finished\":false,\"won\":false,\"reason\":%s}\n", OvaniClient::JsonString(why).c_str());
            } else {
                std::printf("ovani-client: the solo battle did not start: %s\n", why.c_str());
            }
            return 1;
        }
        printScene(0, session.activeScene());
    }

    OvaniClient::SoloRunEvents events;
    // Each step of the battle's load, as the loading screen shows it (before the battle's frame 0).
    events.onLoadProgress = [&](const OvaniClient::SoloLoadProgress& p) {
        if (options.json) {
            std::printf("{\"frame\":0,\"scene\":\"battle\",\"event\":\"battle-load\",\"root\":%.4f,\"gameScene\":%.4f,"
                        "\"director\":%.4f,\"pools\":%.4f,\"progress\":%.4f}\n",
                        p.root, p.scene, p.director, p.pools, p.overall);
        } else {
            std::printf("  battle frame     0  load   %3.0f%%  (root %.3f, battle scene %.3f, director %.3f, pools %.3f)\n",
                        p.overall * 100.0f, p.root, p.scene, p.director, p.pools);
        }
    };
    events.onState = [&](const OvaniClient::BattleStateChange& c) {
        battleFrame = std::max(battleFrame, c.frame);
        const std::string name(Ovani::GameStateName(c.state));
        battleState = name;
        if (options.json) {
            std::printf("{\"frame\":%lld,\"scene\":\"battle\",\"event\":\"battle-state\",\"state\":\"%s\"}\n", c.frame,
                        name.c_str());
        } else {
            std::printf("  battle frame %5lld  state  %s\n", c.frame, name.c_str());
        }
    };
    events.onRequest = [&](const OvaniClient::SoloRequest& q) { printRequest(q.frame, q.path, q.succeeded); };
    events.onWave = [&](const OvaniClient::SoloWaveEnd& w) {
        if (options.json) {
            std::printf("{\"frame\":%lld,\"scene\":\"battle\",\"event\":\"battle-wave\",\"wave\":%d,\"damage\":%u,"
                        "\"deckHp\":%d,\"deckHpMax\":%d,\"remainingTurn\":%d,\"turnsTaken\":%lld}\n",
                        w.frame, w.wave, w.damage, w.deckHp, w.deckHpMax, w.remainingTurn, static_cast<long long>(w.turnsTaken));
        } else {
            std::printf("  battle frame %5lld  wave   %d ends: %u damage dealt, deck HP %d/%d, remaining turns %d (%lld taken)\n",
                        w.frame, w.wave, w.damage, w.deckHp, w.deckHpMax, w.remainingTurn, static_cast<long long>(w.turnsTaken));
        }
    };
    events.onEnemy = [&](const OvaniClient::SoloEnemy& e) {
        const char* what = e.killed ? "killed" : "created";
        if (options.json) {
            std::printf("{\"frame\":%lld,\"scene\":\"battle\",\"event\":\"battle-enemy\",\"enemy\":\"%s\",\"objectId\":%d,"
                        "\"group\":%d,\"root\":%d,\"life\":%d}\n",
                        e.frame, what, e.objectId, e.group, e.root, e.life);
        } else {
            std::printf("  battle frame %5lld  enemy  %s %d group %d root %d life %d\n", e.frame, what, e.objectId, e.group, e.root,
                        e.life);
        }
    };
    events.onSkill = [&](const OvaniClient::SoloSkill& k) {
        if (options.json) {
            if (k.isEnemy) {
                std::printf("{\"frame\":%lld,\"scene\":\"battle\",\"event\":\"battle-skill\",\"by\":\"enemy\",\"skill\":%d}\n",
                            k.frame, k.skillId);
            } else {
                std::printf("{\"frame\":%lld,\"scene\":\"battle\",\"event\":\"battle-skill\",\"by\":\"card\",\"card\":%d,"
                            "\"skill\":%d,\"bullets\":%llu}\n",
                            k.frame, k.cardIndex, k.skillId, static_cast<unsigned long long>(k.bullets));
            }
        } else if (k.isEnemy) {
            std::printf("  battle frame %5lld  skill  enemy %d\n", k.frame, k.skillId);
        } else {
            std::printf("  battle frame %5lld  skill  card %d skill %d: %llu bullets\n", k.frame, k.cardIndex, k.skillId,
                        static_cast<unsigned long long>(k.bullets));
        }
    };
    const OvaniClient::SoloRunResult r = OvaniClient::RunSolo(solo, events);
    session.RestoreFrameClock();
    battlePorts = r.missingPorts;
    // The battle played in the session's world: its counts are the world's.
    AddCoverage(session.world());
    portsWhere = "\"frame\":" + std::to_string(r.frames) + ",\"scene\":\"battle\",";
    if (r.interrupted) {
        // As a kill leaves it: no finish, no road out; the suspend files and the session's save
        // stay in the device folder for the next run.
        size_t files = 0;
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(solo.suspendCacheFolder, ec)) {
            // (The play and pause snapshots' folders.)
            const std::string folder = e.path().parent_path().filename().string();
            if (e.path().extension() == ".dat" && folder.ends_with("InterruptedData")) ++files;
        }
        closing = options.json
                      ? Format("{\"frame\":%lld,\"scene\":\"battle\",\"event\":\"battle-interrupted\",\"state\":%s,"
                               "\"gameId\":%s,\"suspendFiles\":%zu}\n",
                               r.frames, OvaniClient::JsonString(r.state).c_str(), OvaniClient::JsonString(r.gameId).c_str(),
                               files)
                      : Format("ovani-client: the solo battle of game %s was interrupted at battle frame %lld in %s, as a "
                               "kill would leave it: %zu suspend file%s in %s\n",
                               r.gameId.c_str(), r.frames, r.state.c_str(), files, files == 1 ? " stays" : "s stay",
                               solo.suspendCacheFolder.c_str());
        if (interrupted) *interrupted = true;
        return 0;
    }

    // The road out: back to the out-game, through the error dialog when the battle could not be
    // set up (the player answers it); the result stays kept for the result screen. A finish left
    // unanswered has no result to go back with: the battle stays, and the next start takes it up.
    bool back = false;
    if (!r.finishUnanswered) {
        session.SetPlayerEnabled(true);
        session.LeaveBattle(r.started && !r.loadFailed ? std::string() : r.reason);
        // Back means the out-game settled: its first frame change ended, and a story result taken
        // on the story frame and the player home again.
        back = session.RunUntil(
            [&] {
                return session.BackInOutGame() && session.OutGameReady() &&
                       session.player().outGame().BackHomeAfterStoryResult();
            },
            60 * 60);
        session.SetPlayerEnabled(false);
    }
    if (back) printScene(std::max(battleFrame, r.frames), session.activeScene());

    const std::string failed = r.started && r.finished && !r.finishUnanswered && back ? "" : failures.Text();
    const std::string reason = r.reason + (r.reason.empty() ? (failed.empty() ? "" : failed.substr(2)) : failed);
    if (options.json) {
        closing = Format("{\"frame\":%lld,\"scene\":\"battle\",\"event\":\"battle-end\",\"started\":%s,\"finished\":%s,"
                    "\"won\":%s,\"state\":%s,\"waves\":%d,\"score\":%d,\"deckHp\":%d,\"deckHpMax\":%d,"
                    "\"finishRequests\":%d,\"backInOutGame\":%s,\"resumed\":%s,\"openedAfterResume\":%s,\"reason\":%s}\n",
                    r.frames, r.started ? "true" : "false", r.finished ? "true" : "false", r.won ? "true" : "false",
                    OvaniClient::JsonString(r.state).c_str(), r.waves, r.score, r.deckHp, r.deckHpMax, r.finishRequests,
                    back ? "true" : "false", r.resumed ? "true" : "false", r.openedAfterResume ? "true" : "false",
                    OvaniClient::JsonString(reason).c_str());
    } else if (!r.started) {
        closing = Format("ovani-client: the solo battle did not start: %s\n", reason.c_str());
    } else if (!r.finished) {
        closing = Format("ovani-client: the solo battle did not finish: %s\n", reason.c_str());
    } else if (r.finishUnanswered) {
        closing = Format("ovani-client: solo battle ended in %lld frames, finish not answered: %s after %d wave%s; "
                         "the game and its finish are kept for the next start%s\n",
                         r.frames, r.state.c_str(), r.waves, r.waves == 1 ? "" : "s", failed.c_str());
    } else if (!back) {
        closing = Format("ovani-client: the solo battle ended, but the client did not return to the out-game (in %s)%s\n",
                    session.activeScene().c_str(), failed.c_str());
    } else {
        // A battle taken up at the title says how it came back: from its snapshot, or at its
        // opening when none of its suspend files fitted.
        const char* how = !r.resumed ? "" : r.openedAfterResume ? " (no suspend file fitted: begun at its opening)" : "";
        closing = Format("ovani-client: %ssolo battle %s in %lld frames%s: %s after %d wave%s, score %d, deck HP %d/%d; "
                         "%d finish request%s\n",
                         r.resumed && !r.openedAfterResume ? "resumed " : "", r.won ? "won" : "lost", r.frames, how,
                         r.state.c_str(), r.waves, r.waves == 1 ? "" : "s", r.score, r.deckHp, r.deckHpMax, r.finishRequests,
                         r.finishRequests == 1 ? "" : "s");
    }
    return r.started && r.finished && !r.finishUnanswered && back ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Line by line, so the trace and the log keep their order in a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    {
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;  // a second signal ends the process at once
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
    }
    const Options options = Parse(argc, argv);
    RouteLog(options.logLevel);
    if (options.room != 0) return RunRoomMain(options);
    if (!options.snapshotDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.snapshotDir, ec);
        if (ec) Fail("cannot make the snapshot folder \"" + options.snapshotDir + "\": " + ec.message());
    }
    std::string createdRoot;
    if (!options.dataRoot.empty()) {
        std::error_code ec;
        if (!std::filesystem::exists(options.dataRoot, ec)) {
            std::filesystem::create_directories(options.dataRoot, ec);
            if (ec) Fail("cannot make the device folder \"" + options.dataRoot + "\": " + ec.message());
            createdRoot = options.dataRoot;
        } else if (!std::filesystem::is_directory(options.dataRoot, ec)) {
            Fail("--data-root \"" + options.dataRoot + "\" is not a folder");
        }
    }

    OvaniClient::SessionOptions session;
    session.dataRoot = options.dataRoot;
    session.apiUrl = options.apiUrl;
    session.caFile = options.caFile;
    session.fixtures = OVANI_FIXTURES_DIR;
    session.wallClock = options.seconds.has_value();
    std::unique_ptr<OvaniClient::ClientSession> client;
    try {
        client = std::make_unique<OvaniClient::ClientSession>(session);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ovani-client: cannot start: %s\n", e.what());
        return 1;
    }
    Harness harness(options, *client);
    auto& trace = harness.trace();
    const bool returning = client->HasAccount();
    const bool standIns = client->standIns() != nullptr;
    if (!createdRoot.empty()) trace.Note("ovani-client: the device folder " + createdRoot + " did not exist; made it");
    trace.Note(std::string("ovani-client: ") + (returning ? "the device folder holds an account: the returning player's road"
                                                          : "no account on this device: the new player's road"));
    const std::string apiForLog = Engine::UrlForLog(client->apiBaseUrl());
    trace.Note("ovani-client: device folder " + client->dataRoot().string() + ", game API " + apiForLog +
               (standIns ? " (embedded stand-ins)" : ""));
    trace.Note(std::string("ovani-client: ") + (options.seconds ? "wall clock, at most " + SecondsText(*options.seconds)
                                                                : "at most " + std::to_string(options.frames) + " frames") +
               "; trace: frame, scene, event");
    harness.Emit("start", returning ? "returning player" : "new player",
                 {{"road", std::string(returning ? "returning" : "new")},
                  {"dataRoot", client->dataRoot().string()},
                  {"dataRootCreated", !createdRoot.empty()},
                  {"api", apiForLog},
                  {"standIns", standIns},
                  {"until", options.until},
                  {"version", std::string(App::BuildInfo::VERSION_STR)},
                  {"commit", std::string(App::BuildInfo::COMMIT_HASH)}});
    harness.Attach();
    // A player who will play the battle takes the title's offer of an unfinished one.
    const bool playsBattle = options.battle && options.until == "OutGameUIScene";
    client->player().takeResume = playsBattle;

    client->Launch();
    // A new player's first out-game is the tutorial's; the run ends in the out-game with an account,
    // once its first frame change has ended.
    const auto reachedGoal = [&] {
        return options.until == "OutGameUIScene" ? client->ReachedSignedUp(options.until) && client->OutGameReady()
                                                 : client->Reached(options.until);
    };
    // The offer taken, the title goes to the battle's root scene instead of the out-game.
    const auto resumeTaken = [&] { return client->player().tookResume() && client->InBattleScene(); };
    const auto stop = [&] {
        return reachedGoal() || resumeTaken() || g_signal != 0 || !client->player().gaveUp().empty();
    };
    const auto runSession = [&] {
        if (options.seconds) {
            client->RunUntil([&] { return stop() || client->realSeconds() >= *options.seconds; }, 1LL << 40);
        } else {
            client->RunUntil(stop, std::max(0LL, options.frames - client->frameCount()));
        }
    };
    runSession();
    // The unfinished battle plays on to its result, and the session goes back to the out-game,
    // its goal; its closing line comes last.
    bool resumed = false;
    int resumedExit = 0;
    std::string resumedClosing;
    // The ports the run's worlds (the session's, the battle's) asked for while nothing provided them.
    OvaniClient::MissingPorts ports;
    std::string portsWhere;
    if (!reachedGoal() && resumeTaken() && playsBattle) {
        resumed = true;
        harness.Emit("resume", "the unfinished battle is taken up", {{"scene", client->activeScene()}});
        client->SetPlayerEnabled(false);
        client->SetRequestHook(nullptr);
        client->SetPerFrame(nullptr);
        bool interruptedAgain = false;
        resumedExit = RunSoloMain(options, *client, true, resumedClosing, ports, portsWhere, &interruptedAgain);
        if (interruptedAgain) {
            // Killed again mid-battle: the session stays in the battle's root scene.
            OvaniClient::AddMissingPorts(ports, client->world().MissingPorts());
            AddCoverage(client->world());
            EndAsAKill(CloseWithPorts(options, ports, resumedClosing, 0, portsWhere));
        }
        harness.Attach();
    }
    const bool reached = reachedGoal();
    harness.Finish();

    const long long frames = client->frameCount();
    const double seconds = client->realSeconds();
    const std::string scene = client->activeScene();
    std::string reason;
    if (!reached) {
        std::vector<std::string> why;
        if (g_signal != 0) why.push_back(g_signal == SIGINT ? "stopped by SIGINT" : "stopped by SIGTERM");
        if (const auto& failure = client->firstNetworkFailure()) why.push_back(Describe(*failure));
        else if (!harness.firstFailedStatus().empty()) why.push_back(harness.firstFailedStatus());
        if (!client->player().gaveUp().empty()) why.push_back(client->player().gaveUp());
        std::string where = "stopped in " + scene + " after " + std::to_string(frames) + " frames";
        if (why.empty()) {
            why.push_back(options.seconds ? "not within " + SecondsText(*options.seconds)
                                          : "not within " + std::to_string(options.frames) + " frames");
        }
        for (const auto& w : why) reason += (reason.empty() ? "" : "; ") + w;
        reason += " (" + where + ")" + harness.failures().Text();
    }
    harness.Emit("end", reached ? "reached " + options.until : "did not reach " + options.until,
                 {{"reached", reached},
                  {"until", options.until},
                  {"frames", frames},
                  {"seconds", seconds},
                  {"requests", static_cast<long long>(harness.requests())},
                  {"snapshots", static_cast<long long>(harness.snapshots())},
                  {"reason", reason}});
    const size_t snapshots = harness.snapshots();
    const size_t requests = harness.requests();
    const size_t scenes = client->visits().size();
    // The battle's game API requests go through the session: it stays for the battle, quiet (its
    // player and its trace of requests stop with the session's end line).
    const bool battle = reached && playsBattle && !resumed;
    if (battle) {
        client->SetPlayerEnabled(false);
        client->SetRequestHook(nullptr);
        client->SetPerFrame(nullptr);
    } else {
        // The session goes (and its temporary device folder with it) before the last line, so
        // that nothing it prints on the way out comes after it.
        OvaniClient::AddMissingPorts(ports, client->world().MissingPorts());
        AddCoverage(client->world());
        client.reset();
    }

    char summary[256];
    std::snprintf(summary, sizeof summary, "ovani-client: %lld frames, %.3f s real; %zu scenes, %zu requests", frames,
                  seconds, scenes, requests);
    std::string line = summary;
    if (!options.snapshotDir.empty()) line += ", " + std::to_string(snapshots) + " snapshots in " + options.snapshotDir;
    trace.Note(line);
    if (reached) {
        if (resumed) {
            trace.Note("ovani-client: reached " + options.until);
            return CloseWithPorts(options, ports, resumedClosing, resumedExit, portsWhere);
        }
        if (!battle) {
            const std::string closing = options.json ? "" : "ovani-client: reached " + options.until + "\n";
            return CloseWithPorts(options, ports, closing, 0, SessionWhere(frames, scene));
        }
        trace.Note("ovani-client: reached " + options.until);
        std::string closing;
        OvaniClient::MissingPorts battlePorts;
        bool interrupted = false;
        const int battleExit = RunSoloMain(options, *client, false, closing, battlePorts, portsWhere, &interrupted);
        OvaniClient::AddMissingPorts(ports, battlePorts);
        OvaniClient::AddMissingPorts(ports, client->world().MissingPorts());
        AddCoverage(client->world());
        if (interrupted) EndAsAKill(CloseWithPorts(options, ports, closing, battleExit, portsWhere));
        client.reset();
        return CloseWithPorts(options, ports, closing, battleExit, portsWhere);
    }
    if (resumed) std::fputs(resumedClosing.c_str(), stdout);
    const std::string last = "ovani-client: did not reach " + options.until + ": " + reason;
    if (options.json) {
        std::fprintf(stderr, "%s\n", last.c_str());
    } else {
        trace.Note(last);
    }
    return g_signal != 0 ? 128 + static_cast<int>(g_signal) : 1;
}
