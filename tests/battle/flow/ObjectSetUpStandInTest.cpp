// The stand-in managers set their created objects up as the kinds to come will: a player takes
// its slot, its character and costume from its player id and its room name; an enemy of the
// wave's clear group is marked the wave's boss, once on the boss list; a parent enemy asks for
// the children of its kind.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "battle/flow/AppearFixture.h"
#include "battle/field/InterruptedRecords.h"
#include "battle/flow/ResumedObjects.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerManager.h"
#include "assets/objectpool/ObjectPoolManager.h"
#include "battle/ports/LifeGaugePorts.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "battle/standin/PlayerStandIns.h"
#include "support/PlayerFakes.h"
#include "support/KeptLists.h"

namespace battle_test {
namespace {

using Ovani::BossMarking;
using Ovani::EnemyChildCreation;
using Ovani::GameStateID;
using Ovani::Battle::EnemyBaseController;
namespace IDs = Ovani::Battle::StandInIDs;

TEST(ObjectSetUpStandIn, APlayerTakesItsSlotCharacterCostumeAndName) {
    BattleWorld battle;
    battle.Start();
    auto quest = std::make_shared<OvaniTest::FakeBattleQuestData>();
    quest->characters = {10101, 10201, 10301};
    quest->names = {"Ann", "Ben", "Cid"};
    Engine::Task<void> load = battle.Do([&] {
        battle.world().Provide<Ovani::Battle::Ports::IBattleQuestData>(quest);
        return battle.pools->LoadSceneObject(IDs::Player, Framework::Utility::ObjectPool::PoolType::Temporary, true);
    });
    ASSERT_TRUE(StepUntil(battle.world(), [&] { return load.IsCompleted(); }, 60));
    auto& players = *battle.standIns->players;
    battle.Do([&] {
        battle.registry->Entry(IDs::Player, Ovani::ObjectTypeID::Player, {}, {}, 0, Ovani::PlayerCreateParam(2, "", 10203).ToJson());
        // Without its parameter a player is reported and still registered, with no slot or ids.
        battle.registry->Entry(IDs::Player, Ovani::ObjectTypeID::Player, {}, {}, 0, std::nullopt);
    });
    ASSERT_TRUE(StepUntil(battle.world(), [&] { return players.objects().size() == 2; }, 30));
    ASSERT_EQ(players.setUpPlayers.size(), 1u);
    const auto& record = players.setUpPlayers[0];
    EXPECT_EQ(record.orderIndex, 2);
    EXPECT_EQ(record.characterId, 2);
    EXPECT_EQ(record.costumeId, 3);
    EXPECT_EQ(record.userName, "Cid");
    auto* made = dynamic_cast<Ovani::PlayerBaseController*>(players.objects()[0].get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->guid(), record.guid);
    EXPECT_EQ(made->playerId, 10203);
    EXPECT_EQ(made->playerCharacterId, 2);
    EXPECT_EQ(made->playerCostumeId, 3);
    EXPECT_EQ(made->userName, "Cid");
    auto* bare = dynamic_cast<Ovani::PlayerBaseController*>(players.objects()[1].get());
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->playerId, 0);
    EXPECT_EQ(bare->userName, "");
}

// A panel names its card by index and, when made in play, by master id too: a record (from a
// peer or a suspend file) whose two do not agree is refused for its reason.
TEST(ObjectSetUpStandIn, APanelsCardMustBeTheBattleCardAtItsIndex) {
    BattleWorld battle;
    battle.Start();
    struct Case {
        const char* name;
        int32_t cardIndex;
        uint32_t cardId;
        const char* says;  // empty: taken
    };
    const Case cases[] = {
        {"the quest's card", 2, 1003, ""},
        {"a resumed record, by index alone", 1, 0, ""},
        {"another card's id", 2, 1001, "card 1001 is not the battle card at index 2"},
        {"an id of no card", 0, 1, "card 1 is not the battle card at index 0"},
        {"an index past the cards", 4, 1005, "card index 4 names no battle card"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ovani::Battle::ItemCreateParam p;
        p.IsSkillItem = true;
        p.CardIndex = c.cardIndex;
        p.CardID = c.cardId;
        std::any param;
        std::string why;
        const bool taken = battle.Do(
            [&] { return battle.standIns->items->ReadCreateParam(Ovani::Battle::InterruptedLines::ToText(p), param, why); });
        EXPECT_EQ(taken, std::string(c.says).empty());
        EXPECT_EQ(why, c.says);
    }
}

class AppearSetUp : public ::testing::Test {
protected:
    AppearSetUp() : host_(WaveBytes("appear", 47)) {
        battle.Start();
        UseWave(battle, host_);
    }
    BattleWorld battle;
    OneWaveHost host_;
};

// Wave 47 is cleared by the death of group 1's boss (kind 505, the wave's boss kind); group 0's
// enemies are no bosses.
TEST_F(AppearSetUp, TheWavesBossIsMarkedOnceAndAParentAsksForItsKindsChildren) {
    ASSERT_TRUE(StepUntil(battle.world(), [&] { return battle.director->CurrentState() == GameStateID::ServiceShot; }, 400));
    auto& enemies = *battle.standIns->enemies;
    auto& positions = *battle.standIns->positions;
    int bosses = 0, others = 0;
    for (const auto& ref : enemies.objects()) {
        auto* enemy = dynamic_cast<EnemyBaseController*>(ref.get());
        ASSERT_NE(enemy, nullptr);
        const BossMarking& m = enemy->bossMarking;
        if (enemy->groupIndex == 1) {
            ++bosses;
            EXPECT_TRUE(m.bossGauge && m.uniqueBoss && m.waveClearTarget);
            EXPECT_FALSE(m.bossListAtMarking);
            ASSERT_EQ(enemies.bossList.size(), 1u);
            EXPECT_EQ(enemies.bossList[0], enemy->guid());
        } else {
            ++others;
            EXPECT_FALSE(m.bossGauge || m.uniqueBoss || m.waveClearTarget);
        }
        EXPECT_EQ(enemy->childCreation, EnemyChildCreation::None);
    }
    EXPECT_EQ(bosses, 1);
    EXPECT_EQ(others, 4);
    EXPECT_TRUE(enemies.childRequests.empty());
    // Appearing at its set-up, the boss, the one clear target, carries the one target marker.
    ASSERT_EQ(enemies.targetMarkers.size(), 1u);
    EXPECT_EQ(enemies.targetMarkers[0], enemies.bossList[0]);

    // The same formation once more, its first slot a cube with two children: the cube asks for
    // them with its root's offset; a kind that brings none asks for nothing.
    const size_t before = enemies.objects().size();
    battle.Do([&] {
        const auto& wave = battle.director->gameWaveController->CurrentWaveItem();
        ASSERT_NE(wave, nullptr);
        enemies.SetupEnemyPosition(*wave);
        ASSERT_GE(positions.appearSlots.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            auto& slot = positions.appearSlots[i];
            OvaniTest::OwnSlotEnemy(slot).ChildObjectArray = std::vector<Ovani::Table::EnemyObjectChildIDInfo>(2);
            slot.childOffset = Engine::Vector3(0.0f, 1.0f, 0.0f);
        }
        positions.appearSlots[0].kind = static_cast<Ovani::ObjectID>(30);
        enemies.Request(Ovani::BattlePorts::EnemyAppearCondition::WithoutBoss);
    });
    ASSERT_TRUE(StepUntil(battle.world(), [&] { return enemies.objects().size() >= before + 4; }, 60));
    ASSERT_EQ(enemies.childRequests.size(), 1u);
    const auto& request = enemies.childRequests[0];
    EXPECT_EQ(request.creation, EnemyChildCreation::Cube);
    EXPECT_EQ(request.children, 2u);
    EXPECT_FLOAT_EQ(request.offset.y, 1.0f);
    auto* cube = dynamic_cast<EnemyBaseController*>(enemies.objects()[before].get());
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->guid(), request.parent);
    EXPECT_EQ(cube->childCreation, EnemyChildCreation::Cube);
    EXPECT_EQ(enemies.bossList.size(), 1u);
}

// The battle screen's life gauges, counting what the enemies ask of them.
struct CountingGauges final : Ovani::Battle::Ports::ILifeGauges {
    struct Item final : Ovani::Battle::Ports::ILifeGaugeItem {
        void SetPosition(const Engine::Vector3&) override {}
        void SetLife(int32_t) override {}
        void SetVisible(bool) override {}
    };
    std::vector<std::unique_ptr<Item>> items;
    Ovani::Battle::Ports::ILifeGaugeItem* AddLifeGauge(const Engine::Vector3&, int32_t, int32_t maxLife,
                                                        Ovani::EnemyHpGaugeSize) override {
        if (maxLife == 0) return nullptr;
        items.push_back(std::make_unique<Item>());
        return items.back().get();
    }
    void RemoveLifeGauge(Ovani::Battle::Ports::ILifeGaugeItem*) override {}
    void AddDamageLifeTargetLifeGauge(int32_t) override {}
};

// A linked child shows a life gauge unless its kind's master row hides it, and appears as its
// parent does: once their appearance is over they stand waiting and can be hit.
TEST_F(AppearSetUp, AChildHidesItsGaugeByItsKindAndAppears) {
    ASSERT_TRUE(StepUntil(battle.world(), [&] { return battle.director->CurrentState() == GameStateID::ServiceShot; }, 400));
    auto gauges = std::make_shared<CountingGauges>();
    auto& enemies = *battle.standIns->enemies;
    auto& positions = *battle.standIns->positions;
    const size_t before = enemies.objects().size();
    battle.Do([&] {
        battle.world().Provide<Ovani::Battle::Ports::ILifeGauges>(gauges);
        const auto& wave = battle.director->gameWaveController->CurrentWaveItem();
        ASSERT_NE(wave, nullptr);
        enemies.SetupEnemyPosition(*wave);
        // One slot only, a cube: a child of kind 506 (its gauge hidden) and one of kind 501.
        positions.appearSlots.resize(1);
        std::vector<Ovani::Table::EnemyObjectChildIDInfo> children(2);
        children[0].EnemyParameterTableID = 9009;
        children[1].EnemyParameterTableID = 9001;
        OvaniTest::OwnSlotEnemy(positions.appearSlots[0]).ChildObjectArray = children;
        positions.appearSlots[0].kind = static_cast<Ovani::ObjectID>(30);
        enemies.Request(Ovani::BattlePorts::EnemyAppearCondition::All);
    });
    ASSERT_TRUE(StepUntil(battle.world(), [&] { return enemies.objects().size() == before + 3; }, 60));
    std::vector<EnemyBaseController*> made;
    for (size_t i = before; i < enemies.objects().size(); ++i) made.push_back(dynamic_cast<EnemyBaseController*>(enemies.objects()[i].get()));
    ASSERT_TRUE(made[0] && made[1] && made[2]);
    EXPECT_EQ(made[0]->appearCount, 1);  // the parent appears at its set-up, as its children do
    EXPECT_TRUE(made[1]->isHideLifeGauge);
    EXPECT_EQ(made[1]->life, 500);
    EXPECT_EQ(made[1]->lifeGaugeItemController, nullptr);
    EXPECT_FALSE(made[2]->isHideLifeGauge);
    EXPECT_NE(made[2]->lifeGaugeItemController, nullptr);
    EXPECT_EQ(gauges->items.size(), 1u);
    for (EnemyBaseController* child : {made[1], made[2]}) {
        EXPECT_EQ(child->appearCount, 1);
        EXPECT_TRUE(child->IsState(Ovani::ObjectState::Appear));
        EXPECT_FALSE(child->isHit);
        EXPECT_EQ(child->parentGuid, made[0]->guid());
    }
    // Its appearance over, each waits, hittable.
    battle.Frames(31);
    for (EnemyBaseController* child : {made[1], made[2]}) {
        EXPECT_TRUE(child->IsState(Ovani::ObjectState::Wait));
        EXPECT_TRUE(child->isHit);
    }
}

// The quest's rates pick the supply kind on the turn player's client: a sure union soul first,
// then, the battle's one union soul made, a sure shot energy; with two on the field none more.
TEST(ObjectSetUpStandIn, SupplyItemsAppearByTheQuestsRates) {
    BattleWorld battle;
    battle.Start();
    auto& items = *battle.standIns->items;
    battle.Do([&] {
        battle.standIns->quest->supplyItemRates = Ovani::Network::Ports::SupplyItemRates{1, 100, 0, 100, 0, 0, 0};
        items.supplyItemPositions = {Engine::Vector3(-2.0f, 0.0f, 0.0f), Engine::Vector3(0.0f, 0.0f, 0.0f),
                                     Engine::Vector3(2.0f, 0.0f, 0.0f)};
    });
    std::vector<Ovani::ObjectID> made;
    for (int i = 0; i < 3; ++i) {
        battle.Do([&] { items.CreateRandomSupplyItem(); });
        StepUntil(battle.world(), [] { return false; }, 2);
    }
    for (const auto& ref : items.objects()) made.push_back(ref->objectID);
    EXPECT_EQ(made, (std::vector<Ovani::ObjectID>{Ovani::SupplyItemKinds::UnionSoul, Ovani::SupplyItemKinds::ShotEnergy}));
    EXPECT_EQ(items.unionSoulsMade, 1);
    // Without a field item setting the plain item comes every turn.
    battle.Do([&] {
        battle.standIns->quest->supplyItemRates.reset();
        std::vector<Ovani::ObjectBaseController*> all;
        for (const auto& ref : items.objects()) all.push_back(ref.get());
        for (auto* item : all) battle.registry->DestroyObject(item);
    });
    StepUntil(battle.world(), [&] { return items.objects().empty(); }, 10);
    battle.Do([&] { items.CreateRandomSupplyItem(); });
    StepUntil(battle.world(), [&] { return !items.objects().empty(); }, 10);
    ASSERT_EQ(items.objects().size(), 1u);
    EXPECT_EQ(items.objects()[0]->objectID, IDs::Item);
}


// A resume tells every live enemy, in order, that the objects are made again, that it has joined
// the formations and that the interrupted appearance is over.
TEST_F(AppearSetUp, AResumeTellsEveryEnemyItsNoticesInOrder) {
    ASSERT_TRUE(StepUntil(battle.world(), [&] { return battle.director->CurrentState() == GameStateID::ServiceShot; }, 400));
    battle.Do([&] {
        Ovani::Battle::CreateResumedObjects({}, GameStateID::ServiceShot);
        Ovani::Battle::CheckAfterEnemyManagerAddResumeAll(battle.world(), Ovani::WaveClearConditions::BossDead, 1);
    });
    const auto& list = battle.standIns->enemies->objects();
    ASSERT_EQ(list.size(), 5u);
    for (const auto& ref : list) {
        auto* e = dynamic_cast<EnemyBaseController*>(ref.get());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(std::vector<std::string>(e->resumeNotices.begin(), e->resumeNotices.end()),
                  (std::vector<std::string>{"created", "formation added", "appear finished"}));
    }
}

}  // namespace
}  // namespace battle_test
