/*
 * Runs a two-handed boss and its hands as separate enemies that act as one. The body counts the
 * life steps it has lost; SummonHand then starts a summon motion with sliding magic holes and
 * sends the room the formation groups that hold the missing hand. A hand finds its body through
 * SerchBody, passes its scaled damage on to it and charges its own attack in the Event state. When
 * a hand dies it asks the body to withdraw it: the body's Event state plays the motion and
 * DeadHand ends the hand. The isSummon and isHide flags tie this together, choosing the body's
 * clips and the order of withdrawals.
 */
#include "battle/enemy/kinds/EnemyMagus.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/EnemyPositionManager.h"
#include "battle/enemy/kinds/EnemyClipTemplate.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/StagePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace {

using Body = EnemyMagusController;
using Hand = EnemyMagusHandController;

constexpr const char* kMagusAsset = "enm001003901";
constexpr const char* kHighMagusAsset = "enm001004001";
constexpr float kMergeHideWindow = 0.1f;

// An enemy without an animator counts as having finished its motion, so the states that wait for a
// clip to end still move on instead of hanging.
bool IsMotionPlaying(const EnemyBaseController& e) {
    Engine::SimpleAnimator* a = e.simpleAnimator();
    return a && a->IsPlaying(0);
}

float MotionTime(const EnemyBaseController& e) {
    Engine::SimpleAnimator* a = e.simpleAnimator();
    return a ? a->CurrentTime(0) : 0.0f;
}

// The right side's offsets are the left side's with x negated: (2, 1, 0) becomes (-2, 1, 0).
Engine::Vector3 Mirror(Engine::Vector3 v) { return Engine::Vector3(-v.x, v.y, v.z); }

// Null while the enemy has no scene object or the world has no effect manager; callers must check
// before creating or destroying a hole.
Network::Ports::IEffectManager* EffectsOf(const EnemyBaseController& e) {
    return e.sceneObject() ? e.sceneObject()->world().Find<Network::Ports::IEffectManager>() : nullptr;
}

std::vector<EnemyKindTemplates::Clip> ClipsOf(const std::string& prefix, const std::vector<std::string>& suffixes) {
    std::vector<EnemyKindTemplates::Clip> clips;
    for (const std::string& s : suffixes) {
        // rfind with position 0 is a starts-with test, so "_wait_b" and "_move_l" loop as well as
        // a hand's plain "_wait". The charge's "_active02" is matched whole, and the other clips
        // play once, which lets the states end when their clip does.
        const bool loop = s.rfind("_wait", 0) == 0 || s.rfind("_move", 0) == 0 || s == "_active02";
        clips.push_back({prefix + s, 1.0f, loop});
    }
    return clips;
}

const std::vector<std::string>& HandSuffixes() {
    static const std::vector<std::string> s = {"_skil01", "_active01", "_active02", "_active03", "_damage", "_skil02", "_wait", "_dead"};
    return s;
}

}  // namespace

// ============================================================== clip names

void EnemyMagusAnimationNameHashData::SetObjectID(ObjectID objectID) {
    // An id that is neither of the two leaves ObjectName as it was.
    if (static_cast<int32_t>(objectID) == Body::kHighMagusId) ObjectName = kHighMagusAsset;
    if (static_cast<int32_t>(objectID) == Body::kMagusId) ObjectName = kMagusAsset;
}

int32_t EnemyMagusAnimationNameHashData::Hash(const std::string& suffix) const {
    return Engine::SimpleAnimator::StringToHash("anm_" + ObjectName + suffix);
}

// One letter for the hands that are out: b for both, r or l for one, e for none. The same letters
// end the clip names listed in AllSuffixes.
const char* EnemyMagusAnimationNameHashData::Side(bool r, bool l) { return r && l ? "b" : r ? "r" : l ? "l" : "e"; }

// The target is the summon type: 1 for the right hand, 2 for the left, 3 for both. The suffix
// reads from the hands out now to the hands out afterwards, so type 2 with the right hand out
// gives "_skil01_r_b" and with none out "_skil01_e_l". A result of 0 means no motion, and
// InitAttack then plays none.
int32_t EnemyMagusAnimationNameHashData::Anim_Skill01(bool r, bool l, int32_t target) const {
    switch (target) {
        case 3:
            if (r && l) return 0;
            return Hash(!r && !l ? "_skil01_e_b" : l ? "_skil01_l_b" : "_skil01_r_b");
        case 2: return Hash(r ? "_skil01_r_b" : "_skil01_e_l");
        case 1: return Hash(l ? "_skil01_l_b" : "_skil01_e_r");
        default: return 0;
    }
}

// Both body templates load their clips from this list, so a suffix that the hash functions can ask
// for has to be added here too. The loops add the five motions that exist in all four hand states.
std::vector<std::string> EnemyMagusAnimationNameHashData::AllSuffixes() {
    std::vector<std::string> out = {"_appear", "_dead", "_dead_finish", "_skil02_b_e", "_skil02_b_l", "_skil02_r_e", "_skil02_b_r",
                                    "_skil02_l_e", "_skil01_e_b", "_skil01_l_b", "_skil01_r_b", "_skil01_e_l", "_skil01_e_r"};
    for (const char* m : {"_wait_", "_move_", "_damage_", "_attack_", "_attack_02_"}) {
        for (const char* side : {"b", "r", "l", "e"}) out.push_back(std::string(m) + side);
    }
    return out;
}

// ============================================================== the body

Engine::SceneObject* Body::BuildTemplate(Engine::Scene& scene) {
    return EnemyKindTemplates::Build<Body>(scene, "EnemyMagus", ClipsOf(std::string("anm_") + kMagusAsset,
                                                                        EnemyMagusAnimationNameHashData::AllSuffixes()),
                                           Engine::Vector3(3.0f, 3.0f, 2.0f));
}

Engine::SceneObject* Body::BuildHighTemplate(Engine::Scene& scene) {
    return EnemyKindTemplates::Build<Body>(scene, "EnemyHighMagus", ClipsOf(std::string("anm_") + kHighMagusAsset,
                                                                            EnemyMagusAnimationNameHashData::AllSuffixes()),
                                           Engine::Vector3(3.0f, 3.0f, 2.0f));
}

Body::EnemyMagusController() = default;

// Any id other than kMagusId gets the high set's hands. These numbers are repeated in the hand's
// ParentObjectID and SetParameter; the three places must agree, or a hand will not find its body
// or its clips.
ObjectID Body::RightHandObjectID() const { return ObjectID(static_cast<int32_t>(objectID) == kMagusId ? 274 : 278); }
ObjectID Body::LeftHandObjectID() const { return ObjectID(static_cast<int32_t>(objectID) == kMagusId ? 273 : 277); }

void Body::Start() {
    EnemyBaseController::Start();
    // A formation enemy appears as it is made, before its rows are set: it reads them again here.
    if (quotientCount == 0 && !isSummonRightHand && !isSummonLeftHand) SetParameter();
    // The empty check keeps a second Start from registering CheckSummon twice.
    if (EnemyManager* enemies = Enemies(); enemies && hooks_.empty()) {
        hooks_.Add(*enemies, &EnemyManager::OnGameStateInitEnemyAttack, {this, &Body::CheckSummon});
    }
}

void Body::OnDestroy() {
    // The hook holds a pointer to this object, so it has to go before the object does.
    hooks_.RemoveAll(*this);
    if (Network::Ports::IEffectManager* effects = EffectsOf(*this)) {
        if (summonRightEffect) effects->Destroy(summonRightEffect, true, false);
        if (summonLeftEffect) effects->Destroy(summonLeftEffect, true, false);
    }
    summonRightEffect = summonLeftEffect = nullptr;
    EnemyBaseController::OnDestroy();
}

void Body::SetParameter() {
    // Param1 is in thousandths of a percent: 25000 gives 0.25, one step for each quarter of the
    // full life. Without a parameter row the rate is 0 and CheckSummon never asks for a hand.
    summonHPRate = Parameter ? static_cast<float>(Parameter->Param1) / 1000.0f / 100.0f : 0.0f;
    // This wipes what is known about the hands, which is why Start calls it only for a body with
    // no steps and no hands, and why NotifyFinishedCreateObject finds the hands again after a
    // resume.
    isSummonRightHand = isSummonLeftHand = false;
    animNameHashData.SetObjectID(objectID);
}

void Body::CheckSummon() {
    if (life == 0) {
        SummonCheckResult = false;
        return;
    }
    // A rate of 0 (no summon skill, or a Param1 of 0) is no step at all: the quotient would be
    // infinite, and truncating that to an int is undefined.
    const float stepLife = summonHPRate * static_cast<float>(maxlife);
    if (!(summonHPRate > 0.0f) || !(stepLife > 0.0f)) {
        SummonCheckResult = false;
        return;
    }
    // With maxlife 1000, life 400 and a rate of 0.25, stepLife is 250 and steps is 600 / 250 =
    // 2.4, which truncates to 2. The clamp keeps the value inside what an int can hold, and turns
    // life above the maximum into 0 steps.
    const float steps = static_cast<float>(maxlife - life) / stepLife;
    quotientBufferCount = static_cast<int32_t>(std::clamp(steps, 0.0f, 1.0e6f));
    // Any difference counts, not just a rise. The new count waits in the buffer until SummonHand
    // takes it over, so asking again before then gives the same answer.
    SummonCheckResult = quotientBufferCount != quotientCount;
}

// Type 1 asks for the right hand, 2 for the left and 3 for both. Each path that starts no motion
// has to clear the turn-skill mark itself; a summon that does start leaves that to ExitAttack.
void Body::SummonHand(int32_t type, const std::vector<int32_t>& targetGroupIndices) {
    // A type the master data should never hold still ends the turn skill, or the enemies' turn
    // would wait for it for ever.
    if (type < 1 || type > 3) {
        Engine::Debug::LogError(fmt::format("Magus {}: summon type {} is not 1..3; nothing is summoned", guid().ToString(), type));
        turnSkillMarks.Clear(TurnSkillMark::MagusSummonHand);
        return;
    }
    // The step is used up even when the hands asked for are already out, so the same loss of life
    // does not ask again on the next check.
    quotientCount = quotientBufferCount;
    const bool r = isSummonRightHand, l = isSummonLeftHand;
    // Nothing to do when the single allowed hand is out or when the hands asked for already are.
    // Past this point at most one hand is out, so a request for both narrows to the one that is
    // missing: with the right hand out, type 3 becomes 2.
    if ((maxSummonHandCount == 1 && (r || l)) || (type == 1 && r) || (type == 2 && l) || (type == 3 && r && l)) {
        turnSkillMarks.Clear(TurnSkillMark::MagusSummonHand);
        return;
    }
    if (type == 3 && r) type = 2;
    if (type == 3 && l) type = 1;
    // The attack has to come before EliminationEmpty: the motion is picked from the hands out now,
    // and EliminationEmpty already marks the new hand as out.
    Attack(type);
    ++summonsStarted;
    if (type != 2) EliminationEmpty(RightHandObjectID(), targetGroupIndices);
    if (type != 1) EliminationEmpty(LeftHandObjectID(), targetGroupIndices);
}

// Stores the type and clip first and then enters the attack through the overload without
// arguments; InitAttack and UpdateAttack read both back.
void Body::Attack(int32_t summonType) {
    targetType = summonType;
    summonMotion = animNameHashData.Anim_Skill01(isSummonRightHand, isSummonLeftHand, targetType);
    Attack();
}

// Collects the target groups whose formation holds the wanted hand and marks that hand as out. If
// no group qualifies the flag stays false, so a later step can try again.
void Body::EliminationEmpty(ObjectID handId, const std::vector<int32_t>& targetGroupIndices) {
    const bool right = IsRightHand(handId);
    if (right ? isSummonRightHand : isSummonLeftHand) return;
    std::vector<int32_t> candidates;
    const auto* port = sceneObject() ? sceneObject()->world().Find<Network::Ports::IEnemyPositionManager>() : nullptr;
    // The port does not offer the formation table here, so the concrete manager is needed; with
    // another implementation the list stays empty and the call ends in the log below.
    const auto* formations = dynamic_cast<const EnemyPositionManager*>(port);
    const auto* master = Master::MasterDataManager::Instance();
    if (formations && master) {
        // The target indices are places in the wave's formation table, where the groups stand in
        // the same order.
        const auto& groups = formations->GetEnemyPositionGroupList();
        for (int32_t g : targetGroupIndices) {
            // Indices outside the wave's table are skipped rather than trusted to fit.
            if (g < 0 || g >= static_cast<int32_t>(groups.size())) continue;
            const EnemyPositionGroup& group = *groups[static_cast<size_t>(g)];
            for (int32_t r = 0; r < group.FormationCount(); ++r) {
                const EnemyPositionGroup::Formation& formation = *group.Root(r);
                if (!formation.hasEnemy) continue;
                // A group is added once for each formation in it that holds the hand, so it can
                // stand in the list more than once.
                const auto row = master->GetEnemyParameter(formation.enemyParameterTableID);
                if (row && static_cast<int32_t>(row->EnemyTableId) == static_cast<int32_t>(handId)) candidates.push_back(g);
            }
        }
    }
    if (candidates.empty()) {
        Engine::Debug::LogError("召喚候補がいませんでした");
        return;
    }
    (right ? isSummonRightHand : isSummonLeftHand) = true;
    if (!sceneObject()) return;
    AppNetworkManager& room = AppNetworkManager::Of(sceneObject()->world());
    // Each client gets this far and sets its flag, but only the one whose turn it is sends the
    // request; otherwise the room would receive one from each client for the same hand.
    if (!room.IsMyTurn()) return;
    EnemyEliminationMultiParam param;
    param.targetGroupIndices = candidates;
    param.isAfterRemove = false;
    param.isReviveEffect = false;
    param.eliminationCount = 1;
    room.EliminationMultiEnemyGroup(param);
}

// Called from the hand's SerchBody, which completes the link in both directions. An id that is not
// a right hand's takes the left slot.
void Body::AddHand(Hand* hand) {
    if (!hand) return;
    (IsRightHand(hand->objectID) ? rightHand : leftHand) = hand;
}

// Entry point for a dying hand. It marks the hand as gone and due for hiding, then either starts
// the Event state, joins a hiding that has just begun, or leaves the hide flag for UpdateEvent to
// pick up when the current motion ends.
void Body::Event(Hand* hand) {
    if (!hand) return;
    if (IsLeftHand(hand->objectID)) {
        isSummonLeftHand = false;
        isHideLeftHand = true;
    } else {
        isSummonRightHand = false;
        isHideRightHand = true;
    }
    if (!IsState(ObjectState::Event)) {
        // A second hand lost before the hiding began is hidden with the first (InitEvent).
        if (isHideRequested_) return;
        // hideObjectID keeps the hand that asked first; a second loss before the state begins adds
        // only its hide flag.
        isHideRequested_ = true;
        hideObjectID = hand->objectID;
        Event();
        return;
    }
    // Two hands lost together (the second within a tenth of a second of the hiding motion's
    // start): one motion hides both.
    if (summonEffectChangeTime < kMergeHideWindow) {
        PlayAnimation(animNameHashData.Anim_AllHand_Hide());
        // With both flags down UpdateEvent finds no further hand to hide when this motion ends and
        // goes to Wait.
        isHideLeftHand = isHideRightHand = false;
        summonEffectChangeTime = 0.0f;
        for (Hand** h : {&rightHand, &leftHand}) {
            if (*h) (*h)->DeadHand(false);
            *h = nullptr;
        }
    }
}

void Body::RandaHandDamage(int32_t damage, bool isKill) {
    // A multi-hit through a hand leaves the body at 1 unless it is the killing one.
    if (!isKill && life - damage < 1) damage = std::max(life - 1, 0);
    // With life 100, a hit of 150 that does not kill is cut to 99 and leaves 1. At life 0 the cut
    // gives 0 rather than a negative hit.
    Damage(damage, Engine::Vector3(), true, true);
}

// While the body is hiding a hand, a hit still goes through but without the damage reaction, which
// would break off the withdrawal.
void Body::Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) {
    EnemyBaseController::Damage(damage, force, isChangeDamage && !IsState(ObjectState::Event), isChangeDead);
}

// A body in its summon attack is not pulled into the turn attack's state, so the summon can finish
// and release its mark in ExitAttack.
void Body::OnTurnAttack(int32_t index, bool isDeckHPAttack, bool isStrongAttack, bool isTurnAttackChenge) {
    EnemyBaseController::OnTurnAttack(index, isDeckHPAttack, isStrongAttack, isTurnAttackChenge && !IsState(ObjectState::Attack));
}

void Body::InitAppear() {
    AppearTime = 1.5f;
    EnemyBaseController::InitAppear();
    SetParameter();
    PlayAnimation(animNameHashData.Anim_appear());
}

void Body::InitWait() {
    EnemyBaseController::InitWait();
    // The clip is chosen from the hands that are out, as in the move, damage and attack states, so
    // the flags must be up to date before a state is entered.
    PlayAnimation(animNameHashData.Anim_Wait(isSummonRightHand, isSummonLeftHand));
}

void Body::InitMove() {
    EnemyBaseController::InitMove();
    PlayAnimation(animNameHashData.Anim_Move(isSummonRightHand, isSummonLeftHand));
}

void Body::InitDamage() {
    EnemyBaseController::InitDamage();
    PlayAnimation(animNameHashData.Anim_Damage(isSummonRightHand, isSummonLeftHand));
}

void Body::InitTurnAttack() {
    turnAttackTime = 1.5f;
    EnemyBaseController::InitTurnAttack();
    // Only an attack on the deck's HP has a motion of its own here; for other turn attacks the
    // base's start stands as it is.
    if (IsDeckHPAttack()) {
        PlayAnimation(IsStrongAttack() ? animNameHashData.Anim_Attack02(isSummonRightHand, isSummonLeftHand)
                                       : animNameHashData.Anim_Attack(isSummonRightHand, isSummonLeftHand));
    }
}

// Gives each hole a start and an end point. The start is the end plus the move offset, and the
// right side is the mirrored left side with an extra end offset. The points are fixed to the
// body's position at the time of the call, so they are computed anew for each summon.
void Body::ComputeHolePositions() {
    const Engine::Vector3 p = position();
    summonCreateEffectEndLeftPosition = p + createMagicHoleEffectLeftPosition;
    summonCreateEffectStartLeftPosition = summonCreateEffectEndLeftPosition + createMagicHoleEffectLeftOffsetMoveStartPosition;
    summonCreateEffectEndRightPosition = p + Mirror(createMagicHoleEffectLeftPosition + RightEndPositionOffset);
    summonCreateEffectStartRightPosition = summonCreateEffectEndRightPosition + Mirror(createMagicHoleEffectLeftOffsetMoveStartPosition);
}

void Body::InitAttack() {
    EnemyBaseController::InitAttack();
    if (summonMotion != 0) PlayAnimation(summonMotion);
    summonEffectChangeTime = 0.0f;
    isChangeEffect = false;
    ComputeHolePositions();
}

// Puts a hole at its start point and plays it. The effect is made on first use and then kept, so a
// later summon only moves it back and plays it again.
void Body::ShowHole(bool right) {
    Network::Ports::IEffectItem*& hole = right ? summonRightEffect : summonLeftEffect;
    const Engine::Vector3 start = right ? summonCreateEffectStartRightPosition : summonCreateEffectStartLeftPosition;
    if (!hole) {
        if (Network::Ports::IEffectManager* effects = EffectsOf(*this)) {
            hole = effects->Create(kHoleEffect, start, Engine::Vector3(0.0f, 0.0f, 90.0f), summonEffectSize, "TransparentFX");
        }
    } else {
        hole->SetPosition(start);
    }
    if (hole) hole->Play();
    (right ? isRightHoleShown : isLeftHoleShown) = true;
}

void Body::UpdateAttack(float deltaTime) {
    // The clip's end is the only way out of this state here.
    if (!IsMotionPlaying(*this)) {
        Wait();
        return;
    }
    EnemyBaseController::UpdateAttack(deltaTime);
    const float t = MotionTime(*this);
    // In the attack this field follows the clip's own time, while in the Event state it adds up
    // frame time. Both states set it to 0 on entry.
    summonEffectChangeTime = t;
    // isChangeEffect makes this happen once per summon, on the first frame at or past the timer,
    // even if a slow frame jumps over the exact moment.
    if (!isChangeEffect && t >= summonCreateEffectTimer) {
        isChangeEffect = true;
        if (targetType != 2) ShowHole(true);
        if (targetType != 1) ShowHole(false);
        PlayOneShotPan(kSummonSound, 1.0f);
    }
    if (!isChangeEffect) return;
    // The holes rest at their start until the move begins and at their end after it. If the move
    // ran from 1.0 to 2.0 seconds, a time of 1.5 would give k = 0.5, halfway.
    const float k = std::clamp((t - effectMoveStartTime) / (effectMoveEndTime - effectMoveStartTime), 0.0f, 1.0f);
    auto lerp = [k](Engine::Vector3 a, Engine::Vector3 b) { return a + (b - a) * k; };
    if (targetType != 2 && summonRightEffect) summonRightEffect->SetPosition(lerp(summonCreateEffectStartRightPosition, summonCreateEffectEndRightPosition));
    if (targetType != 1 && summonLeftEffect) summonLeftEffect->SetPosition(lerp(summonCreateEffectStartLeftPosition, summonCreateEffectEndLeftPosition));
}

// Releases the turn skill however the attack ended, and forgets the motion so that an attack
// entered without a new summon does not replay it.
void Body::ExitAttack() {
    EnemyBaseController::ExitAttack();
    summonMotion = 0;
    turnSkillMarks.Clear(TurnSkillMark::MagusSummonHand);
}

// The clip depends on whether the other hand is still out. The pointer is dropped right after
// DeadHand, so the body cannot end the same hand twice.
void Body::HideHand(bool right) {
    Hand*& hand = right ? rightHand : leftHand;
    PlayAnimation(right ? animNameHashData.Anim_RightHand_Hide(isSummonLeftHand) : animNameHashData.AnimLeftHand_Hide(isSummonRightHand));
    if (hand) hand->DeadHand(false);
    hand = nullptr;
}

void Body::InitEvent() {
    SetEnemyFlags(EnemyFlags::RandaNoDamageMotion);
    isHideRequested_ = false;
    // Both flags are up when the second hand was lost between the request and this state's start;
    // one clip then withdraws both. Otherwise the hide flag of the single hand stays up until a
    // follow-up or ExitEvent lowers it.
    if (isHideLeftHand && isHideRightHand) {
        PlayAnimation(animNameHashData.Anim_AllHand_Hide());
        isHideLeftHand = isHideRightHand = false;
        for (Hand** h : {&rightHand, &leftHand}) {
            if (*h) (*h)->DeadHand(false);
            *h = nullptr;
        }
    } else if (isHideLeftHand) {
        HideHand(false);
    } else if (isHideRightHand) {
        HideHand(true);
    }
    // Reset last, because Event reads this time to decide whether another lost hand can still join
    // the motion.
    summonEffectChangeTime = 0.0f;
    isChangeEffect = false;
    // The withdrawal is the body's active skill: play does not end the ball's turn under it.
    SetEnemyFlags(EnemyFlags::ProcessingActiveSkill);
}

void Body::UpdateEvent(float deltaTime) {
    summonEffectChangeTime += deltaTime;
    // The hole of the hand named by hideObjectID closes part of the way into the clip, once per
    // withdrawal.
    if (summonEffectChangeTime >= summonDeleteEffectTimer && !isChangeEffect) {
        isChangeEffect = true;
        if (IsLeftHand(hideObjectID)) {
            if (summonLeftEffect) summonLeftEffect->Stop();
            isLeftHoleShown = false;
        }
        if (IsRightHand(hideObjectID)) {
            if (summonRightEffect) summonRightEffect->Stop();
            isRightHoleShown = false;
        }
    }
    if (IsMotionPlaying(*this)) return;
    // A hand lost too late to join is hidden now with a motion of its own. If the left hand went
    // first and the right one 0.5 seconds later, the left clip plays out, then this branch starts
    // the right one.
    if (IsLeftHand(hideObjectID) && isHideRightHand) {
        // The finished hand's flag must go down here. If it stayed up, the end of the next clip
        // would find it and the two branches would take turns without end.
        isHideLeftHand = false;
        hideObjectID = RightHandObjectID();
        HideHand(true);
        summonEffectChangeTime = 0.0f;
        isChangeEffect = false;
    } else if (IsRightHand(hideObjectID) && isHideLeftHand) {
        isHideRightHand = false;
        hideObjectID = LeftHandObjectID();
        HideHand(false);
        summonEffectChangeTime = 0.0f;
        isChangeEffect = false;
    } else {
        Wait();
    }
}

// Lowers the flags that InitEvent raised and drops any leftover hide request, also when the state
// is left early, so nothing stale reaches the next withdrawal.
void Body::ExitEvent() {
    ClearEnemyFlags(EnemyFlags::ProcessingActiveSkill);
    isHideRequested_ = false;
    isHideLeftHand = isHideRightHand = false;
    ClearEnemyFlags(EnemyFlags::RandaNoDamageMotion);
}

// When the body itself dies, its hands go with it by the fast ending, without passing through the
// Event state.
void Body::InitDead() {
    EnemyBaseController::InitDead();
    PlayAnimation(animNameHashData.Anim_Dead());
    for (Hand** h : {&rightHand, &leftHand}) {
        if (*h) (*h)->DeadHand(true);
        *h = nullptr;
    }
}

// Only the step count is saved. The hands are found again from the enemies present, in
// NotifyFinishedCreateObject.
void Body::FillKindRecord(MagusBossInterruptedData& record) {
    record.quotientCount = quotientCount;
}

void Body::SetInterruptedData() {
    EnemyBaseController::SetInterruptedData();
    SetParameter();
    // Without the saved count a body resumed two steps down would see a change from 0 to 2 and
    // summon for steps it had already used. A negative value is read as 0.
    if (kindRecord) quotientCount = std::max(kindRecord->quotientCount, 0);
}

// Rebuilds the hand flags and holes from the hand enemies that exist and are alive. One living
// hand per side is enough, hence the break.
void Body::NotifyFinishedCreateObject() {
    ComputeHolePositions();
    if (EnemyManager* enemies = Enemies()) {
        for (const bool right : {true, false}) {
            for (ObjectBaseController* o : enemies->GetEnemiesByObjectID(right ? RightHandObjectID() : LeftHandObjectID())) {
                if (!o || o->life == 0) continue;
                (right ? isSummonRightHand : isSummonLeftHand) = true;
                Network::Ports::IEffectItem*& hole = right ? summonRightEffect : summonLeftEffect;
                // No summon motion is running here to slide the hole, so it goes straight to its
                // end point.
                const Engine::Vector3 end = right ? summonCreateEffectEndRightPosition : summonCreateEffectEndLeftPosition;
                if (!hole) {
                    if (Network::Ports::IEffectManager* effects = EffectsOf(*this)) {
                        hole = effects->Create(kHoleEffect, end, Engine::Vector3(0.0f, 0.0f, 90.0f), summonEffectSize, "TransparentFX");
                    }
                } else {
                    hole->SetPosition(end);
                }
                if (hole) hole->Play();
                (right ? isRightHoleShown : isLeftHoleShown) = true;
                break;
            }
        }
    }
    EnemyBaseController::ChangeInterruptedObjectState();
}

// A lost hand's hiding (its Event) plays from the hand's death on each client's own clock, which a
// client that heard the hit later reaches later; it ends in Wait on every client, and what it
// changes meanwhile is its look (which clip, no damage motion) and the active-skill mark that
// holds play until it is done. So a barrier compares the body as waiting while it hides, without
// the hiding's own marks.
ObjectState Body::BarrierState() const {
    const ObjectState state = EnemyBaseController::BarrierState();
    return state == ObjectState::Event ? ObjectState::Wait : state;
}

int32_t Body::BarrierFlags() const {
    return IsState(ObjectState::Event) ? enemyFlags & ~Bits(EnemyFlags::RandaNoDamageMotion | EnemyFlags::ProcessingActiveSkill)
                                       : enemyFlags;
}

std::string Body::DigestState() const {
    // The hide flags are shown as lowered during a withdrawal, because clients run through it at
    // different times. A body with its right hand out after one summon at the second step gives
    // "|magus:Rlhh q2/2 t1 s1".
    const bool hiding = IsState(ObjectState::Event);
    return EnemyBaseController::DigestState() +
           fmt::format("|magus:{}{}{}{} q{}/{} t{} s{}", isSummonRightHand ? 'R' : 'r', isSummonLeftHand ? 'L' : 'l',
                       isHideRightHand && !hiding ? 'H' : 'h', isHideLeftHand && !hiding ? 'H' : 'h', quotientCount,
                       quotientBufferCount, targetType, summonsStarted);
}

// ============================================================== a hand

namespace {

// Both hands of an asset set share one template, each playing the clips named after its own asset.
std::vector<EnemyKindTemplates::Clip> HandClips(const char* leftAsset, const char* rightAsset) {
    // Since one template serves both hands, the hand must know its own asset name before it plays
    // anything; SetParameter picks it from the object id.
    std::vector<EnemyKindTemplates::Clip> clips = ClipsOf(std::string("anm_") + leftAsset, HandSuffixes());
    for (auto& c : ClipsOf(std::string("anm_") + rightAsset, HandSuffixes())) clips.push_back(c);
    return clips;
}

}  // namespace

Engine::SceneObject* Hand::BuildTemplate(Engine::Scene& scene) {
    return EnemyKindTemplates::Build<Hand>(scene, "EnemyMagusHand", HandClips("enm001003902", "enm001003903"));
}

Engine::SceneObject* Hand::BuildHighTemplate(Engine::Scene& scene) {
    return EnemyKindTemplates::Build<Hand>(scene, "EnemyHighMagusHand", HandClips("enm001004002", "enm001004003"));
}

Hand::EnemyMagusHandController() { blinkSeparateCount = 1; }

ObjectID Hand::ParentObjectID() const {
    switch (static_cast<int32_t>(objectID)) {
        case 273:
        case 274: return ObjectID(Body::kMagusId);
        case 277:
        case 278: return ObjectID(Body::kHighMagusId);
        default: return ObjectID(0);
    }
}

int32_t Hand::HandHash(const char* suffix) const { return Engine::SimpleAnimator::StringToHash("anm_" + animObjectName + suffix); }

// The locator is turned by the hand's rotation before it is added, so the muzzle follows the hand
// when it turns. Without a locator or transform it falls back to the hand's position less the
// effect offset.
Engine::Vector3 Hand::ActiveSkillMuzzlePosition() const {
    const Engine::Vector3 locator = LocatorAttack ? *LocatorAttack : Engine::Vector3();
    const Engine::Quaternion rotation = transformCache() ? transformCache()->rotation() : Engine::Quaternion::identity();
    return position() + rotation * locator - activeSkillAppearEffectOffSet;
}

void Hand::EndActiveSkillMuzzleEffect() { appearEffectScales.fill(0.0f); }

// Links the hand with the first living body of its set. The old link is cleared first, so a search
// that finds nothing leaves no pointer to an earlier body.
void Hand::SerchBody() {
    body = nullptr;
    EnemyManager* enemies = Enemies();
    if (!enemies) return;
    for (ObjectBaseController* o : enemies->GetEnemiesByObjectID(ParentObjectID())) {
        if (!o || o->life == 0) continue;
        body = dynamic_cast<Body*>(o);
        if (body) body->AddHand(this);
        return;
    }
}

void Hand::SetParameter() {
    // Param1 is in thousandths: 1500 makes the hand take 1.5 times the damage, and a missing row
    // leaves it unchanged.
    takeDamageRate = Parameter ? static_cast<float>(Parameter->Param1) / 1000.0f : 1.0f;
    holeScaleRate = 1.0f;
    // Start, InitAppear and SetInterruptedData all come through here, so the hole is created only
    // if there is none yet and otherwise just played again.
    if (!summonHoleEffect && sceneObject()) {
        if (auto* effects = sceneObject()->world().Find<Network::Ports::IEffectManager>()) {
            summonHoleEffect = effects->CreateWithParent(Body::kHoleEffect, this, Engine::Vector3(0.0f, 0.1f, 0.0f), Engine::Vector3(),
                                                         summonEffectSize, "TransparentFX");
        }
    }
    if (summonHoleEffect) summonHoleEffect->Play();
    appearEffectScales.fill(0.0f);
    switch (static_cast<int32_t>(objectID)) {
        case 273: animObjectName = "enm001003902"; break;
        case 274: animObjectName = "enm001003903"; break;
        case 277: animObjectName = "enm001004002"; break;
        case 278: animObjectName = "enm001004003"; break;
        default: break;
    }
}

void Hand::SetSkillInfoParameter() {
    if (!activeAttackInfos) return;
    const auto* master = Master::MasterDataManager::Instance();
    if (!master) return;
    for (const auto& info : *activeAttackInfos) {
        const auto skill = master->GetEnemyTurnSkill(info.EnemySkillTableID);
        if (!skill || static_cast<int32_t>(skill->EnemySkillId) != kHandAttackSkillId) continue;
        isReservationEveryTimeActiveSkill = true;
        // Param2 is in milliseconds, so 10000 is a charge of 10 seconds. If several rows match,
        // the last one counts.
        activeSkillTimer = static_cast<float>(skill->Param2) / 1000.0f;
    }
}

void Hand::Start() {
    EnemyExecCountDownActiveSkillBaseController::Start();
    if (!body) SerchBody();
    SetParameter();
    SetSkillInfoParameter();
}

void Hand::InitAppear() {
    EnemyExecCountDownActiveSkillBaseController::InitAppear();
    // Has to be cleared before SetSkillInfoParameter, which raises it again for a hand that owns
    // the skill.
    isReservationEveryTimeActiveSkill = false;
    SerchBody();
    // The asset name is set here, so this must come before the clip is played; HandHash builds its
    // name from it.
    SetParameter();
    SetSkillInfoParameter();
    PlayAnimation(HandHash("_skil01"));
}

void Hand::InitWait() {
    EnemyExecCountDownActiveSkillBaseController::InitWait();
    PlayAnimation(HandHash("_wait"));
}

// A hand in the middle of a charge goes back to the Event state instead of waiting, so a reaction
// that interrupts the charge does not end it.
void Hand::Wait() {
    if (IsLifeZero() || IsDown()) return;
    isHit = true;
    if (isEnableActiveSkill) {
        Event();
    } else {
        EnemyExecCountDownActiveSkillBaseController::Wait();
    }
}

// A living hand books its next charge here with the time read from its skill row; a dead one gives
// up the repeating reservation.
void Hand::NotifyGameStateExitPlayerChange() {
    EnemyExecCountDownActiveSkillBaseController::NotifyGameStateExitPlayerChange();
    if (life > 0 && !IsLifeZero()) {
        ReservationActiveSkill(activeSkillTimer);
    } else {
        isReservationEveryTimeActiveSkill = false;
    }
}

void Hand::InitEvent() {
    PlayAnimation(HandHash("_active01"));
    // Coming back to a charge that is already running replays the clip only. Going further would
    // put the stages and the saved rotation back to a fresh start.
    if (isEnableActiveSkill) return;
    isEnableActiveSkill = true;
    isActiveChangeMotion = false;
    SetEnemyFlags(EnemyFlags::RandaNoDamageMotion);
    StartChargeLoopSound(kChargeLoop);
    if (Engine::Transform* t = transformCache()) {
        // The rotation is saved before the hand is turned to face 180 degrees; ExitEvent and
        // ExitAttack put it back.
        backupRotation = t->rotation();
        t->set_rotation(Engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    }
    appearEffectScales.fill(0.0f);
    appearEffectScales[0] = 1.0f;
    muzzleHidden_ = false;
    quotientCount = 0;
    // The charge is split into five equal parts: 10 seconds gives 2 seconds a stage.
    quotientTime = activeSkillTimer / 5.0f;
}

void Hand::UpdateEvent(float deltaTime) {
    if (!isActiveChangeMotion && !IsMotionPlaying(*this)) {
        isActiveChangeMotion = true;
        PlayAnimation(HandHash("_active02"));
    }
    if (!IsUpdateActiveSkillExecTimer() || isActiveSkillCancel) return;
    if (!IsCountDouwnTimerFinish()) {
        const float rate = UpdateCountDownTimer(deltaTime);
        // With a 10 second charge and 2 second stages, a rate of 0.5 gives 5 / 2 = 2.5, so stage
        // 2. A charge time of 0 gives stage 0 instead of a division by zero.
        const int32_t stage = quotientTime > 0.0f ? static_cast<int32_t>(rate * activeSkillTimer / quotientTime) : 0;
        // A rate of 1 works out as stage 5, one past the last scale; the upper bound keeps it from
        // being used as an index.
        if (stage != quotientCount && stage >= 0 && stage <= 4) {
            appearEffectScales[static_cast<size_t>(stage)] = 1.0f;
            quotientCount = stage;
        }
    }
    // Asked a second time on purpose: the update above may have finished the timer, and the skill
    // then fires in the same frame.
    if (IsCountDouwnTimerFinish()) ActuateActiveSkill(kHandAttackSkillId);
}

void Hand::ExitEvent() {
    if (Engine::Transform* t = transformCache()) t->set_rotation(backupRotation);
}

void Hand::InitAttack() {
    EnemyExecCountDownActiveSkillBaseController::InitAttack();
    PlayAnimation(HandHash("_active03"));
}

void Hand::ExitAttack() {
    EnemyExecCountDownActiveSkillBaseController::ExitAttack();
    if (Engine::Transform* t = transformCache()) t->set_rotation(backupRotation);
}

void Hand::ExecActiveSkillResetParam() {
    SetBlinkMaterialColor(1.0f);
    ClearEnemyFlags(EnemyFlags::RandaNoDamageMotion);
    EnemyExecCountDownActiveSkillBaseController::ExecActiveSkillResetParam();
    // Ends the charge for Wait and InitEvent: the next Wait really waits, and the next Event sets
    // up a new charge from the beginning.
    isEnableActiveSkill = false;
    // The charge's muzzle stages end with the charge: each client counted them on its own frames,
    // so the attack that every client starts alike puts them back alike.
    quotientCount = 0;
}

void Hand::HideActiveSkillAnyEffect() {
    EnemyExecCountDownActiveSkillBaseController::HideActiveSkillAnyEffect();
    // A charge dropped or cancelled keeps no stage: each client reached its stages on its own
    // frames of the shot, and the stage count is in the state every client compares.
    quotientCount = 0;
    // Only starts the fade; UpdateObject shrinks the muzzle scales over this time and then drops
    // the timer.
    activeSkillHideEffectTimer = Framework::Utility::TimeController(activeSkillEffectHideTime, false, 0.0f);
}

// Here and in the matching exit only the flag is flipped; the scales are left alone, so the muzzle
// can come back at the stage it had.
void Hand::NotifyGameStateInitUnionVorchPerformance() {
    EnemyExecCountDownActiveSkillBaseController::NotifyGameStateInitUnionVorchPerformance();
    muzzleHidden_ = true;
}

void Hand::NotifyGameStateExitUnionVorchPerformance() {
    EnemyExecCountDownActiveSkillBaseController::NotifyGameStateExitUnionVorchPerformance();
    muzzleHidden_ = false;
}

// Restores the stages of a charge picked up midway. With a 10 second charge, 2 second stages and a
// rate of 0.7 the result is 3.5, so stage 3, and scales 1 to 3 are filled. The cap at 4 covers a
// rate of 1, and while quotientTime is 0 the stage is 0.
void Hand::ResumeChargeEffectScale(float rate) {
    const int32_t stage = quotientTime > 0.0f ? std::min(static_cast<int32_t>(activeSkillTimer * rate / quotientTime), 4) : 0;
    quotientCount = std::max(stage, 0);
    for (int32_t i = 1; i <= quotientCount; ++i) appearEffectScales[static_cast<size_t>(i)] = 1.0f;
}

void Hand::UpdateObject(float deltaTime) {
    EnemyExecCountDownActiveSkillBaseController::UpdateObject(deltaTime);
    if (!activeSkillHideEffectTimer) return;
    const float r = activeSkillHideEffectTimer->Update(deltaTime);
    // Taking the smaller value lets scales only shrink: a quarter of the way through, a scale of 1
    // becomes 0.75 while a stage that was never reached stays at 0.
    for (float& s : appearEffectScales) s = std::min(s, 1.0f - r);
    if (activeSkillHideEffectTimer->IsFinish()) {
        appearEffectScales.fill(0.0f);
        activeSkillHideEffectTimer.reset();
    }
}

void Hand::Damage(int32_t damage, const Engine::Vector3& force, bool /*isChangeDamage*/, bool isChangeDead) {
    // The scaled hit is cut to a whole number: a rate of 1.5 on 101 gives 151. The body and the
    // hand both lose this same amount.
    const auto d = static_cast<int32_t>(takeDamageRate * static_cast<float>(damage));
    // The caller's isChangeDamage is ignored; the hand's own answer decides the reaction for
    // itself and its body, so the two react together.
    const bool reaction = TakesDamageReaction(true);
    if (body) body->Damage(d, Engine::Vector3(), reaction, isChangeDead);
    EnemyExecCountDownActiveSkillBaseController::Damage(d, force, reaction, isChangeDead);
}

void Hand::PlayKeptReaction() {
    EnemyExecCountDownActiveSkillBaseController::PlayKeptReaction();
    // The body reacts with its hand, as it does to a hit on a hand while it waits.
    if (body && body->life > 0 && body->IsState(ObjectState::Wait)) body->StateChange(ObjectState::Damage);
}

// The multi-hit counterpart of Damage: the same scaling, but the body's share goes through
// RandaHandDamage, which keeps the body at 1 unless the hit is the killing one.
void Hand::DeckRandaDamage(int32_t damage, InGameDamageCondition condition, bool isKill) {
    const auto d = static_cast<int32_t>(static_cast<float>(damage) * takeDamageRate);
    if (body) body->RandaHandDamage(d, isKill);
    EnemyExecCountDownActiveSkillBaseController::DeckRandaDamage(d, condition, isKill);
}

void Hand::InitDamage() {
    EnemyExecCountDownActiveSkillBaseController::InitDamage();
    PlayAnimation(HandHash("_damage"));
}

// A hand with a body does not enter its Dead state here. It stops its charge signs and reports to
// the body, which calls DeadHand when the withdrawal plays, at once or after another hand's.
void Hand::Dead(int32_t /*damage*/, const Engine::Vector3& /*force*/) {
    isReservationEveryTimeActiveSkill = false;
    isHit = false;
    SetBlinkMaterialColor(1.0f);
    HideActiveSkillSignEffect();
    if (body) {
        body->Event(this);
        return;
    }
    // Without a body nothing would hide it: it withdraws by itself rather than stand for ever.
    Engine::Debug::LogError(fmt::format("Magus hand {}: no body to hide it; it withdraws alone", guid().ToString()));
    DeadHand(false);
}

void Hand::DeadHand(bool isFast) {
    // A hand that is already dying or gone is left alone, so a second call does not restart its
    // ending.
    if (IsState(ObjectState::Dead) || IsState(ObjectState::DisAppear)) return;
    SetObjectBaseFlags(Flag(ObjectBaseFlags::LifeZero));
    isReservationEveryTimeActiveSkill = false;
    HideActiveSkillSignEffect();
    // The base's Dead is named outright, because this class's own override would send the hand
    // back to the body's Event.
    EnemyExecCountDownActiveSkillBaseController::Dead(life, Engine::Vector3());
    // The fast ending, used when the body dies, takes 0.6 seconds; the normal withdrawal takes 1.
    // Time and clip are set after the base call, so they are the ones that hold.
    if (isFast) {
        PlayAnimation(HandHash("_dead"));
        DeadTime = 0.6f;
    } else {
        PlayAnimation(HandHash("_skil02"));
        DeadTime = 1.0f;
    }
    deadTimer = 0.0f;
}

void Hand::UpdateDead(float deltaTime) {
    deadTimer += deltaTime;
    // Halfway through the 1 second ending r is 0.5 and the hole is at half size. A DeadTime of 0
    // gives r = 1, so the hand disappears on the first update.
    const float r = DeadTime > 0.0f ? std::min(deadTimer / DeadTime, 1.0f) : 1.0f;
    holeScaleRate = 1.0f - r;
    if (r >= 1.0f) Disappear(false);
}

void Hand::ExitDead() {
    EnemyExecCountDownActiveSkillBaseController::ExitDead();
    // Scaled to nothing, so the hand is not seen if its object outlives the Dead state.
    if (Engine::Transform* t = transformCache()) t->set_localScale(Engine::Vector3(0.0f, 0.0f, 0.0f));
}

void Hand::SetInterruptedData() {
    EnemyExecCountDownActiveSkillBaseController::SetInterruptedData();
    SetParameter();
}

// Searches again in case the hand started before its body existed, when the earlier search would
// have found nothing.
void Hand::NotifyFinishedCreateObject() { SerchBody(); }

void Hand::NotifyFinishedEnemyPositionManagerAdd() {
    EnemyExecCountDownActiveSkillBaseController::NotifyFinishedEnemyPositionManagerAdd();
    // The skill row has to be read first, since it supplies the activeSkillTimer that the resumed
    // charge runs on.
    SetSkillInfoParameter();
    ResumeActiveSkillState(activeSkillTimer);
}

// The hole is an effect the hand created itself, so the hand destroys it and clears the pointer,
// leaving nothing for a later call to reuse.
void Hand::OnDestroy() {
    if (summonHoleEffect && sceneObject()) {
        if (auto* effects = sceneObject()->world().Find<Network::Ports::IEffectManager>()) effects->Destroy(summonHoleEffect, true, false);
    }
    summonHoleEffect = nullptr;
    EnemyExecCountDownActiveSkillBaseController::OnDestroy();
}

// Adds the body's id, whether the hand is linked to a body, and the charge stage. The stage is
// part of the comparison, which is why each end of a charge sets it back to 0.
std::string Hand::DigestState() const {
    return EnemyExecCountDownActiveSkillBaseController::DigestState() +
           fmt::format("|hand:{} b{} q{}", static_cast<int32_t>(ParentObjectID()), body ? 1 : 0, quotientCount);
}

}  // namespace Ovani::Battle
