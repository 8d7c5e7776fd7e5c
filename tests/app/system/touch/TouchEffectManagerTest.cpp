/*
 * Feeds touches and mouse presses into the input state, steps frames and looks at the single
 * ripple view that the manager loads and reuses. The view arrives some frames after creation, and
 * input before that is dropped, not queued. The manager starts switched off, so a test calls
 * set_Enable before it expects a ripple. A ripple is judged by its alpha, its animation and its
 * position.
 */
#include <gtest/gtest.h>

#include "../loading/LoadingFixture.h"
#include "app/system/touch/TouchEffectManager.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/scene/Transform.h"

namespace {

using Ovani::TouchEffectManager;
using Ovani::TouchEffectView;

class TouchEffectTest : public loading_test::LoadingTest {
protected:
    void SetUp() override { StartManager(); }

    TouchEffectManager& StartTouch(bool touchDevice, bool wait = true) {
        // Touch support is set before the manager is created, so the manager finds the right kind
        // of device from its first moment.
        input().set_touchSupported(touchDevice);
        touch_ = TouchEffectManager::Create(Engine::SceneObject::Create("TouchEffectManager"),
                                            Engine::AssetReference("touch-effect"));
        // A borrowed pointer: the manager owns the controller, and the fixture only counts its
        // instances.
        list_ = touch_->assetInstanceCtrl.get();
        if (wait) {
            EXPECT_TRUE(StepUntil([&] { return touch_->touchEffectView() != nullptr; }));
        }
        return *touch_;
    }
    Engine::InputState& input() { return world_.Get<Engine::InputState>(); }
    TouchEffectView& view() { return *touch_->touchEffectView(); }
    float alpha() { return view().CanvasGroup()->alpha(); }
    bool playing() { return view().RootAnimation()->isPlaying(); }
    Engine::Vector3 place() { return view().transform()->position(); }
    void Tap(int finger, Engine::Vector2 at, Engine::TouchPhase phase = Engine::TouchPhase::Began) {
        input().AddTouch(finger, phase, at);
    }

    Ovani::AssetSystem::AssetInstanceController* list_ = nullptr;
    TouchEffectManager* touch_ = nullptr;
};

TEST_F(TouchEffectTest, OneRippleFollowsTheLastTouchThatBeganThisFrame) {
    Engine::Screen::SetResolution(1080, 1922);
    StartTouch(true, false);
    touch_->set_Enable(true);
    Tap(0, {100, 200});
    Frames(1);
    EXPECT_EQ(touch_->touchEffectView(), nullptr) << "no ripple before the view is found";
    ASSERT_TRUE(StepUntil([&] { return touch_->touchEffectView() != nullptr; }));
    EXPECT_EQ(touch_->canvasScaler->matchWidthOrHeight, 0.0f);
    // The tap made while loading leaves no trace: the view starts hidden and does not replay it.
    EXPECT_EQ(alpha(), 0.0f) << "found hidden";
    EXPECT_FALSE(playing());

    Tap(0, {100, 200});
    Tap(1, {300, 400});
    Frames(1);
    EXPECT_EQ(alpha(), 1.0f);
    EXPECT_TRUE(playing());
    EXPECT_EQ(place(), Engine::Vector3(300, 400, 0)) << "the touch listed last wins";
    ASSERT_EQ(list_->Instances().size(), 1u) << "one ripple object for every touch";
    TouchEffectView* ripple = &view();

    // Fingers that stay down or move make no further ripples.
    Tap(0, {110, 210}, Engine::TouchPhase::Moved);
    Tap(1, {300, 400}, Engine::TouchPhase::Stationary);
    Frames(1);
    EXPECT_EQ(place(), Engine::Vector3(300, 400, 0));

    // A touch while the ripple plays moves and restarts it; the old animation's end does not
    // hide the new ripple.
    Frames(12);
    Tap(2, {50, 60});
    Frames(1);
    EXPECT_EQ(&view(), ripple);
    EXPECT_EQ(place(), Engine::Vector3(50, 60, 0));
    // The clip time must be close to zero again. A ripple that had merely moved would carry the
    // time of the frames stepped since the first tap.
    const float restarted = view().RootAnimation()->state("Ripple")->time;
    EXPECT_LT(restarted, 0.05f);
    // The first ripple would by now be 30 frames old and the second is 16. A hide still tied to
    // the first one's end would show up here as an alpha of 0.
    Frames(16);
    EXPECT_EQ(alpha(), 1.0f) << "still the second ripple's time";
    ASSERT_TRUE(StepUntil([&] { return !playing(); }, 60));
    // Hiding may come a frame after the animation stops, so one more frame is stepped before alpha
    // is read.
    Frames(1);
    EXPECT_EQ(alpha(), 0.0f) << "hidden when it has played";
}

TEST_F(TouchEffectTest, SwitchedOffTouchesMakeNothingAndAPlayingRippleFinishes) {
    StartTouch(true);
    Tap(0, {10, 10});
    Frames(1);
    EXPECT_FALSE(playing()) << "off until a screen switches it on";

    touch_->set_Enable(true);
    Tap(0, {20, 20});
    Frames(1);
    EXPECT_TRUE(playing());
    touch_->set_Enable(false);
    Tap(1, {30, 30});
    Frames(1);
    // The place is still that of the tap at 20, 20, so the tap at 30, 30 neither moved nor
    // restarted the ripple.
    EXPECT_EQ(place(), Engine::Vector3(20, 20, 0));
    EXPECT_TRUE(playing()) << "switching off does not cut it";
    ASSERT_TRUE(StepUntil([&] { return alpha() == 0.0f; }, 60));
}

TEST_F(TouchEffectTest, WithoutTouchSupportOnlyThePrimaryMouseButtonCounts) {
    StartTouch(false);
    touch_->set_Enable(true);
    EXPECT_FALSE(touch_->isTouchSupported());
    Tap(0, {10, 10});
    input().SetMousePosition({70, 80, 0});
    input().PressMouseButton(1);
    Frames(1);
    EXPECT_FALSE(playing()) << "touches and the other buttons are ignored";
    // The second button is let go first, so that the ripple below can come only from button 0.
    input().ReleaseMouseButton(1);
    input().PressMouseButton(0);
    Frames(1);
    EXPECT_TRUE(playing());
    EXPECT_EQ(place(), Engine::Vector3(70, 80, 0));
    // The pointer moves with the button held. The ripple keeps the place of the press, as it
    // reacts to the press and not to the held state.
    input().SetMousePosition({90, 95, 0});
    Frames(1);
    EXPECT_EQ(place(), Engine::Vector3(70, 80, 0)) << "held, not pressed again";
}

TEST_F(TouchEffectTest, ReloadMakesANewRippleAndKeepsTheSwitch) {
    StartTouch(true);
    touch_->set_Enable(true);
    Tap(0, {5, 5});
    Frames(1);
    Engine::Ref<TouchEffectView> old(&view());
    // Reload destroys the ripple object at once and clears the view, so the reference from view()
    // is dead afterwards and must be fetched again once the new one has loaded.
    touch_->Reload();
    EXPECT_EQ(touch_->touchEffectView(), nullptr);
    EXPECT_EQ(old, nullptr) << "the old ripple object is destroyed";
    Tap(0, {6, 6});
    Frames(1);
    ASSERT_TRUE(StepUntil([&] { return touch_->touchEffectView() != nullptr; }));
    EXPECT_EQ(alpha(), 0.0f);
    EXPECT_TRUE(touch_->enable());
    Tap(0, {7, 7});
    Frames(1);
    EXPECT_TRUE(playing());
    // Clear hides a ripple in the middle of its play without a frame being stepped, unlike
    // switching off, which lets it finish.
    touch_->Clear();
    EXPECT_EQ(alpha(), 0.0f);
}

}  // namespace
