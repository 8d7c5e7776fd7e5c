#include <gtest/gtest.h>

#include <vector>

#include "battle/standin/EnemyIconsRecorder.h"
#include "battle/standin/ScreenGaugesRecorder.h"

namespace {

using namespace Ovani::Battle;

// Gauges handed out past the room made with the recorder, given back out of order and handed out
// again: the list keeps the order they were handed out in, a gauge handed out again reads as a
// new one (a gauge given back keeps nothing of its last enemy), and one the list never held is
// given back as nothing.
TEST(SpareRecords, LifeGaugesTakenBackAreHandedOutAgainAsNew) {
    LifeGaugesRecorder gauges;
    std::vector<Ports::ILifeGaugeItem*> made;
    for (int i = 0; i < static_cast<int>(kSpareRecordRoom) + 8; ++i) made.push_back(gauges.AddLifeGauge({float(i), 0, 0}, i + 1, 100, {}));
    EXPECT_EQ(gauges.AddLifeGauge({}, 1, 0, {}), nullptr);  // no life to show
    ASSERT_EQ(gauges.lifeGauges.size(), kSpareRecordRoom + 8);
    made[3]->SetVisible(false);
    made[3]->SetVisibleDeathIcon(true);
    gauges.RemoveLifeGauge(made[3]);
    gauges.RemoveLifeGauge(made[0]);
    gauges.RemoveLifeGauge(made[3]);  // already given back
    LifeGaugeRecord stranger;
    gauges.RemoveLifeGauge(&stranger);
    ASSERT_EQ(gauges.lifeGauges.size(), kSpareRecordRoom + 6);
    EXPECT_EQ(gauges.lifeGauges[0]->life, 2);
    EXPECT_EQ(gauges.lifeGauges[2]->life, 5);

    Ports::ILifeGaugeItem* again = gauges.AddLifeGauge({7, 8, 9}, 40, 50, {});
    EXPECT_EQ(again, made[0]);  // the last given back is handed out first
    Ports::ILifeGaugeItem* second = gauges.AddLifeGauge({1, 2, 3}, 60, 70, {});
    EXPECT_EQ(second, made[3]);
    const LifeGaugeRecord& reused = *gauges.lifeGauges.back();
    EXPECT_EQ(reused.life, 60);
    EXPECT_EQ(reused.maxLife, 70);
    EXPECT_EQ(reused.position, Engine::Vector3(1, 2, 3));
    EXPECT_TRUE(reused.visible);
    EXPECT_FALSE(reused.deathIcon);
    EXPECT_EQ(gauges.lifeGauges[gauges.lifeGauges.size() - 2].get(), again);
}

// A countdown group handed out again has no numbers of its last enemy, and shows.
TEST(SpareRecords, NumberGroupsAndIconsHandedOutAgainAreEmptied) {
    TurnAttackNumbersRecorder numbers;
    auto* group = numbers.EntryTurnAttackGroup({1, 0, 0});
    group->AddItem(5, 3);
    group->AddItem(6, 2);
    group->SetVisible(false);
    numbers.RemoveTurnAttack(group);
    EXPECT_TRUE(numbers.numberGroups.empty());
    auto* next = numbers.EntryTurnAttackGroup({2, 0, 0});
    EXPECT_EQ(next, group);
    ASSERT_EQ(numbers.numberGroups.size(), 1u);
    EXPECT_EQ(next->Count(), 0u);
    EXPECT_TRUE(numbers.numberGroups[0]->visible);
    EXPECT_EQ(numbers.numberGroups[0]->position, Engine::Vector3(2, 0, 0));

    EnemyIconsRecorder icons;
    auto* icon = icons.AddEnemyAttentionIcon({1, 1, 1});
    icon->SetVisible(true);
    icon->UpdateSkillGauge(4, 2);
    icons.RemoveEnemyActiveSkillIcon(icon);  // not an active-skill icon: nothing
    ASSERT_EQ(icons.attentionIcons.size(), 1u);
    icons.RemoveEnemyAttentionIcon(icon);
    EXPECT_TRUE(icons.attentionIcons.empty());
    auto* fresh = icons.AddEnemyAttentionIcon({3, 3, 3});
    EXPECT_EQ(fresh, icon);
    const EnemyIconRecord& record = *icons.attentionIcons[0];
    EXPECT_FALSE(record.visible);
    EXPECT_EQ(record.gaugeMax, 0.0f);
    EXPECT_EQ(record.position, Engine::Vector3(3, 3, 3));
    EXPECT_EQ(icons.attentionIconsMade, 2);
}

}  // namespace
