#pragma once
// How the scripted player plays a gallery quest, alone or in a room: it aims its other serves at
// the skill panels still on the field, so that each card's skills are taken, and it takes up the
// quest's own play (special shots whenever the gauge pays, turns that wait for the bullets, the
// ball called back, a swing at the special shots of some balls); it spends the special and union
// gauges as soon as they are full.
#include <cstdint>
#include <vector>

#include "BattleDriver.h"
#include "GalleryQuests.h"

namespace OvaniClient {

inline void UseGalleryPlay(BattleScript& script, const OvaniTest::GalleryQuest& quest) {
    script.aimAtRemainingPanels = true;
    script.specialShotFromWaveTurn = 0;
    script.unionVorchFromWaveTurn = 0;
    if (quest.specialShots) script.specialShotWhenCharged = true;
    if (quest.waveClearBulletCount) script.waveClearBulletCount = true;
    if (quest.returnShots) script.returnShotWhenCharged = true;
    if (!quest.swingAtSpecialShots.empty()) script.swingAtSpecialBalls = quest.swingAtSpecialShots;
}

// The same for quest `questId` when it is one of `quests`; the script as it was otherwise.
inline void UseGalleryPlay(BattleScript& script, uint32_t questId, const std::vector<OvaniTest::GalleryQuest>& quests) {
    for (const OvaniTest::GalleryQuest& quest : quests) {
        if (quest.id == questId) UseGalleryPlay(script, quest);
    }
}

}  // namespace OvaniClient
