/*
 * Checks a title dialog's show and hide cycle through its alpha, its blocking of touches and its
 * clips. The fixture puts a button under a full-screen dialog, and most tests ask whether that
 * button can be tapped to learn if the dialog blocks. Hiding is a task that spans frames, so the
 * tests step the loop themselves and look at the state before, during and after the out clip.
 */
#include "app/ui/dialog/TitleBaseDialogController.h"
#include "engine/ui/Controls.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiFixture.h"

using namespace Engine;
using namespace Ovani;

namespace {

class TitleDialogTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        SceneObject* canvas = MakeCanvas();
        // Made before the dialog root, so the dialog lies over it and decides whether it can be
        // tapped.
        Image* under = ImageBox(canvas, "UnderButton", {0, 0}, {200, 200});
        under->sceneObject()->AddComponent<Button>();
        SceneObject* root = Box(canvas, "Dialog", {0, 0}, {1080, 1920});
        auto* group = root->AddComponent<CanvasGroup>();
        Image* guard = ImageBox(root, "TouchGuard", {0, 0}, {1080, 1920});
        guard->set_color(Color(0, 0, 0, 0.6f));
        auto* anim = root->AddComponent<Animation>();
        anim->playAutomatically = false;
        anim->AddClip(std::make_shared<AnimationClip>("DialogIn", 0.25f), "DialogIn");
        anim->AddClip(std::make_shared<AnimationClip>("DialogOut", 0.5f), "DialogOut");
        dialog_ = root->AddComponent<TitleBaseDialogController>();
        // The parts must be wired, and the guard coloured, before Initialize, which hides the
        // dialog and keeps the guard's colour as the default.
        dialog_->canvasGroup = group;
        dialog_->touchGuard = guard;
        dialog_->contentsAnimation = anim;
        dialog_->Initialize();
    }
    TitleBaseDialogController* dialog_ = nullptr;
};

TEST_F(TitleDialogTest, InitializeHidesAndTakesTheGuardColour) {
    EXPECT_EQ(dialog_->canvasGroup->alpha(), 0.0f);
    EXPECT_FALSE(dialog_->canvasGroup->blocksRaycasts());
    EXPECT_EQ(dialog_->defaultTouchGuardColor(), Color(0, 0, 0, 0.6f));
    EXPECT_EQ(dialog_->hideTouchGuardColor(), Color(0, 0, 0, 0));
    UiDriver ui(world_);
    EXPECT_TRUE(ui.CanTap(ui.Find("Canvas/UnderButton")));

    // Visibility is written only when it changes.
    const int writes = dialog_->canvasGroup->alphaWrites + dialog_->canvasGroup->blocksRaycastsWrites;
    dialog_->SetVisible(false);
    EXPECT_EQ(dialog_->canvasGroup->alphaWrites + dialog_->canvasGroup->blocksRaycastsWrites, writes);
}

TEST_F(TitleDialogTest, HideResolvesOnlyAfterTheOutClipHasStopped) {
    dialog_->Show();
    EXPECT_TRUE(dialog_->contentsAnimation->IsPlaying("DialogIn"));
    EXPECT_EQ(dialog_->canvasGroup->alpha(), 1.0f);
    UiDriver ui(world_);
    EXPECT_FALSE(ui.CanTap(ui.Find("Canvas/UnderButton")));

    Task<void> hide = dialog_->Hide();
    EXPECT_TRUE(dialog_->contentsAnimation->IsPlaying("DialogOut"));
    Step(20);  // a third of a second: the clip still plays, the dialog still shows
    EXPECT_FALSE(hide.IsCompleted());
    EXPECT_EQ(dialog_->canvasGroup->alpha(), 1.0f);
    // About ten more frames finish the half-second clip; the cap of 60 turns a hide that never
    // ends into a failure instead of an endless loop.
    int frames = 0;
    while (!hide.IsCompleted() && frames < 60) {
        Step();
        ++frames;
    }
    ASSERT_TRUE(hide.IsCompleted());
    EXPECT_FALSE(dialog_->contentsAnimation->isPlaying());
    EXPECT_EQ(dialog_->canvasGroup->alpha(), 0.0f);
    EXPECT_TRUE(ui.CanTap(ui.Find("Canvas/UnderButton")));
}

TEST_F(TitleDialogTest, AHiddenGuardStopsDimmingButStillBlocks) {
    dialog_->Show();
    dialog_->SetTouchGuardVisible(false);
    EXPECT_EQ(dialog_->touchGuard->color().a, 0.0f);
    UiDriver ui(world_);
    EXPECT_FALSE(ui.CanTap(ui.Find("Canvas/UnderButton")));
    dialog_->SetTouchGuardVisible(true);
    EXPECT_EQ(dialog_->touchGuard->color(), Color(0, 0, 0, 0.6f));
}

TEST_F(TitleDialogTest, ADialogDestroyedWhileHidingEndsTheWait) {
    dialog_->Show();
    Task<void> hide = dialog_->Hide();
    Destroy(dialog_->sceneObject());
    // Three frames are far short of the half-second out clip, so only the destruction can have
    // completed the task.
    Step(3);
    EXPECT_TRUE(hide.IsCompleted());
}

}  // namespace
