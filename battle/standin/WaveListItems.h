#pragma once
// The wave tables' lists are optional: an absent one reads as an empty one.
#include <optional>
#include <vector>

namespace Ovani::Battle {

template <class T>
const std::vector<T>& ListedItems(const std::optional<std::vector<T>>& list) {
    static const std::vector<T> kNone;
    return list ? *list : kNone;
}

}  // namespace Ovani::Battle
