/*
 * Runs a present box that charges the tree it is paired with at set intervals. On the turn
 * player's client UpdateObject advances chargeTimer and asks for the charge skill when it runs
 * out. ExecActiveSkillResetParam then raises recastChargeSkill, which holds the timer until
 * TryExecHealSkill resets it and lowers the mark. The tree is remembered by its guid and looked up
 * at each use, so a fallen one counts as none. Without the timer, which SetSkillInfoParameter
 * builds from the skill's rows, the box does not charge.
 */
#include "battle/enemy/kinds/EnemyXmasPresentBoxController.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/TwoMotionSequencer.h"
#include "battle/enemy/kinds/ChargeBossParts.h"
#include "battle/enemy/kinds/EnemyClipTemplate.h"
#include "battle/enemy/kinds/KindAssets.h"
#include "battle/enemy/kinds/EnemyXmasTreeController.h"
#include "battle/enemy/kinds/XmasSkillRecords.h"
#include "battle/field/InterruptedRecordsJson.h"
#include "data/master/EnemyRecords.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/Debug.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace {

using Box = EnemyXmasPresentBoxController;
using Tree = EnemyXmasTreeController;

// Both templates come from here and differ only in the part name that selects their clips.
Engine::SceneObject* BuildBox(Engine::Scene& scene, const char* part) {
    Engine::SceneObject* o = EnemyKindTemplates::Build<Box>(scene, "EnemyXmasPresentBox",
                                          KindAssets::Clips(part, {{"_appear", 1.0f}, {"_wait", 1.0f, true}, {"_wait02", 1.0f, true},
                                                                   {"_move", 1.0f, true}, {"_attack", 1.0f}, {"_damage", 0.5f},
                                                                   {"_dead", 0.5f}, {"_skill", 1.0f}}),
                                          Engine::Vector3(1.0f, 1.0f, 1.0f));
    auto* box = o->GetComponent<Box>();
    // The enemy inside the box has a renderer and a material set of its own, which
    // InitAttributeMaterial fills apart from the box's.
    box->inBoxEnemyRenderer = EnemyBaseBody::AddPart(scene, o, "InBoxEnemy");
    box->inBoxEnemyMaterials = AttributeMaterials::Named("EnemyXmasInBox");
    return o;
}

}  // namespace

Engine::SceneObject* Box::BuildTemplate(Engine::Scene& scene) { return BuildBox(scene, "enm001004801"); }
Engine::SceneObject* Box::BuildHighTemplate(Engine::Scene& scene) { return BuildBox(scene, "enm001004901"); }

void Box::InitAttributeMaterial() {
    EnemyBaseController::InitAttributeMaterial();
    GiveMaterialCopy(inBoxEnemyRenderer.get(), GetInBoxEnemyAttributeMaterial());
}

// An objectID other than kObjectId falls to the second set of clips.
const char* Box::AnimObjectName() const { return objectID == static_cast<ObjectID>(kObjectId) ? "enm001004801" : "enm001004901"; }

// Both sets use the same suffixes, so callers name only the motion and objectID decides the model.
int32_t Box::Anim(const char* suffix) const { return clipHashes_.Get(AnimObjectName(), suffix); }

// Ties each kind of box to one kind of tree, so with both kinds on the field a box does not pair
// with the other's.
int32_t Box::PairingObjectID() const { return objectID == static_cast<ObjectID>(kObjectId) ? Tree::kObjectId : Tree::kHighObjectId; }

Tree* Box::PairingTree() const {
    if (pairingTree_ == Engine::Guid()) return nullptr;
    auto* tree = dynamic_cast<Tree*>(ChargeBoss::FindObject(*this, pairingTree_));
    // The guid is kept when its tree falls. As UpdateObject searches only while the guid is empty,
    // the box does not go looking for another tree on its own.
    return tree && tree->life != 0 && !tree->IsDown() ? tree : nullptr;
}

void Box::FindPairingTree() {
    // Emptied first, so a search that finds nothing leaves the box unpaired and UpdateObject tries
    // again.
    pairingTree_ = Engine::Guid();
    const EnemyManager* enemies = Enemies();
    if (!enemies) return;
    for (EnemyBaseController* enemy : enemies->Lists()) {
        // Asks for the same signs of life as PairingTree, so a tree chosen here is one that
        // PairingTree will return. The first match in the list wins.
        if (enemy && enemy->objectID == static_cast<ObjectID>(PairingObjectID()) && enemy->life != 0 && !enemy->IsDown() && dynamic_cast<Tree*>(enemy)) {
            pairingTree_ = enemy->guid();
            return;
        }
    }
}

Engine::Vector3 Box::GetChargeEffectPosition(float rate) const {
    const Engine::Vector3 p0 = StartChargeEffectPosition();
    const Tree* tree = PairingTree();
    // Without a tree the path ends where it began, and the ball only rises and comes back down.
    const Engine::Vector3 p2 = tree ? tree->EndChargeEffectRoot() : p0;
    Engine::Vector3 p1 = (p0 + p2) * 0.5f;
    // The height is measured from the tree's end, not from the midpoint. From (0, 0, 0) to (4, 2,
    // 0) with a height of 6 the control point is (2, 8, 0), and a rate of 0.5 gives (2, 4.5, 0).
    p1.y = p2.y + chargeEffectBallHeight;
    const float t = rate, u = 1.0f - rate;
    return p0 * (u * u) + p1 * (2.0f * u * t) + p2 * (t * t);
}

void Box::ChargeGauge(int32_t chargeValue) {
    if (Tree* tree = PairingTree()) {
        tree->ChageGauge(chargeValue);
    } else {
        Engine::Debug::LogWarning("XmasPresentBox: no tree to charge; the charge is dropped");
    }
}

void Box::ShowChargeLanding() {
    if (Tree* tree = PairingTree()) tree->ShowChargeArrival();
}

void Box::TryExecHealSkill() {
    if (Tree* tree = PairingTree()) tree->TryExecHealSkill();
    // Done with or without a tree: if the mark stayed up, UpdateObject would return early from
    // then on and the box would not charge again.
    if (chargeTimer) chargeTimer->Reset();
    recastChargeSkill = false;
}

void Box::SetSkillInfoParameter() {
    XmasSkillRecords::ForEach(*this, Tree::kChargeSkillId, [this](const Master::EnemyTurnSkill& row) {
        // Param1 is in thousandths of a second, so 15000 makes an interval of 15. Replacing the
        // timer throws away the time already counted, and with several rows the last one stands.
        chargeTimer.emplace(static_cast<float>(row.Param1) / 1000.0f, false, 0.0f);
    });
}

void Box::ExecActiveSkillResetParam() {
    EnemyExecCountDownActiveSkillBaseController::ExecActiveSkillResetParam();
    ChargeBoss::PlayFromStart(*this, Anim("_skill"), blendTime);
    // Raised when the skill runs, not when it is asked for, and it stops the interval while the
    // charge is under way.
    recastChargeSkill = true;
}

void Box::UpdateObject(float deltaTime) {
    EnemyExecCountDownActiveSkillBaseController::UpdateObject(deltaTime);
    if (!chargeTimer || recastChargeSkill || !IsUpdateActiveSkillExecTimer()) return;
    // Only the turn player's copy counts the interval, as it alone starts the charge: a watcher's
    // copy would count the other player's play as the room's events reach it, so that the first
    // charge after the turn passes came when the network's timing had it come.
    if (!sceneObject() || !AppNetworkManager::Of(sceneObject()->world()).IsMyTurn()) return;
    // A box placed before its tree looks again until it has one.
    if (pairingTree_ == Engine::Guid()) FindPairingTree();
    // The interval stands still while there is no living tree, and goes on from the same point
    // once there is one.
    if (!PairingTree()) return;
    chargeTimer->Update(deltaTime);
    // The timer is not reset here. That waits for TryExecHealSkill, at the end of the charge.
    if (chargeTimer->IsFinished()) ActuateActiveSkill(Tree::kChargeSkillId);
}

void Box::Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) {
    // The charge motion is not broken off by a hit.
    EnemyExecCountDownActiveSkillBaseController::Damage(damage, force, isChangeDamage && !IsPlayingSkillClip(),
                                                        isChangeDead);
}

bool Box::IsPlayingSkillClip() const {
    const Engine::SimpleAnimator* animator = simpleAnimator();
    // Stays true after the clip has run out, for as long as no other clip takes its place on layer
    // 0. UpdateWait and UpdateMove therefore ask IsPlaying as well.
    return animator && animator->AnimationNameHash(0) == Anim("_skill");
}

void Box::Start() {
    EnemyExecCountDownActiveSkillBaseController::Start();
    // One a formation placed without an appearance of its own reads its rows at its first frame.
    if (!isSetUp_) {
        isSetUp_ = true;
        SetSkillInfoParameter();
    }
    // A resumed box may already have its sequencer from SetInterruptedData, and that one is kept.
    if (!WaitMotionSequencer) {
        WaitMotionSequencer = TwoMotionSequencer::Make(this, Anim("_wait"), Anim("_wait02"), ObjectState::Wait, 0);
    }
}

void Box::OnDestroy() {
    // The sequencer was made with a pointer to this box, so it goes before the base is torn down.
    WaitMotionSequencer.reset();
    EnemyExecCountDownActiveSkillBaseController::OnDestroy();
}

void Box::InitAppear() {
    EnemyExecCountDownActiveSkillBaseController::InitAppear();
    // Tells Start that the rows have been read, so it does not build the timer anew.
    isSetUp_ = true;
    recastChargeSkill = false;
    SetSkillInfoParameter();
    ChargeBoss::PlayFromStart(*this, Anim("_appear"), blendTime);
}

void Box::ExitAppear() {
    EnemyExecCountDownActiveSkillBaseController::ExitAppear();
    // The tree may have come onto the field during the appearance, so the search waits until its
    // end.
    FindPairingTree();
}

void Box::NotifyFinishedCreateObject() { FindPairingTree(); }

void Box::InitWait() {
    EnemyExecCountDownActiveSkillBaseController::InitWait();
    if (WaitMotionSequencer) WaitMotionSequencer->Reset(true);
}

void Box::UpdateWait(float deltaTime) {
    EnemyExecCountDownActiveSkillBaseController::UpdateWait(deltaTime);
    // One look-up of the animator a frame serves both questions.
    const Engine::SimpleAnimator* animator = simpleAnimator();
    // The charge can play during the wait without a change of state, so InitWait does not run
    // again afterwards. Once the skill clip has run out, the two wait motions are started over
    // here, or the box would stay in its last pose.
    if (WaitMotionSequencer && animator && animator->AnimationNameHash(0) == Anim("_skill") && !animator->IsPlaying(0)) {
        WaitMotionSequencer->Reset(true);
    }
}

void Box::InitMove() {
    EnemyExecCountDownActiveSkillBaseController::InitMove();
    ChargeBoss::PlayFromStart(*this, Anim("_move"), blendTime);
}

void Box::UpdateMove(float deltaTime) {
    EnemyExecCountDownActiveSkillBaseController::UpdateMove(deltaTime);
    const Engine::SimpleAnimator* animator = simpleAnimator();
    // The same recovery for a box that charged while moving.
    if (animator && animator->AnimationNameHash(0) == Anim("_skill") && !animator->IsPlaying(0)) {
        ChargeBoss::PlayFromStart(*this, Anim("_move"), blendTime);
    }
}

void Box::InitTurnAttack() {
    EnemyExecCountDownActiveSkillBaseController::InitTurnAttack();
    // The attack clip is played only for a turn attack aimed at deck HP.
    if (isDeckHpAttack) ChargeBoss::PlayFromStart(*this, Anim("_attack"), blendTime);
}

void Box::InitDamage() {
    EnemyExecCountDownActiveSkillBaseController::InitDamage();
    ChargeBoss::PlayFromStart(*this, Anim("_damage"), blendTime);
}

void Box::InitDead() {
    EnemyExecCountDownActiveSkillBaseController::InitDead();
    ChargeBoss::PlayFromStart(*this, Anim("_dead"), blendTime);
}

void Box::FillKindRecord(XmasPresentBoxInterruptedData& record) {
    record.time = chargeTimer ? chargeTimer->Timer() : 0.0f;
    // A mark without a timer would mean nothing on resume, so it is saved as false.
    record.recast = chargeTimer ? recastChargeSkill : false;
}

void Box::SetInterruptedData() {
    EnemyExecCountDownActiveSkillBaseController::SetInterruptedData();
    // Only a starting value: the saved mark returns in NotifyFinishedEnemyPositionManagerAdd, once
    // the timer exists.
    recastChargeSkill = false;
    WaitMotionSequencer = TwoMotionSequencer::Make(this, Anim("_wait"), Anim("_wait02"), ObjectState::Wait, 0);
}

void Box::NotifyFinishedEnemyPositionManagerAdd() {
    EnemyExecCountDownActiveSkillBaseController::NotifyFinishedEnemyPositionManagerAdd();
    if (!kindRecord) return;
    // The rows come first, because they build the timer that the saved time is put into.
    SetSkillInfoParameter();
    const XmasPresentBoxInterruptedData r = *kindRecord;
    // Dropped after copying, so that a second notice does not put the old time back over a running
    // interval.
    kindRecord.reset();
    if (!chargeTimer) return;
    recastChargeSkill = r.recast;
    // The fresh timer starts at 0 and is moved on by the saved time, so a record of 4.2 resumes at
    // 4.2. A negative time counts as 0.
    chargeTimer->Update(std::max(r.time, 0.0f));
}

std::string Box::DigestState() const {
    // The charge's mark is set as its room event runs and cleared at its end on each client's own
    // clock: it stays out.
    return EnemyExecCountDownActiveSkillBaseController::DigestState() + fmt::format("|box!{}", PairingTree() ? 1 : 0);
}

}  // namespace Ovani::Battle
