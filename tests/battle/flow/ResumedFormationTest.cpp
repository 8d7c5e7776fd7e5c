// The formations after a resume: the enemies made again from the file join the groups they were
// in, and the boss list is rebuilt from the live ones showing the boss gauge. In a boss-dead wave
// their life fills the target life gauge against the formations' boss total; in any other wave
// the list is still filled, but nothing is summed and the gauge is not set up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/FormationWave.h"
#include "battle/BattleWorld.h"
#include "battle/field/FieldIds.h"
#include "battle/field/InterruptedRecords.h"
#include "battle/flow/GameStateID.h"
#include "battle/flow/ResumedObjects.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/standin/FieldManagerStandIns.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/KeptLists.h"

namespace {

using battle_test::BattleWorld;
using Ovani::WaveClearConditions;
using Ovani::Battle::EnemyBaseController;

TEST(ResumedFormation, EnemiesJoinTheirGroupsAndTheBossListAndGaugesFollow) {
    struct Case {
        WaveClearConditions condition;
        int32_t life;
        std::vector<std::string> gauges;
    };
    const Case cases[] = {
        {WaveClearConditions::BossDead, 5500,
         {"SetTotalLifeTargetLifeGauge(5500,9000)", "SetEnableTargetLifeGauge(true,2)", "SetEnableTargetChargeGauge(false)"}},
        {WaveClearConditions::AllDead, 0, {"SetEnableTargetLifeGauge(true,2)", "SetEnableTargetChargeGauge(false)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.condition));
        BattleWorld battle;
        battle.Start();
        battle.Frames(3);
        auto& enemies = *battle.standIns->enemies;
        auto& positions = *battle.standIns->positions;
        std::vector<EnemyBaseController*> made;
        // (group, life, shows the boss gauge, dead)
        const std::tuple<int32_t, int32_t, bool, bool> rows[] = {
            {0, 3000, true, false}, {1, 2500, true, false}, {1, 0, true, true}, {1, 1000, false, false}};
        battle.Do([&] {
            positions.SetupEnemyPosition(OvaniTest::KeptWave(battle_test::GroupsWave(2)));
            for (auto [group, life, boss, dead] : rows) {
                battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {0, 0, 4}, {0, 180, 0},
                                       0, std::nullopt);
                auto* enemy = dynamic_cast<EnemyBaseController*>(enemies.objects().back().get());
                ASSERT_NE(enemy, nullptr);
                enemy->SetUp(life, Ovani::AttributeID::Blue, group, 0, {});
                if (boss) enemy->SetObjectBaseFlags(Ovani::Flag(Ovani::ObjectBaseFlags::DispBossGauge));
                // Dead when the battle was saved: back gone, with no life.
                if (dead) {
                    enemy->life = 0;
                    enemy->stateMachine.SetState(Ovani::ObjectState::Dead);
                }
                made.push_back(enemy);
            }
            Ovani::BattlePorts::EnemyPositionManagerInterruptedData record;
            record.IsDispTotalLifeTargetLifeGauge = true;
            record.BossEnemyTotalLife = 9000;
            record.GroupInterruptedDataArray.resize(2);
            ASSERT_TRUE(positions.LoadInterruptedData(record));
            battle.standIns->ui->calls.clear();
            EXPECT_EQ(Ovani::Battle::CheckAfterEnemyManagerAddResumeAll(battle.world(), c.condition, 2), c.life);
        });
        EXPECT_EQ(positions.GroupEnemyGuids(0), std::vector<Engine::Guid>{made[0]->guid()});
        EXPECT_EQ(positions.GroupEnemyGuids(1), (std::vector<Engine::Guid>{made[1]->guid(), made[3]->guid()}));
        EXPECT_THAT(enemies.bossList, testing::ElementsAre(made[0]->guid(), made[1]->guid()));
        EXPECT_EQ(battle.standIns->ui->calls, c.gauges);
    }
}

// An enemy saved in the middle of a wave comes back from its line where the wave has it: its
// group and root, its life, its turn attacks from this client's wave with their countdowns as
// they stood, registered with the enemies; then it takes up its saved state by the table below.
TEST(ResumedFormation, AnEnemyComesBackFromItsRecordInItsPlaceAndState) {
    using Ovani::ObjectState;
    using S = Ovani::GameStateID;
    struct Case {
        ObjectState saved;
        S resumeIn;
        ObjectState state;  // after the resume
        bool onField;       // after the frame that follows
        bool offField = false;  // made again, waiting off the field with its life, out of reach
    };
    const Case cases[] = {
        {ObjectState::Wait, S::ServiceShot, ObjectState::Wait, true},
        {ObjectState::Damage, S::ServiceShot, ObjectState::Wait, true},
        // Acting: it goes on, except into the enemies' turn.
        {ObjectState::Event, S::ServiceShot, ObjectState::Event, true},
        {ObjectState::Event, S::EnemyAttack, ObjectState::Wait, true},
        // Dead when the battle was saved: it leaves again, with no life.
        {ObjectState::Dead, S::ServiceShot, ObjectState::Dead, false},
        // Sent off the field alive (a hidden candidate, one taken off for a revive): it is made
        // again and goes off the field at once, keeping its life, however still the enemies are held.
        {ObjectState::DisAppear, S::ItemAppear, ObjectState::DisAppear, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Ovani::GameStateName(c.resumeIn)) + " " + std::to_string(static_cast<int>(c.saved)));
        BattleWorld battle;
        battle.Start();
        battle.Frames(3);
        auto& enemies = *battle.standIns->enemies;
        auto& positions = *battle.standIns->positions;
        Ovani::Table::EnemyTurnAttackInfo attack;
        attack.Param = Ovani::Table::EnemyTurnAttackParam{};
        attack.Param->Interval = 3;
        Ovani::Battle::EnemyPositionInfo slot;
        OvaniTest::OwnSlotEnemy(slot).TurnAttackInfoArray = std::vector<Ovani::Table::EnemyTurnAttackInfo>{attack, attack};
        slot.group = 1;
        slot.root = 2;
        std::string line;
        battle.Do([&] {
            positions.SetupEnemyPosition(OvaniTest::KeptWave(battle_test::GroupsWave(2)));
            positions.appearSlots = {slot};
            battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {1, 0, 4}, {0, 180, 0}, 0,
                                   std::nullopt);
            auto* saved = dynamic_cast<EnemyBaseController*>(enemies.objects().back().get());
            ASSERT_NE(saved, nullptr);
            saved->SetUp(2000, Ovani::AttributeID::Blue, 1, 2, *slot.info->TurnAttackInfoArray);
            saved->ReappearTurnAttack();
            saved->DecTurnAttackCount();
            saved->DecTurnAttackCount();
            saved->UpdateTurnAttackWork();
            saved->OnTurnAttack(1, false, false, true);
            saved->life = 1200;
            // The one sent off is a random candidate its group does not show.
            if (c.offField) saved->SetEnemyFlags(Ovani::Battle::EnemyFlags::RandomEntry);
            saved->stateMachine.SetState(c.saved);
        });
        // The record takes the state the object's last update ran in (a vanish, once it has
        // ended: the enemy waits off the field).
        battle.Frames(c.saved == ObjectState::DisAppear ? 5 : 1);
        battle.Do([&] {
            auto* saved = dynamic_cast<EnemyBaseController*>(enemies.objects().back().get());
            ASSERT_NE(saved, nullptr);
            line = Ovani::Battle::InterruptedLines::ToLine(saved->MakeInterruptedData());
            Ovani::ObjectManager::Instance()->DestroyAllImmediately();
        });
        ASSERT_EQ(enemies.Count(), 0u);
        // The file's plan makes again an enemy still on the field or waiting off it alive.
        const bool made = c.onField || c.offField;
        EXPECT_EQ(Ovani::Battle::PlanResumedObjects({line}, c.resumeIn, true).enemyLines.size(), made ? 1u : 0u);
        EnemyBaseController* back = nullptr;
        battle.Do([&] {
            Ovani::Battle::ResumedObjects plan;
            plan.enemyLines = {line};
            Ovani::Battle::CreateResumedObjects(plan, c.resumeIn);
            ASSERT_EQ(enemies.Count(), 1u);
            back = dynamic_cast<EnemyBaseController*>(enemies.objects().front().get());
        });
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->stateMachine.GetCurrentState(), c.state);
        EXPECT_EQ(back->enemyGroupIndex(), 1);
        EXPECT_EQ(back->enemyRootIndex(), 2);
        EXPECT_EQ(back->position().x, 1.0f);
        EXPECT_EQ(back->life, made ? 1200 : 0);
        ASSERT_EQ(back->turnAttack.TurnAttackWorks.size(), 2u);
        EXPECT_EQ(back->turnAttack.TurnAttackWorks[0].countDownToShot, 1);
        EXPECT_EQ(back->turnAttack.TurnAttackWorks[1].countDownToShot, 1);
        if (c.offField) {
            EXPECT_TRUE(back->IsDisAppeared());
            EXPECT_FALSE(back->isHit);
            EXPECT_EQ(back->sceneObject()->transform()->localScale(), Engine::Vector3(0.0f, 0.0f, 0.0f));
        }
        battle.Frames(1);
        EXPECT_EQ(enemies.Count(), made ? 1u : 0u);
        if (c.offField) {
            // Its first frame leaves it out of reach.
            EXPECT_FALSE(back->isHit);
            EXPECT_TRUE(back->IsDisAppeared());
            EXPECT_EQ(back->life, 1200);
        }
    }
}

// An enemy saved half-way along a move goes on from where it was: its step, the step's timer and
// end pose come back, and it stands where an enemy never interrupted stands after as many frames.
// Its flags come back whole, but for a running skill and the target marker.
TEST(ResumedFormation, AnEnemyWalksOnFromWhereItWasSavedWithItsFlags) {
    using Ovani::ObjectState;
    Ovani::Table::MoveParam step;
    step.WaitTime = 0.0f;
    step.MoveTime = 1.0f;
    step.Ease = Framework::EasingID::Linear;
    step.MoveSpaceTypeID = Ovani::ObjectMeveSpaceTypeID::World;
    step.Position = {3.0f, 0.0f, 4.0f};
    Ovani::Table::MoveParamItem moves;
    moves.IsLoop = false;
    moves.MoveParams = std::vector<Ovani::Table::MoveParam>{step};
    constexpr int32_t kWaveClearTarget = 131072;
    const int32_t savedFlags = kWaveClearTarget | Ovani::Battle::Bits(Ovani::Battle::EnemyFlags::ProcessingActiveSkill) | Ovani::Battle::Bits(Ovani::Battle::EnemyFlags::AttachTargetMarker);

    // The battle that goes on, saved after 12 frames of the step.
    BattleWorld going;
    going.Start();
    going.Frames(3);
    EnemyBaseController* walker = nullptr;
    going.Do([&] {
        going.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {-1, 0, 4}, {0, 180, 0}, 0,
                              std::nullopt);
        walker = dynamic_cast<EnemyBaseController*>(going.standIns->enemies->objects().back().get());
        ASSERT_NE(walker, nullptr);
        walker->SetUp(2000, Ovani::AttributeID::Blue, 0, 0, {});
        walker->enemyFlags = savedFlags;
        walker->SetMoveParamItem(moves);
        walker->stateMachine.SetState(ObjectState::Move);
    });
    ASSERT_NE(walker, nullptr);
    going.Frames(12);
    std::string line;
    going.Do([&] { line = Ovani::Battle::InterruptedLines::ToLine(walker->MakeInterruptedData()); });
    const Engine::Vector3 savedAt = walker->position();
    ASSERT_GT(savedAt.x, -1.0f);
    ASSERT_LT(savedAt.x, 3.0f) << "saved half-way";
    const auto record = Ovani::Battle::InterruptedLines::ReadEnemy(line);
    EXPECT_TRUE(record.moveInterruptedData.IsExistData);
    EXPECT_EQ(record.moveParamIndex, 1);  // the step under way has been taken
    EXPECT_GT(record.moveTimer, 0.0f);
    EXPECT_EQ(record.enemyFlags, savedFlags);
    going.Frames(9);

    // A fresh battle resumed from the line, in the player's service shot.
    BattleWorld resumed;
    resumed.Start();
    resumed.Frames(3);
    EnemyBaseController* back = nullptr;
    resumed.Do([&] {
        Ovani::Battle::ResumedObjects plan;
        plan.enemyLines = {line};
        Ovani::Battle::CreateResumedObjects(plan, Ovani::GameStateID::ServiceShot);
        ASSERT_EQ(resumed.standIns->enemies->Count(), 1u);
        back = dynamic_cast<EnemyBaseController*>(resumed.standIns->enemies->objects().front().get());
    });
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->stateMachine.GetCurrentState(), ObjectState::Move);
    EXPECT_EQ(back->enemyFlags, kWaveClearTarget);
    ASSERT_NE(back->move.StepTimer(), nullptr);
    EXPECT_EQ(back->move.StepTimer()->Timer(), record.moveTimer);
    EXPECT_EQ(back->move.endMovePosition, step.Position);
    resumed.Frames(9);
    EXPECT_NEAR(back->position().x, walker->position().x, 1e-5f);
    EXPECT_NEAR(back->position().z, walker->position().z, 1e-5f);
    EXPECT_GT(back->position().x, savedAt.x);
}

// Saved gone, an enemy read from its record waits off the field.
TEST(ResumedFormation, AnEnemySavedDeadIsMarkedDisappeared) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    Ovani::Battle::EnemyInterruptedData saved;
    saved.objectTypeID = static_cast<int32_t>(Ovani::ObjectTypeID::Enemy);
    saved.objectID = static_cast<int32_t>(Ovani::ObjectID(501));
    saved.objectState = static_cast<int32_t>(Ovani::ObjectState::Dead);
    saved.enemyFlags = 1;
    battle.Do([&] {
        battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {0, 0, 4}, {0, 180, 0}, 0,
                               std::nullopt);
        auto* enemy = dynamic_cast<EnemyBaseController*>(battle.standIns->enemies->objects().back().get());
        ASSERT_NE(enemy, nullptr);
        enemy->LoadInterruptedData(Ovani::Battle::InterruptedLines::ToLine(saved));
        EXPECT_EQ(enemy->enemyFlags, 1 | Ovani::Battle::Bits(Ovani::Battle::EnemyFlags::DisAppeared));
    });
}

}  // namespace
