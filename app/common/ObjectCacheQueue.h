#pragma once
// A fixed-capacity ring of parked scene objects (icons, balloons): handed back oldest first, and
// never grown: a full cache destroys what it is given.
#include <cstddef>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

template <class T>
class ObjectCacheQueue {
public:
    ObjectCacheQueue(int capacity, Engine::Transform* cacheRoot)
        : root(cacheRoot), array(static_cast<size_t>(capacity > 0 ? capacity : 0)) {}
    ~ObjectCacheQueue() = default;
    ObjectCacheQueue(const ObjectCacheQueue&) = delete;
    ObjectCacheQueue& operator=(const ObjectCacheQueue&) = delete;

    // Parks the item under the root, keeping its local placement; its active state is left alone.
    void Enqueue(T* item) {
        if (!item) return;
        if (size == static_cast<int>(array.size())) {
            Engine::Destroy(item->sceneObject());
            return;
        }
        if (Engine::Transform* t = item->sceneObject()->transform()) t->SetParent(root.get(), false);
        array[static_cast<size_t>(tail)] = Engine::Ref<T>(item);
        tail = Next(tail);
        ++size;
    }

    // The oldest parked item, or none.
    T* Dequeue() {
        if (size == 0) return nullptr;
        T* item = array[static_cast<size_t>(head)].get();
        array[static_cast<size_t>(head)].reset();
        head = Next(head);
        --size;
        return item;
    }

    void ResetCache() {
        for (int i = 0, at = head; i < size; ++i, at = Next(at)) {
            if (T* item = array[static_cast<size_t>(at)].get()) Engine::Destroy(item->sceneObject());
            array[static_cast<size_t>(at)].reset();
        }
        size = head = tail = 0;
    }

    void Dispose() {
        ResetCache();
        array.clear();
        root.reset();
    }

    int Count() const { return size; }
    int Capacity() const { return static_cast<int>(array.size()); }

private:
    int Next(int at) const { return at + 1 == static_cast<int>(array.size()) ? 0 : at + 1; }

    Engine::Ref<Engine::Transform> root;
    std::vector<Engine::Ref<T>> array;
    int head = 0, tail = 0, size = 0;
};

}  // namespace Ovani
