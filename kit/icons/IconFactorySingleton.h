#pragma once
// The life of a factory kind as a per-world singleton: Init makes the world's one instance and
// starts it (a second Init keeps the first factory and its capacity), Destory stops and forgets
// it. Several client worlds in one process each have their own.
#include <atomic>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/loop/Task.h"
#include "framework/Singleton.h"

namespace Ovani {

// The world's instance of a Framework::Singleton when there is one; never makes one.
template <class T>
T* ExistingSingleton() {
    Engine::World* world = Engine::World::CurrentOrNull();
    auto* slot = world ? world->Find<Framework::detail::SingletonSlot<T>>() : nullptr;
    return slot ? slot->instance.load(std::memory_order_acquire) : nullptr;
}

template <class T>
class IconFactorySingleton : public Framework::Singleton<T> {
public:
    // The started factory, or none before Init and after Destory.
    static T* Instance() { return ExistingSingleton<T>(); }

    // True once the factory can hand out icons. False, logged, when its base template did not
    // load; the factory is then gone again and a later Init tries anew.
    static Engine::Task<bool> Init(int cacheCapacity) {
        if (Instance()) co_return true;
        T& made = Framework::Singleton<T>::Instance();
        const bool ok = co_await made.Start(cacheCapacity);
        if (!ok && Instance() == &made) made.Dispose();
        co_return ok;
    }

    static void Destory() {
        if (T* existing = Instance()) {
            existing->Stop();
            existing->Dispose();
        }
    }
};

}  // namespace Ovani
