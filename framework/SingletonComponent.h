#pragma once
// SingletonComponent<T>: the base of the scene-bound managers. One live object of each type is
// registered (per world) for global access; the base never creates it: the object comes from a
// scene. An empty slot, or one whose object the engine has destroyed, is filled on the next
// Instance() read by searching the loaded scenes for the first active object of type T.
// Like the scene objects it hands out, it belongs to the main thread; workers use a plain
// Singleton or hop back with the main-thread queue.
//
//     class TouchManager : public Framework::SingletonComponent<TouchManager> {
//         void Awake() override { SingletonComponent::Awake(); DontDestroyOnLoad(sceneObject()); }
//     };
#include <atomic>
#include <string>

#include "engine/scene/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/core/World.h"
#include "framework/Singleton.h"

namespace Framework {

namespace detail {
template <class T>
struct SingletonComponentSlot {
    Engine::Ref<T> instance;
};

// How many objects of type T (or derived from it) exist, in every world: each is counted from
// its construction, by any constructor, to its destruction. None means a search cannot find one.
template <class T>
class SingletonComponentLive {
public:
    SingletonComponentLive() noexcept { count_.fetch_add(1, std::memory_order_relaxed); }
    SingletonComponentLive(const SingletonComponentLive&) noexcept : SingletonComponentLive() {}
    SingletonComponentLive& operator=(const SingletonComponentLive&) noexcept { return *this; }
    ~SingletonComponentLive() { count_.fetch_sub(1, std::memory_order_relaxed); }
    static bool None() noexcept { return count_.load(std::memory_order_relaxed) == 0; }

private:
    static inline std::atomic<long> count_{0};
};
}  // namespace detail

template <class T>
class SingletonComponent : public Engine::Component {
public:
    SingletonComponent() = default;

    // The registered object, else the first active one found in the loaded scenes (then
    // registered); nullptr while there is none, and every such read searches again.
    static T* Instance() {
        auto& slot = Engine::World::Current().Get<detail::SingletonComponentSlot<T>>();
        if (T* t = slot.instance.get()) return t;
        // With no object of type T in existence the search could only come back empty.
        T* found = detail::SingletonComponentLive<T>::None() ? nullptr : Engine::SceneObject::FindFirstObjectOfType<T>();
        slot.instance = Engine::Ref<T>(found);
        return found;
    }

    // Registers this object. A newcomer replaces the registered one (which is left as it is)
    // after a warning naming the type.
    void Awake() override {
        auto& slot = world().template Get<detail::SingletonComponentSlot<T>>();
        if (slot.instance != nullptr) {
            Engine::Debug::LogWarning(detail::DottedTypeName(typeid(T)) +
                                      " Awake 時に _instance が null ではありません。");
        }
        slot.instance = Engine::Ref<T>(static_cast<T*>(this));
    }

    // Empties the slot, whichever object it holds.
    void OnDestroy() override { world().template Get<detail::SingletonComponentSlot<T>>().instance.reset(); }

private:
    [[no_unique_address]] detail::SingletonComponentLive<T> live_;

    Engine::World& world() const {
        Engine::SceneObject* o = sceneObject();
        return o ? o->world() : Engine::World::Current();
    }
};

}  // namespace Framework
