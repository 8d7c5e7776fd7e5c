#include "battle/flow/FlowRules.h"

namespace Ovani::FlowRules {

AfterPlayerChange NextAfterPlayerChange(bool isWaveClear, WaveClearConditions condition, bool isBossWarningShown,
                                        int32_t bossObjectID, bool isFirstEnemyAppear) {
    AfterPlayerChange after;
    if (isWaveClear) {
        // The next wave opens with its boss warning unless it has no boss or the warning has run.
        if (condition != WaveClearConditions::BossDead || isBossWarningShown) {
            after.next = GameStateID::EnemyAppear;
        } else {
            after.next = GameStateID::BossWarning;
            after.silkHatOnly = bossObjectID == kSilkHatBossObjectID;
        }
    } else if (isFirstEnemyAppear) {
        after.next = GameStateID::EnemyAppear;
    } else {
        after.next = GameStateID::EnemyActiveSkillTriggerSign;
        after.reviveEnemyGroups = true;
    }
    return after;
}

}  // namespace Ovani::FlowRules
