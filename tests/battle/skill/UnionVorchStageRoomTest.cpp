// The union vorch's stage in a room of two, built the shipping way: each member stops the
// scripted gauge on its own client, the stops reach both worlds as judge events (1022), both
// worlds hold the same scores and compute the same power, the attack ball lands on both and both
// pass the barrier after the strike with equal digests. The judge event written by python3-msgpack
// applies, and ours decodes in python.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/BattleWorld.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameStatesPerformance.h"
#include "battle/skill/TeamSkillEffectIds.h"
#include "net/room/AppNetworkManager.h"
#include "net/room/events/EventRecords.h"
#include "serialization/MessagePackSerializer.h"
#include "serialization/PythonMsgpack.h"

namespace union_vorch_stage_room_test {

using battle_test::BattleSetup;
using Ovani::GameStateID;
namespace FX = Ovani::Battle::TeamSkillEffects;

constexpr const char* kBarrier = "Ovani.GameStateUnionVorchPerformance+UnionVorchPerformanceSubState.WaitEndSkillExecute";

GameStateID State(BattleSetup& s) {
    return s.Do([&] { return s.director->CurrentState(); });
}

TEST(UnionVorchStageRoom, BothWorldsScoreTheSameStopsAndStrikeAlike) {
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    OvaniTest::RoomHarness& room = w.room;
    BattleSetup &a = *w.a, &b = *w.b;
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] {
            // Cards of dps 1000, 2000, 3000 and 4000.
            auto& cards = s->standIns->quest->cards;
            for (size_t i = 0; i < cards.size(); ++i) {
                cards[i].attack = static_cast<int32_t>(1000 * (i + 1));
                cards[i].ballTime = 1000;
            }
            // Alice, first at the gauge, stops it at 100, Bob at 50; each client only its own.
            s->standIns->ui->teamSkillGauge.script = {100, 50};
        });
        battle_test::Digests(*s);
    }
    a.Do([&] {
        a.balls->Create(Ovani::ObjectIDs::Ball_Normal, 0, {0, 0, -5}, {0, 0, 0}, 20000, Ovani::ObjectState::Wait, 1, 0.0f, 20000,
                        0.0f, 0, 0.0f);
    });
    room.Frames(3);
    for (BattleSetup* s : {&a, &b}) s->Do([&] { s->director->GoShot(); });
    room.Frames(31);
    battle_test::ReleaseShot(a);
    ASSERT_TRUE(room.Until([&] { return State(a) == GameStateID::Play && State(b) == GameStateID::Play; }, 120));
    for (BattleSetup* s : {&a, &b}) s->Do([&] { s->director->SetupUnionVorchParameter(4, 4); });
    ASSERT_TRUE(a.Do([&] { return a.director->RequestUnionVorch(); }));
    ASSERT_TRUE(room.Until(
        [&] { return State(a) == GameStateID::UnionVorchPerformance && State(b) == GameStateID::UnionVorchPerformance; }, 30));
    ASSERT_TRUE(room.Until(
        [&] { return State(a) != GameStateID::UnionVorchPerformance && State(b) != GameStateID::UnionVorchPerformance; }, 900));

    for (BattleSetup* s : {&a, &b}) {
        SCOPED_TRACE(s == &a ? "Alice" : "Bob");
        s->Do([&] {
            const auto& ui = *s->standIns->ui;
            EXPECT_EQ(ui.teamSkillGauge.Scores(), (std::vector<int32_t>{100, 50}));
            // Each stop came as a judge event to both worlds, once.
            const auto judges = std::count_if(ui.calls.begin(), ui.calls.end(),
                                              [](const std::string& c) { return c.rfind("GaugeJudgeTeamSkillGauge(", 0) == 0; });
            EXPECT_EQ(judges, 2);
            // (120·1000 + 120·3000 + 50·2000 + 50·4000) / 100 = 7800; × 2.5 = 19500; × 1.15.
            EXPECT_EQ(s->director->unionVorchAttackPower(), 22425);
            // The first two members' balls lit, the first powered up; the attack ball landed.
            const auto& effects = *s->standIns->effects;
            EXPECT_EQ(effects.Of(FX::Ball(0)).at(0)->stopped, true);
            EXPECT_GT(effects.Of(FX::Ball(1)).at(0)->startTime, effects.Of(FX::Ball(0)).at(0)->startTime);
            EXPECT_GT(effects.Of(FX::Powerup(0)).at(0)->startTime, 0.0);
            const auto* ball = effects.Of(FX::AttackBall).at(0);
            EXPECT_GT(ball->moves, 10);
            EXPECT_EQ(ball->position, Engine::Vector3(0.0f, 0.0f, 2.5f));
            EXPECT_FALSE(ball->active && !ball->stopped);
        });
    }
    // The ball comes back from the impact point and the turn plays on, on both.
    EXPECT_TRUE(room.Until([&] { return State(a) == GameStateID::Play && State(b) == GameStateID::Play; }, 300));
    const auto da = battle_test::Digests(a), db = battle_test::Digests(b);
    // The strike attacks on past its barrier, its hits on their way from the turn player: that
    // barrier writes no digest; the others agree.
    const auto metThere = [](const std::vector<std::string>& d) {
        return std::any_of(d.begin(), d.end(), [](const std::string& line) { return line.rfind(kBarrier, 0) == 0; });
    };
    EXPECT_FALSE(da.empty());
    EXPECT_FALSE(metThere(da));
    EXPECT_FALSE(metThere(db));
    EXPECT_EQ(da, db);
}

TEST(UnionVorchStageRoom, TheJudgeEventRoundTripsThroughPython) {
    // The battle's start registers the room events' records with the serializer.
    battle_test::BattleWorld battle;
    battle.Start();
    // Ours, decoded by python.
    Ovani::TeamSkillJudgeParameter ours;
    ours.TimingJudge = 2;
    ours.CursorPos = 0.75f;
    ours.PlayerIndex = 1;
    EXPECT_EQ(OvaniTest::PythonDecode({Ovani::MessagePack::MessagePackSerializer::Serialize(ours)})[0],
              "{str:TimingJudge:int:2,str:CursorPos:f64:0.75,str:PlayerIndex:int:1}");
    // Python's, applied to a running gauge: the angle scores, the judge carried is not used.
    const auto bytes = OvaniTest::PythonEncode("[({'TimingJudge': 2, 'CursorPos': -45.0, 'PlayerIndex': 0}, True)]");
    ASSERT_EQ(bytes.size(), 1u);
    battle.Do([&] {
        auto& ui = *battle.standIns->ui;
        ui.teamSkillGauge.framesPerInput = 1000;
        ui.BeginPerformanceTeamSkillGauge();
        Ovani::AppNetworkManager::Current().EventExecutor().ExecuteBytes(Ovani::AppNetworkEventCode::TeamSkillJudge, bytes[0], "uA");
        EXPECT_TRUE(ui.IsCompleteTeamSkillGauge());
        EXPECT_EQ(ui.TeamSkillScores(), (std::vector<int32_t>{75}));
    });
}

}  // namespace
