/*
 * Exercises two containers that work from a fixed number of nodes, a sorted list and a priority
 * queue, and a list with read-only access. The pool limits shape most expectations: once the nodes
 * are used up, additions are refused quietly, by a null node in the list and by a dropped value in
 * the queue. Removing or clearing must hand nodes back, which the tests prove by filling the
 * container again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/collection/PoolingPriorityQueue.h"
#include "framework/collection/PoolingSortedLinkedList.h"
#include "framework/collection/SceneObjectList.h"

using Framework::Collection::PoolingPriorityQueue;
using Framework::Collection::PoolingSortedLinkedList;
using Framework::Collection::SceneObjectList;

namespace {

using List = PoolingSortedLinkedList<int, std::string>;

// Reads keys in list order, so a comparison with it checks the sorting and the links together.
std::vector<int> Keys(const List& list) {
    std::vector<int> keys;
    for (auto* node : list) keys.push_back(node->Key());
    return keys;
}

TEST(PoolingSortedLinkedListTest, KeepsKeysSortedWithinItsPool) {
    List list(3);
    EXPECT_EQ(list.BufferSize(), 3);
    auto* five = list.AddOrGet(5);
    five->Value() = "five";
    list.AddOrGet(3);
    EXPECT_EQ(Keys(list), (std::vector<int>{3, 5}));
    // With a free node left, an existing key yields its own node and the count stays at 2.
    auto* again = list.AddOrGet(3);
    EXPECT_EQ(again, list.First());
    EXPECT_EQ(list.Count(), 2);
    list.AddOrGet(4);
    EXPECT_EQ(Keys(list), (std::vector<int>{3, 4, 5}));
    // Full: every lookup fails, also for a key that is there.
    EXPECT_EQ(list.AddOrGet(3), nullptr);
    EXPECT_EQ(list.AddOrGet(7), nullptr);
    EXPECT_EQ(list.Last()->Value(), "five");

    // Frees one of the three nodes, which the later AddOrGet(1) depends on.
    list.Remove(4);
    EXPECT_EQ(Keys(list), (std::vector<int>{3, 5}));
    // An absent key is ignored, unlike a node of another list, which throws.
    list.Remove(9);
    EXPECT_EQ(list.Count(), 2);
    // A freed node comes back with its value reset.
    auto* fresh = list.AddOrGet(1);
    EXPECT_EQ(fresh->Value(), "");
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 3, 5}));
}

TEST(PoolingSortedLinkedListTest, RemovingTheYieldedNodeEndsTheWalk) {
    List list(4);
    for (int k : {1, 2, 3}) list.AddOrGet(k);
    std::vector<int> seen;
    for (auto* node : list) {
        seen.push_back(node->Key());
        // Key 3 is never visited although it stays in the list: the walk cannot go on from a node
        // that has been taken out.
        if (node->Key() == 2) list.Remove(node);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 3}));
}

// Counts each hook and writes marker values, 100 on creation and -1 on removal, so a value tells
// which hook touched it last.
struct CountingAlgorithm : PoolingSortedLinkedList<int, int>::IAlgorithm {
    int creates = 0, adds = 0, removes = 0;
    void Create(int& v) override {
        ++creates;
        v = 100;
    }
    void OnAdd(int&) override { ++adds; }
    void OnRemove(int& v) override {
        ++removes;
        v = -1;
    }
    int Compare(const int& a, const int& b) override { return a < b ? -1 : a > b ? 1 : 0; }
};

TEST(PoolingSortedLinkedListTest, ClearFreesEveryNodeThroughItsAlgorithm) {
    CountingAlgorithm algorithm;
    int asked = 0;
    // The provider is asked once per pooled node, during construction, so three nodes mean three
    // calls before any key is added.
    PoolingSortedLinkedList<int, int> list(3, [&] {
        ++asked;
        return &algorithm;
    });
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(algorithm.creates, 3);
    // OnAdd leaves the value alone, so the 100 written by Create is still there when the node is
    // handed out.
    for (int k : {9, 8, 7}) EXPECT_EQ(list.AddOrGet(k)->Value(), 100);
    EXPECT_EQ(algorithm.adds, 3);
    list.Clear();
    EXPECT_EQ(algorithm.removes, 3);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.First(), nullptr);
    // Three additions succeed only if Clear returned all three nodes; the fourth then meets the
    // pool limit again.
    for (int k : {1, 2, 3}) EXPECT_NE(list.AddOrGet(k), nullptr);
    EXPECT_EQ(list.AddOrGet(4), nullptr);
}

TEST(PoolingSortedLinkedListTest, ANodeOfAnotherListIsRefused) {
    List a(2), b(2);
    auto* node = a.AddOrGet(1);
    b.AddOrGet(1);
    // Both lists hold key 1, so the refusal rests on which list owns the node and not on its key.
    EXPECT_THROW(b.Remove(node), std::invalid_argument);
    EXPECT_EQ(a.Count(), 1);
    EXPECT_EQ(b.Count(), 1);
}

using Queue = PoolingPriorityQueue<int, std::string>;

// Empties the queue. The loop must test Count, since Dequeue on an empty queue returns an empty
// string and gives no other sign of the end.
std::string Drain(Queue& q) {
    std::string out;
    while (q.Count() > 0) out += q.Dequeue();
    return out;
}

TEST(PoolingPriorityQueueTest, OrderAndLimits) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> enqueued;
        std::string dequeued;
    };
    const std::vector<Case> cases = {
        {"ascending priority", {{2, "a"}, {1, "b"}}, "ba"},
        {"first in, first out within a priority", {{1, "a"}, {1, "b"}, {0, "x"}}, "xab"},
        {"a third priority does not fit two nodes, not even a queued one", {{2, "a"}, {1, "b"}, {2, "c"}, {5, "d"}}, "ba"},
        {"capacity bounds the values", {{3, "a"}, {3, "b"}, {3, "c"}, {3, "d"}, {3, "e"}}, "abcd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two priority nodes and four values. In the third case priorities 2 and 1 take both
        // nodes, so "c" is dropped even though priority 2 is queued, just as the full list returns
        // null for a key it holds. In the last case one node is enough, but the fifth value
        // exceeds the capacity.
        Queue q(2, 4);
        for (const auto& [priority, value] : c.enqueued) q.Enqueue(priority, value);
        std::string walked;
        for (const auto& v : q) walked += v;
        // The walk and the peek come before Drain because they leave the queue intact, while Drain
        // empties it.
        EXPECT_EQ(walked, c.dequeued);
        EXPECT_EQ(q.Peek(), c.dequeued.substr(0, 1));
        EXPECT_EQ(Drain(q), c.dequeued);
    }
}

TEST(PoolingPriorityQueueTest, EmptyQueueAndComparerAndClear) {
    Queue q(2, 4);
    EXPECT_EQ(q.Dequeue(), "");
    EXPECT_EQ(q.Peek(), "");
    EXPECT_EQ(q.Count(), 0);

    // A negative result puts the first argument in front, so this comparer serves larger numbers
    // first: 9, 5, 1.
    Queue reversed(3, 4, [](const int& a, const int& b) { return b < a ? -1 : a < b ? 1 : 0; });
    reversed.Enqueue(1, "low");
    reversed.Enqueue(9, "high");
    reversed.Enqueue(5, "mid");
    EXPECT_EQ(reversed.Dequeue(), "high");
    reversed.Clear();
    EXPECT_EQ(reversed.Count(), 0);
    // Every node is free again after the clear.
    for (int p : {4, 3, 2}) reversed.Enqueue(p, std::to_string(p));
    // Three distinct priorities need all three nodes; if Clear had kept one, a digit would be
    // missing here.
    EXPECT_EQ(Drain(reversed), "432");
}

class NamedList : public SceneObjectList<std::shared_ptr<std::string>> {
public:
    // Fills the inherited storage directly, as the base offers its users reading only.
    explicit NamedList(std::vector<std::string> names) {
        for (auto& n : names) list.push_back(std::make_shared<std::string>(n));
    }
    size_t Visible() const { return List().size(); }
};

TEST(SceneObjectListTest, ReadOnlyAccess) {
    NamedList list({"Enemy", "Boss"});
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Visible(), 2u);
    EXPECT_EQ(*list.Get(1), "Boss");
    // An index outside the list, below or above, gives null instead of throwing.
    EXPECT_EQ(list.Get(-1), nullptr);
    EXPECT_EQ(list.Get(2), nullptr);
    std::string all;
    list.ForEach([&](const auto& n) { all += *n; });
    EXPECT_EQ(all, "EnemyBoss");
    EXPECT_TRUE(list.Any([](const auto& n) { return *n == "Boss"; }));
    // The predicate accepts everything, so false can only come from there being no elements.
    EXPECT_FALSE(NamedList({}).Any([](const auto&) { return true; }));
}

}  // namespace
