#pragma once
// Engine::Event<void(Args...)>: a list of delegates invoked in the order they were added.
// Remove takes out the last added delegate equal to the one given. Adding or removing during an
// invoke changes nothing for that invoke: the invoke runs the list as it was when it began (the
// list is shared with the invoke, and copied only when it is changed while shared).
// A handler's exception ends the invoke and reaches its caller.
//
// A removal leaves an empty slot where the delegate was instead of closing the gap, so taking
// an object's handlers out of a long list does not move every handler added after it; the
// invoke passes empty slots by, and the list is closed up once they make half of it (or when it
// is next copied).
//
// The list and its shared count sit on recycled blocks: objects that come and go every wave add
// and remove handlers, and each new list would otherwise be two allocations.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/RecycledFrames.h"

namespace Engine {

template <class Sig>
class Event;

template <class... Args>
class Event<void(Args...)> {
public:
    using DelegateType = Delegate<void(Args...)>;

    void Add(DelegateType d) {
        if (!d) return;
        if (!Unshared()) {
            Detach();
        } else if (holes_ * 2 > list_->size()) {
            Compact();
        }
        list_->push_back(std::move(d));
    }
    // True when a delegate was removed.
    bool Remove(const DelegateType& d) {
        if (!list_ || !d) return false;
        // The target is compared first: most handlers are methods of other objects.
        const void* target = d.Target();
        size_t index = list_->size();
        for (;;) {
            if (index == 0) return false;
            const DelegateType& e = (*list_)[--index];
            if (e.Target() == target && e == d) break;
        }
        if (!Unshared()) {
            // Shared with an invoke or a copy: this event takes its own list, without the gap.
            auto copy = NewList();
            copy->reserve(list_->size() - holes_ - 1);
            for (size_t i = 0; i < list_->size(); ++i)
                if (i != index && (*list_)[i]) copy->push_back((*list_)[i]);
            list_ = std::move(copy);
            holes_ = 0;
            return true;
        }
        (*list_)[index] = DelegateType{};
        ++holes_;
        if (holes_ * 2 > list_->size()) Compact();
        return true;
    }
    // Room for `n` delegates, so that a list that handlers join and leave as objects come and go
    // grows once instead of doubling while they arrive.
    void Reserve(size_t n) {
        if (!Unshared()) Detach();
        list_->reserve(n);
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
        holes_ = 0;
    }

    void Invoke(Args... args) const {
        if (!list_ || list_->size() == holes_) return;
        // The invoke holds the list it began with; a change made meanwhile copies it first, so
        // no slot of this list empties while it runs.
        std::shared_ptr<const List> snapshot = list_;
        if (holes_ == 0) {
            for (const auto& d : *snapshot) d(args...);
        } else {
            for (const auto& d : *snapshot)
                if (d) d(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    bool empty() const { return size() == 0; }
    size_t size() const { return list_ ? list_->size() - holes_ : 0; }
    bool Contains(const DelegateType& d) const {
        return list_ && d && std::find(list_->begin(), list_->end(), d) != list_->end();
    }

private:
    using List = RecycledFrames::Vector<DelegateType>;
    static std::shared_ptr<List> NewList() { return std::allocate_shared<List>(RecycledFrames::Allocator<List>{}); }

    // True when no invoke in progress and no copy of this event holds the list, so it may be
    // changed in place (keeping its storage for the next change).
    bool Unshared() const { return list_ && list_.use_count() == 1; }

    // A list of this event's own, with the live delegates of the shared one.
    void Detach() {
        auto copy = NewList();
        if (list_) {
            // A reserved list keeps its room when an add during an invoke takes a copy of it.
            copy->reserve(std::max(list_->capacity(), list_->size() - holes_ + 1));
            for (const auto& e : *list_)
                if (e) copy->push_back(e);
        }
        list_ = std::move(copy);
        holes_ = 0;
    }
    // Closes the gaps in place, keeping the order (only while unshared).
    void Compact() {
        std::erase_if(*list_, [](const DelegateType& e) { return !e; });
        holes_ = 0;
    }

    std::shared_ptr<List> list_;
    size_t holes_ = 0;  // emptied slots in list_
};

}  // namespace Engine
