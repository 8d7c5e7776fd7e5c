#pragma once
// The base the enemy skill actuators derive from.
#include "net/room/events/EventRecords.h"

namespace Engine {
class World;
}

namespace Ovani {

class ActuateSkillBase {
public:
    virtual ~ActuateSkillBase() = default;
    virtual void Exec(Engine::World& world, const ActuateSkillParam& content) = 0;
};

}  // namespace Ovani
