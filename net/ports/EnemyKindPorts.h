#pragma once
// What some enemy kinds answer beyond the enemy port: an invincibility window that the turn
// player's copy decides, a departure on the turn player's word, and the underground boss's sink.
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

// An enemy whose departure from the field changes what the turn player's next events find, so
// that it cannot be left to each client's own clock: in a room the turn player's copy tells the
// room as it leaves, and every other copy leaves as that word reaches it (a client whose relays
// stalled hears the departure and the hits after it in one burst, in their order). The room's
// word comes here in place of the character's Disappear.
class IDeparturesOnTheTurnPlayersWord {
public:
    virtual ~IDeparturesOnTheTurnPlayersWord() = default;
    virtual void DisappearAsTold(bool afterRemove) = 0;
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
