// ovani-client: the main job. Boots one client headless from the root scene, runs it against the
// embedded stand-in servers (or the servers given), and prints each scene it reached, the
// requests it made and how long each step took in frames. Exits non-zero with the reason when the
// run does not reach its goal.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "ClientSession.h"
#include "EmbeddedStandIns.h"
#include "ScriptedPlayer.h"
#include "app/boot/RootScene.h"
#include "app/download/DownloadManager.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Snapshot.h"

namespace {

constexpr const char* kUsage =
    "usage: ovani-client [--headless] [--frames N | --seconds S] [--data-root DIR] [--until SCENE]\n"
    "                    [--api-url URL] [--ca-file FILE] [--snapshot DIR]\n"
    "\n"
    "Boots the client without a screen, plays through with a scripted player and prints each scene\n"
    "it reached, the requests it made and how long each step took in frames.\n"
    "\n"
    "  --headless        run without a screen (the only mode this build has)\n"
    "  --frames N        give up after N frames on a fixed 1/60 s clock (default: 3600)\n"
    "  --seconds S       run on the wall clock at 60 frames a second, giving up after S seconds\n"
    "  --data-root DIR   the device folder (default: a fresh temporary one, removed afterwards);\n"
    "                    a folder that holds an account takes the returning player's road\n"
    "  --until SCENE     the scene that ends the run successfully (default: OutGameUIScene)\n"
    "  --api-url URL     the game API's base address instead of the embedded stand-ins\n"
    "  --ca-file FILE    an extra CA (PEM) to trust for the servers given\n"
    "  --snapshot DIR    write a PNG of each screen the run passes into DIR\n"
    "  --help            show this text\n";

struct Options {
    long long frames = 3600;
    std::optional<double> seconds;
    std::string dataRoot;
    std::string until = "OutGameUIScene";
    std::string apiUrl;
    std::string caFile;
    std::string snapshotDir;
};

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "ovani-client: %s\n\n%s", message.c_str(), kUsage);
    std::exit(2);
}

long long ParseFrames(std::string_view text) {
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 0) {
        Fail("--frames needs a whole number of frames, 0 or more (got \"" + std::string(text) + "\")");
    }
    return v;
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
        } else {
            Fail("unknown option \"" + std::string(arg) + "\"");
        }
    }
    if (framesGiven && o.seconds) Fail("give --frames or --seconds, not both");
    return o;
}

std::string SafeFileName(std::string name) {
    for (char& c : name) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) c = '_';
    }
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    // Line by line, so the report and the client's log lines keep their order in a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const Options options = Parse(argc, argv);
    if (!options.snapshotDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.snapshotDir, ec);
        if (ec) {
            std::fprintf(stderr, "ovani-client: cannot make the snapshot folder \"%s\": %s\n",
                         options.snapshotDir.c_str(), ec.message().c_str());
            return 1;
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
    const bool returning = client->HasAccount();
    std::printf("ovani-client: %s\n", returning ? "the device folder holds an account: the returning player's road"
                                                 : "no account on this device: the new player's road");
    std::printf("ovani-client: device folder %s, game API %s\n", client->dataRoot().string().c_str(),
                options.apiUrl.empty() ? (client->standIns()->apiBaseUrl() + " (embedded stand-ins)").c_str()
                                       : options.apiUrl.c_str());

    // Each screen the run passes is written once, when its scene has run a few frames.
    size_t snapshots = 0;
    std::map<size_t, long long> pendingSnapshots;
    int shownPercent = -1;
    client->SetPerFrame([&](OvaniClient::ClientSession& c) {
        // The download's progress, in steps of ten per cent.
        // Only once the sizes are known: while the catalogues are read, the sizes are being
        // worked out and the counters still hold the previous download's bytes.
        if (auto* download = &Ovani::DownloadManager::Instance(); download->IsBusy() && download->TotalSize() > 0) {
            const int percent = static_cast<int>(download->CurrentProgress() * 10.0f) * 10;
            if (percent != shownPercent) {
                shownPercent = percent;
                std::printf("ovani-client: download %3d%% of %lld bytes\n", percent,
                            static_cast<long long>(download->TotalSize()));
            }
        } else {
            if (shownPercent >= 0) std::printf("ovani-client: download ended\n");
            shownPercent = -1;
        }
        if (options.snapshotDir.empty()) return;
        const auto& visits = c.visits();
        if (snapshots < visits.size() && c.frameCount() >= visits[snapshots].frame + 10) {
            const std::string file = options.snapshotDir + "/" + std::to_string(snapshots + 1) + "-" +
                                     SafeFileName(visits[snapshots].name) + ".png";
            Engine::CanvasSnapshot::Render().WritePng(file);
            ++snapshots;
        }
    });

    client->Launch();
    // A new player's first out-game is the tutorial's; the run ends in the out-game with an account.
    const auto done = [&] {
        return options.until == "OutGameUIScene" ? client->ReachedSignedUp(options.until) : client->Reached(options.until);
    };
    bool reached = false;
    if (options.seconds) {
        reached = client->RunUntil([&] { return done() || client->realSeconds() >= *options.seconds; }, 1LL << 40) &&
                  done();
    } else {
        reached = client->RunUntil(done, options.frames);
    }

    std::printf("ovani-client: scenes reached:\n");
    long long previous = 0;
    for (const auto& visit : client->visits()) {
        std::printf("  frame %6lld  (+%lld frames, %.3f s)  %s%s\n", visit.frame, visit.frame - previous,
                    visit.realSeconds, visit.name.c_str(), visit.signedUp ? "" : "  (no account yet)");
        previous = visit.frame;
    }
    {
        Engine::World::Scope scope(client->world());
        const auto& progress = client->world().Get<Ovani::Boot::BootProgress>();
        std::printf("ovani-client: boot sequence: %zu steps, title requested in frame %lld\n", progress.steps.size(),
                    progress.handOverFrame);
    }
    {
        std::string seen;
        for (const auto& e : client->player().taps) seen += (seen.empty() ? "" : ", ") + e;
        std::printf("ovani-client: the scripted player tapped: %s\n", seen.empty() ? "nothing" : seen.c_str());
        for (const auto& d : client->player().dialogs) std::printf("  system dialog: %s\n", d.c_str());
        for (const auto& m : client->player().missed) std::printf("  a tap missed: %s\n", m.c_str());
    }
    if (auto* stands = client->standIns()) {
        const auto log = stands->log();
        std::printf("ovani-client: requests made: %zu\n", log.size());
        for (const auto& r : log) {
            std::printf("  %-6s %-4s %s%s\n", r.server.c_str(), r.method.c_str(), r.path.c_str(),
                        r.status == 200 ? "" : ("  -> " + std::to_string(r.status)).c_str());
        }
    }
    if (!options.snapshotDir.empty()) std::printf("ovani-client: %zu snapshots in %s\n", snapshots, options.snapshotDir.c_str());
    std::printf("ovani-client: %lld frames, %.3f s real\n", client->frameCount(), client->realSeconds());

    if (!reached) {
        std::fprintf(stderr, "ovani-client: did not reach %s; the run stopped in %s after %lld frames\n",
                     options.until.c_str(), client->activeScene().c_str(), client->frameCount());
        return 1;
    }
    std::printf("ovani-client: reached %s\n", options.until.c_str());
    return 0;
}
