/*
 * Drives the loading overlay through its manager in the asset test world: the spinner, the battle
 * loading screen with its bar, the out-game cover and the tips screen. The manager builds its
 * overlay asynchronously, so a test steps frames until it reports being initialized and then reads
 * canvas groups, animations and views on the overlay root. Fades and loads come back as tasks that
 * finish only while frames are stepped. Back-key calls are counted through two hooks, and the
 * clock reads a field of the fixture, so a test moves time by assigning a number.
 */
#include <gtest/gtest.h>

#include <set>

#include "LoadingFixture.h"
#include "pipeline/RecordingPorts.h"
#include "app/common/CommonObject.h"
#include "app/scene/SceneID.h"
#include "app/scene/TransitionManager.h"
#include "app/system/SystemUiTemplates.h"
#include "app/system/backkey/BackKeyActionManager.h"
#include "app/system/loading/LoadingWindowManager.h"
#include "data/user/UserDataManager.h"
#include "engine/device/Screen.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneManager.h"

namespace {

using Ovani::LoadingRoot;
using Ovani::LoadingWindowManager;
using Ovani::Master::HomeUiSetting;
using Ovani::Master::LoadingTip;
using Ovani::Master::LoadingTipsGroup;

HomeUiSetting Setting(uint32_t id, uint32_t startAt, uint32_t endAt, uint32_t tipsGroup) {
    HomeUiSetting s{};
    s.Id = id, s.StartAt = startAt, s.EndAt = endAt, s.LoadingTipsGroupId = tipsGroup;
    return s;
}

LoadingTip Tip(uint32_t id, std::string title) {
    LoadingTip t{};
    t.Id = id, t.Title = std::move(title);
    return t;
}

LoadingTipsGroup Row(uint32_t id, uint32_t group, uint32_t tip) {
    LoadingTipsGroup r{};
    r.Id = id, r.LoadingTipsGroupId = group, r.TipsId = tip;
    return r;
}

// Holds a bare pointer to a manager that lives on its scene object, so nothing here deletes it.
// Once that object is destroyed the pointer dangles, and a test must ask Instance() instead.
class LoadingWindowTest : public loading_test::LoadingTest {
protected:
    void SetUp() override {
        StartManager();
        // The lambda reads now_ on each call, so a later assignment such as now_ = 1500 changes
        // the current time without providing a new clock.
        world_.Provide<Ovani::Network::IServerClock>(
            std::make_shared<Ovani::Network::FunctionServerClock>([this] { return uint64_t{now_}; }));
    }

    // Builds the manager (with its overlay list) and, unless told, waits for it.
    LoadingWindowManager& StartLoading(bool wait = true) {
        // Create returns before the overlay exists. With wait set to false a test gets the manager
        // in that early state, where root() must not be used yet because it dereferences the
        // overlay pointer.
        loading_ = LoadingWindowManager::Create(Engine::SceneObject::Create("LoadingWindowManager"),
                                                Engine::AssetReference("loading-root"));
        // The counting hooks go in before any ShowLoading, so the first disable is already counted
        // here and not sent to a back-key service.
        loading_->backKey.addInvalid = [this] { ++backKeyAdds_; };
        loading_->backKey.removeInvalid = [this] { ++backKeyRemoves_; };
        if (wait) {
            // An EXPECT is used because the function returns a value, and ASSERT macros only
            // compile in functions returning void. A timeout therefore marks the test failed but
            // still returns the manager.
            EXPECT_TRUE(StepUntil([&] { return loading_->IsInitialized(); }));
        }
        return *loading_;
    }
    LoadingRoot& root() { return *loading_->loadingRoot(); }
    Ovani::Utility::UserDataManager& user() { return Ovani::Utility::UserDataManager::Instance(); }

    // Up and down each need three signs to agree: alpha, raycast blocking and the animation.
    // SpinnerDown is not the plain negation of SpinnerUp, so a half-hidden spinner fails both.
    bool SpinnerUp() {
        return root().LoadingCanvasGroup()->alpha() == 1.0f && root().LoadingCanvasGroup()->blocksRaycasts() &&
               root().LoadingAnimation()->isPlaying();
    }
    bool SpinnerDown() {
        return root().LoadingCanvasGroup()->alpha() == 0.0f && !root().LoadingCanvasGroup()->blocksRaycasts() &&
               !root().LoadingAnimation()->isPlaying();
    }
    std::string ShownTitle() { return root().TipsTransitionViewOf()->titleText->text(); }
    std::shared_ptr<Engine::Sprite> ShownSprite() { return root().TipsTransitionViewOf()->image->sprite(); }
    // Puts the tips screen up and takes it down again; returns the title it showed.
    std::string ShowTipsOnce() {
        // The title has to be read between the two fades, because taking the screen down clears
        // it.
        Run(loading_->TipsTransitionFadeOut());
        std::string title = ShownTitle();
        Run(loading_->TipsTransitionFadeIn());
        return title;
    }

    LoadingWindowManager* loading_ = nullptr;
    int backKeyAdds_ = 0;
    int backKeyRemoves_ = 0;
    uint32_t now_ = 1000;
};

// The canvas matches by width or by height depending on width * 1000 / height with the fraction
// dropped. 1080x1920 gives 562.5, so 562 and a match of 1, while two more rows of pixels give
// 561.9, so 561 and a match of 0. The resolution is set before the overlay is built, since the
// match is checked straight after setup.
TEST_F(LoadingWindowTest, SetUpHidesEveryLayerAndScalesTheCanvasByTheScreensShape) {
    Engine::Screen::SetResolution(1080, 1922);
    StartLoading();
    EXPECT_EQ(loading_->loadingCount(), 0);
    EXPECT_EQ(root().CanvasScaler()->matchWidthOrHeight, 0.0f) << "561 matches by width";
    for (Engine::CanvasGroup* g : {root().LoadingCanvasGroup(), root().OutToInCanvasGroup(),
                                   root().OutGameTransitionCanvasGroup(), root().TipsCanvasGroup()}) {
        EXPECT_EQ(g->alpha(), 0.0f);
        EXPECT_FALSE(g->blocksRaycasts());
    }
    EXPECT_EQ(root().OutToInProgressCanvasGroup()->alpha(), 0.0f);

    struct Case {
        int width, height, rate;
        float match;
    };
    for (const Case& c : {Case{1080, 1920, 562, 1.0f}, Case{1080, 1922, 561, 0.0f}, Case{1536, 2048, 750, 1.0f},
                          Case{1080, 2400, 450, 0.0f}}) {
        EXPECT_EQ(Ovani::CanvasScale::AspectRate(c.width, c.height), c.rate) << c.width << "x" << c.height;
        EXPECT_EQ(Ovani::CanvasScale::MatchFor(c.width, c.height), c.match) << c.width << "x" << c.height;
    }
}

TEST_F(LoadingWindowTest, SpinnerNestsAndHoldsOneBackKeyDisable) {
    StartLoading(false);
    // Before the overlay exists nothing is counted, so the matching hide finds nothing to do.
    loading_->ShowLoading();
    // A hide that took the count to -1 here would make the later first show land on 0, leaving the
    // spinner count one short for good.
    loading_->HideLoading();
    EXPECT_EQ(loading_->loadingCount(), 0);
    ASSERT_TRUE(StepUntil([&] { return loading_->IsInitialized(); }));
    EXPECT_EQ(backKeyAdds_, 0);

    // Only the step from 0 to 1 disables the back key and only the step from 1 to 0 enables it
    // again. Three shows therefore give one add, and the one remove comes with the third hide.
    loading_->ShowLoading();
    loading_->ShowLoading();
    loading_->ShowLoading();
    Frames(2);
    EXPECT_EQ(loading_->loadingCount(), 3);
    EXPECT_TRUE(SpinnerUp());
    EXPECT_EQ(backKeyAdds_, 1) << "one disable however deep";
    loading_->HideLoading();
    loading_->HideLoading();
    EXPECT_TRUE(SpinnerUp());
    EXPECT_EQ(backKeyRemoves_, 0);
    loading_->HideLoading();
    EXPECT_TRUE(SpinnerDown());
    EXPECT_EQ(backKeyRemoves_, 1);
    loading_->HideLoading();
    EXPECT_EQ(loading_->loadingCount(), 0) << "never below zero";
    EXPECT_EQ(backKeyRemoves_, 1);

    loading_->ShowLoading();
    EXPECT_EQ(backKeyAdds_, 2) << "a fresh first show disables again";
    EXPECT_TRUE(SpinnerUp());
    loading_->HideLoading();

    // Without hooks of its own the spinner holds the back-key service.
    auto* keys = Engine::SceneObject::Create("BackKey")->AddComponent<Ovani::BackKeyActionManager>();
    // The hooks are emptied while the count is 0. Swapping them in the middle of a nest would send
    // the disable to one target and its removal to the other.
    loading_->backKey = {};
    keys->AddInvalid();  // someone else's disable
    loading_->ShowLoading();
    loading_->ShowLoading();
    // One disable from outside plus one from the spinner makes 2, and the second show adds none.
    // The last hide takes back just the spinner's own, leaving 1.
    EXPECT_EQ(keys->invalidCount(), 2);
    loading_->HideLoading();
    EXPECT_EQ(keys->invalidCount(), 2);
    loading_->HideLoading();
    EXPECT_EQ(keys->invalidCount(), 1) << "the other disable stays";
}

// The combined value is a weighted sum. The root step alone gives 0.3, root and manager together
// 0.6, scene and pool together 0.4, and four full steps 1. Outside the battle's root scene the
// result is 0 whatever the steps say.
TEST_F(LoadingWindowTest, CombinedProgressWeighsTheFourLoadSteps) {
    auto* common = Engine::SceneObject::Create("CommonObject")->AddComponent<Ovani::CommonObject>();
    bool inBattleRoot = true;
    // The hook captures the flag by reference, so flipping inBattleRoot later changes the answer
    // without setting the hook again.
    common->isGameSceneRootCurrent = [&] { return inBattleRoot; };
    struct Case {
        float root, scene, manager, pool, expected;
    };
    for (const Case& c : {Case{1, 1, 1, 1, 1.0f}, Case{1, 0, 1, 0, 0.6f}, Case{0, 1, 0, 1, 0.4f},
                          Case{0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, Case{0, 0, 0, 0, 0.0f}}) {
        common->LoadProgressOfGameSceneRoot = c.root;
        common->LoadProgressOfGameScene = c.scene;
        common->LoadProgressOfGameManager = c.manager;
        common->LoadProgressOfObjectPool = c.pool;
        EXPECT_FLOAT_EQ(common->GetLoadProgressOfGameSceneRoot(), c.expected)
            << c.root << " " << c.scene << " " << c.manager << " " << c.pool;
    }
    common->LoadProgressOfGameSceneRoot = 1.0f;
    inBattleRoot = false;
    EXPECT_EQ(common->GetLoadProgressOfGameSceneRoot(), 0.0f) << "outside the battle's root scene";

    // Without the hook the transition manager says which scene is current.
    common->isGameSceneRootCurrent = nullptr;
    EXPECT_EQ(common->GetLoadProgressOfGameSceneRoot(), 0.0f) << "no transition manager";
    auto& scenes = world_.Get<Engine::SceneManager>();
    // The target scene must be registered under the name its id maps to before the transition
    // starts, as the transition loads it by that name.
    scenes.RegisterScene(std::string(Ovani::SceneName(Ovani::SceneID::GameSceneRoot)),
                         [](Engine::Scene& s) { s.CreateObject("BattleRoot"); });
    auto* transitions = Ovani::TransitionManager::Create(scenes.GetActiveScene());
    EXPECT_EQ(common->GetLoadProgressOfGameSceneRoot(), 0.0f) << "still the root scene";
    ASSERT_TRUE(transitions->TransitionInGameScene());
    ASSERT_TRUE(StepUntil([&] { return !transitions->During(); }));
    // The root step was set to 1 above and the other three still hold 0 from the last case, so
    // only the root's weight of 0.3 remains.
    EXPECT_EQ(common->GetLoadProgressOfGameSceneRoot(), 0.3f);
}

TEST_F(LoadingWindowTest, BattleLoadingScreenRefreshesItsBarUntilFull) {
    auto* common = Engine::SceneObject::Create("CommonObject")->AddComponent<Ovani::CommonObject>();
    common->isGameSceneRootCurrent = [] { return true; };
    StartLoading();

    // The task covers the intro clip only. Raycasts are blocked from the call itself, and the
    // looping clip takes over by the time the task completes.
    Engine::Task<void> show = loading_->ShowOutToIn();
    EXPECT_FALSE(show.IsCompleted()) << "waits for the intro clip";
    EXPECT_TRUE(root().OutToInCanvasGroup()->blocksRaycasts());
    EXPECT_TRUE(root().OutToInAnimation()->IsPlaying("In"));
    Run(show);
    EXPECT_TRUE(root().OutToInAnimation()->IsPlaying("Loop"));
    EXPECT_EQ(root().OutToInProgressCanvasGroup()->alpha(), 0.0f);

    common->ResetLoadProgressOfGameSceneRoot();
    common->LoadProgressOfGameSceneRoot = 0.5f;
    loading_->ShowOutToInProgress();
    Engine::Image* bar = root().OutToInProgressImage();
    EXPECT_EQ(root().OutToInProgressCanvasGroup()->alpha(), 1.0f);
    // Half of the root step at a weight of 0.3 gives 0.15. The bar shows it without a frame being
    // stepped, so showing the progress writes the first value itself and does not wait for the
    // timer.
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.15f) << "set at once";
    EXPECT_TRUE(loading_->isProgressUpdating());

    // The bar follows on the 0.1 s timer, not every frame.
    common->LoadProgressOfGameSceneRoot = 1.0f;
    // Writes are counted because the value alone can't reveal a refresh that stores the same
    // number again. That matters most once the bar is full, where more writes of 1 would look like
    // no change.
    const int writes = bar->fillAmountWrites;
    Frames(3);
    EXPECT_EQ(bar->fillAmountWrites, writes) << "no refresh before 0.1 s";
    Frames(5);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.3f);
    common->LoadProgressOfGameScene = common->LoadProgressOfGameManager = common->LoadProgressOfObjectPool = 1.0f;
    // The refresh ends itself when the combined progress reaches 1, after writing that last value.
    // Stopping before the write would leave the bar at 0.3.
    ASSERT_TRUE(StepUntil([&] { return !loading_->isProgressUpdating(); }, 30)) << "stops itself at 1";
    EXPECT_EQ(bar->fillAmount(), 1.0f);
    const int full = bar->fillAmountWrites;
    Frames(20);
    EXPECT_EQ(bar->fillAmountWrites, full);

    loading_->HideOutToIn();
    EXPECT_FALSE(root().OutToInCanvasGroup()->blocksRaycasts());
    EXPECT_EQ(root().OutToInCanvasGroup()->alpha(), 0.0f);
    EXPECT_FALSE(root().OutToInAnimation()->isPlaying());

    // Taken down before the loads end: the refresh stops with the screen.
    Run(loading_->ShowOutToIn());
    // The steps still stand at 1 from the first run. Without the reset the bar would start full
    // and the refresh would have nothing left to wait for.
    common->ResetLoadProgressOfGameSceneRoot();
    loading_->ShowOutToInProgress();
    EXPECT_EQ(bar->fillAmount(), 0.0f);
    loading_->HideOutToIn();
    EXPECT_FALSE(loading_->isProgressUpdating());
    const int hidden = bar->fillAmountWrites;
    Frames(20);
    EXPECT_EQ(bar->fillAmountWrites, hidden);
}

// FadeOut covers the screen and FadeIn uncovers it, so the names describe the scene behind the
// cover. Raycasts stay blocked from the start of the first until the end of the second, which
// keeps input off the scene during both fades.
TEST_F(LoadingWindowTest, OutGameCoverGoesUpBeforeItsFadeAndDownAfterIt) {
    StartLoading();
    Engine::CanvasGroup* cover = root().OutGameTransitionCanvasGroup();
    Ovani::OutGameTransitionView* view = root().OutGameTransitionViewOf();

    // The limit of one frame is part of the check: a call with nothing to take down must not play
    // a fade.
    Run(loading_->OutGameTransitionFadeIn(), 1);
    EXPECT_FALSE(cover->blocksRaycasts()) << "taking a cover down that is down does nothing";

    Engine::Task<void> up = loading_->OutGameTransitionFadeOut();
    EXPECT_TRUE(cover->blocksRaycasts()) << "up before the fade plays";
    EXPECT_EQ(cover->alpha(), 1.0f);
    EXPECT_TRUE(view->isAnimation());
    // The second call does not join the running fade. Its task is complete at once although the
    // first is still going, so a caller that must wait for the cover has to keep the first task.
    EXPECT_TRUE(loading_->OutGameTransitionFadeOut().IsCompleted()) << "a second put-up completes at once";
    Frames(9);
    ASSERT_FALSE(up.IsCompleted());
    EXPECT_GT(view->animationTime, 0.0f);
    EXPECT_EQ(view->material()->GetFloat("Time"), view->animationTime) << "the shader follows the clip";
    Run(up);
    EXPECT_FALSE(view->isAnimation());
    EXPECT_TRUE(cover->blocksRaycasts());

    Engine::Task<void> down = loading_->OutGameTransitionFadeIn();
    EXPECT_TRUE(cover->blocksRaycasts()) << "stays up while it fades";
    Run(down);
    EXPECT_FALSE(cover->blocksRaycasts());
    EXPECT_EQ(cover->alpha(), 0.0f);
    // The clip time is copied to the material only while a fade runs, so the value must stand
    // still over the next frames.
    const float last = view->material()->GetFloat("Time");
    Frames(3);
    EXPECT_EQ(view->material()->GetFloat("Time"), last) << "left alone between fades";
}

TEST_F(LoadingWindowTest, DestroyingTheManagerEndsItsRefreshAndItsWaits) {
    auto* common = Engine::SceneObject::Create("CommonObject")->AddComponent<Ovani::CommonObject>();
    common->isGameSceneRootCurrent = [] { return true; };
    StartLoading();
    EXPECT_EQ(LoadingWindowManager::Instance(), loading_);
    Engine::Task<void> show = loading_->ShowOutToIn();
    loading_->ShowOutToInProgress();
    // The intro wait and the refresh are both pending at this point. The wait must end as
    // canceled, so that whoever awaits it is released and does not take it for a finished intro.
    Engine::Destroy(loading_->sceneObject());
    Frames(2);
    EXPECT_TRUE(show.IsCanceled());
    EXPECT_EQ(LoadingWindowManager::Instance(), nullptr);
    // Raising the progress gives a surviving refresh something new to write, so a timer that
    // outlived the manager would be exercised here.
    common->LoadProgressOfGameSceneRoot = 1.0f;
    Frames(20);  // the timer went with the object: nothing runs on a dead manager
}

// Adds a home schedule to the fixture. The base SetUp must run first, since it starts the asset
// manager that the overlay loads through, and the fixed seed makes the tip draws repeatable.
class TipsTest : public LoadingWindowTest {
protected:
    void SetUp() override {
        LoadingWindowTest::SetUp();
        Engine::PresentationRandom::Current().InitState(1234);
        StartLoading();
    }
    // Settings pick a tips group by time, rows tie a group to tips, and the tips carry titles of
    // the form "tip 42". A row must name one of the thirteen ids below to find its title.
    void Schedule(std::vector<HomeUiSetting> settings, std::vector<LoadingTipsGroup> rows) {
        std::vector<LoadingTip> tips;
        for (uint32_t id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 42}) tips.push_back(Tip(id, "tip " + std::to_string(id)));
        user().SetHomeDailySchedule(std::move(settings), {}, std::move(rows), std::move(tips));
    }
    // Lists the chosen tip ids in their kept order. at() throws for a group without an entry, so
    // call it only after LoadTipsImages has chosen.
    std::vector<uint32_t> ChosenTips(uint32_t group) {
        std::vector<uint32_t> ids;
        for (const auto& r : loading_->tipsGroups().at(group)) ids.push_back(r.TipsId);
        return ids;
    }
};

TEST_F(TipsTest, ChoosesAtMostFiveTipsPerGroupAndLoadsEachPictureOnce) {
    // Group 10 has five rows (kept in stored order), group 20 eight rows (five drawn), group 30
    // none; tip 3 stands in groups 10 and 20; setting 4 repeats group 10.
    std::vector<LoadingTipsGroup> rows = {Row(1, 10, 5), Row(2, 10, 3), Row(3, 10, 1), Row(4, 10, 2), Row(5, 10, 4)};
    for (uint32_t i = 0; i < 8; ++i) rows.push_back(Row(10 + i, 20, std::vector<uint32_t>{3, 6, 7, 8, 9, 10, 11, 12}[i]));
    Schedule({Setting(1, 0, 500, 10), Setting(2, 0, 900, 20), Setting(3, 0, 700, 30), Setting(4, 0, 100, 10)}, rows);

    // The overlay already holds handles of its own, so the checks below compare differences from
    // this count and not totals.
    const size_t handlesBefore = manager_->liveHandleCount();
    // The draw must use the presentation generator. Using the shared one would move its state and
    // change what other code draws from it afterwards.
    const Engine::Random::State shared = Engine::Random::Current().state();
    Run(loading_->LoadTipsImages());
    EXPECT_EQ(Engine::Random::Current().state(), shared) << "the tips are this client's own look";
    EXPECT_EQ(ChosenTips(10), (std::vector<uint32_t>{5, 3, 1, 2, 4}));
    const std::vector<uint32_t> drawn = ChosenTips(20);
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(std::set<uint32_t>(drawn.begin(), drawn.end()).size(), 5u) << "without repetition";
    EXPECT_TRUE(loading_->tipsGroups().at(30).empty());
    EXPECT_EQ(loading_->tipsGroups().size(), 3u);

    // Handles are kept per tip and not per group. Tip 3 always comes from group 10, so the set has
    // 9 ids if group 20 draws it as well and 10 if it does not.
    std::set<uint32_t> expected = {5, 3, 1, 2, 4};
    expected.insert(drawn.begin(), drawn.end());
    std::set<uint32_t> loaded;
    for (const auto& [id, handle] : loading_->tipsSpriteHandles()) {
        loaded.insert(id);
        EXPECT_EQ(handle->Progress(), 1.0f);
    }
    EXPECT_EQ(loaded, expected);
    EXPECT_EQ(manager_->liveHandleCount() - handlesBefore, expected.size()) << "one load per tip";

    // The next call gives the pictures back and draws anew.
    Run(loading_->LoadTipsImages());
    // Had the first choice not been released, the count would hold both sets of pictures and
    // exceed the size of the current map.
    EXPECT_EQ(manager_->liveHandleCount() - handlesBefore, loading_->tipsSpriteHandles().size());
    user().SetHomeDailySchedule({}, {}, {}, {});
    Run(loading_->LoadTipsImages());
    EXPECT_TRUE(loading_->tipsSpriteHandles().empty());
    EXPECT_EQ(manager_->liveHandleCount(), handlesBefore);
}

TEST_F(TipsTest, EachChosenTipIsShownOnceBeforeAnyRepeats) {
    // Now (1000) lies in setting 1 (group 10: tips 1, 2, 3); setting 2 (group 20) comes later.
    Schedule({Setting(1, 900, 1100, 10), Setting(2, 1101, 2000, 20)},
             {Row(1, 10, 1), Row(2, 10, 2), Row(3, 10, 3), Row(4, 20, 42), Row(5, 20, 7)});
    Run(loading_->LoadTipsImages());

    std::set<std::string> cycle;
    // Each showing takes one tip off the play list: 3 tips leave 2, 1 and then 0. The fourth
    // showing finds it empty, refills it with 3 and takes one, which leaves 2.
    for (int i = 0; i < 3; ++i) cycle.insert(ShowTipsOnce());
    EXPECT_EQ(cycle, (std::set<std::string>{"tip 1", "tip 2", "tip 3"}));
    EXPECT_TRUE(loading_->tipsGroupPlayList().empty());
    ShowTipsOnce();
    EXPECT_EQ(loading_->tipsGroupPlayList().size(), 2u) << "the fourth begins a new cycle";

    // Another group becomes current: its cycle starts afresh.
    now_ = 1500;
    // 1500 falls in setting 2, from 1101 to 2000. No new load is needed, because the earlier one
    // chose tips for both groups, and taking one of group 20's two leaves 1 in the list.
    Run(loading_->TipsTransitionFadeOut());
    EXPECT_EQ(loading_->currentTipsGroupId(), 20u);
    EXPECT_EQ(loading_->tipsGroupPlayList().size(), 1u);
    const std::string first = ShownTitle();
    EXPECT_TRUE(first == "tip 42" || first == "tip 7") << first;
    EXPECT_EQ(ShownSprite() != nullptr, first == "tip 42") << "tip 7 has no picture and shows without one";

    // Up already: nothing changes.
    EXPECT_TRUE(loading_->TipsTransitionFadeOut().IsCompleted());
    EXPECT_EQ(ShownTitle(), first);
    Run(loading_->TipsTransitionFadeIn());
    EXPECT_FALSE(root().TipsCanvasGroup()->blocksRaycasts());
    EXPECT_EQ(ShownTitle(), "") << "cleared once down";
    EXPECT_EQ(ShownSprite(), nullptr);
    EXPECT_TRUE(loading_->TipsTransitionFadeIn().IsCompleted()) << "down already";
}

TEST_F(TipsTest, PicturesComeFromTheirHandlesAndMissingOnesShowNone) {
    Schedule({Setting(1, 0, 5000, 10)}, {Row(1, 10, 8)});
    Run(loading_->LoadTipsImages());
    // The handle stays in the map even though its asset is not a picture, so having a handle does
    // not mean there is a sprite to show.
    ASSERT_TRUE(loading_->tipsSpriteHandles().contains(8));
    Run(loading_->TipsTransitionFadeOut());
    EXPECT_EQ(ShownTitle(), "tip 8");
    EXPECT_EQ(ShownSprite(), nullptr) << "a text is not a picture";
    Run(loading_->TipsTransitionFadeIn());

    Schedule({Setting(1, 0, 5000, 10)}, {Row(1, 10, 42)});
    Run(loading_->LoadTipsImages());
    Run(loading_->TipsTransitionFadeOut());
    ASSERT_NE(ShownSprite(), nullptr);
    EXPECT_EQ(ShownSprite()->rect().width, 1080.0f);
    // The id is padded to six digits in both the folder and the file name, so 42 becomes 000042.
    EXPECT_EQ(LoadingWindowManager::TipsSpriteAddress(42), "Tips/tips000042/tips000042.png");
    Run(loading_->TipsTransitionFadeIn());
}

TEST_F(TipsTest, WithoutTipsTheDefaultPictureAndTitleShow) {
    Ovani::TipsTransitionView* view = root().TipsTransitionViewOf();
    view->defaultTipsTitle = "default";
    // No home schedule at all, then a current setting whose group has no rows.
    Run(loading_->TipsTransitionFadeOut());
    EXPECT_EQ(ShownTitle(), "default");
    EXPECT_EQ(ShownSprite(), view->defaultTipsSprite);
    Run(loading_->TipsTransitionFadeIn());

    // The setting is current but points at group 99, while the only row belongs to group 10. The
    // lookup finds a group with no tips and falls back to the default title.
    Schedule({Setting(1, 0, 5000, 99)}, {Row(1, 10, 1)});
    Run(loading_->LoadTipsImages());
    Run(loading_->TipsTransitionFadeOut());
    EXPECT_EQ(ShownTitle(), "default");
    Run(loading_->TipsTransitionFadeIn());
}

TEST_F(TipsTest, ReloadRebuildsTheOverlayAndKeepsTheSpinnerCount) {
    Schedule({Setting(1, 0, 5000, 10)}, {Row(1, 10, 1), Row(2, 10, 2)});
    const size_t handlesBefore = manager_->liveHandleCount();
    // A choice still loading when the reload comes gives its pictures back as they arrive.
    Engine::Task<void> loads = loading_->LoadTipsImages();
    loading_->ShowLoading();
    Engine::Ref<LoadingRoot> old(loading_->loadingRoot());
    // Reload drops the overlay and the chosen tips but keeps the count. The show made before it is
    // thus still matched by the hide at the end, which removes the one back-key disable.
    loading_->Reload();
    EXPECT_FALSE(loading_->IsInitialized());
    ASSERT_TRUE(StepUntil([&] { return loading_->IsInitialized(); }));
    EXPECT_EQ(old, nullptr) << "the old overlay is gone";
    EXPECT_NE(loading_->loadingRoot(), nullptr);
    EXPECT_EQ(loading_->loadingCount(), 1);
    EXPECT_TRUE(loading_->tipsGroups().empty());
    // The interrupted load still runs to its end and must be awaited before counting handles. Its
    // late pictures may not enter the new map, or they would stay loaded with no choice that
    // refers to them.
    Run(loads);
    EXPECT_TRUE(loading_->tipsSpriteHandles().empty());
    Frames(2);
    EXPECT_EQ(manager_->liveHandleCount(), handlesBefore) << "the new overlay's instance in place of the old";
    loading_->HideLoading();
    EXPECT_EQ(backKeyRemoves_, 1);
}

}  // namespace
