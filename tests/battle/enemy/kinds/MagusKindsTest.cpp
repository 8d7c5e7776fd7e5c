// The magus and the spider boss on their gallery waves, their operations called as the enemy
// skills' actuators will call them: the magus's lost-life steps (a rate of 0 is no step), its
// summons and refusals (a type outside 1..3 ends the turn skill), the hands coming in through
// the room's elimination and passing damage to the body, the hiding motion that merges two
// hides and carries the active-skill mark; the spider's charge set-up, its arming only after a
// leg has walked away, its bullet's damage in 64 bits, a leg without a slot, and both kinds'
// resume records through python3's json.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyMagus.h"
#include "battle/enemy/kinds/EnemySpiderBoss.h"
#include "battle/field/BallManager.h"
#include "battle/standin/BattleSoundRecorder.h"
#include "battle/field/ObjectManager.h"
#include "battle/flow/InGameDataManager.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/Coverage.h"
#include "engine/scene/Transform.h"
#include "serialization/ExternalTool.h"
#include "ChargeBossRoom.h"

namespace {

using Body = Ovani::Battle::EnemyMagusController;
using Hand = Ovani::Battle::EnemyMagusHandController;
using Spider = Ovani::Battle::EnemySpiderBossController;
using Leg = Ovani::Battle::EnemySpiderBossLegController;
using Ovani::ObjectState;

constexpr uint32_t kQuest = 9005;

// One gallery wave, started, its enemies come on and waiting.
struct GalleryWave {
    explicit GalleryWave(uint32_t wave) {
        battle_test::UseGalleryQuest(battle, kQuest, {wave});
        battle.Start();
        battle.Frames(120);
    }
    ~GalleryWave() {
        battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
    }
    template <class T>
    std::vector<T*> Of() {
        return EnemiesOf<T>(battle);
    }
    battle_test::BattleWorld battle;
};

std::string Python(const std::string& line, const std::string& body) {
    OvaniTest::TempFile in;
    in.WriteText(line);
    return OvaniTest::RunPython("import json\nr = json.loads(open('" + in.path() + "').read())\n" + body);
}

std::string LastLine(battle_test::BattleSetup& s) { return s.registry->interruptedRecords().back().second; }

int32_t Hash(const std::string& name) { return Engine::SimpleAnimator::StringToHash(name); }

// The enemy turn actions (1050) the world has sent.
uint64_t TurnActionsSent(Engine::World& world) {
    const auto codes = world.Get<Engine::Coverage>().Snapshot().Codes(Engine::Coverage::Family::EventSent);
    const auto it = codes.find(1050);
    return it == codes.end() ? 0 : it->second;
}

TEST(MagusKinds, LostLifeStepsAndTheirRefusals) {
    GalleryWave w(99001);
    ASSERT_EQ(w.Of<Body>().size(), 1u);
    Body& body = *w.Of<Body>()[0];
    w.battle.Do([&] {
        // Param1 25000: a summon for each quarter of the life lost.
        EXPECT_FLOAT_EQ(body.summonHPRate, 0.25f);
        body.maxlife = 1000;
        struct Case {
            int32_t life;
            bool due;
            int32_t steps;
        };
        for (const Case& c : {Case{1000, false, 0}, Case{760, false, 0}, Case{740, true, 1}, Case{400, true, 2}}) {
            body.life = c.life;
            body.CheckSummon();
            EXPECT_EQ(body.SummonCheckResult, c.due) << c.life;
            EXPECT_EQ(body.quotientBufferCount, c.steps) << c.life;
        }
        // A rate of 0 is no step at all, however much life is gone.
        body.summonHPRate = 0.0f;
        body.life = 1;
        body.CheckSummon();
        EXPECT_FALSE(body.SummonCheckResult);
        body.summonHPRate = 0.25f;
        body.life = 400;
        body.CheckSummon();
        // A summon type outside 1..3 still ends the turn skill and uses no step.
        body.turnSkillMarks.Set(Ovani::Battle::TurnSkillMark::MagusSummonHand);
        body.SummonHand(4, {1, 2});
        EXPECT_FALSE(body.IsProcessingTurnSkill());
        EXPECT_EQ(body.quotientCount, 0);
        EXPECT_FALSE(body.isSummonRightHand || body.isSummonLeftHand);
        // With one hand allowed and the left one out, a right summon is refused but its step used.
        body.isSummonLeftHand = true;
        body.turnSkillMarks.Set(Ovani::Battle::TurnSkillMark::MagusSummonHand);
        body.SummonHand(1, {1, 2});
        EXPECT_FALSE(body.IsProcessingTurnSkill());
        EXPECT_EQ(body.quotientCount, 2);
        EXPECT_FALSE(body.isSummonRightHand);
        body.isSummonLeftHand = false;
        body.life = body.maxlife;
        body.quotientCount = 0;
    });
    // The summoning motions by the hands out before.
    const auto& names = body.animNameHashData;
    EXPECT_EQ(names.Anim_Skill01(false, false, 3), Hash("anm_enm001003901_skil01_e_b"));
    EXPECT_EQ(names.Anim_Skill01(true, false, 3), Hash("anm_enm001003901_skil01_r_b"));
    EXPECT_EQ(names.Anim_Skill01(true, true, 3), 0);
    EXPECT_EQ(names.Anim_Skill01(false, false, 4), 0);
}

TEST(MagusKinds, HandsComeThroughTheEliminationPassDamageAndHideTogether) {
    GalleryWave w(99001);
    Body& body = *w.Of<Body>()[0];
    w.battle.Do([&] {
        body.maxSummonHandCount = 2;
        body.turnSkillMarks.Set(Ovani::Battle::TurnSkillMark::MagusSummonHand);
        body.SummonHand(3, {1, 2});
        EXPECT_TRUE(body.isSummonRightHand);
        EXPECT_TRUE(body.isSummonLeftHand);
        EXPECT_TRUE(body.IsState(ObjectState::Attack));
        EXPECT_EQ(body.simpleAnimator()->AnimationNameHash(0), Hash("anm_enm001003901_skil01_e_b"));
    });
    // The turn player's elimination brings in each placeholder group's next formation: the hand.
    w.battle.Frames(150);
    std::vector<Hand*> hands = w.Of<Hand>();
    ASSERT_EQ(hands.size(), 2u);
    EXPECT_FALSE(body.IsProcessingTurnSkill());
    Hand* right = body.rightHand;
    Hand* left = body.leftHand;
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(right->objectID, Ovani::ObjectID(274));
    EXPECT_EQ(right->body, &body);
    w.battle.Do([&] {
        // Param1 500: half of a hit goes to the hand, the same half to the body.
        const int32_t bodyLife = body.life, handLife = right->life;
        right->Damage(10, Engine::Vector3(), true, true);
        EXPECT_EQ(body.life, bodyLife - 5);
        EXPECT_EQ(right->life, handLife - 5);
        // A multi-hit through a hand leaves the body at 1 unless it is the killing one.
        body.RandaHandDamage(body.life + 100, false);
        EXPECT_EQ(body.life, 1);
        body.life = 300;
        // Both hands lost in one frame: one motion hides both.
        right->Dead(0, Engine::Vector3());
        left->Dead(0, Engine::Vector3());
        EXPECT_TRUE(body.IsState(ObjectState::Event));
        EXPECT_EQ(body.simpleAnimator()->AnimationNameHash(0), Hash("anm_enm001003901_skil02_b_e"));
        EXPECT_EQ(body.rightHand, nullptr);
        EXPECT_EQ(body.leftHand, nullptr);
        EXPECT_FALSE(body.isSummonRightHand || body.isSummonLeftHand);
    });
    // The withdrawal is the body's active skill, on the mark the enemy manager's query reads.
    const auto* enemies = Ovani::Battle::EnemyManager::Of(w.battle.world());
    w.battle.Frames(1);
    ASSERT_TRUE(body.IsState(ObjectState::Event));
    EXPECT_TRUE(body.IsEnemyFlags(Ovani::Battle::EnemyFlags::ProcessingActiveSkill));
    EXPECT_TRUE(enemies->CheckProcessingActiveSkill());
    w.battle.Frames(60);
    EXPECT_TRUE(right->IsDisAppeared() || right->IsState(ObjectState::DisAppear));
    EXPECT_FALSE(body.IsState(ObjectState::Event));
    EXPECT_FALSE(body.IsEnemyFlags(Ovani::Battle::EnemyFlags::ProcessingActiveSkill));
    EXPECT_FALSE(enemies->CheckProcessingActiveSkill());
}

TEST(MagusKinds, TheBodysResumeRecordRoundTripsThroughPythonsJson) {
    GalleryWave w(99001);
    Body& body = *w.Of<Body>()[0];
    w.battle.Do([&] {
        body.quotientCount = 2;
        body.StackInterruptedData();
    });
    const std::string line = LastLine(w.battle);
    EXPECT_EQ(Python(line, "print(r['objectID'], r['quotientCount'])\n"), "272 2\n");
    const std::string theirs = Python(line, "r['quotientCount'] = 3\nr = dict(reversed(list(r.items())))\nprint(json.dumps(r))\n");
    w.battle.Do([&] {
        body.quotientCount = 0;
        body.LoadInterruptedData(theirs);
        body.SetInterruptedData();
    });
    EXPECT_EQ(body.quotientCount, 3);
}

// The gallery magus's right hand, summoned and come on (null when it did not come).
Hand* SummonedRightHand(GalleryWave& w) {
    Body& body = *w.Of<Body>()[0];
    w.battle.Do([&] {
        body.maxSummonHandCount = 2;
        body.turnSkillMarks.Set(Ovani::Battle::TurnSkillMark::MagusSummonHand);
        body.SummonHand(3, {1, 2});
    });
    w.battle.Frames(150);
    return body.rightHand;
}

// Live play, a ball of the turn player's shot on its way far from every enemy, and the hand
// charging its beam on its countdown; false when the charge did not start.
bool StartBeamCharge(GalleryWave& w, Hand& hand) {
    w.battle.ForcePlay();
    if (!w.battle.EnterBall({0, 0, -6}, 180.0f, 20000, 0.05f)) return false;
    w.battle.Do([&] {
        hand.isReservationOneTimeActiveSkill = true;
        hand.ReservationActiveSkill(hand.activeSkillTimer);
        hand.NotifyGameStateInitPlay();
    });
    return hand.IsState(ObjectState::Event);
}

// A countdown runs only while the shot is live: a ball the screen guard holds stops it, as a
// paused one does, and it goes on from where it stood once the guard lets the ball go.
TEST(MagusKinds, TheHandsCountdownHoldsWhileTheBallIsScreenGuarded) {
    GalleryWave w(99001);
    Hand* summoned = SummonedRightHand(w);
    ASSERT_NE(summoned, nullptr);
    Hand& hand = *summoned;
    ASSERT_TRUE(StartBeamCharge(w, hand));
    w.battle.Frames(45);
    EXPECT_EQ(hand.quotientCount, 0);
    Ovani::BallBaseController* current = w.battle.Do([] { return Ovani::BallManager::Instance()->CurrentBallController(); });
    ASSERT_NE(current, nullptr);
    w.battle.Do([&] { current->IsScreenGuradedFlag = true; });
    EXPECT_FALSE(w.battle.Do([&] { return hand.IsUpdateActiveSkillExecTimer(); }));
    w.battle.Frames(90);
    EXPECT_EQ(hand.quotientCount, 0) << "the guarded ball's 3 s must not count";
    w.battle.Do([&] { current->IsScreenGuradedFlag = false; });
    EXPECT_TRUE(w.battle.Do([&] { return hand.IsUpdateActiveSkillExecTimer(); }));
    // 1.5 s ran before the guard: the first fifth (2 s) ends 0.5 s after it lets go.
    w.battle.Frames(12);
    EXPECT_EQ(hand.quotientCount, 0);
    w.battle.Frames(6);
    EXPECT_EQ(hand.quotientCount, 1);
}

// A charge's loop goes silent while the union vorch performs and plays on after at the volume it
// had; one the charge stopped meanwhile is not brought back.
TEST(MagusKinds, TheHandsChargeLoopIsSilentThroughTheUnionVorchAndComesBackAfter) {
    GalleryWave w(99001);
    std::shared_ptr<Ovani::Battle::BattleSoundRecorder> sound;
    w.battle.Do([&] { sound = Ovani::Battle::BattleSoundRecorder::ProvideTo(w.battle.world()); });
    Hand* summoned = SummonedRightHand(w);
    ASSERT_NE(summoned, nullptr);
    Hand& hand = *summoned;
    ASSERT_TRUE(StartBeamCharge(w, hand));
    ASSERT_EQ(sound->Count("SELoop(50086)"), 1);
    w.battle.Do([&] { hand.NotifyGameStateInitUnionVorchPerformance(); });
    EXPECT_EQ(sound->Count("SELoopVolume(50086,0)"), 1);
    w.battle.Do([&] { hand.NotifyGameStateExitUnionVorchPerformance(); });
    EXPECT_EQ(sound->Count("SELoopVolume(50086,1)"), 1);
    // Silenced again, then stopped by the charge's end before the performance is over.
    w.battle.Do([&] {
        hand.NotifyGameStateInitUnionVorchPerformance();
        hand.HideActiveSkillAnyEffect();
        hand.NotifyGameStateExitUnionVorchPerformance();
    });
    EXPECT_EQ(sound->Count("SELoopVolume(50086,0)"), 2);
    EXPECT_EQ(sound->Count("SELoopVolume(50086,1)"), 1);
    EXPECT_EQ(sound->Count("StopSELoop(50086)"), 1);
}

// The hands' beam on the gallery's 10 s countdown: its muzzle shows stage 0 as the charge starts
// and one more each further fifth of the countdown (2, 4, 6 and 8 s of live play); a suspend
// in the charge keeps the seconds run in the hand's countdown record, which python3's json reads
// and writes back, and the resumed charge shows the stages already run and goes on from there.
// A charge the enemies' attack drops keeps no stage in its state.
TEST(MagusKinds, TheHandsMuzzleStagesFollowItsCountdownAndResumeFromItsRecord) {
    for (const uint32_t wave : {99001u, 99003u}) {
        SCOPED_TRACE(wave);
        GalleryWave w(wave);
        ASSERT_EQ(w.Of<Body>().size(), 1u);
        Body& body = *w.Of<Body>()[0];
        Hand* summoned = SummonedRightHand(w);
        ASSERT_NE(summoned, nullptr);
        Hand& hand = *summoned;
        EXPECT_EQ(hand.objectID, Ovani::ObjectID(wave == 99001u ? 274 : 278));
        EXPECT_FLOAT_EQ(hand.activeSkillTimer, 10.0f);
        auto shown = [&] {
            int n = 0;
            for (float s : hand.appearEffectScales) n += s == 1.0f ? 1 : 0;
            return n;
        };
        ASSERT_TRUE(StartBeamCharge(w, hand));
        ASSERT_TRUE(w.battle.Do([&] { return hand.IsUpdateActiveSkillExecTimer(); }));
        EXPECT_EQ(shown(), 1);
        // The frame (of 1/30 s) on which each further stage came.
        std::vector<int> cameAt;
        for (int frame = 1; frame <= 5 * 30; ++frame) {
            const int before = shown();
            w.battle.Frames(1);
            if (shown() > before) cameAt.push_back(frame);
        }
        ASSERT_EQ(cameAt.size(), 2u);
        EXPECT_NEAR(cameAt[0], 60, 1);
        EXPECT_NEAR(cameAt[1], 120, 1);
        EXPECT_EQ(hand.quotientCount, 2);

        // Suspended 5 s into the charge.
        w.battle.Do([&] { hand.StackInterruptedData(); });
        const std::string line = LastLine(w.battle);
        EXPECT_EQ(Python(line, "print(r['objectID'], r['objectState'], r['isReservationOneTimeActiveSkill'], round(r['activeExecTimer'], 2))\n"),
                  fmt::format("{} {} True 5.0\n", static_cast<int32_t>(hand.objectID), static_cast<int32_t>(ObjectState::Event)));
        const std::string theirs = Python(line, "r['activeExecTimer'] = 7.0\nr = dict(reversed(list(r.items())))\nprint(json.dumps(r))\n");
        w.battle.Do([&] {
            hand.LoadInterruptedData(theirs);
            hand.SetInterruptedData();
            hand.ChangeInterruptedObjectState();
            hand.NotifyFinishedEnemyPositionManagerAdd();
        });
        ASSERT_TRUE(hand.IsState(ObjectState::Event));
        ASSERT_TRUE(hand.countDownTimer.has_value());
        EXPECT_FLOAT_EQ(hand.countDownTimer->Timer(), 7.0f);
        // 7 s of 10 run: stages 0 to 3, the fourth at 8 s, the beam at 10 s.
        EXPECT_EQ(hand.quotientCount, 3);
        EXPECT_EQ(shown(), 4);
        // The beam goes out once, as the countdown ends, to the enemy skills' actuator.
        const uint64_t sentBefore = TurnActionsSent(w.battle.world());
        int fourthAt = 0, endedAt = 0;
        for (int frame = 1; frame <= 4 * 30; ++frame) {
            w.battle.Frames(1);
            if (!fourthAt && shown() == 5) fourthAt = frame;
            if (!endedAt && hand.IsCountDouwnTimerFinish()) endedAt = frame;
        }
        EXPECT_NEAR(fourthAt, 30, 1);
        EXPECT_NEAR(endedAt, 90, 1);
        EXPECT_EQ(TurnActionsSent(w.battle.world()) - sentBefore, 1u);
        // The actuator's beam: the hand attacks, its muzzle goes dark, and it waits again.
        bool attacked = false;
        for (int frame = 1; frame <= 3 * 30 && !(attacked && hand.IsState(ObjectState::Wait)); ++frame) {
            w.battle.Frames(1);
            attacked = attacked || hand.IsState(ObjectState::Attack);
        }
        EXPECT_TRUE(attacked);
        EXPECT_TRUE(hand.IsState(ObjectState::Wait));
        EXPECT_EQ(shown(), 0);
        EXPECT_EQ(TurnActionsSent(w.battle.world()) - sentBefore, 1u);

        // A charge the enemies' attack drops: the stages it had reached fade, and none stays
        // counted in its state (each client counted them on its own frames of the shot).
        ASSERT_NE(body.leftHand, nullptr);
        Hand& left = *body.leftHand;
        w.battle.Do([&] {
            left.isReservationOneTimeActiveSkill = true;
            left.ReservationActiveSkill(left.activeSkillTimer);
            left.NotifyGameStateInitPlay();
        });
        ASSERT_TRUE(left.IsState(ObjectState::Event));
        w.battle.Frames(3 * 30);
        EXPECT_EQ(left.quotientCount, 1);
        w.battle.Do([&] { Ovani::Battle::EnemyManager::Of(w.battle.world())->NotifyGameStateInitEnemyAttack(); });
        EXPECT_TRUE(left.IsState(ObjectState::Wait));
        EXPECT_EQ(left.quotientCount, 0);
        EXPECT_NE(left.DigestState().find("q0"), std::string::npos) << left.DigestState();
        w.battle.Frames(30);
        for (float scale : left.appearEffectScales) EXPECT_EQ(scale, 0.0f);
    }
}

TEST(SpiderKinds, LegsHangAtTheirBonesAndTheBossArmsOnlyOnceOneHasWalkedAway) {
    GalleryWave w(99002);
    ASSERT_EQ(w.Of<Spider>().size(), 1u);
    Spider& boss = *w.Of<Spider>()[0];
    std::vector<Leg*> legs = w.Of<Leg>();
    ASSERT_EQ(legs.size(), 4u);
    // Param1 8000 and Param2 1500: an 8 s charge and a bullet of attack x 1.5.
    EXPECT_FLOAT_EQ(boss.activeSkillTime, 8.0f);
    EXPECT_EQ(boss.AttackRateMolecule, 1500);
    EXPECT_TRUE(boss.IsSpiderBossFlags(Ovani::Battle::SpiderBossBits::CheckStart));
    ASSERT_TRUE(boss.spiderLegList.has_value());
    EXPECT_EQ(boss.spiderLegList->size(), 4u);
    for (Leg* leg : legs) {
        ASSERT_NE(leg->legLocatorTransform, nullptr);
        EXPECT_EQ(leg->legLocatorTransform, boss.GetLocator(leg->groupIndex));
        EXPECT_LT((leg->position() - leg->legLocatorTransform->position()).sqrMagnitude(), 1e-6f);
        // Groups b + 1 .. b + MaxLegCount / 2 are the right legs, mirrored in z.
        EXPECT_EQ(leg->transformCache()->localScale().z < 0.0f, boss.IsRightLeg(leg->groupIndex)) << leg->groupIndex;
        EXPECT_EQ(leg->IsSeparateLegSkill(), leg->groupIndex == 1 || leg->groupIndex == 3) << leg->groupIndex;
    }
    EXPECT_EQ(boss.GetLocator(boss.groupIndex + 9), nullptr);
    w.battle.Frames(30);
    EXPECT_FALSE(boss.IsSpiderBossFlags(Ovani::Battle::SpiderBossBits::ActiveAttack));
    Leg* walker = legs[0]->IsSeparateLegSkill() ? legs[0] : legs[2];
    w.battle.Do([&] { walker->GotoPosition(Engine::Vector3(-4.0f, 0.0f, 1.0f)); });
    EXPECT_TRUE(walker->IsProcessingTurnSkill());
    w.battle.Frames(40);
    EXPECT_TRUE(walker->IsSeparatedBody());
    EXPECT_FALSE(walker->IsProcessingTurnSkill());
    EXPECT_LT((walker->position() - Engine::Vector3(-4.0f, 0.0f, 1.0f)).sqrMagnitude(), 1e-6f);
    EXPECT_TRUE(boss.IsSpiderBossFlags(Ovani::Battle::SpiderBossBits::ActiveAttack));
}

// The legs the boss's digest counts ("legs<n>").
std::string LegCount(const std::string& digest) {
    const size_t at = digest.rfind("legs");
    return at == std::string::npos ? std::string() : digest.substr(at);
}

TEST(SpiderKinds, ABarrierFindsTheBossAndItsLegsAsTheirFrameEndsWillLeaveThem) {
    using Ovani::Battle::SpiderBossBits;
    GalleryWave w(99002);
    Spider& boss = *w.Of<Spider>()[0];
    std::vector<Leg*> legs = w.Of<Leg>();
    ASSERT_EQ(legs.size(), 4u);
    Leg* walker = legs[0]->IsSeparateLegSkill() ? legs[0] : legs[2];
    Leg* holder = legs[0]->IsSeparateLegSkill() ? legs[1] : legs[0];
    ASSERT_FALSE(holder->IsSeparateLegSkill());
    w.battle.Do([&] { walker->GotoPosition(Engine::Vector3(-4.0f, 0.0f, 1.0f)); });
    w.battle.Frames(40);
    ASSERT_TRUE(boss.IsSpiderBossFlags(SpiderBossBits::ActiveAttack));
    // The turn player's word ends a fired attack; the boss arms again at that frame's end, as a
    // leg that walked away stands and others hold it. A barrier in between (the word came with
    // it in one read on a watcher) sees it armed already, as the turn player's frame left it.
    std::string ended;
    w.battle.Do([&] {
        boss.eventType = Spider::EventType::Attack;
        ASSERT_TRUE(boss.ApplyStep(Spider::kAttackEndStep, Engine::Vector3()));
        EXPECT_FALSE(boss.IsSpiderBossFlags(SpiderBossBits::ActiveAttack));
        ended = boss.DigestState();
    });
    w.battle.Frames(1);
    EXPECT_TRUE(boss.IsSpiderBossFlags(SpiderBossBits::ActiveAttack));
    EXPECT_EQ(w.battle.Do([&] { return boss.DigestState(); }), ended);
    // A leg brought down leaves the boss's list as it leaves the field, in a frame of each
    // client's own: it is counted out as it falls.
    std::string fallen;
    w.battle.Do([&] {
        holder->Damage(holder->life, Engine::Vector3(), true, true);
        ASSERT_EQ(holder->life, 0);
        fallen = LegCount(boss.DigestState());
    });
    EXPECT_EQ(fallen, "legs3");
    w.battle.Frames(120);
    ASSERT_TRUE(boss.spiderLegList.has_value());
    EXPECT_EQ(boss.spiderLegList->size(), 3u);
    EXPECT_EQ(LegCount(w.battle.Do([&] { return boss.DigestState(); })), fallen);
}

TEST(SpiderKinds, BulletDamageIsWideAndALegWithoutASlotStandsWhereItIs) {
    GalleryWave w(99002);
    Spider& boss = *w.Of<Spider>()[0];
    struct Case {
        int32_t attack, molecule, denominator, damage;
    };
    for (const Case& c : {Case{1000, 1500, 1000, 1500}, Case{2000000000, 1500, 1000, std::numeric_limits<int32_t>::max()},
                          Case{-2000000000, 1500, 1000, std::numeric_limits<int32_t>::min()}, Case{1000, 1500, 0, 0}}) {
        boss.attackPower = c.attack;
        boss.AttackRateMolecule = c.molecule;
        boss.AttackRateDenominator = c.denominator;
        EXPECT_EQ(boss.AttackBulletDamage(), c.damage) << c.attack << " x " << c.molecule << " / " << c.denominator;
    }
    Leg& leg = *w.Of<Leg>().back();
    const Engine::Vector3 at(3.0f, 0.0f, -2.0f);
    w.battle.Do([&] {
        boss.RemoveLegList(&leg);
        leg.groupIndex = 40;
        leg.spiderBoss = nullptr;
        leg.legLocatorTransform = nullptr;
        leg.Appear();
        leg.transformCache()->set_position(at);
    });
    w.battle.Frames(20);
    EXPECT_TRUE(leg.IsState(ObjectState::Appear));
    EXPECT_TRUE(leg.IsAdjustLegPosAppear);
    w.battle.Frames(Leg::kMaxLegSearchFrames + 40);
    EXPECT_FALSE(leg.IsAdjustLegPosAppear);
    EXPECT_TRUE(leg.legSearchGaveUp);
    EXPECT_FALSE(leg.IsState(ObjectState::Appear));
    EXPECT_EQ(leg.spiderBoss, nullptr);
}

TEST(SpiderKinds, ResumeRecordsRoundTripThroughPythonsJson) {
    GalleryWave w(99002);
    Spider& boss = *w.Of<Spider>()[0];
    Leg& leg = *w.Of<Leg>()[0];
    w.battle.Do([&] {
        boss.spiderBossFlags.Set(Ovani::Battle::SpiderBossBits::ActiveAttack);
        boss.eventType = Spider::EventType::Charge;
        boss.chargeRate = 0.5f;
        boss.activeSkillTimer = Framework::Utility::TimeController(8.0f, false, 0.0f);
        boss.activeSkillTimer->Update(4.0f);
        boss.StackInterruptedData();
    });
    const std::string line = LastLine(w.battle);
    EXPECT_EQ(Python(line, "print(r['objectID'], r['spiderBossFlags'], r['eventType'], r['chargeRate'], r['IsExistActiveSkillTime'], "
                           "r['activeSkillTime'], r['activeSkillTimer'], r['IsExistDisappearTime'])\n"),
              "181 3 5 0.5 True 8 4 False\n");
    w.battle.Do([&] {
        leg.spiderBossLegFlags.Set(Ovani::Battle::SpiderBossLegBits::AddBuffEffect);
        leg.StackInterruptedData();
    });
    const std::string legLine = LastLine(w.battle);
    EXPECT_EQ(Python(legLine, "print(r['objectID'], r['spiderBossLegFlags'] & 16)\n"), "248 16\n");
    const std::string theirs = Python(line, "r['activeSkillTimer'] = 6.0\nr = dict(reversed(list(r.items())))\nprint(json.dumps(r))\n");
    w.battle.Do([&] {
        boss.eventType = Spider::EventType::None;
        boss.activeSkillTimer.reset();
        boss.LoadInterruptedData(theirs);
        boss.SetInterruptedData();
    });
    EXPECT_EQ(boss.eventType, Spider::EventType::Charge);
    ASSERT_TRUE(boss.activeSkillTimer.has_value());
    EXPECT_FLOAT_EQ(boss.activeSkillTimer->Timer(), 6.0f);
    EXPECT_FLOAT_EQ(boss.chargeRate, 0.5f);
}

TEST(SpiderKinds, TheAttackMessageBuffsTheLegsThatStayAndReachesTheBossThroughTheEnemyManager) {
    GalleryWave w(99002);
    Spider& boss = *w.Of<Spider>()[0];
    std::vector<Leg*> legs = w.Of<Leg>();
    ASSERT_EQ(legs.size(), 4u);
    w.battle.Do([&] {
        auto* enemies = Ovani::Battle::EnemyManager::Of(w.battle.world());
        // A guid of no spider boss (another client's message) changes nothing.
        Ovani::EnemySpiderBossAttackParam stray;
        stray.guid = legs[0]->guid();
        stray.targetGroupIndices = std::vector<int32_t>{1, 2, 3, 4};
        enemies->SpiderBossAttack(stray);
        for (Leg* leg : legs) EXPECT_FALSE(leg->Is(Ovani::Battle::SpiderBossLegBits::AddBuffEffect));
        // The boss's own message: the legs that stay are buffed, the walking ones are not, and
        // alone the boss only stops waiting for it.
        boss.eventType = Spider::EventType::RequestWait;
        boss.spiderBossFlags.Set(Ovani::Battle::SpiderBossBits::RequestWait);
        Ovani::EnemySpiderBossAttackParam param;
        param.guid = boss.guid();
        param.skillTableID = boss.activeTurnSkillTableID;
        param.targetGroupIndices = std::vector<int32_t>{1, 2, 3, 4};
        enemies->SpiderBossAttack(param);
        for (Leg* leg : legs) {
            EXPECT_EQ(leg->Is(Ovani::Battle::SpiderBossLegBits::AddBuffEffect), !leg->IsSeparateLegSkill()) << leg->groupIndex;
        }
        EXPECT_FALSE(boss.IsSpiderBossFlags(Ovani::Battle::SpiderBossBits::RequestWait));
        EXPECT_EQ(boss.eventType, Spider::EventType::RequestWait);
        // A charge that is not full when the enemies attack is called off and asked for again.
        boss.eventType = Spider::EventType::Charge;
        boss.spiderBossFlags.Set(Ovani::Battle::SpiderBossBits::ExiseActiveSkillAttackBullet);
        boss.NotifyGameStateInitEnemyAttack();
        EXPECT_TRUE(boss.IsSpiderBossFlags(Ovani::Battle::SpiderBossBits::ActiveSkillAttackCancel));
        EXPECT_TRUE(boss.IsSpiderBossFlags(Ovani::Battle::SpiderBossBits::ActiveSkillAttackForceCancel));
        EXPECT_TRUE(boss.IsChargeCancel());
        boss.eventType = Spider::EventType::None;
        boss.spiderBossFlags.value = static_cast<int32_t>(Ovani::Battle::SpiderBossBits::CheckStart);
    });
}

}  // namespace
