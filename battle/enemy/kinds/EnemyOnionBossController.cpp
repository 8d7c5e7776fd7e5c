/*
 * Runs the boss's timed skill as a small state machine over the stage-kind base. Reading the
 * attack rows arms activeSkillTimer and subscribes to the start and end of play; LateUpdateObject
 * counts the timer and decides a step. ApplyStep raises isActiveSkillTime, and the boss enters the
 * Event state at once or at its next wait or move. UpdateEvent then takes eventType from
 * ActiveSkill through WaitActiveSkill and WaitMotion back to None. Either the flag or a running
 * eventType holds back another skill.
 */
#include "battle/enemy/kinds/EnemyOnionBossController.h"

#include <fmt/format.h>

#include "battle/enemy/EnemyManager.h"
#include "battle/field/BallManager.h"
#include "data/master/EnemyRecords.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace {
constexpr const char* kPrefix = "anm_enm001003401_";
}

Engine::SceneObject* EnemyOnionBossController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o =
        BuildBody(scene, "EnemyOnionBoss", kPrefix, {"appear", "move", "wait", "damage", "dead", "dead_finish", "attack", "attack_02", "skill"});
    o->AddComponent<EnemyOnionBossController>();
    return o;
}

// The hashes are made once from the prefix and suffixes BuildTemplate also uses. A clip renamed
// there has to be renamed here, or Play gets a hash that matches no clip.
EnemyOnionBossController::EnemyOnionBossController()
    : anim_attack(Hash(std::string(kPrefix) + "attack")),
      anim_attack_02(Hash(std::string(kPrefix) + "attack_02")),
      anim_skill(Hash(std::string(kPrefix) + "skill")) {}

// Built on the first call and shared by every onion boss, so the returned reference stays valid.
const StageKindBase::Clips& EnemyOnionBossController::clips() const {
    static const Clips kClips = Clips::Of(kPrefix, true, true, true);
    return kClips;
}

// Runs both from SetUpFromRows and when the formation reports the boss added. Each run that finds
// the skill starts the timer afresh, and if several rows match, the last one wins.
void EnemyOnionBossController::InitActiveAttackInfos() {
    if (!activeAttackInfos || activeAttackInfos->empty()) return;
    for (const auto& entry : *activeAttackInfos) {
        const Master::EnemyTurnSkill* skill = ChargeBoss::TurnSkill(entry.EnemySkillTableID, "EnemyOnionBossController");
        if (!skill || skill->EnemySkillId != kEliminationMultiSkillId) continue;
        targetGroupIndices = entry.TargetGroupIndices;
        activeTurnSkillTableID = entry.EnemySkillTableID;
        // Thousandths become the timer's unit: a Param1 of 15000 gives 15.0.
        activeSkillTime = static_cast<float>(skill->Param1) / 1000.0f;
        // The fraction is dropped: 3000 gives 3 groups, 2999 gives 2, and anything from 0 to 999
        // gives none.
        eliminationCount = skill->Param2 / 1000;
        activeSkillTimer.emplace();
        activeSkillTimer->Reset(activeSkillTime);
        isCheckStart = true;
    }
    // Has to follow the loop, since Subscribe does nothing until activeTurnSkillTableID has been
    // set there.
    Subscribe();
}

void EnemyOnionBossController::Subscribe() {
    EnemyManager* enemies = Enemies();
    // The check for empty hooks keeps a second reading of the rows from subscribing twice. With no
    // manager yet nothing is added, so a later call can still subscribe.
    if (!IsUseActiveSkill() || !enemies || !hooks_.empty()) return;
    hooks_.Add(*enemies, &EnemyManager::OnGameStateInitPlay, {this, &EnemyOnionBossController::NotifyGameStateInitPlay});
    hooks_.Add(*enemies, &EnemyManager::OnGameStateExitPlay, {this, &EnemyOnionBossController::NotifyGameStateExitPlay});
}

void EnemyOnionBossController::NotifyGameStateInitPlay() {
    if (!IsLifeZero() && IsUseActiveSkill()) isPlayTimeActive = true;
}

void EnemyOnionBossController::NotifyGameStateExitPlay() {
    if (IsLifeZero() || !IsUseActiveSkill()) return;
    // Both flags drop before Wait, because InitWait calls EnterSkillWhenDue and a flag still up
    // would start the skill again. activeSkillTimer is left alone, so time already counted carries
    // over to the next play.
    isPlayTimeActive = false;
    isActiveSkillTime = false;
    // A skill in progress is abandoned; an elimination already raised stands.
    if (IsState(ObjectState::Event)) Wait();
    eventType = EventType::None;
}

bool EnemyOnionBossController::SetUpFromRows() {
    // False means there is no list at all; an empty list still counts as set up, just without a
    // skill.
    if (!activeAttackInfos) return false;
    InitActiveAttackInfos();
    return true;
}

void EnemyOnionBossController::NotifyFinishedEnemyPositionManagerAdd() {
    StageKindBase::NotifyFinishedEnemyPositionManagerAdd();
    InitActiveAttackInfos();
}

bool EnemyOnionBossController::CheckActiveSkillTime(float deltaTime) {
    if (!activeSkillTimer) return false;
    BallManager* balls = BallManager::Instance();
    // Returning before Update pauses the timer without resetting it. With the limit at 100, a ball
    // life of 100 holds it and 101 lets it run; a timer that has already run out is also not
    // reported while the life is low.
    if (!balls || activeSkillStopBallLife >= balls->CurrentLife()) return false;
    activeSkillTimer->Update(deltaTime);
    return activeSkillTimer->finished;
}

void EnemyOnionBossController::LateUpdateObject(float deltaTime) {
    StageKindBase::LateUpdateObject(deltaTime);
    // Leaving here also stops the count, so no time is gathered while a skill is pending or
    // running, or outside play.
    if (!IsUseActiveSkill() || !isPlayTimeActive || !targetGroupIndices || !isCheckStart || life <= 0 || IsDisAppeared() ||
        isActiveSkillTime || eventType != EventType::None) {
        return;
    }
    // Every copy runs the timer, so that the turn passing to another player finds it near the
    // turn player's; only the turn player's copy acts on it, as each client counts its own frames
    // of ball play. A timer run out with nothing left to eliminate is asked again next frame.
    if (CheckActiveSkillTime(deltaTime) && IsStepDecidingFrame() && AnyTargetStands()) DecideStep(kSkillStep);
}

bool EnemyOnionBossController::AnyTargetStands() const {
    EnemyManager* enemies = Enemies();
    if (!enemies || !targetGroupIndices) return false;
    for (int32_t group : *targetGroupIndices) {
        const auto alive = enemies->GetAliveEnemies(group);
        // A group without a list is passed over like an empty one; one standing enemy in any group
        // is enough.
        if (alive && !alive->empty()) return true;
    }
    return false;
}

bool EnemyOnionBossController::ApplyStep(int32_t step, const Engine::Vector3&) {
    // False says the step was not taken. A dead or vanished boss answers true below, since
    // dropping the step is then the agreed outcome.
    if (step != kSkillStep || !IsUseActiveSkill()) return false;
    // A boss already dead or gone on this client, as on every other, takes no skill.
    if (IsLifeZero() || IsDisAppeared()) return true;
    // A skill of the boss's own still runs: the turn player's copy cannot have decided another.
    if (isActiveSkillTime || eventType != EventType::None) return false;
    // Raised first because EnterSkillWhenDue returns without it. In other states, such as damage,
    // only the flag is kept, and the next wait or move picks it up.
    isActiveSkillTime = true;
    if (IsState(ObjectState::Wait) || IsState(ObjectState::Move)) EnterSkillWhenDue();
    return true;
}

void EnemyOnionBossController::EnterSkillWhenDue() {
    if (!isActiveSkillTime || IsState(ObjectState::Event)) return;
    // Set before Event, since InitEvent restarts the timer only when it finds ActiveSkill here.
    eventType = EventType::ActiveSkill;
    Event();
}

// The base finishes its own work before the state may change. The update hooks ask too, so a flag
// raised by other means, such as a resume, is still noticed.
void EnemyOnionBossController::InitWait() {
    StageKindBase::InitWait();
    EnterSkillWhenDue();
}
void EnemyOnionBossController::UpdateWait(float deltaTime) {
    StageKindBase::UpdateWait(deltaTime);
    EnterSkillWhenDue();
}
void EnemyOnionBossController::InitMove() {
    StageKindBase::InitMove();
    EnterSkillWhenDue();
}
void EnemyOnionBossController::UpdateMove(float deltaTime) {
    StageKindBase::UpdateMove(deltaTime);
    EnterSkillWhenDue();
}

void EnemyOnionBossController::InitEvent() {
    StageKindBase::InitEvent();
    // Starts the count for the next skill. LateUpdateObject does not advance it until eventType is
    // None again, so a full period follows the motion.
    if (IsUseActiveSkill() && eventType == EventType::ActiveSkill && activeSkillTimer) activeSkillTimer->Reset(activeSkillTime);
}

void EnemyOnionBossController::UpdateEvent(float deltaTime) {
    StageKindBase::UpdateEvent(deltaTime);
    if (!IsUseActiveSkill() || !isPlayTimeActive) return;
    switch (eventType) {
        case EventType::ActiveSkill: {
            // Moved on at once, so this step lasts one frame and the elimination is requested
            // once.
            eventType = EventType::WaitActiveSkill;
            skillActionWaitTimer.emplace();
            skillActionWaitTimer->Reset(1.5f);
            // Every client walks the same steps, but only the turn player sends the request;
            // otherwise each client would ask for its own elimination.
            if (ChargeBoss::IsMyTurn(*this)) {
                EnemyEliminationMultiParam p;
                p.targetGroupIndices = targetGroupIndices;
                p.isAfterRemove = true;
                p.isReviveEffect = false;
                p.eliminationCount = eliminationCount;
                AppNetworkManager::Of(sceneObject()->world()).EliminationMultiEnemyGroup(p);
            }
            break;
        }
        case EventType::WaitActiveSkill:
            skillActionWaitTimer->Update(deltaTime);
            if (!skillActionWaitTimer->finished) break;
            // Cleared before the motion so that the Wait ending it does not lead back into the
            // skill; eventType alone blocks a new one from here. The timer is reused for 1.7 after
            // the 1.5 wait, 3.2 in all.
            isActiveSkillTime = false;
            skillActionWaitTimer->Reset(1.7f);
            Play(anim_skill, false);
            seSkillTimer.emplace();
            seSkillTimer->Reset(0.7f);
            eventType = EventType::WaitMotion;
            break;
        case EventType::WaitMotion:
            if (seSkillTimer) {
                seSkillTimer->Update(deltaTime);
                if (seSkillTimer->finished) {
                    // Emptying the timer makes the sound play once. At 0.7 it falls well inside
                    // the 1.7 of the motion.
                    seSkillTimer.reset();
                    PlayOneShotPan(se_enemy_onion_active_headshot, 1.0f);
                }
            }
            skillActionWaitTimer->Update(deltaTime);
            if (!skillActionWaitTimer->finished) break;
            eventType = EventType::None;
            skillActionWaitTimer.reset();
            Wait();
            break;
        case EventType::None:
            break;
    }
}

void EnemyOnionBossController::Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) {
    // Hits during the skill do not interrupt it.
    StageKindBase::Damage(damage, force, IsState(ObjectState::Event) ? false : isChangeDamage, isChangeDead);
}

void EnemyOnionBossController::InitTurnAttack() {
    turnAttackTime = 2.0f;
    StageKindBase::InitTurnAttack();
    // Played after the base's own start so that this clip is the last one asked for. An attack not
    // aimed at the deck's life shares the skill's clip.
    Play(IsDeckHPAttack() ? (IsStrongAttack() ? anim_attack_02 : anim_attack) : anim_skill, false);
}

void EnemyOnionBossController::FillKindRecord(OnionBossInterruptedData& record) {
    // Only the step and the flag are stored here; how far the timers had run is not.
    record.eventType = static_cast<int32_t>(eventType);
    record.IsActiveSkillTime = isActiveSkillTime;
}

void EnemyOnionBossController::SetInterruptedData() {
    StageKindBase::SetInterruptedData();
    if (!kindRecord) return;
    // A step outside the skill's is the file's fault: the boss starts from none.
    const int32_t e = kindRecord->eventType;
    // Valid values are 0 to 3, so a stored 4 or -1 becomes None instead of an enum value the
    // switch does not know.
    eventType = (e >= 0 && e <= static_cast<int32_t>(EventType::WaitMotion)) ? static_cast<EventType>(e) : EventType::None;
    isActiveSkillTime = kindRecord->IsActiveSkillTime;
}

std::string EnemyOnionBossController::DigestState() const {
    // Appended to the base's text. A pending skill in play with three groups to eliminate adds
    // "|onion0:1:1:3".
    return StageKindBase::DigestState() + fmt::format("|onion{}:{}:{}:{}", static_cast<int32_t>(eventType), isActiveSkillTime ? 1 : 0,
                                                      isPlayTimeActive ? 1 : 0, eliminationCount);
}

}  // namespace Ovani::Battle
