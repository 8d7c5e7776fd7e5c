#include "engine/core/Debug.h"
#include "engine/core/World.h"

#include "SpareTotal.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
        EXPECT_EQ(&Engine::World::Current(), &a);
    }
    EXPECT_THROW(Engine::World::Current(), std::logic_error);
}

TEST(Debug, CaptureRecordsLevels) {
    Engine::LogCapture capture;
    Engine::Debug::Log("info line");
    Engine::Debug::LogWarning("[Http] warn");
    Engine::Debug::LogException(std::runtime_error("boom"));
    EXPECT_TRUE(capture.Contains(Engine::LogType::Warning, "[Http] "));
    EXPECT_TRUE(capture.Contains(Engine::LogType::Exception, "boom"));
    EXPECT_EQ(capture.Count(Engine::LogType::Log), 1u);
}

namespace {
template <int N>
struct Numbered {
    int value = N;
};

template <int... N>
void CreateNumbered(Engine::World& world, std::integer_sequence<int, N...>) {
    (world.Get<Numbered<N>>(), ...);
}

struct Teardown {
    std::vector<std::string>* trace = nullptr;
    std::string name;
    ~Teardown() { trace->push_back(name); }
};
struct First : Teardown {};
struct Second : Teardown {};
struct Third : Teardown {};
}  // namespace

// Workers read services while the owning thread keeps creating new ones (which grows the
// world's table). Run under ThreadSanitizer this shows any unsynchronised read.
TEST(WorldThreads, ReadsOnWorkersStaySoundWhileTheOwnerCreatesServices) {
    Engine::World world;
    Engine::World::Scope scope(world);
    world.Get<Counter>().value = 5;
    std::atomic<bool> stop{false};
    std::atomic<int> started{0};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            Engine::World::Scope on(world);
            bool counted = false;
            while (!stop.load()) {
                if (Engine::World::Current().Get<Counter>().value != 5) ++wrong;
                if (auto* n = world.Find<Numbered<7>>(); n && n->value != 7) ++wrong;
                if (!counted) {
                    counted = true;
                    ++started;
                }
            }
        });
    }
    while (started.load() < 4) std::this_thread::yield();
    CreateNumbered(world, std::make_integer_sequence<int, 160>{});
    stop = true;
    for (auto& t : readers) t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(world.Find<Numbered<159>>()->value, 159);
}

TEST(World, TeardownIsNewestFirstAndResetServicesRejoinAsNew) {
    std::vector<std::string> trace;
    {
        Engine::World world;
        world.Get<First>() = First{{&trace, "first"}};
        world.Get<Second>() = Second{{&trace, "second"}};
        world.Get<Third>() = Third{{&trace, "third"}};
        trace.clear();  // the temporaries above
        world.Reset<First>();
        EXPECT_EQ(world.Find<First>(), nullptr);
        world.Get<First>().trace = &trace;
        world.Find<First>()->name = "first again";
    }
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "first again", "third", "second"}));
}

namespace {
struct Fourth : Teardown {};
struct Fifth : Teardown {};
}  // namespace

// Services marked to end first go before the rest, lowest stage first and newest first within a
// stage, however old; the rest keep newest first.
TEST(World, MarkedServicesEndFirstByStage) {
    std::vector<std::string> trace;
    {
        Engine::World world;
        world.Get<First>().trace = &trace;
        world.Get<First>().name = "first, stage 1";
        world.EndFirst<First>(1);
        world.Get<Second>().trace = &trace;
        world.Get<Second>().name = "second, stage 0";
        world.EndFirst<Second>(0);
        world.Get<Third>().trace = &trace;
        world.Get<Third>().name = "third";
        world.Get<Fourth>().trace = &trace;
        world.Get<Fourth>().name = "fourth, stage 1";
        world.EndFirst<Fourth>(1);
        world.Get<Fifth>().trace = &trace;
        world.Get<Fifth>().name = "fifth";
    }
    EXPECT_EQ(trace, (std::vector<std::string>{"second, stage 0", "fourth, stage 1", "first, stage 1", "fifth", "third"}));
}

namespace {
struct Greeter {
    virtual ~Greeter() = default;
    virtual std::string Greet() const = 0;
};
struct NamedGreeter final : Greeter {
    explicit NamedGreeter(std::string n, int* released = nullptr) : name(std::move(n)), released(released) {}
    ~NamedGreeter() override {
        if (released) ++*released;
    }
    std::string Greet() const override { return name; }
    std::string name;
    int* released;
};
}  // namespace

TEST(World, PortsArePerWorldReplacedAndWithdrawnByIdentity) {
    Engine::World a;
    Engine::World b;
    EXPECT_EQ(a.Find<Greeter>(), nullptr);  // not in this build
    int released = 0;
    auto first = std::make_shared<NamedGreeter>("first", &released);
    a.Provide<Greeter>(first);
    b.Provide<Greeter>(std::make_shared<NamedGreeter>("other world"));
    ASSERT_NE(a.Find<Greeter>(), nullptr);
    EXPECT_EQ(a.Find<Greeter>()->Greet(), "first");
    EXPECT_EQ(b.Find<Greeter>()->Greet(), "other world");

    // A successor replaces it; the first owner's withdrawal then leaves the successor alone.
    auto second = std::make_shared<NamedGreeter>("second", &released);
    a.Provide<Greeter>(second);
    EXPECT_EQ(a.Find<Greeter>()->Greet(), "second");
    a.Withdraw<Greeter>(first.get());
    EXPECT_EQ(a.Find<Greeter>()->Greet(), "second");
    a.Withdraw<Greeter>(second.get());
    EXPECT_EQ(a.Find<Greeter>(), nullptr);
    EXPECT_EQ(released, 0);  // the owners still hold them
    first.reset();
    second.reset();
    EXPECT_EQ(released, 2);

    // The world keeps what it was given alive until it is withdrawn or the world ends.
    {
        Engine::World c;
        c.Provide<Greeter>(std::make_shared<NamedGreeter>("kept", &released));
        EXPECT_EQ(released, 2);
        c.Provide<Greeter>(nullptr);
        EXPECT_EQ(released, 3);
        EXPECT_EQ(c.Find<Greeter>(), nullptr);
        c.Provide<Greeter>(std::make_shared<NamedGreeter>("until the end", &released));
    }
    EXPECT_EQ(released, 4);
}

TEST(World, AnUnownedPortIsFoundUntilItsOwnerWithdrawsItAndIsNeverReleasedByTheWorld) {
    int released = 0;
    {
        NamedGreeter component("scene-bound", &released);
        {
            Engine::World world;
            world.ProvideUnowned<Greeter>(&component);
            ASSERT_NE(world.Find<Greeter>(), nullptr);
            EXPECT_EQ(world.Find<Greeter>()->Greet(), "scene-bound");
            // Replaced by an owned one and back: the world never deletes the component.
            world.Provide<Greeter>(std::make_shared<NamedGreeter>("owned", &released));
            EXPECT_EQ(released, 0);
            world.Withdraw<Greeter>(&component);
            EXPECT_EQ(world.Find<Greeter>()->Greet(), "owned") << "not the component's any more";
            world.ProvideUnowned<Greeter>(&component);
            EXPECT_EQ(released, 1) << "the owned one is released when replaced";
            world.Withdraw<Greeter>(&component);
            EXPECT_EQ(world.Find<Greeter>(), nullptr);
            world.ProvideUnowned<Greeter>(&component);
        }  // the world ends while the component is still provided
        EXPECT_EQ(released, 1);
    }
    EXPECT_EQ(released, 2);  // the component's own end
}

namespace {
struct Farewell {
    virtual ~Farewell() = default;
    virtual void Wave() = 0;
};
}  // namespace

TEST(World, PortsAskedForWithoutAProviderAreRecordedByNameAndCount) {
    Engine::World world;
    Engine::World other;
    EXPECT_TRUE(world.MissingPorts().empty());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(world.Find<Greeter>(), nullptr);
    EXPECT_EQ(world.Find<Farewell>(), nullptr);
    // A service not made yet, a found port and an optional lookup are no misses.
    EXPECT_EQ(world.Find<Counter>(), nullptr);
    world.Provide<Greeter>(std::make_shared<NamedGreeter>("late"));
    ASSERT_NE(world.Find<Greeter>(), nullptr);
    EXPECT_EQ(world.FindOptional<Farewell>(), nullptr);

    const auto missing = world.MissingPorts();
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0].name, "(anonymous namespace)::Farewell");
    EXPECT_EQ(missing[0].asked, 1u);
    EXPECT_EQ(missing[1].name, "(anonymous namespace)::Greeter");
    EXPECT_EQ(missing[1].asked, 3u) << "asked before it was provided: each miss counts";
    EXPECT_TRUE(other.MissingPorts().empty()) << "each world keeps its own record";
}

TEST(WorldThreads, MissesFromSeveralThreadsAreAllCounted) {
    Engine::World world;
    std::vector<std::thread> askers;
    for (int t = 0; t < 4; ++t) {
        askers.emplace_back([&world] {
            for (int i = 0; i < 1000; ++i) (void)world.Find<Farewell>();
        });
    }
    for (auto& t : askers) t.join();
    const auto missing = world.MissingPorts();
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].asked, 4000u);
}

namespace {
// Services of two sizes, one made with its world.
struct SmallService {
    int value = 1;
};
struct LargeService {
    explicit LargeService(Engine::World& w) : world(&w) {}
    Engine::World* world;
    std::array<char, 3000> table{};
};
struct alignas(64) AlignedService {
    char line[64] = {};
};
}  // namespace

// A service made on first use takes the recycled block a service of its size gave back when its
// world went, so that a battle's second world makes its late services without the heap; a type
// aligned beyond the heap's alignment still gets its alignment.
TEST(World, ServicesOfANewWorldTakeTheBlocksTheLastOnesGaveBack) {
    const auto useAll = [] {
        Engine::World world;
        world.Get<SmallService>().value = 2;
        EXPECT_EQ(world.Get<LargeService>().world, &world);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&world.Get<AlignedService>()) % 64, 0u);
        EXPECT_EQ(world.Find<SmallService>()->value, 2);
    };
    {
        // The world's own table of services, grown once, so that only the services differ below.
        Engine::World world;
        world.Get<SmallService>();
        world.Get<LargeService>();
        world.Get<AlignedService>();
    }
    useAll();
    Engine::World next;
    const size_t before = frame_test::SpareTotal();
    next.Get<SmallService>();
    next.Get<LargeService>();
    EXPECT_EQ(frame_test::SpareTotal() + 2, before);
}
