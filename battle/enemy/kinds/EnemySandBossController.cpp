/*
 * Keeps one small state machine per hand group and steps them all while the boss waits. The
 * records come from the first active attack when the rows are set up, or from the resume record;
 * both paths then hook the player-change event, which arms the waiting records. Entering the wait
 * state puts every record in Wait, and from there Step counts turns, requests the revive through
 * the network manager and holds until the group is alive again. Outside the wait state no record
 * advances.
 */
#include "battle/enemy/kinds/EnemySandBossController.h"

#include <fmt/format.h>

#include "battle/enemy/EnemyManager.h"
#include "data/master/EnemyRecords.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/BattlePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace {
constexpr const char* kPrefix = "anm_enm001001801_";
}  // namespace

// ----- the hand-revive record

void HandReviveController::Init(int32_t groupIndex, int32_t turnMax, int32_t playerTurnIndex) {
    // A fresh record keeps execType None, so Step does nothing with it until the boss's InitWait
    // sets it to Wait.
    playerTurnSkillRestMax = turnMax;
    playerTurnSkillRest = turnMax;
    EnemyGroupIndex = groupIndex;
    playerTurn = playerTurnIndex;
}

void HandReviveController::Step(EnemySandBossController& boss) {
    if (EnemyGroupIndex < 0) return;
    EnemyManager* enemies = boss.sceneObject() ? EnemyManager::Of(boss.sceneObject()->world()) : nullptr;
    if (!enemies) return;
    // A missing result from the manager counts as nobody alive.
    auto anyAlive = [&] {
        const auto alive = enemies->GetAliveEnemies(EnemyGroupIndex);
        return alive && !alive->empty();
    };
    switch (execType) {
        // Holds until a member of the group is seen alive, so one revive is not requested again on
        // the following frames. The record must then be armed by a new player change before it
        // counts.
        case ExecType::ReviveWait:
            if (anyAlive()) {
                execType = ExecType::Wait;
                isReviveStart = false;
            }
            break;
        case ExecType::Revive:
            // Every client moves on to ReviveWait, but only the one whose turn it is sends the
            // request, so the group is not revived once per client.
            if (ChargeBoss::IsMyTurn(boss)) AppNetworkManager::Of(boss.sceneObject()->world()).ReviveEnemyGroup(EnemyGroupIndex, false);
            execType = ExecType::ReviveWait;
            break;
        case ExecType::Wait: {
            if (!isReviveStart) break;
            const int32_t turn = boss.PlayerTurnIndex();
            if (turn == playerTurn) break;
            // Stored before the tests below, so a turn that passes while the group still lives is
            // used up and is not counted later, when the group is dead.
            playerTurn = turn;
            if (anyAlive()) break;
            // A group with nobody alive and nobody killed has not been destroyed, so there is
            // nothing to bring back.
            if (enemies->GetKilledEnemies(EnemyGroupIndex, -1).empty()) break;
            // The test is below zero, after the decrement: with a maximum of 3 the count goes 2,
            // 1, 0, -1, so the fourth counted turn triggers the revive. The count is refilled at
            // once for the next round, and the request goes out on the next step.
            if (--playerTurnSkillRest < 0) {
                execType = ExecType::Revive;
                playerTurnSkillRest = playerTurnSkillRestMax;
            }
            break;
        }
        case ExecType::None:
            break;
    }
}

// ----- the boss

Engine::SceneObject* EnemySandBossController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o =
        BuildBody(scene, "EnemySandBoss", kPrefix, {"appear", "move", "wait", "damage", "dead", "dead_finish", "attack", "attack_02"});
    o->AddComponent<EnemySandBossController>();
    return o;
}

EnemySandBossController::EnemySandBossController() : anim_attack(Hash(std::string(kPrefix) + "attack")), anim_attack_02(Hash(std::string(kPrefix) + "attack_02")) {}

const StageKindBase::Clips& EnemySandBossController::clips() const {
    static const Clips kClips = Clips::Of(kPrefix, true, true, true);
    return kClips;
}

int32_t EnemySandBossController::PlayerTurnIndex() const {
    const auto* director = GameManager();
    return director ? director->playerTurnIndex() : 0;
}

bool EnemySandBossController::SetUpFromRows() {
    if (!activeAttackInfos) return false;
    // Must come before Subscribe, which does nothing while activeTurnSkillTableID is 0.
    ReadReviveSkill();
    Subscribe();
    return true;
}

void EnemySandBossController::ReadReviveSkill() {
    if (!activeAttackInfos || activeAttackInfos->empty()) return;
    const auto& entry = activeAttackInfos->front();
    const Master::EnemyTurnSkill* skill = ChargeBoss::TurnSkill(entry.EnemySkillTableID, "EnemySandBossController");
    if (!skill || skill->EnemySkillId != static_cast<uint32_t>(kReviveSkillId)) return;
    // Holds the skill's id, not the table id of the attack entry; the other methods use nonzero as
    // the sign that this boss has the revive skill. It is set even when the entry names no groups,
    // and the list then stays as it was.
    activeTurnSkillTableID = static_cast<uint32_t>(kReviveSkillId);
    if (!entry.TargetGroupIndices || entry.TargetGroupIndices->empty()) return;
    handReviveList.clear();
    for (int32_t group : *entry.TargetGroupIndices) {
        HandReviveController record;
        record.Init(group, Param2(), PlayerTurnIndex());
        handReviveList.push_back(record);
    }
}

void EnemySandBossController::Subscribe() {
    EnemyManager* enemies = Enemies();
    // Both the row setup and the resume call this; the test on hooks_ keeps a second call from
    // hooking the event twice, and a boss without the skill never hooks it.
    if (activeTurnSkillTableID == 0 || !enemies || !hooks_.empty()) return;
    hooks_.Add(*enemies, &EnemyManager::OnGameStateExitPlayerChange, {this, &EnemySandBossController::NotifyGameStateExitPlayerChange});
}

void EnemySandBossController::NotifyGameStateExitPlayerChange() {
    if (activeTurnSkillTableID == 0 || handReviveList.empty()) return;
    for (HandReviveController& r : handReviveList) {
        // Only records in Wait are armed; one that is reviving or waiting for its group ignores
        // this player change.
        if (r.execType == HandReviveController::ExecType::Wait) r.isReviveStart = true;
    }
}

void EnemySandBossController::InitWait() {
    StageKindBase::InitWait();
    for (HandReviveController& r : handReviveList) r.execType = HandReviveController::ExecType::Wait;
}

void EnemySandBossController::UpdateWait(float deltaTime) {
    StageKindBase::UpdateWait(deltaTime);
    for (HandReviveController& r : handReviveList) r.Step(*this);
}

void EnemySandBossController::InitTurnAttack() {
    StageKindBase::InitTurnAttack();
    if (IsDeckHPAttack()) Play(IsStrongAttack() ? anim_attack_02 : anim_attack, false);
}

void EnemySandBossController::FillKindRecord(SandBossInterruptedData& record) {
    // Without records the saved fields keep their defaults, and SetInterruptedData takes the empty
    // array as nothing to restore.
    if (!handReviveList.empty()) {
        record.HandReviveArray = handReviveList;
        record.activeTurnSkillTableID = activeTurnSkillTableID;
    }
}

void EnemySandBossController::SetInterruptedData() {
    StageKindBase::SetInterruptedData();
    if (!kindRecord) {
        Engine::Debug::LogError("EnemySandBossController: the resume record is not the sand boss's");
        return;
    }
    if (kindRecord->HandReviveArray.empty()) return;
    handReviveList.clear();
    // Each record is copied, so the resume record itself stays unchanged.
    for (HandReviveController r : kindRecord->HandReviveArray) {
        // Restored records wait for the boss's next wait to count again.
        r.execType = HandReviveController::ExecType::None;
        handReviveList.push_back(r);
    }
    // Has to be restored before Subscribe, which tests it.
    activeTurnSkillTableID = kindRecord->activeTurnSkillTableID;
    Subscribe();
}

std::string EnemySandBossController::DigestState() const {
    std::string s = StageKindBase::DigestState() + fmt::format("|sand{}", activeTurnSkillTableID);
    // The counts each record has left; where a record stands within a turn follows the boss's wait
    // on each client's own clock, and only the turn player's raises the revive.
    for (const HandReviveController& r : handReviveList) s += fmt::format(",{}:{}", r.EnemyGroupIndex, r.playerTurnSkillRest);
    return s;
}

}  // namespace Ovani::Battle
