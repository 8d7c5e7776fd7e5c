#pragma once
// The decisions of an object's set-up by type that every device must take alike from the same
// inputs: which enemies of a wave are its bosses and clear targets, what a player id says of its
// character and costume, and which children a parent enemy brings.
#include <cstdint>

#include "net/room/tables/WaveTables.h"

namespace Ovani {

struct BossMarking {
    bool waveClearTarget = false;
    bool bossGauge = false;
    bool uniqueBoss = false;
    // Put on the boss list during the marking itself (a wave that names no boss kinds); the
    // others showing the gauge join it when they are registered. Either way once.
    bool bossListAtMarking = false;
};

// By the wave's clear condition: a group-dead wave marks the visible enemies of its groups as
// clear targets; a boss-dead wave marks the enemies of its groups (all of them when it names no
// boss kinds, else those of a boss kind) as bosses, unique when it has one group.
BossMarking DecideBossMarking(const Table::WaveItem& wave, int32_t enemyGroupIndex, ObjectID objectID,
                              bool hidesLifeGauge);

struct PlayerIdParts {
    int32_t characterId = 0;
    int32_t costumeId = 0;
};
// A player id is ...CCcc: the character in the hundreds (below ten thousand), the costume below.
constexpr PlayerIdParts SplitPlayerId(int32_t playerId) { return {(playerId % 10000) / 100, playerId % 100}; }

enum class EnemyChildCreation { None, Cube, Daruma, General };
EnemyChildCreation ChildCreationOf(ObjectID parentObjectID);

}  // namespace Ovani
