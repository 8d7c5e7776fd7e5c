// The battle's scenes loaded from the quest data: the root's progress step by step, the battle
// scene's four steps and the objects it makes, the tutorial's own load, and every step that can
// fail ending in the failure path (error dialog and out-game) instead of a loading screen that
// never goes.
#include <gtest/gtest.h>

#include <map>

#include "app/common/CommonObject.h"
#include "assets/assetsystem/AssetInstanceController.h"
#include "battle/flow/FlowFixtures.h"
#include "battle/flow/GameSceneLoading.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/player/BattleAssets.h"
#include "engine/scene/Scene.h"

namespace {

using namespace Ovani::Battle;
using Engine::Task;

// Wraps a value the test already has as a Task, so a service the loading code awaits can be
// answered without a server.
template <class T>
Task<T> Ready(T value) {
    // co_return makes this a coroutine. The value is taken by copy and lives in the coroutine's
    // own frame, so it outlasts the caller's argument.
    co_return value;
}

// Fixture for a whole battle load: the constructor registers the scenes and stands in for the
// services, Templates() supplies the objects the battle scene makes, and LoadBattle() runs the
// load. A test changes its data between construction and LoadBattle().
class GameSceneLoadingTest : public OvaniTest::BattleAssetsTest {
protected:
    // The non-zero UserCode leads the load to fetchGameInfo; the tutorial test sets it back to 0
    // and gets the tutorial request instead.
    GameSceneLoadingTest() {
        OvaniTest::LoadFlowMaster();
        OvaniTest::SetFlowUser();
        Ovani::Utility::UserDataManager::Instance().SavedData().UserCode = 42;
        common_ = Make("CommonObject")->AddComponent<Ovani::CommonObject>();
        auto& scenes = world_.Get<Engine::SceneManager>();
        RegisterGameSceneRoot(scenes);
        RegisterGameScene(scenes);
        // uiHasInstances_ is read when the scene is built, not here, so a test can still clear it
        // after construction.
        scenes.RegisterScene(kInGameUISceneName, [this](Engine::Scene& scene) {
            if (uiHasInstances_) scene.CreateObject("InGameUI")->AddComponent<Ovani::AssetSystem::AssetInstanceController>();
        });
        auto& services = world_.Get<BattleLoadServices>();
        // game_ is read at the time of the request, so edits a test makes to it before loading are
        // what the load receives.
        services.fetchGameInfo = [this]() -> Task<std::shared_ptr<const Ovani::Api::Game::UserGameInfo>> {
            return Ready<std::shared_ptr<const Ovani::Api::Game::UserGameInfo>>(game_);
        };
        services.onLoadFailed = [this](const std::string& reason) { failures_.push_back(reason); };
        // Only these three waves have bytes. The "wave asset missing" case depends on
        // Wave/99.bytes staying out of this list.
        for (const char* wave : {"Wave/42.bytes", "Wave/43.bytes", "Wave/44.bytes"}) Bytes(wave, "AA==");
        Picture(InGameDataManager::BossInfoAddress(1000101));
    }
    // The data manager is a singleton that outlives the fixture, so it is emptied here to keep one
    // test's battle out of the next.
    ~GameSceneLoadingTest() override { InGameDataManager::Instance().Dispose(); }

    // Registers the four battle templates except those named in leaveOut, which is how a failure
    // case makes one missing. The list holds strings, so addresses are matched by content and not
    // by pointer.
    void Templates(std::vector<std::string> leaveOut = {}) {
        for (const char* address : {kGameBackGroundAddress, kGameCameraAddress, kGameManagerAddress, kEnemyPositionManagerAddress}) {
            if (std::find(leaveOut.begin(), leaveOut.end(), address) != leaveOut.end()) continue;
            // The factory runs when the load asks for the object, so made_ records the order of
            // creation, not of registration. The address is captured by value because the loop
            // variable changes.
            Template(address, [this, address](Engine::Scene& scene) {
                made_.push_back(address);
                Engine::SceneObject* object = scene.CreateObject(address);
                objects_[address] = Engine::Ref<Engine::SceneObject>(object);
                return object;
            });
        }
    }
    // Loads the root scene beside the test's own and steps until the load ends either way.
    GameSceneRoot* LoadBattle() {
        StartAssets();
        auto operation = world_.Get<Engine::SceneManager>().LoadSceneAsync("GameSceneRoot", Engine::LoadSceneMode::Additive);
        StepUntil([&] { return operation->isDone(); });
        auto* root = Engine::SceneManager::Current().GetSceneByName("GameSceneRoot");
        GameSceneRoot* component = nullptr;
        for (auto* object : root->GetRootGameObjects()) {
            if ((component = object->GetComponent<GameSceneRoot>())) break;
        }
        // A failure ends the wait too; without that, a load that never initialises would keep this
        // stepping. The caller has to check failures_ to learn which way it ended.
        StepUntil([&] { return (component && component->isInit() && GameScene::IsInit()) || !failures_.empty(); });
        return component;
    }
    const BattleLoadRecord& record() { return world_.Get<BattleLoadRecord>(); }

    Ovani::CommonObject* common_ = nullptr;
    std::shared_ptr<Ovani::Api::Game::UserGameInfo> game_ = OvaniTest::FlowGame();
    std::vector<std::string> failures_;
    bool uiHasInstances_ = true;
    std::vector<std::string> made_;
    std::map<std::string, Engine::Ref<Engine::SceneObject>> objects_;
};

TEST_F(GameSceneLoadingTest, TheRootLoadsStepByStepAndTheBattleSceneMakesItsObjects) {
    Templates();
    GameSceneRoot* root = LoadBattle();
    ASSERT_TRUE(root);
    // The message after << is evaluated only when the check fails, and then the list has a first
    // entry to read.
    EXPECT_TRUE(failures_.empty()) << failures_.front();
    EXPECT_TRUE(root->isInit());
    EXPECT_TRUE(GameScene::IsInit());
    // Nine reports are expected: 1/9, 2/9 and so on to 8/9, then 1. The vectors are compared whole
    // and exactly, so a skipped, repeated or reordered step fails as well.
    std::vector<float> expected;
    for (int i = 1; i <= 8; ++i) expected.push_back(i / 9.0f);
    expected.push_back(1.0f);
    EXPECT_EQ(record().rootProgress, expected);
    // No pools in this world: their share jumps to 1 at the end.
    EXPECT_EQ(record().poolProgress, std::vector<float>{1.0f});
    EXPECT_FLOAT_EQ(common_->LoadProgressOfGameScene, 1.0f);
    EXPECT_EQ(record().gameInfoRequests, 1);
    EXPECT_EQ(record().stageBackGrounds, 1);  // stage 10001
    EXPECT_EQ(record().illustCardIds, (std::vector<uint32_t>{9501, 9502, 9503, 9504}));
    EXPECT_TRUE(InGameDataManager::Instance().GetWaveItem(9313));
    EXPECT_EQ(made_, (std::vector<std::string>{kGameBackGroundAddress, kGameCameraAddress, kGameManagerAddress,
                                                kEnemyPositionManagerAddress}));
}

// The battle scene puts the background, formation and camera managers away as it goes; the
// director goes with its own scene.
TEST_F(GameSceneLoadingTest, TheBattleSceneTakesItsManagersWithIt) {
    Templates();
    ASSERT_TRUE(LoadBattle());
    ASSERT_TRUE(failures_.empty()) << failures_.front();
    Engine::SceneObject* battleScene = nullptr;
    if (auto* scene = Engine::SceneManager::Current().GetSceneByName(kGameSceneName)) {
        for (auto* object : scene->GetRootGameObjects()) {
            if (object->GetComponent<GameScene>()) battleScene = object;
        }
    }
    ASSERT_TRUE(battleScene);
    // Checks that the objects exist first; otherwise the null checks after the destruction would
    // also pass for objects that were never made.
    for (const char* address : {kGameBackGroundAddress, kGameCameraAddress, kEnemyPositionManagerAddress}) {
        ASSERT_TRUE(objects_[address].get()) << address;
    }
    Engine::DestroyImmediate(battleScene);
    Step(2);
    for (const char* address : {kGameBackGroundAddress, kGameCameraAddress, kEnemyPositionManagerAddress}) {
        EXPECT_FALSE(objects_[address].get()) << address;
    }
}

// Uses 9999, the last id below the limit, and expects no background, where stage 10001 in the full
// load gives one.
TEST_F(GameSceneLoadingTest, AStageBelowTenThousandHasNoBackGroundOfItsOwn) {
    Ovani::Master::QuestGroup group;
    group.Id = 90;
    group.StageId = 9999;
    auto& user = Ovani::Utility::UserDataManager::Instance();
    // Copied out before the schedule is set, so no pointer into the user data is held across that
    // call.
    Ovani::Master::Quest quest = *user.GetQuest(903);
    user.SetQuestDailySchedule({}, {group}, {quest});
    Templates();
    ASSERT_TRUE(LoadBattle());
    EXPECT_TRUE(failures_.empty());
    EXPECT_EQ(record().stageBackGrounds, 0);
}

TEST_F(GameSceneLoadingTest, TheFirstTutorialBattleAsksForItsQuestAndLoadsOneIllustration) {
    Ovani::Utility::UserDataManager::Instance().SavedData().UserCode = 0;
    auto reply = std::make_shared<Ovani::Api::Schedule::TutorialQuestsResponse>();
    reply->QuestGroup = std::make_shared<Ovani::Master::QuestGroup>();
    reply->QuestGroup->QuestCategory = 99;
    reply->Quest = std::make_shared<Ovani::Master::Quest>();
    reply->Quest->Id = 9900101;
    reply->Quest->FieldSettingId = 9001;
    // The lambda holds its own share of the reply, which keeps it alive until the load asks for
    // it.
    world_.Get<BattleLoadServices>().fetchTutorialQuests = [reply]() {
        return Ready<std::shared_ptr<const Ovani::Api::Schedule::TutorialQuestsResponse>>(reply);
    };
    Templates();
    ASSERT_TRUE(LoadBattle());
    EXPECT_TRUE(failures_.empty()) << failures_.front();
    EXPECT_EQ(record().gameInfoRequests, 0);
    EXPECT_EQ(record().tutorialRequests, 1);
    EXPECT_EQ(record().illustCardIds, std::vector<uint32_t>{30000501});
    EXPECT_TRUE(InGameDataManager::Instance().isTutorial());
}

// Four cards give the third, 3; two cards are too few and give the first, 1; an empty list gives
// 0.
TEST(TutorialIllustration, TheThirdDistinctCardOrElseTheFirst) {
    EXPECT_EQ(GameSceneRoot::TutorialIllustCardId({1, 2, 3, 4}), 3u);
    EXPECT_EQ(GameSceneRoot::TutorialIllustCardId({1, 2}), 1u);
    EXPECT_EQ(GameSceneRoot::TutorialIllustCardId({}), 0u);
}

// The using lines make these protected members public, because the arrange functions are lambdas
// outside the class.
class GameSceneLoadFailureTest : public GameSceneLoadingTest, public ::testing::WithParamInterface<int> {
public:
    using GameSceneLoadingTest::game_;
    using GameSceneLoadingTest::Templates;
    using GameSceneLoadingTest::uiHasInstances_;
};

// arrange runs before the load and has to call Templates() itself; says is a piece of text the
// reported reason must contain.
struct FailureCase {
    const char* name;
    std::function<void(GameSceneLoadFailureTest&)> arrange;
    std::string says;
};

// Built on first use and kept for the whole run, so references to its entries stay valid.
const std::vector<FailureCase>& FailureCases() {
    static const std::vector<FailureCase> cases = [] {
        std::vector<FailureCase> all;
        for (const OvaniTest::BadGameInfo& bad : OvaniTest::BadGameInfos()) {
            // spoil is copied into the lambda, which is called long after this loop's bad has
            // gone.
            all.push_back({bad.name, [spoil = bad.spoil](GameSceneLoadFailureTest& t) { spoil(t.game_); t.Templates(); }, bad.says});
        }
        std::vector<FailureCase> scenes = {
        {"wave asset missing", [](GameSceneLoadFailureTest& t) { t.game_->GameInfo->QuestId = 908; t.Templates(); }, "Wave/99.bytes"},
        {"no director template", [](GameSceneLoadFailureTest& t) { t.Templates({kGameManagerAddress}); }, kGameManagerAddress},
        {"no background template", [](GameSceneLoadFailureTest& t) { t.Templates({kGameBackGroundAddress}); }, kGameBackGroundAddress},
        {"battle screen without instances", [](GameSceneLoadFailureTest& t) { t.uiHasInstances_ = false; t.Templates(); }, "template instances"},
        };
        all.insert(all.end(), scenes.begin(), scenes.end());
        return all;
    }();
    return cases;
}

TEST_P(GameSceneLoadFailureTest, EndsInTheFailurePathOnceWithItsReason) {
    const FailureCase& c = FailureCases()[GetParam()];
    SCOPED_TRACE(c.name);
    c.arrange(*this);
    GameSceneRoot* root = LoadBattle();
    // The extra frames would bring out a second report, which the count of exactly one below then
    // catches.
    Step(30);  // nothing further happens after the failure
    ASSERT_EQ(failures_.size(), 1u);
    EXPECT_NE(failures_[0].find(c.says), std::string::npos) << failures_[0];
    // Either half may have finished before the failure, but not both.
    EXPECT_FALSE(root && root->isInit() && GameScene::IsInit());
}

// Range leaves out its end, so the indexes are 0 to 8. The count is written by hand and must
// follow the list: a case added beyond it would not run, and a shorter list would be read past its
// end.
INSTANTIATE_TEST_SUITE_P(Cases, GameSceneLoadFailureTest, ::testing::Range(0, 9));

}  // namespace
