#pragma once
// What the collection lists share: one sort by fields computed once per entry, and the lookups
// over a view's abilities.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/master/SkillRecords.h"

namespace Ovani::Utility {

// The order-preserving unsigned form of an integer or enumeration value: a < b exactly when
// SortBits(a) < SortBits(b), whatever the type's width and sign.
template <class V>
constexpr uint64_t SortBits(V value) {
    if constexpr (std::is_enum_v<V>) {
        return SortBits(static_cast<std::underlying_type_t<V>>(value));
    } else if constexpr (std::is_signed_v<V>) {
        return static_cast<uint64_t>(static_cast<int64_t>(value)) ^ (uint64_t{1} << 63);
    } else {
        return static_cast<uint64_t>(value);
    }
}

// The stable order of the keys (ascending, or descending with equal keys still in their given
// order): order[j] is the place of the j-th entry. A radix sort over the keys' spread: it
// compares nothing, so its cost is a few passes over the keys whatever their distribution. The
// keys are rewritten.
std::vector<uint32_t> StableOrder(std::vector<uint64_t>& keys, bool descending);
// The same into a list the caller keeps (its earlier contents are dropped).
void StableOrder(std::vector<uint64_t>& keys, bool descending, std::vector<uint32_t>& order);

// Puts the entries in that order (a permutation from StableOrder).
template <class T, class A>
void Permute(std::vector<T, A>& entries, const std::vector<uint32_t>& order) {
    std::vector<T, A> sorted;
    sorted.reserve(order.size());
    for (const uint32_t i : order) sorted.push_back(std::move(entries[i]));
    entries = std::move(sorted);
}

namespace detail {

// Calls body(integral_constant<f>) for f = 0 .. N-1, unrolled, so that per-field values stay in
// registers rather than in an array the loop reads and writes through memory.
template <size_t N, class Body>
inline void ForEachField(Body&& body) {
    [&]<size_t... F>(std::index_sequence<F...>) { (body(std::integral_constant<size_t, F>{}), ...); }
    (std::make_index_sequence<N>{});
}

}  // namespace detail

// The sort every list uses: each entry's fields (its key, then the list's tie-breaks, each as
// SortBits) are computed once and compared as values, never by a difference, which would
// misorder values far apart; descending[f] turns field f alone; entries equal in every field
// keep their order. The fields are packed into one word per entry, each as its offset from the
// smallest value (from the largest when descending) in as few bits as its spread needs, and the
// words sorted by StableOrder; fields too wide for one word are compared one by one.
template <size_t N, class T, class A, class FieldsOf>
void SortByFields(std::vector<T, A>& entries, const std::array<bool, N>& descending, FieldsOf fieldsOf) {
    const size_t n = entries.size();
    if (n < 2) return;
    std::vector<std::array<uint64_t, N>> fields(n);
    std::array<uint64_t, N> lo, hi;
    lo.fill(UINT64_MAX);
    hi.fill(0);
    for (size_t i = 0; i < n; ++i) {
        const std::array<uint64_t, N>& f = fields[i] = fieldsOf(std::as_const(entries[i]));
        detail::ForEachField<N>([&](auto k) {
            lo[k] = std::min(lo[k], f[k]);
            hi[k] = std::max(hi[k], f[k]);
        });
    }
    std::array<int, N> width{};
    int bits = 0;
    for (size_t k = 0; k < N; ++k) bits += width[k] = std::bit_width(hi[k] - lo[k]);
    if (bits <= 64) {
        std::vector<uint64_t> words(n);
        for (size_t i = 0; i < n; ++i) {
            uint64_t w = 0;
            detail::ForEachField<N>([&](auto k) {
                if (width[k] == 0) return;
                const uint64_t v = descending[k] ? hi[k] - fields[i][k] : fields[i][k] - lo[k];
                w = width[k] == 64 ? v : (w << width[k]) | v;
            });
            words[i] = w;
        }
        Permute(entries, StableOrder(words, false));
        return;
    }
    std::vector<uint32_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(i);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        for (size_t k = 0; k < N; ++k) {
            if (fields[a][k] != fields[b][k]) return descending[k] ? fields[a][k] > fields[b][k] : fields[a][k] < fields[b][k];
        }
        return false;
    });
    Permute(entries, order);
}

// The ability lookups cards and charms share (over their abilities and abilityCategories).
template <class View, class Category = typename decltype(View::abilityCategories)::value_type>
Category FindAbilityCategory(const View& view, uint32_t abilityCategoryId) {
    for (const auto& c : view.abilityCategories) {
        if (c && c->Id == abilityCategoryId) return c;
    }
    return nullptr;
}
// The category id of the ability an entry stands for (0 without abilities).
template <class View>
uint32_t SortAbilityCategoryIdOf(const View& view) {
    const auto i = static_cast<size_t>(view.sortDataIndex);
    if (view.sortDataIndex < 0 || i >= view.abilities.size()) return 0;
    return view.abilities[i]->CategoryId;
}
template <class View>
bool HasAbilityFilterCategoryOf(const View& view, uint32_t filterCategoryId) {
    for (const auto& c : view.abilityCategories) {
        if (c && c->FilterCategoryId == filterCategoryId) return true;
    }
    return false;
}

// One entry per ability for an Ability sort: the view itself (index 0) and a copy per further
// ability naming it by sortDataIndex. A view without abilities stays once. The copies are made
// the first time and kept with the view (views never change), so a screen re-sorting by ability
// does not copy its cards again.
template <class View>
const std::vector<std::shared_ptr<const View>>& AbilityCopiesOf(const View& v) {
    if (v.abilities.size() >= 2 && v.abilityCopies.empty()) {
        for (size_t k = 1; k < v.abilities.size(); ++k) {
            auto copy = std::make_shared<View>(v);
            copy->sortDataIndex = static_cast<int32_t>(k);
            copy->abilityCopies.clear();
            v.abilityCopies.push_back(std::move(copy));
        }
    }
    return v.abilityCopies;
}
template <class View>
void AppendAbilityCopies(std::shared_ptr<const View> view, std::vector<std::shared_ptr<const View>>& out) {
    const View& v = *view;
    out.push_back(std::move(view));
    const auto& copies = AbilityCopiesOf(v);
    out.insert(out.end(), copies.begin(), copies.end());
}
// The further entries alone, as places of the kept copies.
template <class View>
void AppendAbilityCopies(const View& v, std::vector<const std::shared_ptr<const View>*>& out) {
    for (const auto& copy : AbilityCopiesOf(v)) out.push_back(&copy);
}

}  // namespace Ovani::Utility
