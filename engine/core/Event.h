#pragma once
// Engine::Event<void(Args...)>: a list of delegates invoked in the order they were added.
// Remove takes out the last added delegate equal to the one given. Adding or removing during an
// invoke changes nothing for that invoke: the invoke runs the list as it was when it began (the
// list is shared with the invoke, and copied only when it is changed while shared).
// A handler's exception ends the invoke and reaches its caller.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"

namespace Engine {

template <class Sig>
class Event;

template <class... Args>
class Event<void(Args...)> {
public:
    using DelegateType = Delegate<void(Args...)>;

    void Add(DelegateType d) {
        if (!d) return;
        if (!Unshared()) list_ = std::make_shared<std::vector<DelegateType>>(list_ ? *list_ : std::vector<DelegateType>{});
        list_->push_back(std::move(d));
    }
    // True when a delegate was removed.
    bool Remove(const DelegateType& d) {
        if (!list_ || !d) return false;
        auto it = std::find(list_->rbegin(), list_->rend(), d);
        if (it == list_->rend()) return false;
        const auto index = std::distance(it, list_->rend()) - 1;
        if (!Unshared()) list_ = std::make_shared<std::vector<DelegateType>>(*list_);
        list_->erase(list_->begin() + index);
        return true;
    }
    Event& operator+=(DelegateType d) {
        Add(std::move(d));
        return *this;
    }
    Event& operator-=(const DelegateType& d) {
        Remove(d);
        return *this;
    }
    void Clear() {
        if (Unshared()) {
            list_->clear();
        } else {
            list_.reset();
        }
    }

    void Invoke(Args... args) const {
        if (!list_ || list_->empty()) return;
        // The invoke holds the list it began with; a change made meanwhile copies it first.
        std::shared_ptr<const std::vector<DelegateType>> snapshot = list_;
        for (const auto& d : *snapshot) d(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    bool empty() const { return !list_ || list_->empty(); }
    size_t size() const { return list_ ? list_->size() : 0; }
    bool Contains(const DelegateType& d) const {
        return list_ && std::find(list_->begin(), list_->end(), d) != list_->end();
    }

private:
    // True when no invoke in progress and no copy of this event holds the list, so it may be
    // changed in place (keeping its storage for the next change).
    bool Unshared() const { return list_ && list_.use_count() == 1; }

    std::shared_ptr<std::vector<DelegateType>> list_;
};

}  // namespace Engine
