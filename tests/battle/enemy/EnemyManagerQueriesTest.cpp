// The enemy manager's queries over three enemies: distances, the dead, the killed and the shown
// by chance, flags, attributes, instance ids, the wave's last death and the bosses' life.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/TargetMarkerController.h"
#include "battle/field/ObjectManager.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"

namespace {

using battle_test::BattleWorld;
using Ovani::AttributeID;
using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemyFlags;

// Enemies of the base kind with 100 life, one per row, in registration order.
struct Row {
    float z;
    int32_t group, root;
    AttributeID attribute;
};
std::vector<EnemyBaseController*> Enter(BattleWorld& battle, std::initializer_list<Row> rows) {
    std::vector<EnemyBaseController*> e;
    battle.Do([&] {
        for (const Row& r : rows) {
            battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {0, 0, r.z}, {0, 180, 0}, 0, std::nullopt);
            auto* made = dynamic_cast<EnemyBaseController*>(battle.standIns->enemies->objects().back().get());
            ASSERT_NE(made, nullptr);
            made->SetUp(100, r.attribute, r.group, r.root, {});
            e.push_back(made);
        }
    });
    return e;
}

TEST(EnemyManagerQueries, AnswerOverTheRegisteredEnemies) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    auto& enemies = *battle.standIns->enemies;
    const std::vector<EnemyBaseController*> e =
        Enter(battle, {{4.0f, 0, 0, AttributeID::Red}, {2.0f, 0, 1, AttributeID::Blue}, {6.0f, 1, 0, AttributeID::Blue}});
    ASSERT_EQ(e.size(), 3u);
    for (EnemyBaseController* one : e) one->isHit = true;
    using List = std::vector<EnemyBaseController*>;
    battle.Do([&] {
        const Engine::Vector3 origin;
        EXPECT_EQ(enemies.NearSort(origin), (List{e[1], e[0], e[2]}));
        EXPECT_EQ(enemies.GetAttributeEnemies(AttributeID::Blue), (List{e[1], e[2]}));
        EXPECT_EQ(enemies.GetEnemyFromInstanceID(e[2]->GetInstanceID()), e[2]);
        EXPECT_EQ(enemies.GetResumeEnemiesByIndex(0, 1), (List{e[1]}));
        // The second is killed, the first gone without dying, and it entered by random choice.
        e[1]->life = 0;
        e[1]->SetObjectBaseFlags(Ovani::Flag(Ovani::ObjectBaseFlags::LifeZero));
        e[1]->SetEnemyFlags(EnemyFlags::DisAppeared);
        e[0]->SetEnemyFlags(EnemyFlags::DisAppeared | EnemyFlags::RandomEntry);
        EXPECT_EQ(enemies.GetKilledEnemies(0, -1), (List{e[1]}));
        EXPECT_EQ(enemies.GetDeadEnemies(0, -1), (List{e[1]}));
        e[0]->SetEnemyFlags(EnemyFlags::RandomDispOk);
        EXPECT_EQ(enemies.GetDeadEnemies(0, -1), (List{e[0], e[1]}));
        EXPECT_EQ(enemies.GetDeadEnemies(0, 0), (List{e[0]}));
        EXPECT_EQ(enemies.GetCloserSortedAliveEnemies(origin, true, false), (List{e[2]}));
        e[2]->isHit = false;
        EXPECT_TRUE(enemies.GetCloserSortedAliveEnemies(origin, true, false).empty());
        EXPECT_EQ(enemies.GetCloserSortedAliveEnemies(origin, false, false), (List{e[2]}));
        // Flags, the wave's last death and the bosses' life (a vanishing boss counts for nothing).
        e[2]->SetEnemyFlags(EnemyFlags::WaveClearTarget);
        EXPECT_EQ(enemies.FindEnemyFlagOn(EnemyFlags::WaveClearTarget), (List{e[2]}));
        EXPECT_FALSE(enemies.IsEnemyAnnihilated());
        EXPECT_EQ(enemies.GetLastWaveEnemyStateDead(), nullptr);
        e[2]->SetEnemyFlags(EnemyFlags::DeadAsTheLastEnemy);
        e[1]->SetEnemyFlags(EnemyFlags::DeadAsTheLastEnemy);
        EXPECT_TRUE(enemies.IsEnemyAnnihilated());
        EXPECT_EQ(enemies.GetLastWaveEnemyStateDead(), e[1]) << "the first registered";
        e[2]->ClearEnemyFlags(EnemyFlags::DeadAsTheLastEnemy);
        // An active skill carried out by any of them holds play.
        EXPECT_FALSE(enemies.CheckProcessingActiveSkill());
        e[0]->SetEnemyFlags(EnemyFlags::ProcessingActiveSkill);
        EXPECT_TRUE(enemies.CheckProcessingActiveSkill());
        e[0]->ClearEnemyFlags(EnemyFlags::ProcessingActiveSkill);
        enemies.bossList = {e[0]->guid(), e[2]->guid()};
        EXPECT_EQ(enemies.GetBossLife(), 200);
        e[0]->SetVanishing();
        EXPECT_EQ(enemies.GetBossLife(), 100);
        // The performances' layer takes the enemies with their children and the markers.
        auto* marker = enemies.CreateTargetMarker();
        ASSERT_NE(marker, nullptr);
        enemies.SetAllEnemyLayer(Ovani::LayerID::SkillEvent);
        const int skillEvent = Engine::LayerMask::NameToLayer("SkillEvent");
        for (auto* one : e) EXPECT_EQ(one->sceneObject()->layer(), skillEvent);
        EXPECT_EQ(marker->sceneObject()->layer(), skillEvent);
        if (e[0]->sceneObject()->childCount() > 0) {
            EXPECT_EQ(e[0]->sceneObject()->GetChild(0)->layer(), skillEvent);
        }
    });
}

// The one-at-a-time attack queue takes the enemies marked to attack, in registration order, starts
// the first, waits for it to be back in its wait, then starts the next; one that leaves the
// registry is dropped.
TEST(EnemyManagerQueries, TheAttackQueueRunsTheMarkedEnemiesOneAtATime) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    auto& enemies = *battle.standIns->enemies;
    const std::vector<EnemyBaseController*> e =
        Enter(battle, {{2.0f, 0, 0, AttributeID::Red}, {4.0f, 0, 0, AttributeID::Red}, {6.0f, 0, 0, AttributeID::Red}});
    ASSERT_EQ(e.size(), 3u);
    battle.Do([&] {
        for (EnemyBaseController* one : e) one->Wait();
    });
    battle.Do([&] {
        using Ovani::ObjectState;
        EXPECT_EQ(enemies.UpdateAttack(), 0) << "nothing queued";
        e[0]->SetObjectBaseFlags(Ovani::Flag(Ovani::ObjectBaseFlags::Attack));
        e[2]->SetObjectBaseFlags(Ovani::Flag(Ovani::ObjectBaseFlags::Attack));
        EXPECT_EQ(enemies.InitAttackList(), 2);
        EXPECT_EQ(enemies.UpdateAttack(), 2);
        EXPECT_TRUE(e[0]->IsState(ObjectState::Attack));
        EXPECT_FALSE(e[2]->IsState(ObjectState::Attack)) << "one at a time";
        EXPECT_EQ(enemies.UpdateAttack(), 2) << "still attacking";
        e[0]->Wait();
        EXPECT_EQ(enemies.UpdateAttack(), 1);
        EXPECT_EQ(enemies.UpdateAttack(), 1);
        EXPECT_TRUE(e[2]->IsState(ObjectState::Attack));
        EXPECT_FALSE(e[1]->IsState(ObjectState::Attack)) << "an unmarked enemy never attacks";
        // Filled afresh: the running attack is forgotten, and a queued enemy that leaves is dropped.
        EXPECT_EQ(enemies.InitAttackList(), 2);
        enemies.RemoveList(*e[0]);
        EXPECT_EQ(enemies.UpdateAttack(), 1);
    });
}

// The appearance's conditions against the wave's boss groups and the records' silk-hat marks. A
// boss is an enemy of the wave's boss groups, whatever its record's own boss mark says.
TEST(EnemyManagerQueries, AnAppearanceConditionAdmitsTheRecordsItNames) {
    using Ovani::WaveClearConditions;
    using Ovani::Battle::EnemyPositionInfo;
    using Condition = Ovani::BattlePorts::EnemyAppearCondition;
    BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    auto& enemies = *battle.standIns->enemies;
    Ovani::Table::EnemyObjectIDInfo markedBoss;
    markedBoss.IsBoss = true;
    const auto record = [&](int32_t group, bool marked = false) {
        EnemyPositionInfo info;
        info.group = group;
        if (marked) info.info = &markedBoss;
        return info;
    };
    const struct {
        const char* name;
        WaveClearConditions condition;
        std::vector<int32_t> groups;
        std::optional<std::vector<int32_t>> added;
        EnemyPositionInfo info;
        bool boss;
    } waves[] = {
        {"a boss-dead wave's group", WaveClearConditions::BossDead, {1}, std::nullopt, record(1), true},
        {"a record marked boss outside the wave's groups", WaveClearConditions::BossDead, {1}, std::nullopt, record(0, true), false},
        {"a group the wave adds to its bosses", WaveClearConditions::BossDead, {1}, std::vector<int32_t>{2}, record(2), true},
        {"an empty list of added groups", WaveClearConditions::BossDead, {1}, std::vector<int32_t>{}, record(0), false},
        {"an all-dead wave's group", WaveClearConditions::AllDead, {0}, std::nullopt, record(0, true), false},
        {"a group-dead wave's group", WaveClearConditions::GroupDead, {0}, std::nullopt, record(0), false},
    };
    for (const auto& w : waves) {
        Ovani::Table::WaveItem item;
        item.WaveClearCondition = w.condition;
        item.GroupIndexes = w.groups;
        item.BossWaveAddGroupIndexes = w.added;
        battle.Do([&] {
            enemies.SetupEnemyPosition(item);
            EXPECT_EQ(enemies.IsEntryBoss(w.info), w.boss) << w.name;
            EXPECT_EQ(enemies.IsEntry(w.info, Condition::BossOnly), w.boss) << w.name;
            EXPECT_EQ(enemies.IsEntry(w.info, Condition::WithoutBoss), !w.boss) << w.name;
            EXPECT_TRUE(enemies.IsEntry(w.info, Condition::All)) << w.name;
        });
    }
    // The silk hats' conditions read the records' own marks.
    EnemyPositionInfo hat = record(3);
    hat.isSilkHat = true;
    const struct { Condition condition; bool plain, hat; } rows[] = {
        {Condition::SilkHatOnly, false, true},
        {Condition::WithoutSilkHat, true, false},
    };
    battle.Do([&] {
        for (const auto& r : rows) {
            EXPECT_EQ(enemies.IsEntry(record(3), r.condition), r.plain) << static_cast<int>(r.condition);
            EXPECT_EQ(enemies.IsEntry(hat, r.condition), r.hat) << static_cast<int>(r.condition);
        }
    });
}

}  // namespace
