// The ball's rules one at a time, on a ball resting in the middle of the stand-in stage: the
// speed vector and its rates, the stop to rest, the restitution acceleration, wall losses,
// slowing near the player, life and its drain, death, and what the pool gives back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "battle/BattleWorld.h"
#include "battle/field/BallBaseController.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace battle_test {
namespace {

using Engine::Vector3;
using Ovani::BallBaseController;
using Ovani::BallFlags;
using Ovani::BGSignatureID;
using Ovani::ObjectState;

constexpr float kStepTime = 1.0f / 60.0f;

class BallRules : public ::testing::Test {
protected:
    void SetUp() override {
        battle.Start();
        battle.Frames(2);
        battle.ForcePlay();
        ball = battle.EnterBall({0, 0, -2}, 0.0f, 60000, 16.0f);
        ASSERT_NE(ball, nullptr);
    }
    template <class F>
    decltype(auto) Do(F&& f) {
        return battle.Do(std::forward<F>(f));
    }
    BattleWorld battle;
    BallBaseController* ball = nullptr;
};

// A fixed distance to the just zone.
struct FixedGuide final : Ovani::Network::Ports::IJudgeGuide {
    float distance = 100.0f;
    bool outside = false;
    float GetJustDistance(const Ovani::Network::Ports::IBall&) const override { return distance; }
    bool IsCheckCollisionOutSideRange(const Ovani::Network::Ports::IBall&) const override { return outside; }
};

TEST_F(BallRules, SpeedVector) {
    struct Case {
        const char* what;
        float speedPower, stopTimeRate, pitch;
        float step;  // expected length of one step
    };
    const Case cases[] = {
        {"all rates 1", 16.0f, 1.0f, 0.0f, 16.0f / 60.0f},
        {"racket stop", 16.0f, 0.01f, 0.0f, 0.16f / 60.0f},
        {"tilted forward: flat heading, y 0", 16.0f, 1.0f, 30.0f, 16.0f / 60.0f},
    };
    for (const Case& c : cases) {
        Do([&] {
            ball->speedPower = c.speedPower;
            ball->stopTimeRate = c.stopTimeRate;
            ball->transform()->set_rotation(Engine::Quaternion::Euler(c.pitch, 0.0f, 0.0f));
            ball->UpdateSpeedNormal(kStepTime);
        });
        EXPECT_NEAR(ball->speed.magnitude(), c.step, 1e-7f) << c.what;
        EXPECT_EQ(ball->speed.y, 0.0f) << c.what;
        EXPECT_NEAR(ball->speed.z, c.step, 1e-7f) << c.what;
    }
}

TEST_F(BallRules, SpeedChanges) {
    // ReduceSpeed: times the rate, never below the wall floor of 2.
    struct Reduce {
        float from, rate, to;
    };
    for (const Reduce r : {Reduce{16.0f, 0.9f, 14.4f}, Reduce{2.1f, 0.9f, 2.0f}, Reduce{30.0f, 0.5f, 15.0f}}) {
        Do([&] {
            ball->speedPower = r.from;
            ball->ReduceSpeed(r.rate);
        });
        EXPECT_FLOAT_EQ(ball->speedPower, r.to) << r.from << " x " << r.rate;
    }

    // AccelerationMove2(0.17, 11, 52) at speed 20: from 11, up to the clamp of 30 at half time,
    // back to 11 at the end; a second start during the run is ignored.
    battle.Frames(1);
    Do([&] {
        ball->speedPower = 20.0f;
        ball->AccelerationMove2(0.17f, 11.0f, 52.0f);
        ball->AccelerationMove2(0.5f, 5.0f, 60.0f);
    });
    EXPECT_FLOAT_EQ(ball->basePower, 11.0f);
    EXPECT_FLOAT_EQ(ball->accelerationSpeed, 52.0f);
    float peak = 0.0f;
    for (int i = 0; i < 6; ++i) {  // 0.2 s
        battle.Frames(1);
        peak = std::max(peak, ball->speedPower);
        EXPECT_LE(ball->speedPower, 30.0f);
    }
    EXPECT_FLOAT_EQ(peak, 30.0f);
    EXPECT_NEAR(ball->speedPower, 11.0f, 1e-3f);
    EXPECT_FALSE(ball->accelerationTimer.has_value());
}

TEST_F(BallRules, StopMoveBringsTheBallToRestAndMakesItInvalid) {
    battle.Frames(1);
    Do([&] { ball->StopMove(0.5f); });
    EXPECT_TRUE(ball->IsInvalid());
    float last = ball->speed.magnitude();
    for (int i = 0; i < 16; ++i) {  // a little over 0.5 s
        battle.Frames(1);
        EXPECT_LE(ball->speed.magnitude(), last + 1e-7f);
        last = ball->speed.magnitude();
    }
    EXPECT_EQ(ball->stopDecelerationRate, 0.0f);
    const Vector3 at = Do([&] { return ball->position(); });
    battle.Frames(10);
    EXPECT_EQ(Do([&] { return ball->position(); }), at);
    EXPECT_TRUE(ball->IsInvalid());
}

TEST_F(BallRules, SlowingNearThePlayer) {
    FixedGuide guide;
    battle.standIns->players->guide = &guide;
    struct Case {
        const char* what;
        float yaw, distance;
        bool outside;
        float rate;
    };
    const Case cases[] = {
        {"far", 180.0f, 9.0f, false, 1.0f},
        {"4 from the just point", 180.0f, 4.0f, false, 0.8f + 0.2f * 0.25f},
        {"at the just point", 180.0f, 0.0f, false, 0.8f},
        {"outside the check range", 180.0f, 10.0f, true, 0.8f + 0.2f * (10.0f / 8.0f) * (10.0f / 8.0f)},
        {"heading away", 0.0f, 4.0f, false, 1.0f},
    };
    for (const Case& c : cases) {
        guide.distance = c.distance;
        guide.outside = c.outside;
        Do([&] {
            ball->decelerationBallSlowSpeedRate = 1.0f;
            ball->SetYaw(c.yaw);
            ball->UpdateBallSlow();
        });
        EXPECT_FLOAT_EQ(ball->decelerationBallSlowSpeedRate, c.rate) << c.what;
        // The first frame of a slowing is marked.
        EXPECT_EQ(ball->IsTriggerBallSlow(), c.rate != 1.0f) << c.what;
    }
    // Slowed twice in a row: marked only the first time.
    guide.distance = 4.0f;
    guide.outside = false;
    Do([&] {
        ball->SetYaw(180.0f);
        ball->UpdateBallSlow();
        ball->UpdateBallSlow();
    });
    EXPECT_FALSE(ball->IsTriggerBallSlow());
    battle.standIns->players->guide = nullptr;
}

TEST_F(BallRules, LifeDrain) {
    struct Case {
        const char* what;
        bool slowed, hitStop;
        int32_t lost;  // of 1500, in one frame of 0.1 s
    };
    const Case cases[] = {
        {"plain", false, false, 100},
        {"a ball slowed near the player", true, false, 80},
        {"in a hit stop", false, true, 0},
    };
    battle.Do([&] { battle.balls->PausedAll(); });  // only the calls below drain
    for (const Case& c : cases) {
        Do([&] {
            ball->SetLife(1500);
            ball->decelerationBallSlowSpeedRate = c.slowed ? 0.9f : 1.0f;
            ball->hitStopTimer = c.hitStop ? 0.5f : 0.0f;
            ball->UpdateLife(0.1f);
        });
        EXPECT_EQ(ball->life(), 1500 - c.lost) << c.what;
        EXPECT_EQ(ball->lifeL, ball->life() * 100) << c.what;
        EXPECT_EQ(ball->IsLifeDuringConsumption(), c.lost > 0) << c.what;
    }
    ball->hitStopTimer = 0.0f;
    ball->decelerationBallSlowSpeedRate = 1.0f;
    // While the director holds the life (a performance), only the display is refreshed.
    battle.director->isPlayLifeStop_ = true;
    Do([&] {
        ball->SetLife(1500);
        ball->UpdateLife(0.1f);
    });
    EXPECT_EQ(ball->life(), 1500);
    battle.director->isPlayLifeStop_ = false;

    // The last 1000 units slow the ball and let it sink: at 500, halfway.
    Do([&] {
        ball->SetLife(500);
        ball->UpdateLife(0.0f);
    });
    EXPECT_FLOAT_EQ(ball->decelerationRate, std::sin(0.5f * 3.14159265f / 2.0f));
    EXPECT_NEAR(Do([&] { return ball->sphere->transform()->localPosition().y; }), 1.0f / 3.0f + (0.5f - 1.0f / 3.0f) * 0.5f,
                1e-6f);

    // The floor counts: one per second passed, none for a jump; the gauge from 10 s left.
    auto& signatures = battle.standIns->background->signatures;
    auto& ui = *battle.standIns->ui;
    auto setSeconds = [&](int32_t s) {
        Do([&] {
            ball->SetLife(s * 1000);
            ball->UpdateLife(0.0f);
        });
    };
    setSeconds(11);
    const int shows = ui.ballTimeGaugeShows;
    setSeconds(11);
    EXPECT_EQ(ui.ballTimeGaugeShows, shows);
    setSeconds(10);
    EXPECT_EQ(ui.ballTimeGaugeShows, shows + 1);
    setSeconds(4);
    signatures.clear();
    setSeconds(2);  // a jump over 3
    EXPECT_TRUE(signatures.empty());
    setSeconds(4);
    for (int s : {3, 2, 1, 0}) setSeconds(s);
    const std::vector<std::pair<BGSignatureID, bool>> counts{{BGSignatureID::LastCount3, true},
                                                             {BGSignatureID::LastCount2, true},
                                                             {BGSignatureID::LastCount1, true},
                                                             {BGSignatureID::LastCount0, true}};
    EXPECT_THAT(signatures, testing::ElementsAreArray(counts));

    // Drained to nothing: the buzzer beater, told each frame whether it was already.
    const int before = battle.director->buzzerBeaterCount;
    Do([&] {
        ball->SetLife(10);
        ball->UpdateLife(0.1f);
        ball->UpdateLife(0.1f);
    });
    EXPECT_EQ(ball->life(), 0);
    EXPECT_EQ(ball->lifeL, 0);
    EXPECT_TRUE(ball->IsBuzzerBeater());
    EXPECT_EQ(battle.director->buzzerBeaterCount, before + 2);
}

TEST_F(BallRules, TheTutorialKeepsTheLife) {
    battle.standIns->quest->tutorial = true;
    battle.director->isTutorialPlay_ = true;
    Do([&] {
        ball->SetLife(1500);
        ball->UpdateLife(0.1f);
        ball->AddBallLife(100);
        ball->DecBallLife(100, false);
    });
    EXPECT_EQ(ball->life(), 1500);
    battle.director->isTutorialPlay_ = false;
    Do([&] {
        ball->AddBallLife(100);
        ball->DecBallLife(300, false);
    });
    EXPECT_EQ(ball->life(), 1300);
    EXPECT_EQ(ball->lifeL, 130000);
}

TEST_F(BallRules, DeathAndTheNextBallFromThePool) {
    // Dead on a dead ball does nothing more.
    Do([&] { ball->SetDead(); });
    ASSERT_TRUE(ball->IsState(ObjectState::Dead));
    const size_t vanishes = battle.standIns->effects->Of(Ovani::EffectIDs::BallTurnEnd).size();
    EXPECT_EQ(vanishes, 1u);
    Do([&] { ball->Dead(); });
    EXPECT_EQ(battle.standIns->effects->Of(Ovani::EffectIDs::BallTurnEnd).size(), vanishes);
    // A ball dying on the last turn is finished at once.
    BallBaseController* last = battle.EnterBall({1, 0, -2}, 0.0f, 3000, 16.0f);
    battle.director->set_remainingTurn(0);
    Do([&] { last->SetDead(); });
    EXPECT_TRUE(last->IsFinish());
    battle.Frames(2);
    EXPECT_EQ(battle.registry->FindObject(last->guid()), nullptr);

    // Taken again from the pool, a ball starts clean.
    battle.director->set_remainingTurn(3);
    Do([&] {
        ball->curveRate = 0.7f;
        ball->judgeRate = 10.0f;
        ball->set_judgeID(Ovani::JudgeID::Just);
        ball->SetBallFlags(Ovani::Flag(BallFlags::WarpHole));
        ball->collisionObstacleList.emplace_back(ball);
        battle.balls->DestroyAll();
    });
    battle.Frames(2);
    BallBaseController* again = battle.EnterBall({0, 0, -2}, 0.0f, 3000, 16.0f);
    ASSERT_TRUE(again == ball || again == last);
    EXPECT_EQ(again->curveRate, 0.0f);
    EXPECT_EQ(again->judgeRate, 100.0f);
    EXPECT_EQ(again->judgeID(), Ovani::JudgeID::None);
    EXPECT_FALSE(again->InWarpHole());
    EXPECT_TRUE(again->collisionObstacleList.empty());
    EXPECT_FALSE(again->IsFinish());
    EXPECT_FALSE(again->sphereCollider->isTrigger);  // this client has the turn
}

// The reflection off a wall: mirrored about the wall's normal, a heading almost straight across
// the field turned 10° more along it, and the ball moved back to where the step began and on by
// one step of the new heading.
TEST_F(BallRules, ReflectionAndTheSideWallNudge) {
    struct Case {
        float yaw;
        Vector3 normal;
        float reflected;  // 0..360
    };
    const Case cases[] = {
        {260.0f, {1, 0, 0}, 110.0f},   // reflected to 100°: nudged
        {80.0f, {-1, 0, 0}, 290.0f},   // reflected to -80°: nudged to -70°
        {300.0f, {1, 0, 0}, 60.0f},    // 60°: left alone
        {170.0f, {0, 0, 1}, 10.0f},    // off the back: not near the crossing, left alone
    };
    battle.Do([&] { battle.balls->PausedAll(); });
    for (const Case& c : cases) {
        const Vector3 before{1.0f, 0.0f, -2.0f};
        Do([&] {
            ball->SetYaw(c.yaw);
            ball->speedPower = 12.0f;
            ball->beforePosition = before;
            ball->set_position(before + Vector3(0.1f, 0.0f, 0.1f));
            ball->Reflect(c.normal, false);
        });
        float yaw = std::fmod(Do([&] { return ball->transform()->eulerAngles().y; }) + 360.0f, 360.0f);
        EXPECT_NEAR(yaw, c.reflected, 1e-3f) << c.yaw;
        const Vector3 heading(std::sin(c.reflected * 0.017453292f), 0.0f, std::cos(c.reflected * 0.017453292f));
        const Vector3 at = Do([&] { return ball->position(); });
        EXPECT_NEAR(Vector3::Distance(at, before + heading * (12.0f / 60.0f)), 0.0f, 1e-4f) << c.yaw;
    }
    // Already moving away from the wall: nothing changes.
    Do([&] {
        ball->SetYaw(80.0f);
        ball->Reflect(Vector3(1, 0, 0), false);
    });
    EXPECT_NEAR(Do([&] { return ball->transform()->eulerAngles().y; }), 80.0f, 1e-3f);
}

// The marker grows in as the ball nears the far end; the display scale follows its target a
// tenth of the gap per hundredth of a second, after its delay; a forced scale applies at once.
TEST_F(BallRules, MarkerAndDisplayScale) {
    battle.Do([&] { battle.balls->PausedAll(); });
    struct Marker {
        float z;
        Vector3 scale;
        bool playing;
    };
    const float w = ball->makerWidthScale;
    for (const Marker m : {Marker{2.5f, {0.5f * w, 0.5f, 1.0f}, true}, Marker{1.9f, {0.0f, 0.0f, 1.0f}, false},
                           Marker{4.0f, {w, 1.0f, 1.0f}, true}, Marker{2.0f, {0.0f, 0.0f, 1.0f}, true}}) {
        Do([&] {
            ball->set_position({0.0f, 0.0f, m.z});
            ball->UpdateMarker();
        });
        EXPECT_EQ(ball->markerScale, m.scale) << m.z;
        EXPECT_EQ(ball->markerPlaying, m.playing) << m.z;
    }

    Do([&] {
        ball->ForceDispScale(0.2f, true);
        ball->nextDispScaleRate = 1.0f;
        ball->DispScaleDelayTime(0.5f);
    });
    EXPECT_EQ(Do([&] { return ball->parentRoot->transform()->localScale(); }), ball->dispScale * 0.2f);
    for (int i = 0; i < 50; ++i) Do([&] { ball->UpdateDispScale(0.01f); });
    EXPECT_FLOAT_EQ(ball->dispScaleRate, 0.2f);  // still waiting out the delay
    float gap = 1.0f - ball->dispScaleRate;
    for (int i = 0; i < 5; ++i) {
        Do([&] { ball->UpdateDispScale(0.01f); });
        const float now = 1.0f - ball->dispScaleRate;
        EXPECT_NEAR(now, gap * 0.9f, 1e-5f) << i;
        gap = now;
    }
    EXPECT_FLOAT_EQ(ball->circleShadowScale, ball->dispScaleRate);
}

TEST_F(BallRules, ColoursByAttribute) {
    const auto* red = battle.balls->GetColorTable(Ovani::AttributeID(2));
    ASSERT_NE(red, nullptr);
    EXPECT_FLOAT_EQ(red->BeginBlinkColor.r, 1.0f);
    EXPECT_FLOAT_EQ(red->BeginBlinkColor.g, 0.3f);
    EXPECT_EQ(battle.balls->GetColorTable(Ovani::AttributeID(42)), nullptr);
    // Two sets for one attribute: the first counts.
    auto table = std::make_shared<Ovani::BallColorTable>();
    table->list.Edit([](auto& rows) {
        rows.resize(2);
        rows[0].id = rows[1].id = Ovani::AttributeID(3);
        rows[0].JustStartColor = Engine::Color(0.1f, 0.2f, 0.3f, 1.0f);
        rows[1].JustStartColor = Engine::Color(0.9f, 0.9f, 0.9f, 1.0f);
    });
    const auto kept = battle.balls->ballColorTable;
    battle.balls->ballColorTable = table;
    ASSERT_NE(battle.balls->GetColorTable(Ovani::AttributeID(3)), nullptr);
    EXPECT_FLOAT_EQ(battle.balls->GetColorTable(Ovani::AttributeID(3))->JustStartColor.r, 0.1f);
    battle.balls->ballColorTable = kept;
}

// A pose that is not a number never reaches the field: the ball goes back to its last whole
// position, at rest.
TEST_F(BallRules, ANonFinitePoseIsReset) {
    battle.Frames(3);
    const Vector3 good = Do([&] { return ball->position(); });
    Do([&] { ball->speed = Vector3(std::nanf(""), 0.0f, 1.0f); });
    battle.Frames(1);
    const Vector3 p = Do([&] { return ball->position(); });
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
    EXPECT_NEAR(Vector3::Distance(p, good), 0.0f, 16.0f / 30.0f + 1e-4f);
    Do([&] { ball->speedPower = std::numeric_limits<float>::infinity(); });
    battle.Frames(2);
    EXPECT_TRUE(std::isfinite(ball->speedPower));
    const Vector3 q = Do([&] { return ball->position(); });
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.z));
}

}  // namespace
}  // namespace battle_test
