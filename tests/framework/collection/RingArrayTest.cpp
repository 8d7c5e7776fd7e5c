// Both rings (the framework's and the sequence library's) behave the same; one table serves both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/collection/RingArray.h"
#include "framework/sequence/RingArray.h"

namespace {

template <class Ring>
class RingArrayTest : public ::testing::Test {};

using Rings = ::testing::Types<Framework::Collection::RingArray<std::string>,
                               KORVA::Sequence::Collections::RingArray<std::string>>;
TYPED_TEST_SUITE(RingArrayTest, Rings);

// Joins the live elements from front to back, so order and length can be compared as one string.
template <class Ring>
std::string Walk(const Ring& ring) {
    std::string out;
    for (const auto& v : ring) out += v;
    return out;
}

// Puts one character in each element. Without overwriting, characters beyond the capacity would be
// dropped, so the starting strings must fit.
template <class Ring>
Ring Filled(int capacity, const std::string& values) {
    Ring ring(capacity);
    for (char c : values) ring.AddBack(std::string(1, c), false);
    return ring;
}

TYPED_TEST(RingArrayTest, CapacityIsRaisedToAPowerOfTwo) {
    struct Case {
        int requested;
        int capacity;
    };
    for (Case c : {Case{-3, 1}, Case{0, 1}, Case{1, 1}, Case{3, 4}, Case{5, 8}, Case{8, 8}, Case{1025, 2048}}) {
        EXPECT_EQ(TypeParam(c.requested).Capacity(), c.capacity) << c.requested;
    }
    // The first argument is the starting length and the second the requested capacity: 7 is raised
    // to 8, and five elements count as present before anything is added.
    TypeParam preset(5, 7);
    EXPECT_EQ(preset.Capacity(), 8);
    EXPECT_EQ(preset.Length(), 5);
    preset.AddBack("x", false);  // tail was 5: the new back is virtual index 5
    EXPECT_EQ(preset[5], "x");
    // Length equals capacity, so the ring starts out full and the addition below is refused.
    TypeParam full(4, 4);
    EXPECT_EQ(full.Length(), 4);
    full.AddBack("y", false);
    EXPECT_EQ(full.Length(), 4);
}

TYPED_TEST(RingArrayTest, OperationsTable) {
    struct Case {
        const char* name;
        std::function<void(TypeParam&)> op;
        const char* start;
        const char* walk;
    };
    // All cases run on a capacity of 4, so "abcd" is a full ring. The first case adds six values
    // in total and must reuse the slots freed by "a" and "b" for its last two. Removing more than
    // is present changes nothing; it does not remove what there is.
    const std::vector<Case> cases = {
        {"wrap-around keeps front-to-back order",
         [](TypeParam& r) {
             r.RemoveFront();
             r.RemoveFront();
             r.AddBack("d", false);
             r.AddBack("e", false);
             r.AddBack("f", false);
         },
         "abc", "cdef"},
        {"AddBack on a full ring without overwrite", [](TypeParam& r) { r.AddBack("x", false); }, "abcd", "abcd"},
        {"AddBack overwrites the front", [](TypeParam& r) { r.AddBack("e", true); }, "abcd", "bcde"},
        {"AddFront overwrites the back", [](TypeParam& r) { r.AddFront("e", true); }, "abcd", "eabc"},
        {"AddFront on a full ring without overwrite", [](TypeParam& r) { r.AddFront("e", false); }, "abcd", "abcd"},
        {"AddFront on room", [](TypeParam& r) { r.AddFront("z", false); }, "ab", "zab"},
        {"RemoveFront(3) on two is nothing", [](TypeParam& r) { r.RemoveFront(3); }, "ab", "ab"},
        {"RemoveBack(3) on two is nothing", [](TypeParam& r) { r.RemoveBack(3); }, "ab", "ab"},
        {"RemoveBack(2)", [](TypeParam& r) { r.RemoveBack(2); }, "abc", "a"},
        {"RemoveFront on empty", [](TypeParam& r) { r.RemoveFront(); }, "", ""},
        {"RemoveBack", [](TypeParam& r) { r.RemoveBack(); }, "abc", "ab"},
        {"SetAtCirculate(-1) writes the back", [](TypeParam& r) { r.SetAtCirculate(-1, "Z"); }, "abc", "abZ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TypeParam ring = Filled<TypeParam>(4, c.start);
        c.op(ring);
        EXPECT_EQ(Walk(ring), c.walk);
        // Checked apart from the walk, so that the stored length and the iteration cannot drift
        // apart unnoticed.
        EXPECT_EQ(ring.Length(), static_cast<int>(std::string(c.walk).size()));
    }
}

TYPED_TEST(RingArrayTest, CirculatingAccess) {
    // Circulating indices wrap by the length, 3, and not by the capacity, 8: index 4 becomes 1 and
    // gives "b", and -1 becomes 2 and gives "c".
    TypeParam ring = Filled<TypeParam>(8, "abc");
    EXPECT_EQ(ring.GetAtCirculate(-1), "c");
    EXPECT_EQ(ring.GetAtCirculate(-2), "b");
    EXPECT_EQ(ring.GetAtCirculate(4), "b");  // length + 1
    EXPECT_EQ(ring.GetAtCirculate(3), "a");
    // An exact negative multiple of the length gives the slot just after the back.
    ring.SetAtFast(3, "after");
    // The remainder of -3 by 3 is 0, and adding the length gives index 3, one past the back at
    // index 2. Code that steps backwards through a ring must not expect the front here.
    EXPECT_EQ(ring.GetAtCirculate(-3), "after");
    std::string out;
    ring.GetAtCirculate(-1, out);
    EXPECT_EQ(out, "c");
    // Full ring: that slot is the front.
    TypeParam full = Filled<TypeParam>(4, "abcd");
    // Index 4 lies past the last slot of a ring of four and comes round to slot 0.
    EXPECT_EQ(full.GetAtCirculate(-4), "a");
    // Empty ring: no wrapping, and no division by zero.
    TypeParam empty(4);
    EXPECT_EQ(empty.GetAtCirculate(-1), "");
}

TYPED_TEST(RingArrayTest, ClearKeepsOldValuesButNothingIsLive) {
    TypeParam ring = Filled<TypeParam>(4, "abc");
    EXPECT_TRUE(ring.Exists([](const std::string& v) { return v == "b"; }));
    // A null predicate is accepted and matches nothing, even with elements present.
    EXPECT_FALSE(ring.Exists(nullptr));
    ring.Clear();
    EXPECT_EQ(Walk(ring), "");
    EXPECT_FALSE(ring.Exists([](const std::string& v) { return v == "b"; }));
    // GetAtFast does not check the index against the length, so it can read a slot that is no
    // longer live.
    EXPECT_EQ(ring.GetAtFast(1), "b");  // the slot still holds its value until overwritten
}

TYPED_TEST(RingArrayTest, WalkReadsTheLengthAfreshAtEveryStep) {
    TypeParam ring = Filled<TypeParam>(8, "abcd");
    std::string seen;
    for (const auto& v : ring) {
        seen += v;
        // The length falls from 4 to 3 here. At "b" the addition raises it to 4 again, with "x" in
        // the position "d" had, so the walk gives a, b, c, x.
        if (v == "a") ring.RemoveBack();       // "d" is not visited
        // The ring has room for eight, so this addition does not overwrite the element that v
        // refers to.
        if (v == "b") ring.AddBack("x", false);  // "x" is
    }
    EXPECT_EQ(seen, "abcx");
}

}  // namespace
