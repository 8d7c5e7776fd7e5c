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
// Instance() takes no lock. Reading an existing instance from a worker thread that carries the
// world (the thread pool does) is fine; the first read of a type must not race with another.
#include <cstddef>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/World.h"

namespace Framework {

namespace detail {
template <class T>
struct SingletonSlot {
    std::shared_ptr<T> instance;
};

// Disposed instances are kept until the world ends: a caller may still hold the object it just
// disposed (garbage-collected code does so freely), and none of these services has a finaliser
// whose timing matters. Each keeps only what its Dispose left.
class RetiredSingletons {
public:
    void Retire(std::shared_ptr<void> instance) {
        if (instance) retired_.push_back(std::move(instance));
    }
    size_t count() const { return retired_.size(); }

private:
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
        if (!slot.instance) slot.instance = std::make_shared<T>();
        return *slot.instance;
    }

    // Runs Dispose(true), so an override releases its resources.
    void Dispose() { Dispose(true); }

protected:
    // Empties the slot when it holds this very object; any other object leaves it alone.
    // `disposing` is not consulted. Overrides release their own resources first, then call this.
    virtual void Dispose(bool disposing) {
        (void)disposing;
        Engine::World* world = Engine::World::CurrentOrNull();
        if (!world) return;
        auto* slot = world->Find<detail::SingletonSlot<T>>();
        if (!slot || slot->instance.get() != this) return;
        world->Get<detail::RetiredSingletons>().Retire(std::move(slot->instance));
        slot->instance.reset();
    }
};

}  // namespace Framework
