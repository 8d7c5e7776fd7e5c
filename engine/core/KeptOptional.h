#pragma once
// An optional value whose storage outlives its reset: a pooled object that forgets its last
// record keeps the record's strings' room, so the next record copied in reuses it instead of
// taking new blocks from the heap. Reads as std::optional does for the few uses a record needs.
#include <utility>

namespace Engine {

template <class T>
class KeptOptional {
public:
    KeptOptional() = default;

    bool has_value() const noexcept { return engaged_; }
    explicit operator bool() const noexcept { return engaged_; }

    T& operator*() noexcept { return value_; }
    const T& operator*() const noexcept { return value_; }
    T* operator->() noexcept { return &value_; }
    const T* operator->() const noexcept { return &value_; }

    // Empty again; the value is kept, only unreachable until the next one is set.
    void reset() noexcept { engaged_ = false; }

    // A default value in the kept storage (a string moved from an empty one keeps its room).
    T& emplace() {
        value_ = T{};
        engaged_ = true;
        return value_;
    }

    KeptOptional& operator=(const T& value) {
        value_ = value;
        engaged_ = true;
        return *this;
    }

    template <class U>
    T value_or(U&& fallback) const {
        return engaged_ ? value_ : static_cast<T>(std::forward<U>(fallback));
    }

private:
    T value_{};
    bool engaged_ = false;
};

}  // namespace Engine
