/*
 * Translates between animation ids, their names and their name hashes through two tables indexed
 * by the id's number. The name table is fixed at compile time, and the hash table is built from it
 * on first use, so both depend on the names standing in enum order.
 */
#include "battle/player/PlayerAnimID.h"

#include <array>

#include "engine/anim/SimpleAnimator.h"

namespace Ovani::Battle {

namespace {
// The position is the id: entry 3 must be the name of the member with value 3. A new member needs
// its name at the matching position and a raised kPlayerAnimIDMax. One name too few still compiles
// and leaves an empty last entry, which ParsePlayerAnimID would match to an empty string.
constexpr std::array<std::string_view, kPlayerAnimIDMax + 1> kNames = {
    "Invalid", "wait_loop", "dead", "atk_normal_1st_r", "atk_hold_atk", "atk_hold_loop", "atk_hold_start",
    "atk_normal_1st_l", "atk_late_near_r", "move_run_forward", "atk_late_near_l", "stagein", "atk_spin_1st_l",
    "atk_spin_1st_r", "atk_late_far_r", "atk_late_far_l", "atk_spin_2nd_r", "atk_spin_2nd_l", "shake_r_loop",
    "move_shake_r", "atk_backward_short_l", "atk_backward_short_r", "atk_backward_long_rolling_l",
    "atk_backward_long_rolling_r", "atk_backward_long_swing_l", "atk_backward_long_swing_r", "atk_hold_loop_l",
    "playerchange_previous", "playerchange_next", "atk_backward_long_flickattack_end_l",
    "atk_backward_long_flickattack_end_r", "atk_backward_long_flickattack_l", "atk_backward_long_flickattack_r",
    "atk_backward_long_flickattack_tap_l", "atk_backward_long_flickattack_tap_r", "atk_forward_long_l",
    "atk_forward_long_r", "atk_alldirections", "atk_alldirections_tap", "atk_air_attack", "atk_air_loop",
    "atk_air_landing", "damage", "teamskill", "gameresult_main", "gameresult_sub", "waveend_win", "waveend_lose",
    "mat_ingamestart", "mat_playerchange_next", "mat_playerchange_previous", "mat_gameresult_main",
    "mat_gameresult_sub", "mat_teamskill", "atk_normal_hold_loop_l", "atk_normal_hold_loop_r",
    "playerchange_one_person", "waveend_win_loop", "playerchange_next_fromkei_toyou",
    "playerchange_next_fromkei_tokoya", "playerchange_previous_fromkei_tokoya", "playerchange_previous_fromkei_toyou",
    "mat_playerchange_next_fromkei_toyou", "mat_playerchange_next_fromkei_tokoya",
    "mat_playerchange_previous_fromkei_tokoya", "mat_playerchange_previous_fromkei_toyou", "waveend_lose_loop",
    "mat_playerchange_one_person", "atk_air_attack_first", "atk_air_attack_second", "ingamestart",
};

const std::array<int, kPlayerAnimIDMax + 1>& Hashes() {
    // A function-local static is initialised once, even when several threads make the first call
    // together.
    static const std::array<int, kPlayerAnimIDMax + 1> hashes = [] {
        std::array<int, kPlayerAnimIDMax + 1> h{};
        // Starts at 1 so that the entry for Invalid keeps its 0.
        for (size_t i = 1; i < kNames.size(); ++i) h[i] = Engine::SimpleAnimator::StringToHash(std::string(kNames[i]));
        return h;
    }();
    return hashes;
}
}  // namespace

std::string_view NameOf(PlayerAnimID id) {
    const auto i = static_cast<int32_t>(id);
    // The range check guards the array against cast integers: -1 and 71 both give an empty view.
    // Returned names point at string literals and stay valid for the whole run.
    return i >= 0 && i <= kPlayerAnimIDMax ? kNames[static_cast<size_t>(i)] : std::string_view();
}

// Matches the exact, case-sensitive name. "Invalid" is itself in the table, so it yields
// PlayerAnimID::Invalid and not an empty optional.
std::optional<PlayerAnimID> ParsePlayerAnimID(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<PlayerAnimID>(i);
    }
    return std::nullopt;
}

int HashOf(PlayerAnimID id) {
    const auto i = static_cast<int32_t>(id);
    return i > 0 && i <= kPlayerAnimIDMax ? Hashes()[static_cast<size_t>(i)] : 0;
}

}  // namespace Ovani::Battle
