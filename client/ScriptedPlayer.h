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

    // A system dialog opened where the build has no dialog service: its OK is tapped next.
    void OpenSystemDialog(const std::string& title, const std::string& message, std::function<void()> onOk);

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

    Engine::World& world_;
    std::unique_ptr<Engine::UiDriver> ui_;
    struct Pending {
        std::string title;
        std::function<void()> onOk;
    };
    std::vector<Pending> pending_;
    int idleFrames_ = 0;
    const void* comicLeftOn_ = nullptr;  // the title screen whose comic was left
};

}  // namespace OvaniClient
