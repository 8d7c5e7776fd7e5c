#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/World.h"

namespace Engine {
namespace {

std::vector<uint32_t> Draw(Random& r, int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(r.NextUInt());
    return out;
}

TEST(RandomTest, SeedGivesAFixedSequence) {
    // Each state word is the one before times 1812433253 plus 1; then xorshift128.
    Random r(1);
    EXPECT_EQ(r.state(), (Random::State{1u, 1812433254u, 1900727103u, 3690981084u}));
    EXPECT_EQ(r.NextUInt(), 3690984874u);
    Random a(12345), b(12345), c(12346);
    EXPECT_EQ(Draw(a, 50), Draw(b, 50));
    EXPECT_NE(Draw(a, 5), Draw(c, 5));
}

TEST(RandomTest, WorldsHaveIndependentSequencesAndStateRestoreReplays) {
    World one, two;
    one.Get<Random>().InitState(7);
    two.Get<Random>().InitState(7);
    std::vector<int> fromOne, fromTwo;
    {
        World::Scope s(one);
        for (int i = 0; i < 10; ++i) fromOne.push_back(Random::Current().Range(0, 1000));
    }
    // Drawing in one world does not move the other.
    {
        World::Scope s(two);
        for (int i = 0; i < 10; ++i) fromTwo.push_back(Random::Current().Range(0, 1000));
    }
    EXPECT_EQ(fromOne, fromTwo);

    Random& r = one.Get<Random>();
    Random::State saved = r.state();
    std::vector<float> first = {r.value(), r.Range(-5.0f, 5.0f), r.insideUnitCircle().x};
    r.set_state(saved);
    std::vector<float> again = {r.value(), r.Range(-5.0f, 5.0f), r.insideUnitCircle().x};
    EXPECT_EQ(first, again);
}

TEST(RandomTest, RangesAndShapes) {
    Random r(99);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);  // the maximum is excluded
        seen.insert(v);
        int rev = r.Range(7, 3);  // reversed bounds give (3, 7]
        ASSERT_GT(rev, 3);
        ASSERT_LE(rev, 7);
        float f = r.Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
        ASSERT_LE(r.insideUnitCircle().sqrMagnitude(), 1.0f + 1e-5f);
        ASSERT_LE(r.insideUnitSphere().sqrMagnitude(), 1.0f + 1e-5f);
        ASSERT_NEAR(r.onUnitSphere().magnitude(), 1.0f, 1e-4f);
        Quaternion q = r.rotation();
        ASSERT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-4f);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
    // Extreme bounds do not overflow.
    int wide = r.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
    // Both ends of value are reachable: 0 and 1 come from the 23 low bits being all 0 or all 1.
    Random zero;
    zero.set_state({0, 0, 0, 0});
    EXPECT_EQ(zero.value(), 0.0f);
    EXPECT_EQ(zero.Range(1.5f, 4.0f), 4.0f);  // t = 0 weighs the maximum
}

TEST(RandomTest, SeededChoiceDrawsFromItsSeedAndLeavesTheSharedSequenceAlone) {
    World world;
    World::Scope scope(world);
    Random& shared = Random::Current();
    shared.InitState(5);
    Random plain(5);
    plain.NextUInt();
    shared.NextUInt();
    // The choice sees the sequence of its own seed...
    Random seeded(42);
    const int expected = seeded.Range(0, 100);
    EXPECT_EQ(SeededChoice(shared, 42, [](Random& r) { return r.Range(0, 100); }), expected);
    // ...and the next shared draw is the one it would have been without the choice, even when the
    // choice ends by throwing.
    EXPECT_EQ(shared.NextUInt(), plain.NextUInt());
    EXPECT_THROW(SeededChoice(shared, 9, [](Random& r) -> int { r.NextUInt(); throw 1; }), int);
    EXPECT_EQ(shared.NextUInt(), plain.NextUInt());
    // The local generator is the world's second one: drawing from it moves nothing shared.
    LocalRandom::Current().NextUInt();
    EXPECT_EQ(shared.NextUInt(), plain.NextUInt());
    EXPECT_NE(static_cast<Random*>(&LocalRandom::Current()), &shared);
    // The looks' generator is a third: drawing from it moves neither the shared nor the local one.
    Random local;
    local.set_state(LocalRandom::Current().state());
    PresentationRandom::Current().NextUInt();
    EXPECT_EQ(shared.NextUInt(), plain.NextUInt());
    EXPECT_EQ(LocalRandom::Current().NextUInt(), local.NextUInt());
}

}  // namespace
}  // namespace Engine
