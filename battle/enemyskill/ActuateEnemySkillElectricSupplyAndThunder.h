#pragma once
// The thunder boss's enemy skill. The boss names one of its two routines in the turn action
// ("routine,boss,obstacle" in `guidString`) and every client runs that routine from the same
// message: "SupplyAndThunder" has each follower of the charging group fly its electricity to the
// boss, then strikes when the gauge is full; "ThunderOnly" fires a stocked thunder. Only the turn
// player's client sends the commands (room event 1077), takes the deck HP and writes the boss's
// states; the others show the same motion and take those from the commands. The thunder's
// obstacle, under the Guid the message carries, is placed by the turn player's client and comes
// to the others as the room's creation.
#include "battle/actuator/ActuateSkillBase.h"

namespace Ovani::Battle {

class ActuateEnemySkillElectricSupplyAndThunder final : public ::Ovani::ActuateSkillBase {
public:
    static constexpr const char* NameOfSupplyAndThunder = "SupplyAndThunder";
    static constexpr const char* NameOfThunderOnly = "ThunderOnly";
    // The tone wait when the world has no enemy manager.
    static constexpr float BGToneUpdateDuration = 0.2f;

    // Starts the named routine and returns; nobody awaits it.
    void Exec(Engine::World& world, const ActuateSkillParam& content) override;
};

}  // namespace Ovani::Battle
