#pragma once
// The records a recorder hands out and takes back many times a battle (an enemy's gauge, its
// warning icon, its countdown numbers): a record taken back is kept for the next one handed out,
// emptied by its Reset() with its own lists' room, and a battle's worth is made with the
// recorder, so that handing one out in a frame makes no allocation. The list of records handed
// out keeps the order they were handed out in, as it did when each was made anew.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace Ovani::Battle {

// More than a battle's enemies in play at once: the records each recorder makes with itself.
inline constexpr size_t kSpareRecordRoom = 32;

template <class T>
class SpareRecords {
public:
    explicit SpareRecords(size_t room) {
        spare_.reserve(room);
        for (size_t i = 0; i < room; ++i) spare_.push_back(std::make_unique<T>());
    }

    // A fresh record appended to `list`.
    T& Add(std::vector<std::unique_ptr<T>>& list) {
        if (spare_.empty()) {
            list.push_back(std::make_unique<T>());
        } else {
            list.push_back(std::move(spare_.back()));
            spare_.pop_back();
            list.back()->Reset();
        }
        return *list.back();
    }

    // `record` out of `list` (the others keep their order) and kept for the next Add; nothing
    // when the list does not hold it.
    template <class Base>
    void Take(std::vector<std::unique_ptr<T>>& list, const Base* record) {
        const auto it = std::find_if(list.begin(), list.end(), [record](const auto& held) { return held.get() == record; });
        if (it == list.end()) return;
        spare_.push_back(std::move(*it));
        list.erase(it);
    }

    size_t spare() const { return spare_.size(); }

private:
    std::vector<std::unique_ptr<T>> spare_;
};

}  // namespace Ovani::Battle
