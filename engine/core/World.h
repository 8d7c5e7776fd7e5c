#pragma once
// One Engine::World per client. Managers, clocks, the random source and every piece of state
// that the game keeps "static" live here as services, so several clients can share a process.
// The loop sets the world it steps as current; code that needs its client's state asks
// World::Current().
//
// Threads: Find and Get of a service that exists are safe from any thread and take no lock (each
// service type has a fixed slot, read with one atomic load). Creating a service is serialised
// by a lock of the world, so a first use on a worker cannot corrupt the table, but services are
// meant to be made by the thread that steps the world. Reset and the world's end belong to that
// thread too: nothing else may still be using the service they destroy.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/RecycledFrames.h"

namespace Engine {

namespace detail {
// A process-wide small number for each service type, handed out at the type's first use.
size_t NextServiceSlot();
template <class T>
size_t ServiceSlot() {
    static const size_t slot = NextServiceSlot();
    return slot;
}
}  // namespace detail

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world being stepped on this thread. Throws when none is set.
    static World& Current() {
        if (!current_) ThrowNoCurrent();
        return *current_;
    }
    static World* CurrentOrNull() { return current_; }

    // Makes a world current for a scope; restores the previous one on exit.
    class Scope {
    public:
        explicit Scope(World& world);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        World* previous_;
    };

    // The service of type T, created on first use: T(World&) when that constructor exists,
    // else T(). Services are destroyed in reverse order of creation with the world, after those
    // marked with EndFirst.
    template <class T>
    T& Get() {
        const size_t slot = detail::ServiceSlot<T>();
        if (void* existing = Load(slot)) return *static_cast<T*>(existing);
        return *static_cast<T*>(Create(slot, &Make<T>));
    }

    // The service of type T if it exists, else nullptr. For a port (an abstract interface, which
    // only Provide can fill) a miss is recorded, for MissingPorts.
    template <class T>
    T* Find() const {
        const size_t slot = detail::ServiceSlot<T>();
        void* found = Load(slot);
        if constexpr (std::is_abstract_v<T>) {
            if (!found) NoteMissing(slot, typeid(T));
        }
        return static_cast<T*>(found);
    }
    // As Find, for a port whose absence is a case the caller handles as designed (a seam that
    // falls back to the application's own service, a check before providing a default): no
    // record.
    template <class T>
    T* FindOptional() const {
        return static_cast<T*>(Load(detail::ServiceSlot<T>()));
    }

    // The ports asked for with Find while no implementation was provided: the interface's
    // name (demangled) and how often, sorted by name. A lower layer may go on without one (tests
    // build partial worlds); in the shipping client every entry is a wiring fault.
    struct MissingPort {
        std::string name;
        uint64_t asked = 0;
    };
    std::vector<MissingPort> MissingPorts() const;

    // Marks the service of type T to go at the world's end before every unmarked one: the marked
    // go lowest stage first (newest first within a stage). For what holds the world's pending
    // work (work in other threads' hands, suspended frames): whatever that work may still touch,
    // however new, is then there until it has ended or been freed. A service marks itself from
    // its constructor; the mark stays with the type for this world.
    template <class T>
    void EndFirst(int stage) {
        MarkEndFirst(detail::ServiceSlot<T>(), stage);
    }

    // Destroys the service of type T now (a later Get makes a new one).
    template <class T>
    void Reset() {
        Destroy(detail::ServiceSlot<T>());
    }

    // Ports: a lower layer declares a small interface I for what it needs of a higher one; the
    // higher layer gives the world its implementation and the lower one asks Find<I>(), which
    // is null when this build has none. One implementation per world, so the client worlds of
    // one process stay apart. Providing again replaces the earlier implementation (released
    // after the world's lock is let go); nullptr withdraws it.
    template <class I>
    void Provide(std::shared_ptr<I> impl) {
        void* raw = impl.get();
        Install(detail::ServiceSlot<I>(), raw ? std::shared_ptr<void>(std::move(impl), raw) : nullptr);
    }
    // An implementation the world must not keep alive, such as a scene-bound component: its
    // owner withdraws it (Withdraw with its own address) before it goes.
    template <class I>
    void ProvideUnowned(I* impl) {
        Provide<I>(std::shared_ptr<I>(std::shared_ptr<void>(), impl));
    }
    // Withdraws the implementation of I only while it is still `impl`, so an owner going away
    // never takes down a successor's implementation.
    template <class I>
    void Withdraw(const I* impl) {
        Uninstall(detail::ServiceSlot<I>(), static_cast<const void*>(impl));
    }

    // Changes whenever any slot of this world changes (a service made or reset, a port provided,
    // replaced or withdrawn, the world's end) and never repeats, not even in another world of the
    // process: a look-up kept beside the stamp it was made under still holds while the stamp
    // reads the same.
    uint64_t Stamp() const noexcept { return stamp_.load(std::memory_order_acquire); }

private:
    [[noreturn]] static void ThrowNoCurrent();
    // Out of line and only on a miss, so a Find that finds stays one atomic load.
    void NoteMissing(size_t slot, const std::type_info& type) const;
    static constinit thread_local World* current_;

    static constexpr size_t kChunkBits = 6;
    static constexpr size_t kChunkSize = size_t{1} << kChunkBits;
    static constexpr size_t kMaxChunks = 256;
    struct Chunk {
        std::atomic<void*> slots[kChunkSize] = {};
    };
    struct Entry {
        size_t slot;
        std::shared_ptr<void> ptr;
    };
    using Factory = std::shared_ptr<void> (*)(World&);

    // A service made on first use during a battle frame takes the block the previous world's
    // service of its size gave back; a type aligned beyond the heap's own goes to the heap.
    template <class T, class... A>
    static std::shared_ptr<void> MakeFrom(A&... args) {
        if constexpr (alignof(T) > alignof(std::max_align_t)) {
            return std::static_pointer_cast<void>(std::make_shared<T>(args...));
        } else {
            return std::static_pointer_cast<void>(std::allocate_shared<T>(RecycledFrames::Allocator<T>{}, args...));
        }
    }
    template <class T>
    static std::shared_ptr<void> Make(World& world) {
        if constexpr (std::is_constructible_v<T, World&>) {
            return MakeFrom<T>(world);
        } else {
            (void)world;
            return MakeFrom<T>();
        }
    }

    void* Load(size_t slot) const noexcept {
        const Chunk* chunk = chunks_[slot >> kChunkBits].load(std::memory_order_acquire);
        return chunk ? chunk->slots[slot & (kChunkSize - 1)].load(std::memory_order_acquire) : nullptr;
    }
    std::atomic<void*>& SlotFor(size_t slot);
    void* Create(size_t slot, Factory make);
    void Destroy(size_t slot);
    std::shared_ptr<void> Detach(size_t slot);  // under writers_
    void Install(size_t slot, std::shared_ptr<void> impl);
    void Uninstall(size_t slot, const void* expected);
    void Restamp() noexcept;  // after a slot changed
    void MarkEndFirst(size_t slot, int stage);
    size_t NextToEnd() const;  // index in services_ of the one the world's end takes next; under writers_

    std::atomic<uint64_t> stamp_;

    std::atomic<Chunk*> chunks_[kMaxChunks] = {};
    std::recursive_mutex writers_;  // creation, Reset and teardown; never taken by a read
    std::vector<Entry> services_;   // creation order, under writers_
    struct EndMark {
        size_t slot;
        int stage;
    };
    std::vector<EndMark> endFirst_;  // under writers_; a handful at most

    struct Miss {
        size_t slot;
        const std::type_info* type;
        uint64_t asked;
    };
    mutable std::mutex missesMutex_;
    mutable std::vector<Miss> misses_;  // under missesMutex_
};

}  // namespace Engine
