#include "framework/Singleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/core/World.h"
#include "framework/SingletonComponent.h"

// A manager of its own for these tests (the real ones live in other tests of this binary).
namespace Framework::SingletonTesting {
class LampManager : public Framework::SingletonComponent<LampManager> {};
}  // namespace Framework::SingletonTesting

namespace {

using namespace Engine;

class Packer : public Framework::Singleton<Packer> {
public:
    using Framework::Singleton<Packer>::Dispose;
    int state = 0;
    int* released = nullptr;

protected:
    void Dispose(bool disposing) override {
        if (released) ++*released;
        Framework::Singleton<Packer>::Dispose(disposing);
    }
};

// A manager that replaces the destruction hook without the base step.
class ColourManager : public Framework::SingletonComponent<ColourManager> {
public:
    void OnDestroy() override {}
};

TEST(Singleton, LazyPerWorldAndFreshAfterDispose) {
    World a, b;
    World::Scope sa(a);
    Packer& first = Packer::Instance();
    first.state = 7;
    EXPECT_EQ(&Packer::Instance(), &first);
    {
        World::Scope sb(b);
        EXPECT_NE(&Packer::Instance(), &first);
        EXPECT_EQ(Packer::Instance().state, 0);
    }
    int released = 0;
    first.released = &released;
    first.Dispose();
    EXPECT_EQ(released, 1);
    EXPECT_EQ(first.state, 7);  // still readable by whoever held it
    Packer& second = Packer::Instance();
    EXPECT_NE(&second, &first);
    EXPECT_EQ(second.state, 0);
}

TEST(Singleton, DisposingAnotherObjectLeavesTheSlot) {
    World w;
    World::Scope s(w);
    Packer& registered = Packer::Instance();
    registered.state = 3;
    Packer stray;
    stray.Dispose();
    EXPECT_EQ(&Packer::Instance(), &registered);
    EXPECT_EQ(Packer::Instance().state, 3);
}

class Ledger : public Framework::Singleton<Ledger> {
public:
    using Framework::Singleton<Ledger>::Dispose;
    Ledger() { ++made; }
    static inline std::atomic<int> made{0};
    const int mark = 42;
};

// Racing first reads on several threads make one instance; reads racing a Dispose on the
// owning thread see either the old instance (kept alive) or a fresh one, never a torn slot.
TEST(SingletonThreads, RacingFirstReadsMakeOneAndDisposeRacesReadsSafely) {
    World w;
    World::Scope s(w);
    Ledger::made = 0;
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::atomic<int> read{0};
    std::vector<Ledger*> first(6, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < first.size(); ++i) {
        threads.emplace_back([&, i] {
            World::Scope on(w);
            ++ready;
            while (!go.load()) std::this_thread::yield();
            first[i] = &Ledger::Instance();
            ++read;
            while (!stop.load()) {
                if (Ledger::Instance().mark != 42) ++wrong;
            }
        });
    }
    while (ready.load() < static_cast<int>(first.size())) std::this_thread::yield();
    go = true;
    while (read.load() < static_cast<int>(first.size())) std::this_thread::yield();
    for (int i = 0; i < 50; ++i) Ledger::Instance().Dispose();
    stop = true;
    for (auto& t : threads) t.join();
    for (Ledger* p : first) EXPECT_EQ(p, first[0]);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GE(Ledger::made.load(), 2);
}

class SingletonComponentTest : public ::testing::Test {
protected:
    SingletonComponentTest() : scope_(world_) {}
    void Step() { world_.Get<PlayerLoop>().Step(); }
    World world_;
    World::Scope scope_;
};

TEST_F(SingletonComponentTest, SecondObjectWarnsAndTakesTheSlot) {
    using Framework::SingletonTesting::LampManager;
    LogCapture capture;
    EXPECT_EQ(LampManager::Instance(), nullptr);
    auto* first = SceneObject::Create("First")->AddComponent<LampManager>();
    EXPECT_EQ(LampManager::Instance(), first);
    EXPECT_EQ(capture.Count(LogType::Warning), 0u);
    auto* second = SceneObject::Create("Second")->AddComponent<LampManager>();
    EXPECT_TRUE(capture.Contains(LogType::Warning,
                                 "Framework.SingletonTesting.LampManager Awake 時に _instance が null ではありません。"));
    EXPECT_EQ(LampManager::Instance(), second);
    EXPECT_TRUE(first->isActiveAndEnabled());  // the earlier one is left as it is

    // Destroying either empties the slot; the next read finds the remaining active one.
    Destroy(first->sceneObject());
    Step();
    EXPECT_EQ(LampManager::Instance(), second);
}

TEST_F(SingletonComponentTest, OnlyInactiveObjectsMeanNullAndSearchRepeats) {
    LogCapture capture;
    SceneObject* o = SceneObject::Create("Off");
    o->SetActive(false);
    o->AddComponent<ColourManager>();  // asleep: not registered
    EXPECT_EQ(ColourManager::Instance(), nullptr);
    EXPECT_EQ(ColourManager::Instance(), nullptr);
    o->SetActive(true);  // Awake registers it
    auto* found = ColourManager::Instance();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->sceneObject(), o);
}

// A manager of a kind derived from another: the base's reads find it too.
class TintManager : public ColourManager {};

// An empty slot is filled by a search only where an object of the type exists; every way an
// object comes to exist must count, or a read would answer null beside a live one.
TEST_F(SingletonComponentTest, EmptySlotFindsCopiesDerivedKindsAndNothingElsewhere) {
    using Framework::SingletonTesting::LampManager;
    LogCapture capture;
    // A copy registers itself over the original; destroying the original empties the slot and
    // the read finds the copy.
    SceneObject* original = SceneObject::Create("Original");
    original->AddComponent<LampManager>();
    SceneObject* copy = Instantiate(original);
    auto* copied = copy->GetComponent<LampManager>();
    ASSERT_NE(copied, nullptr);
    Destroy(original);
    Step();
    EXPECT_EQ(LampManager::Instance(), copied);
    Destroy(copy);
    Step();
    EXPECT_EQ(LampManager::Instance(), nullptr);
    EXPECT_EQ(LampManager::Instance(), nullptr);

    // A derived kind with the slot emptied by a destroyed sibling (its own hook leaves the slot
    // alone, so an emptied slot needs the base one: TintManager's is ColourManager's).
    SceneObject* tint = SceneObject::Create("Tint");
    tint->SetActive(false);
    auto* tinted = tint->AddComponent<TintManager>();
    EXPECT_EQ(ColourManager::Instance(), nullptr);  // inactive: exists, but not found
    tint->SetActive(true);
    EXPECT_EQ(ColourManager::Instance(), tinted);

    // Objects of another world exist but are never this world's answer.
    World other;
    {
        World::Scope s(other);
        SceneObject::Create("Elsewhere")->AddComponent<LampManager>();
    }
    EXPECT_EQ(LampManager::Instance(), nullptr);
    {
        World::Scope s(other);
        EXPECT_NE(LampManager::Instance(), nullptr);
    }
}

TEST_F(SingletonComponentTest, DestroyedObjectCountsAsEmptyWithoutTheBaseStep) {
    auto* a = SceneObject::Create("A")->AddComponent<ColourManager>();
    EXPECT_EQ(ColourManager::Instance(), a);
    Destroy(a->sceneObject());
    Step();
    EXPECT_EQ(ColourManager::Instance(), nullptr);
    auto* b = SceneObject::Create("B")->AddComponent<ColourManager>();
    EXPECT_EQ(ColourManager::Instance(), b);
}

}  // namespace
