// ovani-client: boots one client world and its frame loop and runs it headless.
#include <random>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "engine/device/Application.h"
#include "engine/scene/Component.h"
#include "engine/core/Debug.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/MainThreadQueue.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/core/World.h"
#include "framework/threading/EventDispatcher.h"
#include "serialization/MessagePackSerializer.h"
#include "serialization/resolvers/GeneratedResolver.h"
#include "framework/threading/TaskUtil.h"

namespace {

constexpr const char* kUsage =
    "usage: ovani-client [--headless] [--frames N | --seconds S] [--data-root DIR]\n"
    "\n"
    "Boots the client and runs its frame loop without a screen, then prints what it did.\n"
    "\n"
    "  --headless        run without a screen (the only mode this build has)\n"
    "  --frames N        run N frames on a fixed 1/60 s clock (default: 60 frames)\n"
    "  --seconds S       run for S seconds of wall-clock time\n"
    "  --data-root DIR   keep the client's files under DIR (default: $OVANI_DATA_ROOT, else ~/.local/share/ovani-client)\n"
    "  --help            show this text\n";

struct Options {
    bool headless = false;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::string dataRoot;  // empty: the application's default root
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
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string_view name) -> std::string_view {
            if (i + 1 >= argc) Fail(std::string(name) + " needs a value");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--frames") {
            o.frames = ParseFrames(value(arg));
        } else if (arg == "--seconds") {
            o.seconds = ParseSeconds(value(arg));
        } else if (arg == "--data-root") {
            o.dataRoot = std::string(value(arg));
            if (o.dataRoot.empty()) Fail("--data-root needs a folder");
        } else {
            Fail("unknown option \"" + std::string(arg) + "\"");
        }
    }
    if (o.frames && o.seconds) Fail("give --frames or --seconds, not both");
    return o;
}

// Wall-clock frames paced to the target rate, as a device's display would pace them.
class PacedFrameTimeSource : public Engine::FrameTimeSource {
public:
    explicit PacedFrameTimeSource(double fps) : period_(1.0 / fps), last_(Clock::now()), next_(last_) {}
    double NextDelta() override {
        next_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period_));
        const auto now = Clock::now();
        if (next_ > now) {
            std::this_thread::sleep_until(next_);
        } else {
            next_ = now;  // late: start counting again from here instead of racing to catch up
        }
        const auto t = Clock::now();
        const double delta = std::chrono::duration<double>(t - last_).count();
        last_ = t;
        return delta;
    }

private:
    using Clock = std::chrono::steady_clock;
    double period_;
    Clock::time_point last_;
    Clock::time_point next_;
};

// Stands in for the application's root object until the real root scene exists: it lives across
// scene loads and drains the main-thread event queue once a frame.
class RootPlaceholder : public Engine::Component {
public:
    void Awake() override { Engine::DontDestroyOnLoad(sceneObject()); }
    void Update() override {
        ++updates;
        Ovani::Utility::EventDispatcher::Instance().ReceiveEvent();
    }
    long long updates = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);

    // Before the world exists: a world takes the declared load hooks when it starts.
    Ovani::MessagePackResolverSetup::InstallLoadHook();
    Engine::World world;
    Engine::World::Scope scope(world);
    // Like a device build, each run starts from its own seed; tests and rooms seed explicitly.
    world.Get<Engine::Random>().InitState(static_cast<int>(std::random_device{}()));
    Engine::ApplicationState& app = world.Get<Engine::ApplicationState>();
    if (!options.dataRoot.empty()) app.SetRoot(options.dataRoot);
    {
        // Fail early and clearly when the root cannot hold the client's files.
        std::error_code ec;
        std::filesystem::create_directories(app.root(), ec);
        if (ec || !std::filesystem::is_directory(app.root())) {
            std::fprintf(stderr, "ovani-client: cannot use data root \"%s\": %s\n", app.root().string().c_str(),
                         ec ? ec.message().c_str() : "not a folder");
            return 1;
        }
    }
    Engine::PlayerLoop& loop = world.Get<Engine::PlayerLoop>();
    const bool byFrames = !options.seconds.has_value();
    if (byFrames) {
        loop.SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(1.0 / 60.0));
    } else {
        loop.SetTimeSource(std::make_unique<PacedFrameTimeSource>(60.0));
    }

    // The thread hand-over belongs to this thread; the root placeholder drains the event queue
    // once a frame, as the root scene will.
    Framework::Utility::Tasks::AwaitableMainThreadDispatcher::InitializeContext();
    Ovani::Utility::EventDispatcher::Instance();  // its main thread is the first user's

    Engine::SceneManager& scenes = world.Get<Engine::SceneManager>();
    RootPlaceholder* root = nullptr;
    scenes.RegisterScene("Root", [&root](Engine::Scene& scene) {
        root = scene.CreateObject("Root")->AddComponent<RootPlaceholder>();
    });
    scenes.LoadSceneAsync("Root");

    // Runs until the frames or seconds are used up, or the game asks to quit.
    const Engine::FrameClock& clock = world.Get<Engine::FrameClock>();
    const long long frames = options.frames.value_or(60);
    const double seconds = options.seconds.value_or(0.0);
    while (!app.quitRequested()) {
        if (byFrames ? clock.frameCount() >= frames : clock.realtimeSinceStartup() >= seconds) break;
        loop.Step();
    }

    std::printf("ovani-client: ran %lld frames headless, %.3f s of game time, %.3f s real (%s), data root %s\n",
                static_cast<long long>(clock.frameCount()), clock.time(), clock.realtimeSinceStartup(),
                byFrames ? "fixed 1/60 s frames" : "wall clock, 60 fps", app.root().string().c_str());
    std::printf("ovani-client: root scene \"%s\" loaded, root object updated %lld times\n",
                scenes.GetActiveScene().name().c_str(), root ? root->updates : 0LL);
    const bool composite = &Ovani::MessagePack::MessagePackSerializer::DefaultResolver() ==
                           &Ovani::MessagePackResolverSetup::Composite();
    std::printf("ovani-client: serializer default resolver: %s\n",
                composite ? "generated formatters first, then the standard ones" : "standard only");
    scenes.Shutdown();
    return app.quitRequested() ? app.exitCode() : 0;
}
