/*
 * Supplies the subscriptions, timers and control event streams behind the reactive header. A
 * stream here is a function run on Subscribe: it hooks up a listener or timer and returns a
 * disposable that undoes it. Timers live in one object per world, stepped by a player loop
 * handler, and disposing one merely marks it for removal. Handles can be grouped in a composite or
 * tied to a component's destroy token.
 */
#include "engine/ui/Reactive.h"

#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

namespace {
class FnDisposable : public IDisposable {
public:
    explicit FnDisposable(std::function<void()> fn) : fn_(std::move(fn)) {}
    void Dispose() override {
        // The function is moved out and fn_ emptied before the call, so a Dispose made from inside
        // fn does nothing. It also releases whatever fn captured once it has run. An empty
        // function is allowed and does nothing.
        if (auto fn = std::move(fn_)) {
            fn_ = nullptr;
            fn();
        }
    }

private:
    std::function<void()> fn_;
};

// Reuses a trigger already on the node, so several streams of one kind share a component. A null
// node gives null.
template <class Trigger>
Trigger* TriggerOn(SceneObject* node) {
    if (!node) return nullptr;
    if (auto* t = node->GetComponent<Trigger>()) return t;
    return node->AddComponent<Trigger>();
}

// Frame-clock timers of the reactive layer, stepped once a frame in the update pass.
class ReactiveTimers {
public:
    struct Timer {
        double period = 0;
        double elapsed = 0;
        // Serves both as the next value to send and, with the period, as the time when it is due.
        int64_t ticks = 0;
        bool repeat = true;
        bool unscaled = false;
        bool alive = true;
        Observer<int64_t> observer;
    };
    explicit ReactiveTimers(World& world) : world_(world) {
        // The handler captures this, so the destructor has to remove it. The lookup there allows
        // for a loop that no longer exists.
        handler_ = world.Get<PlayerLoop>().AddHandler(LoopPhase::UpdateContinuations, [this] { Run(); });
    }
    ~ReactiveTimers() {
        if (auto* loop = world_.Find<PlayerLoop>()) loop->RemoveHandler(handler_);
    }
    void Add(const std::shared_ptr<Timer>& t) { pending_.push_back(t); }

private:
    void Run() {
        // Timers made during this frame start counting next frame: the first tick is one full
        // period after the subscription.
        for (auto& t : pending_) timers_.push_back(std::move(t));
        pending_.clear();
        const FrameClock& clock = world_.Get<FrameClock>();
        // Observers run over a copy of the list. Timers they create go to pending_ and join on the
        // next pass.
        const auto snapshot = timers_;
        for (const auto& t : snapshot) {
            // Disposing only clears this flag; the entry itself is erased at the end of a pass.
            if (!t->alive) continue;
            t->elapsed += t->unscaled ? clock.unscaledDeltaTime() : clock.deltaTime();
            // Due times are multiples of the period, so lateness does not accumulate, and a long
            // frame sends each missed tick: with period 0.5, a first frame of 1.2 seconds sends 0
            // and 1, and the next is due at 1.5. The small tolerance absorbs rounding in the
            // summed frame times. The flag is checked again because onNext may dispose the timer.
            while (t->alive && t->elapsed + 1e-9 >= t->period * static_cast<double>(t->ticks + 1)) {
                const int64_t n = t->ticks++;
                if (t->observer.onNext) RunLogged([&] { t->observer.onNext(n); }, "Interval");
                if (!t->repeat) {
                    t->alive = false;
                    if (t->observer.onCompleted) RunLogged(t->observer.onCompleted, "Timer");
                }
                if (t->period <= 0) break;  // at most one tick a frame
            }
        }
        std::erase_if(timers_, [](const auto& t) { return !t->alive; });
    }
    World& world_;
    PlayerLoop::HandlerId handler_ = 0;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<std::shared_ptr<Timer>> pending_;
};

// Each subscription gets its own timer, counting from zero, in the world current at the time of
// subscribing.
Observable<int64_t> MakeTimer(double seconds, bool repeat, bool unscaled) {
    return Observable<int64_t>([seconds, repeat, unscaled](Observer<int64_t> o) -> Disposable {
        auto t = std::make_shared<ReactiveTimers::Timer>();
        t->period = seconds;
        t->repeat = repeat;
        t->unscaled = unscaled;
        t->observer = std::move(o);
        World::Current().Get<ReactiveTimers>().Add(t);
        return MakeDisposable([t] { t->alive = false; });
    });
}
}  // namespace

Disposable MakeDisposable(std::function<void()> fn) { return std::make_shared<FnDisposable>(std::move(fn)); }

void CompositeDisposable::Add(Disposable d) {
    if (!d) return;
    // Work that finishes after its owner was torn down can still add its subscription here without
    // leaving it running.
    if (disposed_) {
        d->Dispose();
        return;
    }
    items_.push_back(std::move(d));
}

void CompositeDisposable::Clear() {
    // Disposing may run code that calls back into this composite, so the list is detached before
    // the loop; anything added meanwhile goes into the fresh list.
    auto items = std::move(items_);
    items_.clear();
    for (auto& d : items) d->Dispose();
}

void CompositeDisposable::Dispose() {
    // Set before clearing, so a subscription added while the members are being disposed is ended
    // at once.
    disposed_ = true;
    Clear();
}

Disposable AddTo(Disposable d, Component* owner) {
    if (!d) return d;
    // A null owner counts as destroyed. The handle returned is then already disposed, but not
    // null.
    if (!owner || !owner->isAlive() || owner->destroyToken().IsCancellationRequested()) {
        d->Dispose();
        return d;
    }
    // The component keeps the subscription: a caller that drops the handle still gets it ended
    // with the component. Disposing earlier is fine (a second Dispose does nothing).
    owner->destroyToken().Register([d] { d->Dispose(); });
    return d;
}

Disposable AddTo(Disposable d, CompositeDisposable& composite) {
    composite.Add(d);
    return d;
}

// The trigger is added when this is called, not when someone subscribes. For a null node the
// result is an empty stream whose Subscribe returns a handle that does nothing.
Observable<PointerEventData> OnPointerDownAsObservable(SceneObject* node) {
    auto* t = TriggerOn<ObservablePointerDownTrigger>(node);
    return t ? t->OnPointerDownAsObservable() : Observable<PointerEventData>();
}
Observable<PointerEventData> OnPointerUpAsObservable(SceneObject* node) {
    auto* t = TriggerOn<ObservablePointerUpTrigger>(node);
    return t ? t->OnPointerUpAsObservable() : Observable<PointerEventData>();
}
Observable<PointerEventData> OnPointerClickAsObservable(SceneObject* node) {
    auto* t = TriggerOn<ObservablePointerClickTrigger>(node);
    return t ? t->OnPointerClickAsObservable() : Observable<PointerEventData>();
}

namespace {
// Holds the control through a Ref, checked both on subscribing and on disposing, so the stream may
// outlive the control. It passes on values only and does not signal completion when the control
// goes.
template <class T, class C>
Observable<T> FromEvent(C* control, UiEvent<T> C::*event) {
    Ref<C> ref(control);
    return Observable<T>([ref, event](Observer<T> o) -> Disposable {
        C* c = ref.get();
        if (!c) return MakeDisposable({});
        auto next = o.onNext;
        typename UiEvent<T>::Listener l([next](T v) {
            if (next) next(v);
        });
        (c->*event).AddListener(l);
        // Keeps the same listener object that was added, so RemoveListener can find it.
        return MakeDisposable([ref, event, l] {
            if (C* still = ref.get()) (still->*event).RemoveListener(l);
        });
    });
}
}  // namespace

// Written apart from FromEvent because the click event carries no value; subscribers receive a
// Unit in its place.
Observable<Unit> OnClickAsObservable(Button* button) {
    Ref<Button> ref(button);
    return Observable<Unit>([ref](Observer<Unit> o) -> Disposable {
        Button* b = ref.get();
        if (!b) return MakeDisposable({});
        auto next = o.onNext;
        UiEvent<>::Listener l([next] {
            if (next) next(Unit{});
        });
        b->onClick.AddListener(l);
        return MakeDisposable([ref, l] {
            if (Button* still = ref.get()) still->onClick.RemoveListener(l);
        });
    });
}

Observable<float> OnValueChangedAsObservable(Slider* slider) { return FromEvent(slider, &Slider::onValueChanged); }
Observable<bool> OnValueChangedAsObservable(Toggle* toggle) { return FromEvent(toggle, &Toggle::onValueChanged); }

Observable<int64_t> Observables::Interval(double seconds, bool ignoreTimeScale) {
    return MakeTimer(seconds, true, ignoreTimeScale);
}
// Shares the interval's code with repeat off, so its single value is 0, followed by completion.
Observable<int64_t> Observables::Timer(double seconds, bool ignoreTimeScale) {
    return MakeTimer(seconds, false, ignoreTimeScale);
}

}  // namespace Engine
