#pragma once
// A world stepped at 60 frames a second with a seeded random source, for the effect behaviours.
#include <gtest/gtest.h>

#include <memory>

#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/core/World.h"

namespace effects_test {

class EffectTest : public ::testing::Test {
protected:
    EffectTest() : scope_(world_) {
        loop().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(1.0 / 60.0));
        world_.Get<Engine::SceneManager>();
        Engine::Random::Current().InitState(12345);
    }
    ~EffectTest() override { world_.Get<Engine::SceneManager>().Shutdown(); }
    Engine::PlayerLoop& loop() { return world_.Get<Engine::PlayerLoop>(); }
    Engine::FrameClock& clock() { return world_.Get<Engine::FrameClock>(); }
    void Step(int frames = 1) { loop().Run(frames); }
    // An inactive object, so that settings can be made before its components wake.
    static Engine::SceneObject* Dormant(const char* name) {
        Engine::SceneObject* obj = Engine::SceneObject::Create(name);
        obj->SetActive(false);
        return obj;
    }

    Engine::World world_;
    Engine::World::Scope scope_;
};

inline void ExpectVec(const Engine::Vector3& got, const Engine::Vector3& want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

}  // namespace effects_test
