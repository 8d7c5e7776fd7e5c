#pragma once
// The payload records of the battle's room events: objects, effects and characters; balls,
// shots and players; turns, shots and enemy events; enemies and bosses. Each is written as the
// generated name-keyed map (serialization/MapRecord.h): every member under its own name, in the
// order declared here, which is the wire order. A decoded record takes nothing from the
// constructors below: a missing key reads as zero, false or null.
//
// The ids that travel as plain int32 (object states, judgements, obstacle kinds ...) are named in
// net/ports; the enums of the wire (AttributeID, SpecialShotPhase ...) in RoomEventRecords.h.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Guid.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "net/room/RoomEventRecords.h"
#include "serialization/MapRecord.h"

namespace Ovani {

using IntList = std::optional<std::vector<int32_t>>;

// --- objects, effects and characters

struct CreateParameter {
    OVANI_MAP_RECORD(CreateParameter, (Engine::Guid, Guid), (int32_t, ObjectId), (int32_t, ObjectType),
                     (HalfVector3, Position), (HalfVector3, Rotation), (std::optional<std::string>, CustomParams))
};

struct CreateChildParameter {
    OVANI_MAP_RECORD(CreateChildParameter, (Engine::Guid, ParentGuid), (Engine::Guid, Guid), (int32_t, ObjectId),
                     (int32_t, ObjectType), (HalfVector3, Position), (HalfVector3, Rotation),
                     (std::optional<std::string>, CustomParams))
};

struct EffectCreateParameter {
    OVANI_MAP_RECORD(EffectCreateParameter, (Engine::Guid, Guid), (HalfVector3, Position), (HalfVector3, Rotation),
                     (HalfVector3, Scale), (bool, IsHitStop), (int32_t, EffectId), (float, Delay), (int32_t, SoundId),
                     (bool, IsChangeColor), (Engine::Color32, ChangeColor))
};

struct HitStopTimerParameter {
    OVANI_MAP_RECORD(HitStopTimerParameter, (Engine::Guid, Guid), (float, Time))
};

struct CharacterStateChangeParameter {
    OVANI_MAP_RECORD(CharacterStateChangeParameter, (Engine::Guid, Guid), (int32_t, ObjectState), (int32_t, Damage),
                     (Engine::Vector3, AddForce), (bool, IsCritical), (int32_t, AttackAttributeId), (bool, AfterRemove))
};

struct CharacterDisappearParameter {
    OVANI_MAP_RECORD(CharacterDisappearParameter, (Engine::Guid, Guid), (bool, AfterMove))
};

struct DispGuardUIParameter {
    OVANI_MAP_RECORD(DispGuardUIParameter, (Engine::Guid, guid), (Engine::Vector3, hitPoint))
};

struct ObstacleTriggerParameter {
    OVANI_MAP_RECORD(ObstacleTriggerParameter, (Engine::Guid, BallGuid), (Engine::Guid, ObstacleGuid), (int32_t, ObstacleId),
                     (Engine::Vector3, Position), (bool, IsResist), (int32_t, TriggerType), (std::optional<std::string>, Param))
};

struct ItemGetParameter {
    OVANI_MAP_RECORD(ItemGetParameter, (Engine::Guid, ItemGuid), (Engine::Guid, BallGuid))
};

// --- balls, shots and players

struct BallParam {
    OVANI_MAP_RECORD(BallParam, (Engine::Guid, guid), (HalfVector3, position), (HalfVector3, rotation), (HalfVector3, rotSpeed),
                     (int32_t, judgeID), (bool, isDispJudge), (float, hitStopTime), (bool, isCritical), (float, time))
};

struct BallPosition {
    OVANI_MAP_RECORD(BallPosition, (Engine::Guid, guid), (HalfVector3, position), (float, time))
};

struct BallStateParameter {
    OVANI_MAP_RECORD(BallStateParameter, (Engine::Guid, Guid), (int32_t, State), (bool, IsAll))
};

struct BallBackParameter {
    OVANI_MAP_RECORD(BallBackParameter, (Engine::Vector3, HelperPosition))
};

struct BallDispScaleParameter {
    OVANI_MAP_RECORD(BallDispScaleParameter, (float, DispScale), (float, DelayTime))
};

struct ExitShotParameter {
    OVANI_MAP_RECORD(ExitShotParameter, (float, ShotAngle), (float, ShotPower), (int32_t, SoundId), (bool, IsTimeup))
};

// `HasPlace`, `Position` and `Target` are ours: where the swinger stood and where the ball was at
// the swing on the turn player's client, so that every copy aims (and dives) from the same
// points; a payload without them aims at the receiver's own copy of the ball.
struct PlayerAttackParameter {
    OVANI_MAP_RECORD(PlayerAttackParameter, (Engine::Guid, PlayerGuid), (Engine::Guid, BallGuid), (float, Param),
                     (bool, IsFlickReturn), (int32_t, BallJudgeId), (bool, HasPlace), (HalfVector3, Position),
                     (HalfVector3, Target))
};

struct PlayerMoveParameter {
    OVANI_MAP_RECORD(PlayerMoveParameter, (HalfVector3, Position), (HalfVector3, Rotation), (bool, IsMoveContinue))
};

// Where a swing is made from and aimed at (not a record: the sender's and the character's form).
struct SwingPlace {
    Engine::Vector3 position;
    Engine::Vector3 target;
};

// Where the turn player's character stands at a change of its stick or as its run ends.
struct PlayerMovePositionParameter {
    OVANI_MAP_RECORD(PlayerMovePositionParameter, (Engine::Guid, Guid), (HalfVector3, Position))
};

struct FloorCountdownParameter {
    OVANI_MAP_RECORD(FloorCountdownParameter, (int32_t, CountdownNum), (bool, IsBegin))
};

// --- enemies and bosses

// Who hit an enemy and how; the ability manager's current hit information on every client.
struct EnemyHitInfomation {
    OVANI_MAP_RECORD(EnemyHitInfomation, (bool, IsCritical), (BulletShooterType, ShooterType), (uint32_t, EntrySkillEffectID),
                     (int32_t, HitAttackPower), (AttributeID, HitAttributeId), (AttributeID, TargetAttributeId))
    friend bool operator==(const EnemyHitInfomation&, const EnemyHitInfomation&) = default;
};

struct EnemyDamageParameter {
    OVANI_MAP_RECORD(EnemyDamageParameter, (Engine::Guid, Guid), (int32_t, Damage), (HalfVector3, AddForce), (bool, IsCritical),
                     (int32_t, AttackAttributeId), (bool, IsAddBulletCount), (int32_t, DamageEffectType),
                     (bool, IsChangeDamage), (bool, IsChangeDead), (std::optional<::Ovani::EnemyHitInfomation>, EnemyHitInfomation))
};

struct EnemyDamageRendaParameter {
    // The index of `enemyDamageArray`: one damage per phase of the multi-hit.
    enum class DamageType : int32_t { Randa = 0, Launch = 1, Landing = 2, Bound = 3, Max = 4 };
    using DamageArray = std::optional<std::vector<std::optional<EnemyDamageParameter>>>;
    // The array is a field behind properties in the sender's class, so its key comes last.
    OVANI_MAP_RECORD(EnemyDamageRendaParameter, (Engine::Guid, Guid), (int32_t, RandaNum), (float, RandaInterval),
                     (float, RandaLaunchSpeed), (std::optional<::Ovani::EnemyHitInfomation>, EnemyHitInfomation),
                     (DamageArray, enemyDamageArray))
};

struct EnemyEliminationParam {
    OVANI_MAP_RECORD(EnemyEliminationParam, (IntList, targetGroupIndices), (bool, isAfterRemove), (bool, isReviveEffect))
};

struct EnemyEliminationMultiParam {
    OVANI_MAP_RECORD(EnemyEliminationMultiParam, (IntList, targetGroupIndices), (bool, isAfterRemove),
                     (int32_t, eliminationCount), (bool, isReviveEffect), (int32_t, randSeed))
};

struct EnemyReviveParam {
    OVANI_MAP_RECORD(EnemyReviveParam, (int32_t, _enemyGroupIndex, -1), (bool, _isOnlyLoopGroups, true))
};

struct EnemySpiderBossAttackParam {
    OVANI_MAP_RECORD(EnemySpiderBossAttackParam, (Engine::Guid, guid), (uint32_t, skillTableID), (IntList, targetGroupIndices))
};

struct EnemyUndergroundBossSinkParam {
    OVANI_MAP_RECORD(EnemyUndergroundBossSinkParam, (Engine::Guid, guid), (int32_t, Life))
};

struct EnemyGolemRotationParameter {
    OVANI_MAP_RECORD(EnemyGolemRotationParameter, (Engine::Guid, guid), (float, prevRadRate), (float, prevRotRate))
};

struct EnemyRaijinThunderParam {
    enum class Command : int32_t { Invalid = 0, Supply = 1, FinishSupplyAndThunder = 2, FinishThunderOnly = 3 };
    OVANI_MAP_RECORD(EnemyRaijinThunderParam, (Engine::Guid, _guidRaijin), (uint32_t, _followerSkillTableId), (int32_t, _command),
                     (int32_t, _electricChargeAmountOrForceValue), (int32_t, _raijinUpdateState),
                     (float, _followerElectricChargeTimer), (int32_t, _raijinThunderState))
};

// A stage kind's next timed step as the turn player's copy takes it, with where that copy stands.
struct StageKindStepParameter {
    OVANI_MAP_RECORD(StageKindStepParameter, (Engine::Guid, Guid), (int32_t, Step), (HalfVector3, Position))
};

// How many enemy turns a time-increase ball's touch puts the enemy's turn attacks off by.
struct EnemyTimeIncreaseParameter {
    OVANI_MAP_RECORD(EnemyTimeIncreaseParameter, (Engine::Guid, Guid), (int32_t, Increase))
};

struct EnemyXmasTreeGaugeParam {
    OVANI_MAP_RECORD(EnemyXmasTreeGaugeParam, (Engine::Guid, guid), (int32_t, gaugeValue))
};

// The countdown state of one turn attack of an enemy (the enemy base's TurnAttackWork), as it
// travels inside a formation group's snapshot.
struct EnemyTurnAttackWork {
    OVANI_MAP_RECORD(EnemyTurnAttackWork, (int32_t, countDownToShot), (int32_t, remainingShot, -2),
                     (int32_t, nextCountDispOnIndex), (bool, IsCountDispOff), (bool, IsExclamationDispON),
                     (bool, IsCountStartAfterDead), (IntList, TargetGroupIndexes), (bool, IsExistDeadEnemy),
                     (int32_t, countDownSkip))
    bool IsAvailable() const { return remainingShot != 0; }
};

// Built by enemy skills and handed to the enemy manager on one client; never sent.
struct EnemyAttackDeckHpParam {
    OVANI_MAP_RECORD(EnemyAttackDeckHpParam, (IntList, targetGroupIndices), (uint32_t, skillTableID), (IntList, targetRootIndices))
};
struct EnemyBigBumpoAttackParam {
    OVANI_MAP_RECORD(EnemyBigBumpoAttackParam, (int32_t, targetGroupIndex), (int32_t, targetRootDataIndex),
                     (int32_t, targetEntryIndex), (uint32_t, skillTableID))
};

// --- turns, shots and enemy events

struct AddCardChargeValueParameter {
    OVANI_MAP_RECORD(AddCardChargeValueParameter, (int32_t, AttributeId), (int32_t, AddValue))
};

struct AddScoreParameter {
    OVANI_MAP_RECORD(AddScoreParameter, (int32_t, PlayerId), (HalfVector3, Position), (int32_t, Score), (int32_t, Damage),
                     (bool, IsCritical), (int32_t, DamageCondition))
};

struct AssistInfoParameter {
    OVANI_MAP_RECORD(AssistInfoParameter, (int32_t, AssistNum), (int32_t, AssistMaxNum))
};

struct PlayerStateChangeParameter {
    OVANI_MAP_RECORD(PlayerStateChangeParameter, (Engine::Guid, Guid), (int32_t, State))
};

struct RandaDamageParameter {
    OVANI_MAP_RECORD(RandaDamageParameter, (Engine::Guid, Guid), (int32_t, Damage), (bool, IsCritical), (bool, IsKill),
                     (std::optional<::Ovani::EnemyHitInfomation>, EnemyHitInfomation))
};

struct ReappearChildParameter {
    OVANI_MAP_RECORD(ReappearChildParameter, (Engine::Guid, Guid), (float, GroundHeight))
};

struct SSInfoParameter {
    OVANI_MAP_RECORD(SSInfoParameter, (bool, IsGo), (int32_t, CardIndex), (bool, IsFromUiButton))
};

struct SealedSkillItemPair {
    OVANI_MAP_RECORD(SealedSkillItemPair, (Engine::Guid, enemyGuid), (int32_t, skillCardIndex))
};

struct SealedSkillItemParameter {
    using PairList = std::optional<std::vector<SealedSkillItemPair>>;
    OVANI_MAP_RECORD(SealedSkillItemParameter, (PairList, pairList))
};

struct SendStampParameter {
    OVANI_MAP_RECORD(SendStampParameter, (int32_t, PlayerId), (int32_t, StampId))
};

struct SetMoveParameter {
    OVANI_MAP_RECORD(SetMoveParameter, (Engine::Guid, Guid), (int32_t, MoveIndex))
};

struct ShotSimulatedParameter {
    OVANI_MAP_RECORD(ShotSimulatedParameter, (float, Angle), (float, Scale), (int32_t, BallSkillShotType), (float, PullLengthRate))
};

struct SpecialShotPerformanceParameter {
    OVANI_MAP_RECORD(SpecialShotPerformanceParameter, (::Ovani::SpecialShotPhase, SpecialShotPhase))
};

struct SyncEnemyPositionGroupParameter {
    using WorkList = std::optional<std::vector<EnemyTurnAttackWork>>;
    OVANI_MAP_RECORD(SyncEnemyPositionGroupParameter, (int32_t, groupIndex), (int32_t, rootIndex), (int32_t, rootLargestIndex),
                     (int32_t, currentRootIndex), (int32_t, realCurentRootIndex), (bool, isRootTopShuffleExec),
                     (int32_t, bossHPBackup), (bool, isFirstAppear), (Engine::Vector3, beforePosition), (int32_t, entryIndex),
                     (bool, isFinish), (int32_t, randomAppearIndex), (IntList, randomIndices), (WorkList, turnAttackWorkBackup),
                     (bool, isRootBack))
};

struct TeamSkillJudgeParameter {
    OVANI_MAP_RECORD(TeamSkillJudgeParameter, (int32_t, TimingJudge), (float, CursorPos), (int32_t, PlayerIndex))
};

struct TeamSkillPerformanceParameter {
    OVANI_MAP_RECORD(TeamSkillPerformanceParameter, (bool, IsBegin))
};

struct TouchInfomationParameter {
    OVANI_MAP_RECORD(TouchInfomationParameter, (Engine::Vector3, TouchPosition))
};

struct WaitWaveResultParameter {
    OVANI_MAP_RECORD(WaitWaveResultParameter, (float, Time), (Engine::Vector3, LastBallPosition))
};

struct WaveTimeParameter {
    OVANI_MAP_RECORD(WaveTimeParameter, (int32_t, Time))
};

struct WaveTurnParameter {
    OVANI_MAP_RECORD(WaveTurnParameter, (int32_t, Turn))
};

// The argument of every skill actuation, and the payload of an enemy's turn action.
struct ActuateSkillParam {
    OVANI_MAP_RECORD(ActuateSkillParam, (Engine::Vector3, position), (Engine::Vector3, rotation), (bool, isEnemy),
                     (IntList, targetGroupIndices), (uint32_t, skillTableID), (std::optional<std::string>, guidString),
                     (bool, isSkillItem), (IntList, targetRootIndices), (float, leftTime), (int32_t, groupCount),
                     (int32_t, cardIndex), (int32_t, randSeed))
};

// Puts the records above into the generated resolver (once per process); the catalogue's
// registration calls it.
void RegisterBattleEventFormatters();

}  // namespace Ovani
