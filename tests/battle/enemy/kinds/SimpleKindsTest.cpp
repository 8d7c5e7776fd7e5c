// The simple kinds on a loaded battle, each created through the object registry under its own id
// as a wave creates it: the bumpo's two-motion idle, the shield bumpo's guard cone (and a ball
// turned away by it), the bumper's spring and bounce, the bubble's movement sound once per loop of
// its move motion, the simple animated kind's idle from its wait clips and the empty
// placeholder's hidden body.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/TwoMotionSequencer.h"
#include "battle/enemy/kinds/EnemyBubbleController.h"
#include "battle/enemy/kinds/EnemyBumperController.h"
#include "battle/enemy/kinds/EnemyBumpoController.h"
#include "battle/enemy/kinds/EnemyPlainKinds.h"
#include "battle/enemy/kinds/EnemyShieldBumpoController.h"
#include "battle/enemy/kinds/EnemySimpleAnimatedController.h"
#include "battle/field/ObjectManager.h"
#include "battle/standin/BattleSoundRecorder.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/Debug.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/MasterFixtureLoader.h"

namespace {

using battle_test::BattleWorld;
using Engine::Vector3;
using Ovani::ObjectState;
using namespace Ovani::Battle;

class SimpleKinds : public testing::Test {
protected:
    BattleWorld battle;
    std::shared_ptr<BattleSoundRecorder> sound;

    void SetUp() override {
        battle.Start();
        battle.Frames(3);
        battle.Do([&] {
            OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle");
            sound = BattleSoundRecorder::ProvideTo(battle.world());
        });
    }

    // An enemy of that kind at `at`, facing the players, with life 5000, appearing.
    template <class Kind>
    Kind* Make(int32_t id, const Vector3& at = {0, 0, 4}, float yaw = 180.0f) {
        Kind* kind = battle.Do([&]() -> Kind* {
            battle.registry->Entry(Ovani::ObjectID(id), Ovani::ObjectTypeID::Enemy, at, {0, yaw, 0}, 0, std::nullopt);
            const auto& list = battle.standIns->enemies->objects();
            auto* e = list.empty() ? nullptr : dynamic_cast<Kind*>(list.back().get());
            if (e) {
                e->SetUp(5000, Ovani::AttributeID::Red, 0, 0, {});
                e->Appear();
            }
            return e;
        });
        EXPECT_NE(kind, nullptr) << "object id " << id;
        return kind;
    }

    // Plays frames until `enemy` is in `state` (at most `most`); whether it got there.
    bool Until(const EnemyBaseController* enemy, ObjectState state, int most = 120) {
        for (int i = 0; i < most && !enemy->IsState(state); ++i) battle.Frames(1);
        return enemy->IsState(state);
    }

    static int32_t Current(const EnemyBaseController* enemy) { return enemy->simpleAnimator()->AnimationNameHash(0); }
};

// The clips layer 0 starts over `frames`, in order, each start once (a loop restarting the same
// clip shows as a repeat).
std::vector<int32_t> ClipRun(BattleWorld& battle, const EnemyBaseController* enemy, int frames) {
    std::vector<int32_t> run;
    float lastTime = 0.0f;
    for (int i = 0; i < frames; ++i) {
        battle.Frames(1);
        const Engine::SimpleAnimator* a = enemy->simpleAnimator();
        const int32_t hash = a->AnimationNameHash(0);
        const float t = a->CurrentTime(0);
        const bool changed = run.empty() || run.back() != hash;
        if (changed || t < lastTime) run.push_back(hash);
        // The frame a clip changes still reads the last clip's time.
        lastTime = changed ? 0.0f : t;
    }
    return run;
}

TEST_F(SimpleKinds, ABumpoIdlesOnItsWaitFourTimesThenItsSecondWaitOnceAndAResetDrawsTwoToEight) {
    auto* bumpo = Make<EnemyBumpoController>(101);
    ASSERT_NE(bumpo, nullptr);
    ASSERT_TRUE(Until(bumpo, ObjectState::Wait));
    ASSERT_NE(bumpo->WaitMotionSequencer, nullptr);
    EXPECT_TRUE(bumpo->bumpoFlags.IsTwoMotionIdle());
    const EnemyBumpoController::Clips clips(EnemyBumpoController::kModel);
    // An idle made as its first frame makes one counts four loops of the wait (one second
    // each), then the second wait (1.5 s) plays once and the wait comes back.
    battle.Do([&] {
        bumpo->WaitMotionSequencer =
            std::make_shared<TwoMotionSequencer>(bumpo, clips.anim_wait, clips.anim_wait02, ObjectState::Wait, 0);
        bumpo->simpleAnimator()->Play(0, clips.anim_wait);
    });
    const std::vector<int32_t> run = ClipRun(battle, bumpo, 30 * 7);
    ASSERT_GE(run.size(), 6u);
    const std::vector<int32_t> expected = {clips.anim_wait, clips.anim_wait, clips.anim_wait, clips.anim_wait,
                                           clips.anim_wait02, clips.anim_wait};
    EXPECT_EQ(std::vector<int32_t>(run.begin(), run.begin() + 6), expected);

    // Loops of another layer, or while it is not waiting, count nothing.
    const int32_t counted = bumpo->WaitMotionSequencer->MotionLoopCounter;
    battle.Do([&] {
        Engine::AnimationLayer& layer0 = *bumpo->simpleAnimator()->Layer(0);
        bumpo->WaitMotionSequencer->NotifyMotionLooped(1, layer0);
        bumpo->stateMachine.SetState(ObjectState::Stop);
        bumpo->WaitMotionSequencer->NotifyMotionLooped(0, layer0);
    });
    EXPECT_EQ(bumpo->WaitMotionSequencer->MotionLoopCounter, counted);

    // Each new wait draws its change count anew, from 2 to 8.
    std::vector<int32_t> drawn;
    for (int i = 0; i < 40; ++i) {
        battle.Do([&] { bumpo->Wait(); });
        drawn.push_back(bumpo->WaitMotionSequencer->MotionChangeLoopCount);
        EXPECT_EQ(bumpo->WaitMotionSequencer->MotionLoopCounter, 0);
        EXPECT_EQ(Current(bumpo), clips.anim_wait);
        battle.Do([&] { bumpo->stateMachine.SetState(ObjectState::Stop); });
    }
    EXPECT_EQ(*std::min_element(drawn.begin(), drawn.end()), 2);
    EXPECT_EQ(*std::max_element(drawn.begin(), drawn.end()), 8);
}

TEST_F(SimpleKinds, TheRareBumpoPlaysItsOwnModelsMotionsAndSoundsItsEscapeOnce) {
    auto* rare = Make<EnemyRarebumpoController>(102);
    ASSERT_NE(rare, nullptr);
    ASSERT_TRUE(Until(rare, ObjectState::Wait));
    const EnemyBumpoController::Clips own(EnemyRarebumpoController::kModel);
    EXPECT_EQ(Current(rare), own.anim_wait);
    EXPECT_EQ(rare->WaitMotionSequencer->MotionB, own.anim_wait02);
    // Its escape sounds once as it starts, then runs as every enemy's does.
    battle.Do([&] { rare->StartEventEscape({3, 0, 4}, 1.0f); });
    EXPECT_EQ(sound->Count("SE(50075)"), 1);
    EXPECT_TRUE(rare->IsState(ObjectState::Event));
    // It has gone by then (its pointer with it); the sound stays one.
    battle.Frames(30);
    EXPECT_EQ(sound->Count("SE(50075)"), 1);
}

// A hit direction `degrees` off the enemy's front (it faces -z).
Vector3 OffFront(float degrees) {
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    return Vector3(std::sin(r), 0.0f, -std::cos(r));
}

TEST_F(SimpleKinds, AShieldBumpoGuardsWithinSixtyDegreesOfItsFrontButNeverAForcedHit) {
    auto* shield = Make<EnemyShieldBumpoController>(103);
    ASSERT_NE(shield, nullptr);
    ASSERT_TRUE(Until(shield, ObjectState::Wait));
    ASSERT_TRUE(shield->shieldObject);
    EXPECT_EQ(shield->shieldObject->transform()->parent(), shield->parentJointOfShield.get());
    struct Row {
        float degrees;
        bool forced, guarded;
    };
    for (const Row& row : {Row{0, false, true}, Row{30, false, true}, Row{-59, false, true}, Row{70, false, false},
                           Row{-70, false, false}, Row{180, false, false}, Row{0, true, false}, Row{30, true, false}}) {
        Vector3 direction = OffFront(row.degrees);
        EXPECT_EQ(shield->IsDefenceable(direction, row.forced), row.guarded) << row.degrees << (row.forced ? " forced" : "");
    }
}

TEST_F(SimpleKinds, AShieldBumpoTornDownTakesItsShieldWithItWithoutTryingToMoveItOut) {
    auto* shield = Make<EnemyShieldBumpoController>(103);
    ASSERT_NE(shield, nullptr);
    ASSERT_TRUE(Until(shield, ObjectState::Wait));
    const Engine::Ref<Engine::SceneObject> part = shield->shieldObject;
    ASSERT_TRUE(part.get());
    Engine::LogCapture logs;
    battle.Do([&] { Engine::Destroy(shield->sceneObject()); });
    battle.Frames(2);
    EXPECT_EQ(part.get(), nullptr);
    EXPECT_FALSE(logs.Contains("Cannot change the parent")) << logs.Entries().size();
}

TEST_F(SimpleKinds, AShieldBumpoTurnsAwayABallFromItsFrontAndPlaysItsGuardThenWaitsAgain) {
    auto* shield = Make<EnemyShieldBumpoController>(103, {0, 0, 4});
    ASSERT_NE(shield, nullptr);
    ASSERT_TRUE(Until(shield, ObjectState::Wait));
    battle.ForcePlay();
    // A ball from the players' side, straight at its face.
    ASSERT_NE(battle.EnterBall({0, 0, 1}, 0.0f, 1000, 20.0f), nullptr);
    ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return shield->guardCount > 0; }, 60));
    EXPECT_EQ(shield->life, 5000);
    EXPECT_TRUE(shield->shieldFlags.IsGuarded());
    EXPECT_GE(sound->Count("SE(50000)"), 1);
    EXPECT_EQ(Current(shield), EnemyShieldBumpoController::clips().anim_guard);
    // Once the guard has played out it is back on its wait.
    battle.Frames(30);
    EXPECT_EQ(Current(shield), EnemyShieldBumpoController::clips().anim_wait);
}

TEST_F(SimpleKinds, ABumperSpringsFromItsPushUnderdampedAndBouncesForOneSecond) {
    auto* bumper = Make<EnemyBumperController>(109);
    ASSERT_NE(bumper, nullptr);
    ASSERT_TRUE(Until(bumper, ObjectState::Wait));
    EXPECT_TRUE(bumper->IsBumper());
    battle.Do([&] {
        bumper->spring = 300.0f;
        bumper->damper = 10.0f;
        bumper->bumperAction = BumperAction(bumper->position(), 300.0f, 10.0f, bumper->springVerticalPower);
        bumper->Damage(100, Vector3(2, 0, 0), true, true);
    });
    EXPECT_EQ(bumper->bumperAction.CurrentOffset(), Vector3(2.0f, bumper->springVerticalPower, 0.0f));
    EXPECT_TRUE(bumper->bumperFlags.IsAction());
    EXPECT_TRUE(bumper->IsState(ObjectState::Event));
    EXPECT_EQ(bumper->life, 4900);
    // It swings past rest (underdamped: 10² < 4 × 300) and dies down; its model follows.
    float lowest = 2.0f, widest = 1.0f;
    int eventFrames = 0;
    for (int i = 0; i < 60; ++i) {
        battle.Frames(1);
        lowest = std::min(lowest, bumper->bumperAction.CurrentOffset().x);
        widest = std::max(widest, bumper->modelRootObjectTransform->localScale().x);
        if (bumper->IsState(ObjectState::Event)) ++eventFrames;
    }
    EXPECT_LT(lowest, -0.2f);
    EXPECT_LT(std::abs(bumper->bumperAction.CurrentOffset().x), 0.05f);
    EXPECT_EQ(bumper->meshRenderer->sceneObject()->transform()->localPosition(), bumper->bumperAction.CurrentOffset());
    // The bounce widens it towards 1.4 and lasts one second, then it waits at rest width.
    EXPECT_GT(widest, 1.3f);
    EXPECT_LE(widest, 1.4f + 1e-4f);
    EXPECT_GE(eventFrames, 29);
    EXPECT_LE(eventFrames, 31);
    EXPECT_TRUE(bumper->IsState(ObjectState::Wait));
    EXPECT_FLOAT_EQ(bumper->modelRootObjectTransform->localScale().x, 1.0f);
}

TEST_F(SimpleKinds, ABallOnABumperPlaysTheBumperSoundAndTakesItsLife) {
    auto* bumper = Make<EnemyBumperController>(109, {0, 0, 4});
    ASSERT_NE(bumper, nullptr);
    ASSERT_TRUE(Until(bumper, ObjectState::Wait));
    battle.ForcePlay();
    auto* ball = battle.EnterBall({0, 0, 1}, 0.0f, 1000, 20.0f);
    ASSERT_NE(ball, nullptr);
    battle.Do([&] { ball->attackPower = 1234; });
    ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return bumper->life < 5000; }, 60));
    EXPECT_GE(sound->Count("SE(60003)"), 1);
    EXPECT_TRUE(bumper->bumperFlags.IsAction());
    // Pushed the way the ball flew, then back to rest within its second of bouncing.
    EXPECT_TRUE(bumper->IsState(ObjectState::Event));
    battle.Frames(40);
    EXPECT_TRUE(bumper->IsState(ObjectState::Wait));
}

TEST_F(SimpleKinds, ABumperKilledByAHitStaysDead) {
    auto* bumper = Make<EnemyBumperController>(109);
    ASSERT_NE(bumper, nullptr);
    ASSERT_TRUE(Until(bumper, ObjectState::Wait));
    battle.Do([&] { bumper->Damage(6000, Vector3(1, 0, 0), true, true); });
    EXPECT_FALSE(bumper->IsState(ObjectState::Event));
    EXPECT_TRUE(bumper->IsDown());
}

TEST_F(SimpleKinds, TheBubblesMovementSoundPlaysOncePerLoopOfItsMoveMotion) {
    auto* bubble = Make<EnemyBubbleController>(107);
    ASSERT_NE(bubble, nullptr);
    ASSERT_TRUE(Until(bubble, ObjectState::Wait));
    EXPECT_EQ(Current(bubble), EnemyBubbleController::clips().anim_wait);
    // Walking a route between two points, its move motion a second a loop: three loops, three
    // sounds (each at 0.45 s into the loop, not every frame after it).
    battle.Do([&] {
        Ovani::Table::MoveParamItem route;
        route.MoveParams.emplace();
        for (float x : {2.0f, -2.0f}) {
            Ovani::Table::MoveParam step;
            step.MoveTime = 1.5f;
            step.MoveSpaceTypeID = Ovani::ObjectMeveSpaceTypeID::World;
            step.Position = Vector3(x, 0, 4);
            route.MoveParams->push_back(step);
        }
        bubble->SetMoveParamItem(route);
        bubble->stateMachine.SetState(ObjectState::Move);
    });
    EXPECT_EQ(Current(bubble), EnemyBubbleController::clips().anim_move);
    battle.Frames(90);
    EXPECT_TRUE(bubble->IsState(ObjectState::Move));
    EXPECT_EQ(sound->Count("SE(50044)"), 3);
    EXPECT_EQ(bubble->moveSECount, 3);
}

TEST_F(SimpleKinds, TheSimpleAnimatedKindIdlesOnItsWaitClips) {
    // Two wait clips: a two-motion idle of the first two.
    auto* two = Make<EnemySimpleAnimatedController>(106);
    ASSERT_NE(two, nullptr);
    ASSERT_TRUE(Until(two, ObjectState::Wait));
    EXPECT_TRUE(two->animatedFlags.IsInitialized());
    ASSERT_NE(two->WaitMotionSequencer, nullptr);
    EXPECT_EQ(two->WaitMotionSequencer->MotionA, two->nameWaits[0]);
    EXPECT_EQ(two->WaitMotionSequencer->MotionB, two->nameWaits[1]);

    // One wait clip: no sequencer, that clip loops.
    auto* one = Make<EnemySimpleAnimatedController>(106, {2, 0, 4});
    ASSERT_NE(one, nullptr);
    battle.Do([&] {
        one->waitClips.resize(1);
        one->Init();
        one->Wait();
    });
    EXPECT_EQ(one->WaitMotionSequencer, nullptr);
    EXPECT_EQ(Current(one), one->nameWaits[0]);
    battle.Frames(75);
    EXPECT_EQ(Current(one), one->nameWaits[0]);

    // No wait clip: its wait plays nothing new.
    battle.Do([&] {
        one->waitClips.clear();
        one->Init();
        one->stateMachine.SetState(ObjectState::Move);
    });
    const int32_t moving = Current(one);
    battle.Do([&] { one->Wait(); });
    EXPECT_EQ(Current(one), moving);
}

TEST_F(SimpleKinds, TheEmptyPlaceholderStandsWithoutModelOrShadow) {
    auto* empty = Make<EnemyEmptyController>(115);
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->meshRenderer->sceneObject()->activeSelf());
    EXPECT_EQ(empty->circleShadowScale, 0.0f);
    EXPECT_TRUE(empty->emptyFlags.IsHidden());
}

}  // namespace
