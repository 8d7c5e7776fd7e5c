#pragma once
// The wind boss's skill: follower groups send balls of wind into the boss's gauge, and a full
// gauge blows a hurricane that carries the ball in play off towards the camera, kills it and
// leaves an obstacle where it was paused. A hurricane that is cancelled or cannot start in time
// is stocked by the boss and blown later on its own.
//
// Every client of the room runs the same routine from the same message and shows it on its own
// frames. The turn player's client settles it: it builds the hurricane's obstacle for the whole
// room where its ball was struck, and its boss's play-end step gives the others the gauge and
// update state the play left (see EnemyTheAeolus.h). The message's text is "routine,boss,
// obstacle guid": the routine is one of the boss's two names, the obstacle guid is the one the
// hurricane's obstacle is built under.
#include <cstdint>

#include "battle/actuator/ActuateSkillBase.h"
#include "battle/enemy/kinds/EnemyTheAeolus.h"

namespace Ovani::Battle {

class ActuateEnemySkillWindSendAndHurricane final : public ActuateSkillBase {
public:
    static constexpr const char* NameOfSendAndHurricane = EnemyTheAeolusController::NameOfSendAndHurricane;
    static constexpr const char* NameOfHurricaneOnly = EnemyTheAeolusController::NameOfHurricaneOnly;
    // Brightness of the darkened scene during the hurricane, and the time it takes to change.
    static constexpr float BgToneDarkFactor = 0.3f;
    static constexpr float BGToneUpdateDuration = 0.2f;
    // The longest a hurricane waits in real time for a skill item's pickup to end, and again for
    // the boss to be able to attack, before it gives up and is stocked.
    static constexpr double kStartWaitLimitSeconds = 5.0;
    // The longest a message that reaches a client before its play has begun waits for it, in
    // real time: well past the room's delivery, well short of the next turn's play.
    static constexpr double kPlayStartWaitSeconds = 1.0;

    void Exec(Engine::World& world, const ActuateSkillParam& content) override;
};

}  // namespace Ovani::Battle
