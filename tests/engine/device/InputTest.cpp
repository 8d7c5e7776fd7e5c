/*
 * Exercises a world's input, UI raycasting, textures and notifications by feeding in raw events or
 * data and reading the results through the public calls. The input tests queue presses, touches
 * and axes on the world's InputState, advance a frame with PlayerLoop::Step or BeginFrame, and
 * only then read the static Input calls. Those calls, like the Current() lookups, take no world
 * argument, so a World::Scope must be open first. The texture test needs no world.
 */
#include "engine/device/Input.h"

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/device/Notifications.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/render/Texture2D.h"
#include "engine/device/UiRaycast.h"
#include "engine/core/World.h"

namespace {

class InputTest : public ::testing::Test {
protected:
    Engine::InputState& input() { return world.Get<Engine::InputState>(); }
    // Declared before the scope that refers to it: members are built in order and destroyed in
    // reverse, so the scope ends while the world is still alive.
    Engine::World world;
    Engine::World::Scope scope{world};
};

TEST_F(InputTest, PressesBecomeDownHeldUpAcrossFrames) {
    using Engine::Input;
    struct Frame {
        bool press, release;
        bool down, held, up;
    };
    // The rows run in order against one world, so each depends on the state the row before left.
    // In the last row the button goes down and up inside one frame: both edges are reported, yet
    // held is false because it is already up when the frame is read.
    const Frame frames[] = {
        {true, false, true, true, false},    // pressed
        {false, false, false, true, false},  // held
        {false, true, false, false, true},   // released
        {false, false, false, false, false},
        {true, true, true, false, true},     // pressed and released within one frame
    };
    for (const Frame& f : frames) {
        if (f.press) {
            input().PressMouseButton(0);
            input().PressKey(Engine::KeyCode::Escape);
            input().PressButton("Fire1");
        }
        // Queued after the press, so a row with both flags means a tap and not a release followed
        // by a new hold.
        if (f.release) {
            input().ReleaseMouseButton(0);
            input().ReleaseKey(Engine::KeyCode::Escape);
            input().ReleaseButton("Fire1");
        }
        world.Get<Engine::PlayerLoop>().Step();  // the loop's input phase applies them
        EXPECT_EQ(Input::GetMouseButtonDown(0), f.down);
        EXPECT_EQ(Input::GetMouseButton(0), f.held);
        EXPECT_EQ(Input::GetMouseButtonUp(0), f.up);
        EXPECT_EQ(Input::GetKeyDown(Engine::KeyCode::Escape), f.down);
        EXPECT_EQ(Input::GetKey(Engine::KeyCode::Escape), f.held);
        EXPECT_EQ(Input::GetKeyUp(Engine::KeyCode::Escape), f.up);
        EXPECT_EQ(Input::GetButtonDown("Fire1"), f.down);
        EXPECT_EQ(Input::GetButton("Fire1"), f.held);
        EXPECT_EQ(Input::GetButtonUp("Fire1"), f.up);
        // Button 1 is never pressed, so this catches presses of button 0 leaking to another index.
        EXPECT_FALSE(Input::GetMouseButton(1));
    }
}

TEST_F(InputTest, TouchesLastOneFrameAndMultiTouchKeepsOnlyTheFirstFinger) {
    using Engine::Input;
    input().AddTouch(2, Engine::TouchPhase::Began, {1, 2});
    input().AddTouch(5, Engine::TouchPhase::Began, {3, 4});
    input().BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    // The argument is a position in this frame's list and not a finger id: position 1 holds finger
    // 5.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 5);
    EXPECT_THROW(Input::GetTouch(2), std::out_of_range);
    // Nothing was added since the last frame, so the list must come back empty.
    input().BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);

    // With multi-touch off, two touches queued for the same frame shrink to the first one added,
    // finger 2.
    Input::set_multiTouchEnabled(false);
    input().AddTouch(2, Engine::TouchPhase::Moved, {1, 2});
    input().AddTouch(5, Engine::TouchPhase::Moved, {3, 4});
    input().BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);

    input().SetAxis("Horizontal", 0.25f);
    input().SetMousePosition({7, 8, 0});
    input().BeginFrame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.25f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(Input::mousePosition(), Engine::Vector3(7, 8, 0));
}

TEST_F(InputTest, UiRaycastHitsTopmostFirst) {
    auto& ui = Engine::UiRaycaster::Current();
    Engine::UiRaycaster::Target low;
    low.screenRect = Engine::Rect(0, 0, 100, 100);
    Engine::UiRaycaster::Target high = low;
    // The copies keep the default order, so 5 puts this target in front even though it was
    // registered after the low one.
    high.order = 5;
    Engine::UiRaycaster::Target filtered = low;
    // Narrows the target to the left half of its rectangle: x = 25 hits it, x = 75 passes through.
    filtered.filter = [](Engine::Vector2 p) { return p.x < 50; };
    const auto hLow = ui.Register(low);
    const auto hHigh = ui.Register(high);
    const auto hFiltered = ui.Register(filtered);

    auto hits = ui.RaycastAll({75, 10});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].handle, hHigh);
    EXPECT_EQ(hits[1].handle, hLow);
    EXPECT_EQ(ui.RaycastAll({25, 10}).size(), 3u);
    EXPECT_TRUE(ui.RaycastAll({100, 10}).empty());  // the right edge is outside
    // A disabled target stops taking hits while its handle stays registered; with the filtered one
    // unregistered, just the low target is left of three.
    ui.SetEnabled(hHigh, false);
    ui.Unregister(hFiltered);
    EXPECT_EQ(ui.RaycastAll({25, 10}).size(), 1u);
}

TEST(Texture2D, PixelsAndUploads) {
    Engine::Texture2D texture(4, 2, Engine::TextureFormat::ARGB32, false);
    EXPECT_EQ(texture.mipmapCount(), 1);
    // Mip levels follow the longer side, halved down to 1: 8, 4, 2, 1 makes four.
    EXPECT_EQ(Engine::Texture2D(8, 2).mipmapCount(), 4);
    // A 4 by 2 texture takes exactly 8 pixels, so 7 are refused.
    EXPECT_THROW(texture.SetPixels32(std::vector<Engine::Color32>(7)), std::invalid_argument);
    std::vector<Engine::Color32> pixels(8, Engine::Color32(1, 2, 3, 4));
    // Pixels are stored row by row: index 5 is y 1 * width 4 + x 1, read back below as (1, 1).
    pixels[5] = Engine::Color32(9, 9, 9, 9);
    texture.SetPixels32(pixels);
    EXPECT_EQ(texture.GetPixel32(1, 1), Engine::Color32(9, 9, 9, 9));
    // The second argument gives up the readable copy, so pixel reads have to come before this
    // call; afterwards they throw.
    texture.Apply(false, true);
    EXPECT_EQ(texture.applyCount(), 1);
    EXPECT_FALSE(texture.isReadable());
    EXPECT_THROW(texture.GetPixels32(), std::runtime_error);
    EXPECT_THROW(Engine::Texture2D(0, 4), std::invalid_argument);
}

}  // namespace


namespace {

TEST(NotificationCenter, RecordsChannelsSendsAndFiring) {
    Engine::World world;
    Engine::World::Scope scope(world);
    auto& center = Engine::NotificationCenter::Current();
    Engine::Notification n;
    n.title = "t";
    n.fireTime = Engine::DateTime(2024, 1, 1, 8, 0, 0);
    {
        Engine::LogCapture log;
        center.SendNotificationWithExplicitID(n, "missing", 1);
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[Notification] channel is not registered. channel=missing"));
    }
    EXPECT_EQ(center.CheckScheduledNotificationStatus(1), Engine::NotificationStatus::Unknown);

    Engine::NotificationChannel channel;
    channel.id = "c";
    center.RegisterNotificationChannel(channel);
    // The same struct is reused with new times, so the center must keep its own copy of each send:
    // 1 fires at 8:00, 2 at 7:00 and 3 the next day.
    center.SendNotificationWithExplicitID(n, "c", 1);
    n.fireTime = Engine::DateTime(2024, 1, 1, 7, 0, 0);
    center.SendNotificationWithExplicitID(n, "c", 2);
    n.fireTime = Engine::DateTime(2024, 1, 2, 0, 0, 0);
    center.SendNotificationWithExplicitID(n, "c", 3);
    // Fired in time order, later ones stay scheduled.
    EXPECT_EQ(center.DeliverDue(Engine::DateTime(2024, 1, 1, 9, 0, 0)), (std::vector<int>{2, 1}));
    EXPECT_EQ(center.CheckScheduledNotificationStatus(3), Engine::NotificationStatus::Scheduled);
    // Removes just what is still waiting: 3 becomes unknown, while 1 stays delivered.
    center.CancelAllScheduledNotifications();
    EXPECT_EQ(center.CheckScheduledNotificationStatus(3), Engine::NotificationStatus::Unknown);
    EXPECT_EQ(center.CheckScheduledNotificationStatus(1), Engine::NotificationStatus::Delivered);
    center.CancelAllDisplayedNotifications();
    EXPECT_TRUE(center.notifications().empty());
    // Four sends were made, but the one to the missing channel was refused and not recorded.
    // Clearing the displayed notifications leaves these histories intact.
    EXPECT_EQ(center.sent().size(), 3u);
    EXPECT_EQ(center.fired().size(), 2u);
}

}  // namespace
