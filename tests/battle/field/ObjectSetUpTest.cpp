// The set-up decisions every device takes alike: boss marking by the wave's clear condition, the
// character and costume of a player id, and which children a parent enemy brings.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "battle/field/ObjectSetUp.h"

namespace {

using Ovani::BossMarking;
using Ovani::ObjectID;
using Ovani::WaveClearConditions;

// The cast checks nothing, so the tables below can write a kind as a plain number, whether or not
// it has an enumerator of its own.
ObjectID Id(int32_t id) { return static_cast<ObjectID>(id); }

// The decision takes the clear condition first, then the enemy's group, then the boss kinds the
// wave names. A wave that names no kind marks whichever enemy stands in its groups; one that does
// marks only enemies of that kind.
TEST(ObjectSetUp, BossMarkingFollowsTheWavesClearCondition) {
    struct Case {
        const char* name;
        WaveClearConditions condition;
        std::vector<int32_t> groups;
        // Absent and empty count alike: both leave the choice to the single kind, as the case with
        // an empty array and kind 501 shows. An array with entries matches on any of them, here 8
        // out of 7 and 8.
        std::optional<std::vector<ObjectID>> bossArray;
        // Zero names no boss kind. With no array either, enemy 501 of group 2 is marked by its
        // group alone and is listed at marking; once a kind is named, that last flag stays false.
        int32_t bossId;
        int32_t enemyGroup, enemyObject;
        // Under the group-dead condition a hidden gauge takes away the whole marking, the clear
        // target included, not just the gauge.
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
        // A new wave for each case, so no condition or boss kind carries over from the case
        // before.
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

// The last two digits are the costume and the two before them the character; what stands above
// belongs to neither. So 21507 gives character 15 and costume 7, and 10901 gives 9 and 1.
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

// The kinds are matched one by one, not by range: 31 brings no children although 30 and 32 on
// either side of it do.
TEST(ObjectSetUp, TheChildrenOfAParentEnemyByItsKind) {
    using Ovani::EnemyChildCreation;
    struct Case {
        int32_t parent;
        EnemyChildCreation creation;
    } cases[] = {{30, EnemyChildCreation::Cube},     {32, EnemyChildCreation::Daruma},   {38, EnemyChildCreation::Daruma},
                 {279, EnemyChildCreation::Daruma},  {282, EnemyChildCreation::Daruma},  {181, EnemyChildCreation::General},
                 {214, EnemyChildCreation::General}, {218, EnemyChildCreation::General}, {255, EnemyChildCreation::General},
                 {259, EnemyChildCreation::General}, {264, EnemyChildCreation::General}, {31, EnemyChildCreation::None},
                 {501, EnemyChildCreation::None}};
    for (const Case& c : cases) EXPECT_EQ(Ovani::ChildCreationOf(Id(c.parent)), c.creation) << c.parent;
}

}  // namespace

namespace {

using Ovani::SupplyItemRates;
namespace Kinds = Ovani::SupplyItemKinds;

// The wave multiplies the turns' share and adds nothing by itself. With rate 5 and adjustment 2,
// 30 turns give 5 + 2 * 30 = 65 in wave 0 and 5 + 2 * 30 * 2 = 125 in wave 1, while wave 3 at 0
// turns stays at 5. Turns count from 0 up to 100, so 150 turns give the same 205 as 100, and -4
// the same 5 as 0.
TEST(ObjectSetUp, TheUnionSoulsThresholdGrowsWithTurnsAndWaves) {
    SupplyItemRates rates;
    rates.unionSoulRate = 5;
    rates.unionSoulAdjustRate = 2;
    struct Case {
        int32_t turns, wave;
        double threshold;
    } cases[] = {{30, 1, 125.0}, {30, 0, 65.0}, {0, 3, 5.0}, {100, 0, 205.0}, {150, 0, 205.0}, {-4, 0, 5.0}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Ovani::UnionSoulThreshold(rates, c.turns, c.wave), c.threshold) << c.turns << " turns, wave " << c.wave;
    }
}

// The order is union soul, shot energy, heart, then the heart's size, each test passing only on a
// draw strictly below its rate. The size is one draw against running sums: with small 30 and
// medium 30, 29.9 is small, 30.0 medium and 60.0 large.
TEST(ObjectSetUp, TheSupplyItemLotteryDrawsInOrderWithStrictComparisons) {
    // num, soul, adjust, shot energy, heart, small, medium
    const SupplyItemRates hearts{1, 10, 0, 10, 50, 30, 30};
    struct Case {
        const char* name;
        SupplyItemRates rates;
        // Compared with the first rate, the cap: at 1 of 1 the union soul's draw is skipped, so
        // the first number goes to shot energy. A cap of 0 is reached from the start, even with a
        // soul rate of 100.
        int32_t soulsMade;
        std::vector<float> draws;
        std::optional<Ovani::ObjectID> kind;
        // The count matters as much as the kind: a draw made for a test that should be skipped
        // would shift every later draw onto the wrong test.
        size_t drawsTaken;
    } cases[] = {
        {"a union soul below its rate", hearts, 0, {9.9f}, Kinds::UnionSoul, 1},
        {"a draw at the rate is no union soul", hearts, 0, {10.0f, 5.0f}, Kinds::ShotEnergy, 2},
        {"the cap reached makes no union-soul draw", hearts, 1, {5.0f}, Kinds::ShotEnergy, 1},
        {"no union souls at all", {0, 100, 0, 10, 0, 0, 0}, 0, {5.0f}, Kinds::ShotEnergy, 1},
        {"nothing when every test fails", hearts, 0, {50.0f, 50.0f, 50.0f}, std::nullopt, 3},
        {"a small heart", hearts, 0, {50.0f, 50.0f, 10.0f, 29.9f}, Kinds::RecoverHpSmall, 4},
        {"a draw at the small rate gives a medium heart", hearts, 0, {50.0f, 50.0f, 10.0f, 30.0f}, Kinds::RecoverHpMedium, 4},
        {"a draw at small + medium gives a large heart", hearts, 0, {50.0f, 50.0f, 10.0f, 60.0f}, Kinds::RecoverHpLarge, 4},
    };
    for (const Case& c : cases) {
        size_t taken = 0;
        // Turns and wave are zero here, so the union soul's threshold is its plain rate.
        const auto kind = Ovani::DrawSupplyItemKind(c.rates, c.soulsMade, 0, 0, [&] {
            // Past the end of the script the draw is 0 but is still counted, so a lottery that
            // draws too often fails on the count instead of reading beyond the vector.
            return taken < c.draws.size() ? c.draws[taken++] : (++taken, 0.0f);
        });
        EXPECT_EQ(kind, c.kind) << c.name;
        EXPECT_EQ(taken, c.drawsTaken) << c.name;
    }
}

}  // namespace

namespace {

// With a skill, the bullet's id decides between the team attack and the record. Without one,
// attribute and power are chosen separately, each from the record if above zero and otherwise from
// the special move: attribute 6 with power -5 gives 6 and 250.
TEST(ObjectSetUp, ABulletsAttackComesFromItsRecordTheTeamAttackOrTheSpecialMove) {
    // The team attack's attribute and power, then the special move's; all four differ, so a value
    // taken from the wrong source shows.
    const Ovani::BulletAttackSources sources{5, 4000, 3, 250};
    struct Case {
        const char* name;
        // Zero means no skill, and then even bullet 9 keeps its record instead of taking the team
        // attack's values.
        uint32_t skill;
        int32_t attribute, power, bulletID;
        Ovani::BulletAttack expected;
    } cases[] = {
        {"a skill's bullet keeps its record", 12, 2, 700, 9002, {2, 700}},
        {"a skill's bullet keeps even a zero record", 12, 0, 0, 9002, {0, 0}},
        {"the union vorch bullet takes the team attack's", 12, 2, 700, 9, {5, 4000}},
        {"the union vorch bullet without a skill keeps its record", 0, 2, 700, 9, {2, 700}},
        {"no skill: the record's values where set", 0, 4, 90, 9002, {4, 90}},
        {"no skill: the special move's where not", 0, 0, 0, 9002, {3, 250}},
        {"no skill: a negative power is not set", 0, 6, -5, 9002, {6, 250}},
    };
    for (const Case& c : cases) {
        Ovani::BulletCreateParam p;
        p.SkillTableID = c.skill;
        p.Attribute = c.attribute;
        p.AttackPower = c.power;
        const auto a = Ovani::DecideBulletAttack(p, Id(c.bulletID), sources);
        EXPECT_EQ(a.attribute, c.expected.attribute) << c.name;
        EXPECT_EQ(a.attackPower, c.expected.attackPower) << c.name;
    }
}

// Bullet 9, singled out for its attack above, has no link here: the two decisions go by separate
// sets of kinds.
TEST(ObjectSetUp, WhatABulletKindDoesWithTheObjectItsRecordNames) {
    using Ovani::BulletLink;
    struct Case {
        int32_t id;
        BulletLink link;
    } cases[] = {{37, BulletLink::BaseScale},   {82, BulletLink::BaseScale},   {140, BulletLink::ParentObject},
                 {250, BulletLink::DeckAttack}, {254, BulletLink::DeckAttack}, {270, BulletLink::DeckAttack},
                 {9, BulletLink::None},         {9002, BulletLink::None}};
    for (const Case& c : cases) EXPECT_EQ(Ovani::BulletLinkOf(Id(c.id)), c.link) << c.id;
}

}  // namespace
