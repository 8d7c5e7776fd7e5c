/*
 * Feeds simulated buttons, axes and controller names into a test world and checks what the
 * peripheral manager publishes. Input is injected first; Frame then turns it into the state of
 * that frame and runs the manager, whose listener counts one event for each published update. The
 * button, axis and controller tests depend on that order and on exact frame counts.
 */
#include "framework/input/PeripheralManager.h"

#include <gtest/gtest.h>

#include "engine/device/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/core/World.h"

using Framework::Peripheral::JoyStickParameter;
using Framework::Peripheral::PeripheralManager;
using Flag = JoyStickParameter::InputFlag;

namespace {

class PeripheralManagerTest : public ::testing::Test {
protected:
    Engine::InputState& input() { return world.Get<Engine::InputState>(); }
    PeripheralManager* Make() {
        auto* m = Engine::SceneObject::Create("Peripheral")->AddComponent<PeripheralManager>();
        // Attached after the component exists, so only events from later updates are counted.
        m->OnJoyStickEvent += [this](const JoyStickParameter&) { ++events; };
        return m;
    }
    void Frame(PeripheralManager* m) {
        input().BeginFrame();
        m->Update();
    }

    Engine::World world;
    Engine::World::Scope scope{world};
    int events = 0;
};

TEST_F(PeripheralManagerTest, ButtonFlagsAndAxes) {
    PeripheralManager* m = Make();
    EXPECT_EQ(m->JoyStickParameter().Axis(), Engine::Vector2(0, 0));
    input().SetAxis("Horizontal", -0.5f);
    input().SetAxis("Vertical", 1.0f);
    input().PressButton("Fire1");
    input().PressButton("Fire3");
    Frame(m);
    // Taken by reference on purpose: the manager updates one parameter object in place, so p shows
    // the values of each later frame.
    const JoyStickParameter& p = m->JoyStickParameter();
    EXPECT_EQ(p.Axis(), Engine::Vector2(-0.5f, 1.0f));
    EXPECT_EQ(p.InputTrigger(), Flag::Fire1 | Flag::Fire3);
    EXPECT_EQ(p.InputOn(), Flag::Fire1 | Flag::Fire3);
    EXPECT_EQ(p.InputRelease(), Flag::None);

    input().ReleaseButton("Fire1");
    Frame(m);
    EXPECT_EQ(p.InputTrigger(), Flag::None);
    EXPECT_EQ(p.InputOn(), Flag::Fire3);
    EXPECT_EQ(p.InputRelease(), Flag::Fire1);

    // Pressed and released within one frame: down and up together, not held.
    input().PressButton("Fire4");
    input().ReleaseButton("Fire4");
    Frame(m);
    EXPECT_EQ(p.InputTrigger(), Flag::Fire4);
    EXPECT_EQ(p.InputRelease(), Flag::Fire4);
    EXPECT_EQ(p.InputOn(), Flag::Fire3);
    EXPECT_EQ(&p, &m->JoyStickParameter());
    // One event for each of the three frames, whether or not a button changed.
    EXPECT_EQ(events, 3);
}

TEST_F(PeripheralManagerTest, NoControllerPassesTheCheck) {
    PeripheralManager* m = Make();
    for (int i = 0; i < 5; ++i) Frame(m);
    EXPECT_TRUE(m->joyStickOK());
    EXPECT_EQ(events, 5);
}

TEST_F(PeripheralManagerTest, AnEmptyControllerNameStopsPublishingUntilALaterCheck) {
    // One empty name among several is enough to fail the check.
    input().SetJoystickNames({"Pad", ""});
    PeripheralManager* m = Make();  // the names are read at creation
    EXPECT_FALSE(m->joyStickOK());
    input().SetJoystickNames({"Pad"});
    // The next reads come 100 frames after creation.
    for (int i = 0; i < 99; ++i) Frame(m);
    EXPECT_EQ(events, 0);
    // The hundredth update reads the names again and publishes in the same frame, so the count
    // goes from 0 to 1.
    Frame(m);
    EXPECT_TRUE(m->joyStickOK());
    EXPECT_EQ(events, 1);

    input().SetJoystickNames({""});
    for (int i = 0; i < 99; ++i) Frame(m);
    // The 1 from before plus 99 frames that still rely on the last good check. The next frame
    // reads the empty name and publishes nothing.
    EXPECT_EQ(events, 100);
    Frame(m);
    EXPECT_EQ(events, 100);
}

TEST_F(PeripheralManagerTest, InstanceIsFoundAndForgottenOnDestroy) {
    PeripheralManager* m = Make();
    EXPECT_EQ(PeripheralManager::Instance(), m);
    Engine::DestroyImmediate(m->sceneObject());
    EXPECT_EQ(PeripheralManager::Instance(), nullptr);
}

}  // namespace
