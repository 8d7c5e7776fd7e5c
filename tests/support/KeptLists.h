#pragma once
// Lists a test hands to what reads them in place, as a battle reads its wave's record: an enemy's
// turn attacks, a slot's enemy. Kept until the test process ends, so that no battle of a test
// outlives what it reads.
#include <deque>
#include <span>
#include <vector>

#include "battle/enemy/EnemyPositionSource.h"
#include "net/room/tables/WaveTables.h"

namespace OvaniTest {

inline std::span<const Ovani::Table::EnemyTurnAttackInfo> KeptAttacks(std::vector<Ovani::Table::EnemyTurnAttackInfo> attacks) {
    static std::deque<std::vector<Ovani::Table::EnemyTurnAttackInfo>> kept;
    kept.push_back(std::move(attacks));
    return kept.back();
}

// A wave record a test sets up, kept as the wave controller keeps a battle's.
inline const Ovani::Table::WaveItem& KeptWave(Ovani::Table::WaveItem wave) {
    static std::deque<Ovani::Table::WaveItem> kept;
    kept.push_back(std::move(wave));
    return kept.back();
}

// A copy of the slot's enemy, made the slot's, for the test to change.
inline Ovani::Table::EnemyObjectIDInfo& OwnSlotEnemy(Ovani::Battle::EnemyPositionInfo& slot) {
    static std::deque<Ovani::Table::EnemyObjectIDInfo> kept;
    kept.push_back(*slot.info);
    slot.info = &kept.back();
    return kept.back();
}

// Moves for a slot to walk, kept as its wave's record keeps a slot's.
inline const Ovani::Table::MoveParamItem* KeptMoves(Ovani::Table::MoveParamItem moves) {
    static std::deque<Ovani::Table::MoveParamItem> kept;
    kept.push_back(std::move(moves));
    return &kept.back();
}

}  // namespace OvaniTest
