// Lasers in a room of two: the turn player fires a card's cross laser and its two twin lasers as
// their actuators do; both clients then hold the same parents and beams under the same Guids,
// each beam as long as the way to what stops it on either client, carrying the card's attack,
// hitting only on the turn player's judgement, and all of them gone on both by the skill's time
// + 0.4 s with no fade flag left.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/BattleWorld.h"
#include "battle/actuator/BulletCrossLaserController.h"
#include "battle/actuator/BulletManager.h"
#include "battle/actuator/BulletTwinLaserController.h"
#include "battle/actuator/SkillIds.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/field/ObjectManager.h"
#include "engine/scene/Transform.h"
#include "support/MasterFixtureLoader.h"

namespace {

using battle_test::BattleSetup;
using Engine::Vector3;
using Ovani::BulletCreateParam;
using Ovani::BulletLaserChildBaseController;
using Ovani::BulletLaserParentBaseController;
using Ovani::BulletManager;
using Ovani::Battle::EnemyBaseController;

constexpr uint32_t kCross = 9601, kTwin = 9602;  // tests/fixtures/master/lasers
// The card's attack × the cross laser's power / 1000: 1234 × 1500 / 1000.
constexpr int32_t kAttack = 1851;

void LoadLasers(BattleSetup& s, OvaniTest::RoomHarness& room) {
    s.Do([&] { OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/lasers"); });
    auto table =
        s.Do([&] { return s.pools->LoadTable<Ovani::PlayerSkillTable>(Engine::AssetReference("guid-playerskilltable")); });
    for (int i = 0; i < 30 && !table.IsCompleted(); ++i) room.Frames(1);
    ASSERT_TRUE(table.IsCompleted() && !table.IsFaulted() && table.Result());
    s.Do([&] { s.pools->cachedPlayerSkillTable = table.Result(); });
}

// Every live laser bullet of a world by Guid: its kind, its reach and its attack.
std::map<std::string, std::string> Lasers(BattleSetup& s) {
    std::map<std::string, std::string> out;
    s.Do([&] {
        for (const auto& ref : BulletManager::Of(s.world())->Lists()) {
            auto* b = ref.get();
            std::string line = std::to_string(static_cast<int32_t>(b->objectID));
            if (auto* beam = dynamic_cast<BulletLaserChildBaseController*>(b)) {
                line += " reach " + std::to_string(beam->maxLaserLength) + " attack " + std::to_string(beam->attackPower);
                line += " of " + (beam->parentObject ? beam->parentObject->guid().ToString() : std::string("none"));
            }
            out[b->guid().ToString()] = line;
        }
    });
    return out;
}

int CountKind(const std::map<std::string, std::string>& lasers, int kind) {
    int n = 0;
    for (const auto& [guid, line] : lasers) n += line.rfind(std::to_string(kind) + " ", 0) == 0 || line == std::to_string(kind);
    return n;
}

TEST(LaserRoom, BothClientsHoldTheSameLasersAndTheyAllEndOnTime) {
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    OvaniTest::RoomHarness& room = w.room;
    BattleSetup &a = *w.a, &b = *w.b;
    w.LoadMasterAndDeck(1000);
    LoadLasers(a, room);
    LoadLasers(b, room);
    // A guarding enemy ahead of the cross stops its forward beam; one to its side does not.
    a.Do([&] {
        a.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {0, 0, 3}, {0, 180, 0}, 0, std::nullopt);
        a.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {3, 0, 0}, {0, 0, 0}, 0, std::nullopt);
    });
    room.Frames(10);
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] {
            const auto& enemies = s->standIns->enemies->objects();
            ASSERT_EQ(enemies.size(), 2u);
            for (const auto& e : enemies) dynamic_cast<EnemyBaseController*>(e.get())->SetUp(50000, Ovani::AttributeID::Blue, 0, 0, {});
            dynamic_cast<EnemyBaseController*>(enemies.front().get())->isGuardFront = true;
        });
    }
    room.Frames(10);

    // The cross at the panel, the twins above and below it, in play; only the turn player's
    // calls create.
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] {
            s->director->set_isPlay(true);
            BulletManager* bullets = BulletManager::Of(s->world());
            BulletCreateParam cross;
            cross.SkillTableID = kCross;
            cross.AttackPower = kAttack;
            cross.IsSkillItem = true;
            bullets->CreateBullet(Ovani::PlayerSkillID(Ovani::PlayerSkillIDs::CrossLaser), 0, {0, 0, 0}, {}, &cross);
            BulletCreateParam twin = cross;
            twin.SkillTableID = kTwin;
            for (float z : {1.0f, -2.0f}) {
                bullets->CreateBullet(Ovani::PlayerSkillID(Ovani::PlayerSkillIDs::TwinVerticalLaser), 0, {-1, 0, z}, {}, &twin);
            }
        });
    }
    room.Frames(10);  // grown, and every creation event has come round
    const auto onA = Lasers(a), onB = Lasers(b);
    EXPECT_EQ(onA, onB);
    EXPECT_EQ(CountKind(onA, 129), 1);
    EXPECT_EQ(CountKind(onA, 157), 4);
    EXPECT_EQ(CountKind(onA, 225), 2);
    EXPECT_EQ(CountKind(onA, 226), 4);
    EXPECT_EQ(battle_test::ObjectTable(a), battle_test::ObjectTable(b));
    // Each beam is its parent's and carries the card's attack; the cross's beams run to the
    // guarding enemy ahead, past the open one to the right wall, to the back line and to the
    // left wall.
    b.Do([&] {
        std::map<int, float> crossReach;
        for (const auto& ref : BulletManager::Of(b.world())->Lists()) {
            auto* beam = dynamic_cast<BulletLaserChildBaseController*>(ref.get());
            if (!beam) continue;
            EXPECT_NE(beam->parentObject.get(), nullptr);
            EXPECT_EQ(beam->attackPower, kAttack);
            if (dynamic_cast<Ovani::BulletCrossLaserChildController*>(beam)) {
                crossReach[static_cast<int>(std::lround(beam->transform()->eulerAngles().y)) % 360] = beam->maxLaserLength;
            }
        }
        ASSERT_EQ(crossReach.size(), 4u);
        EXPECT_GT(crossReach[0], 1.5f);
        EXPECT_LT(crossReach[0], 3.0f);
        EXPECT_NEAR(crossReach[90], 5.5f, 1e-2f);
        EXPECT_NEAR(crossReach[180], 7.94f, 1e-2f);
        EXPECT_NEAR(crossReach[270], 5.5f, 1e-2f);
    });

    // The skill's 2 s after growing, then 0.2 s of narrowing: all gone on both, no fade left.
    room.Frames(63);
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] {
            BulletManager* bullets = BulletManager::Of(s->world());
            EXPECT_TRUE(bullets->Lists().empty()) << bullets->Lists().size();
            EXPECT_FALSE(bullets->IsAnyOneFadeFlag());
        });
    }
    EXPECT_EQ(battle_test::ObjectTable(a), battle_test::ObjectTable(b));
    // The open enemy took the beams' hits, judged on the turn player's client and sent to both;
    // the guarding one took none.
    std::vector<int32_t> lives[2];
    for (int i = 0; i < 2; ++i) {
        BattleSetup& s = i == 0 ? a : b;
        s.Do([&] {
            for (const auto& e : s.standIns->enemies->objects()) lives[i].push_back(e->life);
        });
    }
    EXPECT_EQ(lives[0], lives[1]);
    ASSERT_EQ(lives[0].size(), 2u);
    EXPECT_EQ(lives[0][0], 50000);
    EXPECT_LT(lives[0][1], 50000);
}

}  // namespace
