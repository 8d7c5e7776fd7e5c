// What a battle's pooled objects and its world grew is kept for the next battle's: the next
// world's objects and queues are made on it without the heap, and start as new ones would.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "AllocationCount.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/math/AnimationCurve.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "framework/StateMachine.h"
#include "framework/curves/HermiteCurve.h"

namespace {

using Framework::Utility::StateMachine;

// The size of a pooled field object's table, and more tables than a battle's objects hold.
constexpr int kStates = 22;
constexpr int kTables = 200;

struct Table {
    StateMachine<int> machine;
    int entered = 0;
    int left = 0;
    explicit Table(int firstKey) {
        machine.Reserve(kStates);
        for (int key = firstKey; key < firstKey + kStates; ++key) {
            machine.Add(key, [this] { ++entered; }, nullptr, nullptr, [this] { ++left; });
        }
    }
};

TEST(KeptRoom, ABattlesStateTablesAreRemadeOnTheBlocksTheLastOnesLeftAndStartEmpty) {
    auto tables = std::make_unique<std::array<std::optional<Table>, kTables>>();
    for (int i = 0; i < kTables; ++i) {
        (*tables)[i].emplace(100);
        (*tables)[i]->machine.SetState(100 + i % kStates);
    }
    for (auto& t : *tables) t.reset();

    int64_t allocations = 0;
    {
        alloc_test::AllocationCount count;
        for (auto& t : *tables) t.emplace(0);
        allocations = count.count();
    }
    EXPECT_EQ(allocations, 0) << "a table whose blocks the spares did not keep";

    // Each holds its own states alone, in no state, whatever the table on its block held.
    for (auto& t : *tables) {
        EXPECT_EQ(t->machine.GetCurrentState(), 0);
        EXPECT_EQ(t->machine.GetBeforeState(), 0);
        EXPECT_THROW(t->machine.SetState(100 + kStates - 1), std::out_of_range);
        EXPECT_THROW(t->machine.Add(kStates - 1, nullptr, nullptr, nullptr, nullptr), std::invalid_argument);
        t->machine.SetState(kStates - 1);
        t->machine.SetState(1);
        EXPECT_EQ(t->entered, 2);
        EXPECT_EQ(t->left, 1);
        EXPECT_EQ(t->machine.GetBeforeState(), kStates - 1);
    }
}

class Starter : public Engine::Component {
public:
    void Start() override { ++starts; }
    int starts = 0;
};

// `count` inactive objects with a starter each, in the current world.
std::vector<Engine::SceneObject*> Inactive(int count) {
    std::vector<Engine::SceneObject*> made;
    for (int i = 0; i < count; ++i) {
        Engine::SceneObject* o = Engine::SceneObject::Create("starter");
        o->SetActive(false);
        o->AddComponent<Starter>();
        made.push_back(o);
    }
    return made;
}

TEST(KeptRoom, ANewWorldQueuesItsStartsInTheRoomTheLastWorldGrewAndNoneOfItsEntries) {
    constexpr int kObjects = 300;
    {
        // The last battle's world ends with its burst of starts still queued.
        Engine::World last;
        Engine::World::Scope scope(last);
        for (Engine::SceneObject* o : Inactive(kObjects)) o->SetActive(true);
    }
    Engine::World next;
    Engine::World::Scope scope(next);
    next.Get<Engine::PlayerLoop>().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(1.0 / 60.0));
    std::vector<Engine::SceneObject*> objects = Inactive(kObjects);
    // The first activation grows the activation walk's own lists; the rest take only the queue.
    objects.front()->SetActive(true);
    int64_t allocations = 0;
    {
        alloc_test::AllocationCount count;
        for (size_t i = 1; i < objects.size(); ++i) objects[i]->SetActive(true);
        allocations = count.count();
    }
    EXPECT_EQ(allocations, 0) << "the start queue grew anew";
    next.Get<Engine::PlayerLoop>().Step();
    for (Engine::SceneObject* o : objects) EXPECT_EQ(o->GetComponent<Starter>()->starts, 1);
}

// A kind's template writes the same curve into every instance it builds.
Engine::AnimationCurve Bounce(float scale) {
    return Engine::AnimationCurve{{0.0f, 0.0f}, {0.15f, scale}, {0.45f, -0.3f * scale}, {0.75f, 0.1f}, {1.0f, 0.0f}};
}

TEST(KeptRoom, ABattlesCurvesAreWrittenOnTheBlocksTheLastOnesLeftAndReadOnlyTheirOwnKeys) {
    constexpr int kCurves = 100;
    auto curves = std::make_unique<std::array<std::optional<Engine::AnimationCurve>, kCurves>>();
    for (auto& c : *curves) c.emplace(Bounce(5.0f));
    for (auto& c : *curves) c.reset();
    int64_t allocations = 0;
    {
        alloc_test::AllocationCount count;
        for (auto& c : *curves) c.emplace(Bounce(1.0f));
        allocations = count.count();
    }
    EXPECT_EQ(allocations, 0) << "a curve's keys took new room";
    const Engine::AnimationCurve fresh = Bounce(1.0f);
    for (auto& c : *curves) {
        ASSERT_EQ(c->length(), 5);
        for (float t : {0.0f, 0.1f, 0.15f, 0.3f, 0.6f, 1.0f}) EXPECT_EQ(c->Evaluate(t), fresh.Evaluate(t)) << t;
    }
}

// A funnel's flight: a natural curve through six points, built each time a skill launches one.
bool BuildFlight(Ovani::HermiteCurve& curve, float lift) {
    const std::array<Engine::Vector3, 6> points{Engine::Vector3(0, 0, 0), Engine::Vector3(0.2f, lift, 0.1f),
                                                Engine::Vector3(0.5f, 1.3f, 0.4f), Engine::Vector3(1.5f, 1.0f, 2.0f),
                                                Engine::Vector3(2.5f, 0.8f, 3.5f), Engine::Vector3(3, 0.5f, 5)};
    const std::array<float, 6> times{0.0f, 0.28f, 0.49f, 0.63f, 0.679f, 0.7f};
    return curve.InitializeNatural(points, times);
}

TEST(KeptRoom, AFlightsCurveIsSolvedAndBuiltOnTheBlocksTheLastFlightLeft) {
    std::vector<Engine::Vector3> first;
    {
        Ovani::HermiteCurve warm;
        ASSERT_TRUE(BuildFlight(warm, 2.0f));
        for (float t : {0.1f, 0.35f, 0.6f}) first.push_back(warm.Evaluate(t));
    }
    int64_t allocations = 0;
    std::vector<Engine::Vector3> again;
    again.reserve(3);
    {
        alloc_test::AllocationCount count;
        Ovani::HermiteCurve curve;
        ASSERT_TRUE(BuildFlight(curve, 2.0f));
        for (float t : {0.1f, 0.35f, 0.6f}) again.push_back(curve.Evaluate(t));
        allocations = count.count();
    }
    EXPECT_EQ(allocations, 0) << "the curve's system, pivots or tables took new blocks";
    EXPECT_EQ(again, first);
}

}  // namespace
