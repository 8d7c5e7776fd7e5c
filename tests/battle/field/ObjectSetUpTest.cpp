// The set-up decisions every device takes alike: boss marking by the wave's clear condition, the
// character and costume of a player id, and which children a parent enemy brings.
#include <gtest/gtest.h>

#include "battle/field/ObjectSetUp.h"

namespace {

using Ovani::BossMarking;
using Ovani::ObjectID;
using Ovani::WaveClearConditions;

ObjectID Id(int32_t id) { return static_cast<ObjectID>(id); }

TEST(ObjectSetUp, BossMarkingFollowsTheWavesClearCondition) {
    struct Case {
        const char* name;
        WaveClearConditions condition;
        std::vector<int32_t> groups;
        std::optional<std::vector<ObjectID>> bossArray;
        int32_t bossId;
        int32_t enemyGroup, enemyObject;
        bool hidesGauge;
        BossMarking expected;  // target, gauge, unique, listed at marking
    } cases[] = {
        {"boss-dead, one group, no boss kinds", WaveClearConditions::BossDead, {2}, std::nullopt, 0, 2, 501, false, {true, true, true, true}},
        {"boss-dead, two groups, no boss kinds", WaveClearConditions::BossDead, {1, 2}, std::nullopt, 0, 2, 501, false, {true, true, false, true}},
        {"boss-dead, enemy outside the groups", WaveClearConditions::BossDead, {1}, std::nullopt, 0, 2, 501, false, {}},
        {"boss-dead, a boss kind", WaveClearConditions::BossDead, {2}, std::nullopt, 503, 2, 503, false, {true, true, true, false}},
        {"boss-dead, another kind", WaveClearConditions::BossDead, {2}, std::nullopt, 503, 2, 501, false, {}},
        {"boss-dead, a kind of the array", WaveClearConditions::BossDead, {2, 3}, std::vector{Id(7), Id(8)}, 0, 3, 8, false, {true, true, false, false}},
        {"boss-dead, an empty array falls back to the single kind", WaveClearConditions::BossDead, {2}, std::vector<ObjectID>{}, 501, 2, 501, false, {true, true, true, false}},
        {"group-dead, in the groups", WaveClearConditions::GroupDead, {2}, std::nullopt, 0, 2, 501, false, {true, false, false, false}},
        {"group-dead, hiding its gauge", WaveClearConditions::GroupDead, {2}, std::nullopt, 0, 2, 501, true, {}},
        {"all-dead marks nothing", WaveClearConditions::AllDead, {2}, std::nullopt, 501, 2, 501, false, {}},
    };
    for (const Case& c : cases) {
        Ovani::Table::WaveItem wave;
        wave.WaveClearCondition = c.condition;
        wave.GroupIndexes = c.groups;
        wave.BossObjectIDArray = c.bossArray;
        wave.BossObjectID = Id(c.bossId);
        const BossMarking m = Ovani::DecideBossMarking(wave, c.enemyGroup, Id(c.enemyObject), c.hidesGauge);
        EXPECT_EQ(m.waveClearTarget, c.expected.waveClearTarget) << c.name;
        EXPECT_EQ(m.bossGauge, c.expected.bossGauge) << c.name;
        EXPECT_EQ(m.uniqueBoss, c.expected.uniqueBoss) << c.name;
        EXPECT_EQ(m.bossListAtMarking, c.expected.bossListAtMarking) << c.name;
    }
}

TEST(ObjectSetUp, APlayerIdNamesItsCharacterAndCostume) {
    struct Case {
        int32_t playerId, character, costume;
    } cases[] = {{10203, 2, 3}, {10101, 1, 1}, {10901, 9, 1}, {21507, 15, 7}, {0, 0, 0}};
    for (const Case& c : cases) {
        const auto parts = Ovani::SplitPlayerId(c.playerId);
        EXPECT_EQ(parts.characterId, c.character) << c.playerId;
        EXPECT_EQ(parts.costumeId, c.costume) << c.playerId;
    }
}

TEST(ObjectSetUp, TheChildrenOfAParentEnemyByItsKind) {
    using Ovani::EnemyChildCreation;
    struct Case {
        int32_t parent;
        EnemyChildCreation creation;
    } cases[] = {{30, EnemyChildCreation::Cube},     {32, EnemyChildCreation::Daruma},   {38, EnemyChildCreation::Daruma},
                 {279, EnemyChildCreation::Daruma},  {282, EnemyChildCreation::Daruma},  {181, EnemyChildCreation::General},
                 {214, EnemyChildCreation::General}, {218, EnemyChildCreation::General}, {259, EnemyChildCreation::General},
                 {264, EnemyChildCreation::General}, {31, EnemyChildCreation::None},     {501, EnemyChildCreation::None}};
    for (const Case& c : cases) EXPECT_EQ(Ovani::ChildCreationOf(Id(c.parent)), c.creation) << c.parent;
}

}  // namespace
