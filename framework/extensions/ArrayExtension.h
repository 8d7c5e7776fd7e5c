#pragma once
// Bounds-checked helpers over arrays. An absent array is a null pointer; an untyped array holds
// std::any elements, an empty one being an absent element.
#include <any>
#include <cstddef>
#include <utility>
#include <vector>

struct ArrayExtension {
    static bool Contains(const std::vector<int>* target, int nr) {
        if (!target) return false;
        for (int v : *target) {
            if (v == nr) return true;
        }
        return false;
    }
};

namespace Framework {

struct ArrayExtension {
    template <class T>
    static bool IsValidIndex(const std::vector<T>* array, int index) {
        return array && index >= 0 && static_cast<std::size_t>(index) < array->size();
    }

    // Leaves `v` untouched when the index is not valid.
    template <class T>
    static bool TryGetValue(const std::vector<T>* array, int index, T& v) {
        if (!IsValidIndex(array, index)) return false;
        v = (*array)[static_cast<std::size_t>(index)];
        return true;
    }
    // The element must also be a T; an absent element is not.
    template <class T>
    static bool TryGetValue(const std::vector<std::any>* array, int index, T& v) {
        if (!IsValidIndex(array, index)) return false;
        const T* element = std::any_cast<T>(&(*array)[static_cast<std::size_t>(index)]);
        if (!element) return false;
        v = *element;
        return true;
    }

    template <class T>
    static bool Swap(std::vector<T>* array, int left, int right) {
        if (!IsValidIndex(array, left) || !IsValidIndex(array, right)) return false;
        std::swap((*array)[static_cast<std::size_t>(left)], (*array)[static_cast<std::size_t>(right)]);
        return true;
    }
};

}  // namespace Framework
