// An enemy's obstacles through their life on one client: a formation enemy's set-up brings its
// countdown numbers and its obstacles, one that follows it riding on its transform; a
// hidden obstacle placed again grows back in over a quarter second with its turns kept; the
// enemy's death takes them off its transform and off the field; a resumed enemy whose obstacle was
// hidden has it hidden again until the next restore, and its marker and countdown numbers back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/field/InterruptedRecords.h"
#include "battle/flow/AppearFixture.h"
#include "battle/flow/SoundIds.h"
#include "battle/standin/PresentationStandIns.h"
#include "battle/flow/ResumedObjects.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/ObjectManager.h"
#include "battle/standin/FieldManagerStandIns.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "engine/loop/FrameClock.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/extensions/OptionalList.h"
#include "support/KeptLists.h"

namespace battle_test {
namespace {

using Ovani::GameStateID;
using Ovani::ObjectState;
using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::ObstacleStandIn;
namespace Lines = Ovani::Battle::InterruptedLines;

Ovani::Table::EnemyTurnAttackInfo Attack(uint32_t interval, bool countDispOff = false) {
    Ovani::Table::EnemyTurnAttackInfo info;
    Ovani::Table::EnemyTurnAttackParam param;
    param.Interval = interval;
    info.Param = param;
    info.IsCountDispOff = countDispOff;
    return info;
}

std::vector<ObstacleStandIn*> Obstacles(BattleSetup& s) { return ObstaclesOf(s); }

float Scale(const Ovani::ObjectBaseController& o) { return o.sceneObject()->transform()->localScale().x; }
bool ColliderOn(const Ovani::ObjectBaseController& o) { return o.collider() && o.collider()->enabled(); }
Engine::Transform* ParentTransform(const Ovani::ObjectBaseController& o) { return o.sceneObject()->transform()->parent(); }

class EnemyObstacle : public ::testing::Test {
protected:
    EnemyObstacle() : host_(WaveBytes("appear", 47)) {
        battle.Start();
        UseWave(battle, host_);
    }
    // One more enemy of the wave's first slot, with these attacks and obstacle rows.
    EnemyBaseController* Place(std::vector<Ovani::Table::EnemyTurnAttackInfo> attacks, std::vector<uint32_t> obstacles) {
        EXPECT_TRUE(StepUntil(battle.world(), [&] { return battle.director->CurrentState() == GameStateID::ServiceShot; }, 400));
        auto& enemies = *battle.standIns->enemies;
        auto& positions = *battle.standIns->positions;
        const size_t before = enemies.objects().size();
        battle.Do([&] {
            const auto& wave = battle.director->gameWaveController->CurrentWaveItem();
            ASSERT_NE(wave, nullptr);
            enemies.SetupEnemyPosition(*wave);
            positions.appearSlots.resize(1);
            OvaniTest::OwnSlotEnemy(positions.appearSlots[0]).TurnAttackInfoArray = attacks;
            OvaniTest::OwnSlotEnemy(positions.appearSlots[0]).EnemyObstacleTableIDArray = obstacles;
            enemies.Request(Ovani::BattlePorts::EnemyAppearCondition::All);
        });
        EXPECT_TRUE(StepUntil(battle.world(), [&] { return enemies.objects().size() == before + 1; }, 60));
        battle.Frames(2);
        return enemies.objects().size() > before ? dynamic_cast<EnemyBaseController*>(enemies.objects()[before].get()) : nullptr;
    }
    BattleWorld battle;
    OneWaveHost host_;
};

TEST_F(EnemyObstacle, AFormationEnemyBringsItsCountdownsAndObstaclesAtItsSetUp) {
    const size_t before = Obstacles(battle).size();
    EnemyBaseController* enemy = Place({Attack(3), Attack(2, true)}, {9104, 9106});
    ASSERT_NE(enemy, nullptr);
    // Each attack's number shows its interval; a hidden count shows nothing.
    const auto* numbers = dynamic_cast<const Ovani::Battle::TurnAttackNumberGroupRecord*>(enemy->turnAttack.numbers);
    ASSERT_NE(numbers, nullptr);
    ASSERT_EQ(numbers->items.size(), 2u);
    EXPECT_EQ(numbers->items[0].value, 3);
    EXPECT_TRUE(numbers->items[0].active);
    EXPECT_FALSE(numbers->items[1].active);
    battle.Do([&] { enemy->DecTurnAttackCount(); });
    EXPECT_EQ(numbers->items[0].value, 2);
    // Both obstacles stand, its children; the vortex field rides on the enemy's transform, the
    // magnet field stays under the placement root.
    const auto obstacles = Obstacles(battle);
    ASSERT_EQ(obstacles.size(), before + 2);
    ObstacleStandIn* vortex = obstacles[before];
    ObstacleStandIn* magnet = obstacles[before + 1];
    EXPECT_EQ(vortex->objectID, Ovani::ObjectIDs::Obstacle_VortexField);
    EXPECT_EQ(magnet->objectID, Ovani::ObjectIDs::Obstacle_MagnetField);
    EXPECT_EQ(enemy->ChildObjectArray(), (Ovani::ObjectBaseController::ChildArray{vortex, magnet}));
    for (ObstacleStandIn* o : {vortex, magnet}) {
        EXPECT_TRUE(o->IsState(ObjectState::Wait));
        EXPECT_FLOAT_EQ(Scale(*o), 1.0f);
        EXPECT_TRUE(ColliderOn(*o));
    }
    EXPECT_EQ(ParentTransform(*vortex), enemy->sceneObject()->transform());
    EXPECT_EQ(ParentTransform(*magnet), battle.registry->RootOf(Ovani::ObjectTypeID::Placement)->transform());
    EXPECT_EQ(vortex->lifeTurn, 2);
    EXPECT_EQ(magnet->lifeTurn, 0);
    // Each enemies' turn counts the vortex field down; at its second it leaves for good, off the
    // enemy's transform; the magnet field never runs out.
    battle.Do([&] { battle.standIns->enemies->UpdateDecreaseObstacleLifeTurn(); });
    EXPECT_EQ(vortex->lifeTurn, 1);
    EXPECT_TRUE(vortex->IsState(ObjectState::Wait));
    battle.Do([&] { battle.standIns->enemies->UpdateDecreaseObstacleLifeTurn(); });
    EXPECT_TRUE(vortex->IsState(ObjectState::DisAppear));
    EXPECT_EQ(ParentTransform(*vortex), battle.registry->RootOf(Ovani::ObjectTypeID::Placement)->transform());
    EXPECT_EQ(enemy->ChildObjectArray(), (Ovani::ObjectBaseController::ChildArray{magnet}));
    battle.Frames(3);
    ASSERT_EQ(Obstacles(battle).size(), before + 1);
    EXPECT_EQ(Obstacles(battle)[before], magnet);

    // Its death takes the rest off the field.
    battle.Do([&] { enemy->Dead(0, Engine::Vector3()); });
    EXPECT_TRUE(enemy->ChildObjectArray().empty());
    EXPECT_TRUE(magnet->IsState(ObjectState::DisAppear));
    battle.Frames(3);
    EXPECT_EQ(Obstacles(battle).size(), before);
}

// A pooled enemy given out again holds no obstacle of its last life: placing its obstacles before
// a set-up names any places none.
TEST_F(EnemyObstacle, AnEnemyTakenAgainFromItsPoolHoldsNoObstaclesOfItsLastLife) {
    EnemyBaseController* enemy = Place({}, {9104, 9106});
    ASSERT_NE(enemy, nullptr);
    Ovani::Table::EnemyObstacleInfo given;
    given.EnemyObstacleTableID = 9104;
    given.TargetGroupIndices = std::vector<int32_t>{0};
    battle.Do([&] { Ovani::Battle::CopySlotList(enemy->obstacleInfos, std::vector<Ovani::Table::EnemyObstacleInfo>{given}); });
    ASSERT_EQ(Framework::Items(enemy->obstacleTableIDs).size(), 2u);
    battle.Do([&] {
        enemy->NotifyReleased();
        enemy->NotifyAllocated(true);
    });
    EXPECT_TRUE(Framework::Items(enemy->obstacleTableIDs).empty());
    EXPECT_TRUE(Framework::Items(enemy->obstacleInfos).empty());
    const size_t before = Obstacles(battle).size();
    battle.Do([&] { enemy->EntryObstacles(); });
    battle.Frames(2);
    EXPECT_EQ(Obstacles(battle).size(), before);
}

// The enemies' turn as the director runs it, from the item move to the next turn's shot.
void EnemyTurn(BattleWorld& battle) {
    ASSERT_TRUE(StepUntil(battle.world(), [&] { return battle.director->CurrentState() == GameStateID::ServiceShot; }, 400));
    battle.Do([&] { battle.director->ChangeState(GameStateID::WaitItemNextPosition); });
    battle.Frames(1);
    battle.Do([&] { battle.director->ExitItemNextPosition(GameStateID::EnemyAttack); });
    battle.Frames(1);
    for (int i = 0; i < 150 && battle.director->CurrentState() == GameStateID::EnemyAttack; ++i) battle.Frames(1);
    ASSERT_NE(battle.director->CurrentState(), GameStateID::EnemyAttack);
}

// Each enemies' turn counts the enemies' obstacles down as it begins, so the one on its last turn
// leaves then, and every magnet field counts the turn; the turn's attack sounds its banner, the
// skill mark of the current card is hidden for it, and it ends on the game camera with the
// screen's game-camera parts shown.
TEST_F(EnemyObstacle, TheEnemiesTurnRunsOutTheObstaclesAndCountsTheMagnetFields) {
    const size_t before = Obstacles(battle).size();
    EnemyBaseController* enemy = Place({Attack(1)}, {9104, 9106});
    ASSERT_NE(enemy, nullptr);
    ASSERT_EQ(Obstacles(battle).size(), before + 2);
    ObstacleStandIn* vortex = Obstacles(battle)[before];
    ObstacleStandIn* magnet = Obstacles(battle)[before + 1];
    ASSERT_EQ(vortex->lifeTurn, 2);
    auto sound = std::make_shared<SoundIds>();
    battle.Do([&] {
        battle.world().Provide<Ovani::Battle::Ports::IBattleSound>(sound);
        battle.standIns->ui->gameCameraUiVisible = false;
        battle.standIns->cameras->calls.clear();
    });

    EnemyTurn(battle);
    EXPECT_EQ(vortex->lifeTurn, 1);
    EXPECT_TRUE(vortex->IsState(ObjectState::Wait));
    EXPECT_EQ(magnet->turnEvents, 1);
    EXPECT_EQ(sound->Count(80013), 1);
    EXPECT_FALSE(battle.standIns->ui->currentPositionDispEnableSkill);
    EXPECT_TRUE(battle.standIns->ui->gameCameraUiVisible);
    const auto& cameraCalls = battle.standIns->cameras->calls;
    EXPECT_NE(std::find(cameraCalls.begin(), cameraCalls.end(), "SwitchGameCamera()"), cameraCalls.end());

    EnemyTurn(battle);
    EXPECT_TRUE(vortex->IsState(ObjectState::DisAppear));
    EXPECT_EQ(magnet->turnEvents, 2);
    EXPECT_TRUE(magnet->IsState(ObjectState::Wait));
    battle.Frames(3);
    EXPECT_EQ(Obstacles(battle).size(), before + 1);
}

// Hidden, then placed again: the new one is taken off, the hidden one grows back in over 0.25 s
// of battle time to full size and waits, hittable, with the turns it had left. Placed again while
// it stands, nothing changes.
TEST_F(EnemyObstacle, AHiddenObstaclePlacedAgainGrowsBackInWithItsTurnsKept) {
    const size_t before = Obstacles(battle).size();
    EnemyBaseController* enemy = Place({}, {9104});
    ASSERT_NE(enemy, nullptr);
    ASSERT_EQ(Obstacles(battle).size(), before + 1);
    ObstacleStandIn* vortex = Obstacles(battle)[before];
    battle.Do([&] {
        vortex->DecreaseLifeTurn();
        battle.standIns->placements->StashObstacle(vortex);
    });
    EXPECT_TRUE(vortex->IsState(ObjectState::DisAppear));
    EXPECT_FLOAT_EQ(Scale(*vortex), 0.0f);
    EXPECT_FALSE(ColliderOn(*vortex));
    EXPECT_TRUE(enemy->hideObstacle);
    // The hidden mark goes into the enemy's suspend record.
    const auto record = Lines::ReadEnemy(Lines::ToLine(enemy->MakeInterruptedData()));
    EXPECT_NE(record.enemyFlags & Ovani::Battle::Bits(Ovani::Battle::EnemyFlags::HideObstacle), 0);

    const float start = battle.Do([&] {
        enemy->EntryObstacle(9104, {});
        return Engine::Time::timeSinceLevelLoad();
    });
    std::vector<float> scales;
    float end = -1.0f;
    for (int i = 0; i < 20 && end < 0.0f; ++i) {
        battle.Frames(1);
        battle.Do([&] {
            if (vortex->IsState(ObjectState::Wait)) end = Engine::Time::timeSinceLevelLoad();
        });
        if (end < 0.0f) scales.push_back(Scale(*vortex));
    }
    ASSERT_GE(end, 0.0f);
    EXPECT_GT(end - start, 0.25f);
    EXPECT_LT(end - start, 0.25f + 2.5f / 30.0f);
    ASSERT_GE(scales.size(), 5u);
    for (size_t i = 0; i < scales.size(); ++i) {
        EXPECT_GT(scales[i], 0.0f);
        EXPECT_LT(scales[i], 1.0f);
        if (i > 0) {
            EXPECT_GT(scales[i], scales[i - 1]);
        }
    }
    EXPECT_FLOAT_EQ(Scale(*vortex), 1.0f);
    EXPECT_TRUE(ColliderOn(*vortex));
    EXPECT_TRUE(vortex->isHit);
    EXPECT_EQ(vortex->lifeTurn, 1);
    EXPECT_FALSE(enemy->hideObstacle);
    ASSERT_EQ(Obstacles(battle).size(), before + 1);
    EXPECT_EQ(enemy->ChildObjectArray(), (Ovani::ObjectBaseController::ChildArray{vortex}));

    // Standing, it is left as it is.
    battle.Do([&] { enemy->EntryObstacle(9104, {}); });
    battle.Frames(3);
    EXPECT_EQ(Obstacles(battle).size(), before + 1);
    EXPECT_TRUE(vortex->IsState(ObjectState::Wait));
    EXPECT_FALSE(vortex->IsReplacing());
    EXPECT_FLOAT_EQ(Scale(*vortex), 1.0f);
}

// A resumed enemy places its obstacle again: hidden when the battle was saved, it is hidden again
// and waits in the stash for the next restore; its marker is made once and its countdown numbers
// show the saved countdowns.
TEST(EnemyObstacleResume, AResumedEnemysHiddenObstacleMarkerAndCountdownsComeBack) {
    for (const bool hidden : {true, false}) {
        SCOPED_TRACE(hidden);
        BattleWorld battle;
        battle.Start();
        battle.Frames(3);
        auto& enemies = *battle.standIns->enemies;
        auto& positions = *battle.standIns->positions;
        battle.Do([&] {
            OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle");
            Ovani::Battle::EnemyPositionInfo slot;
            OvaniTest::OwnSlotEnemy(slot).TurnAttackInfoArray = std::vector<Ovani::Table::EnemyTurnAttackInfo>{Attack(3), Attack(3), Attack(5, true)};
            positions.appearSlots = {slot};
        });
        Ovani::Battle::EnemyInterruptedData saved;
        saved.objectTypeID = static_cast<int32_t>(Ovani::ObjectTypeID::Enemy);
        saved.objectID = static_cast<int32_t>(Ovani::ObjectID(501));
        saved.objectState = static_cast<int32_t>(ObjectState::Wait);
        saved.life = 900;
        saved.GroupIndex = saved.RootIndex = 0;
        saved.obstacleInfos = {{9104, {0}}};
        saved.skillAddObstacleTableID = 9104;
        saved.enemyFlags = Ovani::Battle::Bits(Ovani::Battle::EnemyFlags::AddObstacle) | Ovani::Battle::Bits(Ovani::Battle::EnemyFlags::WaveClearTarget) |
                           Ovani::Battle::Bits(Ovani::Battle::EnemyFlags::AttachTargetMarker) | (hidden ? Ovani::Battle::Bits(Ovani::Battle::EnemyFlags::HideObstacle) : 0);
        saved.TurnAttackWorkArray.resize(3);
        saved.TurnAttackWorkArray[0].countDownToShot = 2;
        saved.TurnAttackWorkArray[1].countDownToShot = -3;
        saved.TurnAttackWorkArray[2].countDownToShot = 4;
        saved.TurnAttackWorkArray[2].IsCountDispOff = true;
        EnemyBaseController* back = battle.Do([&]() -> EnemyBaseController* {
            Ovani::Battle::ResumedObjects plan;
            plan.enemyLines = {Lines::ToLine(saved)};
            Ovani::Battle::CreateResumedObjects(plan, GameStateID::ServiceShot);
            Ovani::Battle::CheckAfterEnemyManagerAddResumeAll(battle.world(), Ovani::WaveClearConditions::AllDead, 0);
            return enemies.objects().empty() ? nullptr : dynamic_cast<EnemyBaseController*>(enemies.objects().front().get());
        });
        ASSERT_NE(back, nullptr);
        battle.Frames(2);
        EXPECT_THAT(enemies.targetMarkers, testing::ElementsAre(back->guid()));
        EXPECT_TRUE(back->IsAttachTargetMarker());
        const auto* group = dynamic_cast<const Ovani::Battle::TurnAttackNumberGroupRecord*>(back->turnAttack.numbers);
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->items.size(), 3u);
        std::vector<std::pair<int32_t, bool>> numbers;
        for (const auto& n : group->items) numbers.emplace_back(n.value, n.active);
        EXPECT_EQ(numbers, (std::vector<std::pair<int32_t, bool>>{{2, true}, {0, false}, {4, false}}));

        const auto obstacles = Obstacles(battle);
        ASSERT_EQ(obstacles.size(), 1u);
        ObstacleStandIn* vortex = obstacles[0];
        EXPECT_EQ(vortex->parentObject.get(), back);
        EXPECT_FALSE(vortex->IsResume);
        auto& stash = battle.standIns->placements->obstacleStashLists;
        if (!hidden) {
            EXPECT_TRUE(vortex->IsState(ObjectState::Wait));
            EXPECT_TRUE(stash.empty());
            continue;
        }
        EXPECT_TRUE(vortex->IsState(ObjectState::DisAppear));
        EXPECT_FLOAT_EQ(Scale(*vortex), 0.0f);
        EXPECT_FALSE(ColliderOn(*vortex));
        EXPECT_TRUE(back->hideObstacle);
        // Stashed by the enemy and again as it came to appear: listed twice.
        ASSERT_EQ(stash.size(), 2u);
        EXPECT_EQ(stash[0].get(), vortex);
        // The next service shot's restore brings it back once, and the mark goes.
        battle.Do([&] { battle.standIns->placements->RestoreObstacle(); });
        battle.Frames(2);
        EXPECT_TRUE(stash.empty());
        EXPECT_TRUE(vortex->IsState(ObjectState::Wait));
        EXPECT_TRUE(vortex->IsRestore);
        EXPECT_FLOAT_EQ(Scale(*vortex), 1.0f);
        EXPECT_TRUE(ColliderOn(*vortex));
        EXPECT_FALSE(back->hideObstacle);
    }
}

// The wave's end clears the field: the enemies and the placement objects all leave for good, each
// through the room from the turn player's client.
TEST(WaveEndField, DisappearAllTakesThePlacementObjectsOffWithTheEnemies) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    auto& enemies = *battle.standIns->enemies;
    auto& placements = *battle.standIns->placements;
    battle.Do([&] {
        battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {0, 0, 4}, {0, 180, 0}, 0, std::nullopt);
        for (float x : {-2.0f, 2.0f}) {
            battle.registry->Entry(Ovani::ObjectIDs::Obstacle_Spike, Ovani::ObjectTypeID::Placement, {x, 0, 0}, {0, 0, 0}, 0, std::nullopt);
        }
    });
    battle.Frames(2);
    ASSERT_EQ(placements.objects().size(), 2u);
    ASSERT_EQ(enemies.objects().size(), 1u);
    battle.Do([&] { enemies.DisappearAll(); });
    battle.Frames(3);
    EXPECT_TRUE(placements.objects().empty());
    EXPECT_TRUE(enemies.objects().empty());
}

}  // namespace
}  // namespace battle_test
