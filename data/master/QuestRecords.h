#pragma once
// Master records of quest stages: details, waves and their routes, opening scenes and parties,
// field, item and back-wall settings, gimmicks, support items and clear conditions.
#include <cstdint>
#include <string>

#include "data/master/MasterEnums.h"
#include "serialization/Packable.h"

namespace Ovani::Master {

// Stage detail texts and ids shown before a battle (table "quest_details").
struct QuestDetail : Framework::IPackable, Framework::IUnpackable<QuestDetail> {
    OVANI_PACKABLE(QuestDetail,
        (1, uint32_t, Id),
        (2, std::string, BossName),
        (3, uint32_t, BossEnemyType),
        (4, uint32_t, StageGimmick1Id),
        (5, uint32_t, StageGimmick2Id),
        (6, uint32_t, StageGimmick3Id),
        (7, uint32_t, StageGimmick4Id),
        (8, uint32_t, RecommendedDeckHp))
};

// One wave of a quest (table "quest_waves").
struct QuestWave : Framework::IPackable, Framework::IUnpackable<QuestWave> {
    OVANI_PACKABLE(QuestWave,
        (1, uint32_t, Id),
        (2, uint32_t, QuestId),
        (3, uint32_t, EnemyDropLotteryGroupId),
        (4, uint32_t, EnemyDropCount),
        (5, uint32_t, EnemyPositionId),
        (6, uint32_t, BossInfo))
};

// Where a wave leads (table "quest_wave_routes").
struct QuestWaveRoute : Framework::IPackable, Framework::IUnpackable<QuestWaveRoute> {
    OVANI_PACKABLE(QuestWaveRoute,
        (1, uint32_t, Id),
        (2, uint32_t, QuestWaveId),
        (3, uint32_t, NextQuestWaveId),
        (4, uint32_t, Conditional),
        (5, uint32_t, ConditionalValue),
        (6, uint32_t, ConditionalNextQuestWaveId))
};

// The opening scene of a quest (table "quest_opening_settings").
struct QuestOpeningSetting : Framework::IPackable, Framework::IUnpackable<QuestOpeningSetting> {
    OVANI_PACKABLE(QuestOpeningSetting,
        (1, uint32_t, Id),
        (2, uint32_t, QuestId),
        (3, uint32_t, TalkId),
        (4, uint32_t, PartyId),
        (5, bool, IsHideNavigationCharacter))
};

// A fixed party of player characters for a quest (table "quest_opening_party_patterns").
struct QuestOpeningPartyPattern : Framework::IPackable, Framework::IUnpackable<QuestOpeningPartyPattern> {
    OVANI_PACKABLE(QuestOpeningPartyPattern,
        (1, uint32_t, Id),
        (2, uint32_t, Chara1Id),
        (3, uint32_t, Chara2Id),
        (4, uint32_t, Chara3Id),
        (5, uint32_t, Chara4Id))
};

// The two speakers of the opening talk (table "quest_opening_talk_patterns").
struct QuestOpeningTalkPattern : Framework::IPackable, Framework::IUnpackable<QuestOpeningTalkPattern> {
    OVANI_PACKABLE(QuestOpeningTalkPattern,
        (1, uint32_t, Id),
        (2, uint32_t, Chara1Id),
        (3, std::string, Chara1Name),
        (4, std::string, Chara1VoiceName),
        (5, uint32_t, Chara2Id),
        (6, std::string, Chara2Name),
        (7, std::string, Chara2VoiceName),
        (8, uint32_t, Chara1FacialId),
        (9, uint32_t, Chara2FacialId))
};

// The field of a quest (table "field_settings").
struct FieldSetting : Framework::IPackable, Framework::IUnpackable<FieldSetting> {
    OVANI_PACKABLE(FieldSetting,
        (1, uint32_t, Id),
        (2, uint32_t, BackWallDamageSettingId),
        (3, uint32_t, FieldItemSettingId))
};

// How often items appear on the field (table "field_item_settings").
struct FieldItemSetting : Framework::IPackable, Framework::IUnpackable<FieldItemSetting> {
    OVANI_PACKABLE(FieldItemSetting,
        (1, uint32_t, Id),
        (2, uint32_t, AppearUnionSoulNum),
        (3, uint32_t, AppearUnionSoulRate),
        (4, uint32_t, AppearUnionSoulAdjustrate),
        (5, uint32_t, AppearShotEnergyRate),
        (6, uint32_t, AppearRecoverHpRate),
        (7, uint32_t, AppearRecoverHpSmallRate),
        (8, uint32_t, AppearRecoverHpMediumRate),
        (9, uint32_t, AppearRecoverHpLargeRate))
};

// The damage that a miss does to the player's deck (table "back_wall_damage_settings").
struct BackWallDamageSetting : Framework::IPackable, Framework::IUnpackable<BackWallDamageSetting> {
    OVANI_PACKABLE(BackWallDamageSetting,
        (1, uint32_t, Id),
        (2, uint32_t, Damage))
};

// Name and explanation of a stage gimmick, listed on the stage detail screen (table "gimmick_details").
struct GimmickDetail : Framework::IPackable, Framework::IUnpackable<GimmickDetail> {
    OVANI_PACKABLE(GimmickDetail,
        (1, uint32_t, Id),
        (2, std::string, Name),
        (3, std::string, Description))
};

// An item the player may take into a battle (table "support_items").
struct SupportItem : Framework::IPackable, Framework::IUnpackable<SupportItem> {
    OVANI_PACKABLE(SupportItem,
        (1, uint32_t, Id),
        (2, uint32_t, Price),
        (3, uint32_t, EffectType),
        (4, uint32_t, Param))
};

// One support item offered by a support item pattern (table "quest_support_items").
struct QuestSupportItem : Framework::IPackable, Framework::IUnpackable<QuestSupportItem> {
    OVANI_PACKABLE(QuestSupportItem,
        (1, uint32_t, Id),
        (2, uint32_t, PatternId),
        (3, uint32_t, SupportItemId))
};

// The quest that must be cleared before a quest opens (table "quest_clear_pre_conditions").
struct QuestClearPreCondition : Framework::IPackable, Framework::IUnpackable<QuestClearPreCondition> {
    OVANI_PACKABLE(QuestClearPreCondition,
        (1, uint32_t, Id),
        (2, uint32_t, PreviousQuestId))
};

}  // namespace Ovani::Master
