/*
 * Turns wave tables, object ids, peers' creation records and supply rates into plain set-up
 * decisions. Apart from the scratch record the bullet reader keeps per thread, the functions hold
 * no state between calls, so equal inputs give equal answers. The supply lottery takes its
 * randomness from the caller's draw function, and devices agree on it only if their draws agree in
 * value and order.
 */
#include "battle/field/ObjectSetUp.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace Ovani {

namespace {
// An absent list holds no group, so a true result also tells the caller that the list may be
// dereferenced.
bool InGroups(const Table::IntList& groups, int32_t index) {
    return groups && std::find(groups->begin(), groups->end(), index) != groups->end();
}
}  // namespace

BossMarking DecideBossMarking(const Table::WaveItem& wave, int32_t enemyGroupIndex, ObjectID objectID,
                              bool hidesLifeGauge) {
    BossMarking marking;
    const bool inGroups = InGroups(wave.GroupIndexes, enemyGroupIndex);
    // The hidden gauge matters only in this branch. Other clear conditions fall through with every
    // mark false.
    if (wave.WaveClearCondition == WaveClearConditions::GroupDead) {
        marking.waveClearTarget = inGroups && !hidesLifeGauge;
    } else if (wave.WaveClearCondition == WaveClearConditions::BossDead && inGroups) {
        // Counts the wave's groups, not its enemies: two bosses in a single group are both marked
        // unique.
        const bool unique = wave.GroupIndexes->size() == 1;
        if (!wave.IsExistBossObjectIDParam()) {
            marking = {true, true, unique, true};
        } else if (wave.IsExistBossObjectID(objectID)) {
            marking = {true, true, unique, false};
        }
    }
    return marking;
}

bool IsWaveBossGroup(const Table::WaveItem& wave, int32_t enemyGroupIndex) {
    // The added groups count under any clear condition; only the first test needs a boss-dead
    // wave.
    return (wave.WaveClearCondition == WaveClearConditions::BossDead && InGroups(wave.GroupIndexes, enemyGroupIndex)) ||
           InGroups(wave.BossWaveAddGroupIndexes, enemyGroupIndex);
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
        case 255:
        case 259:
        case 261:
        case 264: return EnemyChildCreation::General;
        default: return EnemyChildCreation::None;
    }
}

BulletAttack DecideBulletAttack(const BulletCreateParam& param, ObjectID bulletID, const BulletAttackSources& sources) {
    if (param.SkillTableID != 0) {
        if (bulletID == kUnionVorchBulletID) return {sources.unionVorchAttribute, sources.unionVorchAttackPower};
        return {param.Attribute, param.AttackPower};
    }
    // Each value falls back on its own: a record with attribute 3 and power 0, beside a special
    // move of 5 and 120, gives 3 and 120. A negative power counts as unset too.
    return {param.Attribute != 0 ? param.Attribute : sources.specialMoveAttribute,
            param.AttackPower > 0 ? param.AttackPower : sources.specialMovePower};
}

bool ReadBulletCreateParam(const std::string& text, BulletCreateParam& out, std::string& why) {
    // Read into a record kept on the thread, whose texts keep their room from the last read, and
    // copied into `out`'s own.
    thread_local BulletCreateParam read;
    if (!ParseCreateParamInto(text, read, why)) return false;
    if (read.ShooterType < 0 || read.ShooterType > 4) {
        why = "ShooterType " + std::to_string(read.ShooterType) + " is not a shooter";
        return false;
    }
    if (read.Attribute < 0 || read.Attribute > 6) {
        why = "Attribute " + std::to_string(read.Attribute) + " is not an attribute";
        return false;
    }
    // Copied only after both range checks, so a refused text leaves the caller's record untouched.
    out = read;
    return true;
}

BulletLink BulletLinkOf(ObjectID bulletID) {
    switch (static_cast<int32_t>(bulletID)) {
        case 37:
        case 82: return BulletLink::BaseScale;
        case 140: return BulletLink::ParentObject;
        case 250:
        case 254:
        case 270: return BulletLink::DeckAttack;
        default: return BulletLink::None;
    }
}

double UnionSoulThreshold(const SupplyItemRates& rates, int32_t turnsPlayed, int32_t waveIndex) {
    const double turns = std::clamp(turnsPlayed, 0, 100);
    // Rounded down to tenths before the wave multiplies it: 50 turns at 0.013 give 0.65, cut to
    // 0.6; at wave index 2 that adds 1.8 to the base rate.
    const double perWave = std::floor(turns * rates.unionSoulAdjustRate * 10.0) / 10.0;
    return rates.unionSoulRate + perWave * (std::max(waveIndex, 0) + 1);
}

std::optional<ObjectID> DrawSupplyItemKind(const SupplyItemRates& rates, int32_t unionSoulsMade, int32_t turnsPlayed,
                                           int32_t waveIndex, const std::function<float()>& draw) {
    if (unionSoulsMade < static_cast<int64_t>(rates.unionSoulNum) &&
        draw() < UnionSoulThreshold(rates, turnsPlayed, waveIndex)) {
        return SupplyItemKinds::UnionSoul;
    }
    if (draw() < static_cast<float>(rates.shotEnergyRate)) return SupplyItemKinds::ShotEnergy;
    if (!(draw() < static_cast<float>(rates.recoverHpRate))) return std::nullopt;
    // Drawn only once a heart is certain, so the number of draws varies with the outcome. With
    // small 50 and medium 30, a draw of 50 gives medium and 80 gives large.
    const float size = draw();
    if (size < static_cast<float>(rates.recoverHpSmallRate)) return SupplyItemKinds::RecoverHpSmall;
    if (size < static_cast<float>(rates.recoverHpSmallRate + rates.recoverHpMediumRate)) return SupplyItemKinds::RecoverHpMedium;
    return SupplyItemKinds::RecoverHpLarge;
}

}  // namespace Ovani
