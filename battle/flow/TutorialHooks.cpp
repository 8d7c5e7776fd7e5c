/*
 * Translates battle events into changes on the tutorial script, and the wave index into a plain
 * record of what the caller has to apply. The functions keep no state of their own, and those
 * taking a script accept null and do nothing.
 */
#include "battle/flow/TutorialHooks.h"

#include "battle/standin/TutorialScriptStandIn.h"

namespace Ovani::Battle::TutorialHooks {

void IncTutorialReturnCount(TutorialScriptStandIn* script, bool isFlick) {
    if (!script) return;
    // A flick made while the script asks for a tap return does not count, nor the other way round.
    const bool asked = isFlick ? script->tutorialProgress == TutorialProgress::ReturnFlickBall
                               : script->tutorialProgress == TutorialProgress::ReturnTapBall;
    if (asked) script->IncCounter();
}

void TutorialEntryEnemyFromGroupIndex(TutorialScriptStandIn* script, bool isTutorialPlay) {
    if (script && isTutorialPlay) script->isAppearNewEnemyGroup = true;
}

void NextStepOnInput(TutorialScriptStandIn* script, bool isTutorialPlay, bool isFlick) {
    if (script && isTutorialPlay) script->NextStepOnInput(isFlick);
}

PlayerChangeTutorial PlayerChangeTutorialOf(int32_t waveIndex) {
    PlayerChangeTutorial t;
    switch (waveIndex) {
        case 3:
            t.removeItems = true;
            t.showUnionVorchButton = true;
            t.progress = TutorialProgress::UnionVorchAndUnionSoul;
            break;
        case 2:
            t.showReturnShotButton = true;
            t.specialShotGauges = 2;
            t.progress = TutorialProgress::SpecialShotGaugeAndItem;
            break;
        case 1:
            t.progress = TutorialProgress::BallTime;
            t.fastShotOff = true;
            break;
        // Returning here skips startFormations below, so waves such as 0 or 4 get the untouched
        // defaults.
        default: return t;
    }
    t.startFormations = true;
    return t;
}

}  // namespace Ovani::Battle::TutorialHooks
