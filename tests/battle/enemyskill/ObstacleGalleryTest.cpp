// The obstacle skills in rooms of two on gallery quest 9034's wave: the spider boss's legs hang
// webs on themselves, one walker lays a slow floor under the other, the other one under itself.
// Every client runs the skill from the room's message, and only the turn player's creation of
// each obstacle goes through the room, so both worlds hold the same obstacles under the same
// Guids, whichever seat has the turn; a web a piercing ball tears away goes off both worlds as
// the turn player's ball meets it.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemySpiderBoss.h"
#include "battle/enemyskill/EnemyGroupSkillActuators.h"
#include "battle/flow/AppearFixture.h"
#include "battle/flow/GameManager.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "net/room/AppNetworkManager.h"

namespace battle_test {
namespace {

using Ovani::ActuateSkillParam;
using Ovani::GameStateID;
using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemySpiderBossLegController;
using Ovani::Battle::SpiderBossLegBits;

constexpr uint32_t kQuest = 9034, kWave = 126001;
// tests/fixtures/master/gallery/obstacle: the turn skill rows.
constexpr uint32_t kFloorUnderGroups = 126101, kFloorUnderCaster = 126102, kWebOnLeg = 126103;
// The objects those rows place: a slow floor, a square slow floor, a web.
constexpr int32_t kFloor = 58, kSquareFloor = 142, kWeb = 201;

// Each obstacle an enemy holds on a world, by its Guid: its object id and the holder's group (a
// like one placed again is let go at once and leaves in that frame: it is not counted).
using Placed = std::pair<int32_t, int32_t>;
std::map<std::string, Placed> Obstacles(BattleSetup& s) {
    std::map<std::string, Placed> out;
    s.Do([&] {
        for (auto* o : ObstaclesOf(s)) {
            const auto* holder = dynamic_cast<const EnemyBaseController*>(o->parentObject.get());
            if (holder) out.emplace(o->guid().ToString(), Placed{static_cast<int32_t>(o->objectID), holder->groupIndex});
        }
    });
    return out;
}

std::set<Placed> Kinds(const std::map<std::string, Placed>& obstacles) {
    std::set<Placed> out;
    for (const auto& [guid, placed] : obstacles) out.insert(placed);
    return out;
}

bool AnyLegHoldsAWeb(BattleSetup& s) {
    return s.Do([&] {
        for (auto* leg : EnemiesOf<EnemySpiderBossLegController>(s.world())) {
            if (leg->Is(SpiderBossLegBits::AddSpiderweb)) return true;
        }
        return false;
    });
}

// A room of two on the quest's wave, both at the first serve.
void StartAtTheFirstServe(BattleRoom& room) {
    for (size_t i = 0; i < 2; ++i) {
        UseGalleryQuest(room.battle(i), kQuest, {kWave});
        room.client(i).world.Get<Engine::GuidSource>().Seed(i + 1);
    }
    room.Start();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(room.Until([&] { return room.battle(0).director->CurrentState() == GameStateID::ServiceShot; }, 900));
    room.Frames(20);
}

// Turn skill `skill` of the enemy of `casterGroup` on `targets`, sent by `sender` as the enemies'
// turn sends it (1050).
void Send(BattleSetup& sender, uint32_t skill, int32_t casterGroup, const std::optional<std::vector<int32_t>>& targets) {
    sender.Do([&] {
        const EnemyBaseController* caster = nullptr;
        for (const auto& r : sender.standIns->enemies->objects()) {
            auto* e = dynamic_cast<EnemyBaseController*>(r.get());
            if (e && e->groupIndex == casterGroup) caster = e;
        }
        ASSERT_NE(caster, nullptr);
        ActuateSkillParam p;
        p.isEnemy = true;
        p.skillTableID = skill;
        p.targetGroupIndices = targets;
        p.groupCount = targets ? static_cast<int32_t>(targets->size()) : 0;
        p.guidString = caster->guid().ToString();
        Ovani::AppNetworkManager::Current().EnemyTurnAction(p);
    });
}

// The quest as the shipping client plays it: the scripted players' turns, the turn attacks sent as
// 1050 by whichever seat has the turn at the enemies' turn, both worlds placing alike.
TEST(ObstacleGallery, TheWebsAndFloorsStandAlikeInARoomOfTwo) {
    // Each obstacle as it was first seen on each world, so with the enemy that placed it.
    std::map<std::string, Placed> seen[2];
    bool webMark[2] = {false, false};
    const GalleryRun run = PlayGalleryRoom(2, kQuest, {}, 30000, GalleryScript(), [&](BattleRoom& room, long long) {
        for (size_t w = 0; w < 2; ++w) {
            const auto now = Obstacles(room.battle(w));
            seen[w].insert(now.begin(), now.end());
            webMark[w] = webMark[w] || AnyLegHoldsAWeb(room.battle(w));
        }
    });
    ASSERT_NO_FATAL_FAILURE(ExpectAllWonAlike(run, {.waves = 1}));
    EXPECT_EQ(seen[0], seen[1]) << "the same obstacles under the same Guids on both worlds";
    // A web on each leg (the second leg's second web taken off at once), and both floors on the
    // second walker; none on the boss or the first walker.
    const std::set<Placed> expected{{kWeb, 1}, {kWeb, 2}, {kFloor, 4}, {kSquareFloor, 4}};
    EXPECT_EQ(Kinds(seen[0]), expected);
    EXPECT_TRUE(webMark[0] && webMark[1]) << "a leg holding a web carries its mark on both worlds";
}

// A watcher running behind, as on a loaded machine: the obstacles the turn player places a second
// after the skill reach the watcher as creations, and the barriers of the enemies' turn after the
// skill must find them there on both worlds, however late the watcher plays its part.
TEST(ObstacleGallery, AWatcherBuildingTheObstacleAsItHearsTheNextBarrierCountsItThere) {
    BattleRoom room;
    ASSERT_NO_FATAL_FAILURE(StartAtTheFirstServe(room));
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    Digests(alice);
    Digests(bob);
    constexpr const char* kBarrier = "ObstacleGalleryTest.Next";
    bob.Do([] { Ovani::AppNetworkManager::Current().StartWaitingState(kBarrier); });
    room.Frames(5);
    // Bob falls behind: the floor the walker lays under itself stands on Alice's field for frames
    // before her arrival at the next barrier, and Bob reads the creation and the arrival in one frame.
    bool bobLate = true;
    room.held = [&](size_t client, long long) { return bobLate && client == 1; };
    ASSERT_NO_FATAL_FAILURE(Send(alice, kFloorUnderCaster, 4, std::nullopt));
    room.Frames(10);
    ASSERT_EQ(Kinds(Obstacles(alice)), (std::set<Placed>{{kSquareFloor, 4}}));
    alice.Do([] { Ovani::AppNetworkManager::Current().StartWaitingState(kBarrier); });
    room.Frames(5);
    bobLate = false;
    room.Frames(5);
    const auto ofAlice = Digests(alice), ofBob = Digests(bob);
    ASSERT_FALSE(ofAlice.empty());
    ASSERT_FALSE(ofBob.empty());
    EXPECT_EQ(ofAlice.back().rfind(kBarrier, 0), 0u) << ofAlice.back();
    // The fields at the barrier (the serve goes on under it on each client's own clock).
    const auto field = [](const std::string& d) {
        const size_t from = d.find(" objects="), to = d.find(" groups=");
        return from == std::string::npos ? std::string() : d.substr(from, to == std::string::npos ? std::string::npos : to - from);
    };
    EXPECT_NE(field(ofAlice.back()).find(":8:"), std::string::npos) << "the floor stands at the barrier: " << ofAlice.back();
    EXPECT_EQ(field(ofBob.back()), field(ofAlice.back())) << "the floor is on both fields at the barrier";
    EXPECT_EQ(Obstacles(bob), Obstacles(alice));
}

// The obstacles a skill places a second later are sent as creations by the turn player: until
// they are made the caster holds the enemies' turn, so the turn's next action follows them in the
// room's order; the watcher, which places nothing, holds for the same second and lets go.
TEST(ObstacleGallery, TheEnemiesTurnWaitsInARoomForTheObstaclesPlacedASecondLater) {
    BattleRoom room;
    ASSERT_NO_FATAL_FAILURE(StartAtTheFirstServe(room));
    const auto processing = [&](size_t w) {
        return room.battle(w).Do([&] { return Ovani::Battle::EnemyManager::Of(room.battle(w).world())->IsProcessingTurnSkill(); });
    };
    struct Case {
        const char* what;
        uint32_t skill;
        int32_t casterGroup;
        std::vector<int32_t> targets;
        Placed placed;
    };
    const Case cases[] = {
        {"floors under the groups' enemies", kFloorUnderGroups, 3, {4}, {kFloor, 4}},
        {"a leg's web", kWebOnLeg, 1, {0}, {kWeb, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Send(room.battle(0), c.skill, c.casterGroup, c.targets));
        room.Frames(10);
        EXPECT_TRUE(processing(0)) << "the turn player's caster holds the turn";
        EXPECT_TRUE(processing(1)) << "the watcher's copy holds it alike";
        EXPECT_EQ(Kinds(Obstacles(room.battle(0))).count(c.placed), 0u);
        room.Frames(35);
        EXPECT_EQ(Kinds(Obstacles(room.battle(0))).count(c.placed), 1u);
        EXPECT_EQ(Obstacles(room.battle(1)), Obstacles(room.battle(0)));
        EXPECT_FALSE(processing(0));
        EXPECT_FALSE(processing(1)) << "the watcher lets go though it places nothing";
    }
}

// The road for each skill with the second seat holding the turn: the host, which may also send
// creations, must not place a second copy of the obstacle (each world would keep the one that
// reached it first, under different Guids).
TEST(ObstacleGallery, TheSeatWithoutTheTurnPlacesNothingEvenAsTheHost) {
    BattleRoom room;
    ASSERT_NO_FATAL_FAILURE(StartAtTheFirstServe(room));
    for (size_t i = 0; i < 2; ++i) room.battle(i).director->playerTurnIndex_ = 1;
    ASSERT_TRUE(room.battle(1).Do([] { return Ovani::AppNetworkManager::Current().IsMyTurn(); }));
    ASSERT_FALSE(room.battle(0).Do([] { return Ovani::AppNetworkManager::Current().IsMyTurn(); }));
    ASSERT_TRUE(room.battle(0).Do([] { return Ovani::AppNetworkManager::Current().IsHost(); }));

    struct Case {
        const char* what;
        uint32_t skill;
        int32_t casterGroup;
        std::optional<std::vector<int32_t>> targets;
        Placed placed;  // object id, holder's group
    };
    const Case cases[] = {
        {"no groups: under the caster at once", kFloorUnderCaster, 4, std::nullopt, {kSquareFloor, 4}},
        {"a leg's web, once for each of two groups", kWebOnLeg, 1, std::vector<int32_t>{0, 3}, {kWeb, 1}},
        {"under the enemies of the groups after a second", kFloorUnderGroups, 3, std::vector<int32_t>{4}, {kFloor, 4}},
    };
    std::set<Placed> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleSetup& bob = room.battle(1);
        ASSERT_NO_FATAL_FAILURE(Send(bob, c.skill, c.casterGroup, c.targets));
        room.Frames(45);
        expected.insert(c.placed);
        const auto alice = Obstacles(room.battle(0)), bobs = Obstacles(bob);
        EXPECT_EQ(alice, bobs);
        EXPECT_EQ(alice.size(), expected.size()) << "one obstacle of each kind";
        EXPECT_EQ(Kinds(alice), expected);
    }
    EXPECT_TRUE(AnyLegHoldsAWeb(room.battle(0)) && AnyLegHoldsAWeb(room.battle(1)));
}

// A piercing ball tears a web away. Each world's ball meets the web on its own frames, so only
// the turn player's meeting counts, and the room takes the web off both worlds at once.
TEST(ObstacleGallery, APiercingBallTearsAWebOffBothWorldsWhenTheTurnPlayersBallMeetsIt) {
    BattleRoom room;
    ASSERT_NO_FATAL_FAILURE(StartAtTheFirstServe(room));
    ASSERT_NO_FATAL_FAILURE(Send(room.battle(0), kWebOnLeg, 1, std::vector<int32_t>{0}));
    room.Frames(45);
    auto web = [&](size_t w) -> Ovani::Battle::ObstacleStandIn* {
        for (auto* o : ObstaclesOf(room.battle(w))) {
            if (static_cast<int32_t>(o->objectID) == kWeb) return o;
        }
        return nullptr;
    };
    ASSERT_TRUE(web(0) && web(1));
    ASSERT_EQ(web(0)->guid(), web(1)->guid());
    auto meet = [&](size_t w) {
        BattleSetup& s = room.battle(w);
        s.Do([&] {
            const auto balls = s.balls->Balls();
            ASSERT_FALSE(balls.empty());
            balls[0]->isForceTransfix = true;
            balls[0]->EnterObstacle(web(w));
        });
    };
    auto torn = [&](size_t w) { return room.battle(w).Do([&] { return web(w)->IsState(Ovani::ObjectState::DisAppear); }); };
    ASSERT_NO_FATAL_FAILURE(meet(1));
    room.Frames(10);
    EXPECT_FALSE(torn(0));
    EXPECT_FALSE(torn(1)) << "the watcher's own meeting does not decide";
    ASSERT_NO_FATAL_FAILURE(meet(0));
    room.Frames(10);
    EXPECT_TRUE(torn(0));
    EXPECT_TRUE(torn(1)) << "the turn player's meeting takes it off the watcher's world too";
}

// The leg's web needs its caster and a target group that exists: each case is run by the actuator
// on the turn player's world alone (the room's checks refuse some of these messages before they
// reach it), and none places anything, then or after the delay.
TEST(ObstacleGallery, ALegsWebNeedsItsCasterAndAGroupThatExists) {
    BattleRoom room;
    ASSERT_NO_FATAL_FAILURE(StartAtTheFirstServe(room));
    BattleSetup& alice = room.battle(0);
    const std::string leg = alice.Do([&] {
        for (const auto& r : alice.standIns->enemies->objects()) {
            auto* e = dynamic_cast<EnemyBaseController*>(r.get());
            if (e && e->groupIndex == 1) return e->guid().ToString();
        }
        return std::string();
    });
    ASSERT_FALSE(leg.empty());
    struct Case {
        const char* what;
        std::string caster;
        std::optional<std::vector<int32_t>> targets;
    };
    const Case cases[] = {
        {"no groups", leg, std::nullopt},
        {"an empty list", leg, std::vector<int32_t>{}},
        {"only a group the wave lacks", leg, std::vector<int32_t>{7}},
        {"a caster that is no enemy", Engine::Guid::NewGuid().ToString(), std::vector<int32_t>{0}},
        {"a caster that is no Guid", "leg", std::vector<int32_t>{0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alice.Do([&] {
            ActuateSkillParam p;
            p.isEnemy = true;
            p.skillTableID = kWebOnLeg;
            p.targetGroupIndices = c.targets;
            p.guidString = c.caster;
            Ovani::Battle::ActuateEnemySkillSpiderLegObstacle{}.Exec(alice.world(), p);
        });
        room.Frames(45);
        EXPECT_TRUE(Obstacles(alice).empty());
        EXPECT_TRUE(Obstacles(room.battle(1)).empty());
    }
    // Beside them, two groups that exist: the leg places its web twice, and holds one.
    alice.Do([&] {
        ActuateSkillParam p;
        p.isEnemy = true;
        p.skillTableID = kWebOnLeg;
        p.targetGroupIndices = std::vector<int32_t>{0, 3};
        p.guidString = leg;
        Ovani::Battle::ActuateEnemySkillSpiderLegObstacle{}.Exec(alice.world(), p);
    });
    room.Frames(45);
    for (size_t w = 0; w < 2; ++w) EXPECT_EQ(Kinds(Obstacles(room.battle(w))), (std::set<Placed>{{kWeb, 1}})) << w;
    EXPECT_EQ(Obstacles(alice).size(), 1u);
    EXPECT_EQ(Obstacles(alice), Obstacles(room.battle(1)));
}

}  // namespace
}  // namespace battle_test
