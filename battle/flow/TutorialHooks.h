#pragma once
// What the battle tells the tutorial's script: a racket return counts only in the step that asks
// for that kind of return, and a new enemy group is noted only in tutorial play. Each player
// change of the tutorial readies the wave that follows it.
#include <cstdint>
#include <optional>

#include "battle/standin/TutorialScriptStandIn.h"

namespace Ovani::Battle {

namespace TutorialHooks {
void IncTutorialReturnCount(TutorialScriptStandIn* script, bool isFlick);
void TutorialEntryEnemyFromGroupIndex(TutorialScriptStandIn* script, bool isTutorialPlay);
// The player's touch (a flick or not) in tutorial play, offered to the script's current step.
void NextStepOnInput(TutorialScriptStandIn* script, bool isTutorialPlay, bool isFlick);

// What the end of a tutorial player change does before the wave of `waveIndex` (0 first): the
// fourth wave is the union vorch's (the field's items go, its button shows), the third the
// return shot's (its button shows, two gauges are filled), the second the ball time's; the
// script moves to the step of that wave, and the enemy formations of those waves start moving.
// The first wave and any after the fourth change nothing.
struct PlayerChangeTutorial {
    bool removeItems = false;
    bool showUnionVorchButton = false;
    bool showReturnShotButton = false;
    // Gauges of the special shot to set, when set.
    std::optional<int32_t> specialShotGauges;
    std::optional<TutorialProgress> progress;
    bool fastShotOff = false;
    bool startFormations = false;
    bool operator==(const PlayerChangeTutorial&) const = default;
};
PlayerChangeTutorial PlayerChangeTutorialOf(int32_t waveIndex);
}  // namespace TutorialHooks

}  // namespace Ovani::Battle
