#pragma once
// A record's optional list read as a list: an absent one reads as empty.
#include <optional>
#include <vector>

namespace Framework {

template <class T>
const std::vector<T>& Items(const std::optional<std::vector<T>>& list) {
    static const std::vector<T> kNone;
    return list ? *list : kNone;
}

}  // namespace Framework
