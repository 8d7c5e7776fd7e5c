/*
 * Drives a golem hand through appearing, waiting, being hit, sinking and being summoned again, and
 * restores it on resume. Dead and Revive both go through Event(EventState), which records the
 * sub-state that InitEvent and UpdateEvent then branch on. The summon ends in UpdateEvent, which
 * clears the boss's revive mark, shows the life gauge and returns the hand to its wait. On resume,
 * SetInterruptedData must restore eventState before ChangeInterruptedObjectState reads it.
 */
#include "battle/enemy/kinds/EnemyGolemHandController.h"

#include <fmt/format.h>

#include "battle/enemy/EnemyKindRecords.h"
#include "battle/enemy/kinds/EnemyClipTemplate.h"
#include "battle/enemy/kinds/EnemyGolemBossController.h"
#include "battle/enemy/kinds/KindAssets.h"
#include "battle/enemy/kinds/SimpleKindBody.h"
#include "battle/ports/LifeGaugePorts.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/Debug.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

namespace {

int32_t Hash(const char* name) { return Engine::SimpleAnimator::StringToHash(name); }
constexpr SoundID kSeCallHand = static_cast<SoundID>(50036);  // se_enemy_golem_call_hand

// `asset` a literal: the formatted clip list is kept under its address.
Engine::SceneObject* BuildHand(Engine::Scene& scene, const char* name, const char* asset) {
    Engine::SceneObject* o = EnemyKindTemplates::Build<EnemyGolemHandController>(
        scene, name, KindAssets::Clips(asset, {{"_appear", 1.0f}, {"_damage", 0.5f}, {"_dead", 0.8f}, {"_wait", 1.0f, true}}),
        Engine::Vector3(1.2f, 1.5f, 1.2f));
    // Its model, painted in its attribute's colour.
    o->GetComponent<EnemyGolemHandController>()->meshRenderer = EnemyBaseBody::AddPart(scene, o, "Model");
    return o;
}

}  // namespace

using Hand = EnemyGolemHandController;

// The asset numbers match the two templates below: 702 for the right hand, 703 for the left.
const int32_t Hand::anim_appear_right = Hash("anm_enm001002702_appear");
const int32_t Hand::anim_damage_right = Hash("anm_enm001002702_damage");
const int32_t Hand::anim_dead_right = Hash("anm_enm001002702_dead");
const int32_t Hand::anim_wait_right = Hash("anm_enm001002702_wait");
const int32_t Hand::anim_appear_left = Hash("anm_enm001002703_appear");
const int32_t Hand::anim_damage_left = Hash("anm_enm001002703_damage");
const int32_t Hand::anim_dead_left = Hash("anm_enm001002703_dead");
const int32_t Hand::anim_wait_left = Hash("anm_enm001002703_wait");

Engine::SceneObject* Hand::BuildRightTemplate(Engine::Scene& scene) {
    return BuildHand(scene, "EnemyGolemRightHand", "enm001002702");
}
Engine::SceneObject* Hand::BuildLeftTemplate(Engine::Scene& scene) {
    return BuildHand(scene, "EnemyGolemLeftHand", "enm001002703");
}

Hand::EnemyGolemHandController() = default;

// Null when there is no parent or it is not a golem boss, so callers test the result before using
// it.
EnemyGolemBossController* Hand::Boss() const { return dynamic_cast<EnemyGolemBossController*>(parentObject.get()); }

void Hand::SetHandFlags() {
    // Multi-hits stay on the hand, and a hand never counts as a living enemy of the wave.
    SetEnemyFlags(EnemyFlags::ChildOnlyRanda);
    SetObjectBaseFlags(Flag(ObjectBaseFlags::LifeZero));
}

void Hand::SetScale(float s) {
    if (Engine::Transform* t = transformCache()) t->set_localScale(Engine::Vector3(s, s, s));
}

void Hand::InitAppear() {
    EnemyBaseController::InitAppear();
    SetHandFlags();
    PlayAnimation(Anim_appear());
    // Recounted rather than incremented, so a hand that appears again is not counted twice.
    if (EnemyGolemBossController* boss = Boss()) boss->RecountHands();
}

void Hand::InitWait() {
    EnemyBaseController::InitWait();
    PlayAnimation(Anim_wait());
}

void Hand::InitDamage() {
    EnemyBaseController::InitDamage();
    // The base call may have moved the hand to another state, whose clip this one would then
    // replace.
    if (IsState(ObjectState::Damage)) PlayAnimation(Anim_damage());
}

// The base Dead is not called, so losing all life leads into the Event state instead of the
// ordinary death.
void Hand::Dead(int32_t /*damage*/, const Engine::Vector3& /*force*/) { Event(EventState::SummonWait); }

void Hand::Event(EventState state) {
    // Set before the state is entered, because InitEvent picks its branch from it.
    eventState = state;
    EnemyBaseController::Event();
}

bool Hand::Revive() {
    // InitEvent refills life as the summon starts, so a second call while the hand is still
    // appearing returns false and does not restart it.
    if (life > 0) return false;
    Event(EventState::SummonAction);
    return true;
}

void Hand::InitEvent() {
    EnemyBaseController::InitEvent();
    // Cleared on entry so that a hand dying again after a revival sinks again; left true,
    // UpdateEvent would skip the zero scale.
    isSunk_ = false;
    switch (eventState) {
        case EventState::SummonWait:
            isHit = false;
            ChangeNormalBall(true);
            PlayAnimation(Anim_dead());
            if (lifeGaugeItemController) lifeGaugeItemController->SetVisible(false);
            break;
        case EventState::SummonAction:
            life = maxlife;
            // Undoes the zero scale of the sink, without which the appear clip would play unseen.
            SetScale(1.0f);
            appearTimer.Reset(AppearTime);
            PlayAnimation(Anim_appear());
            PlayOneShotPan(kSeCallHand, 1.0f);
            break;
        case EventState::None:
            break;
    }
}

void Hand::UpdateEvent(float deltaTime) {
    switch (eventState) {
        case EventState::SummonWait:
            // It sinks once its dead clip has played out, and waits so for its revival.
            if (!isSunk_ && !SimpleKindBody::IsPlaying(*this)) {
                SetScale(0.0f);
                isSunk_ = true;
            }
            break;
        case EventState::SummonAction:
            appearTimer.Update(deltaTime);
            if (!appearTimer.finished) break;
            // The mark is cleared here rather than in Revive, so it lasts until this hand's appear
            // time has run out.
            if (EnemyGolemBossController* boss = Boss()) boss->turnSkillMarks.Clear(TurnSkillMark::ReviveGolemHand);
            if (lifeGaugeItemController) {
                lifeGaugeItemController->SetLife(life);
                lifeGaugeItemController->SetVisible(true);
            }
            // Back to None before the wait, so the digest and the resume record of a standing hand
            // carry no leftover summon.
            eventState = EventState::None;
            Wait();
            break;
        case EventState::None:
            EnemyBaseController::UpdateEvent(deltaTime);
            break;
    }
}

// A hand in slot 1 waiting for its revival adds "|hand1,1"; once it is being summoned, "|hand1,2".
std::string Hand::DigestState() const {
    // Not whether it has sunk yet: a dead hand sinks once its dead clip has played on this
    // client's own clock, which a client that heard the hit later reaches later, and the sink is
    // only its look (a dead hand takes no hit).
    return EnemyBaseController::DigestState() + fmt::format("|hand{},{}", childIndex, static_cast<int32_t>(eventState));
}

// ----- resume

void Hand::FillKindRecord(GolemHandInterruptedData& record) {
    record.handIndex = childIndex;
    // Saved as the enum's number, so renumbering EventState would change the meaning of existing
    // records.
    record.eventState = static_cast<int32_t>(eventState);
}

void Hand::SetInterruptedData() {
    EnemyBaseController::SetInterruptedData();
    SetHandFlags();
    if (kindRecord) {
        const int32_t e = kindRecord->eventState;
        // A state outside the three is the file's fault: the hand stands as a plain one.
        if (e >= 0 && e <= static_cast<int32_t>(EventState::SummonAction)) {
            eventState = static_cast<EventState>(e);
        } else {
            Engine::Debug::LogError(fmt::format("Golem hand {}: its suspend record's eventState {} is unknown", guid().ToString(), e));
            eventState = EventState::None;
        }
        childIndex = kindRecord->handIndex;
    }
    // Done with or without a kind record, and after the slot index is restored.
    if (EnemyGolemBossController* boss = Boss()) boss->RecountHands();
}

void Hand::ChangeInterruptedObjectState() {
    // Both conditions are needed: a hand saved in the middle of its summon is also in the Event
    // state, but takes the base path.
    const bool sunk = enemyInterruptedData && enemyInterruptedData->objectState == static_cast<int32_t>(ObjectState::Event) &&
                      eventState == EventState::SummonWait;
    if (!sunk) {
        EnemyBaseController::ChangeInterruptedObjectState();
        return;
    }
    EnemyBaseController::Event();
    // Sinks at once instead of waiting for the dead clip to end. The flag is set after the state
    // is entered because InitEvent clears it.
    SetScale(0.0f);
    isSunk_ = true;
}

}  // namespace Ovani::Battle
