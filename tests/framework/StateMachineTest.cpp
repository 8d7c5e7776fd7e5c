#include "framework/StateMachine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using Framework::Utility::Map;
using Framework::Utility::Pair;
using Framework::Utility::StateMachine;

namespace {

enum class ObjectState { Invalid, Idle, Move, Dead };

struct Recorder {
    std::vector<std::string> calls;
    void AddState(StateMachine<ObjectState>& machine, ObjectState key, const std::string& name) {
        machine.Add(
            key, [this, name] { calls.push_back(name + ".enter"); },
            [this, name](float dt) { calls.push_back(name + ".update " + std::to_string(static_cast<int>(dt * 10))); },
            [this, name] { calls.push_back(name + ".late"); }, [this, name] { calls.push_back(name + ".exit"); });
    }
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

TEST(StateMachineTest, TransitionsRunExitBeforeEnterAndRememberThePreviousState) {
    StateMachine<ObjectState> machine;
    Recorder r;
    // A fresh machine does nothing and answers the default key.
    machine.Update(0.1f);
    machine.LateUpdate();
    EXPECT_EQ(machine.GetCurrentState(), ObjectState::Invalid);
    EXPECT_EQ(machine.GetBeforeState(), ObjectState::Invalid);

    r.AddState(machine, ObjectState::Idle, "idle");
    r.AddState(machine, ObjectState::Move, "move");
    machine.SetState(ObjectState::Idle);
    EXPECT_EQ(r.Take(), (std::vector<std::string>{"idle.enter"}));
    machine.Update(0.5f);
    machine.LateUpdate();
    EXPECT_EQ(r.Take(), (std::vector<std::string>{"idle.update 5", "idle.late"}));
    machine.SetState(ObjectState::Move);
    EXPECT_EQ(r.Take(), (std::vector<std::string>{"idle.exit", "move.enter"}));
    EXPECT_EQ(machine.GetCurrentState(), ObjectState::Move);
    EXPECT_EQ(machine.GetBeforeState(), ObjectState::Idle);

    // The current key again is a full transition.
    machine.SetState(ObjectState::Move);
    EXPECT_EQ(r.Take(), (std::vector<std::string>{"move.exit", "move.enter"}));
    EXPECT_EQ(machine.GetBeforeState(), ObjectState::Move);
}

TEST(StateMachineTest, NullActionsDoNothingAndActionsMaySwitchFromInside) {
    StateMachine<ObjectState> machine;
    std::vector<std::string> calls;
    machine.Add(ObjectState::Idle, nullptr, [&](float) { machine.SetState(ObjectState::Move); }, nullptr, nullptr);
    machine.Add(ObjectState::Move, [&] { calls.push_back("move.enter"); }, nullptr, nullptr, nullptr);
    machine.SetState(ObjectState::Idle);
    machine.Update(0.0f);
    machine.LateUpdate();
    machine.Update(0.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"move.enter"}));
    EXPECT_EQ(machine.GetBeforeState(), ObjectState::Idle);
}

TEST(StateMachineTest, ErrorsChangeNothing) {
    StateMachine<ObjectState> machine;
    Recorder r;
    r.AddState(machine, ObjectState::Idle, "idle");
    EXPECT_THROW(machine.Add(ObjectState::Idle, nullptr, nullptr, nullptr, nullptr), std::invalid_argument);
    machine.SetState(ObjectState::Idle);
    r.Take();
    machine.Update(0.1f);
    EXPECT_EQ(r.Take(), (std::vector<std::string>{"idle.update 1"}));  // the first state was kept

    // An unknown key is refused before the current state is left.
    EXPECT_THROW(machine.SetState(ObjectState::Dead), std::out_of_range);
    EXPECT_TRUE(r.Take().empty());
    EXPECT_EQ(machine.GetCurrentState(), ObjectState::Idle);
    EXPECT_EQ(machine.GetBeforeState(), ObjectState::Invalid);
}

TEST(StateMachineTest, ClearForgetsTheCurrentStateWithoutExit) {
    StateMachine<ObjectState> machine;
    Recorder r;
    r.AddState(machine, ObjectState::Idle, "idle");
    r.AddState(machine, ObjectState::Move, "move");
    machine.SetState(ObjectState::Idle);
    machine.SetState(ObjectState::Move);
    r.Take();
    machine.Clear();
    machine.Update(0.1f);
    EXPECT_TRUE(r.Take().empty());
    EXPECT_EQ(machine.GetCurrentState(), ObjectState::Invalid);
    EXPECT_EQ(machine.GetBeforeState(), ObjectState::Idle);
    EXPECT_THROW(machine.SetState(ObjectState::Idle), std::out_of_range);
}

// The states are kept in blocks: a machine of many states finds each of them and refuses a
// duplicate wherever it sits, and an action that clears the table or adds to it while it runs
// finishes on the state it began on (its exit and enter still run in order).
TEST(StateMachineTest, ManyStatesAndActionsThatClearOrGrowTheTable) {
    StateMachine<int> machine;
    std::vector<std::string> calls;
    constexpr int kStates = 100;  // past the first blocks
    for (int key = 1; key <= kStates; ++key) {
        machine.Add(
            key, [&calls, key] { calls.push_back("enter " + std::to_string(key)); }, nullptr, nullptr,
            [&calls, key] { calls.push_back("exit " + std::to_string(key)); });
    }
    for (int key : {1, 32, 33, 64, 96, 100}) {
        EXPECT_THROW(machine.Add(key, nullptr, nullptr, nullptr, nullptr), std::invalid_argument) << key;
    }
    for (int key = kStates; key >= 1; key -= 7) {
        machine.SetState(key);
        ASSERT_EQ(machine.GetCurrentState(), key);
    }
    EXPECT_EQ(calls.size(), 2u * 15u - 1u);
    EXPECT_EQ(calls.back(), "enter 2");
    EXPECT_THROW(machine.SetState(kStates + 1), std::out_of_range);

    // An enter action that empties the table and builds it anew.
    StateMachine<int> rebuilt;
    std::string seen;
    rebuilt.Add(
        1,
        [&] {
            rebuilt.Clear();
            for (int key = 10; key < 50; ++key) rebuilt.Add(key, [&seen, key] { seen += std::to_string(key) + ";"; }, nullptr, nullptr, nullptr);
            seen += "cleared;";
        },
        nullptr, nullptr, nullptr);
    rebuilt.SetState(1);
    // The action ran to its end on its own state (its captures read after the table went); the
    // table it was entered from is gone, and with it the current state.
    EXPECT_EQ(seen, "cleared;");
    EXPECT_EQ(rebuilt.GetCurrentState(), 0);
    rebuilt.Update(0.0f);
    EXPECT_EQ(seen, "cleared;");
    rebuilt.SetState(49);
    EXPECT_EQ(seen, "cleared;49;");
    EXPECT_EQ(rebuilt.GetCurrentState(), 49);
    EXPECT_THROW(rebuilt.SetState(1), std::out_of_range);

    // An update action that adds states past the block it lives in, then switches to one.
    StateMachine<int> growing;
    int entered = 0;
    growing.Add(
        0, nullptr,
        [&](float) {
            for (int key = 1; key <= 80; ++key) growing.Add(key, [&entered, key] { entered = key; }, nullptr, nullptr, nullptr);
            growing.SetState(80);
        },
        nullptr, nullptr);
    growing.SetState(0);
    growing.Update(0.0f);
    EXPECT_EQ(entered, 80);
    EXPECT_EQ(growing.GetBeforeState(), 0);
}

TEST(StateMachineTest, PairAndMap) {
    Pair<int, std::string> pair(3, "x");
    EXPECT_EQ(pair.First, 3);
    EXPECT_EQ(pair.Second, "x");
    EXPECT_EQ((Pair<int, int>().Second), 0);

    Map<std::string, int> map;
    map.Add("a", 1);
    map.Add("b", 2);
    EXPECT_THROW(map.Add("a", 9), std::invalid_argument);
    EXPECT_EQ(map.KeysList(), (std::vector<std::string>{"a", "b"}));
    map.Remove("a");
    EXPECT_THROW(map.Remove("zz"), std::out_of_range);
    EXPECT_EQ(map.KeysList(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(map.ValuesList(), (std::vector<int>{2}));
    EXPECT_TRUE(map.ContainsValue(2));
    EXPECT_FALSE(map.ContainsKey("a"));

    // Rebuild from the stored lists stops at the first bad pair and keeps what came before.
    Map<std::string, int> loaded;
    loaded.SetKeysList({"k1", "k2", "k1", "k3"});
    loaded.SetValuesList({1, 2, 3, 4});
    loaded.Rebuild();
    EXPECT_EQ(loaded.DictionaryData().size(), 2u);
    Map<std::string, int> shortValues;
    shortValues.SetKeysList({"k1", "k2"});
    shortValues.SetValuesList({1});
    shortValues.Rebuild();
    EXPECT_EQ(shortValues.DictionaryData().size(), 1u);
    shortValues.Clear();
    EXPECT_TRUE(shortValues.KeysList().empty());
}

}  // namespace
