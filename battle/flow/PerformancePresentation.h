#pragma once
// What the turn's performances show and play around the battle itself: the special shot's
// sounds, voice, event camera and screen, the return shot's and the union vorch's. Every client
// runs these from the same room events, as it runs the performances; none of it reaches the
// shared battle state. The performance states call them at their steps.
#include "battle/flow/ReturnShotPerformance.h"
#include "battle/flow/SpecialShotPerformance.h"
#include "battle/flow/UnionVorchPerformance.h"

namespace Ovani {
class GameManager;
}
namespace Ovani::Network::Ports {
class IItem;
}

namespace Ovani::Battle::PerformancePresentation {

// The special shot: a card chosen or given back (a button's choice sounds; a special ball's
// voice and waiting loop, which the normal ball stops), each phase event, the state's entry (the
// event camera, the music lowered), its steps, and the release when it is left.
void SpecialShotChosen(GameManager& gm, bool isGo, bool fromUIButton);
void SpecialShotPhaseEvent(GameManager& gm, SpecialShotPhase phase);
void SpecialShotEnter(GameManager& gm);
void SpecialShotStep(GameManager& gm, SpecialShotPerformance::SubState from, SpecialShotPhase fromPhase,
                     const SpecialShotPerformance& now);
void SpecialShotExit(GameManager& gm);

// The return shot: the event, the state's entry (screen guard, tap effect, event camera over the
// shot's layers, the floor that keeps the dimmed field's depth), the cut-in's sound, and the exit.
void ReturnShotEvent(GameManager& gm);
void ReturnShotEnter(GameManager& gm);
void ReturnShotStep(GameManager& gm, ReturnShotPerformance::SubState from, ReturnShotPerformance::SubState now);
void ReturnShotExit(GameManager& gm);

// The union vorch: the state's entry, each step from the ball's explosion to the strike, the exit.
void UnionVorchEnter(GameManager& gm);
void UnionVorchStep(GameManager& gm, UnionVorchPerformance::SubState from, UnionVorchPerformance::SubState now);
void UnionVorchExit(GameManager& gm);

// The skill item pickup, on every client from the item-get event to its end: the panel's sound
// and the event camera over the field's objects; the panel's skill information, the field frozen
// (the players only when they may not move) and the panel the current skill; the own player's
// voice, the floor and the play button; the camera following the game camera each frame; and
// the returns at the end, the screen's last.
void SkillItemPickupLift(GameManager& gm, Network::Ports::IItem* item);
void SkillItemPickupFreeze(GameManager& gm, Network::Ports::IItem* item);
void SkillItemPickupPresent(GameManager& gm);
void SkillItemPickupFollow(GameManager& gm);
void SkillItemPickupRelease(GameManager& gm);
void SkillItemPickupRestoreScreen(GameManager& gm);

}  // namespace Ovani::Battle::PerformancePresentation
