// A special ball registers its move with the ball manager as it is made and writes the time it
// has left while it flies. While some special ball has spent part of its move, the gauge does not
// pay for another special shot: the choice is refused, and a shot chosen before the move started
// goes without its performance and pays nothing, on every client of a room alike; the return shot
// still pays. The register empties as its balls go, and the gauge pays again. The cost paid is the
// chosen card's.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "battle/skill/BallKinds.h"
#include "battle/BattleRoom.h"
#include "battle/BattleWorld.h"
#include "battle/field/FieldIds.h"
#include "battle/flow/BattleDigest.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "engine/json/JsonUtility.h"

namespace {

using battle_test::BattleSetup;
using Ovani::GameStateID;
using Ovani::Battle::BattleDigestRecorder;
using Ovani::BallObjectIDs::Ball_Multi_Parent;
constexpr Ovani::ObjectID SpecialBall = Ball_Multi_Parent;

constexpr uint32_t kMove = 9901;

// Card 0's move makes the special ball for two gauges; its move lasts 5 s.
void SetUpCard(BattleSetup& s) {
    s.Do([&] {
        auto& card = s.standIns->quest->cards[0];
        card.specialMove = kMove;
        card.specialMoveBallSkill = static_cast<int32_t>(Ovani::BallSkillIDs::MultiBall);
        card.specialMoveCost = 2;
        card.specialMoveTimeMs = 5000;
    });
}

// The turn's ball made again as card 0's special ball with `skillLife` seconds of its move left
// (0: the whole move), waiting on the pull floor.
void MakeSpecialBall(BattleSetup& s, float skillLife) {
    s.Do([&] {
        s.balls->DestroyAll();
        s.balls->Create(SpecialBall, 0, {0, 0, -5}, {0, 0, 0}, 20000, Ovani::ObjectState::Wait, kMove, skillLife, 20000, 0.0f, 0,
                        0.0f);
    });
}

// A second special ball of card 0 beside the turn's ball, 2 s of its 5 s move left.
void AddSpentSpecialBall(BattleSetup& s) {
    s.Do([&] {
        s.balls->Create(SpecialBall, 0, {2, 0, 0}, {0, 0, 0}, 3000, Ovani::ObjectState::Wait, kMove, 2.0f, 3000, 0.0f, 0, 0.0f);
    });
}

const Ovani::BallSpecialShot* Entry(BattleSetup& s, int32_t addIndex) {
    return s.Do([&] { return s.balls->registers.GetSpecialShot(addIndex); });
}

bool Running(BattleSetup& s) {
    return s.Do([&] { return s.balls->registers.IsContinueSpecialAttack(); });
}

// A solo battle at its service shot, the aim unlocked, the gauge full.
struct Served : battle_test::BattleWorld {
    Served() {
        Start();
        Frames(3);
        SetUpCard(*this);
        EnterBall({0, 0, -5}, 0.0f, 20000, 0.0f, Ovani::ObjectState::Wait);
        Do([&] { director->GoShot(); });
        Frames(31);  // the floor hint's second
        Do([&] { director->specialShotParameter.Max(); });
    }
    GameStateID State() { return director->CurrentState(); }
    bool StepTo(GameStateID state, int maxFrames = 200) {
        for (int i = 0; i < maxFrames && State() != state; ++i) {
            Frames(1);
            if (State() == GameStateID::SpecialShotPerformance) performed = true;
        }
        return State() == state;
    }
    bool performed = false;
};

TEST(SpecialAttackGauge, TheSpecialBallsMoveIsRegisteredWrittenAsItFliesAndGoesWithTheBall) {
    Served s;
    ASSERT_EQ(s.State(), GameStateID::ServiceShot);
    auto& gauge = s.director->specialShotParameter;
    ASSERT_TRUE(s.Do([&] { return s.director->RequestSpecialShot(0); }));
    // A whole move, not yet begun: registered under the first add index, and no attack goes on.
    const Ovani::BallSpecialShot* entry = Entry(s, 1);
    ASSERT_NE(entry, nullptr);
    EXPECT_FLOAT_EQ(entry->life, 5.0f);
    EXPECT_FLOAT_EQ(entry->maxLife, 5.0f);
    EXPECT_EQ(entry->specialMoveEffectID, kMove);
    EXPECT_FALSE(Running(s));

    battle_test::ReleaseShot(s);
    ASSERT_TRUE(s.StepTo(GameStateID::Play));
    EXPECT_TRUE(s.performed);
    // The performance paid the card's two gauges.
    EXPECT_EQ(gauge.ChargeNumber, 2000);
    s.Frames(10);
    entry = Entry(s, 1);
    ASSERT_NE(entry, nullptr);
    const Ovani::BallBaseController* ball = s.Do([&] { return s.balls->CurrentBallController(); });
    ASSERT_NE(ball, nullptr);
    EXPECT_LT(entry->life, 5.0f);
    EXPECT_FLOAT_EQ(entry->life, ball->BallSkillLife);
    EXPECT_TRUE(Running(s));

    // While it runs the gauge will not pay for a special shot; the return shot's cost it pays.
    const int32_t before = gauge.ChargeNumber;
    EXPECT_FALSE(s.Do([&] { return gauge.UseGauge(1, false); }));
    EXPECT_EQ(gauge.ChargeNumber, before);
    EXPECT_TRUE(s.Do([&] { return gauge.UseGauge(1, true); }));
    EXPECT_EQ(gauge.ChargeNumber, before - 1000);

    // The ball goes: its entry with it, and the add indices start again at 1.
    s.Do([&] { s.balls->DestroyAll(); });
    s.Frames(1);
    EXPECT_EQ(s.Do([&] { return s.balls->registers.GetSpecialShotNum(); }), 0);
    EXPECT_FALSE(Running(s));
    EXPECT_TRUE(s.Do([&] { return gauge.UseGauge(1, false); }));
    MakeSpecialBall(s, 0.0f);
    EXPECT_NE(Entry(s, 1), nullptr);
}

// A move that has run out leaves the register on every client, the turn player's ball handing
// over to a normal ball.
TEST(SpecialAttackGauge, AMoveThatRunsOutLeavesTheRegister) {
    Served s;
    MakeSpecialBall(s, 0.2f);
    ASSERT_TRUE(Running(s));
    s.ForcePlay();
    s.Frames(10);
    EXPECT_EQ(s.Do([&] { return s.balls->registers.GetSpecialShotNum(); }), 0);
    EXPECT_FALSE(Running(s));
    EXPECT_TRUE(s.Do([&] { return s.director->specialShotParameter.UseGauge(1, false); }));
}

// Another special ball of the turn that has spent part of its move (one the move left behind on
// the field) keeps the gauge from paying for a special shot: the choice is refused while it runs,
// and a shot chosen just before it started goes into play without its performance and pays
// nothing; the return shot then pays its gauge.
TEST(SpecialAttackGauge, ASpecialShotTheGaugeWillNotPayForIsNotPerformed) {
    {
        Served s;
        AddSpentSpecialBall(s);
        ASSERT_TRUE(Running(s));
        EXPECT_FALSE(s.Do([&] { return s.director->RequestSpecialShot(0); }));
    }
    Served s;
    ASSERT_TRUE(s.Do([&] { return s.director->RequestSpecialShot(0); }));
    AddSpentSpecialBall(s);
    ASSERT_TRUE(Running(s));
    battle_test::ReleaseShot(s);
    ASSERT_TRUE(s.StepTo(GameStateID::Play));
    EXPECT_FALSE(s.performed);
    auto& gauge = s.director->specialShotParameter;
    // Full before: a payment would have taken two gauges.
    EXPECT_EQ(gauge.ChargeNumber, gauge.ChargeMaxNumber);

    ASSERT_TRUE(s.Do([&] { return s.director->RequestReturnShot(); }));
    s.Frames(1);
    EXPECT_EQ(gauge.ChargeNumber, gauge.ChargeMaxNumber - 1000);
}

// The cost paid is that of the turn's card's own move; another card's shot is not offered.
TEST(SpecialAttackGauge, TheTurnCardsOwnCostIsPaid) {
    Served s;
    s.Do([&] {
        auto& cards = s.standIns->quest->cards;
        ASSERT_GE(cards.size(), 2u);
        cards[1] = cards[0];
        cards[0].specialMoveCost = 3;
    });
    ASSERT_EQ(s.director->cardIndex(), 0);
    EXPECT_FALSE(s.Do([&] { return s.director->RequestSpecialShot(1); }));
    ASSERT_TRUE(s.Do([&] { return s.director->RequestSpecialShot(0); }));
    battle_test::ReleaseShot(s);
    ASSERT_TRUE(s.StepTo(GameStateID::Play));
    EXPECT_TRUE(s.performed);
    EXPECT_EQ(s.director->specialShotParameter.ChargeNumber, s.director->specialShotParameter.ChargeMaxNumber - 3000);
}

// A special ball brought back by the return shot keeps the time its move had left: it comes back
// special and running, and its next release leaves at once, without a second performance.
TEST(SpecialAttackGauge, TheReturnShotBringsASpecialBallBackWithTheMoveItHadLeft) {
    Served s;
    ASSERT_TRUE(s.Do([&] { return s.director->RequestSpecialShot(0); }));
    battle_test::ReleaseShot(s);
    ASSERT_TRUE(s.StepTo(GameStateID::Play));
    s.Frames(10);
    const float left = s.Do([&] { return s.balls->CurrentBallController()->BallSkillLife; });
    ASSERT_LT(left, 5.0f);
    ASSERT_TRUE(s.Do([&] { return s.director->RequestReturnShot(); }));
    ASSERT_TRUE(s.StepTo(GameStateID::ServiceShot, 150));
    const Ovani::BallBaseController* back = s.Do([&] { return s.balls->CurrentBallController(); });
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->objectID, SpecialBall);
    EXPECT_NEAR(back->BallSkillLife, left, 1e-4f);
    EXPECT_TRUE(Running(s));

    s.performed = false;
    const int32_t charge = s.director->specialShotParameter.ChargeNumber;
    s.Frames(31);
    battle_test::ReleaseShot(s);
    ASSERT_TRUE(s.StepTo(GameStateID::Play, 10));
    EXPECT_FALSE(s.performed);
    EXPECT_EQ(s.director->specialShotParameter.ChargeNumber, charge);
}

// A room's ball whose move has less than no time left is refused: it would hold the gauge shut
// for as long as it lived.
TEST(SpecialAttackGauge, ABallMadeWithANegativeSkillTimeIsRefused) {
    Served s;
    for (const float skillTime : {-1.0f, 0.0f, 2.5f}) {
        Ovani::BallCreateParam p;
        p.BallSkillTime = skillTime;
        std::any param;
        std::string why;
        const bool read = s.Do([&] { return s.balls->ReadCreateParam(Engine::JsonUtility::ToJson(p), param, why); });
        EXPECT_EQ(read, skillTime >= 0.0f) << skillTime << " " << why;
    }
}

using battle_test::Digests;

// In a room of two both clients hold the same register, refuse alike and keep one gauge: the
// digests agree at every barrier up to the turn's end.
TEST(SpecialAttackGauge, TwoWorldsRefuseAlikeAndKeepOneGauge) {
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    BattleSetup* both[2] = {w.a.get(), w.b.get()};
    w.LoadMasterAndDeck(1000);
    for (BattleSetup* s : both) {
        SetUpCard(*s);
        s->Do([&] {
            s->balls->addForce = Engine::Vector3(0, 0, 6);
            BattleDigestRecorder::Install(s->world());
            s->director->specialShotParameter.Max();
        });
    }
    w.ToAlicesServe({.life = 3000, .settleFrames = 2, .hintFrames = 22});
    ASSERT_EQ(w.b->director->CurrentState(), GameStateID::ServiceShotWait);
    ASSERT_TRUE(w.a->Do([&] { return w.a->director->RequestSpecialShot(0); }));
    w.room.Frames(3);
    AddSpentSpecialBall(*w.a);
    w.room.Frames(3);
    for (BattleSetup* s : both) ASSERT_TRUE(Running(*s));
    battle_test::ReleaseShot(*w.a);
    bool performed[2] = {false, false};
    ASSERT_TRUE(w.room.Until(
        [&] {
            for (int i = 0; i < 2; ++i) {
                if (both[i]->director->CurrentState() == GameStateID::SpecialShotPerformance) performed[i] = true;
            }
            return both[0]->director->CurrentState() == GameStateID::Play && both[1]->director->CurrentState() == GameStateID::Play;
        },
        200));
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(performed[i]) << i;
        const auto& gauge = both[i]->director->specialShotParameter;
        EXPECT_EQ(gauge.ChargeNumber, gauge.ChargeMaxNumber) << i;
    }
    ASSERT_TRUE(w.room.Until(
        [&] {
            return both[0]->director->CurrentState() == GameStateID::PlayerChange &&
                   both[1]->director->CurrentState() == GameStateID::PlayerChange;
        },
        600));
    EXPECT_EQ(w.b->director->specialShotParameter.ChargeNumber, w.a->director->specialShotParameter.ChargeNumber);
    const std::vector<std::string> digests = Digests(*w.a);
    ASSERT_FALSE(digests.empty());
    EXPECT_EQ(Digests(*w.b), digests);
}

}  // namespace
