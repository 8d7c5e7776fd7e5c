#pragma once
// One Engine::World per client. Managers, clocks, the random source and every piece of state
// that the game keeps "static" live here as services, so several clients can share a process.
// The loop sets the world it steps as current; code that needs its client's state asks
// World::Current().
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world being stepped on this thread. Throws when none is set.
    static World& Current();
    static World* CurrentOrNull();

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
    // else T(). Services are destroyed in reverse order of creation with the world.
    template <class T>
    T& Get() {
        if (T* existing = Find<T>()) return *existing;
        std::shared_ptr<T> made;
        if constexpr (std::is_constructible_v<T, World&>) {
            made = std::make_shared<T>(*this);
        } else {
            made = std::make_shared<T>();
        }
        // A constructor may itself have created other services (or, wrongly, this one).
        if (T* raced = Find<T>()) return *raced;
        T* raw = made.get();
        index_[std::type_index(typeid(T))] = services_.size();
        services_.push_back({std::type_index(typeid(T)), std::move(made)});
        return *raw;
    }

    // The service of type T if it exists, else nullptr.
    template <class T>
    T* Find() const {
        auto it = index_.find(std::type_index(typeid(T)));
        if (it == index_.end() || !services_[it->second].ptr) return nullptr;
        return static_cast<T*>(services_[it->second].ptr.get());
    }

    // Destroys the service of type T now (a later Get makes a new one).
    template <class T>
    void Reset() {
        auto it = index_.find(std::type_index(typeid(T)));
        if (it == index_.end()) return;
        std::shared_ptr<void> doomed = std::move(services_[it->second].ptr);
        services_[it->second].ptr.reset();
        doomed.reset();
    }

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> ptr;
    };
    std::vector<Entry> services_;
    std::unordered_map<std::type_index, size_t> index_;
};

}  // namespace Engine
