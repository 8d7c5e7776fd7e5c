#pragma once
// Index-tested access to arrays that may not exist.
#include <memory>
#include <vector>

namespace KORVA::Sequence {

struct ArrayExtensions {
    // The array exists and 0 <= index < its length.
    template <class T>
    static bool IsValidIndex(const std::vector<T>* array, int index) {
        return array != nullptr && index >= 0 && static_cast<size_t>(index) < array->size();
    }
    template <class T>
    static bool IsValidIndex(const std::vector<T>& array, int index) {
        return IsValidIndex(&array, index);
    }
    template <class T>
    static bool IsValidIndex(const std::shared_ptr<std::vector<T>>& array, int index) {
        return IsValidIndex(array.get(), index);
    }

    // Stores the element in v and answers true when the index is valid; otherwise leaves v as it
    // was (callers preset it) and answers false.
    template <class T>
    static bool TryGetValue(const std::vector<T>* array, int index, T& v) {
        if (!IsValidIndex(array, index)) return false;
        v = (*array)[static_cast<size_t>(index)];
        return true;
    }
    template <class T>
    static bool TryGetValue(const std::vector<T>& array, int index, T& v) {
        return TryGetValue(&array, index, v);
    }
    template <class T>
    static bool TryGetValue(const std::shared_ptr<std::vector<T>>& array, int index, T& v) {
        return TryGetValue(array.get(), index, v);
    }
};

}  // namespace KORVA::Sequence
