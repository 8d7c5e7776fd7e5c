// An enemy's suspend record beyond its place and countdowns: the pose it appeared in, how many
// children it stacks, the obstacles it owns and its attack buff come back with it; a record whose
// values do not fit this game (counts out of range, kinds it does not know) is not made again and
// the log says why.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/field/FieldIds.h"
#include "battle/field/InterruptedRecords.h"
#include "battle/flow/GameStateID.h"
#include "battle/flow/ResumedObjects.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/standin/BattleStandIns.h"
#include "battle/standin/FieldManagerStandIns.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "battle/standin/PresentationStandIns.h"
#include "engine/core/Debug.h"
#include "support/MasterFixtureLoader.h"

namespace {

using battle_test::BattleWorld;
using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemyInterruptedData;
namespace Lines = Ovani::Battle::InterruptedLines;

constexpr Ovani::EffectID kBuffAttackEffect = static_cast<Ovani::EffectID>(154);

// A basic enemy's record, waiting at group 0 root 0 with `life` left.
EnemyInterruptedData WaitingAtTheFirstRoot(int32_t life) {
    EnemyInterruptedData r;
    r.objectTypeID = static_cast<int32_t>(Ovani::ObjectTypeID::Enemy);
    r.objectID = static_cast<int32_t>(Ovani::ObjectID(501));
    r.objectState = static_cast<int32_t>(Ovani::ObjectState::Wait);
    r.life = life;
    r.GroupIndex = r.RootIndex = 0;
    return r;
}

// The enemy a resume makes again from `line` (null when none is made).
EnemyBaseController* Resume(BattleWorld& battle, const std::string& line) {
    EnemyBaseController* back = nullptr;
    battle.Do([&] {
        Ovani::Battle::ResumedObjects plan;
        plan.enemyLines = {line};
        Ovani::Battle::CreateResumedObjects(plan, Ovani::GameStateID::ServiceShot);
        const auto& list = battle.standIns->enemies->objects();
        if (!list.empty()) back = dynamic_cast<EnemyBaseController*>(list.front().get());
    });
    return back;
}

TEST(EnemyRecord, AResumedEnemyHasItsPoseChildrenObstaclesAndBuffBack) {
    struct Case {
        int32_t buffTurns;
        int32_t attackPower;  // after the resume
        size_t buffEffects;
    };
    // A buff running: its power, turns and effect come back. None: the recorded power is not
    // taken (its row's at its level, 100, stays) and nothing is shown.
    const Case cases[] = {{2, 1500, 1}, {0, 100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buffTurns);
        BattleWorld battle;
        battle.Start();
        battle.Frames(3);
        const Engine::Quaternion turned = Engine::Quaternion::Euler(Engine::Vector3(0.0f, 90.0f, 0.0f));
        std::string line;
        battle.Do([&] {
            OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle");
            battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {1, 0, 4}, {0, 90, 0}, 0,
                                   std::nullopt);
            auto* saved = dynamic_cast<EnemyBaseController*>(battle.standIns->enemies->objects().back().get());
            ASSERT_NE(saved, nullptr);
            saved->SetUp(2000, Ovani::AttributeID::Blue, 0, 0, {});
            saved->enemyParameterTableID = 9001;
            saved->appearRotation = turned;
            saved->defaultChildObjectNum = 3;
            Ovani::Battle::CopySlotList(saved->obstacleTableIDs, std::vector<uint32_t>{9101, 9102});
            Ovani::Table::EnemyObstacleInfo given;
            given.EnemyObstacleTableID = 9103;
            given.TargetGroupIndices = std::vector<int32_t>{0, 1};
            Ovani::Battle::CopySlotList(saved->obstacleInfos, std::vector<Ovani::Table::EnemyObstacleInfo>{given});
            saved->skillAddObstacleTableID = 9102;
            saved->lastBuffTurnCount = c.buffTurns;
            saved->attackPower = 1500;
            line = Lines::ToLine(saved->MakeInterruptedData());
            Ovani::ObjectManager::Instance()->DestroyAllImmediately();
        });
        ASSERT_EQ(battle.standIns->enemies->Count(), 0u);
        // The new keys follow the enemy's own in the record's order.
        size_t at = 0;
        for (const char* key : {"\"LastBuffTurn\":", "\"appearPosition\":", "\"appearRotation\":{\"x\":", "\"childOffsetPosition\":",
                                "\"isChild\":", "\"defaultChildObjectNum\":3", "\"obstacleTableIDs\":[9101,9102]",
                                "\"obstacleInfos\":[{\"EnemyObstacleTableID\":9103,\"TargetGroupIndices\":[0,1]}]",
                                "\"skillAddObstacleTableID\":9102"}) {
            const size_t found = line.find(key, at);
            ASSERT_NE(found, std::string::npos) << key << " in " << line;
            at = found;
        }
        battle.standIns->effects->effects.clear();
        EnemyBaseController* back = Resume(battle, line);
        ASSERT_NE(back, nullptr);
        EXPECT_NEAR(back->appearRotation.y, turned.y, 1e-6f);
        EXPECT_NEAR(back->appearRotation.w, turned.w, 1e-6f);
        EXPECT_EQ(back->defaultChildObjectNum, 3);
        ASSERT_TRUE(back->obstacleTableIDs.has_value());
        EXPECT_EQ(std::vector<uint32_t>(back->obstacleTableIDs->begin(), back->obstacleTableIDs->end()),
                  (std::vector<uint32_t>{9101, 9102}));
        ASSERT_TRUE(back->obstacleInfos.has_value());
        ASSERT_EQ(back->obstacleInfos->size(), 1u);
        EXPECT_EQ((*back->obstacleInfos)[0].EnemyObstacleTableID, 9103u);
        EXPECT_EQ((*back->obstacleInfos)[0].TargetGroupIndices, (std::vector<int32_t>{0, 1}));
        EXPECT_EQ(back->skillAddObstacleTableID, 9102u);
        EXPECT_EQ(back->lastBuffTurnCount, c.buffTurns);
        EXPECT_EQ(back->attackPower, c.attackPower);
        // Its own power is its row's, as a new enemy's.
        EXPECT_EQ(back->defaultAttackPower, 100);
        const auto shown = battle.standIns->effects->Of(kBuffAttackEffect);
        ASSERT_EQ(shown.size(), c.buffEffects);
        if (c.buffEffects) {
            EXPECT_EQ(shown[0]->layer, "TransparentFX");
        }
        // Saved again, the record is the one it was read from.
        battle.Do([&] {
            EXPECT_EQ(Lines::ReadEnemy(Lines::ToLine(back->MakeInterruptedData())).obstacleInfos.size(), 1u);
        });
    }
}

// Obstacles are not in the file: once the resumed enemies have joined the formations, each places
// its own again as its child, the one a skill gave it before those of its wave entries.
TEST(EnemyRecord, AResumedEnemyPlacesItsObstaclesAgain) {
    struct Case {
        uint32_t skillAdded;
        std::vector<int32_t> targetGroups;  // of the obstacle made again
    };
    const Case cases[] = {{0, {0}}, {9104, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skillAdded);
        BattleWorld battle;
        battle.Start();
        battle.Frames(3);
        battle.Do([] { OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle"); });
        EnemyInterruptedData saved = WaitingAtTheFirstRoot(900);
        saved.obstacleInfos = {{9104, {0}}};
        saved.skillAddObstacleTableID = c.skillAdded;
        EnemyBaseController* back = Resume(battle, Lines::ToLine(saved));
        ASSERT_NE(back, nullptr);
        battle.Do([&] {
            Ovani::Battle::CheckAfterEnemyManagerAddResumeAll(battle.world(), Ovani::WaveClearConditions::AllDead, 0);
        });
        battle.Frames(2);
        std::vector<Ovani::Battle::ObstacleStandIn*> obstacles;
        for (const auto& ref : battle.registry->lists()) {
            if (auto* o = dynamic_cast<Ovani::Battle::ObstacleStandIn*>(ref.get())) obstacles.push_back(o);
        }
        ASSERT_EQ(obstacles.size(), 1u);
        EXPECT_EQ(obstacles[0]->objectID, Ovani::ObjectIDs::Obstacle_VortexField);
        EXPECT_EQ(obstacles[0]->parentObject.get(), back);
        EXPECT_EQ(obstacles[0]->targetGroups, c.targetGroups);
        // Placed again by the resume, the obstacle is marked resumed and the enemy's own marks
        // stay as its record had them.
        EXPECT_EQ(back->skillAddObstacleTableID, c.skillAdded);
        EXPECT_TRUE(obstacles[0]->IsState(Ovani::ObjectState::Wait));
    }
}

// Two enemies sharing a root come back each in its own slot, and a child goes to the parent in the
// slot its record names; a child of an older record, which names no slot, goes to the root's
// first live enemy as before.
TEST(EnemyRecord, AChildComesBackToTheParentInItsSlot) {
    struct Case {
        int32_t childSlot;
        int32_t parentLife;  // of the parent it is linked to
    };
    const Case cases[] = {{1, 800}, {0, 900}, {-1, 900}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.childSlot);
        BattleWorld battle;
        battle.Start();
        battle.Frames(3);
        battle.Do([] { OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle"); });
        const auto record = [](int32_t slot, int32_t life, bool isChild) {
            EnemyInterruptedData r = WaitingAtTheFirstRoot(life);
            r.RootDataIndex = r.SlotIndex = slot;
            r.isChild = isChild;
            return Lines::ToLine(r);
        };
        std::vector<EnemyBaseController*> back;
        battle.Do([&] {
            Ovani::Battle::ResumedObjects plan;
            plan.enemyLines = {record(0, 900, false), record(1, 800, false), record(c.childSlot, 300, true)};
            EXPECT_EQ(Ovani::Battle::CreateResumedObjects(plan, Ovani::GameStateID::ServiceShot), std::nullopt);
            for (const auto& ref : battle.standIns->enemies->objects()) back.push_back(dynamic_cast<EnemyBaseController*>(ref.get()));
        });
        ASSERT_EQ(back.size(), 3u);
        EXPECT_EQ(back[0]->enemyRootDataIndex, 0);
        EXPECT_EQ(back[1]->enemyRootDataIndex, 1);
        const auto* parent = dynamic_cast<const EnemyBaseController*>(back[2]->parentObject.get());
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(parent->life, c.parentLife);
    }
}

TEST(EnemyRecord, ARecordWhoseValuesDoNotFitIsNotMadeAndTheLogSaysWhy) {
    EnemyInterruptedData good = WaitingAtTheFirstRoot(900);
    good.ParameterTableID = 9001;
    good.obstacleTableIDs = {9101};
    good.moveInterruptedData.IsExistData = true;
    good.moveInterruptedData.moveParams.resize(2);
    good.moveInterruptedData.moveParams[0].MoveTime = 1.0f;
    good.moveInterruptedData.moveIndex = 2;  // its list has just run out
    good.moveParamIndex = 2;
    struct Case {
        const char* name;
        std::function<void(EnemyInterruptedData&)> change;
        const char* why;  // empty: it is made
    };
    const Case cases[] = {
        {"fits", [](EnemyInterruptedData&) {}, ""},
        {"negative children", [](EnemyInterruptedData& r) { r.defaultChildObjectNum = -1; }, "-1 children is out of range"},
        {"too many children", [](EnemyInterruptedData& r) { r.defaultChildObjectNum = 65; }, "65 children is out of range"},
        {"negative buff", [](EnemyInterruptedData& r) { r.LastBuffTurn = -2; }, "-2 buff turns is out of range"},
        {"unknown state", [](EnemyInterruptedData& r) { r.objectState = 99; }, "object state 99 is unknown"},
        {"wild group", [](EnemyInterruptedData& r) { r.GroupIndex = 70; }, "formation place 70/0 is out of range"},
        {"slot below none", [](EnemyInterruptedData& r) { r.SlotIndex = -2; }, "slot -2 is out of range"},
        {"wild slot", [](EnemyInterruptedData& r) { r.SlotIndex = 64; }, "slot 64 is out of range"},
        {"move past its steps", [](EnemyInterruptedData& r) { r.moveInterruptedData.moveIndex = 3; },
         "move step 3 is not one of its 2"},
        {"negative move", [](EnemyInterruptedData& r) { r.moveParamIndex = -1; }, "move step -1 is not one of its 2"},
        {"long obstacle list", [](EnemyInterruptedData& r) { r.obstacleTableIDs.assign(65, 9101); },
         "a list is longer than an enemy holds"},
        {"unknown parameter", [](EnemyInterruptedData& r) { r.ParameterTableID = 4242; }, "enemy parameter 4242 is unknown"},
        {"unknown obstacle", [](EnemyInterruptedData& r) { r.obstacleTableIDs = {777}; }, "enemy obstacle 777 is unknown"},
        {"unknown given obstacle", [](EnemyInterruptedData& r) { r.obstacleInfos = {{778, {0}}}; },
         "enemy obstacle 778 is unknown"},
        {"given to a wild group", [](EnemyInterruptedData& r) { r.obstacleInfos = {{9101, {-4}}}; },
         "obstacle target group -4 is out of range"},
        {"unknown skill obstacle", [](EnemyInterruptedData& r) { r.skillAddObstacleTableID = 779; },
         "enemy obstacle 779 is unknown"},
    };
    BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    battle.Do([] { OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle"); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyInterruptedData record = good;
        c.change(record);
        Engine::LogCapture logs;
        EnemyBaseController* back = Resume(battle, Lines::ToLine(record));
        if (*c.why == '\0') {
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->life, 900);
            EXPECT_FALSE(logs.Contains("not made again"));
        } else {
            EXPECT_EQ(back, nullptr);
            EXPECT_TRUE(logs.Contains(Engine::LogType::Error,
                                      std::string("[Resume] an object was not made again: enemy record: ") + c.why));
        }
        battle.Do([] { Ovani::ObjectManager::Instance()->DestroyAllImmediately(); });
    }
}

}  // namespace
