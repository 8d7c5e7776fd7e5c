#pragma once
// The scripted player of the headless runs: once a frame it looks at the screen and taps what a
// player would (touch to start, agree to the terms, accept the download, read the comic on,
// answer the system dialogs), through the UI driver, and records each tap and what it saw.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class World;
class UiDriver;
}  // namespace Engine

namespace OvaniClient {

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

    // The taps made ("TitleTouchArea", "TitleTermsOkButton", "dialog 確認: OK", ...).
    std::vector<std::string> taps;
    // Taps that could not land, with the reason.
    std::vector<std::string> missed;
    // The system dialogs shown ("確認: ダウンロードに失敗しました...").
    std::vector<std::string> dialogs;
    // How many touches to start were made.
    int touches = 0;

private:
    bool TapNamed(const char* name);
    bool SystemDialogs();
    bool TitleScreen();
    bool NewUserScreens();

    Engine::World& world_;
    std::unique_ptr<Engine::UiDriver> ui_;
    int idleFrames_ = 0;
    const void* comicLeftOn_ = nullptr;  // the screen whose comic was left
    const void* movieTappedOn_ = nullptr;
    const void* movieSkippedOn_ = nullptr;
    const void* answered_ = nullptr;  // the new-user dialog last answered
    int answeredFrames_ = 0;
};

}  // namespace OvaniClient
