#pragma once
// One headless client from launch on: its world and frame loop, its device folder, the servers
// it talks to (the embedded stand-ins unless real addresses are given), the root scene and the
// scenes around it, and a record of every scene it entered and when. The main job, the
// end-to-end tests and the boot benchmark all run the client through this.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class World;
struct HttpCallRecord;
enum class HttpError;
}
namespace OvaniTest {
class EmbeddedStandIns;
}

namespace OvaniClient {

class ScriptedPlayer;

struct SessionOptions {
    // The device folder; empty makes a fresh temporary one, removed with the session.
    std::filesystem::path dataRoot;
    // The game API's base address; empty runs the embedded stand-ins.
    std::string apiUrl;
    // An extra CA to trust (PEM), for servers with a private certificate.
    std::string caFile;
    // The fixture data: the packaged content and, for the stand-ins, what they serve.
    std::filesystem::path fixtures;
    // Frames on the wall clock at 60 a second instead of a fixed 1/60 s.
    bool wallClock = false;
    // Seeds the random source; none seeds from the device.
    std::optional<int> seed;
};

struct SceneVisit {
    std::string name;
    long long frame = 0;     // the frame (since launch) in which it became the active scene
    double realSeconds = 0;  // wall time since launch
    bool signedUp = false;   // the account existed on the device when the scene was entered
};

// A request as the session saw it complete: which server (by its role where the session knows
// it: "api", "master", "asset", "sound"; else the server's host and port), the path under that
// server, and the HTTP layer's record (no query string).
struct RequestSeen {
    std::string server;
    std::string path;
    const Engine::HttpCallRecord* call = nullptr;
};

// The first request that failed in the network or TLS (not an HTTP status): where and why,
// never a token or a query.
struct NetworkFailure {
    std::string server;  // host:port
    Engine::HttpError error;
    std::string message;
};

class ClientSession {
public:
    explicit ClientSession(SessionOptions options);
    ~ClientSession();
    ClientSession(const ClientSession&) = delete;
    ClientSession& operator=(const ClientSession&) = delete;

    Engine::World& world();
    // Null when the session runs against outside servers.
    OvaniTest::EmbeddedStandIns* standIns();
    const std::filesystem::path& dataRoot() const;

    // Writes a save with an account into the device folder (before Launch): the player has signed
    // up on this device and agreed to the given terms version. False when it could not be saved.
    bool SeedAccount(const std::string& uuid, uint64_t userCode, uint32_t termsVersion);
    // Whether the device folder's save holds an account (read before Launch).
    bool HasAccount();

    // Loads the root scene; the boot runs from the next frames.
    void Launch();
    // Back to the session's own frame clock (60 frames a second) after a battle, which plays on
    // its own frame of 1/30 s.
    void RestoreFrameClock();
    // One frame (with the world current). While requests or pool work are in flight the frame
    // waits briefly for their answers, so a count of frames does not race the network.
    void Step();
    // Steps until the condition holds or maxFrames frames have run (a tap runs frames of its
    // own, and they count); true when it held.
    bool RunUntil(const std::function<bool()>& done, long long maxFrames);

    // Frames since Launch.
    long long frameCount() const;
    double realSeconds() const;
    std::string activeScene() const;
    const std::vector<SceneVisit>& visits() const;
    bool Reached(const std::string& scene) const;
    // Entered the scene with the account in place (the out-game of a new player counts only after
    // the account was created).
    bool ReachedSignedUp(const std::string& scene) const;

    // The road into a solo battle and back. StartQuest names the quest the scripted player is
    // to pick in the out-game: it taps the home stage button, the quest's row on the mode select
    // and the start check's start (the game start, the game's id saved, the move into the
    // battle's root scene); once the account exists that scene holds the loading screen while
    // the caller sets the battle up in it and plays it in this world (the new player's tutorial
    // battle stays the stand-in). Its failure, if any, from the out-game's start.
    void StartQuest(uint32_t questId);
    bool InBattleScene() const;
    const std::string& questStartFailure() const;
    // Back to the out-game: at once after a result, after the error dialog when the battle could
    // not be loaded (`failure`, its reason).
    void LeaveBattle(const std::string& failure);
    bool BackInOutGame() const;
    // The out-game has settled: its first frame change has ended (covers down, frame root
    // touchable) and no story result waits for the player to take it.
    bool OutGameReady() const;

    // The scripted player taps through the screens before each frame unless switched off.
    ScriptedPlayer& player();
    void SetPlayerEnabled(bool enabled);
    // Runs every frame before the frame is stepped, after the player (snapshots, checks).
    void SetPerFrame(std::function<void(ClientSession&)> hook);
    // Hears every request as it completes, on the main thread.
    void SetRequestHook(std::function<void(const RequestSeen&)> hook);
    // Set once a request has failed below HTTP (refused, unresolved, TLS, time-out ...).
    const std::optional<NetworkFailure>& firstNetworkFailure() const;
    // The game API's base address the client was given (the stand-ins' when none).
    const std::string& apiBaseUrl() const;

    struct Impl;

private:
    // One frame with at most `frames` frames left to run.
    void StepWithin(long long frames);
    std::unique_ptr<Impl> impl_;
};

}  // namespace OvaniClient
