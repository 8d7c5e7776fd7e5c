/*
 * Runs the gauge and the heal of the tree boss. ChageGauge turns a charge into a new gauge value
 * and sends it; SetGaugeValue applies what comes back from the room, and a full value makes the
 * heal due. TryExecHealSkill then starts the skill, or UpdateObject does so at once or when
 * delayTimer ends, and ExecActiveSkillResetParam clears the due heal. A new tree resets its state
 * before it reads its skill row, while a resumed one reads the row first and then takes over its
 * record.
 */
#include "battle/enemy/kinds/EnemyXmasTreeController.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "battle/enemy/kinds/ChargeBossParts.h"
#include "battle/enemy/kinds/EnemyClipTemplate.h"
#include "battle/enemy/kinds/KindAssets.h"
#include "battle/enemy/kinds/XmasSkillRecords.h"
#include "battle/field/InterruptedRecordsJson.h"
#include "battle/ports/FormationRecordPorts.h"
#include "data/master/EnemyRecords.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/StagePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace {

using Tree = EnemyXmasTreeController;

constexpr SoundID kSeChargeUp = static_cast<SoundID>(50093);    // se_enemy_active_charge_common_up
constexpr SoundID kSeChargeFull = static_cast<SoundID>(50094);  // se_enemy_active_charge_common_full
constexpr EffectID kChargeImpactEffect = static_cast<EffectID>(203);  // EnemyXmasChargeImpact
constexpr GameStateID kStatePlay = static_cast<GameStateID>(7);

BattlePorts::ITargetGauges* Gauges(const EnemyBaseController& enemy) {
    return enemy.sceneObject() ? enemy.sceneObject()->world().Find<BattlePorts::ITargetGauges>() : nullptr;
}

Engine::SceneObject* BuildTree(Engine::Scene& scene, const char* part) {
    // Both grades share these lengths and this size; only the asset in the clip names differs. The
    // trailing true marks a loop, so only the wait and the move repeat.
    return EnemyKindTemplates::Build<Tree>(
        scene, "EnemyXmasTree",
        KindAssets::Clips(part, {{"_appear", 1.0f}, {"_wait", 1.0f, true}, {"_move", 1.0f, true}, {"_attack", 1.0f}, {"_attack_02", 1.2f},
                                 {"_damage", 0.5f}, {"_dead", 0.5f}, {"_dead_finish", 0.5f}, {"_skill", 1.0f}, {"_active01", 2.0f}}),
        Engine::Vector3(2.0f, 3.0f, 2.0f));
}

}  // namespace

Engine::SceneObject* Tree::BuildTemplate(Engine::Scene& scene) { return BuildTree(scene, "enm001004601"); }
Engine::SceneObject* Tree::BuildHighTemplate(Engine::Scene& scene) { return BuildTree(scene, "enm001004701"); }

// Any id other than 288 gets the high tree's asset.
const char* Tree::AnimObjectName() const { return objectID == static_cast<ObjectID>(kObjectId) ? "enm001004601" : "enm001004701"; }

// The cache stores and compares the two pointers, not the text, so both names must be literals
// that outlive it.
int32_t Tree::Anim(const char* suffix) const { return clipHashes_.Get(AnimObjectName(), suffix); }

Engine::Vector3 Tree::EndChargeEffectRoot() const { return position() + endChargeEffectRoot; }

void Tree::ShowGauge(int32_t value) const {
    if (auto* gauges = Gauges(*this)) gauges->SetChargeGauge(MaxGaugeValue, value);
}

int32_t Tree::HealAmount(int32_t healRate, int32_t maxLife) {
    // With a rate of 25500 and a maximum of 1999: 25500 / 1000 gives 25, 25 * 1999 gives 49975,
    // and / 100 gives 499. A negative result becomes 0.
    const int64_t amount = int64_t{healRate / 1000} * int64_t{maxLife} / 100;
    return static_cast<int32_t>(std::clamp<int64_t>(amount, 0, std::numeric_limits<int32_t>::max()));
}

void Tree::ChageGauge(int32_t chargeValue) {
    if (HealPlays()) return;
    // With 20000 confirmed, 50000 still on its way and a charge of 30000, this starts from 50000
    // and sends 80000.
    const int32_t current = CurrentGauge();
    if (current >= MaxGaugeValue) {
        PlayOneShotPan(kSeChargeFull, 1.0f);
        return;
    }
    // Summed wide: a charge near the int range must not wrap below the cap.
    SendGaugeValue(static_cast<int32_t>(std::clamp<int64_t>(int64_t{current} + chargeValue, 0, MaxGaugeValue)));
}

void Tree::ShowChargeArrival() {
    if (HealPlays()) return;
    // Draws the confirmed value, not the pending one, so the sender sees the same gauge as the
    // other clients.
    ShowGauge(gaugeValue);
    if (!XmasSkillRecords::InUnionVorchPerformance(*this)) ShowChargeImpact();
}

void Tree::ShowChargeImpact() {
    auto* effects = KindAssets::Effects(*this);
    if (!effects) return;
    const float s = chargeImpactEffectSize;
    // Made once and kept; each charge plays it again.
    if (!chargeEffect) {
        // The scale is fixed when the effect is made; a later change of chargeImpactEffectSize
        // does not reach the kept one.
        chargeEffect = effects->CreateWithParent(kChargeImpactEffect, this, endChargeEffectRoot, Engine::Vector3(),
                                                 Engine::Vector3(s, s, s), "TransparentFX");
    }
    if (chargeEffect) chargeEffect->Play();
}

void Tree::SendGaugeValue(int32_t value) {
    if (!sceneObject()) return;
    AppNetworkManager& room = AppNetworkManager::Of(sceneObject()->world());
    // Must come before the pending value is stored: a client that sends nothing would get no echo
    // to clear it.
    if (!room.IsMyTurn()) return;
    // Stored before the send, so that an echo arriving during the call already finds it.
    pendingGaugeValue = value;
    EnemyXmasTreeGaugeParam param;
    param.guid = guid();
    param.gaugeValue = value;
    room.SendXmasTreeGaugeValueParameter(param);
}

void Tree::SetGaugeValue(int32_t value) {
    // Room input: a value outside the gauge is clamped, never stored as it came.
    gaugeValue = std::clamp(value, 0, MaxGaugeValue);
    // Only the latest sent value clears it: with 30000 and then 60000 under way, the arrival of
    // 30000 leaves 60000 pending.
    if (pendingGaugeValue && *pendingGaugeValue == value) pendingGaugeValue.reset();
    if (gaugeValue != 0) PlayOneShotPan(gaugeValue == MaxGaugeValue ? kSeChargeFull : kSeChargeUp, 1.0f);
    ShowGauge(gaugeValue);
    // The heal is due from here on every client alike; asked of each client's own state at the
    // charge's end instead, a client whose ball had ended would defer it and another not.
    if (gaugeValue == MaxGaugeValue && life != 0 && CheckActiveSkillInfoInData(kHealSkillId)) isReadyExecActiveSkill = true;
}

void Tree::TryExecHealSkill() {
    // Tests gaugeValue rather than CurrentGauge(), so a full value that was sent but has not come
    // back does not count yet.
    if (!isReadyExecActiveSkill || gaugeValue < MaxGaugeValue) return;
    const IBattleDirector* director = GameManager();
    // Only the turn player's client sends it (ActuateActiveSkill); a heal not started here
    // starts after the next player change.
    if (director && director->CurrentGameState() == kStatePlay && IsUpdateActiveSkillExecTimer()) ActuateActiveSkill(kHealSkillId);
}

void Tree::BeginHeal() {
    // Set even when a turn attack keeps the pose from starting, so that HealPlays() still drops
    // charges.
    isHealing_ = true;
    if (!IsState(ObjectState::TurnAttack)) Attack();
}

void Tree::EndHeal() {
    isHealing_ = false;
    if (IsState(ObjectState::Attack)) Wait();
}

void Tree::SendHeal() {
    // Only the step number is passed, no amount: each client works it out in ApplyStep from its
    // own healRate and maxlife, which therefore have to agree.
    if (sceneObject()) AppNetworkManager::Of(sceneObject()->world()).StageKindStep(*this, kHealStep);
}

bool Tree::ApplyStep(int32_t step, const Engine::Vector3&) {
    // False means the step is not this kind's; a heal step returns true even when a felled tree
    // gains nothing.
    if (step != kHealStep) return false;
    // Felled on this client as on every other: nothing to heal.
    if (life == 0 || IsDown() || IsState(ObjectState::Dead)) return true;
    HealLife(HealAmount(healRate, maxlife), true);
    return true;
}

ObjectState Tree::BarrierState() const {
    const ObjectState state = EnemyExecCountDownActiveSkillBaseController::BarrierState();
    return state == ObjectState::Attack ? ObjectState::Wait : state;
}

// The timer has to go with the flags: one left behind would be taken for the next due heal's,
// which would then follow the old delay.
void Tree::ClearHealState() {
    isReadyExecActiveSkill = false;
    isImmediateExecutionSkill = false;
    delayTimer.reset();
}

void Tree::SetParameter() {
    ClearHealState();
    gaugeValue = 0;
    pendingGaugeValue.reset();
}

void Tree::SetSkillInfoParameter() {
    // With several rows the last one stays; with none the gauge is not drawn, and the rate and the
    // delay keep their former values.
    XmasSkillRecords::ForEach(*this, kHealSkillId, [this](const Master::EnemyTurnSkill& row) {
        ShowGauge(gaugeValue);
        // Milliseconds to seconds: 1500 gives 1.5.
        delayExecTime = static_cast<float>(row.Param2) / 1000.0f;
        healRate = row.Param1;
    });
}

void Tree::NotifyGameStateExitPlayerChange() {
    EnemyExecCountDownActiveSkillBaseController::NotifyGameStateExitPlayerChange();
    // The turn passes: what this client sent has come back by now, and the next turn player decides.
    pendingGaugeValue.reset();
    // A heal still due at a later player change gets a new timer, so its delay begins again.
    if (isReadyExecActiveSkill) delayTimer.emplace(delayExecTime, false, 0.0f);
}

void Tree::NotifyGameStateInitPlay() {
    // No timer means that no player change has ended since the heal fell due, so it need not wait
    // for a delay.
    if (isReadyExecActiveSkill && !delayTimer) isImmediateExecutionSkill = true;
}

void Tree::ExecActiveSkillResetParam() {
    EnemyExecCountDownActiveSkillBaseController::ExecActiveSkillResetParam();
    // Until this runs, UpdateObject asks for the skill again on each pass in which the heal may
    // start.
    ClearHealState();
}

void Tree::UpdateObject(float deltaTime) {
    EnemyExecCountDownActiveSkillBaseController::UpdateObject(deltaTime);
    // A felled tree's due heal is never started.
    if (!isReadyExecActiveSkill || life == 0 || IsDown() || !IsUpdateActiveSkillExecTimer()) return;
    if (isImmediateExecutionSkill) {
        ActuateActiveSkill(kHealSkillId);
    } else if (delayTimer) {
        // Reached only when the test above passes, so the delay stands still while
        // IsUpdateActiveSkillExecTimer() is false.
        delayTimer->Update(deltaTime);
        if (delayTimer->IsFinished()) ActuateActiveSkill(kHealSkillId);
    }
}

void Tree::Start() {
    EnemyExecCountDownActiveSkillBaseController::Start();
    // If InitAppear ran first, a second reset here would wipe a gauge or a due heal that has
    // arrived since.
    if (isSetUp_) return;
    isSetUp_ = true;
    SetParameter();
    SetSkillInfoParameter();
}

void Tree::InitAppear() {
    EnemyExecCountDownActiveSkillBaseController::InitAppear();
    isSetUp_ = true;
    // Done at each appearance, whatever isSetUp_ says, and before the row is read, because
    // SetSkillInfoParameter draws gaugeValue.
    SetParameter();
    SetSkillInfoParameter();
    ChargeBoss::PlayFromStart(*this, Anim("_appear"), 0.0f);
}

void Tree::InitWait() {
    // Calls EnemyBaseController directly, past the countdown base, as the move, attack and damage
    // entries do; appearance, death and turn attack go through the countdown base.
    EnemyBaseController::InitWait();
    ChargeBoss::PlayFromStart(*this, Anim("_wait"), blendTime);
}

void Tree::InitMove() {
    EnemyBaseController::InitMove();
    ChargeBoss::PlayFromStart(*this, Anim("_move"), blendTime);
}

void Tree::InitAttack() {
    EnemyBaseController::InitAttack();
    // The attack state is the heal's pose, entered from BeginHeal; turn attacks choose their clips
    // in InitTurnAttack.
    ChargeBoss::PlayFromStart(*this, Anim("_active01"), blendTime);
}

void Tree::InitDamage() {
    EnemyBaseController::InitDamage();
    ChargeBoss::PlayFromStart(*this, Anim("_damage"), blendTime);
}

void Tree::InitDead() {
    EnemyExecCountDownActiveSkillBaseController::InitDead();
    ChargeBoss::PlayFromStart(*this, Anim("_dead"), blendTime);
}

void Tree::InitTurnAttack() {
    // Set before the base call, so that the base's entry already sees this duration.
    turnAttackTime = 1.5f;
    EnemyExecCountDownActiveSkillBaseController::InitTurnAttack();
    // isStrongAttack counts only for a deck HP attack; without one the clip is "_skill" either
    // way.
    const char* clip = !isDeckHpAttack ? "_skill" : isStrongAttack ? "_attack_02" : "_attack";
    ChargeBoss::PlayFromStart(*this, Anim(clip), blendTime);
}

void Tree::OnDestroy() {
    // Comes before the base's OnDestroy, while the scene object can still lead to the manager;
    // without a manager the pointer is just dropped.
    if (auto* effects = KindAssets::Effects(*this); chargeEffect && effects) effects->Destroy(chargeEffect, false, true);
    chargeEffect = nullptr;
    EnemyExecCountDownActiveSkillBaseController::OnDestroy();
}

void Tree::FillKindRecord(XmasTreeInterruptedData& record) {
    record.gauge = gaugeValue;
    record.isReadyExecActiveSkill = isReadyExecActiveSkill;
    record.isImmediateExecutionSkill = isImmediateExecutionSkill;
    record.time = delayTimer ? delayTimer->Timer() : 0.0f;
}

void Tree::SetInterruptedData() {
    EnemyExecCountDownActiveSkillBaseController::SetInterruptedData();
    // Only clears: the recorded values are applied in NotifyFinishedEnemyPositionManagerAdd, once
    // the delay is known.
    SetParameter();
}

void Tree::NotifyFinishedEnemyPositionManagerAdd() {
    EnemyExecCountDownActiveSkillBaseController::NotifyFinishedEnemyPositionManagerAdd();
    if (!kindRecord) return;
    // Must precede the timer below, which is built with the delayExecTime read here.
    SetSkillInfoParameter();
    if (!CheckActiveSkillInfoInData(kHealSkillId)) return;
    const XmasTreeInterruptedData r = *kindRecord;
    kindRecord.reset();
    // A gauge outside its range is the file's fault: it is clamped and logged.
    if (r.gauge < 0 || r.gauge > MaxGaugeValue) Engine::Debug::LogError(fmt::format("XmasTree: resumed gauge {} is out of range", r.gauge));
    gaugeValue = std::clamp(r.gauge, 0, MaxGaugeValue);
    ShowGauge(gaugeValue);
    isReadyExecActiveSkill = r.isReadyExecActiveSkill;
    isImmediateExecutionSkill = r.isImmediateExecutionSkill;
    if (isReadyExecActiveSkill) {
        delayTimer.emplace(delayExecTime, false, 0.0f);
        // Runs the new timer forward by the recorded time: a delay of 3 seconds with 1.2 recorded
        // leaves 1.8. A negative time counts as 0.
        delayTimer->Update(std::max(r.time, 0.0f));
    }
}

std::string Tree::DigestState() const {
    // pendingGaugeValue is left out: it is set only on the sending client, so the text would
    // differ between clients with equal gauges.
    return EnemyExecCountDownActiveSkillBaseController::DigestState() +
           fmt::format("|tree!{},{},{}", gaugeValue, isReadyExecActiveSkill ? 1 : 0, isImmediateExecutionSkill ? 1 : 0);
}

}  // namespace Ovani::Battle
