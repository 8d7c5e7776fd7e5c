// The ghost and its invisible body in two worlds of one room: a light hit reveals a hidden ghost
// only when no change runs, the body's light contact goes through the room from the turn player
// alone (1075, written and read by python3-msgpack), the hit flag follows the ghost's own body,
// only a ghost visible as the turn starts charges, damage reaching the limit cancels the charge,
// a dead ghost keeps still, and a ghost without its body skips the change. The resume records go
// through python3's json.
#include <gtest/gtest.h>

#include <string>

#include "battle/enemy/kinds/EnemyGhostController.h"
#include "battle/enemy/kinds/EnemyGhostInvisibleController.h"
#include "battle/enemy/kinds/KindGameStates.h"
#include "battle/flow/GameStateID.h"
#include "net/room/AppNetworkManager.h"
#include "serialization/MessagePackSerializer.h"
#include "serialization/PythonMsgpack.h"
#include "WoodRoom.h"

namespace {

namespace States = Ovani::Battle::KindGameStates;
static_assert(States::ServiceShot == Ovani::GameStateID::ServiceShot && States::ServiceShotWait == Ovani::GameStateID::ServiceShotWait &&
              States::UnionVorchPerformance == Ovani::GameStateID::UnionVorchPerformance && States::Invalid == Ovani::GameStateID::Invalid);

using battle_test::BattleSetup;
using Ghost = Ovani::Battle::EnemyGhostController;
using GhostBody = Ovani::Battle::EnemyGhostInvisibleController;
using Ovani::ObjectState;

struct GhostRoom : battle_test::WoodRoom {
    bool Start(bool withBody = true) {
        if (withBody) return WoodRoom::Start({{Ghost::kObjectId, {0, 0, 5}}, {GhostBody::kObjectId, {0, 0, 5}}});
        return WoodRoom::Start({{Ghost::kObjectId, {0, 0, 5}}});
    }
    Ghost& ghost(BattleSetup& s) { return One<Ghost>(s); }
};

TEST(Ghost, ALightHitRevealsOnlyAHiddenGhostWithNoChangeRunning) {
    GhostRoom r;
    ASSERT_TRUE(r.Start());
    BattleSetup& a = *r.w.a;
    Ghost& g = r.ghost(a);
    // It came on hidden, out of reach, its body found and showing.
    ASSERT_EQ(g.invisibleController, &r.One<GhostBody>(a));
    EXPECT_FALSE(g.IsOwnBodyShown());
    EXPECT_FALSE(g.isHit);
    EXPECT_TRUE(g.invisibleController->IsRendererEnabled());
    EXPECT_FALSE(g.invisibleController->isHit);
    a.Do([&] { g.HitLight(); });
    EXPECT_TRUE(g.modeChangeTimer.has_value());
    EXPECT_FALSE(g.invisibleController->IsRendererEnabled());
    // A second hit while the change runs is ignored.
    a.Do([&] { g.HitLight(); });
    EXPECT_EQ(g.reveals, 1);
    r.w.room.Frames(20);
    EXPECT_TRUE(g.IsOwnBodyShown());
    EXPECT_TRUE(g.isHit);
    EXPECT_FALSE(g.invisibleController->IsRendererEnabled());
    // So is a hit on a visible ghost.
    a.Do([&] { g.HitLight(); });
    EXPECT_EQ(g.reveals, 1);
    EXPECT_FALSE(g.modeChangeTimer.has_value());
}

TEST(Ghost, TheBodysLightContactRevealsTheGhostOnEveryWorldThroughTheTurnPlayer) {
    GhostRoom r;
    ASSERT_TRUE(r.Start());
    // Bob's body touched by the light sends nothing: Alice has the turn.
    r.w.b->Do([&] { r.One<GhostBody>(*r.w.b).HitLight(); });
    r.w.room.Frames(8);
    EXPECT_EQ(r.One<GhostBody>(*r.w.b).sentReveals, 0);
    EXPECT_EQ(r.ghost(*r.w.a).reveals, 0);
    r.w.a->Do([&] { r.One<GhostBody>(*r.w.a).HitLight(); });
    r.w.room.Frames(30);
    EXPECT_EQ(r.One<GhostBody>(*r.w.a).sentReveals, 1);
    for (BattleSetup* s : {r.w.a.get(), r.w.b.get()}) {
        EXPECT_EQ(r.ghost(*s).reveals, 1);
        EXPECT_TRUE(r.ghost(*s).IsOwnBodyShown());
    }
    r.ExpectAlike();
}

TEST(Ghost, TheRevealOnTheWireIsTheGhostsGuidAsPythonReadsAndWritesIt) {
    GhostRoom r;
    ASSERT_TRUE(r.Start());
    BattleSetup& b = *r.w.b;
    const std::string guid = r.ghost(b).guid().ToString();
    EXPECT_EQ(OvaniTest::PythonDecode({Ovani::MessagePack::MessagePackSerializer::Serialize(r.ghost(b).guid())})[0], "str:" + guid);
    const auto bytes = OvaniTest::PythonEncode("[('" + guid + "', False), ('not-a-guid', False)]");
    ASSERT_EQ(bytes.size(), 2u);
    b.Do([&] {
        auto& events = Ovani::AppNetworkManager::Current().EventExecutor();
        // A payload naming nothing is dropped; the ghost's own reveals it.
        events.ExecuteBytes(Ovani::AppNetworkEventCode::EnemyGhostHitLight, bytes[1], "uA");
        EXPECT_EQ(r.ghost(b).reveals, 0);
        events.ExecuteBytes(Ovani::AppNetworkEventCode::EnemyGhostHitLight, bytes[0], "uA");
    });
    EXPECT_EQ(r.ghost(b).reveals, 1);
}

TEST(Ghost, OnlyAVisibleGhostChargesAndDamageReachingTheLimitCancels) {
    GhostRoom r;
    ASSERT_TRUE(r.Start());
    BattleSetup& a = *r.w.a;
    Ghost& g = r.ghost(a);
    a.Do([&] {
        g.isActiveSkillDataInDataList = true;
        g.activeSkillExecutionTime = 5.0f;
        // Hidden as the turn starts: no charge this turn, even once revealed.
        g.NotifyGameStateExitPlayerChange();
        EXPECT_FALSE(g.isReservationOneTimeActiveSkill);
        g.HitLight();
    });
    r.w.room.Frames(20);
    a.Do([&] {
        g.NotifyGameStateInitPlay();
        EXPECT_FALSE(g.IsState(ObjectState::Event));
        // Visible at the next turn's start: it reserves and charges at the start of play.
        g.NotifyGameStateExitPlayerChange();
        EXPECT_TRUE(g.isReservationOneTimeActiveSkill);
        g.NotifyGameStateInitPlay();
        EXPECT_TRUE(g.IsState(ObjectState::Event));
        EXPECT_TRUE(g.isEnableActiveSkill);
        g.activeSkillCancelWeakDamageLimit = 100;
        g.Damage(60, Engine::Vector3(), true, true);
        EXPECT_TRUE(g.isEnableActiveSkill);
        EXPECT_EQ(g.cancels, 0);
        // Exactly the rest of the limit cancels: the ghost turns invisible again.
        g.Damage(40, Engine::Vector3(), true, true);
        EXPECT_FALSE(g.isEnableActiveSkill);
        EXPECT_EQ(g.cancels, 1);
        EXPECT_TRUE(g.modeChangeToInvisible);
    });
    r.w.room.Frames(20);
    EXPECT_FALSE(g.IsOwnBodyShown());
    EXPECT_FALSE(g.isHit);
    EXPECT_TRUE(g.invisibleController->IsRendererEnabled());
}

TEST(Ghost, ADeadGhostIsNeitherHittableNorTimed) {
    GhostRoom r;
    ASSERT_TRUE(r.Start());
    BattleSetup& a = *r.w.a;
    Ghost& g = r.ghost(a);
    a.Do([&] {
        g.HitLight();
        g.life = 0;
    });
    r.w.room.Frames(30);
    EXPECT_FALSE(g.isHit);
    ASSERT_TRUE(g.modeChangeTimer.has_value());
    EXPECT_FALSE(g.modeChangeTimer->IsFinish());
    EXPECT_FALSE(g.IsOwnBodyShown());
}

TEST(Ghost, WithoutItsInvisibleBodyAVisibilityChangeIsLoggedAndSkipped) {
    GhostRoom r;
    ASSERT_TRUE(r.Start(false));
    BattleSetup& a = *r.w.a;
    Ghost& g = r.ghost(a);
    EXPECT_EQ(g.invisibleController, nullptr);
    a.Do([&] { g.HitLight(); });
    r.w.room.Frames(20);
    EXPECT_EQ(g.skippedChanges, 1);
    EXPECT_FALSE(g.modeChangeTimer.has_value());
    EXPECT_FALSE(g.IsOwnBodyShown());
    EXPECT_FALSE(g.isHit);
}

TEST(Ghost, ResumeRecordsRoundTripThroughPythonsJson) {
    GhostRoom r;
    ASSERT_TRUE(r.Start());
    BattleSetup& a = *r.w.a;
    Ghost& g = r.ghost(a);
    GhostBody& body = r.One<GhostBody>(a);
    a.Do([&] { g.StackInterruptedData(); });
    const std::string ghostLine = a.registry->interruptedRecords().back().second;
    a.Do([&] { body.StackInterruptedData(); });
    const std::string bodyLine = a.registry->interruptedRecords().back().second;
    EXPECT_EQ(battle_test::PythonJson(ghostLine, "print(r['objectID'], r['isVisible'], 'activeExecTimer' in r)\n"), "195 False True\n");
    EXPECT_EQ(battle_test::PythonJson(bodyLine, "print(r['objectID'], r['isVisible'])\n"), "194 True\n");
    const std::string ghostTheirs =
        battle_test::PythonJson(ghostLine, "r['isVisible'] = True\nr = dict(reversed(list(r.items())))\nprint(json.dumps(r))\n");
    const std::string bodyTheirs = battle_test::PythonJson(bodyLine, "r['isVisible'] = False\nprint(json.dumps(r))\n");
    a.Do([&] {
        g.LoadInterruptedData(ghostTheirs);
        body.LoadInterruptedData(bodyTheirs);
    });
    EXPECT_TRUE(g.IsOwnBodyShown());
    EXPECT_FALSE(body.IsRendererEnabled());
    EXPECT_FALSE(body.isHit);
    // A line of another kind leaves the ghost hidden.
    a.Do([&] { g.LoadInterruptedData(bodyLine); });
    EXPECT_FALSE(g.IsOwnBodyShown());
}

}  // namespace
