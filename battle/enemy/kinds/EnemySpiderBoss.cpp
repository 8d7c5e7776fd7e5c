#include "battle/enemy/kinds/EnemySpiderBoss.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "battle/enemy/EnemyKindRecords.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyClipTemplate.h"
#include "battle/field/ObjectSetUp.h"
#include "battle/ports/EnemyBulletPorts.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/StagePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace {

using Boss = EnemySpiderBossController;
using Leg = EnemySpiderBossLegController;
using B = SpiderBossBits;
using LB = SpiderBossLegBits;

int32_t Hash(const char* name) { return Engine::SimpleAnimator::StringToHash(name); }

const Master::EnemyTurnSkill* TurnSkillRow(uint32_t id) {
    const auto* master = Master::MasterDataManager::Instance();
    const auto row = master ? master->GetEnemyTurnSkill(id) : nullptr;
    return row ? row.get() : nullptr;
}

std::string LocatorName(int32_t slot) { return fmt::format("LegLocator{}", slot); }

bool LayerPlaying(const EnemyBaseController& e, int32_t layer) {
    const Engine::SimpleAnimator* a = e.simpleAnimator();
    return a && a->IsPlaying(layer);
}

}  // namespace

// ============================================================== the boss

const int32_t Boss::anim_appear = Hash("anm_enm001002201_appear");
const int32_t Boss::anim_damage = Hash("anm_enm001002201_damage");
const int32_t Boss::anim_dead = Hash("anm_enm001002201_dead");
const int32_t Boss::anim_dead_finish = Hash("anm_enm001002201_dead_finish");
const int32_t Boss::anim_move = Hash("anm_enm001002201_move");
const int32_t Boss::anim_skill = Hash("anm_enm001002201_skill");
const int32_t Boss::anim_wait = Hash("anm_enm001002201_wait");
const int32_t Boss::anim_attack = Hash("anm_enm001002201_attack");
const int32_t Boss::anim_attack02 = Hash("anm_enm001002201_attack_02");

Engine::SceneObject* Boss::BuildTemplate(Engine::Scene& scene) {
    const std::string m = "anm_enm001002201_";
    Engine::SceneObject* o = EnemyKindTemplates::Build<Boss>(
        scene, "EnemySpiderBoss",
        {{m + "appear", 1.0f}, {m + "damage", 0.5f}, {m + "dead", 0.6f}, {m + "dead_finish", 0.5f}, {m + "move", 1.0f, true},
         {m + "skill", 1.0f, true}, {m + "wait", 1.0f, true}, {m + "attack", 1.0f}, {m + "attack_02", 1.2f}},
        Engine::Vector3(3.0f, 2.0f, 3.0f));
    AddLegBones(*o);
    return o;
}

void Boss::AddLegBones(Engine::SceneObject& body) {
    Engine::Scene* scene = body.scene();
    if (!scene) return;
    // The leg bones: the first half of the slots on the right (-x), the rest mirrored on the left,
    // front to back; a leg hangs from its bone turned 90 degrees about z.
    for (int32_t slot = 0; slot < kMaxLegCount; ++slot) {
        if (FindBone(body, LocatorName(slot))) continue;
        const int32_t row = slot % (kMaxLegCount / 2);
        const float side = slot < kMaxLegCount / 2 ? -1.0f : 1.0f;
        Engine::SceneObject* bone = scene->CreateObject(LocatorName(slot));
        bone->SetParent(&body, false);
        bone->transform()->set_localPosition(Engine::Vector3(side * 1.8f, 0.5f, 1.2f - 0.8f * static_cast<float>(row)));
        bone->transform()->set_localEulerAngles(Engine::Vector3(0.0f, side * (30.0f - 20.0f * static_cast<float>(row)), 90.0f));
    }
}

Engine::Transform* Boss::FindBone(const Engine::SceneObject& body, const std::string& name) {
    // A copy of the template may name its bones after the template's, with a suffix.
    for (size_t i = 0; i < body.childCount(); ++i) {
        Engine::SceneObject* bone = body.GetChild(i);
        if (bone && bone->name().rfind(name, 0) == 0) return bone->transform();
    }
    return nullptr;
}

Engine::Transform* Boss::GetLocator(int32_t groupIndex) const {
    const int32_t slot = groupIndex - this->groupIndex - 1;
    if (slot < 0 || slot >= MaxLegCount || !sceneObject()) return nullptr;
    return FindBone(*sceneObject(), LocatorName(slot));
}

bool Boss::IsRightLeg(int32_t groupIndex) const {
    const int32_t slot = groupIndex - this->groupIndex - 1;
    return slot >= 0 && slot < MaxLegCount / 2;
}

void Boss::AddLegList(Leg* leg) {
    if (spiderLegList && leg && std::find(spiderLegList->begin(), spiderLegList->end(), leg) == spiderLegList->end()) {
        spiderLegList->push_back(leg);
    }
}

void Boss::RemoveLegList(Leg* leg) {
    if (spiderLegList) std::erase(*spiderLegList, leg);
}

int32_t Boss::AttackBulletDamage() const {
    if (AttackRateDenominator == 0) return 0;
    // An attack of a few million times a rate in the thousands overflows 32 bits.
    const int64_t product = int64_t{TotalAttackPower()} * int64_t{AttackRateMolecule};
    const int64_t quotient = product / int64_t{AttackRateDenominator};
    return static_cast<int32_t>(std::clamp<int64_t>(quotient, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

Engine::Vector3 Boss::AttackLocatorPosition() const {
    const Engine::Vector3 local = LocatorAttack ? *LocatorAttack : Engine::Vector3(0.0f, 1.5f, 1.5f);
    return transformCache() ? transformCache()->TransformPoint(local) : position();
}

Engine::Vector3 Boss::ShooterEulerAngles() const { return transformCache() ? transformCache()->eulerAngles() : Engine::Vector3(); }

void Boss::Configure() {
    if (!activeAttackInfos) return;
    for (const auto& info : *activeAttackInfos) {
        const auto* skill = TurnSkillRow(info.EnemySkillTableID);
        if (!skill || static_cast<int32_t>(skill->EnemySkillId) != kAttackSkillId) continue;
        if (!spiderLegList) spiderLegList.emplace();
        activeSkillBuffTargetGroupIndices = info.TargetGroupIndices;
        activeTurnSkillTableID = info.EnemySkillTableID;
        spiderBossFlags.Set(B::CheckStart);
        activeSkillTime = static_cast<float>(skill->Param1) / 1000.0f;
        AttackRateMolecule = skill->Param2;
    }
}

void Boss::Start() {
    EnemyBaseController::Start();
    // A body made from the pool without its template's children gets its bones here.
    if (sceneObject()) AddLegBones(*sceneObject());
    // A formation enemy appears as it is made, before its rows are set: it reads them again here.
    Configure();
    if (EnemyManager* enemies = Enemies(); enemies && hooks_.empty()) {
        hooks_.Add(*enemies, &EnemyManager::OnGameStateInitPlay, {this, &Boss::NotifyGameStateInitPlay});
        hooks_.Add(*enemies, &EnemyManager::OnGameStateExitPlay, {this, &Boss::NotifyGameStateExitPlay});
        hooks_.Add(*enemies, &EnemyManager::OnGameStateInitEnemyAttack, {this, &Boss::NotifyGameStateInitEnemyAttack});
        hooks_.Add(*enemies, &EnemyManager::OnGameStateExitPlayerChange, {this, &Boss::NotifyGameStateExitPlayerChange});
    }
}

void Boss::OnDestroy() {
    hooks_.RemoveAll(*this);
    LetLegsGo();
    EnemyBaseController::OnDestroy();
}

void Boss::Release() {
    hooks_.RemoveAll(*this);
    LetLegsGo();
    EnemyBaseController::Release();
}

void Boss::LetLegsGo() {
    if (spiderLegList) {
        for (Leg* leg : *spiderLegList) {
            if (leg && leg->spiderBoss == this) leg->ForgetBoss();
        }
    }
    spiderLegList.reset();
}

void Boss::Initialize() {
    EnemyBaseController::Initialize();
    kindRecord.reset();
    spiderBossFlags = SpiderBossFlags{};
    eventType = EventType::None;
    activeSkillTime = 0.0f;
    activeSkillTimer.reset();
    AttackRateMolecule = AttackRateDenominator = 1000;
    activeTurnSkillTableID = 0;
    activeSkillBuffTargetGroupIndices.reset();
    spiderLegList.reset();
    chargeRate = 0.0f;
    disappearTimer.reset();
    activeSkillAnimeType = ActiveSkillAnimeType::None;
    MaxLegCount = kMaxLegCount;
    backupRotationAttack = targetRotationAttack = Engine::Quaternion::Euler(0.0f, 180.0f, 0.0f);
    rTimeAttack = rTimeUI = 0.0f;
    attackBullets = 0;
    chargeEndPending_ = false;
}

void Boss::InitAppear() {
    EnemyBaseController::InitAppear();
    Configure();
    PlayAnimation(anim_appear);
}

bool Boss::NoLegHoldsBoss() const {
    if (!spiderLegList) return true;
    return std::all_of(spiderLegList->begin(), spiderLegList->end(), [](const Leg* leg) {
        return !leg || leg->IsSeparateLegSkill() || leg->IsDisAppeared() || leg->life == 0 || leg->IsLifeZero();
    });
}

bool Boss::ArmsAgain() const {
    if (!spiderLegList) return false;
    const bool walked = std::any_of(spiderLegList->begin(), spiderLegList->end(), [](const Leg* leg) {
        return leg && !leg->IsDisAppeared() && leg->life > 0 && leg->IsSeparatedBody();
    });
    return walked && !NoLegHoldsBoss();
}

bool Boss::IsPlaying() const {
    const IBattleDirector* director = DirectorIfAlive();
    return director && director->isPlay();
}

void Boss::LateUpdateObject(float deltaTime) {
    EnemyBaseController::LateUpdateObject(deltaTime);
    if (!IsUseActiveSkillAttack()) return;
    if (IsSpiderBossFlags(B::CheckStart) && life > 0 && !IsDisAppeared() && !IsSpiderBossFlags(B::ActiveAttack) && eventType == EventType::None && spiderLegList) {
        SettingSpiderBossFlags(B::ActiveAttack, ArmsAgain());
    }
    if (IsSpiderBossFlags(B::ActiveSkillAttackCancelCheck)) {
        SettingSpiderBossFlags(B::ActiveSkillAttackCancel, NoLegHoldsBoss());
        if (IsSpiderBossFlags(B::ActiveSkillAttackCancel)) spiderBossFlags.Clear(B::ActiveSkillAttackCancelCheck);
    }
}

void Boss::NotifyGameStateExitPlay() {
    if (!AttendsToItsAttack() || life == 0 || !IsSpiderBossFlags(B::ActiveAttack) || eventType != EventType::None) return;
    eventType = EventType::Request;
    chargeRate = 0.0f;
    spiderBossFlags.Clear(B::ActiveSkillAttackCancel);
    spiderBossFlags.Set(B::ActiveSkillAttackCancelCheck);
    Event();
}

void Boss::NotifyGameStateInitPlay() {
    if (!AttendsToItsAttack() || activeSkillTime == 0.0f || life == 0 || !IsSpiderBossFlags(B::ActiveAttack) || eventType == EventType::None) return;
    Event();
}

void Boss::NotifyGameStateInitEnemyAttack() {
    if (!AttendsToItsAttack()) return;
    if (chargeEndPending_ && eventType == EventType::RotationWait) {
        // The turn player's charge came full as this client was still turning: it fired there.
        if (Engine::Transform* t = transformCache()) t->set_rotation(targetRotationAttack);
        rTimeAttack = 1.0f;
        spiderBossFlags.Clear(B::RotatingAttack);
        spiderBossFlags.Set(B::FrontAttack);
        StartCharge();
        return;
    }
    if (eventType != EventType::Charge || !IsSpiderBossFlags(B::ExiseActiveSkillAttackBullet)) return;
    spiderBossFlags.Clear(B::ActiveSkillAttackCancelCheck);
    spiderBossFlags.Set(B::ActiveSkillAttackCancel);
    spiderBossFlags.Set(B::ActiveSkillAttackForceCancel);
}

void Boss::NotifyGameStateExitPlayerChange() {
    if (!AttendsToItsAttack() || eventType != EventType::NextTurnWait || !IsSpiderBossFlags(B::NextTurnWait)) return;
    spiderBossFlags.Clear(B::NextTurnWait);
    Event();
}

bool Boss::HasLeft() const { return IsState(ObjectState::DisAppear) || IsDisAppeared(); }

bool Boss::AttendsToItsAttack() const { return IsUseActiveSkillAttack() && !HasLeft(); }

void Boss::SkillAttack(const EnemySpiderBossAttackParam& /*param*/) {
    // An answer that comes after the boss has left the field finds nothing to go on with.
    if (HasLeft()) return;
    if (!sceneObject() || !AppNetworkManager::Of(sceneObject()->world()).IsMultiplay()) {
        spiderBossFlags.Clear(B::RequestWait);
        return;
    }
    // Every client takes the answer as the asking client does, whatever step its own clock had
    // come to: one that skipped the turn to the front would start its charge earlier than the
    // others, and a charge full on one client as the turn ends but not on another would go on
    // there and be asked for again on the other.
    switch (eventType) {
        case EventType::None:
            // The answer came before this client's own play ended: it takes that end's set-up
            // now, and its own end then finds the ask under way.
            chargeRate = 0.0f;
            spiderBossFlags.Clear(B::ActiveSkillAttackCancel);
            spiderBossFlags.Set(B::ActiveSkillAttackCancelCheck);
            AwaitNextTurn();
            Event();
            break;
        case EventType::Request: AwaitNextTurn(); break;
        case EventType::Attack:
            // Its charge was full here but not on the asking client, which cancelled its own and
            // asked again: it ends its attack as that one did.
            EndAttackPose();
            spiderBossFlags.Clear(B::ActiveSkillAttackForceCancel);
            spiderBossFlags.Set(B::ActiveSkillAttackCancelCheck);
            AwaitNextTurn();
            break;
        case EventType::RequestWait: spiderBossFlags.Clear(B::RequestWait); break;
        default: break;
    }
}

bool Boss::IsMyTurn() const { return sceneObject() && AppNetworkManager::Of(sceneObject()->world()).IsMyTurn(); }

void Boss::SendStep(int32_t step) {
    if (!IsMyTurn()) return;
    AppNetworkManager::Of(sceneObject()->world()).StageKindStep(*this, step);
}

bool Boss::ApplyStep(int32_t step, const Engine::Vector3& /*position*/) {
    // Gone on this client as on every other: nothing is left to end.
    if (life == 0 || IsDown() || HasLeft()) return true;
    switch (step) {
        case kChargeFullStep:
            if (eventType == EventType::NextTurnWait || eventType == EventType::RotationWait) {
                chargeEndPending_ = true;
                return true;
            }
            if (eventType != EventType::Charge || IsSpiderBossFlags(B::ActiveSkillAttackCancel)) return false;
            EndCharge();
            return true;
        case kAttackEndStep:
            if (!IsSpiderBossFlags(B::ActiveAttack) || eventType == EventType::None) return false;
            // This client had not yet come to the cancel the turn player's did: a charge the legs
            // still hold was cancelled by the enemies' attack, and is asked for again.
            if (eventType == EventType::Charge && !IsSpiderBossFlags(B::ActiveSkillAttackCancel) && !NoLegHoldsBoss()) {
                spiderBossFlags.Set(B::ActiveSkillAttackForceCancel);
            }
            ActiveSkillAttackEventExit();
            return true;
        default: return false;
    }
}

void Boss::StartCharge() {
    spiderBossFlags.Set(B::ExiseActiveSkillAttackBullet);
    activeSkillAnimeType = ActiveSkillAnimeType::Attack;
    SetEnemyFlags(EnemyFlags::RandaNoDamageMotion);
    eventType = EventType::Charge;
    activeSkillTimer = TimeController(activeSkillTime, false, 0.0f);
    if (chargeEndPending_) EndCharge();
}

void Boss::EndCharge() {
    chargeEndPending_ = false;
    chargeRate = 1.0f;
    eventType = EventType::Attack;
    disappearTimer = TimeController(1.0f, false, 0.0f);
    activeSkillAnimeType = ActiveSkillAnimeType::ChargeLoop;
    StopActiveSkillRemainTimeEffect();
}

void Boss::AwaitNextTurn() {
    eventType = EventType::NextTurnWait;
    activeSkillAnimeType = ActiveSkillAnimeType::None;
    spiderBossFlags.Clear(B::RequestWait);
    spiderBossFlags.Set(B::ActiveAttack);
    spiderBossFlags.Set(B::NextTurnWait);
    if (Engine::Transform* t = transformCache()) backupRotationAttack = t->rotation();
    rTimeAttack = 0.0f;
    spiderBossFlags.Set(B::RotatingAttack);
}

void Boss::Wait() {
    if (IsDown()) return;
    isHit = true;
    if (!(IsSpiderBossFlags(B::ActiveAttack) && eventType != EventType::None)) {
        EnemyBaseController::Wait();
        return;
    }
    if (activeSkillAnimeType == ActiveSkillAnimeType::ChargeLoop && !IsEnemyFlags(EnemyFlags::RandaNoDamageMotion)) PlayAnimation(anim_skill);
    Event();
}

void Boss::Event() {
    if (IsDown()) return;
    EnemyBaseController::Event();
}

void Boss::InitEvent() {
    if (activeSkillAnimeType == ActiveSkillAnimeType::None) {
        if (Engine::SimpleAnimator* a = simpleAnimator(); a && a->IsExist(anim_wait)) a->Play(0, anim_wait, blendTime);
    }
}

void Boss::CreateAttackBullet() {
    if (!sceneObject()) return;
    auto* bullets = sceneObject()->world().Find<BattlePorts::IEnemyBullets>();
    if (!bullets) return;
    BulletCreateParam param(false, 0, 0, 0, 0.0f, true, std::string(), guid().ToString(), AttackBulletDamage(), 1.0f, 10.0f,
                            static_cast<int32_t>(attributeID), activeTurnSkillTableID, 0);
    bullets->CreateBulletBySkill(kAttackSkillId, 0, AttackLocatorPosition(), Engine::Vector3(), param);
    ++attackBullets;
}

void Boss::EndAttackPose() {
    ClearEnemyFlags(EnemyFlags::RandaNoDamageMotion);
    if (Engine::Transform* t = transformCache()) t->set_rotation(backupRotationAttack);
    rTimeAttack = 0.0f;
    chargeRate = 0.0f;
    spiderBossFlags.Clear(B::ActiveSkillAttackCancel);
    spiderBossFlags.Clear(B::ActiveSkillAttackCancelCheck);
    spiderBossFlags.Clear(B::FrontAttack);
}

void Boss::ActiveSkillAttackEventExit() {
    EndAttackPose();
    chargeEndPending_ = false;
    if (!IsSpiderBossFlags(B::ActiveSkillAttackForceCancel)) {
        eventType = EventType::None;
        spiderBossFlags.Clear(B::ActiveAttack);
        EnemyBaseController::Wait();
        return;
    }
    spiderBossFlags.Clear(B::ActiveSkillAttackForceCancel);
    // Asked for again, the attack still ends once no leg holds the boss.
    spiderBossFlags.Set(B::ActiveSkillAttackCancelCheck);
    eventType = EventType::Request;
}

void Boss::UpdateEvent(float deltaTime) {
    EnemyBaseController::UpdateEvent(deltaTime);
    if (!IsUseActiveSkillAttack() || !IsSpiderBossFlags(B::ActiveAttack)) return;
    if (IsSpiderBossFlags(B::ActiveSkillAttackCancel)) {
        // Once its bullet is gone the turn player's client ends the cancelled attack for all.
        if (!IsSpiderBossFlags(B::ExiseActiveSkillAttackBullet)) SendStep(kAttackEndStep);
        return;
    }
    Engine::Transform* t = transformCache();
    switch (eventType) {
        case EventType::Request:
            activeSkillAnimeType = ActiveSkillAnimeType::None;
            eventType = EventType::RequestWait;
            spiderBossFlags.Set(B::RequestWait);
            if (sceneObject()) {
                AppNetworkManager& room = AppNetworkManager::Of(sceneObject()->world());
                if (room.IsMyTurn()) {
                    EnemySpiderBossAttackParam param;
                    param.guid = guid();
                    param.skillTableID = activeTurnSkillTableID;
                    param.targetGroupIndices = activeSkillBuffTargetGroupIndices;
                    room.SpiderBossAttack(param);
                }
            }
            break;
        case EventType::RequestWait:
            if (!IsSpiderBossFlags(B::RequestWait)) AwaitNextTurn();
            break;
        case EventType::NextTurnWait:
            if (!IsSpiderBossFlags(B::NextTurnWait)) eventType = EventType::RotationWait;
            break;
        case EventType::RotationWait:
            if (isMovePaused) break;
            if (IsSpiderBossFlags(B::RotatingAttack)) {
                rTimeAttack += deltaTime * 5.0f;
                if (rTimeAttack > 1.0f) {
                    rTimeAttack = 1.0f;
                    spiderBossFlags.Clear(B::RotatingAttack);
                    UpdateActiveSkillRemainTimeGauge(activeSkillTime, 0.0f);
                }
                if (t) t->set_rotation(Engine::Quaternion::Slerp(backupRotationAttack, targetRotationAttack, rTimeAttack));
                spiderBossFlags.Set(B::FrontAttack);
            }
            if (IsSpiderBossFlags(B::RotatingAttack) || !IsPlaying()) break;
            if (IsMyTurn()) CreateAttackBullet();
            StartCharge();
            break;
        case EventType::Charge: {
            if (!activeSkillTimer || activeSkillTimer->IsFinish()) {
                // Only the turn player's client, while its play lasts, says the charge is full;
                // the others hold theirs short of full until its step comes, and a charge the
                // step has not ended as the enemies' attack begins is asked for again on all.
                if (IsPlaying()) SendStep(kChargeFullStep);
                break;
            }
            const IBattleDirector* director = DirectorIfAlive();
            if (!IsPlaying() || (director && director->isGetSkillItem()) || isMovePaused) break;
            if (!LayerPlaying(*this, 0)) activeSkillAnimeType = ActiveSkillAnimeType::ChargeLoop;
            chargeRate = std::min(activeSkillTimer->Update(deltaTime), kChargeShortOfFull);
            UpdateActiveSkillRemainTimeGauge(activeSkillTime, chargeRate * activeSkillTime);
            break;
        }
        case EventType::Attack:
            if (IsSpiderBossFlags(B::FrontAttack) && disappearTimer && disappearTimer->Timer() > disappearTimer->Time() - 0.25f) {
                rTimeAttack -= deltaTime * 5.0f;
                if (rTimeAttack < 0.0f) {
                    rTimeAttack = 0.0f;
                    spiderBossFlags.Clear(B::FrontAttack);
                }
                if (t) t->set_rotation(Engine::Quaternion::Slerp(targetRotationAttack, backupRotationAttack, 1.0f - rTimeAttack));
            }
            if (disappearTimer) disappearTimer->Update(deltaTime);
            // The attack ends on every client with the turn player's step.
            if (!disappearTimer || disappearTimer->IsFinish()) SendStep(kAttackEndStep);
            break;
        default: break;
    }
}

void Boss::Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) {
    EnemyBaseController::Damage(damage, force, isChangeDamage && !IsState(ObjectState::Event), isChangeDead);
}

void Boss::InitMove() {
    EnemyBaseController::InitMove();
    PlayAnimation(anim_move);
}

void Boss::InitWait() {
    EnemyBaseController::InitWait();
    if (Engine::SimpleAnimator* a = simpleAnimator(); a && a->IsExist(anim_wait)) a->Play(0, anim_wait, blendTime);
}

void Boss::InitDamage() {
    EnemyBaseController::InitDamage();
    if (Engine::SimpleAnimator* a = simpleAnimator(); a && a->IsExist(anim_damage)) a->Play(0, anim_damage, blendTime);
}

void Boss::InitDead() {
    EnemyBaseController::InitDead();
    if (Engine::SimpleAnimator* a = simpleAnimator(); a && a->IsExist(anim_dead)) a->Play(0, anim_dead, blendTime);
}

void Boss::InitTurnAttack() {
    turnAttackTime = IsDeckHPAttack() ? 2.0f : 5.0f;
    EnemyBaseController::InitTurnAttack();
    PlayAnimation(IsDeckHPAttack() ? (IsStrongAttack() ? anim_attack02 : anim_attack) : anim_skill);
}

void Boss::FillKindRecord(SpiderBossInterruptedData& r) {
    r.spiderBossFlags = spiderBossFlags.value;
    r.eventType = static_cast<int32_t>(eventType);
    r.activeSkillAnimeType = static_cast<int32_t>(activeSkillAnimeType);
    r.backupRotationAttack = backupRotationAttack;
    r.rTimeAttack = rTimeAttack;
    r.rTimeUI = rTimeUI;
    r.chargeRate = chargeRate;
    r.IsExistActiveSkillTime = activeSkillTimer.has_value();
    r.activeSkillTime = activeSkillTimer ? activeSkillTimer->Time() : 0.0f;
    r.activeSkillTimer = activeSkillTimer ? activeSkillTimer->Timer() : 0.0f;
    r.IsExistDisappearTime = disappearTimer.has_value();
    r.disappearTime = disappearTimer ? disappearTimer->Time() : 0.0f;
    r.disappearTimer = disappearTimer ? disappearTimer->Timer() : 0.0f;
}

void Boss::SetTimers(const SpiderBossInterruptedData& r) {
    activeSkillTimer.reset();
    disappearTimer.reset();
    if (r.IsExistActiveSkillTime) {
        activeSkillTimer = TimeController(r.activeSkillTime, false, 0.0f);
        activeSkillTimer->Update(r.activeSkillTimer);
    }
    if (r.IsExistDisappearTime) {
        disappearTimer = TimeController(r.disappearTime, false, 0.0f);
        disappearTimer->Update(r.disappearTimer);
    }
}

void Boss::SetInterruptedData() {
    EnemyBaseController::SetInterruptedData();
    if (!kindRecord) return;
    const SpiderBossInterruptedData& r = *kindRecord;
    // Values outside their ranges are the file's fault: the step is dropped, not trusted.
    spiderBossFlags.value = r.spiderBossFlags & 1023;
    eventType = r.eventType >= 0 && r.eventType <= 7 ? static_cast<EventType>(r.eventType) : EventType::None;
    activeSkillAnimeType = r.activeSkillAnimeType >= 0 && r.activeSkillAnimeType <= 3 ? static_cast<ActiveSkillAnimeType>(r.activeSkillAnimeType)
                                                                                     : ActiveSkillAnimeType::None;
    backupRotationAttack = r.backupRotationAttack;
    rTimeAttack = std::clamp(r.rTimeAttack, 0.0f, 1.0f);
    rTimeUI = r.rTimeUI;
    chargeRate = std::clamp(r.chargeRate, 0.0f, 1.0f);
    SetTimers(r);
}

void Boss::NotifyFinishedEnemyPositionManagerAdd() {
    EnemyBaseController::NotifyFinishedEnemyPositionManagerAdd();
    Configure();
    if (!IsUseActiveSkillAttack()) return;
    if (isResumeInEnemyAttack) {
        ActiveSkillAttackEventExit();
    } else if (eventType == EventType::Charge && sceneObject() && AppNetworkManager::Of(sceneObject()->world()).IsMyTurn()) {
        CreateAttackBullet();
    }
}

Boss::SharedAttack Boss::SharedView() const {
    // Only what every client holds alike. The ask for the charged attack goes out from the turn
    // player's client alone, as its play ends, and comes back to each client on its own clock: a
    // barrier just after the play's end may find it answered on one client and not yet on
    // another, so an ask still out counts as answered, as the answer leaves it. The turn player's
    // client ends the attack (fired, or cancelled as the enemies' attack began) on its own clock
    // and tells the others at once, and that end may come while a barrier is open there: an
    // attack whose end is decided counts as ended, as the end leaves it. The attack bullet is the
    // turn player's, and each client's copy of it leaves on that client's own clock: whether one
    // is still there is left out.
    // A boss that has left the field (its wave over) left with its attack wherever each client's
    // clock had it: it shows none.
    if (HasLeft()) {
        SharedAttack gone{SpiderBossFlags{}, EventType::None, ActiveSkillAnimeType::None, true};
        gone.flags.Setting(B::CheckStart, IsSpiderBossFlags(B::CheckStart));
        return gone;
    }
    SharedAttack v{spiderBossFlags, eventType, activeSkillAnimeType, false};
    SpiderBossFlags& f = v.flags;
    f.Clear(B::ExiseActiveSkillAttackBullet);
    // An attack that is over is armed again at the end of the frame while a leg that walked away
    // stands and another holds the boss; the turn player's word that ended it comes to each
    // client on its own clock, so a barrier may find that frame's end come on one and not yet on
    // another.
    if (IsUseActiveSkillAttack() && f.Is(B::CheckStart) && life > 0 && !f.Is(B::ActiveAttack) && v.step == EventType::None) {
        f.Setting(B::ActiveAttack, ArmsAgain());
    }
    // A boss watching its legs is called off at the end of the frame in which the last that held
    // it fell, which a barrier may find come on one client and not yet on another.
    if (f.Is(B::ActiveSkillAttackCancelCheck) && NoLegHoldsBoss()) {
        f.Set(B::ActiveSkillAttackCancel);
        f.Clear(B::ActiveSkillAttackCancelCheck);
    }
    const auto clearAttackPose = [&f] {
        for (B b : {B::ActiveSkillAttackCancel, B::ActiveSkillAttackCancelCheck, B::ActiveSkillAttackForceCancel, B::FrontAttack}) f.Clear(b);
    };
    if (v.step == EventType::Attack || (f.Is(B::ActiveSkillAttackCancel) && !f.Is(B::ActiveSkillAttackForceCancel))) {
        // Fired, or called off as the last leg that held the boss fell: it ends waiting, armed
        // again while a leg that walked away stands and another holds the boss.
        clearAttackPose();
        f.Setting(B::ActiveAttack, IsSpiderBossFlags(B::CheckStart) && ArmsAgain());
        v.step = EventType::None;
        v.ended = true;
        return v;
    }
    if (f.Is(B::ActiveSkillAttackCancel) && f.Is(B::ActiveSkillAttackForceCancel)) {
        // Not full as the enemies' attack began: it is asked for again, watching its legs.
        clearAttackPose();
        f.Set(B::ActiveSkillAttackCancelCheck);
        v.step = EventType::Request;
        v.ended = true;
    }
    if (v.step == EventType::Request || v.step == EventType::RequestWait) {
        f.Clear(B::RequestWait);
        f.Set(B::NextTurnWait);
        f.Set(B::RotatingAttack);
        v.step = EventType::NextTurnWait;
        v.anime = ActiveSkillAnimeType::None;
    }
    // The next player's turn has come: the boss turns at its next event update, which a barrier
    // on the turn's start may find run on one client and not yet on another.
    if (v.step == EventType::NextTurnWait && !f.Is(B::NextTurnWait)) v.step = EventType::RotationWait;
    return v;
}

ObjectState Boss::BarrierState() const {
    const ObjectState state = EnemyBaseController::BarrierState();
    // An attack that counts as ended without being asked for again ends waiting.
    const SharedAttack v = SharedView();
    return state == ObjectState::Event && v.ended && v.step == EventType::None ? ObjectState::Wait : state;
}

int32_t Boss::BarrierFlags() const {
    // An attack that counts as ended has let its damage motion go.
    return SharedView().ended ? enemyFlags & ~Bits(EnemyFlags::RandaNoDamageMotion) : enemyFlags;
}

std::string Boss::DigestState() const {
    const SharedAttack v = SharedView();
    // The legs that stand: a fallen one leaves the list as it leaves the field, in a frame of each
    // client's own.
    int32_t legs = -1;
    if (spiderLegList) {
        const auto stands = [](const Leg* leg) { return leg && leg->life > 0 && !leg->IsDisAppeared(); };
        legs = static_cast<int32_t>(std::count_if(spiderLegList->begin(), spiderLegList->end(), stands));
    }
    return EnemyBaseController::DigestState() +
           fmt::format("|spider:{} e{} a{} legs{}", v.flags.value, static_cast<int32_t>(v.step), static_cast<int32_t>(v.anime), legs);
}

// ============================================================== a leg

const int32_t Leg::anim_wait = Hash("anm_enm001002202_wait");
const int32_t Leg::anim_skill_fly = Hash("anm_enm001002202_fly");

Engine::SceneObject* Leg::BuildTemplate(Engine::Scene& scene) {
    return EnemyKindTemplates::Build<Leg>(scene, "EnemySpiderBossLeg",
                                          {{"anm_enm001002202_wait", 1.0f, true}, {"anm_enm001002202_fly", 1.0f}},
                                          Engine::Vector3(0.8f, 2.0f, 0.8f));
}

void Leg::Start() {
    EnemyExecActiveSkillBaseController::Start();
    // A formation leg stands on the field as soon as it is set up, without an appearance of its
    // own: it looks for its bone from its first frame (a resumed one has decided already).
    if (!kindRecord && !legLocatorTransform && !IsSeparatedBody() && life > 0) {
        IsAdjustLegPosAppear = true;
        legSearchFrames = legSearchWait = 0;
        legSearchGaveUp = false;
    }
    ReadLegSkill();
    if (EnemyManager* enemies = Enemies(); enemies && hooks_.empty()) {
        hooks_.Add(*enemies, &EnemyManager::OnGameStateInitEnemyActiveSkillTriggerSign, {this, &Leg::NotifyBuffSign});
    }
}

void Leg::ReadLegSkill() {
    // The turn attacks of a formation leg are set after its first frame: it reads them once they are.
    const auto& infos = turnAttack.TurnAttackInfos;
    if (legSkillRead_ || infos.empty()) return;
    legSkillRead_ = true;
    for (const auto& info : infos) {
        const auto* skill = info.Param ? TurnSkillRow(info.Param->EnemyTurnSkillTableID) : nullptr;
        if (skill && static_cast<int32_t>(skill->EnemySkillId) == kPlacementSkillId) spiderBossLegFlags.Set(LB::SeparateLegSkill);
    }
}

void Leg::OnDestroy() {
    hooks_.RemoveAll(*this);
    if (spiderBoss) spiderBoss->RemoveLegList(this);
    ForgetBoss();
    if (targetBuffEffectController && sceneObject()) {
        if (auto* effects = sceneObject()->world().Find<Network::Ports::IEffectManager>()) effects->Destroy(targetBuffEffectController, true, false);
    }
    targetBuffEffectController = nullptr;
    spiderBossLegFlags.Clear(LB::AddBuffEffect);
    EnemyExecActiveSkillBaseController::OnDestroy();
}

void Leg::Release() {
    hooks_.RemoveAll(*this);
    if (spiderBoss) spiderBoss->RemoveLegList(this);
    ForgetBoss();
    if (targetBuffEffectController) targetBuffEffectController->Stop();
    targetBuffEffectController = nullptr;
    EnemyExecActiveSkillBaseController::Release();
}

void Leg::ForgetBoss() {
    spiderBoss = nullptr;
    legLocatorTransform = nullptr;
    locatorPoses_.locator.Forget();
    locatorPoses_.legParent.Forget();
}

void Leg::Initialize() {
    EnemyExecActiveSkillBaseController::Initialize();
    kindRecord.reset();
    spiderBossLegFlags = SpiderBossLegFlags{};
    targetBuffEffectController = nullptr;
    ForgetBoss();
    regMoveRate = 0.0f;
    startWorldPos = targetWorldPos = Engine::Vector3();
    startRotation = targetRotation = Engine::Quaternion::identity();
    IsAdjustLegPosAppear = false;
    interruptedDataPos = Engine::Vector3();
    interruptedDataScale = Engine::Vector3(1.0f, 1.0f, 1.0f);
    interruptedDataRotation = Engine::Quaternion::identity();
    legSearchFrames = legSearchWait = 0;
    legSearchGaveUp = false;
    legSkillRead_ = false;
}

void Leg::Appear() {
    EnemyExecActiveSkillBaseController::Appear();
    IsAdjustLegPosAppear = true;
    legSearchFrames = legSearchWait = 0;
    legSearchGaveUp = false;
    spiderBossLegFlags.Clear(LB::SeparatingBody);
    spiderBossLegFlags.Clear(LB::SeparatedBody);
    spiderBossLegFlags.Clear(LB::AddSpiderweb);
    if (Engine::SimpleAnimator* a = simpleAnimator()) {
        if (a->IsPlaying(0)) a->Stop(0);
        if (a->IsPlaying(1)) a->Stop(1);
    }
}

void Leg::UpdateAppear(float deltaTime) {
    // It stands still until it has found its bone.
    if (IsAdjustLegPosAppear) return;
    EnemyExecActiveSkillBaseController::UpdateAppear(deltaTime);
}

void Leg::StepLegSearch() {
    // The search runs at the end of the frame, a frame later for each layer still playing.
    if (legSearchWait > 0) {
        --legSearchWait;
        return;
    }
    const int32_t wait = (LayerPlaying(*this, 0) ? 1 : 0) + (LayerPlaying(*this, 1) ? 1 : 0);
    if (wait > 0 && legSearchFrames == 0) {
        legSearchWait = wait - 1;
        ++legSearchFrames;
        return;
    }
    AdjustLegPositionAopear();
    if (!IsAdjustLegPosAppear) return;
    // A leg whose group has no slot on any boss would stay unhittable in Appear for ever and
    // stall a wave that needs it: after a while it stands where it is.
    if (++legSearchFrames >= kMaxLegSearchFrames) {
        Engine::Debug::LogError(fmt::format("Spider leg {} (group {}): no spider boss has a leg slot for it; it stays where it stands",
                                            guid().ToString(), groupIndex));
        IsAdjustLegPosAppear = false;
        legSearchGaveUp = true;
        if (IsState(ObjectState::Appear)) Wait();
    }
}

void Leg::AdjustLegPositionAopear() {
    if (!IsAdjustLegPosAppear) return;
    EnemyManager* enemies = Enemies();
    if (!enemies) return;
    for (ObjectBaseController* o : enemies->GetEnemiesByObjectID(ObjectID(Boss::kObjectId))) {
        auto* boss = dynamic_cast<Boss*>(o);
        if (!boss || boss->IsDisAppeared()) continue;
        Engine::Transform* locator = boss->GetLocator(groupIndex);
        if (!locator) continue;
        if (Engine::Transform* t = transformCache()) {
            t->set_position(Engine::Vector3());
            t->set_rotation(Engine::Quaternion::identity());
        }
        spiderBoss = boss;
        boss->AddLegList(this);
        legLocatorTransform = locator;
        AdjustLegPosition();
        if (boss->IsRightLeg(groupIndex)) {
            const Engine::Vector3 s = locator->localScale();
            if (Engine::Transform* t = transformCache()) t->set_localScale(Engine::Vector3(s.x, s.y, -1.0f));
        }
        IsAdjustLegPosAppear = false;
        return;
    }
}

void Leg::AdjustLegPosition() {
    if (Is(LB::SeparatingBody) || Is(LB::SeparatedBody) || !legLocatorTransform) return;
    Engine::Transform* t = transformCache();
    if (!t) return;
    // The bone's rotation turned back 90 degrees about its own z: the same as its Euler angles
    // with z - 90, without taking the angles apart each frame.
    static const Engine::Quaternion kHang = Engine::Quaternion::Euler(0.0f, 0.0f, -90.0f);
    LocatorPoseCache& c = locatorPoses_;
    Engine::Transform* parent = t->parent();
    const bool locatorSteady = c.locator.Unchanged(legLocatorTransform);
    if (!parent || c.locator.Holds(t)) {
        // A locator below the leg itself moves with it: that one is derived afresh.
        t->set_position(legLocatorTransform->position());
        t->set_rotation(legLocatorTransform->rotation() * kHang);
        c.locator.Forget();
        c.legParent.Forget();
    } else {
        if (!locatorSteady) {
            c.locatorAt = legLocatorTransform->position();
            c.locatorRotation = legLocatorTransform->rotation();
        }
        if (!c.legParent.Unchanged(parent)) {
            c.legParentInverse = Engine::Quaternion::Inverse(parent->rotation());
            c.legAt = c.locatorAt;
            c.legLocal = parent->InverseTransformPoint(c.locatorAt);
        } else if (!SameBits(c.locatorAt, c.legAt)) {
            c.legAt = c.locatorAt;
            c.legLocal = parent->InverseTransformPoint(c.locatorAt);
        }
        t->set_localPosition(c.legLocal);
        t->set_localRotation(c.legParentInverse * (c.locatorRotation * kHang));
    }
    // A right leg is its left one mirrored in z (the appearance resets the scale).
    if (spiderBoss && spiderBoss->IsRightLeg(groupIndex)) {
        const Engine::Vector3 s = legLocatorTransform->localScale();
        const Engine::Vector3 mirrored(s.x, s.y, -1.0f);
        if (t->localScale() != mirrored) t->set_localScale(mirrored);
    }
    if (targetBuffEffectController) targetBuffEffectController->SetPosition(Engine::Vector3(t->position().x, 0.0f, t->position().z));
}

void Leg::LateUpdateObject(float deltaTime) {
    EnemyExecActiveSkillBaseController::LateUpdateObject(deltaTime);
    ReadLegSkill();
    if (IsAdjustLegPosAppear && !IsDown()) StepLegSearch();
    if (!IsAdjustLegPosAppear && (IsState(ObjectState::Wait) || IsState(ObjectState::Appear) || IsState(ObjectState::Invalid))) {
        AdjustLegPosition();
    }
}

bool Leg::SpiderBuffAdd(const EnemySpiderBossAttackParam& /*param*/) {
    if (IsDown() || life == 0 || IsLifeZero()) return false;
    spiderBossLegFlags.Set(LB::AddBuffEffect);
    return true;
}

void Leg::NotifyBuffSign() {
    if (IsSeparateLegSkill() || life == 0 || IsDown() || !Is(LB::AddBuffEffect)) return;
    PlayOneShotPan(kBuffSound, 1.0f);
    if (!targetBuffEffectController && sceneObject()) {
        if (auto* effects = sceneObject()->world().Find<Network::Ports::IEffectManager>()) {
            const Engine::Vector3 s(targetMarkerScale, targetMarkerScale, targetMarkerScale);
            targetBuffEffectController = effects->Create(kBuffEffect, Engine::Vector3(), Engine::Vector3(), s, "TransparentFX");
        }
    }
    if (targetBuffEffectController) targetBuffEffectController->Play();
}

void Leg::BuffEffectStop() {
    if (targetBuffEffectController) targetBuffEffectController->Stop();
    spiderBossLegFlags.Clear(LB::AddBuffEffect);
}

void Leg::GotoPosition(const Engine::Vector3& targetPos) {
    turnSkillMarks.Set(TurnSkillMark::PlacementSpiderLeg);
    spiderBossLegFlags.Set(LB::SeparatingBody);
    startWorldPos = legLocatorTransform ? legLocatorTransform->position() : position();
    targetWorldPos = targetPos;
    const bool right = spiderBoss && spiderBoss->IsRightLeg(groupIndex);
    const Engine::Vector3 d = right ? startWorldPos - targetWorldPos : targetWorldPos - startWorldPos;
    const Engine::Vector3 flat(d.x, 0.0f, d.z);
    targetRotation = flat.sqrMagnitude() > 0.0f ? Engine::Quaternion::LookRotation(flat) : Engine::Quaternion::identity();
    startRotation = transformCache() ? transformCache()->rotation() : Engine::Quaternion::identity();
    regMoveRate = 0.0f;
    Event();
}

void Leg::Event() {
    if (IsDown()) return;
    EnemyExecActiveSkillBaseController::Event();
}

void Leg::InitEvent() {
    if (!Is(LB::SeparatingBody)) return;
    if (Engine::SimpleAnimator* a = simpleAnimator(); a && a->IsExist(anim_skill_fly)) {
        a->Play(0, anim_skill_fly, 0.0f);
        a->SetPlaySpeed(0, 1.5f);
    }
}

void Leg::UpdateEvent(float deltaTime) {
    if (!Is(LB::SeparatingBody)) return;
    Engine::Transform* t = transformCache();
    regMoveRate += deltaTime;
    if (regMoveRate > 1.0f) {
        regMoveRate = 1.0f;
        spiderBossLegFlags.Clear(LB::SeparatingBody);
        spiderBossLegFlags.Set(LB::SeparatedBody);
        if (t) {
            t->set_position(targetWorldPos);
            t->set_rotation(targetRotation);
        }
        turnSkillMarks.Clear(TurnSkillMark::PlacementSpiderLeg);
        Wait();
        return;
    }
    if (t) {
        t->set_position(startWorldPos + (targetWorldPos - startWorldPos) * regMoveRate);
        t->set_rotation(Engine::Quaternion::Slerp(startRotation, targetRotation, regMoveRate));
    }
}

void Leg::Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) {
    EnemyExecActiveSkillBaseController::Damage(damage, force, isChangeDamage && !IsState(ObjectState::Event), isChangeDead);
}

void Leg::InitDead() {
    BuffEffectStop();
    EnemyExecActiveSkillBaseController::InitDead();
}

void Leg::InitDisAppear() {
    if (spiderBoss) spiderBoss->RemoveLegList(this);
    if (Is(LB::SeparatedBody) || Is(LB::SeparatingBody)) {
        if (Engine::SimpleAnimator* a = simpleAnimator()) {
            a->Stop(0);
            a->Stop(1);
        }
    }
    spiderBoss = nullptr;
    legLocatorTransform = nullptr;
    spiderBossLegFlags.Clear(LB::SeparatingBody);
    spiderBossLegFlags.Clear(LB::SeparatedBody);
    spiderBossLegFlags.Clear(LB::AddSpiderweb);
    BuffEffectStop();
    EnemyExecActiveSkillBaseController::InitDisAppear();
}

void Leg::AddChild(ObjectBaseController* child) {
    EnemyExecActiveSkillBaseController::AddChild(child);
    if (!childObjectLists.empty()) spiderBossLegFlags.Set(LB::AddSpiderweb);
}

void Leg::FillKindRecord(SpiderBossLegInterruptedData& r) {
    r.spiderBossLegFlags = spiderBossLegFlags.value;
}

void Leg::SetInterruptedData() {
    EnemyExecActiveSkillBaseController::SetInterruptedData();
    if (!kindRecord) return;
    spiderBossLegFlags.value = kindRecord->spiderBossLegFlags & 31;
    if (Is(LB::SeparatedBody) && !IsDisAppeared()) {
        if (Engine::Transform* t = transformCache()) {
            interruptedDataPos = t->position();
            interruptedDataScale = t->localScale();
            interruptedDataRotation = t->rotation();
        }
        IsAdjustLegPosAppear = false;
    } else if (life > 0) {
        IsAdjustLegPosAppear = true;
        legSearchFrames = legSearchWait = 0;
    }
}

std::string Leg::DigestState() const {
    // The buff comes with the boss's answer to its ask, on each client's own clock, and only
    // shows its sign: it is left out.
    SpiderBossLegFlags flags = spiderBossLegFlags;
    flags.Clear(LB::AddBuffEffect);
    return EnemyExecActiveSkillBaseController::DigestState() +
           fmt::format("|leg:{} s{} b{}", flags.value, IsAdjustLegPosAppear ? 1 : 0, spiderBoss ? 1 : 0);
}

}  // namespace Ovani::Battle
