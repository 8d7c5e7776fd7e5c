// The balls that lob or strike from the wall, each on a loaded solo battle with the aim given by
// the test: the NapalmBall's lob lasts its length over the jump speed and bursts at its end; the
// WeaverWall's target keeps to its limits, its ball bounces off its wall's faces and ends, and
// its wall rises when told and falls when let go; the CuttingIronSword leaps to the wall on its
// line and marks the enemies on it nearest first, and its screen guard gives the player's easy
// mode back only when this use of the ball took it; its sword lives a second.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

#include "battle/actuator/BulletCuttingIronSwordController.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "battle/actuator/BulletWeaverWallController.h"
#include "battle/actuator/SkillBulletRig.h"
#include "battle/actuator/SkillIds.h"
#include "battle/field/BallManager.h"
#include "battle/flow/GameStateID.h"
#include "battle/ports/PlayerFlowPorts.h"
#include "battle/ports/SpecialBallAimPorts.h"
#include "battle/skill/BallCuttingIronSwordController.h"
#include "battle/skill/BallNapalmBallController.h"
#include "battle/skill/BallWeaverWallController.h"
#include "engine/json/JsonUtility.h"
#include "engine/scene/Transform.h"
#include "serialization/ExternalTool.h"

namespace {

using battle_test::AddEnemy;
using battle_test::LiveBullets;
using Engine::Vector3;
using Ovani::BallCuttingIronSwordController;
using Ovani::BallNapalmBallController;
using Ovani::BallSkillIDs;
using Ovani::BallWeaverWallController;
using Ovani::BulletWeaverWallController;

// The aim as the test sets it: a lob's points, the landing marker, the shot, the event camera.
struct TestAim final : Ovani::BattlePorts::ISpecialBallAim {
    std::vector<Vector3> points;
    std::optional<Vector3> marker;
    float rangeScale = 0.0f;
    bool rangeVisible = false;
    float shotAngle = -180.0f;  // straight up the field
    float shotPower = 12.0f;
    bool normalAim = false;
    std::vector<Vector3> ArtilleryPositionArray() const override { return points; }
    std::optional<Vector3> TargetMarkerPosition() const override { return marker; }
    void SetExplosionRange(float scale, bool visible) override {
        rangeScale = scale;
        rangeVisible = visible;
    }
    float ShotAngle() const override { return shotAngle; }
    float ShotPower() const override { return shotPower; }
    void SetNormalAim() override { normalAim = true; }
    std::optional<Pose> EventCameraPose() const override { return std::nullopt; }
};

// A solo battle in play whose card 0 has special move 9901 of `skill` (attack 1000, power 1500,
// size 1500), with the skill bullets' table and the test's aim.
struct Battle : battle_test::BattleWorld {
    explicit Battle(BallSkillIDs skill) {
        Start();
        Frames(3);
        battle_test::LoadSkillBullets(*this, [&] { Frames(1); });
        aim = std::make_shared<TestAim>();
        Do([&] {
            world().Provide<Ovani::BattlePorts::ISpecialBallAim>(aim);
            auto& card = standIns->quest->cards[0];
            card.specialMove = 9901;
            card.specialMoveBallSkill = static_cast<int32_t>(skill);
            card.attack = 1000;
            card.specialMovePower = 1500;
            card.specialMoveTimeMs = 4000;
            card.specialMoveSizeX = 1500;
            card.specialMoveResourceId = 1;
            director->gameShotController->ballSkillID = static_cast<int32_t>(skill);
        });
        ForcePlay();
    }
    template <class Kind>
    Kind* Make(Ovani::ObjectID id, const Vector3& at = {0, 0, -5}, float yaw = 0.0f) {
        return Do([&] {
            balls->DestroyAll();
            balls->Create(id, 0, at, {0, yaw, 0}, 20000, Ovani::ObjectState::Wait, 9901, 0.0f, 20000, 0.0f, 0, 0.0f);
            return balls->Balls().empty() ? nullptr : dynamic_cast<Kind*>(balls->Balls().front());
        });
    }
    bool EasyMode() {
        return Do([&] { return world().Find<Ovani::Battle::Ports::IPlayerControlFlags>()->isEasyPlayerMode(); });
    }
    void SetEasyMode(bool on) {
        Do([&] { world().Find<Ovani::Battle::Ports::IPlayerControlFlags>()->set_isEasyPlayerMode(on); });
    }
    // The special shot's performance as the ball's hooks see it, without running the state.
    void InPerformance(bool on) {
        Do([&] { director->currentState = on ? Ovani::GameStateID::SpecialShotPerformance : Ovani::GameStateID::Play; });
    }
    std::shared_ptr<TestAim> aim;
};

TEST(NapalmBall, ALobOfFifteenTakesOneAndAHalfSecondsAndBurstsWhereItLands) {
    EXPECT_FLOAT_EQ(BallNapalmBallController::LobDuration(std::vector<Vector3>{{0, 0, -5}, {0, 6, 2.5f}, {0, 0, 10}}, 10.0f),
                    1.5f);
    EXPECT_EQ(BallNapalmBallController::LobDuration(std::vector<Vector3>{{0, 0, -5}}, 10.0f), 0.0f);

    Battle s(BallSkillIDs::NapalmBall);
    s.aim->points = {{0, 0, -5}, {0, 6.5f, -1}, {0, 5.25f, 2.5f}, {0, 0, 10}};
    auto* ball = s.Make<BallNapalmBallController>(Ovani::ObjectIDs::Ball_NapalmBall);
    ASSERT_NE(ball, nullptr);
    // Its aim shows the burst's range at the move's size.
    EXPECT_TRUE(s.aim->rangeVisible);
    EXPECT_FLOAT_EQ(s.aim->rangeScale, 1.5f);
    s.Do([&] { ball->Jump(); });
    int frames = 0;
    for (; frames < 90 && !s.Do([&] { return ball->IsChanging() || s.balls->Balls().front() != ball; }); ++frames) s.Frames(1);
    // 1.5 s of 1/30 s frames, give or take the frame the timer starts and ends on.
    EXPECT_GE(frames, 44);
    EXPECT_LE(frames, 47);
    EXPECT_NEAR(s.Do([&] { return ball->position().z; }), 10.0f, 0.5f);
    s.Frames(10);
    // It changed back: the normal ball takes its place at the landing, and the range is gone.
    const auto kinds = s.Do([&] {
        std::vector<Ovani::ObjectID> out;
        for (const auto* b : s.balls->Balls()) out.push_back(b->objectID);
        return out;
    });
    EXPECT_EQ(kinds, std::vector<Ovani::ObjectID>{Ovani::ObjectIDs::Ball_Normal});
    EXPECT_FALSE(s.aim->rangeVisible);
}

TEST(WeaverWall, ItsTargetKeepsWithinTheSideLimitsAndTwoShortOfTheDepthLimit) {
    BallWeaverWallController limits;  // the editor defaults: x in [-4, 4], z up to 4, less 2
    struct Case {
        Vector3 marker, want;
    };
    for (const Case& c : {Case{{1, 0.05f, 1}, {1, 0.05f, -1}}, Case{{9, 0, 0}, {4, 0, -2}}, Case{{-6, 0, 3}, {-4, 0, 1}},
                          Case{{2, 0, 12}, {2, 0, 2}}, Case{{-9, 0, 12}, {-4, 0, 2}}}) {
        const Vector3 got = limits.TargetPosition(c.marker);
        EXPECT_FLOAT_EQ(got.x, c.want.x) << c.marker.x << "," << c.marker.z;
        EXPECT_FLOAT_EQ(got.y, c.want.y);
        EXPECT_FLOAT_EQ(got.z, c.want.z) << c.marker.x << "," << c.marker.z;
    }
}

TEST(WeaverWall, ABallIsMirroredOnTheLongFaceAndOnTheEndsKeepsGoingOutward) {
    // A wall at the origin 3 wide and 0.5 deep.
    const Vector3 size(3.0f, 1.0f, 0.5f);
    struct Case {
        const char* what;
        Vector3 point, heading, normal, want;
    };
    const float d = 0.70710677f;
    const std::vector<Case> cases = {
        {"front face, from below", {0.5f, 0, -0.25f}, {d, 0, d}, {0, 0, -1}, {d, 0, -d}},
        {"back face, from above", {-1.0f, 0, 0.25f}, {0, 0, -1}, {0, 0, 1}, {0, 0, 1}},
        {"right end, coming in", {1.6f, 0, 0.1f}, {-d, 0, d}, {1, 0, 0}, {d, 0, d}},
        {"right end, already leaving", {1.6f, 0, 0.1f}, {d, 0, d}, {1, 0, 0}, {d, 0, d}},
        {"left end, already leaving", {-1.6f, 0, -0.1f}, {-d, 0, -d}, {-1, 0, 0}, {-d, 0, -d}},
    };
    for (const Case& c : cases) {
        const auto got = BallWeaverWallController::WallReflection(c.point, Vector3(), size, c.heading);
        EXPECT_EQ(got.normal, c.normal) << c.what;
        EXPECT_NEAR(got.heading.x, c.want.x, 1e-5f) << c.what;
        EXPECT_NEAR(got.heading.z, c.want.z, 1e-5f) << c.what;
        EXPECT_EQ(got.heading.y, 0.0f) << c.what;
    }
}

TEST(WeaverWall, ItsWallWaitsUnseenRisesWhenToldAndFallsWhenLetGo) {
    Battle s(BallSkillIDs::WeaverWall);
    s.aim->marker = Vector3(7, 0.05f, 1);
    auto* ball = s.Make<BallWeaverWallController>(Ovani::ObjectIDs::Ball_WeaverWall);
    ASSERT_NE(ball, nullptr);
    s.Frames(2);
    auto walls = LiveBullets<BulletWeaverWallController>(s);
    ASSERT_EQ(walls.size(), 1u);
    BulletWeaverWallController* wall = walls.front();
    EXPECT_EQ(s.Do([&] { return ball->WeaverWall(); }), wall);
    EXPECT_EQ(s.Do([&] { return wall->transform()->localScale(); }), Vector3());
    // The target follows the marker within the limits.
    const Vector3 target = s.Do([&] { return ball->targetResource.get() ? ball->targetResource->transform()->position() : Vector3(); });
    EXPECT_FLOAT_EQ(target.x, 4.0f);
    EXPECT_FLOAT_EQ(target.z, -1.0f);
    s.Do([&] {
        wall->WallSize = 1.5f;
        wall->IsAppear = true;
    });
    s.Frames(8);  // about a quarter of a second into its half-second rise
    const Vector3 rising = s.Do([&] { return wall->transform()->localScale(); });
    EXPECT_FLOAT_EQ(rising.x, 1.5f);
    EXPECT_GT(rising.y, 0.3f);
    EXPECT_LT(rising.y, 1.2f);
    s.Frames(10);
    EXPECT_EQ(s.Do([&] { return wall->transform()->localScale(); }), Vector3(1.5f, 1.5f, 1.5f));
    s.Do([&] { wall->DisAppear(); });
    s.Frames(20);
    EXPECT_TRUE(LiveBullets<BulletWeaverWallController>(s).empty());
}

TEST(CuttingIronSword, ThreeEnemiesInItsBoxGiveThreeHitResourcesNearestFirst) {
    Battle s(BallSkillIDs::CuttingIronSword);
    const Vector3 player = s.Do([&] {
        auto* players = s.world().Find<Ovani::Network::Ports::IPlayerManager>();
        auto* me = players ? players->myPlayerController() : nullptr;
        return me ? me->position() : Vector3();
    });
    // Three on the shot's line ahead of the muzzle (a step in front of the player), in no order
    // and clear of the box where the cast starts (what it overlaps there it passes by), and one
    // off the line.
    const float muzzle = player.z + 1.0f;
    for (float ahead : {5.0f, 2.0f, 3.5f}) AddEnemy(s, {player.x, 0, muzzle + ahead});
    AddEnemy(s, {player.x + 4.0f, 0, muzzle + 3.5f});
    s.Frames(10);
    auto* ball = s.Make<BallCuttingIronSwordController>(Ovani::ObjectIDs::Ball_CuttingIronSword, {player.x, 0, player.z + 1});
    ASSERT_NE(ball, nullptr);
    s.InPerformance(true);
    s.Do([&] { ball->Move(); });
    std::vector<float> zs;
    s.Do([&] {
        for (const auto& r : ball->hitResourceList) zs.push_back(r.get() ? r->transform()->position().z : -100.0f);
    });
    // One mark per enemy on the line, where the box meets its near side (half a unit short of its
    // middle), nearest first.
    const std::vector<float> want = {muzzle + 1.5f, muzzle + 3.0f, muzzle + 4.5f};
    ASSERT_EQ(zs.size(), want.size());
    for (size_t i = 0; i < zs.size(); ++i) EXPECT_NEAR(zs[i], want[i], 0.05f) << i;
    // It stands at the far wall, turned back off it.
    EXPECT_TRUE(ball->IsShowBall);
    EXPECT_GT(s.Do([&] { return ball->position().z; }), 4.0f);
    EXPECT_NEAR(std::fabs(ball->reflectionAngles.y), 180.0f, 1e-3f);
    EXPECT_EQ(ball->muzzlePosition, player + Vector3(0, 0, 1));
}

// The guard takes the easy mode away for the moment and gives back what it took, only when this
// use of the ball started it.
TEST(CuttingIronSword, TheGuardGivesBackOnlyTheEasyModeItTook) {
    struct Case {
        const char* what;
        bool easyBefore;
        int guardStarts;  // how often this use starts its guard (0: never)
    };
    for (const Case& c : {Case{"released with no guard of its own", true, 0}, Case{"no guard, easy mode off", false, 0},
                          Case{"one guard", true, 1}, Case{"a second start while on", true, 2}}) {
        Battle s(BallSkillIDs::CuttingIronSword);
        s.SetEasyMode(c.easyBefore);
        auto* ball = s.Make<BallCuttingIronSwordController>(Ovani::ObjectIDs::Ball_CuttingIronSword);
        ASSERT_NE(ball, nullptr);
        s.InPerformance(true);
        for (int i = 0; i < c.guardStarts; ++i) s.Do([&] { ball->Move(); });
        if (c.guardStarts > 0) {
            EXPECT_FALSE(s.EasyMode()) << c.what;
        }
        s.InPerformance(false);
        s.Do([&] { s.balls->DestroyAll(); });
        s.Frames(2);
        EXPECT_EQ(s.EasyMode(), c.easyBefore) << c.what;
        EXPECT_FALSE(s.Do([&] { return s.director->isPlayLifeStop(); })) << c.what;
    }
}

TEST(CuttingIronSword, ARayMeetingNoWallKeepsThePositionAndHeading) {
    Battle s(BallSkillIDs::CuttingIronSword);
    // Far outside the field, heading away from it.
    const Vector3 at(60, 0, 0);
    auto* ball = s.Make<BallCuttingIronSwordController>(Ovani::ObjectIDs::Ball_CuttingIronSword, at, 90.0f);
    ASSERT_NE(ball, nullptr);
    s.Do([&] { ball->transform()->set_eulerAngles({0, 90, 0}); });
    s.InPerformance(true);
    s.Do([&] { ball->Move(); });
    EXPECT_EQ(s.Do([&] { return ball->position(); }), at);
    EXPECT_NEAR(ball->reflectionAngles.y, 90.0f, 1e-3f);
}

TEST(CuttingIronSwordBullet, TheSlashStandsForASecondAndHitsTheEnemyOnItsLine) {
    Battle s(BallSkillIDs::CuttingIronSword);
    auto* enemy = AddEnemy(s, {0, 0, 2}, 5000);
    s.Frames(10);
    s.Do([&] {
        Ovani::BulletCreateParam p;
        p.AttackPower = 1200;
        Ovani::BulletManager::Of(s.world())
            ->CreateBullet(static_cast<Ovani::PlayerSkillID>(Ovani::PlayerSkillIDs::CuttingIronSword), 0, {0, 0, -4}, {0, 0, 0}, &p);
    });
    s.Frames(2);
    ASSERT_EQ(LiveBullets<Ovani::BulletCuttingIronSwordController>(s).size(), 1u);
    s.Frames(20);
    EXPECT_EQ(LiveBullets<Ovani::BulletCuttingIronSwordController>(s).size(), 1u);
    EXPECT_LT(s.Do([&] { return enemy->life; }), 5000);
    s.Frames(15);
    EXPECT_TRUE(LiveBullets<Ovani::BulletCuttingIronSwordController>(s).empty());
}

// What the wall balls send: their bullets' create record and the normal ball they hand over to,
// read by python's json and read back as they were.
TEST(WallBallRecords, PythonsJsonReadsTheBallsRecordsAndWeReadThemBack) {
    Battle s(BallSkillIDs::WeaverWall);
    auto* ball = s.Make<BallWeaverWallController>(Ovani::ObjectIDs::Ball_WeaverWall);
    ASSERT_NE(ball, nullptr);
    const Ovani::BulletCreateParam bullet = ball->BulletParameter;
    EXPECT_EQ(bullet.AttackPower, 1500);
    EXPECT_EQ(bullet.GuidString, ball->guid().ToString());
    Ovani::BallCreateParam handOver;
    handOver.Life = ball->life();
    handOver.State = Ovani::ObjectState::Move;
    handOver.LifeMax = ball->maxlife;
    handOver.SpeedPower = 12.5f;
    handOver.MovedDistance = 3.25f;
    OvaniTest::TempFile bulletText(".json"), ballText(".json");
    bulletText.WriteText(Engine::JsonUtility::ToJson(bullet));
    ballText.WriteText(Engine::JsonUtility::ToJson(handOver));
    const std::string out = OvaniTest::RunPython(
        "import json\n"
        "b = json.load(open('" + bulletText.path() + "', encoding='utf-8'))\n"
        "n = json.load(open('" + ballText.path() + "', encoding='utf-8'))\n"
        "print(b['AttackPower'], b['GuidString'] == '" + ball->guid().ToString() + "', b['ShooterType'], n['State'], n['SpeedPower'])\n"
        "print(json.dumps(dict(reversed(list(b.items())))))\n"
        "print(json.dumps(dict(reversed(list(n.items())))))\n");
    std::istringstream lines(out);
    std::string values, bulletBack, ballBack;
    std::getline(lines, values);
    std::getline(lines, bulletBack);
    std::getline(lines, ballBack);
    EXPECT_EQ(values, "1500 True 4 2 12.5");
    Ovani::BulletCreateParam read;
    std::string why;
    ASSERT_TRUE(Ovani::ReadBulletCreateParam(bulletBack, read, why)) << why;
    EXPECT_EQ(Engine::JsonUtility::ToJson(read), Engine::JsonUtility::ToJson(bullet));
    const auto ballRead = Engine::JsonUtility::FromJson<Ovani::BallCreateParam>(ballBack);
    EXPECT_EQ(Engine::JsonUtility::ToJson(ballRead), Engine::JsonUtility::ToJson(handOver));
}

}  // namespace
