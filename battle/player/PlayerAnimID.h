#pragma once
// The player characters' animations. Each member names its clip; names beginning "mat_" are the
// facial and material animations of layer 1, the others the body's of layer 0. The clips are
// played by the name hash of their member's name, computed once.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Ovani::Battle {

enum class PlayerAnimID : int32_t {
    Invalid = 0, wait_loop = 1, dead = 2, atk_normal_1st_r = 3, atk_hold_atk = 4, atk_hold_loop = 5, atk_hold_start = 6,
    atk_normal_1st_l = 7, atk_late_near_r = 8, move_run_forward = 9, atk_late_near_l = 10, stagein = 11,
    atk_spin_1st_l = 12, atk_spin_1st_r = 13, atk_late_far_r = 14, atk_late_far_l = 15, atk_spin_2nd_r = 16,
    atk_spin_2nd_l = 17, shake_r_loop = 18, move_shake_r = 19, atk_backward_short_l = 20, atk_backward_short_r = 21,
    atk_backward_long_rolling_l = 22, atk_backward_long_rolling_r = 23, atk_backward_long_swing_l = 24,
    atk_backward_long_swing_r = 25, atk_hold_loop_l = 26, playerchange_previous = 27, playerchange_next = 28,
    atk_backward_long_flickattack_end_l = 29, atk_backward_long_flickattack_end_r = 30,
    atk_backward_long_flickattack_l = 31, atk_backward_long_flickattack_r = 32, atk_backward_long_flickattack_tap_l = 33,
    atk_backward_long_flickattack_tap_r = 34, atk_forward_long_l = 35, atk_forward_long_r = 36, atk_alldirections = 37,
    atk_alldirections_tap = 38, atk_air_attack = 39, atk_air_loop = 40, atk_air_landing = 41, damage = 42,
    teamskill = 43, gameresult_main = 44, gameresult_sub = 45, waveend_win = 46, waveend_lose = 47,
    mat_ingamestart = 48, mat_playerchange_next = 49, mat_playerchange_previous = 50, mat_gameresult_main = 51,
    mat_gameresult_sub = 52, mat_teamskill = 53, atk_normal_hold_loop_l = 54, atk_normal_hold_loop_r = 55,
    playerchange_one_person = 56, waveend_win_loop = 57, playerchange_next_fromkei_toyou = 58,
    playerchange_next_fromkei_tokoya = 59, playerchange_previous_fromkei_tokoya = 60,
    playerchange_previous_fromkei_toyou = 61, mat_playerchange_next_fromkei_toyou = 62,
    mat_playerchange_next_fromkei_tokoya = 63, mat_playerchange_previous_fromkei_tokoya = 64,
    mat_playerchange_previous_fromkei_toyou = 65, waveend_lose_loop = 66, mat_playerchange_one_person = 67,
    atk_air_attack_first = 68, atk_air_attack_second = 69, ingamestart = 70,
};
inline constexpr int32_t kPlayerAnimIDMax = 70;

// The member's name ("" for a value that is none).
std::string_view NameOf(PlayerAnimID id);
// The member of that name, or none.
std::optional<PlayerAnimID> ParsePlayerAnimID(std::string_view name);
// The clip name hash of the member's name (0 for Invalid and for values that are none).
int HashOf(PlayerAnimID id);

}  // namespace Ovani::Battle
