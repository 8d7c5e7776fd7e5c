/*
 * Passes the player side's questions and few changes on to the battle director, the tutorial
 * script and the quest data, keeping no state besides the reference to the director. The script
 * and the quest data are looked up in the world at each call, so they may come and go during a
 * battle. One object serves three ports, and the world holds it unowned: WithdrawFrom must run
 * before the object is destroyed, and the director must outlive it.
 */
#include "battle/flow/GamePlayerFlow.h"

#include "battle/flow/GameDeckHp.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameShotController.h"
#include "battle/flow/TutorialHooks.h"
#include "battle/flow/GameTurnOrder.h"
#include "battle/ports/QuestDataPorts.h"
#include "battle/standin/TutorialScriptStandIn.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Battle {

void GamePlayerFlow::set_isFinishPlayerChange(bool finished) { director_.isFinishPlayerChange = finished; }

void GamePlayerFlow::SetPlayerChangeTouchSE(bool isNotTouch) { director_.SetPlayerChangeTouchSE(isNotTouch); }

bool GamePlayerFlow::isEasyPlayerMode() const { return director_.isEasyPlayerMode; }

void GamePlayerFlow::set_isEasyPlayerMode(bool on) { director_.isEasyPlayerMode = on; }

bool GamePlayerFlow::isJustHitRangeUp() const { return director_.isJustHitRangeUp; }

bool GamePlayerFlow::isDebugSupportItemJustHit() const { return director_.isDebugSupportItemJustHit; }

bool GamePlayerFlow::IsUnionVorch() const { return director_.CurrentState() == GameStateID::UnionVorchPerformance; }

// Outside the tutorial moving is allowed. In the tutorial the script's flag decides, and a missing
// script allows it too, so that the player is not left stuck.
bool GamePlayerFlow::IsTutorialMoveOk() const {
    if (!director_.isTutorialPlay()) return true;
    const auto* script = director_.sceneObject()->world().Find<TutorialScriptStandIn>();
    return !script || script->isMoveOk;
}

// Read from a flag separate from the one for moving, so a tutorial step can allow one and hold
// back the other.
bool GamePlayerFlow::IsTutorialSwingOk() const {
    if (!director_.isTutorialPlay()) return true;
    const auto* script = director_.sceneObject()->world().Find<TutorialScriptStandIn>();
    return !script || script->isSwingOk;
}

void GamePlayerFlow::IncTutorialReturnCount(bool isFlick) {
    if (director_.isTutorialPlay()) director_.IncTutorialReturnCount(isFlick);
}

void GamePlayerFlow::TutorialNextStep() {
    // The tutorial flag and a possibly null script are passed on untested, so NextStepOnInput has
    // to deal with both. The last argument tells a flick, true, from the other input.
    TutorialHooks::NextStepOnInput(director_.sceneObject()->world().Find<TutorialScriptStandIn>(), director_.isTutorialPlay(),
                                   false);
}

void GamePlayerFlow::TutorialNextStepFlick() {
    TutorialHooks::NextStepOnInput(director_.sceneObject()->world().Find<TutorialScriptStandIn>(), director_.isTutorialPlay(),
                                   true);
}

void GamePlayerFlow::TutorialSpecialShotEffect(bool isPlaying) {
    if (!director_.isTutorialPlay() || !director_.gameShotController) return;
    const auto* script = director_.sceneObject()->world().Find<TutorialScriptStandIn>();
    // This test covers stopping as well as starting: once isSpecialShot is off, a call with false
    // leaves the shot controller as it is.
    if (!script || !script->isSpecialShot) return;
    if (isPlaying) {
        director_.gameShotController->SetEnable();
    } else {
        director_.gameShotController->SetDisable();
    }
}

float GamePlayerFlow::BallBeginWaitTime() const { return director_.ballBeginWaitTime; }

// While the director has no turn order the answer is false. IsWarningDeckHp treats a missing deck
// HP the same way.
bool GamePlayerFlow::isLastminute() const { return director_.turnOrder && director_.turnOrder->isLastminute; }

bool GamePlayerFlow::IsHideEventCharacter() const {
    const auto* quest = director_.sceneObject()->world().Find<Ports::IBattleQuestData>();
    return quest && quest->isHideNavigationCharacter();
}

bool GamePlayerFlow::IsWarningDeckHp() const { return director_.deckHp && director_.deckHp->IsWarningDeckHp(); }

void GamePlayerFlow::ProvideTo(Engine::World& world) {
    world.ProvideUnowned<Ports::IPlayerChangeFlow>(this);
    world.ProvideUnowned<Ports::IPlayerControlFlags>(this);
    world.ProvideUnowned<Ports::IPlayerEventFlow>(this);
}

// Must name the same ports as ProvideTo; one left out here would stay in the world as a pointer to
// this object.
void GamePlayerFlow::WithdrawFrom(Engine::World& world) {
    world.Withdraw<Ports::IPlayerChangeFlow>(this);
    world.Withdraw<Ports::IPlayerControlFlags>(this);
    world.Withdraw<Ports::IPlayerEventFlow>(this);
}

}  // namespace Ovani::Battle
