/*
 * Checks that values reach subscribers in order and stop when a subscription is disposed, its
 * owner is destroyed or its source completes. The sources are a plain subject, pointer and click
 * events of UI nodes, and frame-driven timers. Callbacks write to local logs and counters, which
 * are compared after pushing values, tapping nodes or stepping frames. Destruction and timers take
 * effect only as frames run, so those checks depend on the exact number of steps.
 */
#include <string>
#include <vector>

#include "engine/ui/Reactive.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiFixture.h"

using namespace Engine;

namespace {

class ReactiveTest : public ui_test::UiTest {};

TEST_F(ReactiveTest, SubjectsPushToLiveSubscribersOnly) {
    Subject<int> s;
    std::vector<std::string> log;
    Disposable a = s.Subscribe([&](const int& v) { log.push_back("a" + std::to_string(v)); });
    // Declared before b because b's callback assigns it. Being empty also serves as the flag that
    // lets only the first push subscribe.
    Disposable late;
    Disposable b = s.Subscribe([&](const int& v) {
        log.push_back("b" + std::to_string(v));
        // Added during a push: sees the next value, not this one.
        if (!late) late = s.Subscribe([&](const int& w) { log.push_back("late" + std::to_string(w)); });
    });
    s.OnNext(1);
    a->Dispose();
    a->Dispose();  // twice is harmless
    s.OnNext(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2", "late2"}));

    log.clear();
    auto taken = s.AsObservable().Where([](const int& v) { return v % 2 == 1; }).Select([](const int& v) {
        return std::to_string(v * 10);
    });
    bool completed = false;
    Disposable t = taken.Take(2).Subscribe([&](const std::string& v) { log.push_back(v); }, [&] { completed = true; });
    for (int i = 3; i <= 9; ++i) s.OnNext(i);
    EXPECT_TRUE(completed);
    // b and late are still subscribed and log entries such as "b3" and "late3", so the test counts
    // single entries instead of comparing the whole log. Of the odd values, 3 and 5 use up
    // Take(2), and 7 no longer gets through.
    EXPECT_EQ(std::count(log.begin(), log.end(), "30"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "50"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "70"), 0);
    EXPECT_EQ(s.observerCount(), 2u);  // the Take(2) chain let go of its subscription

    bool bDone = false;
    Disposable c = s.Subscribe([](const int&) {}, [&] { bDone = true; });
    s.OnCompleted();
    EXPECT_TRUE(bDone);
    s.OnNext(100);  // nobody left, nothing runs
    bool lateDone = false;
    // Subscribing to a subject that has already completed runs the completion callback at once.
    s.Subscribe([](const int&) {}, [&] { lateDone = true; });
    EXPECT_TRUE(lateDone);
}

TEST_F(ReactiveTest, DisposablesBoundToAComponentEndWithIt) {
    Subject<int> s;
    SceneObject* screen = SceneObject::Create(scene(), "Screen");
    auto* owner = screen->AddComponent<Image>();
    // The owner's subscription adds 1 and the bag's adds 100, so the sum tells which ran: 101 for
    // both, then 102 once the bag is disposed.
    int seen = 0;
    AddTo(s.Subscribe([&](const int&) { ++seen; }), owner);
    CompositeDisposable bag;
    AddTo(s.Subscribe([&](const int&) { seen += 100; }), bag);
    s.OnNext(1);
    EXPECT_EQ(seen, 101);
    bag.Dispose();
    Destroy(screen);
    s.OnNext(2);  // still marked only: the subscription lives until the destroy pass
    EXPECT_EQ(seen, 102);
    Step();
    s.OnNext(3);
    EXPECT_EQ(seen, 102);
    EXPECT_FALSE(s.HasObservers());
    bag.Add(MakeDisposable([&] { seen = -1; }));  // a disposed bag disposes newcomers at once
    EXPECT_EQ(seen, -1);
}

TEST_F(ReactiveTest, PointerTriggerStreamsOfANode) {
    SceneObject* canvas = MakeCanvas();
    Image* area = ImageBox(canvas, "TapArea", {0, 0}, {400, 400});
    std::vector<std::string> log;
    // The returned handles are dropped, yet the second tap still logs "down" and "up": losing a
    // handle does not end a subscription, disposing it does.
    OnPointerDownAsObservable(area).Subscribe([&](const PointerEventData&) { log.push_back("down"); });
    OnPointerUpAsObservable(area).Subscribe([&](const PointerEventData&) { log.push_back("up"); });
    auto click = AddTo(OnPointerClickAsObservable(area).Subscribe([&](const PointerEventData& e) {
        log.push_back("click@" + std::to_string(int(e.position.x)));
    }),
                       area);
    EXPECT_EQ(area->sceneObject()->GetComponents<ObservablePointerClickTrigger>().size(), 1u);
    OnPointerClickAsObservable(area);  // a second stream reuses the trigger
    EXPECT_EQ(area->sceneObject()->GetComponents<ObservablePointerClickTrigger>().size(), 1u);

    UiDriver ui(world_);
    ASSERT_TRUE(ui.Tap(area->sceneObject()));
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click@540"}));
    click->Dispose();
    log.clear();
    ASSERT_TRUE(ui.Tap(area->sceneObject()));
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));

    auto* button = ImageBox(canvas, "Button", {0, 500}, {200, 100})->sceneObject()->AddComponent<Button>();
    int clicks = 0;
    Disposable sub = OnClickAsObservable(button).Subscribe([&](const Unit&) { ++clicks; });
    ASSERT_TRUE(ui.Tap(button->sceneObject()));
    sub->Dispose();
    ASSERT_TRUE(ui.Tap(button->sceneObject()));
    EXPECT_EQ(clicks, 1);
    // Disposing must also take the listener off the button itself, not just silence the callback.
    EXPECT_EQ(button->onClick.listenerCount(), 0u);
}

TEST_F(ReactiveTest, IntervalTicksOnePeriodAfterSubscribing) {
    std::vector<std::pair<int64_t, int64_t>> ticks;  // value, frame
    // Moves the frame count off its start, so the test can tell a period counted from subscribing
    // from one counted from frame zero. A frame is 1/60 s, so 0.5 s is 30 frames: 29 give nothing
    // and the next one ticks.
    Step(3);
    const int64_t subscribedAt = Time::frameCount();
    Disposable d = Observables::Interval(0.5).Subscribe([&](const int64_t& n) { ticks.push_back({n, Time::frameCount()}); });
    Step(29);
    EXPECT_TRUE(ticks.empty());
    Step(1);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0], (std::pair<int64_t, int64_t>{0, subscribedAt + 30}));
    Step(30);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ticks[1].second - ticks[0].second, 30);
    d->Dispose();
    Step(60);
    EXPECT_EQ(ticks.size(), 2u);

    // Scaled time by default: a paused game holds the interval; a timer fires once.
    int fired = 0;
    bool done = false;
    Observables::Timer(0.1).Subscribe([&](const int64_t&) { ++fired; }, [&] { done = true; });
    Time::set_timeScale(0);
    Step(30);
    EXPECT_EQ(fired, 0);
    Time::set_timeScale(1);
    // The timer needs about 6 frames for its 0.1 s; 30 would fit several periods, so a count of
    // one shows that it does not repeat.
    Step(30);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(done);
}

}  // namespace
