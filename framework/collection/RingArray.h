#pragma once
// The framework's fixed-capacity double-ended ring (the master-data loader's queues, the pooling
// priority queue's per-priority queues, and the flow systems' run queues under the sequence
// library's name).
// The capacity is a power of two so that every position is a mask; elements are addressed by a
// virtual index counted from the front. Removing only moves the counters: a slot keeps its old
// value until an add overwrites it. Nothing allocates after construction.
#include <cstdint>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "framework/utility/MathUtils.h"

namespace Framework::Collection {

template <class T>
class RingArray {
public:
    // A capacity that is not a power of two is raised to the next one; below 1 gives 1.
    explicit RingArray(int capacity = 1)
        : capacity_(Utility::MathUtils::CeilToPow2(capacity)), array_(static_cast<size_t>(capacity_)) {}

    // As above, then `length` (at most the capacity passed in) default elements are live.
    RingArray(int capacity, int length) : RingArray(capacity) {
        length_ = length < capacity ? length : capacity;
        if (length_ < 0) length_ = 0;
        head_ = 0;
        tail_ = Mask(length_);
    }

    int Length() const { return length_; }
    int Capacity() const { return capacity_; }

    T& operator[](int virtualIndex) { return array_[Slot(virtualIndex)]; }
    const T& operator[](int virtualIndex) const { return array_[Slot(virtualIndex)]; }

    // On a full ring v is dropped, unless remTailWhenOverflow: then the new front takes the slot
    // of the back element, which is lost.
    void AddFront(T v, bool remTailWhenOverflow) {
        if (length_ < capacity_) {
            ++length_;
        } else if (!remTailWhenOverflow) {
            return;
        }
        head_ = Mask(head_ - 1);
        tail_ = Mask(head_ + length_);
        array_[static_cast<size_t>(head_)] = std::move(v);
    }

    // On a full ring v is dropped, unless remHeadWhenOverflow: then the front element is
    // overwritten and the old second element becomes the front.
    void AddBack(T v, bool remHeadWhenOverflow) {
        const int write = tail_;
        if (length_ < capacity_) {
            ++length_;
        } else if (!remHeadWhenOverflow) {
            return;
        }
        tail_ = Mask(write + 1);
        head_ = Mask(tail_ - length_);
        array_[static_cast<size_t>(write)] = std::move(v);
    }

    void RemoveFront() {
        if (length_ == 0) return;
        --length_;
        head_ = Mask(head_ + 1);
    }
    // All or nothing: nothing happens when fewer than removeCount elements are live.
    void RemoveFront(int removeCount) {
        if (removeCount < 0 || length_ < removeCount) return;
        length_ -= removeCount;
        head_ = Mask(head_ + removeCount);
    }
    void RemoveBack() {
        if (length_ == 0) return;
        --length_;
        tail_ = Mask(tail_ - 1);
    }
    void RemoveBack(int removeCount) {
        if (removeCount < 0 || length_ < removeCount) return;
        length_ -= removeCount;
        tail_ = Mask(tail_ - removeCount);
    }

    // No check against Length: any index is folded into the array by the mask.
    const T& GetAtFast(int virtualIndex) const { return array_[Slot(virtualIndex)]; }
    void GetAtFast(int virtualIndex, T& ret) const { ret = array_[Slot(virtualIndex)]; }
    void SetAtFast(int virtualIndex, const T& v) { array_[Slot(virtualIndex)] = v; }
    void SetAtFast(int virtualIndex, T&& v) { array_[Slot(virtualIndex)] = std::move(v); }

    // The index is first wrapped by Length: -1 is the back element, an exact negative multiple of
    // Length gives Length itself. On an empty ring the index is used as it is.
    const T& GetAtCirculate(int virtualIndex) const { return GetAtFast(Circulate(virtualIndex)); }
    void GetAtCirculate(int virtualIndex, T& ret) const { GetAtFast(Circulate(virtualIndex), ret); }
    void SetAtCirculate(int virtualIndex, const T& v) { SetAtFast(Circulate(virtualIndex), v); }
    void SetAtCirculate(int virtualIndex, T&& v) { SetAtFast(Circulate(virtualIndex), std::move(v)); }

    // Tests the live elements front to back (Length read afresh each step).
    bool Exists(const std::function<bool(const T&)>& match) const {
        if (!match) return false;
        for (int i = 0; i < length_; ++i) {
            if (match(GetAtFast(i))) return true;
        }
        return false;
    }

    void Clear() {
        head_ = 0;
        tail_ = 0;
        length_ = 0;
    }

    // Front to back; Length is read afresh at every step, so elements removed at the back during
    // the walk are not visited and elements added at the back are.
    class Iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Iterator(const RingArray* ring, int index) : ring_(ring), index_(index) {}
        const T& operator*() const { return ring_->GetAtFast(index_); }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(std::default_sentinel_t) const { return index_ >= ring_->length_; }

    private:
        const RingArray* ring_ = nullptr;
        int index_ = 0;
    };
    Iterator begin() const { return Iterator(this, 0); }
    std::default_sentinel_t end() const { return {}; }

private:
    int Mask(int v) const {
        return static_cast<int>(static_cast<uint32_t>(v) & (static_cast<uint32_t>(capacity_) - 1u));
    }
    size_t Slot(int virtualIndex) const {
        return static_cast<size_t>(Mask(static_cast<int>(static_cast<uint32_t>(virtualIndex) +
                                                         static_cast<uint32_t>(head_))));
    }
    int Circulate(int virtualIndex) const {
        return length_ == 0 ? virtualIndex : Utility::MathUtils::Repeat(virtualIndex, length_);
    }

    int capacity_;
    std::vector<T> array_;
    int length_ = 0;
    int head_ = 0;
    int tail_ = 0;
};

}  // namespace Framework::Collection
