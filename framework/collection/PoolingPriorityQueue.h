#pragma once
// A bounded priority queue on the pooling sorted list: one ring of values per priority. Values
// leave in ascending priority order (by the comparer, when one is given) and first in, first out
// within a priority. samePriorityMax bounds how many different priorities can be queued at once;
// capacity bounds the queued values in all and per priority. A value that does not fit is
// ignored. Not thread-safe.
#include <functional>
#include <iterator>

#include "framework/collection/PoolingSortedLinkedList.h"
#include "framework/collection/RingArray.h"

namespace Framework::Collection {

template <class TPriorityType, class TValue>
class PoolingPriorityQueue {
public:
    // Negative, zero or positive as the first priority leaves before, with or after the second.
    using PriorityComparer = std::function<int(const TPriorityType&, const TPriorityType&)>;
    using List = PoolingSortedLinkedList<TPriorityType, RingArray<TValue>>;

    PoolingPriorityQueue(int samePriorityMax, int capacity, PriorityComparer priorityComparer = {})
        : capacity_(capacity),
          algorithm_(std::move(priorityComparer), capacity),
          queueList_(samePriorityMax, [this] { return &algorithm_; }) {}
    PoolingPriorityQueue(const PoolingPriorityQueue&) = delete;
    PoolingPriorityQueue& operator=(const PoolingPriorityQueue&) = delete;

    int Count() const { return count_; }
    int Capacity() const { return capacity_; }

    void Enqueue(const TPriorityType& priority, TValue v) {
        if (count_ >= capacity_) return;
        auto* node = queueList_.AddOrGet(priority);
        if (!node) return;
        RingArray<TValue>& ring = node->Value();
        if (ring.Length() >= ring.Capacity()) return;
        ++count_;
        ring.AddBack(std::move(v), false);
    }

    // The front value of the first priority, or the default value when the queue is empty.
    TValue Dequeue() {
        if (count_ < 1) return TValue{};
        auto* node = queueList_.First();
        if (!node) return TValue{};
        RingArray<TValue>& ring = node->Value();
        TValue v = ring.GetAtFast(0);
        ring.RemoveFront();
        if (ring.Length() == 0) queueList_.Remove(node);
        --count_;
        return v;
    }

    TValue Peek() const {
        auto* node = queueList_.First();
        if (!node || node->Value().Length() == 0) return TValue{};
        return node->Value().GetAtFast(0);
    }

    void Clear() {
        count_ = 0;
        queueList_.Clear();
    }

    // The values in the order Dequeue would return them.
    class Iterator {
    public:
        using value_type = TValue;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        explicit Iterator(typename List::Node* node) : node_(node) { SkipEmpty(); }
        const TValue& operator*() const { return node_->Value().GetAtFast(index_); }
        Iterator& operator++() {
            ++index_;
            SkipEmpty();
            return *this;
        }
        bool operator==(std::default_sentinel_t) const { return node_ == nullptr; }

    private:
        void SkipEmpty() {
            while (node_ && index_ >= node_->Value().Length()) {
                node_ = node_->Next();
                index_ = 0;
            }
        }
        typename List::Node* node_ = nullptr;
        int index_ = 0;
    };
    Iterator begin() const { return Iterator(queueList_.First()); }
    std::default_sentinel_t end() const { return {}; }

private:
    class PriorityQueueAlgorithm : public List::IAlgorithm {
    public:
        PriorityQueueAlgorithm(PriorityComparer comparer, int capacity)
            : comparer_(std::move(comparer)), capacity_(capacity) {}
        void Create(RingArray<TValue>& value) override { value = RingArray<TValue>(capacity_); }
        void OnAdd(RingArray<TValue>&) override {}
        void OnRemove(RingArray<TValue>& value) override { value.Clear(); }
        int Compare(const TPriorityType& myKey, const TPriorityType& compKey) override {
            return comparer_ ? comparer_(myKey, compKey) : List::KeyCompare(myKey, compKey);
        }

    private:
        PriorityComparer comparer_;
        int capacity_;
    };

    int capacity_;
    int count_ = 0;
    PriorityQueueAlgorithm algorithm_;
    List queueList_;
};

}  // namespace Framework::Collection
