#pragma once
// The staged moments the characters perform in, and the kinds of a player change.
#include <cstdint>

namespace Ovani {

// The scene a character performs; event characters use the first three.
enum class EventType : int32_t {
    Invalid = 0, StageStart = 1, Result = 2, TeamSkill = 3, TeamSkillAttack = 4, WaveEndWin = 5, WaveEndLose = 6,
    PlayerChangeOnePlayer = 7,
};

// Two special hand-overs between particular characters.
enum class PlayerChangeType : int32_t { Normal = 0, KeiToYou = 1, KeiToKoya = 2 };

enum class TeamSkillAttackSubState : int32_t { Attack = 0, Attack2nd = 1, Loop = 2, Landing = 3, Finish = 4 };

}  // namespace Ovani
