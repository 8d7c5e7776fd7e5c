#pragma once
// The out-game's parts until their screens are built: the tutorial overlay with its start and
// finish steps, the stage's tempo animations (a recorder), and the frame and screen factories
// that hand out the stand-in table's screens (the 3D home scene and the talk scenes' port are
// the home folder's own).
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
