/*
 * Declares plain rows that refer to each other by number, not by pointer, so a reader looks up the
 * next row by its id. From a card the path runs through AbilitySet to Ability, then through
 * AbilityEffectSet to AbilityEffect. PlayerSkillSet leads from a card to two player skills and a
 * special move, which reach their effects through effect sets of their own. The number that opens
 * a field entry is its key in the packed data, so keys stay unique within a record and keep their
 * numbers while older data is still read.
 */
#pragma once
// Master records of what a card does in battle: abilities and their effects, player skills,
// special moves and their effects, and the sets that link them to cards. The uint32 "type"
// fields hold the battle's own skill and effect numbers.
#include <cstdint>
#include <string>

#include "data/master/MasterEnums.h"
#include "serialization/Packable.h"

namespace Ovani::Master {

struct Ability : Framework::IPackable, Framework::IUnpackable<Ability> {
    OVANI_PACKABLE(Ability, (1, uint32_t, Id), (2, std::string, Name), (3, std::string, Description), (4, uint32_t, CategoryId))
};

// The middle of three levels: Ability.CategoryId names a row here, and FilterCategoryId names an
// AbilityFilterCategory, so several abilities can share one filter.
struct AbilityCategory : Framework::IPackable, Framework::IUnpackable<AbilityCategory> {
    OVANI_PACKABLE(AbilityCategory, (1, uint32_t, Id), (2, std::string, Name), (3, uint32_t, FilterCategoryId))
};

struct AbilityFilterCategory : Framework::IPackable, Framework::IUnpackable<AbilityFilterCategory> {
    OVANI_PACKABLE(AbilityFilterCategory, (1, uint32_t, Id), (2, std::string, Name), (3, bool, IsHideCharmFilter))
};

// One link per row: a card with three abilities takes three rows with the same CardId, each with
// its own Id and AbilityId.
struct AbilitySet : Framework::IPackable, Framework::IUnpackable<AbilitySet> {
    OVANI_PACKABLE(AbilitySet, (1, uint32_t, Id), (2, uint32_t, CardId), (3, uint32_t, AbilityId))
};

struct AbilityEffect : Framework::IPackable, Framework::IUnpackable<AbilityEffect> {
    // Key 3 is not used. Keep the gap: closing it would shift the later keys and put old values
    // into the wrong fields. The ten parameters are signed and can be negative, while the types
    // and Time cannot.
    OVANI_PACKABLE(AbilityEffect,
        (1, uint32_t, Id),
        (2, uint32_t, EffectType),
        (4, uint32_t, TargetType),
        (5, uint32_t, TriggerType),
        (6, uint32_t, TriggerParam),
        (7, uint32_t, Time),
        (8, int32_t, Param1),
        (9, int32_t, Param2),
        (10, int32_t, Param3),
        (11, int32_t, Param4),
        (12, int32_t, Param5),
        (13, int32_t, Param6),
        (14, int32_t, Param7),
        (15, int32_t, Param8),
        (16, int32_t, Param9),
        (17, int32_t, Param10))
};

struct AbilityEffectSet : Framework::IPackable, Framework::IUnpackable<AbilityEffectSet> {
    OVANI_PACKABLE(AbilityEffectSet, (1, uint32_t, Id), (2, uint32_t, AbilityId), (3, uint32_t, AbilityEffectId))
};

struct PlayerSkill : Framework::IPackable, Framework::IUnpackable<PlayerSkill> {
    // Key 2 is not used. The record has no name of its own; PlayerSkillCategoryId leads to the row
    // that has one.
    OVANI_PACKABLE(PlayerSkill,
        (1, uint32_t, Id),
        (3, std::string, Description),
        (4, uint32_t, PlayerSkillCategoryId),
        (5, uint32_t, Level),
        (6, std::string, DescriptionDamage),
        (7, CardAttribute, Attribute))
};

struct PlayerSkillCategory : Framework::IPackable, Framework::IUnpackable<PlayerSkillCategory> {
    OVANI_PACKABLE(PlayerSkillCategory,
        (1, uint32_t, Id), (2, std::string, Name), (3, uint32_t, IconId), (4, uint32_t, FilterCategoryId))
};

struct PlayerSkillFilterCategory : Framework::IPackable, Framework::IUnpackable<PlayerSkillFilterCategory> {
    OVANI_PACKABLE(PlayerSkillFilterCategory, (1, uint32_t, Id), (2, std::string, Name))
};

// CardId alone does not pick a row, because SkillLevel is part of the choice: a card can have
// other skill ids at level 2 than at level 1. Key 4 is not used.
struct PlayerSkillSet : Framework::IPackable, Framework::IUnpackable<PlayerSkillSet> {
    OVANI_PACKABLE(PlayerSkillSet,
        (1, uint32_t, Id),
        (2, uint32_t, CardId),
        (3, uint32_t, SkillLevel),
        (5, uint32_t, SpecialMoveId),
        (6, uint32_t, Skill1Id),
        (7, uint32_t, Skill2Id))
};

// The parameters of a skill action, the same fields under the same keys in the player-skill
// and the special-move effects.
#define OVANI_SKILL_ACTION_FIELDS                                                                     \
    (5, uint32_t, Power), (6, uint32_t, Time), (7, uint32_t, CriticalRate), (8, int32_t, Param1),     \
    (9, int32_t, Param2), (10, int32_t, Param3), (11, int32_t, Param4), (12, int32_t, Param5),        \
    (13, int32_t, Param6), (14, int32_t, Param7), (15, int32_t, Param8), (16, int32_t, Param9),       \
    (17, int32_t, Param10), (18, int32_t, ResourceId), (19, int32_t, SizeX), (20, int32_t, SizeY),    \
    (21, int32_t, SizeZ), (22, int32_t, SkillClass)

struct PlayerSkillEffect : Framework::IPackable, Framework::IUnpackable<PlayerSkillEffect> {
    // The shared macro expands to keys 5 to 22, so this record's own fields must stay outside that
    // range.
    OVANI_PACKABLE(PlayerSkillEffect,
        (1, uint32_t, Id),
        (2, uint32_t, BehaviorType),
        (3, CardAttribute, Attribute),
        (4, uint32_t, EffectType),
        OVANI_SKILL_ACTION_FIELDS)
};

// SkillId refers to PlayerSkill and SkillEffectId to PlayerSkillEffect, although neither field
// name has the prefix.
struct PlayerSkillEffectSet : Framework::IPackable, Framework::IUnpackable<PlayerSkillEffectSet> {
    OVANI_PACKABLE(PlayerSkillEffectSet, (1, uint32_t, Id), (2, uint32_t, SkillId), (3, uint32_t, SkillEffectId))
};

struct SpecialMove : Framework::IPackable, Framework::IUnpackable<SpecialMove> {
    OVANI_PACKABLE(SpecialMove,
        (1, uint32_t, Id),
        (2, std::string, Name),
        (3, std::string, Description),
        (4, uint32_t, Cost),
        (5, std::string, DescriptionDamage),
        (6, CardAttribute, Attribute))
};

// Unlike a player skill effect it has no key 4: its effect type comes last, under key 23.
struct SpecialMoveEffect : Framework::IPackable, Framework::IUnpackable<SpecialMoveEffect> {
    // A field added to the shared macro needs a key that is free in both effect records: 23 is
    // free in PlayerSkillEffect but already taken here.
    OVANI_PACKABLE(SpecialMoveEffect,
        (1, uint32_t, Id),
        (2, uint32_t, BehaviorType),
        (3, CardAttribute, Attribute),
        OVANI_SKILL_ACTION_FIELDS,
        (23, uint32_t, EffectType))
};

struct SpecialMoveEffectSet : Framework::IPackable, Framework::IUnpackable<SpecialMoveEffectSet> {
    OVANI_PACKABLE(SpecialMoveEffectSet, (1, uint32_t, Id), (2, uint32_t, SpecialMoveId), (3, uint32_t, SpecialMoveEffectId))
};

}  // namespace Ovani::Master
