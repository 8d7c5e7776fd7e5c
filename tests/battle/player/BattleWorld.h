#pragma once
// A world stepped at the battle's 30 frames a second, with the battle's recording fakes
// installed, for the tests of the players, cards and their parts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "support/BattleFakes.h"

namespace OvaniTest {

class BattleWorldTest : public ::testing::Test {
protected:
    explicit BattleWorldTest(double frame = 1.0 / 30.0) : scope_(world_) {
        loop().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(frame));
        fakes_.Install(world_);
    }
    Engine::PlayerLoop& loop() { return world_.Get<Engine::PlayerLoop>(); }
    Engine::Scene& scene() { return world_.Get<Engine::SceneManager>().GetActiveScene(); }
    void Step(int frames = 1) { loop().Run(frames); }
    Engine::SceneObject* Make(const std::string& name) { return Engine::SceneObject::Create(scene(), name); }

    Engine::World world_;
    Engine::World::Scope scope_;
    BattleFakes fakes_;
};

}  // namespace OvaniTest
