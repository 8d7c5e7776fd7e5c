/*
 * Puts working substitutes behind the out-game's ports, so the window system can run on the
 * table-driven screens. ProvideOutGameStandIns is the way in: it fills the ports the world has no
 * provider for and registers the templates the resulting windows load. The factories then turn
 * frame types and screen names into presenters, the home frame being a real one. The tutorial
 * overlay builds both of its steps hidden in Initialize, and the later calls switch which of them
 * is active; every call is also logged by name.
 */
#include "outgame/standin/OutGameStandInParts.h"

#include <string>

#include "app/newuser/InitializeUserScene.h"
#include "app/ui/UiKit.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Controls.h"
#include "outgame/home/HomeBgScenes.h"
#include "outgame/home/OutGameHomeAdventurePort.h"
#include "outgame/home/OutGameHomeTalkContent.h"
#include "outgame/home/OutGameUIHomeFrameWindowPresenter.h"
#include "outgame/home/OutGameUIHomeTemplates.h"
#include "outgame/standin/OutGameStandInScreens.h"
#include "outgame/window/OutGameResourceLoader.h"
#include "outgame/window/OutGameUIFrameWindow.h"
#include "outgame/window/OutGameUIManager.h"

namespace Ovani::OutGame {

namespace N = StandInNames;

void StandInTutorialOverlay::Initialize() {
    calls.push_back("Initialize");
    Engine::SceneObject* node = sceneObject();
    // An empty onClick selects the hint form, a plain label; otherwise the step gets a button and
    // its dimmer is left to take taps.
    auto make = [&](const char* name, const char* label, std::function<void()> onClick) {
        Engine::SceneObject* step = Ui::Node(node, std::string(name) + "Step");
        Engine::Image* dimmer = Ui::Picture(step, "Dimmer", Ui::Fill(), Engine::Color(0, 0, 0, 0.4f));
        if (!onClick) {
            // A hint only: the bars below stay tappable through it.
            dimmer->raycastTarget = false;
            Ui::Label(step, name, label, Ui::Box({0, -300}, {900, 130}), Ui::Centred(40));
        } else {
            auto* button = Ui::Button<Engine::Button>(step, name, label, Ui::Box({0, -300}, {700, 130}), Ui::Centred(40));
            if (auto* face = button->sceneObject()->GetComponent<Engine::Image>()) face->set_color(Engine::Color(0.9f, 0.5f, 0.2f, 1));
            button->onClick.AddListener(std::move(onClick));
        }
        step->SetActive(false);
        return Engine::Ref<Engine::SceneObject>(step);
    };
    start_ = make(N::TutorialStartHint, "下のガチャをタップしよう", {});
    // The listener holds a plain pointer to the overlay, and its button sits under the overlay's
    // own node. The steps are hidden before the scene change is asked for.
    finish_ = make(N::TutorialFinishButton, "チュートリアル完了", [this] {
        Hide();
        NewUser::InitializeUserScene::ChangeScene();
    });
}

// The name is both logged and compared, so "ShowTutorialStart" turns the start step on and the
// finish step off in one call. Before Initialize the refs are empty and the call is merely logged.
void StandInTutorialOverlay::Show(const char* step) {
    calls.push_back(step);
    if (start_) start_->SetActive(std::string(step) == "ShowTutorialStart");
    if (finish_) finish_->SetActive(std::string(step) == "ShowTutorialFinish");
}

void StandInTutorialOverlay::Hide() {
    calls.push_back("Hide");
    if (start_) start_->SetActive(false);
    if (finish_) finish_->SetActive(false);
}

void StandInTutorialOverlay::ShowTutorialStart() { Show("ShowTutorialStart"); }
void StandInTutorialOverlay::ShowTutorialFinish() { Show("ShowTutorialFinish"); }

// signedUp matters for the gacha tab alone: false gives the "TutorialGacha" frame, true the
// ordinary one. A value outside the switch yields null.
std::shared_ptr<OutGameUIFrameWindowPresenter> StandInFrameFactory::CreateFrame(OutGameUIFrameType type, bool signedUp) {
    switch (type) {
        case OutGameUIFrameType::Home: return std::make_shared<OutGameUIHomeFrameWindowPresenter>();
        case OutGameUIFrameType::Card: return CreateStandInFrame("Card");
        case OutGameUIFrameType::Story: return CreateStandInFrame("StoryMap");
        case OutGameUIFrameType::Gacha: return CreateStandInFrame(signedUp ? "Gacha" : "TutorialGacha");
        case OutGameUIFrameType::Shop: return CreateStandInFrame("Shop");
    }
    return nullptr;
}

OutGameTutorialOverlay* StandInFrameFactory::AddTutorialOverlay(Engine::SceneObject* node) {
    return node ? node->AddComponent<StandInTutorialOverlay>() : nullptr;
}

OutGameHome3dScene* StandInFrameFactory::AddHome3dScene(Engine::SceneObject* locator) {
    return AddHomeBgScene(locator);
}

std::shared_ptr<OutGameUIBaseWindowPresenter> StandInScreenFactory::CreateScreen(std::string_view name) {
    return CreateStandInScreen(name);
}

namespace {
template <class Port, class Impl>
void ProvideIfAbsent(Engine::World& world) {
    // A provider that is already there wins, so a real part provided earlier is kept and a second
    // call replaces nothing.
    if (!world.FindOptional<Port>()) world.Provide<Port>(std::make_shared<Impl>());
}
}  // namespace

void ProvideOutGameStandIns(Engine::World& world) {
    ProvideIfAbsent<IOutGameFrameFactory, StandInFrameFactory>(world);
    ProvideIfAbsent<IOutGameScreenFactory, StandInScreenFactory>(world);
    ProvideIfAbsent<IOutGameHomeAdventure, OutGameHomeAdventurePort>(world);
    ProvideIfAbsent<IStageTempoAnimation, StandInStageTempoAnimation>(world);
    RegisterStandInTemplates(world.Get<Engine::Templates>());
    // The home frame the factory hands out is the real one; its templates come with it.
    RegisterHomeTemplates(world.Get<Engine::Templates>());
    // So are the talk scenes and the home 3D scene, with their content's factory and templates.
    RegisterHomeTalkContent(world);
}

}  // namespace Ovani::OutGame
