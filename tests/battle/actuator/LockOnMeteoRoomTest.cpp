// The lock-on meteor in a room of two: the turn player fires it; its announced touches come back
// through the room to both clients, so both hold the same bullets under the same Guids, aim the
// same meteors at the same points, and the enemies' lives agree afterwards with every bullet gone
// on both.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/actuator/BulletLockOnMeteoController.h"
#include "battle/actuator/BulletMeteoChildController.h"
#include "battle/actuator/SkillBulletRig.h"
#include "battle/actuator/SkillIds.h"

namespace {

using battle_test::BattleSetup;
using battle_test::LiveBullets;
using Ovani::BulletManager;
using Ovani::BulletMeteoChildController;
using Ovani::Battle::EnemyBaseController;

constexpr uint32_t kLockOnMeteo = 9611;  // tests/fixtures/master/skillbullets

// Every live bullet by Guid: its kind, its parent and, for a meteor, where it falls.
std::map<std::string, std::string> Bullets(BattleSetup& s) {
    std::map<std::string, std::string> out;
    s.Do([&] {
        for (const auto& ref : BulletManager::Of(s.world())->Lists()) {
            auto* b = ref.get();
            std::string line = std::to_string(static_cast<int32_t>(b->objectID)) + " of " +
                               (b->parentObject ? b->parentObject->guid().ToString() : std::string("none"));
            if (auto* m = dynamic_cast<BulletMeteoChildController*>(b); m && m->IsStartFall) {
                line += " to " + std::to_string(m->TargetPosition.x) + "," + std::to_string(m->TargetPosition.z);
            }
            out[b->guid().ToString()] = line;
        }
    });
    return out;
}

std::vector<int32_t> Lives(BattleSetup& s) {
    std::vector<int32_t> out;
    s.Do([&] {
        for (const auto& e : s.standIns->enemies->objects()) out.push_back(dynamic_cast<EnemyBaseController*>(e.get())->life);
    });
    return out;
}

TEST(LockOnMeteoRoom, BothClientsDropTheSameMeteorsOnTheTurnPlayersTargets) {
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    OvaniTest::RoomHarness& room = w.room;
    BattleSetup &a = *w.a, &b = *w.b;
    w.LoadMasterAndDeck(1000);
    for (BattleSetup* s : {&a, &b}) {
        s->Do([] { OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/skillbullets"); });
        battle_test::CachePlayerSkillTable(*s, [&] { room.Frames(1); });
    }
    a.Do([&] {
        for (float x : {-4.0f, 0.0f, 4.0f, 2.0f}) {
            a.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {x, 0, x == 2.0f ? 10.0f : 4.0f}, {0, 180, 0}, 0,
                              std::nullopt);
        }
    });
    room.Frames(10);
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] {
            for (const auto& e : s->standIns->enemies->objects()) {
                dynamic_cast<EnemyBaseController*>(e.get())->SetUp(50000, Ovani::AttributeID::Blue, 0, 0, {});
            }
            s->director->set_isPlay(true);
        });
    }
    room.Frames(5);
    ASSERT_EQ(Lives(a).size(), 4u);
    // Both run the actuator's call; only the turn player's creates.
    for (BattleSetup* s : {&a, &b}) battle_test::FireSkill(*s, Ovani::PlayerSkillIDs::LockOnMeteo, kLockOnMeteo, {0, 0, 0});
    room.Frames(10);
    auto onA = Bullets(a), onB = Bullets(b);
    EXPECT_EQ(onA.size(), 4u);  // the lock-on meteor and its three meteors
    EXPECT_EQ(onA, onB);
    // Aimed: the same three points on both, from the touches that came round.
    room.Frames(battle_test::kBulletFramesPerSecond / 2 + 2);
    onA = Bullets(a);
    onB = Bullets(b);
    EXPECT_EQ(onA, onB);
    int falling = 0;
    for (const auto& [guid, line] : onA) falling += line.find(" to ") != std::string::npos;
    EXPECT_EQ(falling, 3);
    for (BattleSetup* s : {&a, &b}) {
        EXPECT_TRUE(BulletManager::Of(s->world())->TouchPositionList().empty());
    }
    room.Frames(4 * battle_test::kBulletFramesPerSecond);
    EXPECT_TRUE(Bullets(a).empty());
    EXPECT_TRUE(Bullets(b).empty());
    EXPECT_EQ(Lives(a), Lives(b));
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] { EXPECT_FALSE(BulletManager::Of(s->world())->IsAnyOneFadeFlag()); });
    }
}

}  // namespace
