#pragma once
// A list of scene objects (or of anything else: T is not constrained) that the scene data or a
// derived class fills; read-only from outside.
#include <functional>
#include <span>
#include <vector>

namespace Framework::Collection {

template <class T>
class SceneObjectList {
public:
    SceneObjectList() = default;
    virtual ~SceneObjectList() = default;

    virtual int Count() const { return static_cast<int>(list.size()); }
    // The element, or the default value (null) for an index outside the list.
    virtual T Get(int index) const {
        if (index < 0 || index >= static_cast<int>(list.size())) return T{};
        return list[static_cast<size_t>(index)];
    }

    void ForEach(const std::function<void(const T&)>& func) const {
        for (const T& element : list) func(element);
    }
    bool Any(const std::function<bool(const T&)>& func) const {
        for (const T& element : list) {
            if (func(element)) return true;
        }
        return false;
    }

protected:
    std::span<const T> List() const { return std::span<const T>(list.data(), list.size()); }

    std::vector<T> list;
};

}  // namespace Framework::Collection
