#include "engine/core/SmallFunction.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "SpareTotal.h"

namespace {

using Engine::SmallFunction;
using frame_test::SpareTotal;

// A callable of `N` bytes that counts its live copies, so that every copy, move and end shows.
template <std::size_t N>
struct Sized {
    std::shared_ptr<int> live;
    std::array<unsigned char, N> payload{};
    int operator()(int v) const { return v + static_cast<int>(payload.size()) + *live; }
};

template <std::size_t N>
void ExpectHeldWhole(bool inlineExpected) {
    auto live = std::make_shared<int>(1);
    Sized<N> callable{live};
    callable.payload.back() = 7;
    {
        SmallFunction<int(int)> f(callable);
        EXPECT_EQ(f.IsInline(), inlineExpected) << N;
        EXPECT_EQ(f(2), 3 + static_cast<int>(N)) << N;
        SmallFunction<int(int)> copy = f;  // a copy of its own
        EXPECT_EQ(live.use_count(), 4) << N;
        SmallFunction<int(int)> moved = std::move(f);
        EXPECT_FALSE(f) << N;
        EXPECT_EQ(live.use_count(), 4) << N;
        EXPECT_EQ(moved(0), 1 + static_cast<int>(N)) << N;
        copy = moved;  // assigned over a live one: the old copy ends
        EXPECT_EQ(live.use_count(), 4) << N;
        moved = nullptr;
        EXPECT_EQ(live.use_count(), 3) << N;
        EXPECT_EQ(copy(0), 1 + static_cast<int>(N)) << N;
    }
    EXPECT_EQ(live.use_count(), 2) << N;
}

TEST(SmallFunction, HoldsCallablesOfEverySizeWholeAndEndsEachCopyOnce) {
    // In place up to its buffer, on a recycled block beyond it.
    ExpectHeldWhole<1>(true);
    ExpectHeldWhole<SmallFunction<int(int)>::kInline - sizeof(std::shared_ptr<int>)>(true);
    ExpectHeldWhole<SmallFunction<int(int)>::kInline>(false);
    ExpectHeldWhole<300>(false);
    ExpectHeldWhole<5000>(false);
}

TEST(SmallFunction, KeepsTheHooksTasksAddInPlace) {
    // What a task's completion hooks hold: a shared state and an index, a pointer and a text, or
    // a whole std::function handed on.
    auto state = std::make_shared<int>(5);
    std::size_t index = 3;
    std::string prefix = "a prefix too long for any short-string buffer";
    int seen = 0;
    const SmallFunction<void()> hooks[] = {
        [state, index, &seen] { seen += *state + static_cast<int>(index); },
        [out = &seen, prefix] { *out += static_cast<int>(prefix.size()) + 5; },
        std::function<void()>([&seen] { seen += 100; }),
    };
    for (const auto& hook : hooks) {
        EXPECT_TRUE(hook.IsInline());
        hook();
    }
    EXPECT_EQ(seen, 8 + static_cast<int>(prefix.size()) + 5 + 100);
}

TEST(SmallFunction, ALargeCallablesBlockIsGivenBackAndReused) {
    using Big = Sized<400>;
    auto live = std::make_shared<int>(0);
    SmallFunction<int(int)> first(Big{live});
    ASSERT_FALSE(first.IsInline());
    const std::size_t sparesWhileHeld = SpareTotal();
    first = nullptr;
    EXPECT_EQ(SpareTotal(), sparesWhileHeld + 1);
    // The next callable of its size takes that block instead of a new one.
    SmallFunction<int(int)> second(Big{live});
    EXPECT_EQ(SpareTotal(), sparesWhileHeld);
    EXPECT_EQ(second(1), 401);
}

TEST(SmallFunction, EmptyLikeStdFunction) {
    std::function<void()> none;
    void (*nullFunction)() = nullptr;
    const SmallFunction<void()> empties[] = {SmallFunction<void()>(), nullptr, none, nullFunction};
    for (const auto& f : empties) {
        EXPECT_FALSE(f);
        EXPECT_THROW(f(), std::bad_function_call);
    }
    // A throwing copy leaves the target empty, not half made.
    struct ThrowsOnCopy {
        ThrowsOnCopy() = default;
        ThrowsOnCopy(const ThrowsOnCopy&) { throw std::runtime_error("copy"); }
        ThrowsOnCopy(ThrowsOnCopy&&) noexcept = default;
        void operator()() const {}
    };
    SmallFunction<void()> source(ThrowsOnCopy{});
    SmallFunction<void()> target;
    EXPECT_THROW(target = source, std::runtime_error);
    EXPECT_FALSE(target);
    EXPECT_TRUE(source);
}

}  // namespace
