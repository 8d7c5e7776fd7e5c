// Enemy and item appearance in a room of two worlds: the turn player's appearance builds the same
// enemies and panels on both, both screens show the boss on the target gauge, both pass the
// prank's wait on the one pairing event (an empty one too) and reach the turn's shot; a pairing
// event from a member without the turn, or naming an enemy or a card that is not there, is
// refused with a line that says why; a later appearance lists its own boss alone on both.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "battle/RecordingKinds.h"
#include "battle/FormationWave.h"
#include "battle/BattleRoom.h"
#include "battle/flow/AppearFixture.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "battle/enemy/EnemyManager.h"
#include "engine/core/Coverage.h"
#include "engine/core/Debug.h"
#include "engine/json/JsonUtility.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/room/AppNetworkManager.h"
#include "net/room/AppNetworkSend.h"
#include "support/KeptLists.h"

namespace battle_test {
namespace {

using Ovani::EnemyPrankState;
using Ovani::GameStateID;
using Ovani::Battle::EnemySkillSealedController;

Ovani::GameStateEnemyPrank& PrankOf(BattleSetup& s) {
    return dynamic_cast<Ovani::GameStateEnemyPrank&>(s.director->gameStateController->GetGameState(GameStateID::EnemyPrank));
}

class RoomAppear : public ::testing::Test {
protected:
    RoomAppear() : host_(WaveBytes("appear", 47)) {
        room.Start();
        for (size_t i = 0; i < 2; ++i) UseWave(room.battle(i), host_);
    }
    BattleSetup& alice() { return room.battle(0); }
    BattleSetup& bob() { return room.battle(1); }
    bool BothAtTheShot(int maxFrames = 600) {
        return room.Until(
            [&] {
                return alice().director->CurrentState() == GameStateID::ServiceShot &&
                       bob().director->CurrentState() == GameStateID::ServiceShotWait;
            },
            maxFrames);
    }

    BattleRoom room;
    OneWaveHost host_;
};

TEST_F(RoomAppear, BothWorldsEndTheChainWithTheSameEnemiesAndPanels) {
    StateTrace aliceTrace, bobTrace;
    ASSERT_TRUE(room.Until(
        [&] {
            aliceTrace.Note(*alice().director);
            bobTrace.Note(*bob().director);
            return alice().director->CurrentState() == GameStateID::ServiceShot &&
                   bob().director->CurrentState() == GameStateID::ServiceShotWait;
        },
        600));
    const std::vector<GameStateID> chain{GameStateID::EnemyAppear, GameStateID::ItemAppear, GameStateID::EnemyPrank,
                                         GameStateID::TurnAnnounce};
    auto aliceChain = aliceTrace.From(GameStateID::EnemyAppear);
    auto bobChain = bobTrace.From(GameStateID::EnemyAppear);
    ASSERT_GE(aliceChain.size(), 4u);
    ASSERT_GE(bobChain.size(), 4u);
    EXPECT_EQ(std::vector<GameStateID>(aliceChain.begin(), aliceChain.begin() + 4), chain);
    EXPECT_EQ(std::vector<GameStateID>(bobChain.begin(), bobChain.begin() + 4), chain);

    EXPECT_EQ(EnemyTable(alice()).size(), 5u);
    EXPECT_EQ(EnemyTable(alice()), EnemyTable(bob()));
    EXPECT_EQ(PanelTable(alice()).size(), 3u);
    EXPECT_EQ(PanelTable(alice()), PanelTable(bob()));
    EXPECT_EQ(ObjectTable(alice()), ObjectTable(bob()));
    for (BattleSetup* s : {&alice(), &bob()}) {
        int sealed = 0;
        for (const auto& r : s->standIns->enemies->objects()) {
            if (auto* e = dynamic_cast<EnemySkillSealedController*>(r.get()); e && e->IsPairing()) ++sealed;
        }
        EXPECT_EQ(sealed, 2);
        EXPECT_EQ(PrankOf(*s).completePrank(), 2);
    }
    // Bob is the one not on turn: his appearance exit marked the shot check as done.
    EXPECT_FALSE(bob().director->isFirstEnemyAppear);
    EXPECT_FALSE(alice().director->isFirstEnemyAppear);
}

// The wave's boss (kind 505 of a boss-dead wave naming it, 9000 life) is on the target gauge of
// both screens once the appearance is over: the turn player's own, the other's on its notice.
TEST_F(RoomAppear, BothScreensShowTheBossOnTheTargetGaugeOnceItHasAppeared) {
    ASSERT_TRUE(BothAtTheShot());
    for (BattleSetup* s : {&alice(), &bob()}) {
        std::vector<std::string> gauges;
        for (const auto& call : s->standIns->ui->calls) {
            if (call.rfind("SetTotalLifeTargetLifeGauge", 0) == 0 || call.rfind("SetEnableTarget", 0) == 0) gauges.push_back(call);
        }
        ASSERT_GE(gauges.size(), 3u);
        // One wave in the quest: the last gauge's look.
        EXPECT_EQ(std::vector<std::string>(gauges.end() - 3, gauges.end()),
                  (std::vector<std::string>{"SetTotalLifeTargetLifeGauge(9000,9000)", "SetEnableTargetLifeGauge(true,1)",
                                            "SetEnableTargetChargeGauge(false)"}));
        EXPECT_TRUE(s->standIns->positions->isDispTotalLifeTargetLifeGauge);
        EXPECT_FALSE(s->standIns->positions->isDispTargetChargeGauge);
    }
}

// A later appearance of the wave lists its own boss alone on both worlds: the turn player's
// first creation of it carries the list's clearing, so the other empties its list at the same
// point of the creations (the boss of the first appearance, still standing, is no longer listed).
TEST_F(RoomAppear, ALaterAppearanceListsItsOwnBossAloneOnBothWorlds) {
    ASSERT_TRUE(BothAtTheShot());
    const auto firstBosses = alice().standIns->enemies->bossList;
    ASSERT_EQ(firstBosses.size(), 1u);
    EXPECT_EQ(bob().standIns->enemies->bossList, firstBosses);
    for (BattleSetup* s : {&alice(), &bob()}) s->Do([&] { s->director->EnemyAppear(); });
    ASSERT_TRUE(room.Until([&] { return EnemyTable(alice()).size() == 10u && EnemyTable(bob()).size() == 10u; }, 600));
    ASSERT_TRUE(BothAtTheShot());
    for (BattleSetup* s : {&alice(), &bob()}) {
        const auto& bosses = s->standIns->enemies->bossList;
        ASSERT_EQ(bosses.size(), 1u);
        EXPECT_NE(bosses[0], firstBosses[0]);
        EXPECT_NE(s->standIns->enemies->FindRegistered(firstBosses[0]), nullptr);
    }
    EXPECT_EQ(alice().standIns->enemies->bossList, bob().standIns->enemies->bossList);
    EXPECT_EQ(EnemyTable(alice()), EnemyTable(bob()));
}

// A boss-only appearance brings on the enemies of the wave's boss groups, whatever the records
// mark: with the wave's boss group moved to the basic pair's (0), both worlds make the pair and
// not the enemy whose record is marked boss (group 1).
TEST_F(RoomAppear, ABossOnlyAppearanceBringsOnTheWavesBossGroupsNotTheRecordsMarkedBoss) {
    ASSERT_TRUE(BothAtTheShot());
    // Both worlds' enemies read the record in place: it outlives them.
    static std::optional<Ovani::Table::WaveItem> moved;
    const auto& wave = alice().director->gameWaveController->CurrentWaveItem();
    ASSERT_NE(wave, nullptr);
    moved = *wave;
    moved->GroupIndexes = std::vector<int32_t>{0};
    const size_t before = alice().standIns->enemies->objects().size();
    ASSERT_EQ(bob().standIns->enemies->objects().size(), before);
    for (BattleSetup* s : {&alice(), &bob()}) s->Do([&] { s->standIns->enemies->SetupEnemyPosition(*moved); });
    alice().Do([&] { alice().standIns->enemies->Request(Ovani::BattlePorts::EnemyAppearCondition::BossOnly); });
    ASSERT_TRUE(room.Until([&] { return !alice().standIns->enemies->isRequest() && alice().standIns->enemies->isFinishAppear(); }, 120));
    room.Frames(2);
    for (BattleSetup* s : {&alice(), &bob()}) {
        const auto& list = s->standIns->enemies->objects();
        ASSERT_EQ(list.size(), before + 2);
        for (size_t i = before; i < list.size(); ++i) {
            auto* e = dynamic_cast<Ovani::Battle::EnemyBaseController*>(list[i].get());
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->groupIndex, 0);
        }
    }
    EXPECT_EQ(EnemyTable(alice()), EnemyTable(bob()));
}

// With appearing switched off an appearance makes nothing and ends at once, and a group's next
// formation is not made either; the turn player still tells the other the appearance is over, so
// both go on through the items' appearance to the next shot.
TEST_F(RoomAppear, WithAppearingSwitchedOffAnAppearanceMakesNothingAndBothWorldsGoOn) {
    ASSERT_TRUE(BothAtTheShot());
    const auto aliceEnemies = EnemyTable(alice());
    ASSERT_EQ(aliceEnemies.size(), 5u);
    const auto finishesSent = [&] {
        const auto counts = alice().world().Get<Engine::Coverage>().Snapshot();
        const auto& sent = counts.Codes(Engine::Coverage::Family::EventSent);
        const auto it = sent.find(static_cast<int32_t>(Ovani::AppNetworkEventCode::EnemyAppearFinish));
        return it == sent.end() ? uint64_t{0} : it->second;
    };
    const uint64_t before = finishesSent();
    StateTrace aliceTrace, bobTrace;
    for (BattleSetup* s : {&alice(), &bob()}) {
        s->Do([&] {
            s->director->isAppearEnemyAndItem = false;
            s->director->EnemyAppear();
        });
    }
    ASSERT_TRUE(room.Until(
        [&] {
            aliceTrace.Note(*alice().director);
            bobTrace.Note(*bob().director);
            return aliceTrace.From(GameStateID::ItemAppear).size() > 0 && bobTrace.From(GameStateID::ItemAppear).size() > 0;
        },
        600));
    ASSERT_TRUE(BothAtTheShot());
    EXPECT_EQ(finishesSent(), before + 1);
    EXPECT_EQ(EnemyTable(alice()), aliceEnemies);
    EXPECT_EQ(EnemyTable(bob()), aliceEnemies);
    // A group's next formation asked for by the turn player's formations: none is made either.
    alice().Do([&] { Ovani::Battle::EnemyManager::Of(alice().world())->EntryEnemyFromGroupIndex(0, true); });
    room.Frames(10);
    EXPECT_EQ(EnemyTable(alice()), aliceEnemies);
    EXPECT_EQ(EnemyTable(bob()), aliceEnemies);
    EXPECT_EQ(ObjectTable(alice()), ObjectTable(bob()));
}

TEST_F(RoomAppear, AnEmptyPairingCompletesTheWaitOnBothWorlds) {
    // The sealing enemies leave Alice's live list between her check and her pairing: she still
    // sends the (empty) pairing and both reach the shot.
    ASSERT_TRUE(room.Until([&] { return alice().director->CurrentState() == GameStateID::EnemyPrank &&
                                        PrankOf(alice()).enemyPrankState() == EnemyPrankState::ExecutionPrank; },
                           600));
    alice().Do([&] {
        std::vector<EnemySkillSealedController*> sealers;
        for (const auto& r : alice().standIns->enemies->objects()) {
            if (auto* e = dynamic_cast<EnemySkillSealedController*>(r.get())) sealers.push_back(e);
        }
        for (auto* e : sealers) alice().standIns->enemies->RemoveList(*e);
    });
    ASSERT_TRUE(BothAtTheShot());
    for (BattleSetup* s : {&alice(), &bob()}) {
        EXPECT_EQ(PrankOf(*s).completePrank(), 2);
        for (const std::string& panel : PanelTable(*s)) EXPECT_EQ(panel.substr(panel.rfind(':') + 1), "-");
    }
}

TEST_F(RoomAppear, PairingsFromAMemberWithoutTheTurnOrOfUnknownEnemiesOrCardsAreRefused) {
    ASSERT_TRUE(BothAtTheShot());
    const auto alicePanels = PanelTable(alice());
    const auto bobPanels = PanelTable(bob());
    Engine::LogCapture logs;
    // Each sealing enemy with the panel the other one sealed: a pairing that would change both.
    std::vector<Ovani::SealedSkillItemPair> swapped;
    bob().Do([&] {
        std::vector<EnemySkillSealedController*> sealers;
        for (const auto& r : bob().standIns->enemies->objects()) {
            if (auto* e = dynamic_cast<EnemySkillSealedController*>(r.get())) sealers.push_back(e);
        }
        ASSERT_EQ(sealers.size(), 2u);
        ASSERT_TRUE(sealers[0]->IsPairing() && sealers[1]->IsPairing());
        swapped.push_back({sealers[0]->guid(), sealers[1]->skillItemController()->cardIndex()});
        swapped.push_back({sealers[1]->guid(), sealers[0]->skillItemController()->cardIndex()});
    });
    auto send = [&](BattleSetup& from, std::vector<Ovani::SealedSkillItemPair> pairs) {
        from.Do([&] {
            Ovani::SealedSkillItemParameter p;
            p.pairList = std::move(pairs);
            Ovani::AppNetworkManager::Current().SendGameEventBinary(Ovani::AppNetworkEventCode::SealedSkillItem, p,
                                                                    Ovani::ChannelMessageReceiverGroup::OtherUsers);
        });
        // The drop log holds back repeats of one code within a second.
        room.Frames(40);
    };
    send(bob(), swapped);
    EXPECT_TRUE(logs.Contains("SealedSkillItem dropped: the sender does not hold the turn"));
    send(alice(), {{Engine::Guid(), swapped[0].skillCardIndex}});
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "SealedSkillItem dropped: no object 00000000-0000-0000-0000-000000000000"));
    send(alice(), {{swapped[0].enemyGuid, 77}});
    EXPECT_TRUE(logs.Contains("SealedSkillItem dropped: no skill panel of card 77"));
    EXPECT_EQ(PanelTable(alice()), alicePanels);
    EXPECT_EQ(PanelTable(bob()), bobPanels);
}

}  // namespace
}  // namespace battle_test

namespace battle_test {
namespace {

using Ovani::Battle::EnemyBaseController;

// A world's enemies in list order with what their set-up linked: "guid:group:parent:total life".
std::vector<std::string> ChildTable(BattleSetup& s) {
    std::vector<std::string> out;
    for (const auto& ref : s.standIns->enemies->objects()) {
        auto* e = dynamic_cast<EnemyBaseController*>(ref.get());
        if (!e) continue;
        out.push_back(e->guid().ToString() + ":" + std::to_string(e->groupIndex) + ":" +
                      (e->parentGuid == Engine::Guid() ? std::string("-") : e->parentGuid.ToString()) + ":" +
                      std::to_string(e->totalLife));
    }
    return out;
}

// The wave once more with its first slot a cube (30) and its second a daruma (32), two children
// each of the sealer's parameter (life 2000), on both worlds alike.
void CubeAndDarumaWave(BattleSetup& s) {
    s.Do([&] {
        auto& enemies = *s.standIns->enemies;
        auto& positions = *s.standIns->positions;
        const auto& wave = s.director->gameWaveController->CurrentWaveItem();
        ASSERT_NE(wave, nullptr);
        enemies.SetupEnemyPosition(*wave);
        ASSERT_GE(positions.appearSlots.size(), 2u);
        // Each slot's children: one at the root's child offset, the next one unit to the right.
        std::vector<Ovani::Table::EnemyObjectChildIDInfo> children(2);
        for (size_t c = 0; c < 2; ++c) {
            children[c].EnemyParameterTableID = 9006;
            children[c].OffsetPosition = Engine::Vector3(static_cast<float>(c), 0.0f, 0.0f);
        }
        for (size_t i = 0; i < 2; ++i) {
            OvaniTest::OwnSlotEnemy(positions.appearSlots[i]).ChildObjectArray = children;
            positions.appearSlots[i].childOffset = Engine::Vector3(0.0f, 0.0f, 1.0f);
        }
        positions.appearSlots[0].kind = static_cast<Ovani::ObjectID>(30);
        positions.appearSlots[1].kind = static_cast<Ovani::ObjectID>(32);
    });
}

TEST_F(RoomAppear, AParentsChildrenAreMadeOnceAndLinkedAlikeOnBothWorlds) {
    ASSERT_TRUE(BothAtTheShot());
    const size_t before = alice().standIns->enemies->objects().size();
    for (BattleSetup* s : {&alice(), &bob()}) CubeAndDarumaWave(*s);
    alice().Do([&] { alice().standIns->enemies->Request(Ovani::BattlePorts::EnemyAppearCondition::WithoutBoss); });
    // Four of the wave's slots without the boss, and two children for each of the two parents.
    ASSERT_TRUE(room.Until(
        [&] {
            return alice().standIns->enemies->objects().size() == before + 8 &&
                   bob().standIns->enemies->objects().size() == before + 8;
        },
        120));
    room.Frames(2);
    EXPECT_EQ(ChildTable(alice()), ChildTable(bob()));
    EXPECT_EQ(ObjectTable(alice()), ObjectTable(bob()));
    for (BattleSetup* s : {&alice(), &bob()}) {
        const auto& list = s->standIns->enemies->objects();
        auto* cube = dynamic_cast<EnemyBaseController*>(list[before].get());
        ASSERT_NE(cube, nullptr);
        ASSERT_EQ(cube->kind, static_cast<Ovani::ObjectID>(30));
        // Each parent's children follow it in the list: the cube's first, then its slot's neighbours.
        std::vector<EnemyBaseController*> cubeChildren, darumaChildren;
        EnemyBaseController* daruma = nullptr;
        for (const auto& ref : list) {
            auto* e = dynamic_cast<EnemyBaseController*>(ref.get());
            if (e && e->kind == static_cast<Ovani::ObjectID>(32)) daruma = e;
        }
        ASSERT_NE(daruma, nullptr);
        for (const auto& ref : list) {
            auto* e = dynamic_cast<EnemyBaseController*>(ref.get());
            if (!e || e->parentGuid == Engine::Guid()) continue;
            (e->parentGuid == cube->guid() ? cubeChildren : darumaChildren).push_back(e);
            EXPECT_EQ(e->life, 2000);
            EXPECT_EQ(e->parentObject.get(), e->parentGuid == cube->guid() ? cube : daruma);
        }
        ASSERT_EQ(cubeChildren.size(), 2u);
        ASSERT_EQ(darumaChildren.size(), 2u);
        // A parent's total life holds its children's; a cube's children join its group and stand
        // with it in the formation, a daruma's keep their own.
        EXPECT_EQ(cube->totalLife, cube->life + 4000);
        EXPECT_EQ(daruma->totalLife, daruma->life + 4000);
        for (auto* c : cubeChildren) {
            EXPECT_EQ(c->groupIndex, cube->groupIndex);
            const auto group = s->standIns->positions->GroupEnemyGuids(cube->groupIndex);
            EXPECT_NE(std::find(group.begin(), group.end(), c->guid()), group.end());
        }
        for (auto* c : darumaChildren) EXPECT_EQ(c->groupIndex, 0);
        // Placed at the parent, the root's child offset and the child's own.
        EXPECT_FLOAT_EQ(cubeChildren[1]->appearPosition.x, cube->appearPosition.x + 1.0f);
        EXPECT_FLOAT_EQ(cubeChildren[1]->appearPosition.z, cube->appearPosition.z + 1.0f);
    }
}

TEST_F(RoomAppear, AChildOfAnUnknownParentOrWithoutItsRecordIsNotMade) {
    ASSERT_TRUE(BothAtTheShot());
    Engine::LogCapture logs;
    const auto aliceTable = ObjectTable(alice());
    const auto bobTable = ObjectTable(bob());
    const Engine::Guid someEnemy = alice().standIns->enemies->objects().front()->guid();
    struct Case {
        Engine::Guid parent;
        std::optional<std::string> param;
        const char* line;
    } cases[] = {
        {Engine::Guid::NewGuid(), std::string(R"({"EnemyParameterTableID":9006})"), "is not on the field"},
        {someEnemy, std::nullopt, "a child enemy needs its record"},
        {someEnemy, std::string(R"({"Level":"high"})"), "の生成パラメータが不正です"},
    };
    for (const Case& c : cases) {
        alice().Do([&] {
            Ovani::AppNetworkManager::Current().CreateChildObject(c.parent, Engine::Guid::NewGuid(), 9004,
                                                                   static_cast<int32_t>(Ovani::ObjectTypeID::Enemy), {}, {}, c.param);
        });
        room.Frames(3);
        EXPECT_TRUE(logs.Contains(c.line)) << c.line;
    }
    EXPECT_EQ(ObjectTable(alice()), aliceTable);
    EXPECT_EQ(ObjectTable(bob()), bobTable);
}

// What a world's bullets and placement objects took from their records, in list order.
std::vector<std::string> RowTable(BattleSetup& s) {
    std::vector<std::string> out;
    for (const auto& ref : s.standIns->bullets->objects()) {
        auto* b = dynamic_cast<battle_test::RecordingBullet*>(ref.get());
        if (!b) continue;
        out.push_back(fmt::format("bullet {} shooter {}/{} attack {}/{} parent {} record {}", b->guid().ToString(),
                                  static_cast<int>(b->ShooterType), b->ShooterSubID, static_cast<int>(b->attributeID),
                                  b->attackPower, b->parentObject.get() ? b->parentObject->guid().ToString() : "-",
                                  b->BulletParameter.has_value()));
    }
    for (const auto& ref : s.standIns->placements->objects()) {
        auto* o = dynamic_cast<Ovani::Battle::ObstacleStandIn*>(ref.get());
        if (!o) continue;
        const Engine::Vector3 scale = o->sceneObject()->transform()->localScale();
        out.push_back(fmt::format("placement {} scale {}/{}/{} moves {} state {}", o->guid().ToString(), scale.x, scale.y, scale.z,
                                  o->moves.MoveParams.size(), static_cast<int>(o->stateMachine.GetCurrentState())));
    }
    return out;
}

TEST_F(RoomAppear, BulletsAndPlacementsAreSetUpFromTheirRecordsAlikeOnBothWorlds) {
    ASSERT_TRUE(BothAtTheShot());
    const Engine::Guid enemy = alice().standIns->enemies->objects().front()->guid();
    namespace IDs = Ovani::Battle::StandInIDs;
    alice().Do([&] {
        auto& registry = *alice().registry;
        Ovani::BulletCreateParam skill;
        skill.SkillTableID = 5;
        skill.Attribute = 3;
        skill.AttackPower = 700;
        skill.GuidString = enemy.ToString();
        skill.IsSkillItem = true;
        registry.Entry(battle_test::RecordingIDs::Bullet, Ovani::ObjectTypeID::Bullet, {}, {}, 0, Engine::JsonUtility::ToJson(skill));
        // A record without data keeps its shooter only.
        Ovani::BulletCreateParam none;
        none.IsNullData = true;
        none.ShooterType = 2;
        none.ShooterSubID = 4;
        none.AttackPower = 5;
        none.GuidString = enemy.ToString();
        registry.Entry(battle_test::RecordingIDs::Bullet, Ovani::ObjectTypeID::Bullet, {}, {}, 0, Engine::JsonUtility::ToJson(none));
        Ovani::PlacementObjectCreateParam moving;
        moving.Scale = Engine::Vector3(2.0f, 1.0f, 2.0f);
        moving.MoveParamItem.MoveParams.resize(1);
        moving.MoveParamItem.MoveParams[0].Position = Engine::Vector3(1.0f, 0.0f, 0.0f);
        registry.Entry(Ovani::ObjectID(58), Ovani::ObjectTypeID::Placement, {}, {}, 0, Engine::JsonUtility::ToJson(moving));
        registry.Entry(Ovani::ObjectID(58), Ovani::ObjectTypeID::Placement, {}, {}, 0,
                       Engine::JsonUtility::ToJson(Ovani::PlacementObjectCreateParam{}));
    });
    ASSERT_TRUE(room.Until([&] { return RowTable(bob()).size() == 4; }, 30));
    const auto rows = RowTable(alice());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows, RowTable(bob()));
    EXPECT_EQ(ObjectTable(alice()), ObjectTable(bob()));
    EXPECT_NE(rows[0].find("shooter 0/0 attack 3/700 parent " + enemy.ToString() + " record true"), std::string::npos) << rows[0];
    EXPECT_NE(rows[1].find("shooter 2/4 attack 0/0 parent - record false"), std::string::npos) << rows[1];
    EXPECT_NE(rows[2].find("scale 2/1/2 moves 1 state " + std::to_string(static_cast<int>(Ovani::ObjectState::Move))),
              std::string::npos)
        << rows[2];
    EXPECT_NE(rows[3].find("scale 1/1/1 moves 0 state " + std::to_string(static_cast<int>(Ovani::ObjectState::Wait))),
              std::string::npos)
        << rows[3];
    for (BattleSetup* s : {&alice(), &bob()}) EXPECT_EQ(s->standIns->bullets->CurrentBulletObjectID, battle_test::RecordingIDs::Bullet);

    // A special ball's bullet without a skill or values of its own takes its move's effect.
    const size_t before = RowTable(alice()).size();
    for (BattleSetup* s : {&alice(), &bob()}) {
        s->Do([&] {
            auto& card = s->standIns->quest->cards[1];
            card.specialMove = 9801;
            card.specialMoveAttribute = Ovani::AttributeID::Yellow;
            card.specialMovePower = 1500;
        });
    }
    alice().Do([&] {
        Ovani::BulletCreateParam special;
        special.EntryBallSkillID = 9801;
        alice().registry->Entry(battle_test::RecordingIDs::Bullet, Ovani::ObjectTypeID::Bullet, {}, {}, 0, Engine::JsonUtility::ToJson(special));
    });
    ASSERT_TRUE(room.Until([&] { return RowTable(bob()).size() == before + 1; }, 30));
    EXPECT_EQ(RowTable(alice()), RowTable(bob()));
    // Bullets come first in the table: the new one is the third.
    EXPECT_NE(RowTable(bob())[2].find(fmt::format("attack {}/1500", static_cast<int>(Ovani::AttributeID::Yellow))),
              std::string::npos)
        << RowTable(bob())[2];
}


// A world's enemy obstacles in list order: "guid:kind:parent:row:groups:follows:turns".
std::vector<std::string> ObstacleTable(BattleSetup& s) {
    std::vector<std::string> out;
    for (const auto& ref : s.standIns->placements->objects()) {
        auto* o = dynamic_cast<Ovani::Battle::ObstacleStandIn*>(ref.get());
        if (!o || o->isDestroying()) continue;
        std::string groups;
        for (int32_t g : o->targetGroups) groups += std::to_string(g) + ",";
        out.push_back(fmt::format("{}:{}:{}:{}:{}:{}:{}", o->guid().ToString(), static_cast<int32_t>(o->objectID),
                                  o->parentObject.get() ? o->parentObject->guid().ToString() : "-", o->obstacleId, groups,
                                  o->parameter.isParentFollow, o->parameter.lifeTurn));
    }
    return out;
}

// The wave once more with its first slot placing the vortex field twice (the second of a kind
// is taken off) and its second slot placing it by table id beside a row that builds nothing.
void ObstacleWave(BattleSetup& s) {
    s.Do([&] {
        auto& enemies = *s.standIns->enemies;
        auto& positions = *s.standIns->positions;
        const auto& wave = s.director->gameWaveController->CurrentWaveItem();
        ASSERT_NE(wave, nullptr);
        enemies.SetupEnemyPosition(*wave);
        ASSERT_GE(positions.appearSlots.size(), 3u);
        std::vector<Ovani::Table::EnemyObstacleInfo> infos(2);
        infos[0].EnemyObstacleTableID = 9104;
        infos[0].TargetGroupIndices = std::vector<int32_t>{0};
        infos[1].EnemyObstacleTableID = 9104;
        infos[1].TargetGroupIndices = std::vector<int32_t>{1};
        OvaniTest::OwnSlotEnemy(positions.appearSlots[0]).ObstacleInfoArray = infos;
        // Wave entries come before table ids.
        OvaniTest::OwnSlotEnemy(positions.appearSlots[0]).EnemyObstacleTableIDArray = std::vector<uint32_t>{9105};
        OvaniTest::OwnSlotEnemy(positions.appearSlots[1]).EnemyObstacleTableIDArray = std::vector<uint32_t>{9105, 9104};
    });
}

TEST_F(RoomAppear, AnEnemysObstaclesArePlacedOnceAndLinkedAlikeOnBothWorlds) {
    ASSERT_TRUE(BothAtTheShot());
    const size_t before = alice().standIns->enemies->objects().size();
    for (BattleSetup* s : {&alice(), &bob()}) ObstacleWave(*s);
    alice().Do([&] { alice().standIns->enemies->Request(Ovani::BattlePorts::EnemyAppearCondition::WithoutBoss); });
    ASSERT_TRUE(room.Until([&] { return ObstacleTable(alice()).size() == 2 && ObstacleTable(bob()).size() == 2; }, 120));
    room.Frames(3);
    const auto table = ObstacleTable(alice());
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table, ObstacleTable(bob()));
    EXPECT_EQ(ObjectTable(alice()), ObjectTable(bob()));
    for (BattleSetup* s : {&alice(), &bob()}) {
        const auto& list = s->standIns->enemies->objects();
        auto* first = dynamic_cast<EnemyBaseController*>(list[before].get());
        auto* second = dynamic_cast<EnemyBaseController*>(list[before + 1].get());
        ASSERT_TRUE(first && second);
        std::vector<Ovani::Battle::ObstacleStandIn*> obstacles;
        for (const auto& ref : s->standIns->placements->objects()) {
            if (auto* o = dynamic_cast<Ovani::Battle::ObstacleStandIn*>(ref.get()); o && !o->isDestroying()) obstacles.push_back(o);
        }
        ASSERT_EQ(obstacles.size(), 2u);
        // The first slot's first entry stands, with its groups; the row's values: it follows the
        // enemy and lasts 2999 thousandths of turns, two.
        EXPECT_EQ(obstacles[0]->parentObject.get(), first);
        EXPECT_EQ(obstacles[0]->targetGroups, std::vector<int32_t>{0});
        EXPECT_EQ(obstacles[0]->objectID, Ovani::ObjectIDs::Obstacle_VortexField);
        EXPECT_TRUE(obstacles[0]->parameter.isParentFollow);
        EXPECT_EQ(obstacles[0]->parameter.lifeTurn, 2);
        EXPECT_EQ(obstacles[0]->parentEnemyGroup, first->groupIndex);
        EXPECT_EQ(obstacles[1]->parentObject.get(), second);
        EXPECT_TRUE(obstacles[1]->targetGroups.empty());
        // Each enemy holds its one obstacle as a child and knows its row.
        for (auto [enemy, obstacle] : {std::pair{first, obstacles[0]}, std::pair{second, obstacles[1]}}) {
            const auto children = enemy->ChildObjectArray();
            EXPECT_EQ(children, (Ovani::ObjectBaseController::ChildArray{obstacle}));
            EXPECT_TRUE(enemy->addObstacle);
            EXPECT_FALSE(enemy->hideObstacle);
            EXPECT_EQ(enemy->skillAddObstacleTableID, 9104u);
        }
    }
}

TEST_F(RoomAppear, AnObstacleChildWhoseRecordDoesNotFitItIsNotMade) {
    ASSERT_TRUE(BothAtTheShot());
    Engine::LogCapture logs;
    const auto aliceTable = ObjectTable(alice());
    const auto bobTable = ObjectTable(bob());
    const Engine::Guid someEnemy = alice().standIns->enemies->objects().front()->guid();
    const int32_t vortex = static_cast<int32_t>(Ovani::ObjectIDs::Obstacle_VortexField);
    struct Case {
        int32_t objectId;
        std::string param;
        const char* line;
    } cases[] = {
        // The room drops an empty text before the registry sees it; the registry refuses it too.
        {vortex, "", "CustomParams is not sound JSON"},
        {vortex, R"({"ObstacleId":4242})", "no enemy obstacle 4242"},
        {static_cast<int32_t>(Ovani::ObjectIDs::Obstacle_MagnetField), R"({"ObstacleId":9104})", "builds object 73, not 74"},
        {vortex, R"({"ObstacleId":"9104"})", "の生成パラメータが不正です"},
    };
    alice().Do([&] {
        alice().registry->EntryChildSub(someEnemy, Engine::Guid::NewGuid(), vortex, static_cast<int32_t>(Ovani::ObjectTypeID::Placement),
                                        {}, {}, 0, 0, std::string());
    });
    EXPECT_TRUE(logs.Contains("an obstacle child needs its record"));
    for (const Case& c : cases) {
        alice().Do([&] {
            Ovani::AppNetworkManager::Current().CreateChildObject(someEnemy, Engine::Guid::NewGuid(), c.objectId,
                                                                   static_cast<int32_t>(Ovani::ObjectTypeID::Placement), {}, {},
                                                                   c.param);
        });
        room.Frames(3);
        EXPECT_TRUE(logs.Contains(c.line)) << c.line;
    }
    EXPECT_EQ(ObjectTable(alice()), aliceTable);
    EXPECT_EQ(ObjectTable(bob()), bobTable);
    EXPECT_TRUE(ObstacleTable(alice()).empty());
    EXPECT_TRUE(ObstacleTable(bob()).empty());
}

// The wave's enemies walk their slots' moves once they may: two steps, out one unit to the right
// in the world, then back to where each appeared, with a wait between. Both worlds take the same steps from
// the same records, the turn player's world starting each next step for both, so each enemy
// stands in the same place on both at every frame and both end where they appeared.
TEST_F(RoomAppear, EnemiesWalkTheirMovesAlikeOnBothWorlds) {
    ASSERT_TRUE(BothAtTheShot());
    const size_t before = alice().standIns->enemies->objects().size();
    std::vector<Engine::Vector3> spots;
    for (BattleSetup* s : {&alice(), &bob()}) {
        s->Do([&] {
            auto& enemies = *s->standIns->enemies;
            auto& positions = *s->standIns->positions;
            const auto& wave = s->director->gameWaveController->CurrentWaveItem();
            ASSERT_NE(wave, nullptr);
            enemies.SetupEnemyPosition(*wave);
            spots.clear();
            for (auto& slot : positions.appearSlots) {
                slot.moveParamItem = OvaniTest::KeptMoves(WalkOutAndBack(slot));
                if (!enemies.IsEntryBoss(slot)) spots.push_back(slot.position);
            }
        });
    }
    alice().Do([&] { alice().standIns->enemies->Request(Ovani::BattlePorts::EnemyAppearCondition::WithoutBoss); });
    ASSERT_TRUE(room.Until(
        [&] {
            return alice().standIns->enemies->objects().size() == before + 4 &&
                   bob().standIns->enemies->objects().size() == before + 4;
        },
        120));
    ASSERT_EQ(spots.size(), 4u);
    const auto walkers = [&](BattleSetup& s) {
        std::vector<EnemyBaseController*> out;
        const auto& list = s.standIns->enemies->objects();
        for (size_t i = before; i < list.size(); ++i) out.push_back(dynamic_cast<EnemyBaseController*>(list[i].get()));
        return out;
    };
    const auto a = walkers(alice()), b = walkers(bob());
    // An appearance's enemies stand where they came on until the battle lets them move (as the
    // items' appearance ends); here both worlds let them go at once.
    room.Frames(45);
    for (const auto* list : {&a, &b}) {
        for (const EnemyBaseController* e : *list) {
            ASSERT_NE(e, nullptr);
            EXPECT_TRUE(e->IsMovePaused());
            EXPECT_EQ(e->position(), e->appearPosition);
        }
    }
    for (BattleSetup* s : {&alice(), &bob()}) s->Do([&] { s->standIns->enemies->MoveUnPausedAll(0); });
    // Bob sets off on each step when Alice's word reaches him, a few frames after her: he walks
    // the same path a little later, never more than a relay's walk behind.
    constexpr float kFrameWalk = 1.0f / 0.5f / 30.0f;
    float farthestA = 0.0f, farthestB = 0.0f, apart = 0.0f;
    std::vector<std::vector<Engine::Vector3>> pathA(a.size()), pathB(b.size());
    const auto note = [](std::vector<Engine::Vector3>& path, const Engine::Vector3& p) {
        if (path.empty() || (path.back() - p).magnitude() > 1e-6f) path.push_back(p);
    };
    for (int frame = 0; frame < 75; ++frame) {
        room.Frames(1);
        for (size_t i = 0; i < a.size(); ++i) {
            ASSERT_NE(a[i], nullptr);
            ASSERT_NE(b[i], nullptr);
            ASSERT_EQ(a[i]->guid(), b[i]->guid());
            apart = std::max(apart, (a[i]->position() - b[i]->position()).magnitude());
            farthestA = std::max(farthestA, a[i]->position().x - a[i]->appearPosition.x);
            farthestB = std::max(farthestB, b[i]->position().x - b[i]->appearPosition.x);
            note(pathA[i], a[i]->position());
            note(pathB[i], b[i]->position());
        }
    }
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(pathA[i].size(), pathB[i].size()) << "enemy " << i;
        for (size_t k = 0; k < pathA[i].size(); ++k) EXPECT_LT((pathA[i][k] - pathB[i][k]).magnitude(), 1e-5f) << i << " " << k;
    }
    EXPECT_GT(apart, 0.0f);
    EXPECT_LE(apart, 4 * kFrameWalk + 1e-4f);
    EXPECT_NEAR(farthestA, 1.0f, 1e-5f) << "each went out one unit";
    EXPECT_NEAR(farthestB, 1.0f, 1e-5f);
    // Both lists have run out with every enemy back where it appeared, the same on both.
    for (size_t i = 0; i < a.size(); ++i) {
        for (const EnemyBaseController* e : {a[i], b[i]}) {
            EXPECT_NEAR(e->position().x, e->appearPosition.x, 1e-5f);
            EXPECT_NEAR(e->position().z, e->appearPosition.z, 1e-5f);
            EXPECT_FALSE(e->move.isMove) << "its list has run out";
            EXPECT_EQ(e->stateMachine.GetCurrentState(), Ovani::ObjectState::Wait);
        }
        EXPECT_EQ(a[i]->position(), b[i]->position());
    }
    EXPECT_EQ(ObjectTable(alice()), ObjectTable(bob()));
}

}  // namespace
}  // namespace battle_test
