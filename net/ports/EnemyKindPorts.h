#pragma once
// What some enemy kinds answer beyond the enemy port: an invincibility window that the turn
// player's copy decides, and the underground boss's sink.
#include "net/ports/EnemyPorts.h"

namespace Ovani::Network::Ports {

// An enemy whose invincibility window the turn player decides: while the window of the turn
// player's copy runs, that client sends no damage for its hits, and the receivers apply what they
// receive without asking their own clocks, so a hit lands on every client or on none.
class IDamageHoldingEnemy {
public:
    virtual ~IDamageHoldingEnemy() = default;
    virtual bool IsHoldingDamage() const = 0;
};

// A stage kind whose timed steps the turn player's copy takes: it alone counts the time, as the
// frames of ball play differ from client to client, and every client takes the step as the
// room's event reaches it. False for a step that does not follow the kind's own.
class IStageKindSteps {
public:
    virtual ~IStageKindSteps() = default;
    virtual bool ApplyStep(int32_t step, const Engine::Vector3& position) = 0;
};

// The underground boss: the sink every client applies as the room's event reaches it.
class IEnemyUnderGroundBoss : public virtual IEnemy {
public:
    virtual void UndergroundBossSink(const EnemyUndergroundBossSinkParam& param) = 0;
};

}  // namespace Ovani::Network::Ports
