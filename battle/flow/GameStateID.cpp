/*
 * Turns a battle state into the text that names its barrier, using a table indexed by the enum's
 * value.
 */
#include "battle/flow/GameStateID.h"

#include <array>

#include "net/room/BarrierNames.h"

namespace Ovani {

std::string_view GameStateName(GameStateID state) {
    // Position is the state's number, so the order must follow the enum exactly. A new state needs
    // its name here, the array size and kGameStateIdMax raised together; a missing entry would
    // leave an empty name.
    static constexpr std::array<std::string_view, 36> kNames{
        "Invalid",        "Wait",           "Start",
        "OpeningProgress", "ServiceShot",   "ServiceShotWait",
        "PlayWait",       "Play",           "WaitWaveResult",
        "PlayerChange",   "UnionVorchPerformance", "BallReturn",
        "Finish",         "EnemyAttack",    "SpecialShotPerformance",
        "Turnover",       "Continue",       "ContinueYes",
        "Gameover",       "EnemyAppear",    "BossWarning",
        "ReturnShotEvent", "WaitBossDead",  "BossDead",
        "TurnAnnounce",   "WaitNextTurn",   "ItemAppear",
        "ItemNextPosition", "Tutorial",     "DispInformation",
        "WaitItemNextPosition", "OpeningTalk", "EnemyActiveSkillTriggerSign",
        "Resume",         "EnemyPrank",     "Exit",
    };
    const auto i = static_cast<int32_t>(state);
    // State 7 gives "Play", while -1 or 36 gives an empty view instead of reading outside the
    // table.
    return i >= 0 && i <= kGameStateIdMax ? kNames[static_cast<size_t>(i)] : std::string_view();
}

// The argument only selects the overload by its type; its value is ignored.
std::string_view OvaniBarrierTypeName(GameStateID) { return BarrierTypeName::GameStateID; }

}  // namespace Ovani
