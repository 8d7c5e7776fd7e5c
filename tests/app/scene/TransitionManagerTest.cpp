/*
 * Drives scene changes against fake ports and checks the order of the side effects. The fixture
 * registers small scenes, creates the manager, then provides ports that write each notable call as
 * a string into one shared vector. A test makes a request, steps frames until the manager is idle,
 * and compares that vector, the back key state and the load counts. What is torn down depends on
 * the scene being left, so the order of requests inside a test matters.
 */
#include "app/scene/TransitionManager.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "app/ports/BattleScene.h"
#include "app/ports/BattleCardAssets.h"
#include "app/ports/IconServices.h"
#include "app/ports/OutGameScene.h"
#include "app/ports/RoomConnection.h"
#include "app/scene/SceneID.h"
#include "engine/core/Debug.h"
#include "engine/loop/FrameClock.h"
#include "../system/SystemUiFixture.h"

namespace {

using Ovani::SceneID;
using Ovani::TransitionManager;
using ActionType = Ovani::BackKeyActionManager::ActionType;

// The room, the battle and the icon services as the transitions reach them.
class RecordingPorts : public Ovani::IRoomConnection, public Ovani::IBattleScene, public Ovani::IIconServices,
                       public Ovani::IBattleCardAssets {
public:
    // Both members refer to fixture fields, so every port writes into the same list in call order,
    // and a test can flip the flag after the port has been provided.
    std::vector<std::string>& calls;
    bool& battleUIExists;
    RecordingPorts(std::vector<std::string>& c, bool& battle) : calls(c), battleUIExists(battle) {}

    void BeginLoading() override { calls.push_back("network loading"); }
    void Disconnect() override { calls.push_back("network disconnect"); }
    void RaiseExitFlag() override { calls.push_back("battle exit flag"); }
    bool DisposeUI() override {
        calls.push_back("dispose in-game UI");
        // The answer steers the manager: with false it skips unloading the card illustrations,
        // while the remaining battle teardown still runs.
        return battleUIExists;
    }
    void UnloadCardResources() override { calls.push_back("unload card resources"); }
    void TearDownDirector() override { calls.push_back("director teardown"); }
    // Completes without suspending and records nothing, so the expected lists neither show nor
    // rule out a call to it. The same goes for the other stubs here that leave the list alone.
    Engine::Task<bool> CreateFactories() override { co_return true; }
    Engine::Task<void> CreateStampService() override { co_return; }
    void DestroyCardIcon() override {}
    void DestroyItemIcon() override {}
    void DestroyIconSpriteLoader() override {}
    void DestroyStampManager() override {}
    Engine::Task<void> CreateCardIllustService() override { co_return; }
    void UnloadCardIllusts() override { calls.push_back("unload card illusts"); }
    void UnloadCardIconSprites() override { calls.push_back("unload card icon sprites"); }
    void UnloadComboActionIcons() override { calls.push_back("unload combo icons"); }
};

class OutGameUI : public Ovani::IOutGameScene {
public:
    OutGameUI(std::vector<std::string>& c, bool& exists) : calls(c), outGameUIExists(exists) {}
    bool DisposeUI() override {
        calls.push_back("dispose out-game UI");
        // With false, the card illustrations are not unloaded when the out-game scene is left.
        return outGameUIExists;
    }
    std::vector<std::string>& calls;
    bool& outGameUIExists;
};

class TransitionTest : public system_ui_test::SystemUiTest {
protected:
    void SetUp() override {
        StartManager();
        StartBackKey();
        // ResultScene is deliberately absent from this list: the failure test requests it to get a
        // load that cannot succeed. Registering it here would break that test.
        for (SceneID id : {SceneID::TitleScene, SceneID::GameSceneRoot, SceneID::OutGameUIScene,
                           SceneID::InitializeUserScene, SceneID::RebootScene}) {
            const std::string name(Ovani::SceneName(id));
            // The name is captured by value because the loop's string is gone when the loader
            // runs. Each load leaves an object to look up, for example "TitleSceneRoot", and
            // raises that scene's count, which tells a reload from a request that did nothing.
            world_.Get<Engine::SceneManager>().RegisterScene(name, [this, name](Engine::Scene& s) {
                s.CreateObject(name + "Root");
                ++loads[name];
            });
        }
        // Created before the ports are provided below, so the manager has to look them up later
        // than its own creation.
        transitions = Ovani::TransitionManager::Create(scene());
        // One object stands behind four interfaces, which keeps room, battle and icon calls in a
        // single sequence.
        auto ports = std::make_shared<RecordingPorts>(calls, battleUIExists);
        world_.Provide<Ovani::IRoomConnection>(ports);
        world_.Provide<Ovani::IBattleScene>(ports);
        world_.Provide<Ovani::IOutGameScene>(std::make_shared<OutGameUI>(calls, outGameUIExists));
        world_.Provide<Ovani::IIconServices>(ports);
        world_.Provide<Ovani::IBattleCardAssets>(ports);
        // Taken by reference, so the assignments below change the manager's own hooks and not a
        // copy.
        auto& h = transitions->loadingScreens();
        h.showOutToIn = [this]() -> Engine::Task<void> {
            calls.push_back("battle loading screen");
            // Waiting one frame makes the hook really suspend, so the transition is spread over
            // frames as it would be with a visible screen.
            auto frame = Engine::NextFrame();
            co_await frame;
        };
        h.tipsTransitionFadeOut = [this]() -> Engine::Task<void> {
            calls.push_back("tips fade-out");
            auto frame = Engine::NextFrame();
            co_await frame;
        };
    }
    // Runs a request to its end.
    bool Settle() { return StepUntil([&] { return !transitions->During(); }); }
    // Picks the request that belongs to the target; scenes without one of their own take the plain
    // TransitionScene, which shows no loading screen.
    bool Go(SceneID to) {
        const bool accepted = to == SceneID::GameSceneRoot       ? transitions->TransitionInGameScene()
                              : to == SceneID::OutGameUIScene     ? transitions->TransitionOutGameScene()
                              : to == SceneID::InitializeUserScene ? transitions->TransitionInitializeUserScene()
                                                                   : transitions->TransitionScene(to);
        // A refused request returns false at once without stepping. True means only that the
        // manager became idle: a failed load ends that way too, so check CurrentSceneID when the
        // arrival matters.
        return accepted && Settle();
    }

    TransitionManager* transitions = nullptr;
    std::vector<std::string> calls;
    // Reading a scene that was never loaded inserts a zero, so a test can compare with 0 directly.
    std::map<std::string, int> loads;
    bool battleUIExists = true;
    bool outGameUIExists = true;
};

TEST_F(TransitionTest, SceneNamesAreTheMemberNames) {
    EXPECT_EQ(Ovani::SceneName(SceneID::RootScene), "RootScene");
    EXPECT_EQ(Ovani::SceneName(SceneID::GameScene_UI), "GameScene_UI");
    EXPECT_EQ(Ovani::SceneName(SceneID::RebootScene), "RebootScene");
    EXPECT_EQ(static_cast<int>(SceneID::OutGameUIScene), 13);
    // A number without a scene gives an empty name, while the reverse lookup of an unknown name
    // gives nullopt.
    EXPECT_EQ(Ovani::SceneName(static_cast<SceneID>(17)), "");
    EXPECT_EQ(Ovani::SceneIDFromName("InitializeUserScene"), SceneID::InitializeUserScene);
    EXPECT_EQ(Ovani::SceneIDFromName("Nowhere"), std::nullopt);
}

TEST_F(TransitionTest, OneTransitionAtATimeAndARefusedRequestChangesNothing) {
    EXPECT_EQ(transitions->CurrentSceneID(), SceneID::RootScene);
    ASSERT_TRUE(transitions->TransitionScene(SceneID::TitleScene));
    // Serves as a marker. An accepted out-game request would set ReturnTitle and an in-game one
    // None, so finding ApplicationClose afterwards shows that the refusals came before any policy
    // was touched.
    backKey->SetBackKeyAction(ActionType::ApplicationClose);
    EXPECT_FALSE(transitions->TransitionOutGameScene());
    EXPECT_FALSE(transitions->TransitionInGameScene());
    EXPECT_FALSE(transitions->TransitionInitializeUserScene());
    EXPECT_FALSE(transitions->TransitionScene(SceneID::RebootScene));
    EXPECT_TRUE(calls.empty()) << "no disconnect, no exit flag";
    EXPECT_EQ(backKey->actionType(), ActionType::ApplicationClose);

    EXPECT_TRUE(transitions->During());
    EXPECT_EQ(transitions->CurrentSceneID(), SceneID::RootScene) << "the previous scene until the load ends";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(transitions->CurrentSceneID(), SceneID::TitleScene);
    EXPECT_EQ(loads["TitleScene"], 1);
    EXPECT_EQ(loads["RebootScene"], 0);
    EXPECT_NE(Engine::SceneObject::Find("TitleSceneRoot"), nullptr);
    EXPECT_NE(Engine::SceneObject::Find("TransitionManager"), nullptr) << "the manager survives single loads";

    // The current scene can be requested again: it is loaded anew.
    ASSERT_TRUE(Go(SceneID::TitleScene));
    EXPECT_EQ(loads["TitleScene"], 2);
}

TEST_F(TransitionTest, EachKindOfTransitionSetsItsPolicyAndLoadingScreen) {
    // Time is stopped first so that the 1.0 expected after the change can only come from the
    // transition, which must also finish while the scale is zero.
    Engine::Time::set_timeScale(0.0f);
    ASSERT_TRUE(transitions->TransitionInGameScene());
    EXPECT_EQ(backKey->actionType(), ActionType::None);
    EXPECT_EQ(backKey->invalidCount(), 1) << "the block is added after the policy's reset";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"network loading", "battle loading screen"}));
    EXPECT_EQ(backKey->invalidCount(), 1) << "the battle lifts the block when its opening is over";

    calls.clear();
    // Read when the battle scene is left by the next request, not when the battle was entered.
    battleUIExists = false;
    // The exit flag and the disconnect come before the fade-out, and the teardown follows it, so
    // the old screen is dismantled only once it has been faded.
    ASSERT_TRUE(Go(SceneID::OutGameUIScene));
    EXPECT_EQ(backKey->actionType(), ActionType::ReturnTitle);
    EXPECT_EQ(calls, (std::vector<std::string>{"battle exit flag", "network disconnect", "tips fade-out",
                                               "dispose in-game UI", "unload card resources", "unload combo icons",
                                               "director teardown"}))
        << "without a battle screen there are no illustrations to unload, the rest still goes";
    // The battle change left one block. The policy's reset takes it to 0 and the new block back to
    // 1; a block added without the reset would read 2.
    EXPECT_EQ(backKey->invalidCount(), 1);

    calls.clear();
    // Now the out-game scene is the one being left, so its own UI is disposed and the card icon
    // sprites go as well.
    ASSERT_TRUE(Go(SceneID::InitializeUserScene));
    EXPECT_EQ(calls, (std::vector<std::string>{"network disconnect", "tips fade-out", "dispose out-game UI",
                                               "unload card illusts", "unload card icon sprites",
                                               "unload combo icons"}));
    EXPECT_EQ(backKey->actionType(), ActionType::ReturnTitle) << "this change sets no policy";

    calls.clear();
    backKey->AddInvalid();  // another screen's
    ASSERT_TRUE(Go(SceneID::TitleScene));
    EXPECT_TRUE(calls.empty()) << "leaving the new-user scene tears nothing down";
    EXPECT_EQ(backKey->invalidCount(), 0) << "a change without loading screen clears every block";
}

TEST_F(TransitionTest, LeavingTheBattleWithItsScreen) {
    ASSERT_TRUE(Go(SceneID::GameSceneRoot));
    calls.clear();
    // A plain change out of the battle tears down the same things but raises no exit flag, does
    // not disconnect and shows no tips.
    ASSERT_TRUE(Go(SceneID::RebootScene));
    EXPECT_EQ(calls, (std::vector<std::string>{"dispose in-game UI", "unload card illusts", "unload card resources",
                                               "unload combo icons", "director teardown"}));
    calls.clear();
    // The list is not cleared between the next two requests, so the final count covers both
    // entering and leaving the out-game scene.
    outGameUIExists = false;
    ASSERT_TRUE(Go(SceneID::OutGameUIScene));
    ASSERT_TRUE(Go(SceneID::TitleScene));
    EXPECT_EQ(calls.back(), "unload combo icons");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "unload card illusts"), 0);
}

TEST_F(TransitionTest, AFailureInsideTheLoadIsLoggedAndLaterRequestsAreAccepted) {
    std::vector<std::string> errors;
    // The handler refers to the local vector, so it has to be removed before that vector goes. The
    // message arrives as a view and is copied into a string to be kept.
    Engine::Debug::SetHandler([&](Engine::LogType type, std::string_view m) {
        if (type >= Engine::LogType::Error) errors.emplace_back(m);
    });
    // Throws after a suspension, so the exception surfaces inside the running transition and not
    // in the request call, which still returns true.
    transitions->loadingScreens().tipsTransitionFadeOut = []() -> Engine::Task<void> {
        auto frame = Engine::NextFrame();
        co_await frame;
        throw std::runtime_error("tips broke");
    };
    ASSERT_TRUE(transitions->TransitionOutGameScene());
    ASSERT_TRUE(Settle());
    // The fade-out comes before the load, so its failure leaves the previous scene current and the
    // new one never loaded.
    EXPECT_EQ(transitions->CurrentSceneID(), SceneID::RootScene);
    EXPECT_EQ(loads["OutGameUIScene"], 0);

    // A scene that cannot be loaded is a failure as well, not a change of scene.
    world_.Get<Engine::SceneManager>();
    // The request is accepted because the missing scene shows only when the load is tried.
    ASSERT_TRUE(transitions->TransitionScene(SceneID::ResultScene));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(transitions->CurrentSceneID(), SceneID::RootScene);
    Engine::Debug::SetHandler(nullptr);
    // A lower bound, one error for each failed change; further error messages do not upset the
    // test.
    ASSERT_GE(errors.size(), 2u);
    bool mentionsTips = false;
    // Searches for the text inside each message, since the log line may hold more than the
    // exception's own words.
    for (const auto& e : errors) mentionsTips = mentionsTips || e.find("tips broke") != std::string::npos;
    EXPECT_TRUE(mentionsTips);

    EXPECT_TRUE(Go(SceneID::TitleScene));
    EXPECT_EQ(transitions->CurrentSceneID(), SceneID::TitleScene);
}

}  // namespace
