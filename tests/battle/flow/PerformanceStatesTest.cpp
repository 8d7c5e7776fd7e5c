// The turn's performances driven by the director's own states on a loaded battle: a chosen special
// shot re-makes the served ball as the card's special ball, its release darkens the field to 0.2
// through the special-shot performance and comes back to PlayWait and Play; the return shot pays a
// gauge, brings the ball back with 1000 more life and serves it again at the Just speed; the union
// vorch runs its show and ends in the ball's return (and a new serve at the normal speed) or, when
// it cleared the wave, in the wave result. Two worlds of a room run the special shot together, and
// the other world's way back of a return shot leaves alone the ball remade from the body it carries.
#include <gtest/gtest.h>

#include "battle/skill/TeamSkillEffectIds.h"

#include <algorithm>
#include <utility>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/skill/BallKinds.h"
#include "battle/BattleRoom.h"
#include "battle/BattleWorld.h"
#include "battle/field/FieldIds.h"
#include "battle/flow/GameStatesPerformance.h"
#include "battle/skill/UnionVorchTriggerController.h"
#include "battle/player/CardIllustManager.h"
#include "battle/player/CharacterCutInManager.h"
#include "battle/player/CutInVoices.h"
#include "battle/ports/QuestDataPorts.h"
#include "battle/ports/SpecialMoveShowPorts.h"
#include "battle/standin/SpecialMoveCutIns.h"
#include "battle/standin/BattleSoundRecorder.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "support/BattleFakes.h"

namespace {

using battle_test::BattleSetup;
using battle_test::BattleWorld;
using Ovani::GameStateID;
using Ovani::BallObjectIDs::Ball_Multi_Parent;
constexpr Ovani::ObjectID SpecialBall = Ball_Multi_Parent;

constexpr uint32_t kMove = 9901;
constexpr uint32_t kNormalMove = 9902;
constexpr uint32_t kMeteorMove = 9903;

// Card 0's move makes the special ball for two gauges; card 2's move makes the normal ball; card 1
// has no move.
void SetUpCards(BattleSetup& s) {
    s.Do([&] {
        auto& cards = s.standIns->quest->cards;
        cards[0].specialMove = kMove;
        cards[0].specialMoveBallSkill = static_cast<int32_t>(Ovani::BallSkillIDs::MultiBall);
        cards[0].specialMoveCost = 2;
        cards[2].specialMove = kNormalMove;
        cards[2].specialMoveBallSkill = 1;
        cards[2].specialMoveCost = 1;
    });
}

// Card 0's move makes the meteor ball for one gauge instead.
void SetUpMeteorCard(BattleSetup& s) {
    s.Do([&] {
        auto& card = s.standIns->quest->cards[0];
        card.specialMove = kMeteorMove;
        card.specialMoveBallSkill = static_cast<int32_t>(Ovani::BallSkillIDs::Meteo);
        card.specialMoveCost = 1;
    });
}

// The meteor showers (the meteor ball's bullet) standing in a world.
int MeteorShowers(BattleSetup& s) {
    return s.Do([&] {
        int n = 0;
        for (const auto& ref : s.registry->lists()) n += ref && ref->objectID == Ovani::ObjectID(400) ? 1 : 0;
        return n;
    });
}

void Release(BattleSetup& s) { battle_test::ReleaseShot(s); }

Ovani::BallBaseController* Current(BattleSetup& s) { return s.Do([&] { return s.balls->CurrentBallController(); }); }

// A solo battle with the turn ball served and the aim unlocked.
struct Served : BattleWorld {
    explicit Served(int32_t life = 3000) {
        Start();
        Frames(3);
        SetUpCards(*this);
        EnterBall({0, 0, -5}, 0.0f, life, 0.0f, Ovani::ObjectState::Wait);
        Do([&] { director->GoShot(); });
        Frames(31);  // the floor hint's second
    }
    GameStateID State() { return director->CurrentState(); }
    // Steps until `state`, noting every state passed and the field's tone of each frame.
    bool StepTo(GameStateID state, int maxFrames = 300) {
        for (int i = 0; i < maxFrames && State() != state; ++i) {
            Frames(1);
            if (states.empty() || states.back() != State()) states.push_back(State());
            tones.push_back(director->filterColor.r);
            const Ovani::SpecialShotPhase phase = director->specialShotPhase();
            if (phases.empty() || phases.back() != phase) phases.push_back(phase);
        }
        return State() == state;
    }
    bool Passed(GameStateID state) const { return std::find(states.begin(), states.end(), state) != states.end(); }
    std::vector<GameStateID> states;
    std::vector<float> tones;
    std::vector<Ovani::SpecialShotPhase> phases;
};

TEST(PerformanceStates, SpecialShotRemakesTheBallAndPerformsBeforePlay) {
    Served s;
    ASSERT_EQ(s.State(), GameStateID::ServiceShot);
    s.Do([&] { s.director->specialShotParameter.Max(); });
    EXPECT_TRUE(s.director->specialShotParameter.IsChargeMax());
    const Engine::Guid served = Current(s)->guid();

    ASSERT_TRUE(s.Do([&] { return s.director->RequestSpecialShot(0); }));
    Ovani::BallBaseController* special = Current(s);
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->objectID, SpecialBall);
    EXPECT_NE(special->guid(), served);
    EXPECT_EQ(special->life(), 3000);
    EXPECT_EQ(s.Do([&] { return s.balls->ControlBallCount(); }), 1);
    EXPECT_TRUE(s.director->gameShotController->isSpecialShot());

    Release(s);
    ASSERT_TRUE(s.StepTo(GameStateID::SpecialShotPerformance, 3));
    // The card's two gauges are spent as the performance begins.
    EXPECT_EQ(s.director->specialShotParameter.ChargeNumber, 2000);
    EXPECT_TRUE(s.director->IsSpecialMoveActivated());
    ASSERT_TRUE(s.StepTo(GameStateID::Play, 120));
    EXPECT_EQ(s.states, (std::vector<GameStateID>{GameStateID::SpecialShotPerformance, GameStateID::PlayWait, GameStateID::Play}));
    EXPECT_EQ(s.director->specialShotPhase(), Ovani::SpecialShotPhase::Finish);
    // The filter goes 1 → 0.2 → 1, down and back once.
    ASSERT_FALSE(s.tones.empty());
    const auto low = std::min_element(s.tones.begin(), s.tones.end());
    EXPECT_NEAR(*low, 0.2f, 1e-4f);
    EXPECT_TRUE(std::is_sorted(s.tones.begin(), low, std::greater<>()));
    EXPECT_TRUE(std::is_sorted(low, s.tones.end()));
    EXPECT_FLOAT_EQ(s.tones.back(), 1.0f);
    const auto& calls = s.standIns->ui->calls;
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("PlaySpecialMoveCutin(", 0) == 0; }), 1);
    EXPECT_TRUE(Current(s)->IsState(Ovani::ObjectState::Move));
}

// A meteor's performance waits in its cut-in scene while the meteor's bullet falls; the bullet's
// disappearance (the turn player's WaitFinish) brings the tone back and the turn player's Finish
// sends the meteor ball on through PlayWait into Play.
TEST(PerformanceStates, AMeteorWaitsForItsBulletBeforeItFlies) {
    using P = Ovani::SpecialShotPhase;
    Served s;
    SetUpMeteorCard(s);
    s.Do([&] { s.director->specialShotParameter.Set(1); });
    ASSERT_TRUE(s.Do([&] { return s.director->RequestSpecialShot(0); }));
    ASSERT_NE(Current(s), nullptr);
    EXPECT_EQ(Current(s)->objectID, Ovani::ObjectIDs::Ball_Meteo);

    Release(s);
    int showerFrames = 0;
    bool showerSeen = false;
    for (int i = 0; i < 400 && s.State() != GameStateID::Play; ++i) {
        s.StepTo(GameStateID::Play, 1);
        const int showers = MeteorShowers(s);
        ASSERT_LE(showers, 1);
        showerFrames += showers && s.director->specialShotPhase() == P::WaitLoop ? 1 : 0;
        showerSeen = showerSeen || showers == 1;
    }
    ASSERT_EQ(s.State(), GameStateID::Play);
    EXPECT_EQ(s.states, (std::vector<GameStateID>{GameStateID::SpecialShotPerformance, GameStateID::PlayWait, GameStateID::Play}));
    EXPECT_EQ(s.phases, (std::vector<P>{P::WaitStart, P::WaitLoop, P::WaitFinish, P::Finish}));
    // One shower was called; it was leaving as the ball flew off, and is gone a second later.
    EXPECT_TRUE(showerSeen);
    // The card's one gauge was paid as the performance began; the play since has recovered less
    // than another.
    EXPECT_LT(s.director->specialShotParameter.ChargeNumber, 1000);
    const auto low = std::min_element(s.tones.begin(), s.tones.end());
    EXPECT_NEAR(*low, 0.2f, 1e-4f);
    // The field stays dark while the shower is awaited: at least that many frames at the lowest tone.
    EXPECT_GE(std::count_if(s.tones.begin(), s.tones.end(), [](float t) { return t < 0.2001f; }), showerFrames - 2);
    EXPECT_FLOAT_EQ(s.tones.back(), 1.0f);
    EXPECT_TRUE(Current(s)->IsState(Ovani::ObjectState::Move));
    EXPECT_EQ(Current(s)->objectID, Ovani::ObjectIDs::Ball_Meteo);
    s.Frames(45);
    EXPECT_EQ(MeteorShowers(s), 0);
}

// While the meteor is awaited the wave clock runs on outside play, the ball stands on the default
// layer and the enemies on the event camera's, the card gauge is hidden and the play button
// locked; the wait's end puts each back on its own layer, and the meteor ball's release stops the
// clock again, makes the next shot a fast one and gives the play button back in Play. The spent
// and recovered charge is shown on the screen's gauge as it changes.
TEST(PerformanceStates, AMeteorKeepsTheWaveClockRunningWhileItIsAwaited) {
    using P = Ovani::SpecialShotPhase;
    Served s;
    SetUpMeteorCard(s);
    s.Do([&] {
        s.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {0, 0, 4}, {0, 180, 0}, 0,
                          std::nullopt);
        s.director->specialShotParameter.Set(1);
    });
    auto& ui = *s.standIns->ui;
    EXPECT_EQ(ui.specialShotGauge.charge, 1000);
    EXPECT_EQ(ui.specialShotGauge.max, 4000);
    ASSERT_TRUE(s.Do([&] { return s.director->RequestSpecialShot(0); }));
    ASSERT_TRUE(s.director->IsClearTimerCountUp);
    const auto layerOf = [&](Ovani::ObjectBaseController* o) { return o->sceneObject()->layer(); };
    const auto enemyLayers = [&] {
        std::vector<int> out;
        for (const auto& ref : s.standIns->enemies->objects()) out.push_back(layerOf(ref.get()));
        return out;
    };
    const auto layerNamed = [&](const char* name) { return s.Do([&] { return Engine::LayerMask::NameToLayer(name); }); };
    const int skillEvent = layerNamed("SkillEvent");
    Release(s);
    ui.calls.clear();
    int clockFramesWaiting = 0;
    bool sawWaitLayers = false;
    int32_t clock = s.director->waveClearTimer;
    for (int i = 0; i < 400 && s.State() != GameStateID::Play; ++i) {
        s.Frames(1);
        if (s.director->specialShotPhase() != P::WaitLoop) continue;
        EXPECT_FALSE(s.director->isPlay());
        if (s.director->IsTimeCount && s.director->waveClearTimer > clock) ++clockFramesWaiting;
        clock = s.director->waveClearTimer;
        EXPECT_EQ(layerOf(Current(s)), layerNamed("Default"));
        EXPECT_EQ(enemyLayers(), std::vector<int>{skillEvent});
        sawWaitLayers = true;
    }
    ASSERT_EQ(s.State(), GameStateID::Play);
    EXPECT_TRUE(sawWaitLayers);
    EXPECT_GE(clockFramesWaiting, 8) << "the clock ran while the meteor shower stood";
    EXPECT_EQ(enemyLayers(), std::vector<int>{layerNamed("Enemy")});
    EXPECT_EQ(layerOf(Current(s)), layerNamed("Ball"));
    for (const char* call : {"HideSpecialShotCardGauge()", "SetVisibleMainUI(true)", "SetInteractablePlayButtonUI(false)"})
        EXPECT_NE(std::find(ui.calls.begin(), ui.calls.end(), call), ui.calls.end()) << call;
    EXPECT_TRUE(s.director->IsTimeCount);
    // The gauge shows what it holds: the card's gauge spent, then what play recovered.
    EXPECT_EQ(ui.specialShotGauge.charge, s.director->specialShotParameter.ChargeNumber);
    EXPECT_LT(ui.specialShotGauge.charge, 1000);
    EXPECT_FALSE(ui.specialShotGauge.isMax);

    ui.calls.clear();
    s.Do([&] {
        s.balls->isFastShot = false;
        s.balls->DestroyAll();
    });
    s.Frames(2);
    EXPECT_FALSE(s.director->IsTimeCount);
    EXPECT_TRUE(s.balls->isFastShot);
    EXPECT_NE(std::find(ui.calls.begin(), ui.calls.end(), "SetInteractablePlayButtonUI(true)"), ui.calls.end());
}

TEST(PerformanceStates, SpecialShotChoiceGates) {
    // `card`'s move set-up is put on the turn's card (0) unless `asked` names another card.
    struct Case {
        const char* what;
        int32_t card;
        int32_t charge;
        bool raised;
        Ovani::ObjectID ball;
        bool special;
        int32_t asked = 0;
    };
    const Case cases[] = {
        {"a full gauge pays two", 0, 2000, true, SpecialBall, true},
        {"short of the cost", 0, 1999, false, Ovani::ObjectIDs::Ball_Normal, false},
        {"a card without a move", 1, 4000, false, Ovani::ObjectIDs::Ball_Normal, false},
        {"a move whose ball is the normal one", 2, 4000, true, Ovani::ObjectIDs::Ball_Normal, false},
        {"a card other than the turn's", 0, 4000, false, Ovani::ObjectIDs::Ball_Normal, false, 2},
    };
    for (const Case& c : cases) {
        Served s;
        s.Do([&] {
            auto& cards = s.standIns->quest->cards;
            if (c.card != 0) std::swap(cards[0], cards[static_cast<size_t>(c.card)]);
            s.director->specialShotParameter.ChargeNumber = c.charge;
        });
        ASSERT_EQ(s.director->cardIndex(), 0);
        EXPECT_EQ(s.Do([&] { return s.director->RequestSpecialShot(c.asked); }), c.raised) << c.what;
        EXPECT_EQ(Current(s)->objectID, c.ball) << c.what;
        EXPECT_EQ(s.director->gameShotController->isSpecialShot(), c.special) << c.what;
    }
}

TEST(PerformanceStates, ReturnShotBringsTheBallBackAndServesItAtTheJustSpeed) {
    Served s;
    Release(s);
    ASSERT_TRUE(s.StepTo(GameStateID::Play, 5));
    s.Frames(10);
    // Less than a gauge: no bullet time.
    s.Do([&] { s.director->specialShotParameter.ChargeNumber = 999; });
    EXPECT_FALSE(s.Do([&] { return s.director->RequestReturnShot(); }));
    s.Do([&] { s.director->specialShotParameter.ChargeNumber = 1500; });
    const Engine::Guid flying = Current(s)->guid();
    s.states.clear();
    // The recovery gathered since its last batch is handed out as Play ends.
    const int32_t held = s.director->specialShotRecovery.pending();
    ASSERT_TRUE(s.Do([&] { return s.director->RequestReturnShot(); }));
    EXPECT_EQ(s.director->specialShotParameter.ChargeNumber, 500 + held);
    ASSERT_TRUE(s.StepTo(GameStateID::ReturnShotEvent, 2));
    auto& state = static_cast<Ovani::GameStateReturnShotEvent&>(
        s.director->gameStateController->GetGameState(GameStateID::ReturnShotEvent));
    const int32_t saved = state.performance.currentBallLife;
    EXPECT_GT(saved, 0);
    EXPECT_LT(saved, 3000);

    ASSERT_TRUE(s.StepTo(GameStateID::ServiceShot, 150));
    EXPECT_EQ(s.states.front(), GameStateID::ReturnShotEvent);
    Ovani::BallBaseController* back = Current(s);
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back->guid(), flying);
    EXPECT_EQ(back->life(), saved + 1000);
    EXPECT_TRUE(s.director->isAfterReturnShot());
    EXPECT_NEAR(*std::min_element(s.tones.begin(), s.tones.end()), 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(s.tones.back(), 1.0f);

    // The next release is a just hit, whatever the pull.
    s.Frames(31);
    Release(s);
    EXPECT_FLOAT_EQ(s.director->shotPower, 16.0f);
    ASSERT_TRUE(s.StepTo(GameStateID::Play, 5));
    EXPECT_FLOAT_EQ(back->speedPower, 16.0f);
    EXPECT_FALSE(s.director->isAfterReturnShot());
}

// In a room of two, Bob's client is held for a while on the way back of Alice's return shot, so
// that her removal of the ball and her remaking of it reach him while his own way back is still
// under way, and his pool hands the remade ball the body of the copy he was carrying. His way
// back leaves the remade ball where she made it, as she has it.
TEST(PerformanceStates, TheReturnShotsWayBackLeavesTheBallRemadeOnAnotherClientWhereItWasMade) {
    battle_test::BattleRoom room;
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    room.Start();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(room.Until([&] {
        return alice.director->CurrentState() == GameStateID::Start && bob.director->CurrentState() == GameStateID::Start;
    }));
    alice.ForcePlay();
    bob.ForcePlay();
    Ovani::BallBaseController* ball = alice.EnterBall({2.0f, 0.0f, 3.0f}, 10.0f, 20000, 2.0f);
    ASSERT_NE(ball, nullptr);
    const Engine::Guid carried = ball->guid();
    Ovani::BallBaseController* copy = nullptr;
    ASSERT_TRUE(room.Until([&] { return (copy = dynamic_cast<Ovani::BallBaseController*>(bob.registry->FindObject(carried))); }, 10));
    room.Frames(10);
    for (BattleSetup* s : {&alice, &bob}) s->Do([&] { s->director->specialShotParameter.ChargeNumber = 1500; });
    ASSERT_TRUE(alice.Do([&] { return alice.director->RequestReturnShot(); }));
    ASSERT_TRUE(room.Until([&] { return bob.director->CurrentState() == GameStateID::ReturnShotEvent; }, 10));
    room.Frames(2);
    std::optional<long long> from;
    room.held = [&](size_t client, long long frame) {
        if (!from) from = frame;
        return client == 1 && frame < *from + 14;
    };
    ASSERT_TRUE(room.Until([&] { return !room.Held(1); }, 20));
    room.held = nullptr;
    Ovani::BallBaseController* remade = alice.Do([&] { return alice.balls->CurrentBallController(); });
    ASSERT_NE(remade, nullptr);
    ASSERT_NE(remade->guid(), carried) << "Alice's way back is over and her ball is made again";
    const Engine::Vector3 madeAt = alice.Do([&] { return remade->position(); });
    Ovani::BallBaseController* mine = nullptr;
    ASSERT_TRUE(room.Until([&] { return (mine = dynamic_cast<Ovani::BallBaseController*>(bob.registry->FindObject(remade->guid()))); }, 3));
    ASSERT_EQ(mine, copy) << "Bob's pool hands the remade ball the body of the copy he carries";
    ASSERT_EQ(bob.director->CurrentState(), GameStateID::ReturnShotEvent);
    // The rest of his way back.
    for (int i = 0; i < 12; ++i) {
        EXPECT_LT(Engine::Vector3::Distance(bob.Do([&] { return mine->position(); }), madeAt), 0.01f) << "frame " << i;
        room.Frames(1);
    }
}

TEST(PerformanceStates, UnionVorchEndsInTheBallReturnOrTheWaveResult) {
    for (bool clearsWave : {false, true}) {
        SCOPED_TRACE(clearsWave ? "the attack clears the wave" : "the wave goes on");
        Served s;
        Release(s);
        ASSERT_TRUE(s.StepTo(GameStateID::Play, 5));
        s.Frames(5);
        s.states.clear();
        EXPECT_FALSE(s.Do([&] { return s.director->RequestUnionVorch(); }));  // the gauge is not full
        s.Do([&] {
            s.director->SetupUnionVorchParameter(4, 4);
            // Cards of attack 1000..4000 and ball time 20000 (dps 20000..80000), the first green.
            auto& cards = s.standIns->quest->cards;
            for (size_t i = 0; i < cards.size(); ++i) cards[i].attack = static_cast<int32_t>(1000 * (i + 1));
            cards[0].attribute = Ovani::AttributeID::Green;
            s.standIns->ui->teamSkillGauge.script = {80};
        });
        ASSERT_TRUE(s.Do([&] { return s.director->RequestUnionVorch(); }));
        EXPECT_EQ(s.director->unionVorchParameter.ChargeNumber, 0);
        ASSERT_TRUE(s.StepTo(GameStateID::UnionVorchPerformance, 2));
        // The wave controller marks a wave the attack has cleared.
        if (clearsWave) s.director->teamSkillGameStateId = GameStateID::WaitWaveResult;
        const GameStateID end = clearsWave ? GameStateID::WaitWaveResult : GameStateID::ServiceShot;
        ASSERT_TRUE(s.StepTo(end, 400));
        const auto& calls = s.standIns->ui->calls;
        for (const char* step : {"BeginPerformanceTeamSkillGauge()", "GaugeJudgeTeamSkillGauge(0,", "HideTeamSkillGauge()"}) {
            const auto n = std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(step, 0) == 0; });
            EXPECT_EQ(n, 1) << step;
        }
        EXPECT_EQ(s.standIns->ui->teamSkillGauge.Scores(), (std::vector<int32_t>{80}));
        // The attack ball flew and landed.
        const auto balls = s.standIns->effects->Of(Ovani::Battle::TeamSkillEffects::AttackBall);
        ASSERT_EQ(balls.size(), 1u);
        EXPECT_GT(balls[0]->moves, 1);
        // The ball burst in the trigger's effect.
        EXPECT_FALSE(s.standIns->effects->Of(Ovani::Battle::UnionVorchTriggerController::kTriggerEffect).empty());
        // Alone at 80: 200000 × 80 / 100 × 2.5, in the colour of the first card.
        EXPECT_EQ(s.director->unionVorchAttackPower(), 400000);
        EXPECT_EQ(s.director->unionVorchAttributeId, Ovani::AttributeID::Green);
        EXPECT_EQ(s.Passed(GameStateID::BallReturn), !clearsWave);
        if (clearsWave) continue;
        EXPECT_EQ(s.states, (std::vector<GameStateID>{GameStateID::UnionVorchPerformance, GameStateID::BallReturn,
                                                      GameStateID::ServiceShot}));
        // The ball came back to the player with the bullet time's life added.
        auto& union_ = static_cast<Ovani::GameStateUnionVorchPerformance&>(
            s.director->gameStateController->GetGameState(GameStateID::UnionVorchPerformance));
        Ovani::BallBaseController* back = Current(s);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->life(), union_.performance.currentBallLife + 1000);
        EXPECT_LT(Engine::Vector3::Distance(back->position(), s.Do([&] { return s.director->BallHomePosition(); })), 0.01f);
        EXPECT_TRUE(s.director->isAfterUnionVorch());
        // Only a return shot makes the next serve a just hit.
        s.Frames(31);
        Release(s);
        EXPECT_FLOAT_EQ(s.director->shotPower, 0.5f);
        ASSERT_TRUE(s.StepTo(GameStateID::Play, 5));
    }
}

// Alice serves in a room of two with full gauges and card 0's special ball chosen (the meteor
// when `meteor`); Bob watches.
struct RoomChosen : battle_test::HarnessBattles {
    bool meteor = false;
    // Runs once both battles have loaded, before the serve.
    std::function<void()> onLoaded;
    bool Start() {
        if (!HarnessBattles::Start()) return false;
        if (onLoaded) onLoaded();
        for (BattleSetup* s : {a.get(), b.get()}) {
            SetUpCards(*s);
            if (meteor) SetUpMeteorCard(*s);
            s->Do([&] { s->director->specialShotParameter.Max(); });
        }
        ToAlicesServe({.settleFrames = 2, .hintFrames = 22});
        if (b->director->CurrentState() != GameStateID::ServiceShotWait) return false;
        if (!a->Do([&] { return a->director->RequestSpecialShot(0); })) return false;
        room.Frames(3);
        return true;
    }
};

TEST(PerformanceStates, TwoWorldsPerformTheSpecialShotTogether) {
    RoomChosen w;
    ASSERT_TRUE(w.Start());
    for (BattleSetup* s : {w.a.get(), w.b.get()}) {
        ASSERT_NE(Current(*s), nullptr);
        EXPECT_EQ(Current(*s)->objectID, SpecialBall);
        EXPECT_TRUE(s->director->gameShotController->isSpecialShot());
    }
    Release(*w.a);
    std::vector<GameStateID> seen[2];
    float lowest[2] = {1, 1};
    // Each client's screen shows Alice's character (slot 0) in the special move's cut-in.
    std::vector<int> lentSlots[2];
    ASSERT_TRUE(w.room.Until(
        [&] {
            BattleSetup* both[2] = {w.a.get(), w.b.get()};
            for (int i = 0; i < 2; ++i) {
                const GameStateID now = both[i]->director->CurrentState();
                if (seen[i].empty() || seen[i].back() != now) seen[i].push_back(now);
                lowest[i] = std::min(lowest[i], both[i]->director->filterColor.r);
                const auto& held = both[i]->standIns->ui->cutIns.Held(Ovani::Battle::CharacterCutInPlaces::Place::SpecialMove);
                if (!held.empty() && (lentSlots[i].empty() || lentSlots[i].back() != held[0]->index)) lentSlots[i].push_back(held[0]->index);
            }
            return seen[0].back() == GameStateID::Play && seen[1].back() == GameStateID::Play;
        },
        150));
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(std::find(seen[i].begin(), seen[i].end(), GameStateID::SpecialShotPerformance), seen[i].end()) << i;
        EXPECT_NEAR(lowest[i], 0.2f, 1e-4f) << i;
        EXPECT_EQ(lentSlots[i], std::vector<int>{0}) << i;
        const auto& places = (i == 0 ? w.a : w.b)->standIns->ui->cutIns;
        EXPECT_EQ(places.lent(), 1) << i;
        EXPECT_EQ(places.givenBack(), 1) << i;
    }
    // Each client paid the card's two gauges from its own copy of the shared gauge.
    EXPECT_EQ(w.a->director->specialShotParameter.ChargeNumber / 1000, 2);
    EXPECT_EQ(w.b->director->specialShotParameter.ChargeNumber / 1000, 2);
    EXPECT_EQ(battle_test::ObjectTable(*w.a), battle_test::ObjectTable(*w.b));
}

// Both clients wait for the meteor's shower in the performance: only the turn player calls it, the
// room brings it to the other under the same Guid, its leaving on the turn player's client ends
// the wait, and both go on into Play with the same gauge and field.
TEST(PerformanceStates, TwoWorldsWaitForTheMeteorTogether) {
    using P = Ovani::SpecialShotPhase;
    RoomChosen w;
    w.meteor = true;
    ASSERT_TRUE(w.Start());
    BattleSetup* both[2] = {w.a.get(), w.b.get()};
    for (BattleSetup* s : both) {
        ASSERT_NE(Current(*s), nullptr);
        EXPECT_EQ(Current(*s)->objectID, Ovani::ObjectIDs::Ball_Meteo);
    }
    Release(*w.a);
    std::vector<P> phases[2];
    std::vector<GameStateID> seen[2];
    bool showerOnBoth = false;
    ASSERT_TRUE(w.room.Until(
        [&] {
            showerOnBoth = showerOnBoth || (MeteorShowers(*w.a) == 1 && MeteorShowers(*w.b) == 1);
            for (int i = 0; i < 2; ++i) {
                const P phase = both[i]->director->specialShotPhase();
                if (phase != P::None && (phases[i].empty() || phases[i].back() != phase)) phases[i].push_back(phase);
                const GameStateID now = both[i]->director->CurrentState();
                if (seen[i].empty() || seen[i].back() != now) seen[i].push_back(now);
            }
            return seen[0].back() == GameStateID::Play && seen[1].back() == GameStateID::Play;
        },
        600));
    EXPECT_TRUE(showerOnBoth);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(phases[i], (std::vector<P>{P::WaitStart, P::WaitLoop, P::WaitFinish, P::Finish})) << i;
        EXPECT_NE(std::find(seen[i].begin(), seen[i].end(), GameStateID::SpecialShotPerformance), seen[i].end()) << i;
    }
    // Both paid the card's gauge; the recovery in Play has not sent its first batch yet.
    EXPECT_EQ(w.b->director->specialShotParameter.ChargeNumber, w.a->director->specialShotParameter.ChargeNumber);
    EXPECT_EQ(w.a->director->specialShotParameter.ChargeNumber / 1000, 3);
    EXPECT_EQ(battle_test::ObjectTable(*w.a), battle_test::ObjectTable(*w.b));
}

// A room's service shot that runs out of time with a special ball chosen but not yet performed
// leaves as a normal ball, on both clients.
TEST(PerformanceStates, ATimedOutShotTurnsAnUnperformedSpecialBallBackToNormal) {
    RoomChosen w;
    ASSERT_TRUE(w.Start());
    ASSERT_EQ(Current(*w.b)->objectID, SpecialBall);
    w.room.Seconds(3.5);
    for (BattleSetup* s : {w.a.get(), w.b.get()}) {
        EXPECT_EQ(s->director->CurrentState(), GameStateID::Play);
        EXPECT_FALSE(s->director->gameShotController->isSpecialShot());
        EXPECT_FALSE(s->director->IsSpecialMoveActivated());
        ASSERT_NE(Current(*s), nullptr);
        EXPECT_EQ(Current(*s)->objectID, Ovani::ObjectIDs::Ball_Normal);
    }
    // Nothing was performed, so nothing was paid.
    EXPECT_EQ(w.a->director->specialShotParameter.ChargeNumber, 4000);
}

// --- what the performances show and play -------------------------------------------------------

// A battle's presentation around the performances: its sounds recorded, an event camera and the
// floor that keeps the dimmed field's depth, the battle music playing.
struct Presented {
    explicit Presented(BattleSetup& s) : setup(s) {
        s.Do([&] {
            sound = Ovani::Battle::BattleSoundRecorder::ProvideTo(s.world());
            Ovani::GameManager& d = *s.director;
            Engine::Camera* made = Engine::SceneObject::Create("EventCamera")->AddComponent<Engine::Camera>();
            made->cullingMask = 0;
            d.scenePresentation.SetUpEventCamera(made, s.standIns->cameras->gameCamera.get());
            floor = Engine::SceneObject::Create("DepthOnlyFloor");
            floor->SetActive(false);
            d.presentationObjects[static_cast<size_t>(Ovani::GameManager::Presentation::DepthOnlyFloor)] = floor;
            d.currentBGMCueName = "bgm_stg_fixture";
        });
    }
    bool EventCameraOn() const { return setup.director->scenePresentation.eventCamera.IsBusyLayerSelectiveEventCamera(); }
    // The recorded sounds among `wanted`, in order.
    std::vector<std::string> Heard(const std::vector<std::string>& wanted) const {
        std::vector<std::string> out;
        for (const auto& c : sound->calls) {
            if (std::find(wanted.begin(), wanted.end(), c) != wanted.end()) out.push_back(c);
        }
        return out;
    }
    BattleSetup& setup;
    std::shared_ptr<Ovani::Battle::BattleSoundRecorder> sound;
    Engine::SceneObject* floor = nullptr;
};

const std::vector<std::string> kSpecialShotSounds{
    "SE(20007)", "Voice(vch_00101_shot_sp_start_01)", "SELoop(30000)", "StopSELoop(30000)", "BGMVolume(0.3,0.4)",
    "Bgs(500003)", "BGMVolume(1,0.4)", "SE(20004)"};

TEST(PerformancePresentation, TheSpecialShotCallsItsBallLowersTheMusicUnderItsCutinAndReleases) {
    Served s;
    Presented p(s);
    s.Do([&] { s.director->specialShotParameter.Max(); });
    ASSERT_TRUE(s.Do([&] { return s.director->RequestSpecialShot(0); }));
    // The choice: the trigger, the turn character's call and the waiting loop until the release.
    EXPECT_EQ(p.Heard(kSpecialShotSounds), (std::vector<std::string>{"SE(20007)", "Voice(vch_00101_shot_sp_start_01)", "SELoop(30000)"}));
    EXPECT_EQ(p.sound->loops().size(), 1u);
    EXPECT_TRUE(s.standIns->turnPresentation->specialShotEffect);
    // The turn character, lent to the stand-in players, stands where the floor will light.
    OvaniTest::FakePlayer character(std::make_shared<OvaniTest::CallLog>(), "character", Engine::Guid::Empty());
    character.position_ = {1.0f, 0.5f, -6.0f};
    s.standIns->players->player = &character;
    Release(s);
    ASSERT_TRUE(s.StepTo(GameStateID::SpecialShotPerformance, 3));
    EXPECT_TRUE(p.EventCameraOn());
    EXPECT_FALSE(s.standIns->ui->mainUiVisible);
    ASSERT_TRUE(s.StepTo(GameStateID::Play, 120));
    // Each once, in order: the loop stops at the phase event, the music dips for the cut-in and
    // comes back with the tone, and the ball leaves with its sound.
    EXPECT_EQ(p.Heard(kSpecialShotSounds), kSpecialShotSounds);
    EXPECT_TRUE(p.sound->loops().empty());
    EXPECT_FALSE(p.EventCameraOn());
    EXPECT_TRUE(s.standIns->ui->mainUiVisible);
    // The floor under the turn character lights once, just above its feet.
    const auto floors = s.standIns->effects->Of(Ovani::EffectIDs::VorchFloor);
    ASSERT_EQ(floors.size(), 1u);
    EXPECT_EQ(floors.front()->layer, "TransparentFX");
    EXPECT_NEAR(Engine::Vector3::Distance(floors.front()->position, Engine::Vector3(1.0f, 0.7f, -6.0f)), 0.0f, 1e-4f);
    s.standIns->players->player = nullptr;
}

TEST(PerformancePresentation, GivingTheSpecialBallBackStopsItsLoop) {
    Served s;
    Presented p(s);
    s.Do([&] { s.director->specialShotParameter.Max(); });
    ASSERT_TRUE(s.Do([&] { return s.director->RequestSpecialShot(0); }));
    ASSERT_EQ(p.sound->loops().size(), 1u);
    // The card's button again: back to the normal ball, whose choice is silent.
    s.Do([&] { Ovani::AppNetworkManager::Current().SSInfo(false, 0, true); });
    s.Frames(2);
    EXPECT_FALSE(s.director->gameShotController->isSpecialShot());
    EXPECT_FALSE(s.standIns->turnPresentation->specialShotEffect);
    EXPECT_TRUE(p.sound->loops().empty());
    EXPECT_EQ(p.sound->Count("SE(20007)"), 1);
    EXPECT_EQ(p.sound->Count("SELoop(30000)"), 1);
}

TEST(PerformancePresentation, TheReturnShotGuardsTheScreenLiftsTheShotLayersAndRestoresThem) {
    Served s;
    Presented p(s);
    Release(s);
    ASSERT_TRUE(s.StepTo(GameStateID::Play, 5));
    s.Frames(10);
    Engine::Camera* game = s.standIns->cameras->gameCamera.get();
    const int32_t mask = game->cullingMask;
    const int ball = 1 << s.Do([] { return Engine::LayerMask::NameToLayer("Ball"); });
    ASSERT_NE(mask & ball, 0);
    s.Do([&] { s.director->specialShotParameter.ChargeNumber = 1500; });
    auto& screen = *s.standIns->turnPresentation;
    screen.calls.clear();
    s.standIns->blur->active = true;  // a blur of the flight the return cuts short
    ASSERT_TRUE(s.Do([&] { return s.director->RequestReturnShot(); }));
    ASSERT_TRUE(s.StepTo(GameStateID::ReturnShotEvent, 2));
    EXPECT_TRUE(screen.screenGuard);
    EXPECT_TRUE(p.EventCameraOn());
    EXPECT_EQ(game->cullingMask & ball, 0);
    EXPECT_TRUE(p.floor->activeSelf());
    EXPECT_FALSE(s.standIns->ui->playButtonInteractable);
    ASSERT_TRUE(s.StepTo(GameStateID::ServiceShot, 150));
    // Play ends for the performance: the player list leaves its shot mode first.
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"SetPlayerListShotMode(false)", "SetScreenGuard(true)", "ShowTapEffect(ReturnShot)",
                                                      "SetScreenGuard(false)"}));
    EXPECT_EQ(p.Heard({"SE(80016)", "SE(80017)"}), (std::vector<std::string>{"SE(80016)", "SE(80017)"}));
    EXPECT_FALSE(p.EventCameraOn());
    EXPECT_EQ(game->cullingMask, mask);
    EXPECT_FALSE(p.floor->activeSelf());
    EXPECT_TRUE(s.standIns->ui->mainUiVisible);
    EXPECT_FALSE(s.standIns->blur->active);
}

TEST(PerformancePresentation, TheUnionVorchHidesTheStageForItsCutinAndGivesTheCamerasBack) {
    Served s;
    Presented p(s);
    Release(s);
    ASSERT_TRUE(s.StepTo(GameStateID::Play, 5));
    s.Frames(5);
    s.Do([&] { s.director->SetupUnionVorchParameter(4, 4); });
    auto& screen = *s.standIns->turnPresentation;
    screen.calls.clear();
    s.standIns->cameras->calls.clear();
    ASSERT_TRUE(s.Do([&] { return s.director->RequestUnionVorch(); }));
    ASSERT_TRUE(s.StepTo(GameStateID::UnionVorchPerformance, 2));
    EXPECT_TRUE(p.EventCameraOn());
    EXPECT_FALSE(s.standIns->cameras->camerasEnabled);
    EXPECT_TRUE(screen.screenGuard);
    ASSERT_TRUE(s.StepTo(GameStateID::ServiceShot, 400));
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"SetPlayerListShotMode(false)", "SetScreenGuard(true)", "ShowTapEffect(UnionVorch)",
                                                      "StopScreenWarning()",
                                                      "SetVisibleStage(false)", "SetVisibleStage(true)", "InitGameCamera()",
                                                      "SetScreenGuard(false)"}));
    // The union vorch gives the game camera back once; the next is the service shot's own
    // set-up as it is entered.
    EXPECT_EQ(s.standIns->cameras->calls,
              (std::vector<std::string>{"SwitchGameCamera()", "SwitchGameCamera()"}));
    // The ball's flight into the trigger and the attack ball, once each.
    EXPECT_EQ(p.Heard({"SE(90002)", "SE(90007)"}), (std::vector<std::string>{"SE(90002)", "SE(90007)"}));
    EXPECT_FALSE(p.EventCameraOn());
    EXPECT_TRUE(s.standIns->cameras->camerasEnabled);
    EXPECT_TRUE(s.standIns->ui->mainUiVisible);
}

// The performance is every client's: both play it, once each, from the turn player's events.
TEST(PerformancePresentation, BothClientsOfARoomPlayTheSpecialShotsSoundsOnce) {
    RoomChosen w;
    std::unique_ptr<Presented> pa, pb;
    w.onLoaded = [&] {
        pa = std::make_unique<Presented>(*w.a);
        pb = std::make_unique<Presented>(*w.b);
    };
    ASSERT_TRUE(w.Start());
    Release(*w.a);
    ASSERT_TRUE(w.room.Until(
        [&] {
            return w.a->director->CurrentState() == GameStateID::Play && w.b->director->CurrentState() == GameStateID::Play;
        },
        150));
    EXPECT_EQ(pa->Heard(kSpecialShotSounds), kSpecialShotSounds);
    EXPECT_EQ(pb->Heard(kSpecialShotSounds), kSpecialShotSounds);
    EXPECT_EQ(battle_test::ObjectTable(*w.a), battle_test::ObjectTable(*w.b));
}

// The battle music is asked of the battle's music seam: the stage's cue, else the default
// stage's, else none; the performances' dip comes back to full volume by the same cue.
TEST(PerformancePresentation, TheBattleMusicGoesThroughTheBattlesSeam) {
    struct Case {
        const char* stage;
        std::vector<std::string> cues;  // the cues that exist
        std::string playing;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"80123", {"bgm_stg_80123", "bgm_stg_80001"}, "bgm_stg_80123", {"BGM(bgm_stg_80123)", "BGMVolume(1,0.4)"}},
        {"80123", {"bgm_stg_80001"}, "bgm_stg_80001", {"BGM(bgm_stg_80001)", "BGMVolume(1,0.4)"}},
        {"80123", {"bgm_other"}, "", {"StopBGM(0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playing);
        BattleWorld battle;
        std::shared_ptr<Ovani::Battle::BattleSoundRecorder> sound;
        battle.Do([&] { sound = Ovani::Battle::BattleSoundRecorder::ProvideTo(battle.world()); });
        sound->musicCues = c.cues;
        battle.Start();
        battle.Do([&] {
            sound->calls.clear();
            battle.director->stageName = c.stage;
            battle.director->currentBGMCueName.clear();
            battle.director->PlayBattleBGM();
            battle.director->ReturnBGM();
        });
        EXPECT_EQ(battle.director->currentBGMCueName, c.playing);
        EXPECT_EQ(sound->calls, c.calls);
    }
}


// --- the character cut-ins the screen's cut-ins borrow

namespace cutins {

using Ovani::Battle::CharacterCutInManager;
using Ovani::Battle::CutInType;
using Ovani::Battle::InGameUIChracterCutInController;
using Place = Ovani::Battle::CharacterCutInPlaces::Place;

CharacterCutInManager* Manager(BattleSetup& s) {
    return s.Do([] { return CharacterCutInManager::Instance(); });
}

// The view `place` holds while it is shown: the MainM view of `slot` without background, under
// the place's locator, showing its figure's texture while the figure plays.
void ExpectLent(BattleSetup& s, Place place, int slot) {
    const auto& places = s.standIns->ui->cutIns;
    ASSERT_EQ(places.Held(place).size(), 1u);
    InGameUIChracterCutInController* view = places.Held(place)[0].get();
    CharacterCutInManager* manager = Manager(s);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view, manager->Views(CutInType::MainM)[static_cast<size_t>(slot)].get());
    EXPECT_EQ(view->index, slot);
    EXPECT_EQ(view->sceneObject()->parent(), places.Locator(place)->sceneObject());
    EXPECT_FALSE(view->bgImage->enabled());
    auto* figure = manager->spriteAnimationControllers()[static_cast<size_t>(slot)].get();
    EXPECT_EQ(view->rawImage->texture, figure->RenderTexture());
    EXPECT_TRUE(figure->spriteRoot->activeSelf());
    EXPECT_TRUE(figure->renderCamera->enabled());
}

// Nothing lent: every view parked in the stash, every figure hidden, all given back that was lent.
void ExpectAllBack(BattleSetup& s) {
    const auto& places = s.standIns->ui->cutIns;
    CharacterCutInManager* manager = Manager(s);
    for (Place p : {Place::SpecialMove, Place::BulletTime, Place::TeamSkillOperating, Place::TeamSkillResult}) {
        EXPECT_TRUE(places.Held(p).empty()) << static_cast<int>(p);
        EXPECT_EQ(places.HeldNavi(p), nullptr) << static_cast<int>(p);
    }
    EXPECT_EQ(places.lent(), places.givenBack());
    for (CutInType t : {CutInType::MainL, CutInType::MainM, CutInType::SubL, CutInType::SubR}) {
        for (const auto& view : manager->Views(t)) EXPECT_EQ(view->sceneObject()->parent(), manager->stashRoot->sceneObject());
    }
    for (const auto& figure : manager->spriteAnimationControllers()) {
        EXPECT_FALSE(figure->spriteRoot->activeSelf());
        EXPECT_FALSE(figure->renderCamera->enabled());
    }
}

// Steps until `place` holds a view, at most `frames` frames.
bool UntilLent(Served& s, Place place, int frames) {
    for (int i = 0; i < frames && s.standIns->ui->cutIns.Held(place).empty(); ++i) s.Frames(1);
    return !s.standIns->ui->cutIns.Held(place).empty();
}

}  // namespace cutins

// The battle screen's initialisation loaded every slot's figure and four views and the navigator's;
// the fixture's content has cut-ins only for the fall-back characters (10101 and the navigator
// 10901, the stand-in quest's navigator), so the other three slots show the fall-back's.
// The special move, the union vorch's result and the return shot each borrow what the Parts name
// and give all of it back when they end.
TEST(PerformancePresentation, TheCutInsBorrowTheTurnPlayersCharacterAndGiveItBack) {
    using namespace cutins;
    Served s;
    CharacterCutInManager* manager = Manager(s);
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->spriteAnimationControllers().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NE(manager->spriteAnimationControllers()[i], nullptr) << i;
        for (CutInType t : {CutInType::MainL, CutInType::MainM, CutInType::SubL, CutInType::SubR}) {
            ASSERT_EQ(manager->Views(t).size(), 4u);
            EXPECT_NE(manager->Views(t)[i], nullptr) << i;
        }
    }
    ASSERT_NE(manager->naviCutInController(), nullptr);
    ASSERT_NE(manager->naviSpriteAnimationController(), nullptr);
    ExpectAllBack(s);
    const auto& places = s.standIns->ui->cutIns;

    // The special move of the player at slot 2.
    s.director->playerTurnIndex_ = 2;
    s.Do([&] { s.director->specialShotParameter.Max(); });
    ASSERT_TRUE(s.Do([&] { return s.director->RequestSpecialShot(0); }));
    Release(s);
    ASSERT_TRUE(UntilLent(s, Place::SpecialMove, 60));
    EXPECT_EQ(s.State(), GameStateID::SpecialShotPerformance);
    ExpectLent(s, Place::SpecialMove, 2);
    ASSERT_TRUE(s.StepTo(GameStateID::Play, 120));
    ExpectAllBack(s);
    EXPECT_EQ(places.lent(), 1);

    // The union vorch alone: its result shows the turn character as MainL and the navigator.
    s.Frames(5);
    s.Do([&] { s.director->SetupUnionVorchParameter(4, 4); });
    ASSERT_TRUE(s.Do([&] { return s.director->RequestUnionVorch(); }));
    ASSERT_TRUE(UntilLent(s, Place::TeamSkillResult, 200));
    ASSERT_EQ(places.Held(Place::TeamSkillResult).size(), 1u);
    InGameUIChracterCutInController* first = places.Held(Place::TeamSkillResult)[0].get();
    EXPECT_EQ(first, manager->Views(CutInType::MainL)[2].get());
    EXPECT_EQ(first->sceneObject()->parent(), places.Locator(Place::TeamSkillResult, 0)->sceneObject());
    ASSERT_EQ(places.HeldNavi(Place::TeamSkillResult), manager->naviCutInController());
    EXPECT_EQ(manager->naviCutInController()->sceneObject()->parent(), places.Locator(Place::TeamSkillResult, 1)->sceneObject());
    EXPECT_TRUE(manager->naviSpriteAnimationController()->renderCamera->enabled());
    ASSERT_TRUE(s.StepTo(GameStateID::ServiceShot, 400));
    ExpectAllBack(s);
    EXPECT_FALSE(manager->naviSpriteAnimationController()->renderCamera->enabled());

    // The return shot of whoever has the turn now.
    s.Frames(31);
    Release(s);
    ASSERT_TRUE(s.StepTo(GameStateID::Play, 5));
    s.Frames(10);
    s.Do([&] { s.director->specialShotParameter.ChargeNumber = 1500; });
    const int turn = s.director->playerTurnIndex();
    ASSERT_TRUE(s.Do([&] { return s.director->RequestReturnShot(); }));
    ASSERT_TRUE(UntilLent(s, Place::BulletTime, 30));
    ExpectLent(s, Place::BulletTime, turn);
    ASSERT_TRUE(s.StepTo(GameStateID::ServiceShot, 150));
    ExpectAllBack(s);
    EXPECT_EQ(places.lent(), 4);
}


// The special move's cut-in shows its card's picture from the card illustration service, its
// move's name and the card's level, plays its sound and says the turn character's line, and gives
// all of it back when it ends; the union vorch's gauge says the member's stop and the navigator's
// word; the return shot says the turn character's line at once. A second special move started
// while the first still plays gives back the first's picture and character at once.
TEST(PerformancePresentation, TheCutInsShowTheCardAndSayTheirLines) {
    using namespace cutins;
    using Ovani::Battle::CardIllustManager;
    namespace Voices = Ovani::Battle::CutInVoices;
    Served s;
    Presented p(s);
    // The cards' names and levels as the quest data would give them.
    struct Show final : Ovani::BattlePorts::ISpecialMoveShow {
        Ovani::BattlePorts::SpecialMoveShow SpecialMoveShowOfCard(int32_t cardIndex) const override {
            return {cardId + static_cast<uint32_t>(cardIndex), "Fixture Smash", 10};
        }
        uint32_t cardId = 0;
    };
    auto show = std::make_shared<Show>();
    show->cardId = s.standIns->quest->cards[0].cardId;
    s.world().Provide<Ovani::BattlePorts::ISpecialMoveShow>(show);
    CardIllustManager* illusts = s.Do([] {
        Engine::SceneObject* o = Engine::SceneObject::Create("CardIllustManager");
        auto* manager = o->AddComponent<CardIllustManager>();
        manager->illustRoot = o->CreateChild("Root")->transform();
        return manager;
    });
    ASSERT_EQ(s.Do([] { return CardIllustManager::Instance(); }), illusts);
    const auto& ui = *s.standIns->ui;
    const auto& cutIn = s.world().Get<Ovani::Battle::SpecialMoveCutInStandIn>();
    auto playerId = [&](int slot) { return s.Do([&] { return Voices::PlayerIdOfSlot(s.world(), slot); }); };
    auto oneOf = [&](const std::string& prefix, std::vector<std::string> cues) {
        const auto heard = p.sound->With("Voice(" + prefix);
        if (heard.size() != 1) return false;
        for (auto& c : cues) c = "Voice(" + c + ")";
        return std::find(cues.begin(), cues.end(), heard.front()) != cues.end();
    };

    s.director->playerTurnIndex_ = 2;
    const int32_t id = playerId(2);
    ASSERT_GT(id, 0);
    s.Do([&] { s.director->specialShotParameter.Max(); });
    ASSERT_TRUE(s.Do([&] { return s.director->RequestSpecialShot(0); }));
    Release(s);
    ASSERT_TRUE(UntilLent(s, Place::SpecialMove, 60));
    EXPECT_TRUE(cutIn.visible());
    EXPECT_FALSE(cutIn.isFinish());
    EXPECT_EQ(cutIn.nameText(), "Fixture Smash");
    EXPECT_EQ(cutIn.levelText(), "Lv.10");
    ASSERT_NE(cutIn.illust(), nullptr);
    EXPECT_EQ(cutIn.illust()->CardId, s.standIns->quest->cards[0].cardId);
    EXPECT_EQ(cutIn.cardImage(), illusts->renderTexture());
    EXPECT_EQ(illusts->queues().size(), 1u);
    EXPECT_EQ(p.sound->Count("SE(30001)"), 1);
    ASSERT_TRUE(s.StepTo(GameStateID::Play, 120));
    EXPECT_TRUE(cutIn.isFinish());
    EXPECT_FALSE(cutIn.visible());
    EXPECT_EQ(cutIn.illust(), nullptr);
    EXPECT_TRUE(illusts->queues().empty());
    ExpectAllBack(s);
    const std::string c = Voices::SpecialMoveCue(id, 1).substr(0, 10);  // "vch_00103_"
    EXPECT_TRUE(oneOf(c + "shot_sp_cutin_", {Voices::SpecialMoveCue(id, 1), Voices::SpecialMoveCue(id, 2),
                                             Voices::SpecialMoveCue(id, 3)}))
        << ::testing::PrintToString(p.sound->With("Voice("));

    // A second play before the first has ended: the first's borrowings are back at once.
    s.Do([&] {
        s.standIns->ui->PlaySpecialMoveCutin(2, 0);
        s.standIns->ui->PlaySpecialMoveCutin(1, 0);
    });
    EXPECT_EQ(illusts->queues().size(), 1u);
    ASSERT_EQ(ui.cutIns.Held(Place::SpecialMove).size(), 1u);
    EXPECT_EQ(ui.cutIns.Held(Place::SpecialMove)[0]->index, 1);
    EXPECT_EQ(ui.cutIns.lent() - ui.cutIns.givenBack(), 1);
    s.Do([&] {
        for (int i = 0; i < 10 && !s.standIns->ui->IsFinishSpecialMove(); ++i) {
        }
    });
    EXPECT_TRUE(illusts->queues().empty());
    ExpectAllBack(s);

    // The union vorch alone: slot 2's stop scores 100 (the gauge's default script) and the
    // navigator praises the perfect gauge by the member's face.
    s.Frames(5);
    s.Do([&] { s.director->SetupUnionVorchParameter(4, 4); });
    ASSERT_TRUE(s.Do([&] { return s.director->RequestUnionVorch(); }));
    ASSERT_TRUE(s.StepTo(GameStateID::ServiceShot, 400));
    const int32_t navi = s.Do([&] { return s.world().Find<Ovani::Battle::Ports::IBattleQuestData>()->naviCharacterId(); });
    EXPECT_EQ(navi, 10901);
    EXPECT_EQ(p.sound->Count("Voice(" + Voices::UnionStopCue(id, 100, 0, 1, 2) + ")"), 1);
    EXPECT_EQ(p.sound->Count("Voice(" + Voices::UnionNaviCue(navi, id, 100, 1) + ")"), 1);

    // The return shot of whoever has the turn now.
    s.Frames(31);
    Release(s);
    ASSERT_TRUE(s.StepTo(GameStateID::Play, 5));
    s.Frames(10);
    s.Do([&] { s.director->specialShotParameter.ChargeNumber = 1500; });
    const int32_t returner = playerId(s.director->playerTurnIndex());
    ASSERT_TRUE(s.Do([&] { return s.director->RequestReturnShot(); }));
    ASSERT_TRUE(UntilLent(s, Place::BulletTime, 30));
    EXPECT_TRUE(oneOf(Voices::ReturnShotCue(returner, 1).substr(0, 10) + "shot_return_",
                      {Voices::ReturnShotCue(returner, 1), Voices::ReturnShotCue(returner, 2)}));
    ASSERT_TRUE(s.StepTo(GameStateID::ServiceShot, 150));
    ExpectAllBack(s);
}

}  // namespace
