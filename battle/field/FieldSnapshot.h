#pragma once
// The objects of a list as they are at one moment, held on the stack while the field is small:
// a loop over them may add objects to the field or take them off without disturbing itself, as a
// loop over a copied list does, and the battle's per-frame loops make no allocation for it.
#include <array>
#include <cstddef>
#include <vector>

namespace Ovani {

template <class T, size_t N = 64>
class FieldSnapshot {
public:
    // The non-null results of `cast` over `objects`, in order.
    template <class Range, class Cast>
    FieldSnapshot(const Range& objects, Cast cast) : spilled_(objects.size() > N) {
        if (spilled_) spill_.reserve(objects.size());
        for (const auto& object : objects) {
            T* t = cast(object);
            if (!t) continue;
            if (spilled_) spill_.push_back(t);
            else held_[size_] = t;
            ++size_;
        }
    }

    T* const* begin() const { return spilled_ ? spill_.data() : held_.data(); }
    T* const* end() const { return begin() + size_; }
    T* operator[](size_t i) const { return begin()[i]; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

private:
    bool spilled_;
    size_t size_ = 0;
    std::array<T*, N> held_{};
    std::vector<T*> spill_;
};

}  // namespace Ovani
