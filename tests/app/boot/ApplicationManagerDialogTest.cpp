// Resume with a pending deep link and no dialog hook of its own: the application object asks
// through the system OK/Cancel dialog, and Cancel there forgets the link.
#include <gtest/gtest.h>

#include "../system/SystemUiFixture.h"
#include "app/boot/ApplicationManager.h"
#include "app/system/dialog/SystemDialogController.h"
#include "app/ui/UICommonButton.h"
#include "data/user/UserDataManager.h"
#include "engine/scene/SceneObject.h"

namespace {

// Adds nothing of its own; it gives these tests their name on top of the shared system UI fixture.
class ApplicationManagerDialogTest : public system_ui_test::SystemUiTest {};

TEST_F(ApplicationManagerDialogTest, DeepLinkOnResumeAsksThroughTheSystemDialog) {
    StartAll();
    Ovani::ApplicationManager::Statics().suppressLogsOnCreate = false;
    auto* app = Engine::SceneObject::Create("ApplicationManager")->AddComponent<Ovani::ApplicationManager>();
    int reboots = 0;
    app->hooks.rebootToTitle = [&] { ++reboots; };
    auto& user = Ovani::Utility::UserDataManager::Instance();
    // A resume asks about the link only when there is an account, which a nonzero user code stands
    // for; with 0 the link would be dropped without a dialog.
    user.SavedData().UserCode = 42;
    user.schemeURI = "ovani://room?id=9";

    // False means coming back from the pause.
    app->OnApplicationPause(false);
    EXPECT_EQ(dialogs->showDialogCount(), 1);
    Ovani::SystemTwoButtonDialogController* dialog = nullptr;
    // The search can also return two-button dialogs that are not on show, so the visible one is
    // picked out by IsShow.
    for (auto* d : Engine::SceneObject::FindObjectsOfType<Ovani::SystemTwoButtonDialogController>(true)) {
        if (d->IsShow()) dialog = d;
    }
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(UntilOpen(dialog));
    EXPECT_EQ(ui.TextOf(dialog->titleText->sceneObject()), Ovani::ApplicationManager::TITLE_CHECK_SCHEME);
    EXPECT_EQ(ui.TextOf(dialog->messageText->sceneObject()), Ovani::ApplicationManager::MSG_CHECK_SCHEME);
    ASSERT_TRUE(ui.Tap(dialog->cancelButton->sceneObject()));
    // The tap is answered over later frames, so the test steps until Cancel has emptied the link.
    ASSERT_TRUE(StepUntil([&] { return user.schemeURI.empty(); }));
    EXPECT_EQ(reboots, 0);
}

}  // namespace
