#pragma once
// The enemies special moves have touched in the current turn, and the visuals they left on them
// (the time increase's clocks): a world's service, emptied at every player change, when a ball
// ends and when the field moves on to the next items. Each enemy is listed once.
#include <vector>

#include "engine/core/Guid.h"
#include "engine/core/Object.h"

namespace Engine {
class World;
}

namespace Framework::Utility::ObjectPool {
class PoolableComponent;
}

namespace Ovani {

class SpecialMoveHits {
public:
    static SpecialMoveHits& Of(Engine::World& world);

    bool Contains(const Engine::Guid& enemy) const;
    // False when the enemy is listed already.
    bool Add(const Engine::Guid& enemy);
    void AddResource(Framework::Utility::ObjectPool::PoolableComponent* resource);
    // Each visual listed shrinks away over `duration` seconds of the director's timed work and
    // then goes back to the pool. The list keeps them; a clear hands a fading one to its fade.
    void FadeOutResources(float duration);
    // The list emptied and the visuals back in the pool, but for those already fading.
    void Clear();
    size_t Count() const { return hits_.size(); }

private:
    struct Resource {
        Engine::Ref<Framework::Utility::ObjectPool::PoolableComponent> ref;
        bool fading = false;
    };
    std::vector<Engine::Guid> hits_;
    std::vector<Resource> resources_;
};

}  // namespace Ovani
