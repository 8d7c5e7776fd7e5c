/*
 * Holds compile-time numbers only, with no state; the enums are scoped, so passing one as a plain
 * integer, such as a uint32_t control id, takes a cast.
 */
#pragma once
// The identifiers generated from the sound project, used with the sound controller: control
// ids, voice-limit groups, bus and variable names and the sound categories.
#include <cstdint>

namespace Ovani_acf {

constexpr int REACTNUM = 8;

enum class AisacControl : uint32_t {
    Distance = 0,
    sp_ball_size = 1,
    enemy_charge_up = 2,
    clap_fadeIN = 3,
    union_vorch_tap = 4,
    AisacControl_05 = 5,
    AisacControl_06 = 6,
    AisacControl_07 = 7,
    AisacControl_08 = 8,
    AisacControl_09 = 9,
    AisacControl_10 = 10,
    AisacControl_11 = 11,
    AisacControl_12 = 12,
    AisacControl_13 = 13,
    AisacControl_14 = 14,
    AisacControl_15 = 15,
};

// Numbering starts at 0 again, so a bare number does not tell its kind: 1 is Ball_Serve here and
// sp_ball_size among the controls.
enum class VoiceLimitGroup : int32_t {
    Audience_VoiceLimit = 0,
    Ball_Serve = 1,
    Enemy_bigbumpo_active = 2,
    Enemy_boss_common_strongattack = 3,
    Enemy_poisonball = 4,
    Enemy_weekness_active = 5,
    HIT_IMPORTANT = 6,
    HIT_voiceLimit = 7,
    INgame_btl_Item_get = 8,
    Player_Pain = 9,
    enemy_appear = 10,
    s_m_l_voiceLimit = 11,
};

enum class DspBusName : int32_t { reverb = 0 };
enum class GameVariable : int32_t { Default = 0 };

namespace Category {
// The enums of this namespace share one number range in which 0 to 19 each occur once. That is why
// Main_Groop jumps from 5 to 13: 6 is Skill_time and 12 is SOUND.
enum class Main_Groop : int32_t {
    BGM = 0, SE = 1, ME = 2, VOICE = 3, AUDI = 4, BGS = 5, VOICE_STAMP = 13, VOICE_Tellar_Ingame = 16,
};
enum class ALL_SOUND : int32_t { SOUND = 12 };
enum class Sub_btl_Skill : int32_t { Skill_time = 6, Union_Vorch = 14, Enemy_ActiveSkill = 15, serve = 17, serve_Active_sp = 18 };
enum class Active_btl_Skill : int32_t { active_duck = 7, active_forward = 19 };
enum class Sub : int32_t { INgame_BGM = 8, INgame_active_voice = 9, OUTgame_voice = 10, OUTgame_BGM = 11 };
}  // namespace Category

}  // namespace Ovani_acf
