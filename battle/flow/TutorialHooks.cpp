#include "battle/flow/TutorialHooks.h"

#include "battle/standin/TutorialScriptStandIn.h"

namespace Ovani::Battle::TutorialHooks {

void IncTutorialReturnCount(TutorialScriptStandIn* script, bool isFlick) {
    if (!script) return;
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

}  // namespace Ovani::Battle::TutorialHooks
