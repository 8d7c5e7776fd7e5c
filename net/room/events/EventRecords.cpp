// The codecs of the battle's event payloads and their entry into the generated resolver.
#include "net/room/events/EventRecords.h"

#include <mutex>

#include "serialization/MapRecordCodec.h"
#include "serialization/resolvers/GeneratedResolver.h"

namespace Ovani {

// Safe to call repeatedly and from several threads: a caller that arrives while the first
// registration is running waits for it to finish, so on return the records are registered for
// everyone. If the registration throws, the flag stays unset and the next call runs the whole
// block again.
void RegisterBattleEventFormatters() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The room's own records are registered under the same flag, so a caller of this function
        // gets both sets and need not make that call separately. Records here build on types from
        // that header, as EnemyHitInfomation does with AttributeID and BulletShooterType.
        RegisterRoomEventFormatters();
        // Nested records are listed beside the ones that hold them: EnemyHitInfomation travels
        // inside EnemyDamageParameter and RandaDamageParameter, and EnemyTurnAttackWork inside
        // SyncEnemyPositionGroupParameter. SwingPlace is absent because it is a plain struct
        // without a field map; its two points travel as Position and Target of
        // PlayerAttackParameter.
        GeneratedResolver::RegisterMapRecord<
            CreateParameter, CreateChildParameter, EffectCreateParameter, HitStopTimerParameter, CharacterStateChangeParameter,
            CharacterDisappearParameter, DispGuardUIParameter, ObstacleTriggerParameter, ItemGetParameter, BallParam, BallPosition,
            BallStateParameter, BallBackParameter, BallDispScaleParameter, ExitShotParameter, PlayerAttackParameter,
            PlayerMoveParameter, PlayerMovePositionParameter, FloorCountdownParameter, EnemyHitInfomation, EnemyDamageParameter, EnemyDamageRendaParameter,
            EnemyEliminationParam, EnemyEliminationMultiParam, EnemyReviveParam, EnemySpiderBossAttackParam,
            EnemyUndergroundBossSinkParam, EnemyGolemRotationParameter, EnemyRaijinThunderParam, EnemyXmasTreeGaugeParam,
            EnemyTurnAttackWork, EnemyAttackDeckHpParam, EnemyBigBumpoAttackParam, AddCardChargeValueParameter, AddScoreParameter,
            AssistInfoParameter, PlayerStateChangeParameter, RandaDamageParameter, ReappearChildParameter, SSInfoParameter,
            SealedSkillItemPair, SealedSkillItemParameter, SendStampParameter, SetMoveParameter, ShotSimulatedParameter,
            SpecialShotPerformanceParameter, SyncEnemyPositionGroupParameter, TeamSkillJudgeParameter,
            TeamSkillPerformanceParameter, TouchInfomationParameter, WaitWaveResultParameter, WaveTimeParameter,
            WaveTurnParameter, ActuateSkillParam, StageKindStepParameter,
            EnemyTimeIncreaseParameter>();
        // Lists are registered by their exact vector type, apart from their element records. The
        // pair list serves SealedSkillItemParameter's pairList, and the work list serves
        // turnAttackWorkBackup in the formation group's snapshot. A new record field that holds a
        // vector of records brings a further list type to consider here.
        GeneratedResolver::RegisterMapList<std::vector<EnemyDamageParameter>, std::vector<SealedSkillItemPair>,
                                           std::vector<EnemyTurnAttackWork>>();
    });
}

}  // namespace Ovani

// These lines stand outside the namespace, so each type is written with its full name. They name
// the same set of records as the registration list above, and a new record belongs in both,
// besides its declaration in the header. The order of the two lists is not the same
// (StageKindStepParameter comes near the end above but amid the enemy records here); the order
// that matters on the wire is that of the members inside each record's declaration.
OVANI_MAP_RECORD_DEFINE(Ovani::CreateParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::CreateChildParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::EffectCreateParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::HitStopTimerParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::CharacterStateChangeParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::CharacterDisappearParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::DispGuardUIParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::ObstacleTriggerParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::ItemGetParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::BallParam)
OVANI_MAP_RECORD_DEFINE(Ovani::BallPosition)
OVANI_MAP_RECORD_DEFINE(Ovani::BallStateParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::BallBackParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::BallDispScaleParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::ExitShotParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::PlayerAttackParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::PlayerMoveParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::PlayerMovePositionParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::FloorCountdownParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::EnemyHitInfomation)
OVANI_MAP_RECORD_DEFINE(Ovani::EnemyDamageParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::EnemyDamageRendaParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::EnemyEliminationParam)
OVANI_MAP_RECORD_DEFINE(Ovani::EnemyEliminationMultiParam)
OVANI_MAP_RECORD_DEFINE(Ovani::EnemyReviveParam)
OVANI_MAP_RECORD_DEFINE(Ovani::EnemySpiderBossAttackParam)
OVANI_MAP_RECORD_DEFINE(Ovani::EnemyUndergroundBossSinkParam)
OVANI_MAP_RECORD_DEFINE(Ovani::EnemyGolemRotationParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::EnemyRaijinThunderParam)
OVANI_MAP_RECORD_DEFINE(Ovani::EnemyXmasTreeGaugeParam)
OVANI_MAP_RECORD_DEFINE(Ovani::StageKindStepParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::EnemyTimeIncreaseParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::EnemyTurnAttackWork)
OVANI_MAP_RECORD_DEFINE(Ovani::EnemyAttackDeckHpParam)
OVANI_MAP_RECORD_DEFINE(Ovani::EnemyBigBumpoAttackParam)
OVANI_MAP_RECORD_DEFINE(Ovani::AddCardChargeValueParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::AddScoreParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::AssistInfoParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::PlayerStateChangeParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::RandaDamageParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::ReappearChildParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::SSInfoParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::SealedSkillItemPair)
OVANI_MAP_RECORD_DEFINE(Ovani::SealedSkillItemParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::SendStampParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::SetMoveParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::ShotSimulatedParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::SpecialShotPerformanceParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::SyncEnemyPositionGroupParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::TeamSkillJudgeParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::TeamSkillPerformanceParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::TouchInfomationParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::WaitWaveResultParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::WaveTimeParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::WaveTurnParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::ActuateSkillParam)
