// The meteors in a room of two. The turn player fires the lock-on meteor; its announced touches
// come back through the room to both clients, so both hold the same bullets under the same Guids,
// aim the same meteors at the same points, and the enemies' lives agree afterwards with every
// bullet gone on both. The meteor shower takes its points from the taps that reach both clients,
// one that comes round while it still rises included, and from the turn player's own once its
// time to tap is out.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/actuator/BulletLockOnMeteoController.h"
#include "battle/actuator/BulletMeteoChildController.h"
#include "battle/actuator/BulletMeteoParentController.h"
#include "battle/actuator/SkillBulletRig.h"
#include "battle/actuator/SkillIds.h"
#include "engine/core/Coverage.h"
#include "net/room/AppNetworkEvents.h"
#include "net/room/AppNetworkManager.h"
#include "serialization/PythonMsgpack.h"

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

// Both clients with the skill bullets' and the meteor shower's rows and the player skill table,
// enemies of 50000 life made by the turn player at `at`, and both in play.
void LoadWithEnemies(battle_test::HarnessBattles& w, const std::vector<Engine::Vector3>& at) {
    BattleSetup &a = *w.a, &b = *w.b;
    w.LoadMasterAndDeck(1000);
    for (BattleSetup* s : {&a, &b}) {
        s->Do([] {
            OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/skillbullets");
            OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/meteor");
        });
        battle_test::CachePlayerSkillTable(*s, [&] { w.room.Frames(1); });
    }
    a.Do([&] {
        for (const Engine::Vector3& p : at) {
            a.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, p, {0, 180, 0}, 0, std::nullopt);
        }
    });
    w.room.Frames(10);
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] {
            for (const auto& e : s->standIns->enemies->objects()) {
                dynamic_cast<EnemyBaseController*>(e.get())->SetUp(50000, Ovani::AttributeID::Blue, 0, 0, {});
            }
            s->director->set_isPlay(true);
        });
    }
    w.room.Frames(5);
}

TEST(LockOnMeteoRoom, BothClientsDropTheSameMeteorsOnTheTurnPlayersTargets) {
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    OvaniTest::RoomHarness& room = w.room;
    BattleSetup &a = *w.a, &b = *w.b;
    ASSERT_NO_FATAL_FAILURE(LoadWithEnemies(w, {{-4, 0, 4}, {0, 0, 4}, {4, 0, 4}, {2, 0, 10}}));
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

// The room's clients step 50 ms a frame.
constexpr int kRoomFramesPerSecond = static_cast<int>(1000 / OvaniTest::RoomHarness::kFrameMs);

uint64_t TouchesSent(BattleSetup& s) {
    const auto counts = s.Do([&] { return s.world().Get<Engine::Coverage>().Snapshot(); });
    const auto& codes = counts.Codes(Engine::Coverage::Family::EventSent);
    const auto it = codes.find(static_cast<int>(Ovani::AppNetworkEventCode::SendTouchInfomation));
    return it == codes.end() ? 0 : it->second;
}

// The meteor shower in a room of two. A tap that comes round while the shower still rises (as
// python writes 1065) aims its first meteor on both clients; ten seconds after its launch without
// another, the turn player's client taps by itself, then again once each of its taps has come
// round and a quarter second passed, until every meteor has its point; both drop the same
// meteors on the same points, and the enemies' lives agree afterwards with every bullet gone.
TEST(MeteorShowerRoom, AnEarlyTapAimsBothAndTheTurnPlayerTapsByItselfOnceTheTimeIsOut) {
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    OvaniTest::RoomHarness& room = w.room;
    BattleSetup &a = *w.a, &b = *w.b;
    ASSERT_NO_FATAL_FAILURE(LoadWithEnemies(w, {{0, 0, 6}}));
    // Both run the meteor ball's call; only the turn player's creates.
    for (BattleSetup* s : {&a, &b}) battle_test::CallMeteorShower(*s);
    room.Frames(3);
    EXPECT_EQ(Bullets(a).size(), 4u);  // the shower and its three meteors
    EXPECT_EQ(Bullets(a), Bullets(b));
    const auto shower = [](BattleSetup& s) {
        const auto showers = LiveBullets<Ovani::BulletMeteoParentController>(s);
        return showers.size() == 1 ? showers[0] : nullptr;
    };
    ASSERT_NE(shower(a), nullptr);
    ASSERT_NE(shower(b), nullptr);

    const auto tap = OvaniTest::PythonEncode("[({'TouchPosition': [2.5, 0.0, 9.0]}, True)]");
    ASSERT_EQ(tap.size(), 1u);
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] { Ovani::AppNetworkManager::Of(s->world()).EventExecutor().ExecuteBytes(Ovani::AppNetworkEventCode::SendTouchInfomation, tap[0], "uA"); });
    }
    // Risen and launched (1.5 s): the early tap is the first meteor's on both.
    const int launchFrames = kRoomFramesPerSecond * 3 / 2;
    room.Frames(launchFrames);
    for (BattleSetup* s : {&a, &b}) {
        EXPECT_EQ(shower(*s)->targetIndex, 1);
        EXPECT_TRUE(BulletManager::Of(s->world())->TouchPositionList().empty());
    }

    // Ten seconds from the launch's end, the turn player's client taps; the next follows a
    // quarter second after that tap came round and was taken.
    const uint64_t sentBefore = TouchesSent(a);
    std::vector<int> tappedAt;
    for (int f = launchFrames + 3; f <= 13 * kRoomFramesPerSecond && tappedAt.size() < 2; ++f) {
        room.Frames(1);
        if (TouchesSent(a) > sentBefore + tappedAt.size()) tappedAt.push_back(f);
    }
    ASSERT_EQ(tappedAt.size(), 2u);
    EXPECT_NEAR(tappedAt[0], launchFrames + 10 * kRoomFramesPerSecond, 3);
    EXPECT_GE(tappedAt[1] - tappedAt[0], kRoomFramesPerSecond / 4);
    EXPECT_LE(tappedAt[1] - tappedAt[0], kRoomFramesPerSecond / 4 + 3);
    EXPECT_EQ(TouchesSent(b), 0u);
    room.Frames(10);
    const auto onA = Bullets(a);
    EXPECT_EQ(onA, Bullets(b));
    int falling = 0;
    for (const auto& [guid, line] : onA) falling += line.find(" to ") != std::string::npos;
    EXPECT_EQ(falling, 3);
    EXPECT_EQ(std::count_if(onA.begin(), onA.end(), [](const auto& m) { return m.second.find(" to 2.500000,9.000000") != std::string::npos; }), 1);

    room.Frames(4 * kRoomFramesPerSecond);
    EXPECT_TRUE(Bullets(a).empty());
    EXPECT_TRUE(Bullets(b).empty());
    EXPECT_EQ(Lives(a), Lives(b));
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] { EXPECT_FALSE(BulletManager::Of(s->world())->IsAnyOneFadeFlag()); });
    }
}

}  // namespace
