#pragma once
// Whether the field is out of play by what the director says at that moment: nothing in play and
// the special shot not in its loop, or no director at all. Out of play a paused object sits its
// physics step out and a contact acts on nothing. Inline: both ask it for every object and contact.
#include "net/ports/BattlePorts.h"

namespace Ovani {

// Read as a conjunction: out of play only while nothing is in play.
inline bool OutOfPlay(const Network::Ports::IBattleDirector* director) {
    const bool inPlay = director && director->isPlay();
    const bool waitLoop = director && director->specialShotPhase() == SpecialShotPhase::WaitLoop;
    return !inPlay && !waitLoop;
}

}  // namespace Ovani
