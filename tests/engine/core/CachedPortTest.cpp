#include "engine/core/CachedPort.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>

namespace {
struct Door {
    virtual ~Door() = default;
    virtual std::string Name() const = 0;
};
struct NamedDoor final : Door {
    explicit NamedDoor(std::string n) : name(std::move(n)) {}
    std::string Name() const override { return name; }
    std::string name;
};
struct Counter {
    int value = 0;
};
}  // namespace

// Whatever changes the port between two asks, the second ask sees the world as it is then.
TEST(CachedPort, SeesEveryProvideReplaceAndWithdrawAtOnce) {
    Engine::World world;
    Engine::CachedPort<Door> cache;
    auto first = std::make_shared<NamedDoor>("first");
    auto second = std::make_shared<NamedDoor>("second");
    NamedDoor unowned("unowned");

    world.Provide<Door>(first);
    EXPECT_EQ(cache.Find(world), first.get());
    EXPECT_EQ(cache.Find(world), first.get());
    world.Provide<Door>(second);
    EXPECT_EQ(cache.Find(world), second.get()) << "replaced";
    world.Withdraw<Door>(first.get());  // not the one in place: nothing changes
    EXPECT_EQ(cache.Find(world), second.get());
    world.Withdraw<Door>(second.get());
    EXPECT_EQ(cache.FindOptional(world), nullptr) << "withdrawn";
    world.ProvideUnowned<Door>(&unowned);
    EXPECT_EQ(cache.FindOptional(world), &unowned) << "provided again";
    world.Provide<Door>(nullptr);
    EXPECT_EQ(cache.Find(world), nullptr) << "withdrawn by an empty provide";
    world.Provide<Door>(first);
    world.Reset<Door>();
    EXPECT_EQ(cache.Find(world), nullptr) << "reset";
}

// A cache kept by an object that moves to another world, or outlives its world while another is
// made in its place, finds that world's port, never the one it kept.
TEST(CachedPort, KeepsNothingAcrossWorlds) {
    Engine::CachedPort<Door> cache;
    auto door = std::make_shared<NamedDoor>("a");
    auto other = std::make_shared<NamedDoor>("b");
    Engine::World b;
    b.Provide<Door>(other);
    std::set<uint64_t> stamps{b.Stamp()};
    for (int i = 0; i < 4; ++i) {
        std::optional<Engine::World> a;
        a.emplace();  // the same storage each time, so often the same address
        EXPECT_TRUE(stamps.insert(a->Stamp()).second) << "a new world never shows a stamp seen before";
        EXPECT_EQ(cache.Find(*a), nullptr);
        a->Provide<Door>(door);
        EXPECT_EQ(cache.Find(*a), door.get());
        EXPECT_EQ(cache.Find(b), other.get());
        EXPECT_EQ(cache.Find(*a), door.get());
        a.reset();
    }
}

// A miss is asked again each time, so the world's record of ports asked for without a provider
// counts every ask as it would with no cache; a service made or reset changes the stamp too.
TEST(CachedPort, MissesAreAskedEveryTimeAndAnySlotChangeRestamps) {
    Engine::World world;
    Engine::CachedPort<Door> cache;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cache.Find(world), nullptr);
    EXPECT_EQ(cache.FindOptional(world), nullptr);
    const auto missing = world.MissingPorts();
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].asked, 3u);

    uint64_t stamp = world.Stamp();
    EXPECT_EQ(world.Stamp(), stamp) << "a look-up changes nothing";
    world.Get<Counter>();
    EXPECT_NE(world.Stamp(), stamp) << "a service made";
    stamp = world.Stamp();
    world.Get<Counter>().value = 2;
    EXPECT_EQ(world.Stamp(), stamp) << "a service used";
    world.Reset<Counter>();
    EXPECT_NE(world.Stamp(), stamp) << "a service reset";
}
