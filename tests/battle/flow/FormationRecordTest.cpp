// The formation groups' part of a suspend file: a group's boss turn-attack countdowns and the
// random appearance order come back as they were written, and a line written before they were
// kept (or carrying keys this client does not know) still reads, the arrays empty.
#include <gtest/gtest.h>

#include <string>

#include "battle/ports/FormationRecordPorts.h"
#include "engine/json/JsonUtility.h"

namespace {

using Ovani::BattlePorts::EnemyPositionGroupInterruptedData;
using Ovani::BattlePorts::EnemyPositionManagerInterruptedData;

TEST(FormationRecord, GroupCountdownsAndRandomOrderRoundTrip) {
    EnemyPositionManagerInterruptedData record;
    record.BossEnemyTotalLife = 9000;
    EnemyPositionGroupInterruptedData group;
    group.GroupIndex = 1;
    group.IsExistRandomIndexParam = true;
    group.TurnAttackWorkBackupArray.resize(2);
    group.TurnAttackWorkBackupArray[0].countDownToShot = 2;
    group.TurnAttackWorkBackupArray[1].remainingShot = 0;
    group.TurnAttackWorkBackupArray[1].IsCountStartAfterDead = true;
    group.TurnAttackWorkBackupArray[1].TargetGroupIndexes = {0, 2};
    group.RandomIndexParamArray = {{3, 0}, {1, 7}, {2, 0}};
    record.GroupInterruptedDataArray.push_back(group);

    const std::string line = Engine::JsonUtility::ToJson(record);
    const auto back = Engine::JsonUtility::FromJson<EnemyPositionManagerInterruptedData>(line);
    ASSERT_EQ(back.GroupInterruptedDataArray.size(), 1u);
    const auto& g = back.GroupInterruptedDataArray[0];
    ASSERT_EQ(g.TurnAttackWorkBackupArray.size(), 2u);
    EXPECT_EQ(g.TurnAttackWorkBackupArray[0].countDownToShot, 2);
    EXPECT_EQ(g.TurnAttackWorkBackupArray[0].remainingShot, -2);  // unlimited by default
    EXPECT_EQ(g.TurnAttackWorkBackupArray[1].remainingShot, 0);
    EXPECT_EQ(g.TurnAttackWorkBackupArray[1].TargetGroupIndexes, (std::vector<int32_t>{0, 2}));
    ASSERT_EQ(g.RandomIndexParamArray.size(), 3u);
    EXPECT_EQ(g.RandomIndexParamArray[0].index, 3);
    EXPECT_EQ(g.RandomIndexParamArray[1].tmp, 7);
    EXPECT_EQ(Engine::JsonUtility::ToJson(back), line);
}

TEST(FormationRecord, OlderAndNewerLinesStillRead) {
    // Written before the countdowns and the order were kept, and one with a key from elsewhere.
    const std::string older =
        R"({"BossEnemyTotalLife":500,"GroupInterruptedDataArray":[{"GroupIndex":0,"CurentRootIndex":2,)"
        R"("IsExistRandomIndexParam":false,"SomethingNew":{"a":[1,2]}}],"DeadGroupIndexeArray":[1]})";
    const auto record = Engine::JsonUtility::FromJson<EnemyPositionManagerInterruptedData>(older);
    EXPECT_EQ(record.BossEnemyTotalLife, 500);
    ASSERT_EQ(record.GroupInterruptedDataArray.size(), 1u);
    EXPECT_EQ(record.GroupInterruptedDataArray[0].CurentRootIndex, 2);
    EXPECT_TRUE(record.GroupInterruptedDataArray[0].TurnAttackWorkBackupArray.empty());
    EXPECT_TRUE(record.GroupInterruptedDataArray[0].RandomIndexParamArray.empty());
    EXPECT_EQ(record.DeadGroupIndexeArray, std::vector<int32_t>{1});
}

}  // namespace
