// The room's dialogs and scene changes as the shipping client provides them: the room's one-button
// dialog is a system dialog, its OK runs the room's action once after the dialog has closed, and
// the room may take a dialog down again (a disconnect while it is open) without running it. With
// no service to show or change scenes, each call says so in one line and does nothing.
#include <gtest/gtest.h>

#include <string>

#include "app/boot/RoomAppPorts.h"
#include "app/system/dialog/SystemDialogController.h"
#include "app/ui/UICommonButton.h"
#include "engine/core/Debug.h"
#include "net/ports/AppPorts.h"
#include "../system/SystemUiFixture.h"

namespace {

using Ovani::SystemOneButtonDialogController;

size_t RoomPortsLinesWith(const Engine::LogCapture& log, const std::string& fragment) {
    size_t n = 0;
    for (const Engine::LogEntry& e : log.Entries()) n += e.message.find(fragment) != std::string::npos;
    return n;
}

class RoomAppPortsTest : public system_ui_test::SystemUiTest {
protected:
    // The dialog shown last, as the dialog service draws it on top.
    SystemOneButtonDialogController* TopDialog() const {
        Engine::SceneObject* root = dialogs->uiRoot.get();
        if (root->childCount() == 0) return nullptr;
        return root->GetChild(root->childCount() - 1)->GetComponent<SystemOneButtonDialogController>();
    }
};

TEST_F(RoomAppPortsTest, TheRoomsDialogIsASystemDialogWhoseOkRunsOnceAndWhichTheRoomMayTakeDown) {
    StartAll();
    Ovani::SystemRoomDialogs roomDialogs;
    const std::string message = "サーバから切断されました\nソロプレイでゲームを続行します";

    int restarts = 0;
    bool closedWhenRun = false;
    SystemOneButtonDialogController* shown = nullptr;
    const uint64_t first = roomDialogs.CreateOkDialog("エラー", message, [&] {
        ++restarts;
        closedWhenRun = shown && !shown->IsShow();
    });
    shown = TopDialog();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(UntilOpen(shown));
    EXPECT_EQ(dialogs->showDialogCount(), 1);
    EXPECT_EQ(ui.TextOf(shown->titleText->sceneObject()), "エラー");
    EXPECT_EQ(ui.TextOf(shown->messageText->sceneObject()), message);
    ASSERT_TRUE(ui.Tap(shown->OKButton()->sceneObject()));
    ASSERT_TRUE(StepUntil([&] { return restarts > 0; }));
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(closedWhenRun) << "the room's action runs once the dialog has closed";
    // The pressed dialog went back to the service's cache; taking its handle down later must not
    // reach whichever dialog the cache hands out next. Two more take both cached dialogs.
    const uint64_t second = roomDialogs.CreateOkDialog("エラー", "second", [&] { restarts += 10; });
    SystemOneButtonDialogController* secondShown = TopDialog();
    const uint64_t third = roomDialogs.CreateOkDialog("エラー", "third", [&] { restarts += 100; });
    SystemOneButtonDialogController* thirdShown = TopDialog();
    EXPECT_NE(second, first);
    EXPECT_NE(third, second);
    ASSERT_TRUE(secondShown && thirdShown && secondShown != thirdShown);
    EXPECT_TRUE(secondShown == shown || thirdShown == shown) << "the first dialog came back from the cache";
    ASSERT_TRUE(UntilOpen(secondShown) && UntilOpen(thirdShown));
    roomDialogs.HideDialog(first);
    Frames(30);
    EXPECT_TRUE(secondShown->IsShow() && thirdShown->IsShow()) << "a handle already answered takes nothing down";
    EXPECT_EQ(dialogs->showDialogCount(), 2);

    // The room takes its open dialog down (a disconnect): it closes, its action never runs, and
    // the other stays.
    roomDialogs.HideDialog(second);
    ASSERT_TRUE(UntilClosed(secondShown));
    Frames(5);
    EXPECT_TRUE(thirdShown->IsShow());
    EXPECT_EQ(dialogs->showDialogCount(), 1);
    EXPECT_EQ(restarts, 1);
    roomDialogs.HideDialog(second);  // twice is harmless
    EXPECT_TRUE(thirdShown->IsShow());
    roomDialogs.HideDialog(third);
    ASSERT_TRUE(UntilClosed(thirdShown));
    EXPECT_EQ(restarts, 1);
}

TEST(RoomAppPortsWithoutServices, EachCallSaysWhatIsMissingAndDoesNothing) {
    Engine::World world;
    Engine::World::Scope scope(world);
    Engine::LogCapture log;
    Ovani::SystemRoomDialogs roomDialogs;
    bool ran = false;
    const uint64_t handle = roomDialogs.CreateOkDialog("エラー", "m", [&] { ran = true; });
    roomDialogs.HideDialog(handle);
    Ovani::TransitionRoomScene transitions;
    EXPECT_FALSE(transitions.TransitionInGameScene());
    EXPECT_FALSE(transitions.TransitionOutGameScene());
    EXPECT_FALSE(ran);
    EXPECT_EQ(RoomPortsLinesWith(log, "no dialog service"), 1u);
    EXPECT_EQ(RoomPortsLinesWith(log, "the battle scene is not loaded"), 1u);
    EXPECT_EQ(RoomPortsLinesWith(log, "the out-game scene is not loaded"), 1u);
}

}  // namespace
