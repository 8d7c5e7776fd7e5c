// The normal ball on the stand-in stage, end to end: entered through the registry, flown for
// four seconds of 1/30 s frames between the side walls, the far wall and the back line, and
// taken off the field when its turn is over.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/FieldIds.h"
#include "battle/standin/StageStandIn.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace battle_test {
namespace {

using Engine::Vector3;
using Ovani::BallBaseController;
using Ovani::BallFlags;
using Ovani::Flag;
using Ovani::ObjectState;
using Ovani::Battle::StageStandIn;

constexpr float kStep = 16.0f / 60.0f;

float Yaw(const Vector3& v) {
    float y = std::atan2(v.x, v.z) * 57.29578f;
    return y < 0.0f ? y + 360.0f : y;
}

float AngleDiff(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

struct Frame {
    Vector3 position, before, speed;
    float yaw, speedPower;
    int32_t life;
    int32_t flags;
    ObjectState state;
};

Frame Sample(BattleWorld& battle, BallBaseController* ball) {
    return battle.Do([&] {
        return Frame{ball->transform()->position(), ball->beforePosition, ball->speed, Yaw(ball->forward()),
                     ball->speedPower, ball->ObjectBaseController::life, ball->ballFlags,
                     ball->stateMachine.GetCurrentState()};
    });
}

TEST(FieldBall, FliesReflectsDrainsDiesAndReturnsToThePool) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    battle.ForcePlay();
    BallBaseController* ball = battle.EnterBall({0, 0, -5}, 30.0f, 3000, 16.0f);
    ASSERT_NE(ball, nullptr);
    const Engine::Guid guid = ball->guid();
    ASSERT_NE(battle.registry->FindObject(guid), nullptr);

    std::vector<Frame> frames{Sample(battle, ball)};
    int contacts = 0;
    // Fly until the ball is about to touch the left side wall for the second time; then a
    // penalty takes the rest of its life, and that contact is its last.
    while (frames.size() < 200) {
        battle.Frames(1);
        const Frame prev = frames.back();
        const Frame now = Sample(battle, ball);
        frames.push_back(now);
        ASSERT_EQ(now.position.y, 0.0f) << "frame " << frames.size();
        const bool turned = AngleDiff(now.yaw, prev.yaw) > 1e-3f;
        const bool stopped = Vector3::Distance(now.position, prev.position) < 1e-6f;
        if (frames.size() > 2 && !turned && !stopped && now.life > 1000) {
            // Two physics steps of 16/60 each, less the wall losses so far.
            EXPECT_NEAR(Vector3::Distance(now.position, prev.position), 2.0f * now.speedPower / 60.0f, 1e-4f)
                << "frame " << frames.size();
        }
        if (turned && !stopped) {
            ++contacts;
            // The step after the contact starts from where the ball stood before it.
            EXPECT_LE(Vector3::Distance(now.position, now.before), prev.speedPower / 60.0f + 1e-5f);
            // Walls cost a tenth of the speed, never below the floor.
            if (std::fabs(now.position.x) > 4.5f || now.position.z > 3.5f) {
                EXPECT_LT(now.speedPower, prev.speedPower);
                EXPECT_GE(now.speedPower, 2.0f);
            }
        }
        if (turned && stopped) {
            // In a hit stop it stands where it was before the contact, turned.
            ++contacts;
            EXPECT_EQ(now.position, now.before);
        }
        EXPECT_LT(std::fabs(now.position.x), StageStandIn::kSideWallX - 0.5f);
        EXPECT_LT(now.position.z, StageStandIn::kFarWallZ - 0.5f);
        EXPECT_GT(now.position.z, StageStandIn::kBackLineZ);
        if (contacts >= 3 && now.position.x < -4.8f && now.yaw > 270.0f) break;
    }
    ASSERT_LT(frames.size(), 200u);
    // The entry frame's first step has no speed yet; from then on two steps of 16/60 a frame.
    EXPECT_NEAR(frames[1].position.x - frames[0].position.x, kStep * 0.5f, 1e-5f);  // sin 30°
    EXPECT_NEAR(frames[2].position.x - frames[1].position.x, 2.0f * kStep * 0.5f, 1e-5f);
    EXPECT_NEAR(frames[2].position.z - frames[1].position.z, 2.0f * kStep * 0.8660254f, 1e-5f);

    // The first contact is the corner of the right wall and the far wall: heading 30° becomes
    // 330° off the wall and 210° off the far wall, each contact costing a tenth of the speed.
    auto firstTurn = std::find_if(frames.begin() + 1, frames.end(), [](const Frame& f) { return f.speedPower < 16.0f; });
    ASSERT_NE(firstTurn, frames.end());
    EXPECT_FLOAT_EQ(firstTurn->speedPower, 16.0f * 0.9f);
    EXPECT_NEAR(firstTurn->yaw, 330.0f, 1e-3f);
    EXPECT_FLOAT_EQ((firstTurn + 1)->speedPower, 16.0f * 0.9f * 0.9f);
    EXPECT_NEAR((firstTurn + 1)->yaw, 210.0f, 1e-3f);

    // Wall effects stand at the contact points, on the ground.
    const auto walls = battle.standIns->effects->Of(Ovani::EffectIDs::HitWall);
    ASSERT_GE(walls.size(), 2u);
    for (const auto* e : walls) {
        EXPECT_EQ(e->position.y, 0.0f);
        const bool onSide = std::fabs(std::fabs(e->position.x) - (StageStandIn::kSideWallX - 0.5f)) < 1e-3f;
        const bool onFar = std::fabs(e->position.z - (StageStandIn::kFarWallZ - 0.5f)) < 1e-3f;
        EXPECT_TRUE(onSide || onFar) << e->position.x << ", " << e->position.z;
    }
    // The back line: heading toward the players, the safe count of 1 lets the miss count:
    // the miss effect and half a second of hit stop, during which no life drains.
    ASSERT_EQ(battle.standIns->effects->Of(Ovani::EffectIDs::MissHit).size(), 1u);
    // (The frame whose update ends the hit stop drains before its steps move the ball.)
    size_t stillFrames = 0, drainingStill = 0;
    for (size_t i = 1; i < frames.size(); ++i) {
        if (Vector3::Distance(frames[i].position, frames[i - 1].position) < 1e-6f) {
            ++stillFrames;
            if (frames[i].life != frames[i - 1].life) ++drainingStill;
        }
    }
    EXPECT_EQ(stillFrames, 14u);
    EXPECT_EQ(drainingStill, 1u);

    // Life drains at 1000 a second (33 or 34 a frame), except through the half second of hit
    // stop, one stretch of frames (it begins inside a physics step).
    std::vector<size_t> frozen;
    for (size_t i = 1; i < frames.size(); ++i) {
        const int32_t dec = frames[i - 1].life - frames[i].life;
        if (dec == 0) {
            frozen.push_back(i);
        } else {
            EXPECT_TRUE(dec == 33 || dec == 34) << "frame " << i << ": " << dec;
        }
    }
    ASSERT_NEAR(static_cast<double>(frozen.size()), 15.0, 1.0);
    EXPECT_EQ(frozen.back() - frozen.front(), frozen.size() - 1);
    // Floor counts begin once each as the whole seconds left fall (3 -> 2 -> 1).
    auto& signatures = battle.standIns->background->signatures;
    using Sig = Ovani::BGSignatureID;
    EXPECT_EQ(std::count(signatures.begin(), signatures.end(), std::make_pair(Sig::LastCount2, true)), 1);
    EXPECT_EQ(std::count(signatures.begin(), signatures.end(), std::make_pair(Sig::LastCount1, true)), 1);
    EXPECT_EQ(std::count(signatures.begin(), signatures.end(), std::make_pair(Sig::LastCount3, true)), 0);
    signatures.clear();

    // The penalty: life 0, the buzzer beater once, and the counts end, with count 0 begun.
    battle.Do([&] { ball->DecBallLife(ball->ObjectBaseController::life + 10, false); });
    EXPECT_TRUE(ball->IsBuzzerBeater());
    EXPECT_EQ(battle.director->buzzerBeaterCount, 1);
    EXPECT_FALSE(battle.standIns->ui->playButtonInteractable);
    const std::vector<std::pair<Sig, bool>> ended{
        {Sig::LastCount3, false}, {Sig::LastCount2, false}, {Sig::LastCount1, false}, {Sig::LastCount0, true}};
    EXPECT_THAT(signatures, testing::ElementsAreArray(ended));

    // The next contact is its last: the ball dies at the wall, still registered.
    int deathFrame = -1;
    for (int i = 0; i < 5 && deathFrame < 0; ++i) {
        battle.Frames(1);
        if (ball->IsState(ObjectState::Dead)) deathFrame = i;
    }
    ASSERT_GE(deathFrame, 0);
    EXPECT_FALSE(ball->IsFinish());
    // Finish one second later (the death frame's update is the first of 30), and the ball is
    // removed at the end of that very frame.
    int finishFrame = -1;
    for (int i = 1; i <= 40 && finishFrame < 0; ++i) {
        battle.Frames(1);
        if (ball->IsFinish()) {
            finishFrame = i;
            EXPECT_EQ(battle.registry->FindObject(guid), nullptr);
        } else {
            EXPECT_NE(battle.registry->FindObject(guid), nullptr);
        }
    }
    EXPECT_EQ(finishFrame, 29);
    EXPECT_EQ(battle.balls->Count(), 0u);
    EXPECT_FALSE(battle.Do([&] { return ball->sceneObject()->activeSelf(); }));
    // Back in the pool: the next ball is the same instance, with a fresh guid.
    BallBaseController* again = battle.EnterBall({0, 0, -5}, 0.0f, 3000, 16.0f);
    EXPECT_EQ(again, ball);
    EXPECT_NE(again->guid(), guid);
    EXPECT_FALSE(again->IsBuzzerBeater());
    EXPECT_FALSE(again->IsFinish());
}

// However fast, a ball never leaves the field through a wall one unit thick.
TEST(FieldBall, TopSpeedNeverPassesAWall) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    battle.ForcePlay();
    for (float yaw : {90.0f, 270.0f, 0.0f, 45.0f, 315.0f}) {
        for (float speed : {30.0f, 33.0f, 50.0f}) {
            BallBaseController* ball = battle.EnterBall({0, 0, 0}, yaw, 60000, speed);
            ASSERT_NE(ball, nullptr);
            for (int i = 0; i < 60; ++i) {
                battle.Frames(1);
                const Vector3 p = battle.Do([&] { return ball->transform()->position(); });
                // The centre never reaches the wall's middle: the ball is turned back at its face.
                ASSERT_LT(std::fabs(p.x), StageStandIn::kSideWallX) << yaw << "° " << speed;
                ASSERT_LT(p.z, StageStandIn::kFarWallZ) << yaw << "° " << speed;
            }
            battle.Do([&] { battle.balls->DestroyAll(); });
            battle.Frames(1);
        }
    }
}

// The serve sets the ball moving a frame before the aim gives it heading and power; the step it
// worked out in that frame, facing back towards the player, is not the shot's first step.
TEST(FieldBall, AnAimedBallLeavesFromRestAlongTheAim) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    battle.ForcePlay();
    BallBaseController* ball = battle.EnterBall({0, 0, -3}, 180.0f, 60000, 6.0f);
    ASSERT_NE(ball, nullptr);
    battle.Frames(1);
    const Vector3 before = battle.Do([&] { return ball->transform()->position(); });
    ASSERT_LT(before.z, -3.0f) << "the ball did not move back before the aim";
    battle.Do([&] {
        battle.director->shotPower = 0.5f;
        battle.director->ShotAngle = 180.0f;  // straight ahead
        battle.director->PlayBallParameter();
    });
    battle.Frames(1);
    const Vector3 after = battle.Do([&] { return ball->transform()->position(); });
    EXPECT_GT(after.z, before.z);
    EXPECT_EQ(after.x, before.x);
}

// Two battles fed the same input fly the same ball bit for bit.
TEST(FieldBall, TwoWorldsFlyTheSameBallBitForBit) {
    BattleWorld a, b;
    for (BattleWorld* w : {&a, &b}) {
        w->Start();
        w->Frames(3);
        w->ForcePlay();
    }
    BallBaseController* ballA = a.EnterBall({0.3f, 0, -5}, 37.0f, 5000, 18.0f);
    BallBaseController* ballB = b.EnterBall({0.3f, 0, -5}, 37.0f, 5000, 18.0f);
    ASSERT_TRUE(ballA && ballB);
    for (int i = 0; i < 150; ++i) {
        a.Frames(1);
        b.Frames(1);
        const Vector3 pa = a.Do([&] { return ballA->transform()->position(); });
        const Vector3 pb = b.Do([&] { return ballB->transform()->position(); });
        ASSERT_EQ(std::memcmp(&pa, &pb, sizeof pa), 0) << "frame " << i;
        ASSERT_EQ(ballA->life(), ballB->life()) << "frame " << i;
        ASSERT_EQ(std::memcmp(&ballA->speedPower, &ballB->speedPower, sizeof(float)), 0) << "frame " << i;
    }
}

}  // namespace
}  // namespace battle_test

namespace battle_test {
namespace {

// The ball manager's all-ball operations reach the balls the turn controls; the hold query sees a
// ball ahead of the player within the hold reach, its edge included.
TEST(FieldBall, TheManagersAllBallOperationsReachTheControlledBalls) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(2);
    BallBaseController* first = battle.EnterBall({0, 0, -5}, 0.0f, 3000, 0.0f, ObjectState::Wait);
    BallBaseController* second = battle.EnterBall({1, 0, 2}, 0.0f, 2000, 0.0f, ObjectState::Wait);
    ASSERT_TRUE(first && second);
    battle.Do([&] {
        auto& balls = *battle.balls;
        balls.AddBallLifeAll(500);
        balls.AddBallBarrierAll(2);
        balls.AddSafetyBarrierAll(3);
        balls.SetTimeScaleAll(0.5f);
    });
    for (BallBaseController* b : {first, second}) {
        EXPECT_EQ(b->ballBarrier, 2);
        EXPECT_EQ(b->safetyBarrier, 3);
        EXPECT_FLOAT_EQ(b->timeScale, 0.5f);
    }
    EXPECT_EQ(first->life(), 3500);
    EXPECT_EQ(second->life(), 2500);
    struct Case {
        float playerZ;
        bool hold;
    };
    // The balls stand at z -5 and 2; the reach is 8.
    for (const Case c : {Case{-13.0f, true}, Case{-13.01f, false}, Case{1.0f, true}, Case{2.0f, false}, Case{-6.0f, true}}) {
        EXPECT_EQ(battle.Do([&] { return battle.balls->IsPlayerHold({0.0f, 0.0f, c.playerZ}); }), c.hold) << c.playerZ;
    }
    battle.Do([&] { battle.balls->SetCurrentBallPosition({0.5f, 0.0f, -4.0f}, 90.0f); });
    EXPECT_EQ(battle.Do([&] { return battle.balls->CurrentBallController()->position(); }), Vector3(0.5f, 0.0f, -4.0f));
}

}  // namespace
}  // namespace battle_test
