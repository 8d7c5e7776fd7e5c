// The always-present services together on a headless root, driven the way a player would: the
// asset service, the system dialogs, the back key, the loading windows and the scene transitions.
#include <string>
#include <vector>

#include "app/ports/OutGameScene.h"
#include "app/scene/TransitionManager.h"
#include "app/system/loading/LoadingRootTemplate.h"
#include "app/system/loading/LoadingWindowManager.h"
#include "app/system/loading/SpriteAsset.h"
#include "system/SystemUiFixture.h"

namespace {

using Ovani::SceneID;
using ActionType = Ovani::BackKeyActionManager::ActionType;

// A screen of a scene that notes what the player saw when it went.
class FakeScreen : public Engine::Component {
public:
    std::function<void()> onGone;
    void OnDestroy() override {
        if (onGone) onGone();
    }
};

// The out-game UI manager of the fake out-game screen: notes whether the tips were up when it went.
class FakeOutGame : public Ovani::IOutGameScene {
public:
    explicit FakeOutGame(std::function<void()> onDispose) : onDispose_(std::move(onDispose)) {}
    bool DisposeUI() override {
        onDispose_();
        return true;
    }

private:
    std::function<void()> onDispose_;
};

class ServicesEndToEndTest : public system_ui_test::SystemUiTest {
protected:
    void SetUp() override {
        Ovani::RegisterSpriteAssets(world_.Get<Engine::DataAssetFactories>());
        Ovani::LoadingRootTemplate::Register(Engine::Templates::Current());
        StartManager();
        StartBackKey();
        StartDialogs();

        auto* host = Engine::SceneObject::Create("LoadingWindowManager");
        auto* list = host->AddComponent<Ovani::AssetSystem::AssetInstanceController>(
            std::vector<Ovani::AssetSystem::InstanceParameter>{
                {"loading_root", host, Engine::AssetReference("loading-root")}});
        loading = host->AddComponent<Ovani::LoadingWindowManager>();
        loading->assetInstanceCtrl = list;
        Ovani::SystemUiTemplates::LinkLoadingWindows(*loading);
        Engine::DontDestroyOnLoad(host);
        ASSERT_TRUE(StepUntil([&] { return loading->IsInitialized(); }));

        transitions = Ovani::TransitionManager::Create(scene());
        world_.Provide<Ovani::IOutGameScene>(
            std::make_shared<FakeOutGame>([this] { tipsUpWhenOutGameWent = TipsUp(); }));
        auto& scenes = world_.Get<Engine::SceneManager>();
        scenes.RegisterScene("TitleScene", [this](Engine::Scene& s) {
            s.CreateObject("TitleScreen")->AddComponent<FakeScreen>()->onGone = [this] {
                tipsUpWhenTitleWent = TipsUp();
            };
        });
        scenes.RegisterScene("OutGameUIScene", [](Engine::Scene& s) { s.CreateObject("OutGameScreen"); });
        scenes.RegisterScene("InitializeUserScene", [](Engine::Scene& s) { s.CreateObject("NewUserScreen"); });
    }

    bool TipsUp() { return ui.IsVisible(loading->loadingRoot()->TipsCanvasGroup()->sceneObject()); }

    Ovani::LoadingWindowManager* loading = nullptr;
    Ovani::TransitionManager* transitions = nullptr;
    bool tipsUpWhenTitleWent = false;
    bool tipsUpWhenOutGameWent = false;
};

TEST_F(ServicesEndToEndTest, DialogBackKeyAndTransitionsWorkTogether) {
    // A two-button dialog: the back key while it opens only shows the hint.
    std::vector<std::string> answers;
    Ovani::SystemTwoButtonDialogController* dialog = nullptr;
    dialog = dialogs->CreateOkCancelDialog("確認", "続けますか？", [&] { answers.push_back("ok"); }, [&] {
        const bool closed = dialog->canvasGroup->alpha() == 0.0f && dialogs->twoButtonCacheCount() == 2u;
        answers.push_back(closed ? "cancel after close" : "cancel before close");
    });
    ASSERT_NE(ui.FindByText("続けますか？"), nullptr);
    ui.BackKey();
    EXPECT_TRUE(BalloonPlaying());
    EXPECT_TRUE(answers.empty());

    // Once open it answers Cancel, after the closing clip.
    ASSERT_TRUE(UntilOpen(dialog));
    ui.BackKey();
    EXPECT_FALSE(BalloonPlaying());
    ASSERT_TRUE(ui.RunUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<std::string>{"cancel after close"});
    EXPECT_FALSE(dialogs->screenGuard->enabled());

    // Two transitions in one frame: the second is refused.
    EXPECT_TRUE(transitions->TransitionScene(SceneID::TitleScene));
    EXPECT_FALSE(transitions->TransitionOutGameScene());
    ASSERT_TRUE(ui.RunUntil([&] { return !transitions->During(); }));
    EXPECT_EQ(transitions->CurrentSceneID(), SceneID::TitleScene);
    EXPECT_EQ(backKey->invalidCount(), 0) << "no back-key disable remains";
    EXPECT_NE(ui.FindByName("TitleScreen"), nullptr);
    // The dialogs and the back-key root live on across single-mode loads.
    auto* notice = dialogs->CreateOkDialog("お知らせ", "タイトルです", nullptr);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(dialogs->createdOneButtonCount(), 2u);
    ASSERT_TRUE(UntilOpen(notice));
    dialogs->HideDialog(notice, false).Forget();
    EXPECT_NE(backKey->backKeyRoot(), nullptr);

    // To the out-game: the tips screen is up before the title screen goes, and stays up (with the
    // back key blocked) until the out-game has opened.
    backKey->SetBackKeyAction(ActionType::ApplicationClose);
    ASSERT_TRUE(transitions->TransitionOutGameScene());
    EXPECT_EQ(backKey->actionType(), ActionType::ReturnTitle);
    ASSERT_TRUE(ui.RunUntil([&] { return !transitions->During(); }));
    EXPECT_TRUE(tipsUpWhenTitleWent);
    EXPECT_EQ(transitions->CurrentSceneID(), SceneID::OutGameUIScene);
    EXPECT_EQ(ui.FindByName("TitleScreen"), nullptr);
    EXPECT_NE(ui.FindByName("OutGameScreen"), nullptr);
    EXPECT_TRUE(TipsUp());
    ui.BackKey();
    EXPECT_TRUE(BalloonPlaying()) << "the transition's block holds until the out-game lifts it";
    EXPECT_FALSE(backKey->backKeyRoot()->ReturnTitleDialog()->IsShow());

    // The out-game's opening ends: it takes the tips down and gives the back key back.
    auto fadeIn = loading->TipsTransitionFadeIn();
    ASSERT_TRUE(ui.RunUntil([&] { return fadeIn.IsCompleted(); }));
    backKey->RemoveInvalid();
    EXPECT_FALSE(TipsUp());
    ui.BackKey();
    EXPECT_TRUE(backKey->backKeyRoot()->ReturnTitleDialog()->IsShow()) << "now the out-game's policy answers";
    ASSERT_TRUE(UntilOpen(backKey->backKeyRoot()->ReturnTitleDialog()));
    ui.BackKey();
    ASSERT_TRUE(UntilClosed(backKey->backKeyRoot()->ReturnTitleDialog()));

    // Leaving the out-game: the tips screen comes before the fake out-game screen goes.
    ASSERT_TRUE(transitions->TransitionInitializeUserScene());
    ASSERT_TRUE(ui.RunUntil([&] { return !transitions->During(); }));
    EXPECT_TRUE(tipsUpWhenOutGameWent);
    EXPECT_EQ(transitions->CurrentSceneID(), SceneID::InitializeUserScene);
}

}  // namespace
