/*
 * Runs the head of a stack whose bodies are its child objects, listed from the top down, so the
 * first body is just under the head and the last is the target. A dying body calls HitReaction,
 * which lowers what stands above, and then RemoveBody, which unlinks it. Once no body is left the
 * head itself can be hit. SetReappear starts a restack: it fixes the counts, enters the Reappear
 * state, and the state ends when enough bodies are linked. The stack's first make-up is kept in
 * childParamData for the suspend record.
 */
#include "battle/enemy/EnemyDarumaHeadBaseController.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

#include "battle/enemy/EnemyDarumaBodyBaseController.h"
#include "battle/enemy/EnemyKindRecords.h"
#include "battle/field/ObjectManager.h"
#include "battle/ports/LifeGaugePorts.h"
#include "engine/core/Debug.h"
#include "engine/scene/RememberedCast.h"
#include "net/room/AppNetworkManager.h"
#include "battle/field/InterruptedRecordsJson.h"

namespace Ovani::Battle {

// The lists are on recycled storage: the head asks for its bodies at many of its steps.
Engine::RecycledFrames::Vector<EnemyBaseController*> EnemyDarumaHeadBaseController::Bodies() const {
    Engine::RecycledFrames::Vector<EnemyBaseController*> bodies;
    Bodies(bodies);
    return bodies;
}

void EnemyDarumaHeadBaseController::Bodies(Engine::RecycledFrames::Vector<EnemyBaseController*>& out) const {
    // UpdateObject and UpdateWait pass a buffer that still holds the bodies of an earlier call.
    out.clear();
    for (const auto& child : childObjectLists) {
        // Children that are not enemies are left out, so an index into this list need not match
        // one into childObjectLists.
        if (auto* enemy = Engine::ComponentCast<EnemyBaseController>(child.get())) out.push_back(enemy);
    }
}

void EnemyDarumaHeadBaseController::Initialize() {
    WithKindRecord::Initialize();
    kindRecord.reset();
    reappearCount = reappearCompletedCount = 0;
    // Must be emptied for a new life of the head, as RecordStack does nothing while it holds
    // entries.
    childParamData.clear();
    entryChildNextPosition = Engine::Vector3();
}

void EnemyDarumaHeadBaseController::ExitAppear() {
    EnemyExecCountDownActiveSkillBaseController::ExitAppear();
    RecordStack();
}

// The first filled record stands, so bodies lost later remain in it and both ExitAppear and
// UpdateObject may call this. With no bodies linked it stays empty and a later call can still fill
// it.
void EnemyDarumaHeadBaseController::RecordStack() {
    if (!childParamData.empty()) return;
    for (EnemyBaseController* body : Bodies()) {
        if (childParamData.size() >= kMaxBodies) break;
        DarumaBodyCreateParam param;
        param.objectId = static_cast<int32_t>(body->objectID);
        param.childParameter = {body->enemyParameterTableID, body->level, body->levelAtk};
        childParamData.push_back(param);
    }
}

void EnemyDarumaHeadBaseController::UpdateObject(float deltaTime) {
    EnemyExecCountDownActiveSkillBaseController::UpdateObject(deltaTime);
    // The buffer is moved out of the member to reuse its storage while the list being walked stays
    // local; it has to be moved back at the end.
    auto bodies = std::move(bodiesScratch_);
    Bodies(bodies);
    // A formation's stack may stand without an appearance of its own: it is recorded once whole.
    if (childParamData.empty() && defaultChildObjectNum > 0 && static_cast<int32_t>(bodies.size()) == defaultChildObjectNum) RecordStack();
    if (!bodies.empty()) {
        isHit = false;
        SetObjectBaseFlags(Flag(ObjectBaseFlags::Attack));
        // All are switched off before the lowest is switched on, so the target follows the list as
        // it changes. While the lowest is down but still linked, no body here is made hittable.
        for (EnemyBaseController* body : bodies) body->isHit = false;
        // Only the lowest body takes the balls.
        if (!bodies.back()->IsDown()) bodies.back()->isHit = true;
    } else if (!IsState(ObjectState::Dead) && !IsState(ObjectState::DisAppear) && !IsState(ObjectState::Reappear) &&
               !IsState(ObjectState::Appear)) {
        // In the four states excluded above, the hit and attack flags stay as they were.
        isHit = true;
        ClearObjectBaseFlags(Flag(ObjectBaseFlags::Attack));
    }
    bodiesScratch_ = std::move(bodies);
}

void EnemyDarumaHeadBaseController::UpdateWait(float deltaTime) {
    EnemyExecCountDownActiveSkillBaseController::UpdateWait(deltaTime);
    auto bodies = std::move(bodiesScratch_);
    Bodies(bodies);
    if (!bodies.empty()) {
        // Zero means that no resting height has been taken yet. It is read only when neither the
        // head nor the first body is under gravity, since a height read in mid-fall would stick: a
        // first body at 4 with an offset of 2 gives 6.
        if (groundHeight == 0.0f && !isGravity && !bodies.front()->isGravity) {
            groundHeight = bodies.front()->position().y + childOffsetPosition.y;
        }
    } else if (groundHeight != 0.0f) {
        // Returning to zero also keeps this branch from restarting the wait motion at every
        // update.
        groundHeight = 0.0f;
        isGravity = true;
        PlayWaitMotion();
    }
    bodiesScratch_ = std::move(bodies);
}

// A body's InitDead calls this before RemoveBody, so the dying body is still in the list and its
// height can be handed up. The argument is not used: everything above the last body drops one
// place.
void EnemyDarumaHeadBaseController::HitReaction(EnemyBaseController* /*enemy*/) {
    const auto bodies = Bodies();
    if (bodies.empty()) {
        groundHeight = 0.0f;
        isGravity = true;
        PlayWaitMotion();
        invincibleTimer = InvincibleTime;
        return;
    }
    isGravity = true;
    groundHeight = bodies.front()->groundHeight;
    invincibleTimer = InvincibleTime;
    speed = Engine::Vector3(0.0f, 1.0f / 12.0f, 0.0f);
    // Runs from the top down so each body reads the height below before that one is overwritten.
    // With the head at 6 and bodies at 4, 2, 0, the head takes 4, the first 2 and the second 0;
    // the last keeps its own.
    for (size_t i = 0; i + 1 < bodies.size(); ++i) {
        bodies[i]->isGravity = true;
        bodies[i]->groundHeight = bodies[i + 1]->groundHeight;
        bodies[i]->speed = Engine::Vector3(0.0f, 1.0f / 12.0f, 0.0f);
        bodies[i]->invincibleTimer = InvincibleTime;
    }
}

std::vector<EnemyBaseController*> EnemyDarumaHeadBaseController::LiftBodiesForRestack() {
    std::vector<EnemyBaseController*> lifted;
    // Without a scene object there is no room: no event is raised, but the bodies are still listed
    // and returned.
    AppNetworkManager* room = sceneObject() ? &AppNetworkManager::Of(sceneObject()->world()) : nullptr;
    // Every client runs the restack from the room's turn action, but a body is lifted by its
    // reappear event alone, which the turn player's client raises once for all (the new bodies
    // are its creations too). A host that is not the turn player raising it as well would lift
    // each body twice, the second time at its own moment in the room's order.
    const bool raises = room && room->IsMyTurn();
    for (ObjectBaseController* child : ChildObjectArray()) {
        auto* body = dynamic_cast<EnemyBaseController*>(child);
        if (!body) {
            Engine::Debug::LogWarning("child null");
            continue;
        }
        // The rise leaves room underneath for the new bodies: with two to come and an offset of 2,
        // a body at 0 is sent to 4.
        if (raises) room->ReappearChild(body->guid(), body->position().y + childOffsetPosition.y * static_cast<float>(reappearCount));
        // Ends as the place of the last body in the list; if there are none, it keeps the head's
        // position set by Reappear.
        entryChildNextPosition = body->position();
        lifted.push_back(body);
    }
    return lifted;
}

void EnemyDarumaHeadBaseController::RemoveBody(EnemyBaseController& enemy) {
    const auto& children = childObjectLists;
    // A body can come here twice, from InitDead and again from InitDisAppear; the second time it
    // is no longer a child and only the gauges are refreshed.
    const bool isChild = std::any_of(children.begin(), children.end(), [&](const auto& c) { return c.get() == &enemy; });
    if (isChild) RemoveChild(&enemy);
    // The last body gone, the head waits grounded, whatever height it rested at.
    if (isChild && Bodies().empty() && !IsState(ObjectState::Dead) && !IsState(ObjectState::DisAppear)) PlayWaitMotion();
    UpdateLifeGaugeVisible();
}

void EnemyDarumaHeadBaseController::UpdateLifeGaugeVisible() {
    const auto bodies = Bodies();
    if (lifeGaugeItemController && !IsEnemyFlags(EnemyFlags::HpGuageHideBoss)) {
        // The head's gauge shows only once the stack is gone and life has been lost; a head
        // flagged HpGuageHideBoss is not touched here.
        lifeGaugeItemController->SetVisible(bodies.empty() && life < maxlife);
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
        // A down body is passed over because Wait would take it out of its dying state. If it is
        // still last in the list, no other body is shown as the last.
        if (bodies[i]->IsDown()) continue;
        bodies[i]->Wait();
        if (auto* body = dynamic_cast<EnemyDarumaBodyBaseController*>(bodies[i])) body->UpdateLifeGaugeVisible(i + 1 == bodies.size());
    }
}

// Higher objects come first and nulls go to the end. Two nulls compare as equal, which keeps this
// the strict ordering that stable_sort requires.
bool EnemyDarumaHeadBaseController::CompareChildObject(const ObjectBaseController* x, const ObjectBaseController* y) {
    if (!x || !y) return x != nullptr && y == nullptr;
    return x->position().y > y->position().y;
}

void EnemyDarumaHeadBaseController::SortBodies() {
    std::stable_sort(childObjectLists.begin(), childObjectLists.end(),
                     [](const auto& a, const auto& b) { return CompareChildObject(a.get(), b.get()); });
}

// ----- the restack

void EnemyDarumaHeadBaseController::SetReappear(int32_t count) {
    const int32_t current = static_cast<int32_t>(Bodies().size());
    // With a full stack of 5, 3 standing and 4 asked for, the count becomes 2 and the completed
    // total 5.
    if (count + current > defaultChildObjectNum) count = defaultChildObjectNum - current;
    if (count < 1) {
        // No Reappear state follows, so ExitReappear will not run to clear the mark; it is cleared
        // here instead.
        turnSkillMarks.Clear(TurnSkillMark::DarumaBodyRevive);
        return;
    }
    // Both counts are set before the state changes, because InitReappear reads the first and
    // CheckExitReappear the second.
    reappearCount = count;
    reappearCompletedCount = count + current;
    Reappear();
}

void EnemyDarumaHeadBaseController::Reappear() {
    stateMachine.SetState(ObjectState::Reappear);
    entryChildNextPosition = position();
}

void EnemyDarumaHeadBaseController::InitReappear() {
    // The height the head will rest at above the enlarged stack: from 6, with two new bodies and
    // an offset of 2, it is 10.
    groundHeight = position().y + childOffsetPosition.y * static_cast<float>(reappearCount);
    EnemyExecCountDownActiveSkillBaseController::InitReappear();
}

bool EnemyDarumaHeadBaseController::CheckExitReappear() const {
    // The base's own condition is not enough: the head also waits until the old and new bodies
    // together reach the total fixed by SetReappear.
    return EnemyExecCountDownActiveSkillBaseController::CheckExitReappear() &&
           static_cast<int32_t>(Bodies().size()) >= reappearCompletedCount;
}

void EnemyDarumaHeadBaseController::ExitReappear() {
    EnemyExecCountDownActiveSkillBaseController::ExitReappear();
    turnSkillMarks.Clear(TurnSkillMark::DarumaBodyRevive);
    // The lowest body may now be a new one, so the gauge has to move to it.
    UpdateLifeGaugeVisible();
}

// During a restack the last flag is passed on as false whatever the caller gave; the other
// arguments go through unchanged.
void EnemyDarumaHeadBaseController::OnTurnAttack(int32_t index, bool isDeckHPAttack, bool isStrongAttack, bool isTurnAttackChenge) {
    EnemyExecCountDownActiveSkillBaseController::OnTurnAttack(index, isDeckHPAttack, isStrongAttack,
                                                              isTurnAttackChenge && !IsState(ObjectState::Reappear));
}

// ----- the suspend record

void EnemyDarumaHeadBaseController::FillKindRecord(DarumaHeadBaseInterruptedData& record) {
    record.groundHeight = groundHeight;
    record.childParamData.assign(childParamData.begin(), childParamData.end());
}

bool EnemyDarumaHeadBaseController::KeepsKindRecord(DarumaHeadBaseInterruptedData& record) {
    // An overlong list is cut to the limit RecordStack also keeps, and the rest of the record is
    // still accepted.
    if (record.childParamData.size() > kMaxBodies) record.childParamData.resize(kMaxBodies);
    return true;
}

void EnemyDarumaHeadBaseController::SetInterruptedData() {
    EnemyExecCountDownActiveSkillBaseController::SetInterruptedData();
    if (!kindRecord) return;
    groundHeight = kindRecord->groundHeight;
    // Once restored with entries, this keeps RecordStack from replacing the original stack with
    // the bodies that happen to be left.
    childParamData.assign(kindRecord->childParamData.begin(), kindRecord->childParamData.end());
}

void EnemyDarumaHeadBaseController::NotifyFinishedEnemyPositionManagerAdd() {
    EnemyExecCountDownActiveSkillBaseController::NotifyFinishedEnemyPositionManagerAdd();
    // The code that uses the first and last body relies on height order, so the children are
    // sorted before the motion is chosen.
    SortBodies();
    if (IsState(ObjectState::Wait)) PlayWaitMotion();
}

// Adds the linked and recorded body counts to the base's digest: two left of five recorded reads
// d2/5.
std::string EnemyDarumaHeadBaseController::DigestState() const {
    // Its resting height is taken on each client's own clock as it waits: it stays out.
    return EnemyExecCountDownActiveSkillBaseController::DigestState() + fmt::format("d{}/{}", Bodies().size(), childParamData.size());
}

}  // namespace Ovani::Battle
