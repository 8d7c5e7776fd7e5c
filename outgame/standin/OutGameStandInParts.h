#pragma once
// The out-game's parts until their screens are built: the header and footer bars (they load
// their views and record locks, the selected tab and the back button), the tutorial overlay with
// its start and finish steps, the 3D home scene and the home talk scene (empty), the stage's
// tempo animations (a recorder), and the frame and screen factories
// that hand out the stand-in table's screens.
#include <memory>
#include <string>
#include <vector>

#include "outgame/ports/OutGameUIPorts.h"

namespace Engine {
class World;
}

namespace Ovani::OutGame {

class StandInHeaderPresenter final : public IOutGameHeaderPresenter {
public:
    std::vector<std::string> calls;
    int locks = 0;
    Engine::Task<void> LoadView(Engine::SceneObject* root) override;
    void AddLock(OutGameUIHeaderFooterLockFlag flag) override;
    void RemoveLock(OutGameUIHeaderFooterLockFlag flag) override;
    void SetMenuButtonActive(bool active) override { calls.push_back(active ? "MenuOn" : "MenuOff"); }
    void SetProfileButtonActive(bool active) override { calls.push_back(active ? "ProfileOn" : "ProfileOff"); }
    void SetInteractiveHeader(bool interactive) override { calls.push_back(interactive ? "Interactive" : "NotInteractive"); }
    void Dispose() override { calls.push_back("Dispose"); }
};

class StandInFooterPresenter final : public IOutGameFooterPresenter {
public:
    std::vector<std::string> calls;
    int locks = 0;
    bool backButtonActive = false;
    OutGameUIFrameType selected = OutGameUIFrameType::Home;
    Engine::Task<void> LoadView(Engine::SceneObject* root) override;
    void SetBackButtonAction(std::function<void()> action) override { back_ = std::move(action); }
    void SetSpecialButtonAction(std::function<void()> action) override { special_ = std::move(action); }
    void SetBackButtonActive(bool active) override;
    void ChangeSelectFrame(OutGameUIFrameType frame) override;
    void AddLock(OutGameUIHeaderFooterLockFlag flag) override;
    void RemoveLock(OutGameUIHeaderFooterLockFlag flag) override;
    void SetIntaractiveFooter(bool interactive) override { calls.push_back(interactive ? "Interactive" : "NotInteractive"); }
    void SetSpecialBoxButtonState(SpecialBoxState state, float) override {
        calls.push_back("SpecialBox" + std::to_string(static_cast<int>(state)));
    }
    void PressBack() {
        if (back_) back_();
    }

private:
    std::function<void()> back_, special_;
    Engine::Ref<Engine::SceneObject> backButton_;
};

// The tutorial's overlay: a start step whose button changes to the gacha tab, and a finish step
// whose button enters the new-user scene for the account.
class StandInTutorialOverlay final : public OutGameTutorialOverlay {
public:
    std::vector<std::string> calls;
    void Initialize() override;
    void Hide() override;
    void ShowTutorialStart() override;
    void ShowTutorialFinish() override;

private:
    void Show(const char* step);
    Engine::Ref<Engine::SceneObject> start_, finish_;
};

class StandInHome3dScene final : public OutGameHome3dScene {
public:
    std::vector<std::string> calls;
    Engine::Task<void> Initialize() override {
        calls.push_back("Initialize");
        return Engine::CompletedTask();
    }
    void Show(bool isNight, Engine::Texture*) override { calls.push_back(isNight ? "ShowNight" : "ShowDay"); }
    void Hide() override { calls.push_back("Hide"); }
    void Dispose() override { calls.push_back("Dispose"); }
};

class StandInHomeAdventure final : public IOutGameHomeAdventure {
public:
    int stops = 0, destroys = 0;
    void Stop() override { ++stops; }
    void Destory() override { ++destroys; }
};

class StandInStageTempoAnimation final : public IStageTempoAnimation {
public:
    std::vector<std::string> calls;
    float bpm = 0.0f;
    void RemoveTempoCallBack() override { calls.push_back("Remove"); }
    void SetupTempoCallBack() override { calls.push_back("Setup"); }
    void SetFlags(int flag, float value) override {
        calls.push_back("SetFlags" + std::to_string(flag));
        bpm = value;
    }
};

class StandInFrameFactory final : public IOutGameFrameFactory {
public:
    std::shared_ptr<OutGameUIFrameWindowPresenter> CreateFrame(OutGameUIFrameType type, bool signedUp) override;
    std::shared_ptr<IOutGameHeaderPresenter> CreateHeader() override;
    std::shared_ptr<IOutGameFooterPresenter> CreateFooter() override;
    OutGameTutorialOverlay* AddTutorialOverlay(Engine::SceneObject* node) override;
    OutGameHome3dScene* AddHome3dScene(Engine::SceneObject* locator) override;
    // The bars last made.
    std::shared_ptr<StandInHeaderPresenter> header;
    std::shared_ptr<StandInFooterPresenter> footer;
};

class StandInScreenFactory final : public IOutGameScreenFactory {
public:
    std::shared_ptr<OutGameUIBaseWindowPresenter> CreateScreen(std::string_view name) override;
};

// Gives the world each of the out-game's ports it has no provider of yet, and registers the
// stand-ins' templates.
void ProvideOutGameStandIns(Engine::World& world);

}  // namespace Ovani::OutGame
