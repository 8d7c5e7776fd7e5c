/*
 * Declares a boss body and its hands as two separate enemy controllers joined by plain pointers:
 * the body keeps a pointer, a summon flag, a hide flag and a hole effect for each side, and a hand
 * keeps a pointer back to the body. The summon flags also choose the body's clips, so its wait and
 * damage motions change with the hands out, while a hand's own clips do not depend on the other
 * hand. Of the fields declared here, the body's save record carries the quotient count alone.
 */
#pragma once
// The magus: a boss that fights through up to two hands. Each further share of its life lost
// lets its summon skill call a hand out of a magic hole beside it; the hands are enemies of their
// own in placeholder groups of the formation, brought in by a seeded elimination of the group's
// top. A hand passes what it takes on to the body, charges a beam the players can cancel, and
// withdraws into its hole when it dies while the body plays a hiding motion.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyExecCountDownActiveSkillBaseController.h"
#include "battle/enemy/WithKindRecord.h"
#include "battle/enemy/kinds/ChargeBossParts.h"
#include "framework/TimeController.h"

namespace Ovani::Battle {

// Declared ahead because the body holds pointers to hands and takes them as parameters before the
// hand class is defined further down.
class EnemyMagusHandController;

// The body's clip names, which depend on the hands out.
struct EnemyMagusAnimationNameHashData {
    // The struct's only data. It starts empty and SetObjectID is the only non-const method, so a
    // lookup works with whatever name stands here at that moment.
    std::string ObjectName;
    void SetObjectID(ObjectID objectID);
    int32_t Hash(const std::string& suffix) const;
    // The right flag comes first here and in the wrappers below. Both are plain bools, so swapped
    // arguments still compile and pick the other side's clip.
    static const char* Side(bool isSummonRight, bool isSummonLeft);
    // The suffix is put together from the two flags on every call, so the result follows the flags
    // of that moment. Code that must later recognise the clip it started has to keep the hash, as
    // a new call after a flag change gives another one.
    int32_t Anim_Wait(bool r, bool l) const { return Hash(std::string("_wait_") + Side(r, l)); }
    int32_t Anim_Move(bool r, bool l) const { return Hash(std::string("_move_") + Side(r, l)); }
    int32_t Anim_Damage(bool r, bool l) const { return Hash(std::string("_damage_") + Side(r, l)); }
    int32_t Anim_Attack(bool r, bool l) const { return Hash(std::string("_attack_") + Side(r, l)); }
    int32_t Anim_Attack02(bool r, bool l) const { return Hash(std::string("_attack_02_") + Side(r, l)); }
    int32_t Anim_appear() const { return Hash("_appear"); }
    int32_t Anim_Dead() const { return Hash("_dead"); }
    int32_t Anim_Dead_Finish() const { return Hash("_dead_finish"); }
    // The hiding clip depends on what stays behind. AnimRightHand_Hide in effect asks about the
    // other side: with the left hand still out the right one leaves by "_skil02_b_l", with none
    // left by "_skil02_r_e". The left version mirrors this, so each takes the opposite hand's
    // flag, not that of the hand being hidden.
    int32_t Anim_AllHand_Hide() const { return Hash("_skil02_b_e"); }
    int32_t Anim_RightHand_Hide(bool isSummonLeft) const { return Hash(isSummonLeft ? "_skil02_b_l" : "_skil02_r_e"); }
    int32_t AnimLeftHand_Hide(bool isSummonRight) const { return Hash(isSummonRight ? "_skil02_b_r" : "_skil02_l_e"); }
    // 0 where no summoning motion fits (both out already, or a type outside 1..3).
    int32_t Anim_Skill01(bool isSummonRight, bool isSummonLeft, int32_t targetHandTypes) const;
    // Every clip name of an asset, for its template.
    static std::vector<std::string> AllSuffixes();
};

struct MagusBossInterruptedData : EnemyInterruptedData {
    // The same text as the field name in the record below. They are separate literals, so a
    // renaming has to touch both.
    static constexpr const char* kKindKey = "quotientCount";
    int32_t quotientCount = 0;
    // Adds one value to what the base record holds. The hand flags, hole positions and effect
    // pointers are not among this record's own fields, so a resume cannot read them from here.
    OVANI_RECORD(MagusBossInterruptedData, Base<EnemyInterruptedData>(), Field("quotientCount", &MagusBossInterruptedData::quotientCount));
};

// Naming the record type in the base is what lets FillKindRecord receive a
// MagusBossInterruptedData directly, without a cast.
class EnemyMagusController final : public WithKindRecord<EnemyBaseController, MagusBossInterruptedData> {
public:
    static constexpr int32_t kMagusId = 272, kHighMagusId = 276;
    static constexpr const char* kTemplateAddress = "enemy/magus";
    static constexpr const char* kHighTemplateAddress = "enemy/highmagus";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    static Engine::SceneObject* BuildHighTemplate(Engine::Scene& scene);
    static constexpr EffectID kHoleEffect = static_cast<EffectID>(194);
    static constexpr SoundID kSummonSound = static_cast<SoundID>(50088);

    // The class has one pointer for each side, so a value above two would have no slot for a third
    // hand.
    int32_t maxSummonHandCount = 1;
    Engine::Vector3 summonEffectSize{1.0f, 1.0f, 1.0f};
    float summonCreateEffectTimer = 0.3f, summonDeleteEffectTimer = 0.3f;
    // Only left-side offsets are given as settings. The start and end positions further down are
    // held for both sides.
    Engine::Vector3 createMagicHoleEffectLeftPosition{2.0f, 2.5f, 0.0f};
    Engine::Vector3 createMagicHoleEffectLeftOffsetMoveStartPosition{1.4f, 0.0f, 0.0f};
    // Read at each wait or damage clip lookup. Setting a flag changes the next clip looked up but
    // does not itself restart the one playing.
    bool isSummonRightHand = false, isSummonLeftHand = false;
    ObjectID hideObjectID = ObjectID(0);
    bool isHideRightHand = false, isHideLeftHand = false;
    float summonHPRate = 0.0f;
    // Of this pair only quotientCount has a place in the save record; the buffer count starts
    // again from zero in a new object.
    int32_t quotientCount = 0, quotientBufferCount = 0;
    int32_t targetType = 0;
    // Null while no hand has been set. A plain pointer neither keeps the hand alive nor turns null
    // when the hand is destroyed, so it has to be cleared when the hand goes.
    EnemyMagusHandController* rightHand = nullptr;
    EnemyMagusHandController* leftHand = nullptr;
    bool isChangeEffect = false;
    float summonEffectChangeTime = 0.0f;
    // The same rule as for the hand pointers: null means no effect is held, and nothing resets
    // them on its own when the effect ends.
    Network::Ports::IEffectItem* summonRightEffect = nullptr;
    Network::Ports::IEffectItem* summonLeftEffect = nullptr;
    bool isRightHoleShown = false, isLeftHoleShown = false;
    Engine::Vector3 summonCreateEffectEndLeftPosition, summonCreateEffectEndRightPosition, summonCreateEffectStartLeftPosition,
        summonCreateEffectStartRightPosition;
    // Inline lets the header define the constant once for all the sources that include it, with no
    // definition in a source file.
    static inline const Engine::Vector3 RightEndPositionOffset{0.1f, 0.0f, 0.0f};
    static constexpr float effectMoveStartTime = 0.5f, effectMoveEndTime = 0.75f;
    EnemyMagusAnimationNameHashData animNameHashData;
    bool SummonCheckResult = false;
    // The summoning motion chosen when the summon was decided (before the hand flags change).
    int32_t summonMotion = 0;
    // Summon steps and summons, counted for the traces.
    int32_t summonsStarted = 0;

    EnemyMagusController();
    using EnemyBaseController::Attack;
    using EnemyBaseController::Event;
    ObjectID RightHandObjectID() const;
    ObjectID LeftHandObjectID() const;
    // Both are plain id comparisons. An id belonging to neither hand gives false twice, so "not
    // the right hand" must not be read as "the left hand".
    bool IsRightHand(ObjectID id) const { return id == RightHandObjectID(); }
    bool IsLeftHand(ObjectID id) const { return id == LeftHandObjectID(); }

    // The summon check, at the start of every enemy attack.
    void CheckSummon();
    void SummonHand(int32_t type, const std::vector<int32_t>& targetGroupIndices);
    // An overload beside the base's Attack. A name declared in a derived class hides the base's
    // overloads, which the using declaration above makes callable again.
    void Attack(int32_t summonType);
    void AddHand(EnemyMagusHandController* hand);
    // A dying hand: its hiding motion starts, or joins the one just started.
    void Event(EnemyMagusHandController* hand);
    void RandaHandDamage(int32_t damage, bool isKill);
    void SetParameter();

    // The argument is ignored: wait and damage clips follow the two summon flags, while the two
    // death clips are the same whichever hands are out.
    int32_t GetWaitAnimeNameHash(int32_t) const override { return animNameHashData.Anim_Wait(isSummonRightHand, isSummonLeftHand); }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return animNameHashData.Anim_Damage(isSummonRightHand, isSummonLeftHand); }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return animNameHashData.Anim_Dead(); }
    int32_t GetDeadFinishAnimeNameHash(int32_t) const override { return animNameHashData.Anim_Dead_Finish(); }
    void Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) override;
    void OnTurnAttack(int32_t index, bool isDeckHPAttack, bool isStrongAttack, bool isTurnAttackChenge) override;
    void FillKindRecord(MagusBossInterruptedData& record) override;
    void SetInterruptedData() override;
    // Left empty, so a resume changes no state of the body through this hook.
    void ChangeInterruptedObjectState() override {}
    void NotifyFinishedCreateObject() override;
    std::string DigestState() const override;
    ObjectState BarrierState() const override;
    int32_t BarrierFlags() const override;
    void OnDestroy() override;

protected:
    void Start() override;
    void InitAppear() override;
    void InitWait() override;
    void InitMove() override;
    void InitAttack() override;
    void UpdateAttack(float deltaTime) override;
    void ExitAttack() override;
    void InitTurnAttack() override;
    void InitDamage() override;
    void InitDead() override;
    void InitEvent() override;
    void UpdateEvent(float deltaTime) override;
    void ExitEvent() override;

private:
    void EliminationEmpty(ObjectID handId, const std::vector<int32_t>& targetGroupIndices);
    void ComputeHolePositions();
    // True stands for the right side and false for the left, here and in HideHand.
    void ShowHole(bool right);
    void HideHand(bool right);
    ChargeBoss::MomentHooks hooks_;
    // Its hiding motion was asked for and the state has not changed yet.
    bool isHideRequested_ = false;
};

class EnemyMagusHandController final : public EnemyExecCountDownActiveSkillBaseController {
public:
    static constexpr const char* kTemplateAddress = "enemy/magushand";
    static constexpr const char* kHighTemplateAddress = "enemy/highmagushand";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    static Engine::SceneObject* BuildHighTemplate(Engine::Scene& scene);
    static constexpr int32_t kHandAttackSkillId = 38;
    static constexpr SoundID kChargeLoop = static_cast<SoundID>(50086);

    float activeSkillEffectHideTime = 0.5f;
    Engine::Vector3 summonEffectSize{2.0f, 2.0f, 2.0f};
    Engine::Vector3 activeSkillAppearEffectOffSet{0.0f, 0.0f, 1.2f};
    float activeSkillAppearEffectDistanceZ = 0.075f;
    Engine::Vector3 activeSkillRandingPosition{0.0f, 0.0f, -6.0f};
    // Null at first, so code that may run before the body is found has to check it. It does not
    // own the body and does not turn null when the body is destroyed.
    EnemyMagusController* body = nullptr;
    float takeDamageRate = 1.0f;
    float activeSkillTimer = 0.0f;
    bool isActiveChangeMotion = false;
    // An optional, so "no timer" differs from a timer that has finished; test it before updating.
    std::optional<Framework::Utility::TimeController> activeSkillHideEffectTimer;
    Network::Ports::IEffectItem* summonHoleEffect = nullptr;
    // The five muzzle stages: shown (scale one) or not.
    std::array<float, 5> appearEffectScales{};
    float quotientTime = 0.0f;
    // The hand's own member. The body's field of the same name is separate, and it is that one
    // MagusBossInterruptedData stores.
    int32_t quotientCount = 0;
    // Starts as identity because an all-zero quaternion is not a rotation.
    Engine::Quaternion backupRotation = Engine::Quaternion::identity();
    std::string animObjectName;
    float holeScaleRate = 1.0f;

    EnemyMagusHandController();
    ObjectID ParentObjectID() const;
    Engine::Vector3 ActiveSkillMuzzlePosition() const;
    Engine::Vector3 ActiveSkillRandingPosition() const { return activeSkillRandingPosition; }
    void EndActiveSkillMuzzleEffect();
    void DeadHand(bool isFast);
    int32_t HandHash(const char* suffix) const;

    // Unlike the body's, these suffixes take no side or flag: each hand plays the same set whether
    // or not the other is out.
    int32_t GetWaitAnimeNameHash(int32_t) const override { return HandHash("_wait"); }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return HandHash("_damage"); }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return HandHash("_skil02"); }
    void UpdateObject(float deltaTime) override;
    void Wait() override;
    void Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) override;
    void DeckRandaDamage(int32_t damage, InGameDamageCondition condition, bool isKill) override;
    void Dead(int32_t damage, const Engine::Vector3& force) override;
    // Does nothing, so a vanish call through this hook leaves the hand as it is.
    void VanishEnemy() override {}
    void SetInterruptedData() override;
    void NotifyFinishedCreateObject() override;
    void NotifyFinishedEnemyPositionManagerAdd() override;
    void NotifyGameStateExitPlayerChange() override;
    void NotifyGameStateInitUnionVorchPerformance() override;
    void NotifyGameStateExitUnionVorchPerformance() override;
    void ExecActiveSkillResetParam() override;
    void HideActiveSkillAnyEffect() override;
    void ResumeChargeEffectScale(float rate) override;
    std::string DigestState() const override;
    void OnDestroy() override;

protected:
    void Start() override;
    void InitAppear() override;
    void InitWait() override;
    void InitEvent() override;
    void UpdateEvent(float deltaTime) override;
    void ExitEvent() override;
    void InitAttack() override;
    void ExitAttack() override;
    void InitDamage() override;
    void PlayKeptReaction() override;
    void UpdateDead(float deltaTime) override;
    void ExitDead() override;

private:
    void SerchBody();
    void SetParameter();
    void SetSkillInfoParameter();
    bool muzzleHidden_ = false;
};

}  // namespace Ovani::Battle
