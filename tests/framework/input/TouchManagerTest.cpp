/*
 * Drives the touch manager with injected touches or mouse input, frame by frame, and compares the
 * gestures its listeners receive with the expected ones. Each helper puts input into the world,
 * starts a new frame of clock and input, and then updates the manager, which raises its events
 * during that update. The fixture copies each event into a list, while the tests read the
 * manager's own record per finger for the state that remains afterwards. A derived fixture runs
 * the same path with touch support off, so that the mouse acts as the finger.
 */
#include "framework/input/TouchManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/loop/FrameClock.h"
#include "engine/device/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/device/UiRaycast.h"
#include "engine/core/World.h"
#include "framework/input/RaycastDetector.h"

using Engine::TouchPhase;
using Engine::Vector2;
using Framework::Touch::TouchGesture;
using Framework::Touch::TouchManager;
using Framework::Touch::TouchParameter;
using Framework::Touch::TouchStatus;

namespace {

// A snapshot of one event. It has to be a copy, because the manager passes its live record by
// reference and sets the gesture back to None afterwards.
struct Seen {
    int finger;
    TouchGesture gesture;
    TouchStatus status;
    Vector2 position;
};

class TouchManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the manager is created, because the flick threshold is worked out from the
        // screen size once and then kept.
        Engine::Screen::SetResolution(1080, 2400);
        input().set_touchSupported(true);
        manager = Engine::SceneObject::Create("TouchManager")->AddComponent<TouchManager>();
        manager->OnTouchEvent += [this](TouchParameter& p) { seen.push_back({p.FingerID, p.Gesture, p.Status, p.Position}); };
    }

    Engine::InputState& input() { return world.Get<Engine::InputState>(); }

    // One frame of 1/60 s: the injected input becomes the frame's state, then the manager runs.
    void Frame() {
        // The clock advances first, then the input, then the manager, so that the update sees the
        // new frame's time and touches together.
        world.Get<Engine::FrameClock>().BeginFrame(1.0 / 60.0);
        input().BeginFrame();
        manager->Update();
    }
    void Frame(TouchPhase phase, Vector2 position, int finger = 0) {
        input().AddTouch(finger, phase, position);
        Frame();
    }

    std::vector<TouchGesture> Gestures() const {
        std::vector<TouchGesture> out;
        for (const Seen& s : seen) out.push_back(s.gesture);
        return out;
    }

    Engine::World world;
    Engine::World::Scope scope{world};
    TouchManager* manager = nullptr;
    std::vector<Seen> seen;
};

TEST_F(TouchManagerTest, FlickThresholdIsConvertedToScreenPixelsOnce) {
    // 2400 / 1080 * 20 is about 44.44 pixels. After the change to 1080 x 1200 a fresh calculation
    // would give about 22.22, so the unchanged value proves that it is not repeated.
    EXPECT_NEAR(manager->FlickDistance(), 2400.0f / 1080.0f * 20.0f, 1e-4f);
    EXPECT_FLOAT_EQ(manager->FlickTime(), 0.5f);
    EXPECT_FALSE(Engine::Input::multiTouchEnabled());
    EXPECT_EQ(TouchManager::Instance(), manager);
    Engine::Screen::SetResolution(1080, 1200);
    EXPECT_NEAR(manager->FlickDistance(), 44.444f, 1e-3f);
}

TEST_F(TouchManagerTest, ClassifiesInjectedTouches) {
    // Used as the end point of a touch that starts at 0, so the measured length is exactly the
    // threshold, with no rounding from a subtraction.
    const float d = manager->FlickDistance();
    struct Step {
        TouchPhase phase;
        Vector2 position;
    };
    struct Case {
        const char* name;
        std::vector<Step> frames;
        std::vector<TouchGesture> events;
        float flickAngle;  // NAN: no flick
    };
    // With a threshold of about 44.44 pixels, a release after 44 is a tap and after 44.45 a flick.
    // All cases last a few frames, far below the flick time of 0.5 s, so distance alone decides.
    // Angles count clockwise from up: 0 up, 90 right, -90 left, 180 down. In the still-point case
    // the release is 120 from the start but only 20 from the stationary point, hence a tap.
    const Case cases[] = {
        {"began", {{TouchPhase::Began, {100, 100}}}, {TouchGesture::Began}, NAN},
        {"fast release just short of the threshold is a tap",
         {{TouchPhase::Began, {100, 100}}, {TouchPhase::Moved, {100, 144}}, {TouchPhase::Ended, {100, 144}}},
         {TouchGesture::Began, TouchGesture::Drag, TouchGesture::Tap}, NAN},
        {"fast release beyond the threshold is a flick upwards",
         {{TouchPhase::Began, {100, 100}}, {TouchPhase::Moved, {100, 144.45f}}, {TouchPhase::Ended, {100, 144.45f}}},
         {TouchGesture::Began, TouchGesture::Drag, TouchGesture::Flick}, 0.0f},
        {"release exactly at the threshold is a flick to the right",
         {{TouchPhase::Began, {0, 0}}, {TouchPhase::Ended, {d, 0}}}, {TouchGesture::Began, TouchGesture::Flick}, 90.0f},
        {"flick to the left", {{TouchPhase::Began, {500, 500}}, {TouchPhase::Ended, {400, 500}}},
         {TouchGesture::Began, TouchGesture::Flick}, -90.0f},
        {"flick downwards", {{TouchPhase::Began, {500, 500}}, {TouchPhase::Ended, {500, 400}}},
         {TouchGesture::Began, TouchGesture::Flick}, 180.0f},
        {"measured from the last still point",
         {{TouchPhase::Began, {0, 0}},
          {TouchPhase::Moved, {0, 100}},
          {TouchPhase::Stationary, {0, 100}},
          {TouchPhase::Ended, {0, 120}}},
         {TouchGesture::Began, TouchGesture::Drag, TouchGesture::Stationary, TouchGesture::Tap}, NAN},
        {"a cancelled touch raises nothing more",
         {{TouchPhase::Began, {0, 0}}, {TouchPhase::Moved, {0, 300}}, {TouchPhase::Canceled, {0, 300}}},
         {TouchGesture::Began, TouchGesture::Drag}, NAN},
        {"input without a touch in progress is ignored",
         {{TouchPhase::Moved, {0, 0}}, {TouchPhase::Stationary, {0, 0}}, {TouchPhase::Ended, {0, 100}}}, {}, NAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the record of the previous case, so that a null record below means that this
        // case created none.
        manager->Clear();
        seen.clear();
        for (const Step& step : c.frames) Frame(step.phase, step.position);
        Frame();  // a frame without input raises nothing
        EXPECT_EQ(Gestures(), c.events);
        TouchParameter* record = manager->GetTouchParameter(0);
        // Without a Began no record is created, so moves and releases have nothing to act on.
        if (c.events.empty()) {
            EXPECT_EQ(record, nullptr);
            continue;
        }
        ASSERT_NE(record, nullptr);
        // Listeners never see Ended or Canceled, and every record goes back to None.
        for (const Seen& s : seen) {
            EXPECT_NE(s.status, TouchStatus::Ended);
            EXPECT_NE(s.status, TouchStatus::Canceled);
        }
        EXPECT_EQ(record->Gesture, TouchGesture::None);
        if (!std::isnan(c.flickAngle)) {
            EXPECT_NEAR(record->FlickAngle(), c.flickAngle, 1e-4f);
        }
    }
}

TEST_F(TouchManagerTest, ReleaseRecordsLengthDirectionAndKeepsTheAngleOfATap) {
    Frame(TouchPhase::Began, {0, 0});
    Frame(TouchPhase::Ended, {0, 100});
    // The pointer is kept for the rest of the test: the next touch of the same finger reuses this
    // record, which is why values can carry over from one touch to another.
    TouchParameter* record = manager->GetTouchParameter(0);
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(record->FlickAngle(), 0.0f);
    EXPECT_FLOAT_EQ(record->Length, 100.0f);
    EXPECT_EQ(record->EndPosition, Vector2(0, 100));

    // A tap: the direction of the small release movement, the previous flick angle kept.
    Frame(TouchPhase::Began, {10, 10});
    EXPECT_EQ(record->BeginPosition, Vector2(10, 10));
    EXPECT_EQ(record->EndPosition, Vector2(0, 100));  // kept from the previous touch until release
    // Moves by (3, 4), which gives length 5 and direction (0.6, 0.8). The angle of that direction
    // would be about 37 degrees, so the 0 below is the one kept from the earlier flick.
    Frame(TouchPhase::Ended, {13, 14});
    EXPECT_EQ(record->Gesture, TouchGesture::None);
    EXPECT_FLOAT_EQ(record->Length, 5.0f);
    EXPECT_NEAR(record->FlickDirection().x, 0.6f, 1e-6f);
    EXPECT_NEAR(record->FlickDirection().y, 0.8f, 1e-6f);
    EXPECT_FLOAT_EQ(record->FlickAngle(), 0.0f);
    EXPECT_EQ(Gestures().back(), TouchGesture::Tap);

    // No movement at all: the zero direction.
    Frame(TouchPhase::Began, {10, 10});
    Frame(TouchPhase::Ended, {10, 10});
    // A zero movement has no direction to normalise; the result must be zero and not a division by
    // zero.
    EXPECT_EQ(record->FlickDirection(), Vector2(0, 0));
}

TEST_F(TouchManagerTest, MovedFramesUpdateScreenPositionAndHoldTime) {
    // Starts at the centre of the 1080 x 2400 screen. The move is then (100, -200) pixels away,
    // which ScreenPosition reports as (1, -2), a hundredth of it.
    Frame(TouchPhase::Began, {540, 1200});
    Frame(TouchPhase::Moved, {640, 1000});
    Frame(TouchPhase::Stationary, {700, 700});
    TouchParameter* record = manager->GetTouchParameter(0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->ScreenPosition(), Vector2(1.0f, -2.0f));
    EXPECT_EQ(record->Position, Vector2(640, 1000));  // a stationary frame does not move Position
    EXPECT_EQ(record->LastMovePosition(), Vector2(700, 700));
    // Only the two frames after Began count; the first frame adds no hold time.
    EXPECT_NEAR(record->TouchHoldTimer(), 2.0f / 60.0f, 1e-6f);
    // Stays set although the latest frame was stationary.
    EXPECT_TRUE(record->IsMoved());
}

TEST_F(TouchManagerTest, ClearDuringATouchSilencesTheRestOfIt) {
    Frame(TouchPhase::Began, {0, 0});
    TouchParameter* first = manager->GetTouchParameter(0);
    ASSERT_NE(first, nullptr);
    // Drops the record in the middle of the touch. The finger's later frames then look like input
    // without a start and are ignored until the next Began. The test asks for the record again and
    // does not use the old pointer.
    manager->Clear();
    seen.clear();
    Frame(TouchPhase::Moved, {0, 50});
    Frame(TouchPhase::Ended, {0, 100});
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(manager->GetTouchParameter(0), nullptr);
    Frame(TouchPhase::Began, {5, 5});
    EXPECT_EQ(Gestures(), std::vector<TouchGesture>{TouchGesture::Began});
    EXPECT_NE(manager->GetTouchParameter(0), nullptr);
}

TEST_F(TouchManagerTest, ClearFromAListenerTakesEffectAfterTheEventWalk) {
    // Has to come after SetUp, since multi-touch is off once the manager has been created. Two
    // fingers are needed to show that the second one gets no event.
    input().set_multiTouchEnabled(true);
    // Added after the fixture's recording listener, so the first event is recorded before this one
    // clears the manager.
    manager->OnTouchEvent += [this](TouchParameter&) { manager->Clear(); };
    input().AddTouch(0, TouchPhase::Began, {0, 0});
    input().AddTouch(1, TouchPhase::Began, {10, 10});
    Frame();
    // The walk stopped at the first listener's Clear: one event, no record left.
    EXPECT_EQ(Gestures(), std::vector<TouchGesture>{TouchGesture::Began});
    EXPECT_EQ(manager->GetTouchParameter(0), nullptr);
    EXPECT_EQ(manager->GetTouchParameter(1), nullptr);
}

TEST_F(TouchManagerTest, OnlyTheFirstFingerIsTrackedWithMultiTouchOff) {
    // The ids 3 and 4 show that the first touch in the list is the one tracked, not a finger with
    // id 0.
    input().AddTouch(3, TouchPhase::Began, {10, 10});
    input().AddTouch(4, TouchPhase::Began, {20, 20});
    Frame();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].finger, 3);
    EXPECT_EQ(manager->GetTouchParameter(4), nullptr);
}

TEST_F(TouchManagerTest, IsOnUIAtTheTouchStart) {
    // Covers the square from (0, 0) to (200, 200), so (100, 100) lies on it and (300, 100) beside
    // it.
    auto* detector = Engine::SceneObject::Create("Blocker")->AddComponent<Framework::UI::RaycastDetector>(
        Engine::Rect(0, 0, 200, 200));
    (void)detector;
    EXPECT_TRUE(manager->IsOnUI({100, 100}));
    EXPECT_FALSE(manager->IsOnUI({300, 100}));

    Frame(TouchPhase::Began, {100, 100});
    EXPECT_TRUE(manager->GetTouchParameter(0)->IsOnUI);
    Frame(TouchPhase::Moved, {300, 300});
    EXPECT_TRUE(manager->GetTouchParameter(0)->IsOnUI);  // decided at the start only
    // Ends the first touch so that the next Began starts a new one and decides the flag again.
    Frame(TouchPhase::Ended, {300, 300});
    Frame(TouchPhase::Began, {300, 300});
    EXPECT_FALSE(manager->GetTouchParameter(0)->IsOnUI);

    // The detector is still there, but without an event system no point counts as being on the UI.
    Engine::UiRaycaster::Current().set_eventSystemPresent(false);
    EXPECT_FALSE(manager->IsOnUI({100, 100}));
}

TEST_F(TouchManagerTest, PositionRateIsUnclamped) {
    // Divides by the 1080 x 2400 screen: 540 gives 0.5 and 4800 gives 2, which is not cut to 1.
    // The z value of 7 is dropped.
    const Engine::Vector3 rate = manager->GetPositionRate({540, 4800, 7});
    EXPECT_FLOAT_EQ(rate.x, 0.5f);
    EXPECT_FLOAT_EQ(rate.y, 2.0f);
    EXPECT_FLOAT_EQ(rate.z, 0.0f);
}

class MouseTouchTest : public TouchManagerTest {
protected:
    // Replaces the base SetUp and does not call it, so the manager and its recording listener are
    // created here again, this time with touch support already off.
    void SetUp() override {
        Engine::Screen::SetResolution(1080, 2400);
        input().set_touchSupported(false);
        manager = Engine::SceneObject::Create("TouchManager")->AddComponent<TouchManager>();
        manager->OnTouchEvent += [this](TouchParameter& p) { seen.push_back({p.FingerID, p.Gesture, p.Status, p.Position}); };
    }
    // Moves the pointer and runs one frame. Button changes made before the call take effect in
    // that same frame.
    void Mouse(Engine::Vector3 position) {
        input().SetMousePosition(position);
        Frame();
    }
};

TEST_F(MouseTouchTest, SlowDragIsStationaryAndFastDragIsMoved) {
    input().PressMouseButton(0);
    Mouse({0, 0, 0});
    Mouse({0, 10, 0});   // at most 10 pixels: still
    Mouse({0, 20, 0});
    Mouse({0, 40, 0});   // 20 pixels: moved
    // Released before the last move, so the frame at (0, 60) is the release. Its length is 60 - 20
    // = 40, below the threshold of about 44.44, hence a tap; measured from the press it would be
    // 60 and a flick.
    input().ReleaseMouseButton(0);
    Mouse({0, 60, 0});
    EXPECT_EQ(Gestures(), (std::vector<TouchGesture>{TouchGesture::Began, TouchGesture::Stationary,
                                                     TouchGesture::Stationary, TouchGesture::Drag,
                                                     TouchGesture::Tap}));
    // Measured from the last still point (0, 20), not from the press at (0, 0).
    EXPECT_FLOAT_EQ(manager->GetTouchParameter(0)->Length, 40.0f);
}

TEST_F(MouseTouchTest, PressAndReleaseInOneFrameReportsOnlyBegan) {
    input().PressMouseButton(0);
    input().ReleaseMouseButton(0);
    Mouse({5, 5, 0});
    EXPECT_EQ(Gestures(), std::vector<TouchGesture>{TouchGesture::Began});
    // The button is no longer held and this frame has no release of its own, so the touch is
    // cancelled without an event.
    Mouse({5, 5, 0});
    EXPECT_EQ(Gestures(), std::vector<TouchGesture>{TouchGesture::Began});
    EXPECT_EQ(manager->GetTouchParameter(0)->Status, TouchStatus::None);  // cancelled
    // With no touch in progress the release frame is ignored.
    Mouse({5, 5, 0});
    EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
