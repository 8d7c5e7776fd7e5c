#pragma once
// The tables of an icon family, written as data: a usage's size and part kinds, and a template
// slot's address. Each family lists its rows in value order and reads them here.
#include <cstddef>
#include <string_view>
#include <utility>

namespace Ovani {

// One usage: the square side the icon is scaled to (layout units) and the part kinds it carries.
template <class Flag>
class IconSetting {
public:
    constexpr IconSetting() = default;
    constexpr IconSetting(float iconSize, Flag partsFlag) : iconSize_(iconSize), partsFlag_(partsFlag) {}
    constexpr float IconSize() const { return iconSize_; }
    constexpr Flag PartsFlag() const { return partsFlag_; }

private:
    float iconSize_ = 0.0f;
    Flag partsFlag_{};
};

// True when row i is the row of value i.
template <class Key, class Value, size_t N>
constexpr bool InValueOrder(const std::pair<Key, Value> (&rows)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (static_cast<size_t>(rows[i].first) != i) return false;
    return true;
}

// The row of a value written in value order; the first row for a value out of range.
template <class Key, class Value, size_t N>
const Value& RowOf(const std::pair<Key, Value> (&rows)[N], Key key) {
    const auto at = static_cast<size_t>(key);
    return rows[at < N ? at : 0].second;
}

// The address of a slot, or empty.
template <class Slot, size_t N>
constexpr std::string_view PathOf(const std::pair<Slot, std::string_view> (&paths)[N], Slot slot) {
    for (const auto& [s, path] : paths)
        if (s == slot) return path;
    return {};
}

}  // namespace Ovani
