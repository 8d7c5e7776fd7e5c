#pragma once
// A wave of `groups` formation groups of one empty formation each, for tests that place their
// own enemies in the groups.
#include <cstdint>
#include <vector>

#include "net/room/tables/WaveTables.h"

namespace battle_test {

inline Ovani::Table::WaveItem GroupsWave(int32_t groups) {
    Ovani::Table::WaveItem wave;
    Ovani::Table::EnemyPositionTable table;
    table._list.emplace();
    for (int32_t g = 0; g < groups; ++g) {
        Ovani::Table::EnemyPositionTableEntity group;
        group.id = g;
        group.PositionRoots = std::vector<Ovani::Table::EnemyPositionRoot>(1);
        table._list->push_back(group);
    }
    wave.EnemyPositionTable = table;
    return wave;
}

}  // namespace battle_test
