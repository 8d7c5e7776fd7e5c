#pragma once
// Framework::Singleton<T>: the base of the long-lived plain services (not scene objects). The
// instance is created on the first Instance() read and lives until it is disposed; the next read
// after that makes a fresh one. "Static" here means per client: the slot lives in the current
// Engine::World, so two clients in one process never share a service.
//
//     class Packer : public Framework::Singleton<Packer> { ... };
//     Packer::Instance().Pack(...);
//
// A class that overrides Dispose(bool) hides Dispose(); it adds
//     using Framework::Singleton<Packer>::Dispose;
// so that callers can still write packer.Dispose().
//
// Instance() is safe from any thread that carries the world (the thread pool does): reading an
// existing instance is one atomic load; the first read of a type, and a read racing a Dispose,
// take the slot's lock, so racing first reads still make one instance.
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/RecycledFrames.h"
#include "engine/core/World.h"

namespace Framework {

namespace detail {
template <class T>
struct SingletonSlot {
    std::atomic<T*> instance{nullptr};
    std::mutex mutex;  // guards `owned` and the changes of `instance`
    std::shared_ptr<T> owned;
};

// Disposed instances are kept until the world ends: a caller may still hold the object it just
// disposed (garbage-collected code does so freely), and none of these services has a finaliser
// whose timing matters. Each keeps only what its Dispose left.
class RetiredSingletons {
public:
    void Retire(std::shared_ptr<void> instance) {
        if (!instance) return;
        std::lock_guard lock(mutex_);
        retired_.push_back(std::move(instance));
    }
    size_t count() const {
        std::lock_guard lock(mutex_);
        return retired_.size();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<void>> retired_;
};

// "Framework.Touch.TouchManager" for Framework::Touch::TouchManager.
std::string DottedTypeName(const std::type_info& type);
}  // namespace detail

template <class T>
class Singleton {
public:
    Singleton() = default;
    virtual ~Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    // Never null: creates the instance when the slot is empty.
    static T& Instance() {
        auto& slot = Engine::World::Current().Get<detail::SingletonSlot<T>>();
        if (T* existing = slot.instance.load(std::memory_order_acquire)) return *existing;
        std::lock_guard lock(slot.mutex);
        if (T* raced = slot.instance.load(std::memory_order_acquire)) return *raced;
        slot.owned = Make();
        slot.instance.store(slot.owned.get(), std::memory_order_release);
        return *slot.owned;
    }

    // Runs Dispose(true), so an override releases its resources.
    void Dispose() { Dispose(true); }

protected:
    // A service made anew for each battle's world takes the block the last one gave back; a
    // type aligned beyond the heap's own goes to the heap.
    static std::shared_ptr<T> Make() {
        if constexpr (alignof(T) > alignof(std::max_align_t)) {
            return std::make_shared<T>();
        } else {
            return std::allocate_shared<T>(Engine::RecycledFrames::Allocator<T>{});
        }
    }

    // Empties the slot when it holds this very object; any other object leaves it alone.
    // `disposing` is not consulted. Overrides release their own resources first, then call this.
    virtual void Dispose(bool disposing) {
        (void)disposing;
        Engine::World* world = Engine::World::CurrentOrNull();
        if (!world) return;
        auto* slot = world->Find<detail::SingletonSlot<T>>();
        if (!slot) return;
        std::shared_ptr<T> retired;
        {
            std::lock_guard lock(slot->mutex);
            if (slot->owned.get() != this) return;
            retired = std::move(slot->owned);
            slot->instance.store(nullptr, std::memory_order_release);
        }
        world->Get<detail::RetiredSingletons>().Retire(std::move(retired));
    }
};

}  // namespace Framework
