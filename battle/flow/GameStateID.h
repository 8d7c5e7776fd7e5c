#pragma once
// The states of a battle. Every client runs the same machine; a state also names the waiting
// barrier of that state ("Ovani.GameStateID.<name>").
#include <cstdint>
#include <string_view>

#include "net/ports/BattleIds.h"

namespace Ovani {

enum class GameStateID : int32_t {
    Invalid = 0, Wait = 1, Start = 2, OpeningProgress = 3, ServiceShot = 4, ServiceShotWait = 5, PlayWait = 6, Play = 7,
    WaitWaveResult = 8, PlayerChange = 9, UnionVorchPerformance = 10, BallReturn = 11, Finish = 12, EnemyAttack = 13,
    SpecialShotPerformance = 14, Turnover = 15, Continue = 16, ContinueYes = 17, Gameover = 18, EnemyAppear = 19,
    BossWarning = 20, ReturnShotEvent = 21, WaitBossDead = 22, BossDead = 23, TurnAnnounce = 24, WaitNextTurn = 25,
    ItemAppear = 26, ItemNextPosition = 27, Tutorial = 28, DispInformation = 29, WaitItemNextPosition = 30, OpeningTalk = 31,
    EnemyActiveSkillTriggerSign = 32, Resume = 33, EnemyPrank = 34, Exit = 35,
};
inline constexpr int32_t kGameStateIdMax = 35;

// The member's name, "" for a value that is none.
std::string_view GameStateName(GameStateID state);

std::string_view OvaniBarrierTypeName(GameStateID state);
inline std::string_view OvaniBarrierMemberName(GameStateID state) { return GameStateName(state); }

}  // namespace Ovani
