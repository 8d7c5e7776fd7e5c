#pragma once
// What the main job reports of a battle's enemies: each enemy once it stands on the field
// (created) and once its life is gone (killed), with its kind, its formation group and root and
// its life, as the frames go by.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Guid.h"

namespace Engine {
class World;
}

namespace OvaniClient {

struct EnemyEvent {
    long long frame = 0;
    bool killed = false;  // else created
    int32_t objectId = 0, group = 0, root = 0, life = 0, maxLife = 0;
};

class EnemyWatch {
public:
    // Looks at the world's enemies after frame `frame` has run; reports what changed since.
    void Observe(Engine::World& world, long long frame, const std::function<void(const EnemyEvent&)>& report);

private:
    struct Seen {
        Engine::Guid guid;
        bool killed = false;
    };
    std::vector<Seen> seen_;
};

}  // namespace OvaniClient
