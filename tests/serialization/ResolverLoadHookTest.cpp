// The default resolver is installed by the engine's load hook, once the first scene has loaded.
#include <gtest/gtest.h>

#include <memory>

#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/core/World.h"
#include "serialization/MessagePack.h"
#include "serialization/resolvers/GeneratedResolver.h"

namespace MP = Ovani::MessagePack;

// Loads a scene under a fixed-step loop and samples the default resolver three times: right after
// the load is requested, inside the scene's builder, and after one frame. The first two must still
// be StandardResolver, which places the installation after the builder and within that single
// frame.
TEST(DefaultResolverTest, TheLoadHookInstallsTheCompositeAfterTheFirstSceneLoad) {
    Ovani::MessagePackResolverSetup::InstallLoadHook();
    Ovani::MessagePackResolverSetup::InstallLoadHook();  // a repeated call is harmless
    // Set after the hook is registered, so the later comparisons start from a known resolver
    // whatever the default was before.
    MP::MessagePackSerializer::SetDefaultResolver(MP::StandardResolver());

    Engine::World world;
    Engine::World::Scope scope(world);
    world.Get<Engine::PlayerLoop>().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(1.0 / 60.0));
    Engine::SceneManager& scenes = world.Get<Engine::SceneManager>();
    // Stays null if the builder does not run, which makes the later comparison fail.
    const MP::IFormatterResolver* whileBuilding = nullptr;
    scenes.RegisterScene("Title", [&](Engine::Scene&) { whileBuilding = &MP::MessagePackSerializer::DefaultResolver(); });
    auto op = scenes.LoadSceneAsync("Title");
    EXPECT_EQ(&MP::MessagePackSerializer::DefaultResolver(), &MP::StandardResolver());
    world.Get<Engine::PlayerLoop>().Run(1);
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(whileBuilding, &MP::StandardResolver()) << "the hook runs after the scene's objects exist";
    EXPECT_EQ(&MP::MessagePackSerializer::DefaultResolver(), &Ovani::MessagePackResolverSetup::Composite());
}
