#pragma once
// The sort every list uses: each entry's key is computed once, keys are compared as values (never
// by subtracting them, which misorders values far apart), the order decides the key's direction
// only, and equal keys fall to the list's own tie-breaks; entries equal in all keep their order.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/master/SkillRecords.h"

namespace Ovani::Utility {

template <class T, class KeyOf, class TieLess>
void SortByKey(std::vector<T>& entries, KeyOf keyOf, bool descending, TieLess tieLess) {
    struct Keyed {
        int64_t key;
        size_t index;
    };
    std::vector<Keyed> keyed(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) keyed[i] = {static_cast<int64_t>(keyOf(entries[i])), i};
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        if (a.key != b.key) return descending ? a.key > b.key : a.key < b.key;
        return tieLess(entries[a.index], entries[b.index]);
    });
    std::vector<T> sorted;
    sorted.reserve(entries.size());
    for (const auto& k : keyed) sorted.push_back(std::move(entries[k.index]));
    entries = std::move(sorted);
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
void AppendAbilityCopies(const std::shared_ptr<const View>& view, std::vector<std::shared_ptr<const View>>& out) {
    out.push_back(view);
    if (view->abilities.size() < 2) return;
    if (view->abilityCopies.empty()) {
        for (size_t k = 1; k < view->abilities.size(); ++k) {
            auto copy = std::make_shared<View>(*view);
            copy->sortDataIndex = static_cast<int32_t>(k);
            copy->abilityCopies.clear();
            view->abilityCopies.push_back(std::move(copy));
        }
    }
    out.insert(out.end(), view->abilityCopies.begin(), view->abilityCopies.end());
}

}  // namespace Ovani::Utility
