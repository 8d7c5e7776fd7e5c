/*
 * Runs a boss that sinks into a hole after losing enough life and rises from it when it next
 * appears. InitWait on the turn player's client sums the life lost and sends the sink event;
 * UndergroundBossSink then plays the sink there and sets the outcome directly on the other
 * clients. eventType is the step that links the parts: Sink is timed in UpdateEvent, Wait and Rise
 * in LateUpdateObject, which also scales the hole. The hole effect is owned here, so each path
 * that drops it goes through DestroyHole.
 */
#include "battle/enemy/kinds/EnemyUnderGroundBossAController.h"

#include <fmt/format.h>

#include <algorithm>

#include "battle/enemy/EnemyManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/StagePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace {
constexpr const char* kPrefix = "anm_enm001002801_";
Network::Ports::IEffectManager* Effects(const EnemyBaseController& e) {
    return e.sceneObject() ? e.sceneObject()->world().Find<Network::Ports::IEffectManager>() : nullptr;
}
}  // namespace

Engine::SceneObject* EnemyUnderGroundBossAController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BuildBody(scene, "EnemyUnderGroundBossA", kPrefix,
                                       {"appear", "sp01", "sp02", "move", "wait", "damage", "dead", "dead_finish", "attack", "attack_02",
                                        "skill_righthand"});
    o->AddComponent<EnemyUnderGroundBossAController>();
    return o;
}

// Each name hashed here must also be in the clip list of BuildTemplate, under the same prefix.
EnemyUnderGroundBossAController::EnemyUnderGroundBossAController()
    : anim_appear_rise(Hash(std::string(kPrefix) + "sp02")),
      anim_sink(Hash(std::string(kPrefix) + "sp01")),
      anim_attack(Hash(std::string(kPrefix) + "attack")),
      anim_attack_02(Hash(std::string(kPrefix) + "attack_02")),
      anim_skill(Hash(std::string(kPrefix) + "skill_righthand")) {}

const StageKindBase::Clips& EnemyUnderGroundBossAController::clips() const {
    static const Clips kClips = Clips::Of(kPrefix, true, true, true);
    return kClips;
}

// Param1 is a share in units of 1/100000: 20000 with a maxlife of 5000 gives 0.2 * 5000 = 1000. A
// value below 1 falls back to a tenth of maxlife, and the fraction is cut off, so 1234 gives 123.
void EnemyUnderGroundBossAController::ComputeThreshold() {
    const double share = Param1() >= 1 ? static_cast<double>(Param1()) / 100000.0 : 0.1;
    diffDamageMax = static_cast<int32_t>(share * static_cast<double>(maxlife));
}

bool EnemyUnderGroundBossAController::SetUpFromRows() {
    if (maxlife <= 0) return false;
    oldLife = life;
    ComputeThreshold();
    return true;
}

void EnemyUnderGroundBossAController::Start() {
    StageKindBase::Start();
    // The test for empty hooks keeps a second Start from subscribing the handlers twice.
    if (EnemyManager* enemies = Enemies(); enemies && hooks_.empty()) {
        hooks_.Add(*enemies, &EnemyManager::OnGameStateInitUnionVorchPerformance,
                   {this, &EnemyUnderGroundBossAController::NotifyGameStateInitUnionVorchPerformance});
        hooks_.Add(*enemies, &EnemyManager::OnGameStateExitUnionVorchPerformance,
                   {this, &EnemyUnderGroundBossAController::NotifyGameStateExitUnionVorchPerformance});
    }
}

void EnemyUnderGroundBossAController::OnDestroy() {
    StageKindBase::OnDestroy();
    DestroyHole();
}

// Without an effect manager there is no hole and the pointer stays as it was, which is why its
// users test it first. The pointer is overwritten here, so an earlier hole has to be destroyed
// before the call.
void EnemyUnderGroundBossAController::CreateHole(float scale) {
    auto* effects = Effects(*this);
    if (!effects) return;
    holeEffectScale = scale;
    HoleEffectItemController =
        effects->Create(kHoleEffect, position(), Engine::Vector3::zero(), Engine::Vector3(scale, 1.0f, scale), "TransparentFX");
}

void EnemyUnderGroundBossAController::DestroyHole() {
    if (!HoleEffectItemController) return;
    if (auto* effects = Effects(*this)) effects->Destroy(HoleEffectItemController, true, false);
    // Cleared even when the effect manager is gone, so nothing scales or shows the old effect
    // afterwards.
    HoleEffectItemController = nullptr;
}

void EnemyUnderGroundBossAController::ApplyHoleScale() {
    // The hole widens on its ground only: its height stays that of the effect as made.
    if (HoleEffectItemController) HoleEffectItemController->SetLocalScale(Engine::Vector3(holeEffectScale, 1.0f, holeEffectScale));
}

void EnemyUnderGroundBossAController::NotifyGameStateExitUnionVorchPerformance() {
    isUnionvorchState = false;
    // A hole hidden on the performance's last paused frame would stay hidden once the field runs on.
    if (HoleEffectItemController) HoleEffectItemController->SetActive(true);
}

void EnemyUnderGroundBossAController::InitAppear() {
    EnemyBaseController::InitAppear();
    SetUpFromRows();
    if (isSink) {
        Play(anim_appear_rise, false);
        PlayOneShotPan(se_enemy_underground_active_appear, 1.0f);
        // The hole left from the sink goes before CreateHole below replaces the pointer to it.
        DestroyHole();
    } else {
        Play(clips().appear, false);
    }
    oldLife = life;
    CreateHole(holeEffectScaleMin);
    eventType = EventType::Rise;
}

void EnemyUnderGroundBossAController::InitWait() {
    if (ChargeBoss::IsMyTurn(*this)) {
        // Adds the life lost since the last count. With a threshold of 500, a fall from 5000 to
        // 4700 gives 300 and the boss waits; a further fall to 4400 gives 4700 + 300 - 4400 = 600
        // and it sinks. Exactly 500 does not sink it, and healing lowers the sum. A client without
        // the turn leaves oldLife alone, so the whole fall is counted once it gets the turn.
        diffDamage = oldLife + diffDamage - life;
        oldLife = life;
        if (diffDamage > diffDamageMax) {
            EnemyUndergroundBossSinkParam p;
            p.guid = guid();
            p.Life = life;
            AppNetworkManager::Of(sceneObject()->world()).UndergroundBossSink(p);
            // The base wait is skipped; the boss goes on from the sink event instead.
            return;
        }
    }
    StageKindBase::InitWait();
}

void EnemyUnderGroundBossAController::UndergroundBossSink(const EnemyUndergroundBossSinkParam& param) {
    diffDamage = 0;
    // The sender's life replaces the local one, and oldLife with it, so the next sum starts from
    // zero on the same value.
    life = oldLife = std::clamp(param.Life, 0, maxlife);
    OpenInvincibleWindow(changeInvincibleTime);
    Engine::Debug::Log(fmt::format("UnderGroundBossA Change Event: {}", life));
    if (ChargeBoss::IsMyTurn(*this)) {
        eventType = EventType::Sink;
        Event();
        return;
    }
    // The other clients skip the sink motion and take its end state at once: narrow hole, sunk,
    // step Wait.
    holeEffectScale = holeEffectScaleMin;
    ApplyHoleScale();
    isSink = true;
    eventType = EventType::Wait;
}

void EnemyUnderGroundBossAController::InitEvent() {
    StageKindBase::InitEvent();
    if (eventType != EventType::Sink) return;
    skillActionWaitTimer.emplace();
    skillActionWaitTimer->Reset(0.7f);
    Play(anim_sink, false);
    holeEffectScale = holeEffectScaleMax;
    ApplyHoleScale();
    PlayOneShotPan(se_enemy_underground_active_hide, 1.0f);
}

void EnemyUnderGroundBossAController::UpdateEvent(float deltaTime) {
    StageKindBase::UpdateEvent(deltaTime);
    if (!skillActionWaitTimer) return;
    skillActionWaitTimer->Update(deltaTime);
    // The step leaves Sink just below, so the elimination is sent once even if this update runs
    // again.
    if (!skillActionWaitTimer->finished || eventType != EventType::Sink) return;
    isSink = true;
    eventType = EventType::Wait;
    if (!ChargeBoss::IsMyTurn(*this)) return;
    // The same timer now measures the Wait step, which LateUpdateObject ends when it finishes.
    skillActionWaitTimer->Reset(1.7f);
    EnemyEliminationParam p;
    // The boss removes its own group through the room, so its going is an event for the room and
    // not a local act.
    p.targetGroupIndices = std::vector<int32_t>{groupIndex};
    p.isAfterRemove = false;
    p.isReviveEffect = false;
    AppNetworkManager::Of(sceneObject()->world()).EliminationEnemyGroup(p);
}

void EnemyUnderGroundBossAController::LateUpdateObject(float deltaTime) {
    StageKindBase::LateUpdateObject(deltaTime);
    if (eventType == EventType::Rise) {
        if (appearTimer.finished) {
            eventType = EventType::None;
        } else if (HoleEffectItemController) {
            // Widens by twice the full scale per second, so the hole is open within half a second.
            holeEffectScale = std::min(holeEffectScale + 2.0f * holeEffectScaleMax * deltaTime, holeEffectScaleMax);
            ApplyHoleScale();
        }
    } else if (eventType == EventType::Wait && skillActionWaitTimer) {
        skillActionWaitTimer->Update(deltaTime);
        if (HoleEffectItemController) {
            // Narrows by the full scale per second, half the speed of the opening, and stops at
            // the minimum.
            holeEffectScale = std::max(holeEffectScale - holeEffectScaleMax * deltaTime, holeEffectScaleMin);
            ApplyHoleScale();
        }
        if (skillActionWaitTimer->finished) {
            skillActionWaitTimer.reset();
            eventType = EventType::None;
        }
    }
    // While the team attack pauses the field, the hole hides and shows with the boss.
    if (isUnionvorchState && HoleEffectItemController) HoleEffectItemController->SetActive(!isPaused);
}

void EnemyUnderGroundBossAController::InitDisAppear() {
    StageKindBase::InitDisAppear();
    // Sunk, it leaves its hole behind; a boss restored while gone keeps the hole made then.
    if (eventType == EventType::Wait) return;
    // Used up by the first disappearance after a restore; later ones destroy the hole as usual.
    if (isDisAppearedInterruptedData) {
        isDisAppearedInterruptedData = false;
        return;
    }
    DestroyHole();
}

void EnemyUnderGroundBossAController::InitTurnAttack() {
    turnAttackTime = 2.0f;
    StageKindBase::InitTurnAttack();
    Play(IsDeckHPAttack() ? (IsStrongAttack() ? anim_attack_02 : anim_attack) : anim_skill, false);
}

void EnemyUnderGroundBossAController::FillKindRecord(UnderGroundBossAInterruptedData& record) {
    record.IsSink = isSink;
    record.eventType = static_cast<int32_t>(eventType);
    record.diffDamage = diffDamage;
}

void EnemyUnderGroundBossAController::SetInterruptedData() {
    StageKindBase::SetInterruptedData();
    if (!kindRecord) return;
    const auto& r = *kindRecord;
    // The threshold is not in the record, so it is worked out again from the restored maxlife.
    // oldLife starts at the restored life because the earlier loss is already in diffDamage;
    // counting it from maxlife would add it twice.
    ComputeThreshold();
    oldLife = life;
    isSink = r.IsSink;
    // A number outside the enum becomes None. Rise is the upper bound, so a step numbered above it
    // would be dropped on restore.
    eventType = (r.eventType >= 0 && r.eventType <= static_cast<int32_t>(EventType::Rise)) ? static_cast<EventType>(r.eventType)
                                                                                           : EventType::None;
    diffDamage = r.diffDamage;
    CreateHole(isSink ? holeEffectScaleMin : holeEffectScaleMax);
    isDisAppearedInterruptedData = r.objectState == static_cast<int32_t>(ObjectState::DisAppear);
}

// The step and the hole's scale are left out: a client that did not hold the turn at the sink keeps
// its step until the boss next appears, and the hole follows each client's own frames.
std::string EnemyUnderGroundBossAController::DigestState() const {
    // A sunk boss with nothing summed yet and a threshold of 500 ends in "|ug1:0:500".
    return StageKindBase::DigestState() + fmt::format("|ug{}:{}:{}", isSink ? 1 : 0, diffDamage, diffDamageMax);
}

}  // namespace Ovani::Battle
