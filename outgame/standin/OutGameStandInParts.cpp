#include "outgame/standin/OutGameStandInParts.h"

#include <string>

#include "app/newuser/InitializeUserScene.h"
#include "app/ui/UiKit.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Controls.h"
#include "outgame/standin/OutGameStandInScreens.h"
#include "outgame/window/OutGameResourceLoader.h"
#include "outgame/window/OutGameUIFrameWindow.h"
#include "outgame/window/OutGameUIManager.h"

namespace Ovani::OutGame {

namespace N = StandInNames;

namespace {

constexpr const char* kHeaderTemplate = "outgame/standin/HeaderView";
constexpr const char* kFooterTemplate = "outgame/standin/FooterView";

// Loads a bar's view template under root; a missing template is an error naming the key.
Engine::Task<Engine::SceneObject*> LoadBar(OutGameResourceID key, Engine::SceneObject* root) {
    auto* loader = OutGameResourceLoader::Instance();
    if (!loader) throw std::runtime_error("no out-game resource loader");
    Engine::Task<Engine::SceneObject*> load = loader->LoadResourceShowLoading(key);
    Engine::SceneObject* made = co_await load;
    if (!made) throw std::runtime_error(DescribeResource(key) + " yielded nothing");
    if (root) made->SetParent(root, false);
    co_return made;
}

void RegisterBarTemplates(Engine::Templates& templates) {
    templates.Register(kHeaderTemplate, [](Engine::Scene& scene) {
        Engine::SceneObject* root = Engine::SceneObject::CreateUI(scene, "OutGameUIHeaderView");
        Ui::Place(*root, Ui::Fill());
        Ui::Picture(root, "Bar", Ui::Fill(), Engine::Color(0.15f, 0.2f, 0.35f, 1));
        Ui::Label(root, "PlayerName", "ボール  Lv.1", Ui::Box({-200, 0}, {500, 80}), Ui::Centred(36));
        return root;
    });
    templates.Register(kFooterTemplate, [](Engine::Scene& scene) {
        Engine::SceneObject* root = Engine::SceneObject::CreateUI(scene, "OutGameUIFooterView");
        Ui::Place(*root, Ui::Fill());
        Ui::Picture(root, "Bar", Ui::Fill(), Engine::Color(0.15f, 0.2f, 0.35f, 1));
        const char* tabs[] = {"ホーム", "カード", "ストーリー", "ガチャ", "ショップ"};
        for (int i = 0; i < 5; ++i) {
            Ui::Label(root, "Tab" + std::to_string(i), tabs[i], Ui::Box({-430.0f + 215.0f * static_cast<float>(i), 0}, {200, 80}),
                      Ui::Centred(30));
        }
        auto* back = Ui::Button<Engine::Button>(root, N::FooterBackButton, "戻る", Ui::Box({-430, 150}, {180, 90}), Ui::Centred(32));
        if (auto* face = back->sceneObject()->GetComponent<Engine::Image>()) face->set_color(Engine::Color(0.25f, 0.45f, 0.8f, 1));
        back->sceneObject()->SetActive(false);
        return root;
    });
}

}  // namespace

Engine::Task<void> StandInHeaderPresenter::LoadView(Engine::SceneObject* root) {
    calls.push_back("LoadView");
    Engine::Task<Engine::SceneObject*> load = LoadBar(OutGameResourceID::OutGameUIHeaderView, root);
    co_await load;
}

void StandInHeaderPresenter::AddLock(OutGameUIHeaderFooterLockFlag flag) {
    locks |= static_cast<int>(flag);
    calls.push_back("AddLock" + std::to_string(static_cast<int>(flag)));
}

void StandInHeaderPresenter::RemoveLock(OutGameUIHeaderFooterLockFlag flag) {
    locks &= ~static_cast<int>(flag);
    calls.push_back("RemoveLock" + std::to_string(static_cast<int>(flag)));
}

Engine::Task<void> StandInFooterPresenter::LoadView(Engine::SceneObject* root) {
    calls.push_back("LoadView");
    Engine::Task<Engine::SceneObject*> load = LoadBar(OutGameResourceID::OutGameUIFooterView, root);
    Engine::SceneObject* view = co_await load;
    if (Engine::SceneObject* back = view->FindChild(N::FooterBackButton)) {
        backButton_ = Engine::Ref<Engine::SceneObject>(back);
        if (auto* button = back->GetComponent<Engine::Button>()) button->onClick.AddListener([this] { PressBack(); });
    }
}

void StandInFooterPresenter::SetBackButtonActive(bool active) {
    backButtonActive = active;
    if (backButton_) backButton_->SetActive(active);
}

void StandInFooterPresenter::ChangeSelectFrame(OutGameUIFrameType frame) {
    selected = frame;
    calls.push_back("Select" + std::to_string(static_cast<int>(frame)));
}

void StandInFooterPresenter::AddLock(OutGameUIHeaderFooterLockFlag flag) {
    locks |= static_cast<int>(flag);
    calls.push_back("AddLock" + std::to_string(static_cast<int>(flag)));
}

void StandInFooterPresenter::RemoveLock(OutGameUIHeaderFooterLockFlag flag) {
    locks &= ~static_cast<int>(flag);
    calls.push_back("RemoveLock" + std::to_string(static_cast<int>(flag)));
}

void StandInTutorialOverlay::Initialize() {
    calls.push_back("Initialize");
    Engine::SceneObject* node = sceneObject();
    auto make = [&](const char* name, const char* label, std::function<void()> onClick) {
        Engine::SceneObject* step = Ui::Node(node, std::string(name) + "Step");
        Ui::Picture(step, "Dimmer", Ui::Fill(), Engine::Color(0, 0, 0, 0.4f));
        auto* button = Ui::Button<Engine::Button>(step, name, label, Ui::Box({0, -300}, {700, 130}), Ui::Centred(40));
        if (auto* face = button->sceneObject()->GetComponent<Engine::Image>()) face->set_color(Engine::Color(0.9f, 0.5f, 0.2f, 1));
        button->onClick.AddListener(std::move(onClick));
        step->SetActive(false);
        return Engine::Ref<Engine::SceneObject>(step);
    };
    start_ = make(N::TutorialStartButton, "ガチャを引いてみよう", [] {
        if (auto* manager = OutGameUIManager::Instance()) {
            manager->ChangeFrame(OutGameUIFrameType::Gacha, false, LoadType::None).Forget("[OutGame] ");
        }
    });
    finish_ = make(N::TutorialFinishButton, "チュートリアル完了", [this] {
        Hide();
        NewUser::InitializeUserScene::ChangeScene();
    });
}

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

std::shared_ptr<OutGameUIFrameWindowPresenter> StandInFrameFactory::CreateFrame(OutGameUIFrameType type, bool signedUp) {
    switch (type) {
        case OutGameUIFrameType::Home: return CreateStandInFrame("Home");
        case OutGameUIFrameType::Card: return CreateStandInFrame("Card");
        case OutGameUIFrameType::Story: return CreateStandInFrame("StoryMap");
        case OutGameUIFrameType::Gacha: return CreateStandInFrame(signedUp ? "Gacha" : "TutorialGacha");
        case OutGameUIFrameType::Shop: return CreateStandInFrame("Shop");
    }
    return nullptr;
}

std::shared_ptr<IOutGameHeaderPresenter> StandInFrameFactory::CreateHeader() {
    header = std::make_shared<StandInHeaderPresenter>();
    return header;
}

std::shared_ptr<IOutGameFooterPresenter> StandInFrameFactory::CreateFooter() {
    footer = std::make_shared<StandInFooterPresenter>();
    return footer;
}

OutGameTutorialOverlay* StandInFrameFactory::AddTutorialOverlay(Engine::SceneObject* node) {
    return node ? node->AddComponent<StandInTutorialOverlay>() : nullptr;
}

OutGameHome3dScene* StandInFrameFactory::AddHome3dScene(Engine::SceneObject* locator) {
    return locator ? locator->AddComponent<StandInHome3dScene>() : nullptr;
}

std::shared_ptr<OutGameUIBaseWindowPresenter> StandInScreenFactory::CreateScreen(std::string_view name) {
    return CreateStandInScreen(name);
}

namespace {
template <class Port, class Impl>
void ProvideIfAbsent(Engine::World& world) {
    if (!world.FindOptional<Port>()) world.Provide<Port>(std::make_shared<Impl>());
}
}  // namespace

void ProvideOutGameStandIns(Engine::World& world) {
    ProvideIfAbsent<IOutGameFrameFactory, StandInFrameFactory>(world);
    ProvideIfAbsent<IOutGameScreenFactory, StandInScreenFactory>(world);
    ProvideIfAbsent<IOutGameHomeAdventure, StandInHomeAdventure>(world);
    ProvideIfAbsent<IStageTempoAnimation, StandInStageTempoAnimation>(world);
    RegisterStandInTemplates(world.Get<Engine::Templates>());
    RegisterBarTemplates(world.Get<Engine::Templates>());
}

}  // namespace Ovani::OutGame
