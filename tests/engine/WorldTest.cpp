/*
 * Checks that each World keeps its own services, that nested scopes set and restore the current
 * World, and that captured log messages keep their level.
 */
#include "engine/core/Debug.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {
struct Counter {
    int value = 0;
};
}  // namespace

TEST(World, ServicesAreKeptPerWorld) {
    Engine::World a, b;
    a.Get<Counter>().value = 3;
    EXPECT_EQ(b.Get<Counter>().value, 0);
    EXPECT_EQ(a.Get<Counter>().value, 3);
    a.Reset<Counter>();
    // Find gives null after the reset, whereas Get on the untouched b made a Counter with value 0.
    EXPECT_EQ(a.Find<Counter>(), nullptr);
}

TEST(World, CurrentFollowsScope) {
    Engine::World a, b;
    EXPECT_EQ(Engine::World::CurrentOrNull(), nullptr);
    {
        Engine::World::Scope sa(a);
        EXPECT_EQ(&Engine::World::Current(), &a);
        {
            Engine::World::Scope sb(b);
            EXPECT_EQ(&Engine::World::Current(), &b);
        }
        // Ending the inner scope brings back a, not null.
        EXPECT_EQ(&Engine::World::Current(), &a);
    }
    EXPECT_THROW(Engine::World::Current(), std::logic_error);
}

TEST(Debug, CaptureRecordsLevels) {
    Engine::LogCapture capture;
    Engine::Debug::Log("info line");
    Engine::Debug::LogWarning("[Http] warn");
    Engine::Debug::LogException(std::runtime_error("boom"));
    // Part of a message is enough: "[Http] " matches "[Http] warn".
    EXPECT_TRUE(capture.Contains(Engine::LogType::Warning, "[Http] "));
    EXPECT_TRUE(capture.Contains(Engine::LogType::Exception, "boom"));
    EXPECT_EQ(capture.Count(Engine::LogType::Log), 1u);
}
