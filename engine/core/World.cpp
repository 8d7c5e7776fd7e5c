#include "engine/core/World.h"

namespace Engine {
namespace {
thread_local World* g_current = nullptr;
}

World::World() = default;

World::~World() {
    Scope scope(*this);  // services may look up their world while they are torn down
    for (auto it = services_.rbegin(); it != services_.rend(); ++it) it->ptr.reset();
    services_.clear();
    index_.clear();
}

World& World::Current() {
    if (!g_current) throw std::logic_error("no Engine::World is current on this thread");
    return *g_current;
}
World* World::CurrentOrNull() { return g_current; }

World::Scope::Scope(World& world) : previous_(g_current) { g_current = &world; }
World::Scope::~Scope() { g_current = previous_; }

}  // namespace Engine
