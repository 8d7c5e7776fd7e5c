// The talk scenes and the home 3D scene inside the out-game as its scene builds it: the home
// background shows the 3D scene's day or night location, and a frame change or a modal stops a
// playing talk scene through the window framework's stop.
#include <gtest/gtest.h>

#include "../window/OutGameFixture.h"
#include "data/user/UserDataManager.h"
#include "outgame/home/HomeBgScenes.h"
#include "outgame/home/OutGameUIHomeView.h"
#include "outgame/home/OutGameHomeAdventureManager.h"
#include "outgame/window/OutGameUIBackgroundManager.h"
#include "outgame/window/OutGameUIModalWindow.h"

namespace {

using namespace Ovani::OutGame;
using Manager = OutGameHomeAdventureManager;

// Index of the first active digit object, or -1 when none is active. A clock digit has one object
// per value, so the index is the digit shown: with only digits[9] active the result is 9.
int Shown(const std::vector<Engine::Ref<Engine::SceneObject>>& digits) {
    for (size_t i = 0; i < digits.size(); ++i)
        if (digits[i]->activeSelf()) return static_cast<int>(i);
    return -1;
}

class HomeTalkInOutGameTest : public outgame_test::OutGameServicesTest {
protected:
    // The manager is reached through a static Instance(), so it is torn down here, before the base
    // fixture's destructor runs.
    ~HomeTalkInOutGameTest() override { Manager::Destory(); }

    // Needs an entered out-game, because both roots come from m. Init comes first, since
    // LoadResource is called on the instance; Run then drives the load before the reference is
    // handed out.
    Manager& LoadTalk(OutGameUIManager& m) {
        Manager::Init(m.frameWindowRoot.get(), m.HomeAdv3dLocator());
        Run(Manager::Instance()->LoadResource({9009}));
        return *Manager::Instance();
    }
};

TEST_F(HomeTalkInOutGameTest, TheHomeBackgroundShowsTheDayOrNightLocationOfTheHomeScene) {
    OutGameUIManager& m = Enter();
    auto* scenes = dynamic_cast<Ovani::HomeBgScenes*>(m.backgroundManager->homeScene.get());
    ASSERT_TRUE(scenes);
    EXPECT_EQ(scenes->sceneObject(), m.HomeBg3dLocator());
    Ovani::HomeBgSceneController* scene3d = scenes->current();
    ASSERT_TRUE(scene3d);
    EXPECT_EQ(scene3d->sceneObject()->parent(), m.HomeBg3dLocator());
    EXPECT_EQ(scene3d->currentController(), scene3d->daytimeLocation.get()) << "noon";
    EXPECT_TRUE(scene3d->IsRefreshing());
    // The clock counts twelve hours, so noon gives 0 here and 21:00 gives 21 - 12 = 9 below.
    EXPECT_EQ(Shown(scene3d->currentController()->timeController->hour1Objects), 0) << "PM 00";

    SetHour(21, 0);
    Run(m.ChangeFrame(OutGameUIFrameType::Home, false, LoadType::None));
    ASSERT_TRUE(m.IsNight);
    // scene3d is still the pointer taken at noon: one controller holds both locations, and the
    // frame change switches which of them is current.
    EXPECT_EQ(scene3d->currentController(), scene3d->nightLocation.get());
    EXPECT_FALSE(scene3d->daytimeLocation->sceneObject()->activeSelf());
    EXPECT_EQ(Shown(scene3d->currentController()->timeController->hour1Objects), 9);
}

TEST_F(HomeTalkInOutGameTest, AFrameChangeOrAModalStopsThePlayingTalkSceneAndNothingResumesIt) {
    OutGameUIManager& m = Enter();
    Manager& talk = LoadTalk(m);
    ASSERT_TRUE(talk.Play(9009, false));
    Frames(40);
    // Proves the scene is still running after 40 frames, so the stop checked below comes from the
    // frame change and not from the scene reaching its end.
    ASSERT_TRUE(talk.IsPlay());
    Run(m.ChangeFrame(OutGameUIFrameType::Card, false, LoadType::None));
    EXPECT_FALSE(talk.IsPlay());
    EXPECT_FALSE(talk.currentFrame());
    Run(m.ChangeFrame(OutGameUIFrameType::Home, false, LoadType::None));
    EXPECT_FALSE(talk.IsPlay()) << "nothing resumes it";

    // Plays again without another LoadResource: stopping a scene leaves it loaded.
    ASSERT_TRUE(talk.Play(9009, false));
    Frames(40);
    auto modal = std::dynamic_pointer_cast<OutGameUIModalWindowPresenter>(CreateStandInScreen("StartCheck"));
    ASSERT_TRUE(modal);
    Open(modal);
    EXPECT_FALSE(talk.IsPlay());
    EXPECT_TRUE(talk.activeBalloons().empty());
}

TEST_F(HomeTalkInOutGameTest, ATapOnTheHomeViewPlaysAPreloadedTalkSceneToItsEndInTheHomeViewsAdventureRoot) {
    std::vector<Ovani::Master::HomeUiSetting> settings(1);
    settings[0].EndAt = 0xFFFFFFFFu;
    // Group 7 links the setting to the row below, whose AdventureId 71 is the scene awaited after
    // Enter. The test never calls Init or LoadResource itself; entering with this schedule leads
    // to both.
    settings[0].HomeAdventureGroupId = 7;
    std::vector<Ovani::Master::HomeAdventureGroup> rows(1);
    rows[0].Id = 1;
    rows[0].HomeAdventureGroupId = 7;
    rows[0].AdventureId = 71;
    user().SetHomeDailySchedule(settings, rows, {}, {});
    Enter();
    // Instance() is tested first because it can still be null while the home is loading.
    ASSERT_TRUE(StepUntil([] { return Manager::Instance() && Manager::Instance()->IsLoaded(71); }, 300));
    Manager& talk = *Manager::Instance();
    Engine::SceneObject* area = ui.FindByName(OutGameUIHomeView::Names::TalkArea);
    ASSERT_TRUE(area);
    ASSERT_TRUE(ui.Tap(area)) << ui.CanTap(area).reason;
    ASSERT_TRUE(talk.IsPlay());
    auto* frame = talk.currentFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->sceneObject()->transform()->parent()->sceneObject()->name(), "AdventureRoot");
    ASSERT_TRUE(talk.currentBuddy()) << "scene 71 has the buddy";
    EXPECT_EQ(talk.currentBuddy()->sceneObject()->transform()->parent()->sceneObject(), manager->HomeAdv3dLocator());
    EXPECT_TRUE(StepUntil([&] { return !talk.IsPlay(); }, 600)) << "it plays to its end";
}

}  // namespace
