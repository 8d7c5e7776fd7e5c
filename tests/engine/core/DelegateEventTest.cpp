#include "engine/core/Delegate.h"
#include "engine/core/Event.h"

#include <gtest/gtest.h>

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
