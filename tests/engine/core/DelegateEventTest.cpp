#include "engine/core/Delegate.h"
#include "engine/core/Event.h"

#include "SpareTotal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Engine;

namespace {

struct Listener {
    std::vector<std::string>* trace;
    std::string name;
    void OnValue(int v) { trace->push_back(name + ":" + std::to_string(v)); }
    void OnOther(int v) { trace->push_back(name + " other:" + std::to_string(v)); }
    int Twice(int v) const { return v * 2; }
};

int g_freeCalls = 0;
void FreeHandler(int) { ++g_freeCalls; }
void OtherFree(int) {}

}  // namespace

TEST(Delegate, IdentityIsTargetAndMethod) {
    std::vector<std::string> trace;
    Listener a{&trace, "a"}, b{&trace, "b"};
    using D = Delegate<void(int)>;
    auto lambda = [&](int) {};
    D lam(lambda);
    D lamCopy = lam;
    struct Case {
        D x, y;
        bool equal;
    };
    const Case cases[] = {
        {D(&a, &Listener::OnValue), D(&a, &Listener::OnValue), true},
        {D(&a, &Listener::OnValue), D(&b, &Listener::OnValue), false},
        {D(&a, &Listener::OnValue), D(&a, &Listener::OnOther), false},
        {D(&FreeHandler), D(&FreeHandler), true},
        {D(&FreeHandler), D(&OtherFree), false},
        {lam, lamCopy, true},
        {lam, D(lambda), false},  // wrapping the same lambda again is a new identity
        {D(), D(nullptr), true},
        {D(), D(&FreeHandler), false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].x == cases[i].y, cases[i].equal) << i;

    Delegate<int(int)> twice(&a, &Listener::Twice);
    EXPECT_EQ(twice(4), 8);
    EXPECT_EQ(twice.Target(), &a);
    EXPECT_THROW(D()(1), std::bad_function_call);
}

TEST(Event, InvokesInAddOrderAndRemovesByIdentity) {
    std::vector<std::string> trace;
    Listener a{&trace, "a"}, b{&trace, "b"};
    Event<void(int)> ev;
    ev += Delegate<void(int)>(&a, &Listener::OnValue);
    ev += Delegate<void(int)>(&b, &Listener::OnValue);
    ev += Delegate<void(int)>(&a, &Listener::OnValue);
    ev.Invoke(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:1", "b:1", "a:1"}));

    // Removal takes the last equal delegate; an unknown one is ignored.
    trace.clear();
    ev -= Delegate<void(int)>(&a, &Listener::OnValue);
    ev -= Delegate<void(int)>(&a, &Listener::OnOther);
    ev.Invoke(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:2", "b:2"}));

    // A lambda is removed only through the delegate that was added.
    int calls = 0;
    Delegate<void(int)> counter([&](int) { ++calls; });
    ev += counter;
    ev -= Delegate<void(int)>([&](int) { ++calls; });
    ev.Invoke(3);
    EXPECT_EQ(calls, 1);
    ev -= counter;
    ev.Invoke(4);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ev.size(), 2u);
}

TEST(Event, ChangesDuringInvokeCountFromTheNext) {
    Event<void()> ev;
    std::vector<std::string> trace;
    Delegate<void()> second([&] { trace.push_back("second"); });
    Delegate<void()> added([&] { trace.push_back("added"); });
    Delegate<void()> first([&] {
        trace.push_back("first");
        ev -= second;  // still runs in this invoke
        ev += added;   // first runs in the next
    });
    ev += first;
    ev += second;
    ev.Invoke();
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "second"}));
    trace.clear();
    ev.Invoke();
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "added"}));
}

// The list is changed in place when nothing else holds it: a copy of the event, or an invoke in
// progress (even one that empties the list and fills it again), must still see its own list.
TEST(Event, ChangesInPlaceNeverReachACopyOrARunningInvoke) {
    std::vector<std::string> trace;
    Delegate<void()> a([&] { trace.push_back("a"); });
    Delegate<void()> b([&] { trace.push_back("b"); });
    Event<void()> ev;
    ev += a;
    Event<void()> copy = ev;
    ev += b;
    ev -= a;
    copy.Invoke();
    ev.Invoke();
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b"}));

    // Emptied and refilled from inside its own invoke: this invoke runs what it began with.
    trace.clear();
    Event<void()> self;
    Delegate<void()> refill([&] {
        trace.push_back("refill");
        self.Clear();
        EXPECT_TRUE(self.empty());
        self += a;
        self += b;
    });
    self += refill;
    self += b;
    self.Invoke();
    EXPECT_EQ(trace, (std::vector<std::string>{"refill", "b"}));
    trace.clear();
    self.Invoke();
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b"}));

    // Emptied outside an invoke, it is empty, and fills again.
    self -= a;
    self -= b;
    EXPECT_TRUE(self.empty());
    EXPECT_EQ(self.size(), 0u);
    trace.clear();
    self.Invoke();
    self += a;
    self.Invoke();
    EXPECT_EQ(trace, (std::vector<std::string>{"a"}));
    EXPECT_EQ(copy.size(), 1u);
    EXPECT_TRUE(copy.Contains(a));

    // Room reserved during an invoke, or in an event a copy shares, changes neither's list.
    trace.clear();
    Event<void()> roomy;
    Delegate<void()> reserving([&] {
        trace.push_back("reserving");
        roomy.Reserve(64);
        roomy += a;
    });
    roomy += reserving;
    roomy += b;
    Event<void()> roomyCopy = roomy;
    roomyCopy.Reserve(64);
    roomy.Invoke();
    EXPECT_EQ(trace, (std::vector<std::string>{"reserving", "b"}));
    trace.clear();
    roomyCopy.Invoke();
    EXPECT_EQ(trace, (std::vector<std::string>{"reserving", "b"}));
    // Each invoke added an `a` to `roomy`; the copy keeps the two it was made with.
    EXPECT_EQ(roomy.size(), 4u);
    EXPECT_EQ(roomyCopy.size(), 2u);
}

// A method delegate keeps its target and method in itself; copies call the same method, const
// and returning methods included, through a base class's method too.
TEST(Delegate, MethodDelegatesCopyAndCall) {
    struct Base {
        int hits = 0;
        virtual ~Base() = default;
        virtual void Hit(int n) { hits += n; }
    };
    struct Other {
        int pad = 7;
    };
    struct Derived : Other, Base {
        void Hit(int n) override { hits += 10 * n; }
    };
    Derived d;
    Delegate<void(int)> viaBase(static_cast<Base*>(&d), &Base::Hit);
    Delegate<void(int)> viaDerived(&d, &Base::Hit);
    const Delegate<void(int)> copy = viaBase;
    copy(1);
    viaDerived(2);
    EXPECT_EQ(d.hits, 30);
    EXPECT_TRUE(copy == viaBase);
    EXPECT_TRUE(static_cast<bool>(copy));
    const Listener l{nullptr, "x"};
    Delegate<int(int)> twice(&l, &Listener::Twice);
    Delegate<int(int)> moved = std::move(twice);
    EXPECT_EQ(moved(21), 42);
}

// Removals leave gaps that later invokes, adds, copies and removals of equal delegates must not
// see: against a plain list that closes every gap at once, over a long seeded run of adds and
// removals (duplicates included), the order of the calls, the size and the membership agree.
TEST(Event, RemovalGapsKeepTheOrderOfTheRest) {
    std::vector<std::string> trace;
    std::vector<Listener> listeners;
    listeners.reserve(6);
    for (int i = 0; i < 6; ++i) listeners.push_back({&trace, std::string(1, static_cast<char>('a' + i))});
    using D = Delegate<void(int)>;
    auto methodOf = [&](size_t who) {
        return who % 2 ? D(&listeners[who / 2], &Listener::OnOther) : D(&listeners[who / 2], &Listener::OnValue);
    };
    Event<void(int)> ev;
    std::vector<size_t> model;  // indices into the twelve delegates, as a list that erases
    uint32_t seed = 12345u;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int step = 0; step < 600; ++step) {
        const size_t who = next() % 12;
        if (next() % 5 < 2) {
            ev += methodOf(who);
            model.push_back(who);
        } else {
            const auto it = std::find(model.rbegin(), model.rend(), who);
            EXPECT_EQ(ev.Remove(methodOf(who)), it != model.rend()) << step;
            if (it != model.rend()) model.erase(std::next(it).base());
        }
        if (step % 7 == 0) {
            // A copy taken now keeps its calls while the original goes on changing.
            Event<void(int)> copy = ev;
            ev += methodOf(0);
            ev -= methodOf(0);
            trace.clear();
            copy.Invoke(step);
            std::vector<std::string> expected;
            for (size_t w : model) {
                Listener probe{&expected, listeners[w / 2].name};
                w % 2 ? probe.OnOther(step) : probe.OnValue(step);
            }
            ASSERT_EQ(trace, expected) << step;
        }
        ASSERT_EQ(ev.size(), model.size()) << step;
        EXPECT_EQ(ev.empty(), model.empty());
        EXPECT_EQ(ev.Contains(methodOf(who)), std::find(model.begin(), model.end(), who) != model.end());
    }
    EXPECT_FALSE(ev.Contains(D()));
}

// A handler that removes one added after it, while gaps are already in the list, still runs in
// that invoke and is gone from the next; one removed before the invoke never runs.
TEST(Event, RemovalDuringInvokeWithGaps) {
    Event<void()> ev;
    std::vector<std::string> trace;
    auto named = [&](const char* name) { return Delegate<void()>([&trace, name] { trace.push_back(name); }); };
    Delegate<void()> a = named("a"), b = named("b"), c = named("c"), d = named("d");
    Delegate<void()> remover([&] {
        trace.push_back("remover");
        ev -= d;
    });
    ev += a;
    ev += b;
    ev += remover;
    ev += c;
    ev += d;
    ev -= b;
    ev.Invoke();
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "remover", "c", "d"}));
    trace.clear();
    ev.Invoke();
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "remover", "c"}));
    EXPECT_EQ(ev.size(), 3u);
}

// An event's list and its shared count are recycled blocks: the lists of objects that come and
// go take back the blocks their predecessors gave up, at any length, and a list copied while an
// invoke holds it gives both blocks back once the invoke ends.
TEST(Event, ListsComeFromAndGoBackToRecycledBlocks) {
    struct Counter {
        int hits = 0;
        void Hit() { ++hits; }
    };
    std::vector<Counter> targets(40);
    const auto fill = [&](Event<void()>& ev, size_t n) {
        for (size_t i = 0; i < n; ++i) ev += Delegate<void()>(&targets[i], &Counter::Hit);
    };
    for (size_t n : {1u, 3u, 17u, 40u}) {
        // A list grown to n once, so that the one measured below keeps one block for its storage.
        {
            Event<void()> warm;
            warm.Reserve(n);
            fill(warm, n);
        }
        const size_t before = frame_test::SpareTotal();
        {
            Event<void()> ev;
            ev.Reserve(n);
            fill(ev, n);
            EXPECT_EQ(frame_test::SpareTotal() + 2, before) << n;
            ev.Invoke();
        }
        EXPECT_EQ(frame_test::SpareTotal(), before) << n;
    }
    EXPECT_EQ(targets[0].hits, 4);

    // Added to during its own invoke: the event takes a new list, and the one the invoke held
    // goes back when the invoke is over.
    const auto addDuringInvoke = [] {
        Event<void()> ev;
        Counter late;
        Delegate<void()> adding([&] { ev += Delegate<void()>(&late, &Counter::Hit); });
        ev += adding;
        ev.Invoke();
        ev.Invoke();
        EXPECT_EQ(late.hits, 1);
    };
    addDuringInvoke();
    const size_t before = frame_test::SpareTotal();
    addDuringInvoke();
    EXPECT_EQ(frame_test::SpareTotal(), before);
}
