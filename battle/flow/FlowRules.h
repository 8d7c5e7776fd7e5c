#pragma once
// The decisions of the battle's flow between two turns that every client takes alike from the
// same state: the deck-HP heal after a cleared wave and the clear timers, the length of the
// wave-clear pause, where the player change goes on, when it may end, and who answers the
// continue question.
#include <cstdint>

#include "battle/flow/GameStateID.h"
#include "net/room/RoomEventRecords.h"

namespace Ovani::FlowRules {

// The missing deck HP healed after a cleared wave: `rate` per cent of it, truncated.
constexpr int32_t RecoverDeckHp(int32_t deckHp, int32_t deckHpMax, int32_t rate) {
    // In 64 bits: the rate times a deck's missing HP passes the 32-bit range from about 21
    // million missing HP at 100 %.
    return static_cast<int32_t>(int64_t{deckHp} + int64_t{rate} * (int64_t{deckHpMax} - deckHp) / 100);
}

// The stage clock takes the wave's time, never beyond the limit; the wave clock starts afresh.
struct ClearTimers {
    int32_t waveClearTimer = 0;
    int32_t stageClearTimer = 0;
};
constexpr ClearTimers AddWaveToStage(int32_t waveClearTimer, int32_t stageClearTimer, int32_t limitTime) {
    const int64_t sum = static_cast<int64_t>(stageClearTimer) + waveClearTimer;
    return {0, static_cast<int32_t>(sum < limitTime ? sum : limitTime)};
}

// A wave cleared inside a union vorch performance has had its pause already.
constexpr float WaitWaveResultPause(bool clearedDuringUnionVorch, float waitWaveResultTime) {
    return clearedDuringUnionVorch ? 0.01f : waitWaveResultTime;
}

inline constexpr int32_t kSilkHatBossObjectID = 216;

// Where the battle goes when the player change has ended.
struct AfterPlayerChange {
    GameStateID next = GameStateID::Invalid;
    bool silkHatOnly = false;            // the boss warning brings only the silk-hat boss
    bool reviveEnemyGroups = false;      // the turn player raises the revival of the groups
};
AfterPlayerChange NextAfterPlayerChange(bool isWaveClear, WaveClearConditions condition, bool isBossWarningShown,
                                        int32_t bossObjectID, bool isFirstEnemyAppear);

// The break cut may end once the change has finished, the next wave's data is there and no
// shot check is pending.
constexpr bool CanEndBreakCut(bool isFinishPlayerChange, bool isWaveLoaded, bool isCheckShot) {
    return isFinishPlayerChange && isWaveLoaded && !isCheckShot;
}

// Who sees what when the deck HP has run out: in a room the host answers and the others wait.
enum class ContinueRole { AskSolo, AskRoom, WaitForHost };
constexpr ContinueRole ContinueRoleOf(bool isMulti, bool isHost) {
    if (!isMulti) return ContinueRole::AskSolo;
    return isHost ? ContinueRole::AskRoom : ContinueRole::WaitForHost;
}
// The event the answering device sends; a device that does not answer sends none.
enum class ContinueAnswer { None, ContinueYes, Gameover };
constexpr ContinueAnswer AnswerOf(ContinueRole role, bool isContinueClick, bool isContinueYes) {
    if (role == ContinueRole::WaitForHost || !isContinueClick) return ContinueAnswer::None;
    return isContinueYes ? ContinueAnswer::ContinueYes : ContinueAnswer::Gameover;
}

// The state the item move hands over to (only these three; anything else is ignored).
constexpr bool IsItemMoveExit(GameStateID next) {
    return next == GameStateID::PlayerChange || next == GameStateID::EnemyAttack || next == GameStateID::Turnover;
}

}  // namespace Ovani::FlowRules
