#pragma once
// One skill that acts on the field, chosen by its id: a card's skill panel, a ball's pending
// skill, the union vorch, or an enemy's turn or active skill. Each kind is one actuator object,
// made once by the skill manager and kept for the battle; it holds nothing from one call to the
// next (what one call needs while it runs lives in objects made for that call), so the same
// record gives the same result on every client.
#include <memory>

#include "net/room/events/EventRecords.h"

namespace Engine {
class World;
}

namespace Ovani {

class ActuateSkillBase {
public:
    virtual ~ActuateSkillBase() = default;
    // Carries the skill out on this client. `world` is the client's battle world: its field, its
    // ports and its room; `content` is the record every actuation receives.
    virtual void Exec(Engine::World& world, const ActuateSkillParam& content) = 0;
};

// A line of an actuator table: the id and how its actuator is made.
struct ActuatorLine {
    int32_t id = 0;
    std::unique_ptr<ActuateSkillBase> (*make)() = nullptr;
};

template <class Actuator>
std::unique_ptr<ActuateSkillBase> MakeActuator() {
    return std::make_unique<Actuator>();
}

}  // namespace Ovani
