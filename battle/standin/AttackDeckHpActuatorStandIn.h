#pragma once
// The deck-HP attack until the enemy skills' own actuator for it is registered: every client runs
// it from the room's event, and the target groups' enemies fire their deck-HP attack bullets,
// which the turn player's client makes for the room. The battle's set-up registers it after the
// skill manager has filled its registries, so a real actuator of the id keeps its place.
#include "battle/actuator/ActuateSkillBase.h"

namespace Ovani::Battle {

class AttackDeckHpActuatorStandIn final : public ActuateSkillBase {
public:
    void Exec(Engine::World& world, const ActuateSkillParam& content) override;
};

}  // namespace Ovani::Battle
