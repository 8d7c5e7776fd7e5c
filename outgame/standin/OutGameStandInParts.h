#pragma once
// The out-game's parts until their screens are built: the tutorial overlay with its start and
// finish steps, the 3D home scene and the home talk scene (empty), the stage's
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

// The tutorial's overlay: a start step that points at the footer's gacha tab (the player taps
// the tab itself), and a finish step whose button enters the new-user scene for the account.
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

// Loads and plays nothing; records what the home frame asked of it.
class StandInHomeAdventure final : public IOutGameHomeAdventure {
public:
    int stops = 0, destroys = 0;
    std::vector<uint32_t> loaded;
    std::vector<uint32_t> played;
    void Init(Engine::SceneObject*, Engine::SceneObject*) override {}
    Engine::Task<void> LoadResource(std::vector<uint32_t> ids) override {
        for (uint32_t id : ids) loaded.push_back(id);
        return Engine::CompletedTask();
    }
    bool IsPlay() const override { return false; }
    void Play(uint32_t adventureId, bool) override { played.push_back(adventureId); }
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
    OutGameTutorialOverlay* AddTutorialOverlay(Engine::SceneObject* node) override;
    OutGameHome3dScene* AddHome3dScene(Engine::SceneObject* locator) override;
};

class StandInScreenFactory final : public IOutGameScreenFactory {
public:
    std::shared_ptr<OutGameUIBaseWindowPresenter> CreateScreen(std::string_view name) override;
};

// Gives the world each of the out-game's ports it has no provider of yet, and registers the
// stand-ins' templates.
void ProvideOutGameStandIns(Engine::World& world);

}  // namespace Ovani::OutGame
