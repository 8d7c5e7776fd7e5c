#pragma once
// The small reactive layer the screens use: subjects that push values to subscribers,
// disposables (alone, in a composite, or bound to a component's life so a destroyed screen stops
// listening), a few operators, pointer-trigger streams of a node's down/up/click, and Interval
// and Timer on the frame clock (Interval's first tick comes one period after the subscription).
// Everything runs on the main thread.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Controls.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

struct Unit {
    bool operator==(const Unit&) const = default;
};

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};
using Disposable = std::shared_ptr<IDisposable>;

// Runs fn on the first Dispose only.
Disposable MakeDisposable(std::function<void()> fn);

class CompositeDisposable : public IDisposable {
public:
    // Added after Dispose: disposed at once.
    void Add(Disposable d);
    void Dispose() override;
    // Disposes the members but stays usable.
    void Clear();
    size_t count() const { return items_.size(); }
    bool isDisposed() const { return disposed_; }

private:
    std::vector<Disposable> items_;
    bool disposed_ = false;
};

// Disposes d when the component is destroyed (or now, if it already is).
Disposable AddTo(Disposable d, Component* owner);
Disposable AddTo(Disposable d, CompositeDisposable& composite);

template <class T>
struct Observer {
    std::function<void(const T&)> onNext;
    std::function<void(std::exception_ptr)> onError;
    std::function<void()> onCompleted;
};

template <class T>
class Observable {
public:
    using SubscribeFn = std::function<Disposable(Observer<T>)>;
    Observable() = default;
    explicit Observable(SubscribeFn fn) : subscribe_(std::move(fn)) {}

    Disposable Subscribe(Observer<T> o) const { return subscribe_ ? subscribe_(std::move(o)) : MakeDisposable({}); }
    Disposable Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) const {
        return Subscribe(Observer<T>{std::move(onNext), {}, std::move(onCompleted)});
    }

    Observable Where(std::function<bool(const T&)> pred) const {
        auto src = *this;
        return Observable([src, pred](Observer<T> o) {
            auto next = o.onNext;
            o.onNext = [next, pred](const T& v) {
                if (pred(v) && next) next(v);
            };
            return src.Subscribe(std::move(o));
        });
    }
    template <class F, class U = std::decay_t<std::invoke_result_t<F, const T&>>>
    Observable<U> Select(F f) const {
        auto src = *this;
        return Observable<U>([src, f](Observer<U> o) {
            Observer<T> mapped;
            auto next = o.onNext;
            mapped.onNext = [next, f](const T& v) {
                if (next) next(f(v));
            };
            mapped.onError = o.onError;
            mapped.onCompleted = o.onCompleted;
            return src.Subscribe(std::move(mapped));
        });
    }
    // The first n values, then completion (and the source subscription is dropped).
    Observable Take(int n) const {
        auto src = *this;
        return Observable([src, n](Observer<T> o) {
            struct State {
                int left;
                Disposable upstream;
                bool done = false;
            };
            auto st = std::make_shared<State>();
            st->left = n;
            if (n <= 0) {
                if (o.onCompleted) o.onCompleted();
                return MakeDisposable({});
            }
            Observer<T> inner;
            inner.onNext = [st, o](const T& v) {
                if (st->done) return;
                if (o.onNext) o.onNext(v);
                if (--st->left == 0) {
                    st->done = true;
                    if (o.onCompleted) o.onCompleted();
                    if (st->upstream) st->upstream->Dispose();
                }
            };
            inner.onError = o.onError;
            inner.onCompleted = [st, o] {
                if (!st->done && o.onCompleted) o.onCompleted();
                st->done = true;
            };
            st->upstream = src.Subscribe(std::move(inner));
            if (st->done) st->upstream->Dispose();
            return MakeDisposable([st] {
                st->done = true;
                if (st->upstream) st->upstream->Dispose();
            });
        });
    }
    Observable First() const { return Take(1); }

private:
    SubscribeFn subscribe_;
};

template <class T>
class Subject {
public:
    Subject() : state_(std::make_shared<State>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    // Subscribers added during a push get the next value, not this one.
    void OnNext(const T& value) {
        if (state_->stopped) return;
        const auto snapshot = state_->entries;
        for (const auto& e : snapshot)
            if (e->alive && e->observer.onNext) e->observer.onNext(value);
    }
    void OnCompleted() {
        if (state_->stopped) return;
        state_->stopped = true;
        const auto snapshot = std::move(state_->entries);
        state_->entries.clear();
        for (const auto& e : snapshot)
            if (e->alive && e->observer.onCompleted) e->observer.onCompleted();
    }
    void OnError(std::exception_ptr error) {
        if (state_->stopped) return;
        state_->stopped = true;
        const auto snapshot = std::move(state_->entries);
        state_->entries.clear();
        for (const auto& e : snapshot)
            if (e->alive && e->observer.onError) e->observer.onError(error);
    }
    Disposable Subscribe(Observer<T> o) { return AsObservable().Subscribe(std::move(o)); }
    Disposable Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) {
        return AsObservable().Subscribe(std::move(onNext), std::move(onCompleted));
    }
    Observable<T> AsObservable() const {
        std::weak_ptr<State> weak = state_;
        return Observable<T>([weak](Observer<T> o) -> Disposable {
            auto st = weak.lock();
            if (!st || st->stopped) {
                if (st && o.onCompleted) o.onCompleted();
                return MakeDisposable({});
            }
            auto entry = std::make_shared<Entry>();
            entry->observer = std::move(o);
            st->entries.push_back(entry);
            return MakeDisposable([weak, entry] {
                entry->alive = false;
                if (auto s = weak.lock()) std::erase(s->entries, entry);
            });
        });
    }
    bool HasObservers() const { return !state_->entries.empty(); }
    size_t observerCount() const { return state_->entries.size(); }

private:
    struct Entry {
        Observer<T> observer;
        bool alive = true;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        bool stopped = false;
    };
    std::shared_ptr<State> state_;
};

// ---- pointer triggers ----

// The stream a pointer trigger feeds; it completes when the trigger goes.
class ObservablePointerTriggerBase : public Component {
public:
    void OnDestroy() override { subject_.OnCompleted(); }

protected:
    Observable<PointerEventData> stream() { return subject_.AsObservable(); }
    void Push(const PointerEventData& e) { subject_.OnNext(e); }

private:
    Subject<PointerEventData> subject_;
};

class ObservablePointerDownTrigger : public ObservablePointerTriggerBase, public IPointerDownHandler {
public:
    Observable<PointerEventData> OnPointerDownAsObservable() { return stream(); }
    void OnPointerDown(PointerEventData& e) override { Push(e); }
    std::unique_ptr<Component> Clone(CloneContext&) const override { return std::make_unique<ObservablePointerDownTrigger>(); }
};
class ObservablePointerUpTrigger : public ObservablePointerTriggerBase, public IPointerUpHandler {
public:
    Observable<PointerEventData> OnPointerUpAsObservable() { return stream(); }
    void OnPointerUp(PointerEventData& e) override { Push(e); }
    std::unique_ptr<Component> Clone(CloneContext&) const override { return std::make_unique<ObservablePointerUpTrigger>(); }
};
class ObservablePointerClickTrigger : public ObservablePointerTriggerBase, public IPointerClickHandler {
public:
    Observable<PointerEventData> OnPointerClickAsObservable() { return stream(); }
    void OnPointerClick(PointerEventData& e) override { Push(e); }
    std::unique_ptr<Component> Clone(CloneContext&) const override { return std::make_unique<ObservablePointerClickTrigger>(); }
};

// Streams of a node's pointer events; the trigger component is added when the node has none.
Observable<PointerEventData> OnPointerDownAsObservable(SceneObject* node);
Observable<PointerEventData> OnPointerUpAsObservable(SceneObject* node);
Observable<PointerEventData> OnPointerClickAsObservable(SceneObject* node);
inline Observable<PointerEventData> OnPointerDownAsObservable(Component* c) { return OnPointerDownAsObservable(c->sceneObject()); }
inline Observable<PointerEventData> OnPointerUpAsObservable(Component* c) { return OnPointerUpAsObservable(c->sceneObject()); }
inline Observable<PointerEventData> OnPointerClickAsObservable(Component* c) { return OnPointerClickAsObservable(c->sceneObject()); }
// A button's clicks (only those that run its listeners).
Observable<Unit> OnClickAsObservable(Button* button);
// A control's value changes (the listener is removed with the subscription, if the control
// still exists).
Observable<float> OnValueChangedAsObservable(Slider* slider);
Observable<bool> OnValueChangedAsObservable(Toggle* toggle);

// ---- time ----

struct Observables {
    // Ticks 0, 1, 2 ... every `seconds`, the first one period after subscribing (scaled time unless
    // ignoreTimeScale).
    static Observable<int64_t> Interval(double seconds, bool ignoreTimeScale = false);
    // One tick after `seconds`, then completion.
    static Observable<int64_t> Timer(double seconds, bool ignoreTimeScale = false);
};

}  // namespace Engine
