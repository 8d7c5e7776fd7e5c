// The enemy manager's queries over three enemies: distances, the dead, the killed and the shown
// by chance, flags, attributes, instance ids, the wave's last death and the bosses' life.
#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleWorld.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/ObjectManager.h"

namespace {

using battle_test::BattleWorld;
using Ovani::AttributeID;
using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemyFlags;

TEST(EnemyManagerQueries, AnswerOverTheRegisteredEnemies) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    auto& enemies = *battle.standIns->enemies;
    std::vector<EnemyBaseController*> e;
    battle.Do([&] {
        // (z, group, root, attribute)
        const struct { float z; int32_t group, root; AttributeID attribute; } rows[] = {
            {4.0f, 0, 0, AttributeID::Red}, {2.0f, 0, 1, AttributeID::Blue}, {6.0f, 1, 0, AttributeID::Blue}};
        for (const auto& r : rows) {
            battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {0, 0, r.z}, {0, 180, 0}, 0, std::nullopt);
            auto* made = dynamic_cast<EnemyBaseController*>(enemies.objects().back().get());
            ASSERT_NE(made, nullptr);
            made->SetUp(100, r.attribute, r.group, r.root, {});
            made->isHit = true;
            e.push_back(made);
        }
    });
    ASSERT_EQ(e.size(), 3u);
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
        e[1]->SetEnemyFlags(EnemyFlags::DeadAsTheLastEnemy);
        EXPECT_TRUE(enemies.IsEnemyAnnihilated());
        enemies.bossList = {e[0]->guid(), e[2]->guid()};
        EXPECT_EQ(enemies.GetBossLife(), 200);
        e[0]->SetVanishing();
        EXPECT_EQ(enemies.GetBossLife(), 100);
    });
}

}  // namespace
