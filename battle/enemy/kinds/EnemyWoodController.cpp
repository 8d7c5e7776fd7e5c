#include "battle/enemy/kinds/EnemyWoodController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyPlainKinds.h"
#include "battle/enemy/kinds/EnemyWoodNutsController.h"
#include "battle/enemy/kinds/SimpleKindBody.h"
#include "battle/enemy/kinds/KindGameStates.h"
#include "data/master/EnemyRecords.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace Body = SimpleKindBody;
using Wood = EnemyWoodController;

Wood::Clips::Clips()
    : wait(Body::MotionHash(kModel, "wait")),
      attack(Body::MotionHash(kModel, "attack")),
      attack02(Body::MotionHash(kModel, "attack_02")),
      damage(Body::MotionHash(kModel, "damage")),
      dead(Body::MotionHash(kModel, "dead")),
      deadFinish(Body::MotionHash(kModel, "dead_finish")),
      move(Body::MotionHash(kModel, "move")),
      activeSkill(Body::MotionHash(kModel, "skill")),
      appear(Body::MotionHash(kModel, "appear")),
      turnSkill(Body::MotionHash(kModel, "skill_02")) {}

const Wood::Clips& Wood::clips() {
    static const Clips kClips;
    return kClips;
}

Engine::SceneObject* Wood::BuildTemplate(Engine::Scene& scene) {
    // The rustle ("skill") is the clip whose end sends the boss back to waiting.
    Engine::SceneObject* o = Body::Build(scene, "EnemyWoodBoss", kModel,
                                         {Body::kAppear, Body::kDamage, Body::kDead, Body::kMove, Body::kWait, Body::kAttack,
                                          {"attack_02", 1.0f, false}, {"dead_finish", 0.5f, false}, {"skill", 1.5f, false},
                                          {"skill_02", 1.0f, false}});
    Body::AddKind<Wood>(o);
    return o;
}

Wood::EnemyWoodController() {
    // The model's three nut slots: left, top and right of the crown.
    NutsSlotList = {{Engine::Vector3(-1.0f, 2.0f, 0.0f), nullptr},
                    {Engine::Vector3(0.0f, 2.6f, 0.0f), nullptr},
                    {Engine::Vector3(1.0f, 2.0f, 0.0f), nullptr}};
}

// ----- set-up

void Wood::Start() {
    EnemyExecActiveSkillBaseController::Start();
    // A formation's boss may stand on the field without an appearance of its own: it sets up
    // from its rows now, and waits from the first play on.
    SetParameter();
    SetSkillInfoParameter();
    EnemyManager* enemies = Enemies();
    if (!enemies || !hooks_.empty()) return;
    hooks_.Add(*enemies, &EnemyManager::OnGameStateInitPlay, {this, &Wood::NotifyGameStateInitPlay});
    hooks_.Add(*enemies, &EnemyManager::OnGameStateInitUnionVorchPerformance, {this, &Wood::NotifyUnionVorchStart});
    hooks_.Add(*enemies, &EnemyManager::OnGameStateExitUnionVorchPerformance, {this, &Wood::NotifyUnionVorchEnd});
}

void Wood::NotifyGameStateInitPlay() {
    if (IsState(ObjectState::Invalid)) Wait();
}

void Wood::AppearWaitingNuts() {
    for (const auto& child : childObjectLists) {
        auto* nut = dynamic_cast<EnemyWoodNutsController*>(child.get());
        if (nut && nut->IsState(ObjectState::Invalid)) nut->Appear();
    }
}

void Wood::OnDestroy() {
    hooks_.RemoveAll(*this);
    DestroyFieldEffects();
    EnemyExecActiveSkillBaseController::OnDestroy();
}

void Wood::SetParameter() {
    throwNutsCount = 0;
    dropHPRate = 0.0f;
    quotientCount = 0;
    createPoisonEffectCount = 0;
    changeAlpha = false;
    effectNowAlpha = 0.0f;
    DestroyFieldEffects();
    auto* manager = sceneObject() ? sceneObject()->world().Find<Network::Ports::IEffectManager>() : nullptr;
    if (manager) {
        const Engine::Vector3 side(effectDistance, 0.0f, 0.0f);
        for (const Engine::Vector3& at : {createFieldPosition, createFieldPosition + side, createFieldPosition - side}) {
            if (auto* e = manager->Create(kPoisonFieldEffect, at, Engine::Vector3(), Engine::Vector3(1.0f, 1.0f, 1.0f), "TransparentFX")) {
                effects.push_back(e);
            }
        }
    }
    ShowFieldAlpha(0.0f);
}

void Wood::SetSkillInfoParameter() {
    if (!activeAttackInfos) return;
    for (const Table::EnemyActiveAttackInfo& info : *activeAttackInfos) {
        const Master::EnemyTurnSkill* skill = ChargeBoss::TurnSkill(info.EnemySkillTableID, "EnemyWoodController");
        if (skill && skill->EnemySkillId == static_cast<uint32_t>(kDropNutsSkill)) {
            dropHPRate = static_cast<float>(skill->Param1) / 1000.0f / 100.0f;
        }
    }
}

void Wood::InitAppear() {
    EnemyExecActiveSkillBaseController::InitAppear();
    Body::Play(*this, clips().appear);
    SetParameter();
    SetSkillInfoParameter();
    AppearWaitingNuts();
}

// ----- drops

bool Wood::CheckDropNutsHP() {
    const IBattleDirector* director = DirectorIfAlive();
    if (life <= 0 || !director || !director->isPlay()) return false;
    // A rate of 0 or below has no steps: dividing by it would give an infinite or undefined
    // step count (its conversion to int is undefined).
    if (!(dropHPRate > 0.0f) || maxlife <= 0) return false;
    const float steps = static_cast<float>(maxlife - life) / (dropHPRate * static_cast<float>(maxlife));
    const int32_t step = static_cast<int32_t>(steps);
    const int32_t previous = quotientCount;
    quotientCount = step;
    return step != previous;
}

void Wood::Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) {
    EnemyBaseController::Damage(damage, force, isChangeDamage && !IsState(ObjectState::Event), isChangeDead);
    if (CheckDropNutsHP()) ActuateActiveSkill(kDropNutsSkill);
}

void Wood::Wait() {
    if (IsState(ObjectState::RandaDamage) && CheckDropNutsHP()) {
        ActuateActiveSkill(kDropNutsSkill);
        return;
    }
    EnemyExecActiveSkillBaseController::Wait();
}

void Wood::DropNuts(int32_t dropCount, const std::vector<int32_t>& target) {
    // A draw below none drops none: added to a drop still due it would take nuts away, and a count
    // below none is one the room refuses, so its sender would ask for nothing while every client
    // waited for the nuts.
    dropCount = std::max(dropCount, 0);
    const auto added = [](int32_t a, int32_t b) {
        return static_cast<int32_t>(std::min<int64_t>(int64_t{a} + b, std::numeric_limits<int32_t>::max()));
    };
    targetDropNutsGroupIndices = target;
    // Who asks for these nuts is fixed here, as the drop's skill message is run: only the client
    // that sent it holds the turn as it runs it. Asked when the nuts come in, on this client's own
    // clock, a client whose rustle runs behind could have been given the turn meanwhile.
    const bool sends = sceneObject() && AppNetworkManager::Of(sceneObject()->world()).IsMyTurn();
    if (IsState(ObjectState::Event)) {
        dropNutsCount = added(dropNutsCount, dropCount);
        if (sends) sentDropNutsCount = added(sentDropNutsCount, dropCount);
        return;
    }
    EnemyManager* enemies = Enemies();
    if (!enemies) return;
    for (int32_t group : target) {
        for (EnemyBaseController* e : enemies->Lists()) {
            if (e->groupIndex != group || e->rootIndex != 0 || e->IsDown()) continue;
            if (e->objectID != EnemyEmptyController::kObjectID || e->IsDisAppearState()) continue;
            dropNutsCount = dropCount;
            sentDropNutsCount = sends ? dropCount : 0;
            Event();
            return;
        }
    }
}

void Wood::InitEvent() {
    Body::Play(*this, clips().activeSkill);
    PlayOneShotPan(kRustleSound, 1.0f);
    appearNutsTimer = 0.0f;
    ++rustleCount;
}

void Wood::UpdateEvent(float deltaTime) {
    appearNutsTimer += deltaTime;
    if (appearNutsTimer >= appearNutsTime) AppearNuts();
    // The rustle's clip decides when the boss stands again.
    if (!Body::IsPlaying(*this)) Wait();
}

void Wood::ExitEvent() {
    // A rustle cut short before its nuts were due brings them in at once. Its sender asks for them
    // now, so every client's hold on the enemies' turn ends at that elimination in the room's
    // order; left unasked, the others could not tell whether the sender's rustle, on its own
    // clock, had reached them before it was cut.
    if (sceneObject() && life > 0 && !IsEnemyFlags(EnemyFlags::DisAppeared)) AppearNuts();
}

void Wood::AppearNuts() {
    if (dropNutsCount == 0) return;
    // Each drop's nuts are asked for once for the room, by the client that sent the drop; every
    // client brings them in from the room's elimination.
    if (sentDropNutsCount != 0) {
        EnemyEliminationMultiParam p;
        p.targetGroupIndices = targetDropNutsGroupIndices;
        p.isAfterRemove = false;
        p.isReviveEffect = false;
        p.eliminationCount = sentDropNutsCount;
        AppNetworkManager::Of(sceneObject()->world()).EliminationMultiEnemyGroup(p);
        ++dropRequests;
    }
    dropNutsCount = 0;
    sentDropNutsCount = 0;
}

// ----- the thrown nuts

void Wood::DeckThrowNutsCount() {
    --throwNutsCount;
    if (throwNutsCount <= 0) turnSkillMarks.Clear(TurnSkillMark::WoodDropNuts);
}

void Wood::SetNuts(EnemyWoodNutsController* nut) {
    for (SlotData& slot : NutsSlotList) {
        if (slot.nuts) continue;
        slot.nuts = nut;
        if (auto* t = nut->transformCache(); t && transformCache()) t->set_position(position() + slot.LocatorObject);
        return;
    }
}

// ----- the poison field

bool Wood::InUnionVorch() const {
    const IBattleDirector* director = DirectorIfAlive();
    return director && director->CurrentGameState() == KindGameStates::UnionVorchPerformance;
}

void Wood::ShowFieldAlpha(float alpha) { shownFieldAlpha = alpha; }

void Wood::StartFade(float endAlpha, float startTime) {
    effectStartAlpha = effectNowAlpha;
    effectEndAlpha = endAlpha;
    changeAlpha = true;
    changeAlphaTime = startTime;
}

void Wood::CreatePoisonEffect() {
    // The restart takes both its start alpha and its elapsed time from the current alpha, so a
    // fade turned round midway jumps; kept as the field has always looked.
    if (createPoisonEffectCount == 0) StartFade(kPoisonFieldAlpha, effectNowAlpha / kPoisonFieldAlpha * effectAlphaTimer);
    ++createPoisonEffectCount;
}

void Wood::DestroyPoisonEffect() {
    // A nut stops only a poisoning it counted here; the count never goes below none.
    if (createPoisonEffectCount <= 0) return;
    --createPoisonEffectCount;
    if (createPoisonEffectCount == 0) StartFade(0.0f, (1.0f - effectNowAlpha) * effectAlphaTimer);
}

void Wood::DestroyFieldEffects() {
    auto* manager = sceneObject() ? sceneObject()->world().Find<Network::Ports::IEffectManager>() : nullptr;
    for (auto* e : effects) {
        if (manager) manager->Destroy(e, true, false);
    }
    effects.clear();
}

void Wood::UpdateObject(float deltaTime) {
    EnemyExecActiveSkillBaseController::UpdateObject(deltaTime);
    // Nuts linked while it had no state come on once it has one.
    if (!IsState(ObjectState::Invalid)) AppearWaitingNuts();
    if (changeAlpha) {
        changeAlphaTime += deltaTime;
        const float rate = effectAlphaTimer > 0.0f ? changeAlphaTime / effectAlphaTimer : 1.0f;
        effectNowAlpha = effectStartAlpha + rate * (effectEndAlpha - effectStartAlpha);
        if (!InUnionVorch()) ShowFieldAlpha(effectNowAlpha);
        if (rate >= 1.0f) changeAlpha = false;
    }
    for (const SlotData& slot : NutsSlotList) {
        if (!slot.nuts || slot.nuts->IsDown() || slot.nuts->IsState(ObjectState::Event)) continue;
        if (auto* t = slot.nuts->transformCache()) t->set_position(position() + slot.LocatorObject);
    }
}

// ----- states

void Wood::InitWait() {
    EnemyExecActiveSkillBaseController::InitWait();
    Body::Play(*this, clips().wait, blendTime);
}

void Wood::InitMove() {
    EnemyExecActiveSkillBaseController::InitMove();
    Body::Play(*this, clips().move);
}

void Wood::InitDamage() {
    EnemyExecActiveSkillBaseController::InitDamage();
    if (IsState(ObjectState::Damage)) Body::Play(*this, clips().damage, blendTime);
}

void Wood::InitAttack() {
    EnemyExecActiveSkillBaseController::InitAttack();
    Body::Play(*this, clips().turnSkill);
}

void Wood::InitTurnAttack() {
    if (!IsDeckHPAttack()) {
        turnAttackTime = 1.5f;
        EnemyExecActiveSkillBaseController::InitTurnAttack();
        return;
    }
    EnemyExecActiveSkillBaseController::InitTurnAttack();
    Body::Play(*this, IsStrongAttack() ? clips().attack02 : clips().attack);
}

void Wood::InitDead() {
    EnemyExecActiveSkillBaseController::InitDead();
    Body::Play(*this, clips().dead, blendTime);
    for (SlotData& slot : NutsSlotList) {
        if (slot.nuts) slot.nuts->Disappear(false);
        slot.nuts = nullptr;
    }
}

void Wood::InitDisAppear() {
    EnemyExecActiveSkillBaseController::InitDisAppear();
    ShowFieldAlpha(0.0f);
}

// ----- the digest and the suspend record

std::string Wood::DigestState() const {
    // The drop steps, the counts and the thrown nuts come from the skills and the hits alike on
    // every client; the field's fade runs on each client's clock, so it stays out, and so does
    // the count of nuts still to bring in while the rustle runs (it falls to none at a moment of
    // each client's own rustle; what the drop brought shows in the groups and the nuts).
    return EnemyExecActiveSkillBaseController::DigestState() +
           fmt::format("|wood!{},{},{},{}", quotientCount, createPoisonEffectCount, throwNutsCount,
                       IsState(ObjectState::Event) ? 0 : dropNutsCount);
}

ObjectState Wood::BarrierState() const {
    const ObjectState state = EnemyExecActiveSkillBaseController::BarrierState();
    return state == ObjectState::Event ? ObjectState::Wait : state;
}

void Wood::FillKindRecord(WoodBossInterruptedData& record) {
    record.quotientCount = quotientCount;
    record.createPoisonEffectCount = createPoisonEffectCount;
}

void Wood::SetInterruptedData() {
    EnemyExecActiveSkillBaseController::SetInterruptedData();
    SetParameter();
    if (!kindRecord) return;
    quotientCount = kindRecord->quotientCount;
    if (kindRecord->createPoisonEffectCount != 0) {
        createPoisonEffectCount = kindRecord->createPoisonEffectCount;
        effectNowAlpha = kPoisonFieldAlpha;
        ShowFieldAlpha(kPoisonFieldAlpha);
    }
}

void Wood::NotifyFinishedEnemyPositionManagerAdd() {
    EnemyExecActiveSkillBaseController::NotifyFinishedEnemyPositionManagerAdd();
    SetSkillInfoParameter();
}

}  // namespace Ovani::Battle
