// What the release sets up besides the ball's flight. The current card's special-shot mark comes on
// as a special shot is released (or its interrupted move is armed again) and goes off once the
// turn's ball has ended, on every client; a normal shot leaves it off. The skills that rode on the
// last shot's ball start again on this shot's ball, once, on the turn player's client only, and
// their register is emptied.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/skill/BallKinds.h"
#include "battle/BattleRoom.h"
#include "battle/BattleWorld.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/FieldIds.h"
#include "battle/skill/SkillManager.h"
#include "battle/standin/FieldManagerStandIns.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "battle/standin/PresentationStandIns.h"
#include "engine/scene/Transform.h"
#include "support/BattleFakes.h"

namespace {

using battle_test::BattleSetup;
using battle_test::BattleWorld;
using Ovani::GameStateID;

constexpr uint32_t kMove = 9901;

// Card 0's move makes the stand-in special ball for two gauges; the gauge is full.
void SetUpSpecialCard(BattleSetup& s) {
    s.Do([&] {
        auto& card = s.standIns->quest->cards[0];
        card.specialMove = kMove;
        card.specialMoveBallSkill = static_cast<int32_t>(Ovani::BallSkillIDs::MultiBall);
        card.specialMoveCost = 2;
        s.director->specialShotParameter.Max();
    });
}

void Release(BattleSetup& s) { battle_test::ReleaseShot(s); }

// The mark's calls on this world's screen, in order.
std::vector<std::string> MarkCalls(BattleSetup& s) {
    std::vector<std::string> out;
    for (const auto& c : s.standIns->ui->calls) {
        if (c.starts_with("SetCurrentPositionSpecialShotCardIcon(")) out.push_back(c);
    }
    return out;
}

const std::string kMarkOn = "SetCurrentPositionSpecialShotCardIcon(true)";
const std::string kMarkOff = "SetCurrentPositionSpecialShotCardIcon(false)";

bool StepTo(BattleSetup& s, GameStateID state, int maxFrames) {
    return battle_test::StepUntil(s.world(), [&] { return s.director->CurrentState() == state; }, maxFrames);
}

// A solo battle at its service shot with the aim unlocked, the turn ball served at (0, 0, -5).
struct Served : BattleWorld {
    Ovani::BallBaseController* ball = nullptr;
    bool Open() {
        Start();
        Frames(3);
        SetUpSpecialCard(*this);
        ball = EnterBall({0, 0, -5}, 0.0f, 3000, 0.0f, Ovani::ObjectState::Wait);
        Do([&] { director->GoShot(); });
        Frames(31);  // the floor hint's second
        return ball && director->CurrentState() == GameStateID::ServiceShot && director->gameShotController->isActive;
    }
};

TEST(ShotSetUp, TheSpecialShotsCardMarkComesOnAtTheReleaseAndGoesWithTheBall) {
    struct Case {
        const char* name;
        bool special;
        std::vector<std::string> atRelease, atTheBallsEnd;
    };
    const Case cases[] = {
        {"a special shot", true, {kMarkOn}, {kMarkOn, kMarkOff}},
        {"a normal shot", false, {}, {kMarkOff}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Served s;
        ASSERT_TRUE(s.Open());
        if (c.special) {
            ASSERT_TRUE(s.Do([&] { return s.director->RequestSpecialShot(0); }));
        }
        s.standIns->ui->calls.clear();
        Release(s);
        EXPECT_EQ(MarkCalls(s), c.atRelease);
        ASSERT_TRUE(StepTo(s, GameStateID::Play, 150));
        EXPECT_EQ(MarkCalls(s), c.atRelease);  // the performance and the flight leave it as it is
        s.Do([&] { s.balls->CurrentBallController()->SetBallFlags(Ovani::Flag(Ovani::BallFlags::Finish)); });
        ASSERT_TRUE(StepTo(s, GameStateID::WaitItemNextPosition, 5));
        EXPECT_EQ(MarkCalls(s), c.atTheBallsEnd);
        EXPECT_FALSE(s.standIns->ui->specialShotCardIcon);
    }
}

// The ball glows while the shot is aimed: the pull makes the glow at the ball's sphere (with the
// ball's build sound), a cancel or the release puts it out, and a glow that plays out by itself is
// forgotten. A just-hit shot lights the floor under the turn character as it leaves, unless it is
// special.
TEST(ShotSetUp, TheBallGlowsWhileAimedAndAJustHitShotLightsTheFloor) {
    using Ovani::Battle::EffectRecorder;
    namespace FX = Ovani::EffectIDs;
    auto pull = [](BattleSetup& s) {
        battle_test::Aim(s, Framework::Touch::TouchGesture::Began, 540.0f, 900.0f);
        battle_test::Aim(s, Framework::Touch::TouchGesture::Drag, 540.0f, 700.0f);
    };
    {
        SCOPED_TRACE("pull, cancel, pull, release");
        Served s;
        ASSERT_TRUE(s.Open());
        pull(s);
        auto glows = s.standIns->effects->Of(FX::BallGenerate);
        ASSERT_EQ(glows.size(), 1u);
        EXPECT_EQ(glows[0]->layer, "TransparentFX");
        EXPECT_EQ(glows[0]->position, s.ball->sphere->transform()->position());
        const EffectRecorder::Effect* first = glows[0];
        EXPECT_FALSE(first->stopped);
        s.Do([&] { s.director->OnShotCancelDragEvent(); });
        EXPECT_TRUE(first->stopped);
        EXPECT_EQ(s.director->effectItemBallGenerate, nullptr);
        s.Frames(31);  // the floor hint unlocks the aim again
        pull(s);
        glows = s.standIns->effects->Of(FX::BallGenerate);
        ASSERT_EQ(glows.size(), 2u);
        Release(s);
        EXPECT_TRUE(glows[1]->stopped);
        EXPECT_EQ(s.director->effectItemBallGenerate, nullptr);
        EXPECT_TRUE(s.standIns->effects->Of(FX::VorchFloor).empty()) << "an ordinary serve lights no floor";
    }
    {
        SCOPED_TRACE("a glow that plays out");
        Served s;
        ASSERT_TRUE(s.Open());
        s.standIns->effects->durations[FX::BallGenerate] = 0.2f;
        pull(s);
        ASSERT_NE(s.director->effectItemBallGenerate, nullptr);
        s.Frames(8);
        EXPECT_EQ(s.director->effectItemBallGenerate, nullptr) << "an ended glow is forgotten while the aim still holds";
    }
    for (bool special : {false, true}) {
        SCOPED_TRACE(special ? "a special shot after a return shot" : "a shot after a return shot");
        Served s;
        ASSERT_TRUE(s.Open());
        // The turn character, lent to the stand-in players, stands where the floor lights.
        OvaniTest::FakePlayer character(std::make_shared<OvaniTest::CallLog>(), "character", Engine::Guid::Empty());
        character.position_ = {1.0f, 0.5f, -6.0f};
        s.standIns->players->player = &character;
        if (special) {
            ASSERT_TRUE(s.Do([&] { return s.director->RequestSpecialShot(0); }));
        }
        s.Do([&] { s.director->isAfterReturnShot_ = true; });
        pull(s);
        s.Do([&] { s.director->OnShotEndDragEvent(-90.0f, 1.0f, special); });
        const auto floors = s.standIns->effects->Of(FX::VorchFloor);
        ASSERT_EQ(floors.size(), special ? 0u : 1u);
        if (!special) {
            EXPECT_EQ(floors[0]->position, Engine::Vector3(1.0f, 0.7f, -6.0f));
            EXPECT_EQ(floors[0]->layer, "TransparentFX");
        }
        s.Do([&] { s.standIns->players->player = nullptr; });
    }
}

// A battle resumed in the middle of a special move arms it again as the service shot begins, the
// card's mark first.
TEST(ShotSetUp, AResumedSpecialMoveShowsItsCardMarkAsTheShotBegins) {
    BattleWorld s;
    s.Start();
    s.Frames(3);
    SetUpSpecialCard(s);
    ASSERT_NE(s.EnterBall({0, 0, -5}, 0.0f, 3000, 0.0f, Ovani::ObjectState::Wait), nullptr);
    s.Do([&] {
        s.director->isSpecialMoveResume = true;
        s.standIns->ui->calls.clear();
        s.director->GoShot();
    });
    s.Frames(2);
    EXPECT_EQ(MarkCalls(s), std::vector<std::string>{kMarkOn});
    EXPECT_TRUE(s.director->gameShotController->isSpecialShot());
}

// Alice releases a special shot: her screen marks her card and clears the mark when the ball has
// ended; Bob's screen, which never showed it, clears it at the same step of his turn.
TEST(ShotSetUpRoom, TheMarkIsTheReleasersAndEveryClientClearsItAtTheBallsEnd) {
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    BattleSetup &a = *w.a, &b = *w.b;
    for (BattleSetup* s : {&a, &b}) SetUpSpecialCard(*s);
    w.ToAlicesServe({.life = 3000, .settleFrames = 2, .hintFrames = 22});
    ASSERT_EQ(b.director->CurrentState(), GameStateID::ServiceShotWait);
    ASSERT_TRUE(a.Do([&] { return a.director->RequestSpecialShot(0); }));
    w.room.Frames(3);
    for (BattleSetup* s : {&a, &b}) s->standIns->ui->calls.clear();
    Release(a);
    EXPECT_EQ(MarkCalls(a), std::vector<std::string>{kMarkOn});
    ASSERT_TRUE(w.room.Until(
        [&] { return a.director->CurrentState() == GameStateID::Play && b.director->CurrentState() == GameStateID::Play; }, 150));
    EXPECT_EQ(MarkCalls(b), std::vector<std::string>{});
    a.Do([&] { a.balls->CurrentBallController()->SetBallFlags(Ovani::Flag(Ovani::BallFlags::Finish)); });
    ASSERT_TRUE(w.room.Until(
        [&] {
            return a.director->CurrentState() == GameStateID::WaitItemNextPosition &&
                   b.director->CurrentState() == GameStateID::WaitItemNextPosition;
        },
        10));
    EXPECT_EQ(MarkCalls(a), (std::vector<std::string>{kMarkOn, kMarkOff}));
    EXPECT_EQ(MarkCalls(b), std::vector<std::string>{kMarkOff});
}

// --- pending ball skills ----------------------------------------------------------------------

// A skill riding on the normal ball, acquired with card 2, with 2.5 s left.
Ovani::BallSkillParam RidingSkill(int32_t ballObjectID = 28, int32_t ballIndex = 0, int32_t skillID = 7) {
    Ovani::BallSkillParam p;
    p.BallObjectID = ballObjectID;
    p.BallIndex = ballIndex;
    p.SkillID = skillID;
    p.SkillTableID = 701;
    p.LeftTime = 2.5f;
    return p;
}

// The player skills the battle's own skill manager started (on the turn player's client only),
// each as the ball manager asked for it.
struct ActuationRecorder {
    std::vector<Ovani::BattlePorts::PlayerSkillActuation> actuated;
};

// One per world, kept by the world, listening to the world's skill manager.
ActuationRecorder* Recorder(BattleSetup& s) {
    if (auto* found = s.world().FindOptional<ActuationRecorder>()) return found;
    auto r = std::make_shared<ActuationRecorder>();
    s.world().Provide<ActuationRecorder>(r);
    std::weak_ptr<ActuationRecorder> weak = r;
    s.standIns->skills->OnActuated += [weak](const Ovani::SkillManager::Actuated& a) {
        auto rec = weak.lock();
        if (!rec || a.isEnemy) return;
        Ovani::BattlePorts::PlayerSkillActuation out;
        out.skillID = a.skillID;
        out.isSkillItem = a.param.isSkillItem;
        out.position = a.param.position;
        out.rotation = a.param.rotation;
        out.isEnemy = a.param.isEnemy;
        out.targetGroupIndices = a.param.targetGroupIndices.value_or(std::vector<int32_t>{});
        out.playerSkillEffectID = a.param.skillTableID;
        out.guidString = a.param.guidString.value_or("");
        out.leftTime = a.param.leftTime;
        out.groupCount = a.param.groupCount;
        out.cardIndex = a.param.cardIndex;
        rec->actuated.push_back(out);
    };
    return r.get();
}

void Register(BattleSetup& s, Ovani::BallSkillParam p, int32_t cardIndex = 2) {
    Recorder(s);
    s.Do([&] {
        p.AddIndex = s.balls->registers.skillAddIndex();
        s.balls->registers.AddSkill(p, cardIndex);
    });
}

const std::vector<Ovani::BattlePorts::PlayerSkillActuation>& Actuated(BattleSetup& s) { return Recorder(s)->actuated; }

TEST(ShotSetUp, ARidingSkillStartsOnceOnTheServedBallAtTheRelease) {
    Served s;
    ASSERT_TRUE(s.Open());
    Register(s, RidingSkill());
    const Engine::Vector3 at = s.ball->transform()->position();
    const Engine::Vector3 facing = s.ball->transform()->eulerAngles();
    Release(s);
    ASSERT_EQ(Actuated(s).size(), 1u);
    const auto& a = Actuated(s).front();
    EXPECT_EQ(a.skillID, 7);
    EXPECT_TRUE(a.isSkillItem);
    EXPECT_FALSE(a.isEnemy);
    EXPECT_TRUE(a.targetGroupIndices.empty());
    EXPECT_EQ(a.playerSkillEffectID, 701u);
    EXPECT_EQ(a.guidString, s.ball->guid().ToString());
    EXPECT_FLOAT_EQ(a.leftTime, 2.5f);
    EXPECT_EQ(a.groupCount, 0);
    EXPECT_EQ(a.cardIndex, 2);
    EXPECT_EQ(a.position, at);
    EXPECT_EQ(a.rotation, facing);
    // The register is empty and hands out 0 again.
    EXPECT_TRUE(s.balls->registers.BallSkillDictionary().empty());
    EXPECT_EQ(s.balls->registers.skillAddIndex(), 0);
    // The next set-up has nothing to start.
    ASSERT_TRUE(StepTo(s, GameStateID::Play, 10));
    s.Do([&] { s.director->SetupShot(false); });
    EXPECT_EQ(Actuated(s).size(), 1u);
}

// Which ball a riding skill starts on: a normal ball's skill on the last ball that is not a
// multi-ball's option (the first ball when all are), another kind's on its ball of that index
// among the balls of its kind. An index no ball has starts nothing and the others still run;
// with no ball on the field nothing starts.
TEST(ShotSetUp, ARidingSkillFindsItsBall) {
    using Ovani::ObjectIDs::Ball_Normal;
    const Ovani::ObjectID kSpecial = Ovani::BallObjectIDs::Ball_Multi_Parent;
    struct Ball {
        Ovani::ObjectID kind;
        bool option;
    };
    struct Case {
        const char* name;
        std::vector<Ball> balls;
        std::vector<Ovani::BallSkillParam> skills;
        std::vector<int> targets;  // the ball each started skill rides on, in order
    };
    const int32_t normal = 28, special = static_cast<int32_t>(kSpecial);
    const Case cases[] = {
        {"normal, the last not an option", {{Ball_Normal, false}, {Ball_Normal, false}, {Ball_Normal, true}}, {RidingSkill()}, {1}},
        {"normal, all options", {{Ball_Normal, true}, {Ball_Normal, true}}, {RidingSkill()}, {0}},
        {"its kind's second", {{kSpecial, false}, {Ball_Normal, false}, {kSpecial, false}}, {RidingSkill(special, 1)}, {2}},
        {"an index past its kind",
         {{kSpecial, false}, {Ball_Normal, false}},
         {RidingSkill(special, 1, 8), RidingSkill(normal, 0, 9)},
         {1}},
        {"no ball", {}, {RidingSkill()}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleWorld s;
        s.Start();
        s.Frames(3);
        std::vector<Ovani::BallBaseController*> made;
        for (const Ball& b : c.balls) {
            Ovani::BallBaseController* ball = s.EnterBall({static_cast<float>(made.size()), 0, -5}, 0.0f, 3000, 0.0f,
                                                          Ovani::ObjectState::Wait);
            ASSERT_NE(ball, nullptr);
            s.Do([&] {
                ball->objectID = b.kind;  // the kinds' own balls come later; the skill goes by the id
                if (b.option) ball->SetBallFlags(Ovani::Flag(Ovani::BallFlags::MultiOption));
            });
            made.push_back(ball);
        }
        for (const auto& skill : c.skills) Register(s, skill);
        s.Do([&] { s.balls->ExecSkill(); });
        ASSERT_EQ(Actuated(s).size(), c.targets.size());
        for (size_t i = 0; i < c.targets.size(); ++i) {
            EXPECT_EQ(Actuated(s)[i].guidString, made[static_cast<size_t>(c.targets[i])]->guid().ToString()) << i;
        }
    }
}

// In a room both clients hold the riding skill; the time-up shot sets the shot up on both, and
// only the turn player's client starts the skill. Both registers are emptied.
TEST(ShotSetUpRoom, TheTimeUpShotStartsARidingSkillOnTheTurnPlayersClientOnly) {
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    BattleSetup &a = *w.a, &b = *w.b;
    a.Do([&] {
        a.balls->Create(Ovani::ObjectIDs::Ball_Normal, 0, {0, 0, -5}, {0, 0, 0}, 20000, Ovani::ObjectState::Wait, 1, 0.0f,
                        20000, 0.0f, 0, 0.0f);
    });
    w.room.Frames(2);
    for (BattleSetup* s : {&a, &b}) {
        Register(*s, RidingSkill());
        s->Do([&] { s->director->GoShot(); });
    }
    w.room.Seconds(3.5);
    for (BattleSetup* s : {&a, &b}) {
        EXPECT_EQ(s->director->CurrentState(), GameStateID::Play);
        EXPECT_TRUE(s->balls->registers.BallSkillDictionary().empty());
    }
    ASSERT_EQ(Actuated(a).size(), 1u);
    EXPECT_EQ(Actuated(a).front().guidString, a.Do([&] { return a.balls->CurrentBallController()->guid().ToString(); }));
    EXPECT_TRUE(Actuated(b).empty());
}

}  // namespace
