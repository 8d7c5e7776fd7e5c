#include "battle/field/ObjectSetUp.h"

#include <algorithm>

namespace Ovani {

namespace {
bool InGroups(const Table::IntList& groups, int32_t index) {
    return groups && std::find(groups->begin(), groups->end(), index) != groups->end();
}
}  // namespace

BossMarking DecideBossMarking(const Table::WaveItem& wave, int32_t enemyGroupIndex, ObjectID objectID,
                              bool hidesLifeGauge) {
    BossMarking marking;
    const bool inGroups = InGroups(wave.GroupIndexes, enemyGroupIndex);
    if (wave.WaveClearCondition == WaveClearConditions::GroupDead) {
        marking.waveClearTarget = inGroups && !hidesLifeGauge;
    } else if (wave.WaveClearCondition == WaveClearConditions::BossDead && inGroups) {
        const bool unique = wave.GroupIndexes->size() == 1;
        if (!wave.IsExistBossObjectIDParam()) {
            marking = {true, true, unique, true};
        } else if (wave.IsExistBossObjectID(objectID)) {
            marking = {true, true, unique, false};
        }
    }
    return marking;
}

EnemyChildCreation ChildCreationOf(ObjectID parentObjectID) {
    switch (static_cast<int32_t>(parentObjectID)) {
        case 30: return EnemyChildCreation::Cube;
        case 32:
        case 38:
        case 279:
        case 282: return EnemyChildCreation::Daruma;
        case 181:
        case 214:
        case 218:
        case 259:
        case 264: return EnemyChildCreation::General;
        default: return EnemyChildCreation::None;
    }
}

}  // namespace Ovani
