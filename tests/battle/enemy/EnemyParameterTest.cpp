// The enemy base's set-up from the master rows and its levels: the level formula of life and
// attack (no minimum term, saturated, a bad maximum refused), the saturating truncation, the
// parameter set-up of a base enemy built from the kind table, its clips, its vanishing and its
// damage change, and a creation record whose rows are missing making nothing.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "battle/BattleWorld.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyKinds.h"
#include "kinds/BakuKindTable.h"
#include "battle/field/ObjectManager.h"
#include "battle/field/ObjectSetUp.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/Debug.h"
#include "engine/json/JsonUtility.h"
#include "support/MasterFixtureLoader.h"

namespace {

using battle_test::BattleWorld;
using Ovani::AttributeID;
using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemyFlags;
using Ovani::Battle::EnemyManager;

TEST(EnemyLevels, FollowTheFormulaWithoutAMinimumTermSaturated) {
    struct Case {
        uint32_t minimum, maximum, level, expected;
    };
    constexpr uint32_t kMax = std::numeric_limits<uint32_t>::max();
    const Case cases[] = {
        {100, 1000, 0, 100},    {100, 1000, 1, 100},    {100, 1000, 2, 18},          {100, 1000, 99, 900},
        {100, 1000, 100, 1000}, {100, 1000, 200, 2000}, {100, 1000, 150, 1454},      {10, 100, 50, 45},
        {0, 4000000000u, 200, kMax},                    {0, kMax, kMax, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " level " << c.level);
        EXPECT_EQ(EnemyManager::CalculateLife(c.minimum, c.maximum, c.level), c.expected);
        EXPECT_EQ(EnemyManager::CalculateAtk(c.minimum, c.maximum, c.level), c.expected);
    }
    // A maximum below the minimum is reported and the minimum stands, whatever the level.
    Engine::LogCapture logs;
    EXPECT_EQ(EnemyManager::CalculateLife(1000, 100, 100), 1000u);
    EXPECT_EQ(EnemyManager::CalculateAtk(50, 10, 2), 50u);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "maximum 100 is below its minimum 1000"));
    // As a life the value is held to the int range.
    EXPECT_EQ(EnemyManager::ToLife(kMax), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(EnemyManager::ToLife(900), 900);
}

TEST(EnemyLevels, TruncationSaturates) {
    EXPECT_EQ(EnemyManager::TruncateToInt(std::nanf("")), 0);
    EXPECT_EQ(EnemyManager::TruncateToInt(1e20f), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(EnemyManager::TruncateToInt(-1e20f), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(EnemyManager::TruncateToInt(2.9f), 2);
    EXPECT_EQ(EnemyManager::TruncateToInt(-2.9f), -2);
}

class BaseEnemy : public testing::Test {
protected:
    BattleWorld battle;

    void SetUp() override {
        battle.Start();
        battle.Frames(3);
        battle.Do([] { OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle"); });
    }

    EnemyBaseController* Make(Ovani::ObjectID kind) {
        return battle.Do([&]() -> EnemyBaseController* {
            const size_t before = battle.standIns->enemies->Count();
            battle.registry->Entry(kind, Ovani::ObjectTypeID::Enemy, {0, 0, 4}, {0, 180, 0}, 0, std::nullopt);
            const auto& list = battle.standIns->enemies->objects();
            return list.size() > before ? dynamic_cast<EnemyBaseController*>(list.back().get()) : nullptr;
        });
    }
};

// Every kind of the table comes out of the pools as the enemy base with its clips.
TEST_F(BaseEnemy, EveryKindOfTheTableIsBuiltWithItsClips) {
    // The packaged object table gives some of the baku's and the tree's ids to skill bullets.
    ASSERT_TRUE(battle_test::UseBakuKindTemplates(battle.world()));
    for (const Ovani::ObjectKind& kind : Ovani::Battle::EnemyKinds::Kinds()) {
        SCOPED_TRACE(static_cast<int>(kind.id));
        EXPECT_EQ(kind.type, Ovani::ObjectTypeID::Enemy);
        EnemyBaseController* enemy = Make(kind.id);
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->objectID, kind.id);
        Engine::SimpleAnimator* animator = enemy->simpleAnimator();
        ASSERT_NE(animator, nullptr);
        for (const char* clip : {EnemyBaseController::kWaitClip, EnemyBaseController::kDamageClip, EnemyBaseController::kDeadClip})
            EXPECT_TRUE(animator->IsExist(Engine::SimpleAnimator::StringToHash(clip))) << clip;
    }
}

TEST_F(BaseEnemy, TakesItsParametersFromItsRowsAtItsLevels) {
    EnemyBaseController* enemy = Make(Ovani::ObjectID(501));
    ASSERT_NE(enemy, nullptr);
    battle.Do([&] {
        // 9001: kind 501, Red, gauge S, life 3000, attack 100.
        enemy->enemyParameterTableID = 9001;
        ASSERT_TRUE(enemy->InitParameter());
        EXPECT_EQ(enemy->life, 3000);
        EXPECT_EQ(enemy->maxlife, 3000);
        EXPECT_EQ(enemy->totalLife, 3000);
        EXPECT_EQ(enemy->attackPower, 100);
        EXPECT_EQ(enemy->attributeID, AttributeID::Red);
        EXPECT_EQ(enemy->hpGaugeSize, Ovani::EnemyHpGaugeSize::S);
        EXPECT_TRUE(enemy->IsEnemyFlags(EnemyFlags::Reflect));
        EXPECT_FALSE(enemy->IsHideLifeGauge());
        EXPECT_FALSE(enemy->IsNotAttacked());
        // 9009: kind 506, whose row hides the gauge and makes it no lock-on target.
        enemy->enemyParameterTableID = 9009;
        ASSERT_TRUE(enemy->InitParameter());
        EXPECT_EQ(enemy->life, 500);
        EXPECT_TRUE(enemy->IsHideLifeGauge());
        EXPECT_TRUE(enemy->IsNotAttacked());
        EXPECT_EQ(enemy->PenetrationLevel(), 1);
        // A row that is not there is reported and changes nothing.
        Engine::LogCapture logs;
        enemy->enemyParameterTableID = 4242;
        EXPECT_FALSE(enemy->InitParameter());
        EXPECT_EQ(enemy->life, 500);
        EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "no EnemyParameter row for enemy parameter 4242"));
    });
}

// The quest's Red and Green rows (life 100..1000, attack 10..100) over the levels.
TEST_F(BaseEnemy, TheQuestsLevelRowsGiveLifeAndAttackByLevel) {
    EnemyBaseController* enemy = Make(Ovani::ObjectID(501));
    ASSERT_NE(enemy, nullptr);
    battle.Do([&] {
        OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/quest");
        struct Case {
            uint32_t parameter, level, levelAtk;
            int32_t life, attack;
            AttributeID attribute;
        };
        const Case cases[] = {
            {9021, 1, 1, 100, 10, AttributeID::Red},     {9021, 2, 2, 18, 1, AttributeID::Red},
            {9022, 99, 99, 900, 90, AttributeID::Green}, {9022, 100, 50, 1000, 45, AttributeID::Green},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.parameter << " level " << c.level);
            enemy->enemyParameterTableID = c.parameter;
            enemy->level = c.level;
            enemy->levelAtk = c.levelAtk;
            ASSERT_TRUE(enemy->InitParameter());
            EXPECT_EQ(enemy->life, c.life);
            EXPECT_EQ(enemy->maxlife, c.life);
            EXPECT_EQ(enemy->attackPower, c.attack);
            EXPECT_EQ(enemy->attributeID, c.attribute);
        }
    });
}

TEST_F(BaseEnemy, VanishesOnceAndComesBack) {
    EnemyBaseController* enemy = Make(Ovani::ObjectID(501));
    ASSERT_NE(enemy, nullptr);
    battle.Do([&] {
        enemy->SetEnemyFlags(EnemyFlags::WaveClearTarget);
        enemy->SetVanishing();
        enemy->SetVanishing();
        EXPECT_FLOAT_EQ(enemy->position().z, 104.0f);
        EXPECT_TRUE(enemy->IsVanishing());
        EXPECT_FALSE(enemy->IsWaveClearTarget());
        enemy->ClearVanishing();
        enemy->ClearVanishing();
        EXPECT_FLOAT_EQ(enemy->position().z, 4.0f);
        EXPECT_FALSE(enemy->IsVanishing());
    });
}

TEST_F(BaseEnemy, DamageChangeScalesOnlyPositivePowers) {
    EnemyBaseController* enemy = Make(Ovani::ObjectID(501));
    ASSERT_NE(enemy, nullptr);
    battle.Do([&] {
        EXPECT_EQ(enemy->GetDamageChange(10), 10);
        enemy->damageChange = {true, 0.3f};
        EXPECT_EQ(enemy->GetDamageChange(0), 0);
        EXPECT_EQ(enemy->GetDamageChange(-5), -5);
        EXPECT_EQ(enemy->GetDamageChange(1), 1);
        EXPECT_EQ(enemy->GetDamageChange(10), 3);
        enemy->damageChange = {true, 2.0f};
        EXPECT_EQ(enemy->GetDamageChange(10), 20);
    });
}

TEST_F(BaseEnemy, LocatorsFallBackToTheEnemysPlace) {
    EnemyBaseController* enemy = Make(Ovani::ObjectID(501));
    ASSERT_NE(enemy, nullptr);
    battle.Do([&] {
        using L = EnemyBaseController::LocatorType;
        EXPECT_FLOAT_EQ(enemy->GetLocatorPosition(L::Attack).z, 4.0f);
        enemy->LocatorAttack = Engine::Vector3(0.0f, 1.0f, -1.0f);
        enemy->LocatorStrongAttackDelayTime = 0.25f;
        EXPECT_FLOAT_EQ(enemy->GetLocatorPosition(L::Attack).y, 1.0f);
        EXPECT_FLOAT_EQ(enemy->GetLocatorPosition(L::Attack).z, 3.0f);
        EXPECT_FLOAT_EQ(enemy->GetLocatorPosition(L::None).z, 4.0f);
        EXPECT_FLOAT_EQ(enemy->GetLocatorDelayTime(L::StrongAttack), 0.25f);
        EXPECT_FLOAT_EQ(enemy->GetLocatorDelayTime(L::None), 0.0f);
    });
}

// A creation record naming a slot whose enemy has no rows here makes nothing; one whose rows are
// here is read.
TEST_F(BaseEnemy, ACreationRecordWithoutItsRowsMakesNothing) {
    auto& enemies = *battle.standIns->enemies;
    auto& positions = *battle.standIns->positions;
    battle.Do([&] {
        // A wave of two groups, one formation each: a known enemy and one without rows.
        Ovani::Table::WaveItem wave;
        Ovani::Table::EnemyPositionTable table;
        table._list.emplace();
        for (const uint32_t parameter : {9001u, 4242u}) {
            Ovani::Table::EnemyPositionRoot root;
            Ovani::Table::EnemyObjectIDInfo info;
            info.EnemyParameterTableID = parameter;
            root.ObjectIDInfo = info;
            root.EnemyObjectParams = std::vector<Ovani::Table::EnemyPositionRoot::EnemyObjectParam>(1);
            Ovani::Table::EnemyPositionTableEntity group;
            group.id = static_cast<int32_t>(table._list->size());
            group.PositionRoots = std::vector<Ovani::Table::EnemyPositionRoot>{root};
            table._list->push_back(group);
        }
        wave.EnemyPositionTable = table;
        positions.SetupEnemyPosition(wave);
        const auto slots = positions.GetEnemyPositionInfo();
        ASSERT_EQ(slots.size(), 2u);
        for (const auto& slot : slots) {
            std::any param;
            std::string why;
            const bool read = enemies.ReadCreateParam(Engine::JsonUtility::ToJson(enemies.CreateParamOf(slot)), param, why);
            if (slot.group == 0) {
                EXPECT_TRUE(read) << why;
            } else {
                EXPECT_FALSE(read);
                EXPECT_EQ(why, "no EnemyParameter row 4242");
            }
        }
    });
}

// The registry hands a child's reading the storage of the last child's record (kept battle after
// battle): a record read into it is wholly its own, and one that is refused leaves nothing of the
// last one behind.
TEST_F(BaseEnemy, AChildRecordReadOverTheLastOneIsItsOwnAndARefusedOneLeavesNothing) {
    auto& enemies = *battle.standIns->enemies;
    battle.Do([&] {
        const auto record = [](uint32_t parameter, uint32_t level, uint32_t levelAtk, int32_t entry) {
            Ovani::EnemyChildCreateParam p;
            p.EnemyParameterTableID = parameter;
            p.Level = level;
            p.LevelAtk = levelAtk;
            p.ChildEntryIndex = entry;
            return std::optional<std::string>(Engine::JsonUtility::ToJson(p));
        };
        std::any param;
        std::string why;
        ASSERT_TRUE(enemies.ReadChildParam(record(9001, 3, 4, 1), param, why)) << why;
        ASSERT_TRUE(enemies.ReadChildParam(record(9001, 5, 6, 2), param, why)) << why;
        const auto* read = std::any_cast<Ovani::EnemyChildCreateParam>(&param);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->Level, 5u);
        EXPECT_EQ(read->LevelAtk, 6u);
        EXPECT_EQ(read->ChildEntryIndex, 2);
        // A record whose rows are missing, and a child without one, make nothing.
        EXPECT_FALSE(enemies.ReadChildParam(record(4242, 7, 8, 3), param, why));
        EXPECT_EQ(why, "no EnemyParameter row 4242");
        EXPECT_FALSE(param.has_value());
        ASSERT_TRUE(enemies.ReadChildParam(record(9001, 1, 1, 0), param, why)) << why;
        EXPECT_FALSE(enemies.ReadChildParam(std::nullopt, param, why));
        EXPECT_FALSE(param.has_value());
    });
}

}  // namespace
