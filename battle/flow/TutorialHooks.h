#pragma once
// What the battle tells the tutorial's script: a racket return counts only in the step that asks
// for that kind of return, and a new enemy group is noted only in tutorial play.
namespace Ovani::Battle {

class TutorialScriptStandIn;

namespace TutorialHooks {
void IncTutorialReturnCount(TutorialScriptStandIn* script, bool isFlick);
void TutorialEntryEnemyFromGroupIndex(TutorialScriptStandIn* script, bool isTutorialPlay);
// The player's touch (a flick or not) in tutorial play, offered to the script's current step.
void NextStepOnInput(TutorialScriptStandIn* script, bool isTutorialPlay, bool isFlick);
}  // namespace TutorialHooks

}  // namespace Ovani::Battle
