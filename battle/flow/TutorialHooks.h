#pragma once
// What the battle tells the tutorial's script: a racket return counts only in the step that asks
// for that kind of return, and a new enemy group is noted only in tutorial play.
namespace Ovani::Battle {

class TutorialScriptStandIn;

namespace TutorialHooks {
void IncTutorialReturnCount(TutorialScriptStandIn* script, bool isFlick);
void TutorialEntryEnemyFromGroupIndex(TutorialScriptStandIn* script, bool isTutorialPlay);
}  // namespace TutorialHooks

}  // namespace Ovani::Battle
