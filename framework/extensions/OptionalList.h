#pragma once
// A record's optional list read as a list: an absent one reads as empty.
#include <optional>
#include <vector>

namespace Framework {

template <class T, class Allocator>
const std::vector<T, Allocator>& Items(const std::optional<std::vector<T, Allocator>>& list) {
    static const std::vector<T, Allocator> kNone;
    return list ? *list : kNone;
}

}  // namespace Framework
