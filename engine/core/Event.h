#pragma once
// Engine::Event<void(Args...)>: a list of delegates invoked in the order they were added.
// Remove takes out the last added delegate equal to the one given. Adding or removing during an
// invoke changes nothing for that invoke: the invoke runs the list as it was when it began.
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
        auto next = std::make_shared<std::vector<DelegateType>>(list_ ? *list_ : std::vector<DelegateType>{});
        next->push_back(std::move(d));
        list_ = std::move(next);
    }
    // True when a delegate was removed.
    bool Remove(const DelegateType& d) {
        if (!list_ || !d) return false;
        auto it = std::find(list_->rbegin(), list_->rend(), d);
        if (it == list_->rend()) return false;
        auto next = std::make_shared<std::vector<DelegateType>>(*list_);
        next->erase(next->begin() + (std::distance(it, list_->rend()) - 1));
        if (next->empty()) {
            list_.reset();
        } else {
            list_ = std::move(next);
        }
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
    void Clear() { list_.reset(); }

    void Invoke(Args... args) const {
        std::shared_ptr<const std::vector<DelegateType>> snapshot = list_;
        if (!snapshot) return;
        for (const auto& d : *snapshot) d(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    bool empty() const { return !list_; }
    size_t size() const { return list_ ? list_->size() : 0; }
    bool Contains(const DelegateType& d) const {
        return list_ && std::find(list_->begin(), list_->end(), d) != list_->end();
    }

private:
    std::shared_ptr<const std::vector<DelegateType>> list_;
};

}  // namespace Engine
