// Two special balls of one kind in a room of two, each with a companion bullet: a ball finds
// its companion as the bullet whose create record names it, so the two balls never take each
// other's, on the turn player's client and on the other alike; a ball without one finds none,
// and a record naming no ball (or a malformed one) is nobody's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/BattleWorld.h"
#include "battle/actuator/BulletManager.h"
#include "battle/actuator/SkillBulletRig.h"
#include "battle/actuator/BulletSatelliteController.h"
#include "battle/actuator/SkillIds.h"
#include "battle/field/BallManager.h"
#include "battle/skill/BallKinds.h"
#include "battle/skill/BallMultiBallController.h"
#include "support/MasterFixtureLoader.h"

namespace {

using battle_test::BattleSetup;
using Ovani::BallMultiBallChildController;
using Ovani::BulletSatelliteParentController;

constexpr uint32_t kRing = 96960;  // tests/fixtures/master/bullets2: six satellites

void LoadRings(BattleSetup& s, OvaniTest::RoomHarness& room) {
    s.Do([&] { OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/bullets2"); });
    auto table =
        s.Do([&] { return s.pools->LoadTable<Ovani::PlayerSkillTable>(Engine::AssetReference("guid-playerskilltable")); });
    for (int i = 0; i < 30 && !table.IsCompleted(); ++i) room.Frames(1);
    ASSERT_TRUE(table.IsCompleted() && !table.IsFaulted() && table.Result());
    s.Do([&] { s.pools->cachedPlayerSkillTable = table.Result(); });
}

std::vector<BallMultiBallChildController*> Children(BattleSetup& s) {
    return s.Do([&] {
        std::vector<BallMultiBallChildController*> out;
        for (auto* ball : s.balls->Balls()) {
            if (auto* child = dynamic_cast<BallMultiBallChildController*>(ball)) out.push_back(child);
        }
        return out;
    });
}

// Each child's companion, as "child guid -> ring guid" ("none" without one), in list order.
std::vector<std::string> Companions(BattleSetup& s) {
    std::vector<std::string> out;
    for (BallMultiBallChildController* child : Children(s)) {
        s.Do([&] {
            const auto* ring = child->OwnBullet<BulletSatelliteParentController>();
            out.push_back(child->guid().ToString() + " -> " + (ring ? ring->guid().ToString() : std::string("none")));
        });
    }
    return out;
}

TEST(SpecialBallCompanionRoom, EachBallFindsItsOwnCompanionOnBothClients) {
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    OvaniTest::RoomHarness& room = w.room;
    BattleSetup &a = *w.a, &b = *w.b;
    LoadRings(a, room);
    LoadRings(b, room);
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] {
            auto& card = s->standIns->quest->cards[0];
            card.specialMove = 9901;
            card.specialMoveBallSkill = static_cast<int32_t>(Ovani::BallSkillIDs::MultiBall);
            card.specialMoveCost = 1;
            card.specialMoveTimeMs = 20000;
            card.specialMovePower = 1000;
            card.attack = 1000;
            card.specialMoveParams = {3};
        });
    }
    w.ToAlicesServe();
    ASSERT_NO_FATAL_FAILURE(w.ReleaseAlicesSpecialShot());
    ASSERT_TRUE(room.Until([&] { return Children(a).size() == 3 && Children(b).size() == 3; }, 120));

    // The turn player fires one ring for each of the first two children, each record naming its
    // child as the ball's own bullet record does, and one record naming nobody.
    a.Do([&] {
        Ovani::BulletManager* bullets = Ovani::BulletManager::Of(a.world());
        const auto children = Children(a);
        for (int i = 0; i < 2; ++i) {
            Ovani::BulletCreateParam p = children[static_cast<size_t>(i)]->BulletParameter;
            ASSERT_EQ(p.GuidString, children[static_cast<size_t>(i)]->guid().ToString());
            p.SkillTableID = kRing;
            p.IsSkillItem = true;
            p.AttackPower = 1000;
            bullets->CreateBullet(Ovani::PlayerSkillID(Ovani::PlayerSkillIDs::SatelliteBullet), 0, children[static_cast<size_t>(i)]->position(),
                                  {}, &p);
        }
        Ovani::BulletCreateParam stray;
        stray.SkillTableID = kRing;
        stray.IsSkillItem = true;
        stray.GuidString = "not-a-guid";
        bullets->CreateBullet(Ovani::PlayerSkillID(Ovani::PlayerSkillIDs::SatelliteBullet), 0, {0, 0, 0}, {}, &stray);
    });
    ASSERT_TRUE(room.Until(
        [&] {
            return battle_test::LiveBullets<BulletSatelliteParentController>(a).size() == 3 &&
                   battle_test::LiveBullets<BulletSatelliteParentController>(b).size() == 3;
        },
        60));
    room.Frames(2);

    for (BattleSetup* s : {&a, &b}) {
        const auto children = Children(*s);
        ASSERT_EQ(children.size(), 3u);
        s->Do([&] {
            const auto* first = children[0]->OwnBullet<BulletSatelliteParentController>();
            const auto* second = children[1]->OwnBullet<BulletSatelliteParentController>();
            ASSERT_NE(first, nullptr);
            ASSERT_NE(second, nullptr);
            EXPECT_NE(first, second);
            EXPECT_EQ(first->CreatorGuid, children[0]->guid());
            EXPECT_EQ(second->CreatorGuid, children[1]->guid());
            EXPECT_EQ(children[0]->OwnBullets().size(), 1u);
            EXPECT_EQ(children[2]->OwnBullet<BulletSatelliteParentController>(), nullptr);
        });
    }
    // Both clients pair the same balls with the same bullets.
    EXPECT_EQ(Companions(a), Companions(b));
}

}  // namespace
