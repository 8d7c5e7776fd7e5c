#pragma once
// The scripted player of the headless runs: once a frame it looks at the screen and taps what a
// player would (touch to start, agree to the terms, accept the download, read the comic on,
// answer the system dialogs), through the UI driver, and records each tap and what it saw.
// A system dialog that keeps coming back (a retry that keeps failing) is answered a bounded
// number of times; then the player gives up and says why.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class World;
class UiDriver;
class SceneObject;
}  // namespace Engine

namespace OvaniClient {

// What the player does, as it does it: the harness's trace and snapshots hear of it in order.
struct PlayerEvent {
    enum class Kind {
        Screen,  // a screen or dialog seen for the first time, about to be acted on (what: its name)
        Tap,     // what: the node tapped
        Missed,  // what: the node; detail: why the tap could not land
        Dialog,  // a system dialog read; what: its title, detail: its message
        GaveUp,  // detail: why the player stopped
    };
    Kind kind;
    std::string what;
    std::string detail;
};

class OutGamePlayer;

class ScriptedPlayer {
public:
    explicit ScriptedPlayer(Engine::World& world);
    ~ScriptedPlayer();

    // Looks at the screen and taps at most once.
    void Step();

    // The player's name on the name entry.
    std::string playerName = "ボール";
    // Skips the movie of the new-user scene (else it plays to its end).
    bool skipMovie = true;
    // Takes the title's offer of an unfinished battle (else declines it, and its files go).
    bool takeResume = false;
    // The player took that offer.
    bool tookResume() const { return tookResume_; }

    // The taps made ("TitleTouchArea", "TitleTermsOkButton", "dialog 確認: OK", ...).
    std::vector<std::string> taps;
    // Taps that could not land, with the reason.
    std::vector<std::string> missed;
    // The system dialogs shown ("確認: ダウンロードに失敗しました...").
    std::vector<std::string> dialogs;
    // How many touches to start were made.
    int touches = 0;
    // How often the same system dialog is answered before the player gives up.
    int maxDialogAnswers = 3;
    // Set when the player gave up (it taps nothing more): why.
    const std::string& gaveUp() const { return gaveUp_; }

    // Hears each event as it happens (before the tap is injected).
    std::function<void(const PlayerEvent&)> onEvent;

    // The out-game's part of the player (the quest it is to pick).
    OutGamePlayer& outGame() { return *outGame_; }

private:
    // Taps the node named `name` on `screen`, announcing the screen the first time.
    bool TapNamed(const char* name, const std::string& screen);
    // `seenAs` tells screens of one name apart (empty: the name does).
    bool TapNode(Engine::SceneObject* node, const std::string& label, const std::string& screen,
                 const std::string& seenAs = {});
    void Emit(PlayerEvent::Kind kind, std::string what, std::string detail = {});
    bool SystemDialogs();
    bool TitleScreen();
    bool NewUserScreens();

    Engine::World& world_;
    std::unique_ptr<Engine::UiDriver> ui_;
    std::unique_ptr<OutGamePlayer> outGame_;
    int idleFrames_ = 0;
    const void* comicLeftOn_ = nullptr;  // the screen whose comic was left
    const void* movieTappedOn_ = nullptr;
    const void* movieSkippedOn_ = nullptr;
    const void* answered_ = nullptr;  // the new-user dialog last answered
    int answeredFrames_ = 0;
    std::vector<std::string> seenScreens_;
    std::map<std::string, int> dialogAnswers_;  // by title and message
    std::string gaveUp_;
    bool tookResume_ = false;
};

}  // namespace OvaniClient
