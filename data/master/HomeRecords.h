#pragma once
// Master records of constants, player ranks, profile titles, missions, login bonuses and stamina
// recovery items.
#include <cstdint>
#include <string>

#include "data/master/MasterEnums.h"
#include "serialization/Packable.h"

namespace Ovani::Master {

// A named setting of the game, held as text (table "common_constants").
struct CommonConstant : Framework::IPackable, Framework::IUnpackable<CommonConstant> {
    OVANI_PACKABLE(CommonConstant,
        (1, uint32_t, Id),
        (2, std::string, Name),
        (3, std::string, Value),
        (4, ::Ovani::Master::ConstantValueType, Type))

    // The value as text, unchanged.
    const std::string& GetString() const { return Value; }
    // The whole value read as a decimal integer (surrounding white space and a sign allowed).
    // A value that is not one, or lies outside the type, is logged and reads as 0: the
    // constants come from the server and a screen must not fail on a bad row.
    int32_t GetInt() const;
    uint32_t GetUnsingedInt() const;
};

// One player rank; `Id` is the rank number (table "player_ranks").
struct PlayerRank : Framework::IPackable, Framework::IUnpackable<PlayerRank> {
    OVANI_PACKABLE(PlayerRank,
        (1, uint32_t, Id),
        (2, uint32_t, PlayerRankExp),
        (3, uint32_t, StaminaMax),
        (4, uint32_t, FriendMax))
};

// A title that the player can set on the profile (table "profile_titles").
struct ProfileTitle : Framework::IPackable, Framework::IUnpackable<ProfileTitle> {
    OVANI_PACKABLE(ProfileTitle,
        (1, uint32_t, Id),
        (2, std::string, Name),
        (3, std::string, Description),
        (4, ::Ovani::Master::ProfileTitleType, Type),
        (5, ::Ovani::Master::ProfileTitleGrade, Grade))
};

// A mission with its goal and reward (table "missions").
struct Mission : Framework::IPackable, Framework::IUnpackable<Mission> {
    OVANI_PACKABLE(Mission,
        (1, uint32_t, Id),
        (2, ::Ovani::Master::MissionType, MissionType),
        (3, uint32_t, ReleaseMissionId),
        (4, uint32_t, MissionGroupId),
        (5, uint32_t, EventId),
        (6, std::string, Name),
        (7, std::string, Description),
        (8, uint32_t, Priority),
        (9, ::Ovani::Master::MissionTarget, MissionTarget),
        (10, uint32_t, MissionTargetId),
        (11, uint64_t, MissionTargetAmount),
        (12, ::Ovani::Master::ItemCategory, RewardItemCategory),
        (13, uint32_t, RewardItemId),
        (14, uint64_t, RewardItemCount),
        (15, uint32_t, StartAt),
        (16, uint32_t, EndAt))
};

// A login bonus campaign (table "login_bonuses").
struct LoginBonus : Framework::IPackable, Framework::IUnpackable<LoginBonus> {
    OVANI_PACKABLE(LoginBonus,
        (1, uint32_t, Id),
        (2, std::string, Title),
        (3, ::Ovani::Master::LoginBonusType, BonusType),
        (4, bool, Loop),
        (5, uint32_t, StartAt),
        (6, uint32_t, EndAt))
};

// The reward of one day of a login bonus campaign (table "login_bonus_item").
struct LoginBonusItem : Framework::IPackable, Framework::IUnpackable<LoginBonusItem> {
    OVANI_PACKABLE(LoginBonusItem,
        (1, uint32_t, Id),
        (2, uint32_t, LoginBonusId),
        (3, uint32_t, Idx),
        (4, ::Ovani::Master::ItemCategory, ItemCategory),
        (5, uint32_t, ItemId),
        (6, uint64_t, Count),
        (7, uint32_t, Grade))
};

// An item that restores stamina (table "stamina_recovery_item").
struct StaminaRecoveryItem : Framework::IPackable, Framework::IUnpackable<StaminaRecoveryItem> {
    OVANI_PACKABLE(StaminaRecoveryItem,
        (1, uint32_t, Id),
        (2, uint32_t, RecoverRate),
        (3, uint32_t, EndAt))
};

}  // namespace Ovani::Master
