// The wave records' lookups: the kinds a wave brings through the master rows of
// tests/fixtures/master/battle, its bosses, and the tables' search by id.
#include <gtest/gtest.h>

#include "engine/loop/LoopFixture.h"
#include "net/room/tables/WaveTables.h"
#include "support/MasterFixtureLoader.h"

namespace {

namespace T = Ovani::Table;
using Ovani::EnemySkillID;
using Ovani::ObjectID;

// Flattens an id list of either enum kind to plain ints, so one comparison covers every query and
// a failure prints numbers. Order and repeats are kept, which lets the expectations check both.
template <class Id>
std::vector<int> Ints(const T::IdList<Id>& ids) {
    std::vector<int> out;
    for (Id id : ids) out.push_back(static_cast<int>(id));
    return out;
}

// Writes through Param without creating it, so this relies on a default-made attack already
// holding one, unlike ObjectIDInfo, which has to be filled in.
T::EnemyTurnAttackInfo TurnAttack(uint32_t skill) {
    T::EnemyTurnAttackInfo a;
    a.Param->EnemyTurnSkillTableID = skill;
    return a;
}

T::EnemyPositionRoot Root(T::EnemyObjectIDInfo info) {
    T::EnemyPositionRoot root;
    root.ObjectIDInfo = std::move(info);
    return root;
}

class WaveQueries : public loop_test::LoopTest {
protected:
    // Runs before each test. The 9xxx ids in Sample() mean something only through these rows, for
    // instance 9001 and 9004 both leading to kind 501, while the 77xx ids have no row.
    WaveQueries() { OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle"); }

    // Two groups: kind 501 in two roots (once as 9004), a child 502 with grandchildren 503 and
    // 501, a root whose parameter the master lacks (its child is never looked at), kind 504.
    static T::WaveItem Sample() {
        T::EnemyObjectIDInfo first;
        first.EnemyParameterTableID = 9001;
        T::EnemyObjectChildIDInfo child;
        child.EnemyParameterTableID = 9002;
        T::EnemyObjectGrandchildIDInfo g1, g2, gMissing;
        g1.EnemyParameterTableID = 9003;
        g2.EnemyParameterTableID = 9004;
        gMissing.EnemyParameterTableID = 7777;
        // The id without a row stands between two that have one, so skipping it must not end the
        // walk over its siblings.
        child.GrandchildObjectArray = {{g1, gMissing, g2}};
        T::EnemyObjectChildIDInfo missingChild;  // its grandchild is never reached
        missingChild.EnemyParameterTableID = 7778;
        missingChild.GrandchildObjectArray = {{g1}};
        // The child without a row comes first on purpose. Were its grandchild 9003 read after all,
        // kind 503 would be listed before 502 and the expected order would fail.
        first.ChildObjectArray = {{missingChild, child}};
        // Obstacles from the newer list only, though the older one names 9102 too; then reserve.
        first.ObstacleInfoArray = {{T::EnemyObstacleInfo{}}};
        first.ObstacleInfoArray->at(0).EnemyObstacleTableID = 9101;
        first.EnemyObstacleTableIDArray = {{9102}};
        first.ReserveEnemyObstacleIDs = {{9103, 7779}};
        first.TurnAttackInfoArray = {{TurnAttack(9201), TurnAttack(0), TurnAttack(9210), TurnAttack(7780)}};

        T::EnemyObjectIDInfo unknown;  // no master parameter: skipped with everything below it
        unknown.EnemyParameterTableID = 7781;
        unknown.ChildObjectArray = {{child}};

        T::EnemyObjectIDInfo second;
        second.EnemyParameterTableID = 9004;  // kind 501 again
        second.ObstacleInfoArray = std::vector<T::EnemyObstacleInfo>{};  // empty: the older list serves
        second.EnemyObstacleTableIDArray = {{9102, 9101}};
        second.TurnAttackInfoArray = {{TurnAttack(9204), TurnAttack(9201)}};
        T::EnemyActiveAttackInfo active;
        active.EnemySkillTableID = 9203;
        second.ActiveAttackInfoArray = {{active}};

        T::EnemyObjectIDInfo third;
        third.EnemyParameterTableID = 9005;

        T::EnemyPositionTableEntity g0, g1e;
        g0.id = 0;
        g0.PositionRoots = {{Root(first), Root(unknown)}};
        g1e.id = 1;
        g1e.PositionRoots = {{Root(second), Root(third)}};
        T::WaveItem wave;
        // The wave's tables are optional and absent until emplaced, which is the state
        // MissingTablesGiveEmptyLists queries.
        wave.EnemyPositionTable.emplace();
        wave.EnemyPositionTable->_list = {{g0, g1e}};
        wave.PlacementObjectTable.emplace();
        T::PlacementObjectItem a, b;
        a.PlacementObjectID = ObjectID(120);
        b.PlacementObjectID = ObjectID(121);
        // Object 120 is placed twice, before and after 121, and must still be listed once, at its
        // first place.
        wave.PlacementObjectTable->PlacementObjectItems = {{a, b, a}};
        return wave;
    }
};

TEST_F(WaveQueries, KindsAreListedOnceInFirstSeenOrder) {
    const T::WaveItem wave = Sample();
    // Traced: 9001 gives 501, child 9002 gives 502, grandchild 9003 gives 503, and 9004 gives 501
    // again, both as a grandchild and as the second group's root. Only 9005 still adds a kind,
    // 504.
    EXPECT_EQ(Ints(wave.GetEnemyObjectIDList()), (std::vector<int>{501, 502, 503, 504}));
    // The first root gives 30 (9101) from the newer list, then 32 (9103) from the reserve. The
    // second falls back to its older list, where 9102 adds 31 and 9101 repeats 30. Reading the
    // first root's older list as well would put 31 ahead of 32.
    EXPECT_EQ(Ints(wave.GetEnemyObstacleObjectIDList()), (std::vector<int>{30, 32, 31}));
    EXPECT_EQ(Ints(wave.GetPlacementObjectIDList()), (std::vector<int>{120, 121}));
    // 9210 has no enemy skill, 7780 no master row, 0 is no attack at all.
    EXPECT_EQ(Ints(wave.GetEnemySkillIDList()), (std::vector<int>{18, 3, 4}));
}

TEST_F(WaveQueries, MissingTablesGiveEmptyLists) {
    const T::WaveItem wave;
    EXPECT_TRUE(wave.GetEnemyObjectIDList().empty());
    EXPECT_TRUE(wave.GetEnemyObstacleObjectIDList().empty());
    EXPECT_TRUE(wave.GetPlacementObjectIDList().empty());
    EXPECT_TRUE(wave.GetEnemySkillIDList().empty());
    EXPECT_FALSE(wave.IsExistBossObjectIDParam());
    EXPECT_EQ(wave.WaveClearCondition, Ovani::WaveClearConditions::AllDead);  // made in code
}

// A non-empty array decides alone, for both questions. A wave names a boss when the form in use
// holds an id other than 0, and a kind is a boss when that form contains it.
TEST(WaveBosses, TheArrayFormStandsInPlaceOfTheSingleOne) {
    struct Case {
        // Absent and empty are separate inputs with the same meaning: both leave the decision to
        // the single id.
        std::optional<std::vector<ObjectID>> array;
        int single;
        bool named;
        int asked;
        bool isBoss;
    };
    // In the fourth row two zeros in the array hide the single 5, so no boss is named and 5 is not
    // one. In the fifth the 0 ahead of 8 is passed over when looking for a named boss.
    const std::vector<Case> cases = {
        {std::nullopt, 0, false, 0, true},  // no boss: the single form is 0 and 0 matches it
        {std::nullopt, 5, true, 5, true},
        {std::vector<ObjectID>{}, 5, true, 5, true},  // an empty array leaves the single form
        {std::vector<ObjectID>{ObjectID(0), ObjectID(0)}, 5, false, 5, false},
        {std::vector<ObjectID>{ObjectID(0), ObjectID(8)}, 5, true, 8, true},
        {std::vector<ObjectID>{ObjectID(7), ObjectID(8)}, 5, true, 5, false},
    };
    for (const Case& c : cases) {
        T::WaveItem wave;
        wave.BossObjectIDArray = c.array;
        wave.BossObjectID = ObjectID(c.single);
        EXPECT_EQ(wave.IsExistBossObjectIDParam(), c.named) << c.single;
        EXPECT_EQ(wave.IsExistBossObjectID(ObjectID(c.asked)), c.isBoss) << c.asked;
    }
}

TEST(WaveTableSearch, TheFirstEntityWithTheIdWinsAndIndexesStopAtTheEnd) {
    T::EnemyPositionTable table;
    EXPECT_EQ(table.GetEntity(0), nullptr);
    EXPECT_TRUE(table.List().empty());
    T::EnemyPositionTableEntity a, b, c;
    a.id = 3;
    a.EntityName = "first";
    b.id = 3;
    b.EntityName = "second";
    c.id = 1;
    c.PositionRoots = {{T::EnemyPositionRoot{}, T::EnemyPositionRoot{}}};
    table._list = {{a, b, c}};
    EXPECT_EQ(table.GetEntity(3)->EntityName, "first");
    EXPECT_EQ(table.GetEntity(1)->GetEnemyPositionRootArrayNum(), 2);
    // GetEntity searches by id, not by index: index 2 exists here, but no entity carries id 2.
    EXPECT_EQ(table.GetEntity(2), nullptr);
    // GetID goes the other way, from index to id, so index 2 is entity c with id 1.
    EXPECT_EQ(table.GetID(2), 1);
    // An index past the end throws here, whereas the GetItem and GetWaveItem lookups below answer
    // with null. Callers of GetID must keep to the list's length.
    EXPECT_THROW(table.GetID(3), std::out_of_range);

    T::SupplyItemPositionTable supply;
    T::SupplyItemPositionTableEntity spot;
    spot.id = Ovani::PhaseSupplyItemPositionID::PhaseSupplyItemPosition2_1;
    supply._list = {{spot}};
    EXPECT_NE(supply.GetEntity(Ovani::PhaseSupplyItemPositionID::PhaseSupplyItemPosition2_1), nullptr);
    // For supply positions the id is an enum, and GetID hands back its number.
    EXPECT_EQ(supply.GetID(0), 5);

    T::PlacementObjectTable placed;
    EXPECT_EQ(placed.GetItemNum(), 0);
    EXPECT_EQ(placed.GetItem(0), nullptr);
    placed.PlacementObjectItems = {{T::PlacementObjectItem{}}};
    EXPECT_NE(placed.GetItem(0), nullptr);
    EXPECT_EQ(placed.GetItem(1), nullptr);
    EXPECT_EQ(placed.GetItem(-1), nullptr);
    T::WaveData data;
    data.Data = {{T::WaveItem{}}};
    EXPECT_EQ(data.GetWaveItemNum(), 1);
    EXPECT_NE(data.GetWaveItem(0), nullptr);
    EXPECT_EQ(data.GetWaveItem(1), nullptr);
}

TEST(WaveTableSearch, ARootGivesOneSlotPerPosition) {
    T::EnemyPositionRoot root;
    root.ChildOffsetPosition = {0, 0.5f, 0};
    root.ObjectIDInfo.emplace();
    root.ObjectIDInfo->EnemyParameterTableID = 9001;
    T::EnemyPositionRoot::EnemyObjectParam p0, p1;
    p0.Position = {1, 0, 10};
    p1.Position = {-1, 0, 10};
    p1.EulerAngles = {0, 180, 0};
    // Only the second position gets a move, so the checks can tell a slot's own move from one
    // shared by the whole root.
    p1.MoveParamItemValue.emplace();
    root.EnemyObjectParams = {{p0, p1}};
    // The 4 is the caller's group index and is copied into each slot, while enemyRootDataIndex
    // counts the positions within this root.
    const auto infos = root.GetEnemyPositionInfo(4);
    // An assertion that stops the test, because the lines below index the second slot.
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[1].enemyGroupIndex, 4);
    EXPECT_EQ(infos[1].enemyRootDataIndex, 1);
    EXPECT_EQ(infos[1].position, Engine::Vector3(-1, 0, 10));
    EXPECT_EQ(infos[1].rotation, Engine::Vector3(0, 180, 0));
    EXPECT_EQ(infos[1].childOffsetPosition, Engine::Vector3(0, 0.5f, 0));
    EXPECT_EQ(infos[0].objectIDInfo->EnemyParameterTableID, 9001u);
    EXPECT_FALSE(infos[0].moveParamItem.has_value());
    EXPECT_TRUE(infos[1].moveParamItem.has_value());
    // A root without positions yields no slots rather than one at the origin.
    EXPECT_TRUE(T::EnemyPositionRoot{}.GetEnemyPositionInfo(0).empty());
}

}  // namespace
