// The guide path swept through the collision world: a wall bends it where the ball would bounce,
// the drawn segment ending at the wall; an artillery arc lands its marker at the first ground
// crossing and stays inside the side band; the strip mesh matches values worked out by hand.
// In a battle set up the shipping way the aim plays the guide sound, passes through placement
// objects, draws its strip through the shot controller's object and fades it after the release,
// and an artillery aim shows the landing marker.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../../engine/physics/PhysicsFixture.h"
#include "battle/BattleWorld.h"
#include "battle/field/FieldIds.h"
#include "battle/flow/GameShotGuideView.h"
#include "battle/flow/GameShotTargetMarker.h"
#include "battle/flow/ShotGuidePath.h"
#include "battle/standin/BattleSoundRecorder.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;
using Ovani::BallSkillShotType;
using Ovani::Battle::ShotGuidePath;
using physics_test::Near;

class ShotGuidePathTest : public physics_test::PhysicsTest {
protected:
    ShotGuidePathTest() {
        ball = Object("ball", {0, 0, 0});
        Sphere(ball, 0.2f);
        body = ball->AddComponent<Engine::Rigidbody>();
        body->isKinematic = true;
        // The right side wall, its inner face at x = 2.
        wall = Object("wall", {2.5f, 0, 10});
        Box(wall, {1, 2, 40});
        wall->set_tag("Wall");
    }
    ShotGuidePath::Aim Aim(float angle, BallSkillShotType mode = BallSkillShotType::Normal) {
        ShotGuidePath::Aim a;
        a.angle = angle;
        a.mode = mode;
        a.body = body;
        return a;
    }
    Engine::SceneObject* ball = nullptr;
    Engine::SceneObject* wall = nullptr;
    Engine::Rigidbody* body = nullptr;
    ShotGuidePath guide;
};

TEST_F(ShotGuidePathTest, AWallEndsTheDrawnSegmentAndTheRestGoesOnReflected) {
    const auto path = guide.Simulated(Aim(45));
    ASSERT_TRUE(path);
    // The start and one point per step.
    ASSERT_EQ(path->size(), 26u);
    const float d = 0.5f * std::sqrt(0.5f);  // one step along each axis
    for (int i = 0; i <= 4; ++i) EXPECT_TRUE(Near((*path)[i], {d * i, 0, d * i}, 1e-4f)) << i;
    // The sweep from the fifth point meets the wall face at (2, 0, 1.8); that point moves along
    // the old line to its distance from the point before.
    const Vector3 base{4 * d, 0, 4 * d};
    const float reach = Vector3::Distance(base, {2, 0, 1.8f});
    EXPECT_TRUE(Near((*path)[5], base + Vector3(1, 0, 1).normalized() * reach, 2e-3f));
    // From the wall, the reflected step: x shrinks, z grows, and nothing crosses the wall again
    // (the next sweep starts off the wall it has just left).
    EXPECT_TRUE(Near((*path)[6], {2 - d, 0, 1.8f + d}, 2e-3f));
    for (size_t i = 7; i < path->size(); ++i) {
        EXPECT_NEAR((*path)[i].x - (*path)[i - 1].x, -d, 1e-3f) << i;
        EXPECT_NEAR((*path)[i].z - (*path)[i - 1].z, d, 1e-3f) << i;
    }
    EXPECT_EQ(guide.mesh().vertexCount(), 25 * 4);
    EXPECT_TRUE(guide.stripVisible());
}

TEST_F(ShotGuidePathTest, OnlyWallsBendThePathAndThePlacementObjectsLetItThrough) {
    guide.isPlacementObject = [&](const Engine::Collider& c) { return c.sceneObject() == wall; };
    const auto through = guide.Simulated(Aim(45));
    ASSERT_TRUE(through);
    EXPECT_TRUE(Near(through->back(), {25 * 0.5f * std::sqrt(0.5f), 0, 25 * 0.5f * std::sqrt(0.5f)}, 1e-3f));

    guide.isPlacementObject = nullptr;
    wall->set_tag("Untagged");
    const auto straight = guide.Simulated(Aim(0));
    ASSERT_TRUE(straight);
    EXPECT_NEAR(Vector3::Distance(straight->front(), straight->back()), 12.5f, 1e-4f);
}

TEST_F(ShotGuidePathTest, AimOutOfRangeStopsTheGuideAndTheSoundPlaysEveryFiveDegrees) {
    int sounds = 0, stops = 0;
    guide.playGuideSound = [&] { ++sounds; };
    guide.sendStopSimulated = [&] { ++stops; };
    for (float angle : {10.0f, 12.0f, 14.9f, 15.0f, 101.0f, 15.0f}) guide.Simulated(Aim(angle));
    EXPECT_EQ(sounds, 3);  // 10, 15, and 15 again once the aim left the range
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(guide.Simulated(Aim(-101)));
    EXPECT_TRUE(guide.positionLists().empty());
    auto noBall = Aim(0);
    noBall.body = nullptr;
    EXPECT_FALSE(guide.Simulated(noBall));
}

TEST_F(ShotGuidePathTest, ArtilleryLandsItsMarkerAtTheFirstGroundCrossingInsideTheBand) {
    std::vector<Vector3> markers;
    guide.placeTargetMarker = [&](const Vector3& p) { markers.push_back(p); };
    auto aim = Aim(40, BallSkillShotType::Artillery);
    aim.pullLengthRate = 1;
    const auto path = guide.Simulated(aim);
    ASSERT_TRUE(path);
    // Lift 0.8, a tenth of gravity taken off each step: y = 0.8, 0.6, then -0.6 at step three.
    const Vector3 step = Engine::Quaternion::Euler(0, 40, 0) * Vector3::forward() * 0.8f;
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_TRUE(Near(markers[0], {3 * step.x, 0.05f, 3 * step.z}, 1e-4f));
    const auto& arc = guide.ArtilleryPositionArray();
    ASSERT_EQ(arc.size(), 4u);  // start, two points in the air, the landing point
    EXPECT_TRUE(Near(arc.back(), {3 * step.x, 0, 3 * step.z}, 1e-4f));
    for (const auto& p : *path) EXPECT_LE(std::fabs(p.x), 5.5f);
    EXPECT_GT(path->size(), 51u);  // the points below ground are recorded twice
}

TEST_F(ShotGuidePathTest, TheRoomTakenAtSetUpHoldsTheLongestPathsAndStripsTheSettingsAllow) {
    guide.settings.normalCount = 30;
    guide.settings.artilleryCount = 20;
    guide.ReserveForSettings();
    const auto room = [&] {
        const Engine::Mesh& m = guide.mesh();
        return std::vector<size_t>{guide.positionLists().capacity(), guide.ArtilleryPositionArray().capacity(),
                                   guide.nodes().capacity(), m.vertices.capacity(), m.uv.capacity(), m.uv2.capacity(),
                                   m.normals.capacity(), m.triangles.capacity()};
    };
    const std::vector<size_t> reserved = room();
    // Straight ahead, and an artillery arc without lift: the longest paths each mode draws.
    auto arc = Aim(20, BallSkillShotType::Artillery);
    arc.pullLengthRate = 0;
    for (const ShotGuidePath::Aim& aim : {Aim(0), arc}) {
        const auto path = guide.Simulated(aim);
        ASSERT_TRUE(path);
        EXPECT_EQ(room(), reserved) << "points " << path->size();
    }
    // The arc's points below the ground count twice: a step's worth of room would not hold it.
    EXPECT_GT(guide.positionLists().size(), 20u + 2u);
}

// Without the set-up's room, the path takes its own once, at its bound: the longest artillery arc
// (no lift, every step after the first below the ground) fills it without growing past it.
TEST_F(ShotGuidePathTest, TheLongestArtilleryPathFitsTheRoomItTakesWithoutGrowing) {
    guide.settings.artilleryCount = 20;
    auto arc = Aim(20, BallSkillShotType::Artillery);
    arc.pullLengthRate = 0;
    const auto path = guide.Simulated(arc);
    ASSERT_TRUE(path);
    // The start, one point for the first step, two for each of the other nineteen.
    EXPECT_EQ(path->size(), 40u);
    // The start and two points a step: the room taken, never grown (a vector that grew would hold
    // twice what it held before).
    EXPECT_EQ(path->capacity(), 41u);
}

TEST(ShotGuideStrip, VerticesBothUvChannelsAndTrianglesByHand) {
    ShotGuidePath guide;
    guide.UpdateMesh({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, false, BallSkillShotType::Normal);
    const auto& m = guide.mesh();
    const std::vector<Vector3> vertices{{-0.25f, 0, 0}, {0.25f, 0, 0}, {-0.25f, 0, 1}, {0.25f, 0, 1},
                                        {-0.25f, 0, 1}, {0.25f, 0, 1}, {-0.25f, 0, 2}, {0.25f, 0, 2}};
    ASSERT_EQ(m.vertices.size(), vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) EXPECT_TRUE(Near(m.vertices[i], vertices[i])) << i;
    const std::vector<Vector2> uv{{0, 0}, {1, 0}, {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {1, 0.5f}, {0, 1}, {1, 1}};
    const std::vector<Vector2> uv2{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 1}, {1, 1}, {0, 2}, {1, 2}};
    EXPECT_EQ(m.uv, uv);
    EXPECT_EQ(m.uv2, uv2);
    EXPECT_EQ(m.triangles, (std::vector<int>{1, 0, 2, 2, 3, 1, 5, 4, 6, 6, 7, 5}));
    EXPECT_EQ(m.recalculateNormalsCount, 1);
    EXPECT_TRUE(Near(m.normals[0], {0, 1, 0}));

    // The special shot's width, off centre; the artillery arrows repeat three times over the
    // path, capped at one repeat per segment.
    guide.settings.lineWidthSP = 1.0f;
    guide.settings.leftWidthRate = 0.25f;
    guide.UpdateMesh({{0, 0, 0}, {1, 0, 0}}, true, BallSkillShotType::Artillery);
    EXPECT_TRUE(Near(guide.nodes()[0].PointLeft, {0, 0, 0.25f}));
    EXPECT_TRUE(Near(guide.nodes()[0].PointRight, {0, 0, -0.75f}));
    EXPECT_EQ(guide.mesh().uv2[3], Vector2(1, 1));

    // One point: no geometry; the strip fades out after a stop and hides at zero.
    guide.UpdateMesh({{0, 0, 0}}, false, BallSkillShotType::Normal);
    EXPECT_TRUE(guide.mesh().vertices.empty());
    for (int i = 0; i < 5; ++i) guide.UpdateTransparency(0.05f);
    EXPECT_EQ(guide.currentTransparencyGuide(), 1.0f);
    guide.StopSimulated();
    guide.UpdateTransparency(0.1f);
    EXPECT_TRUE(guide.stripVisible());
    guide.UpdateTransparency(0.1f);
    EXPECT_FALSE(guide.stripVisible());
}

// The turn player's aim in the service shot of a loaded battle, the served ball at (0, 0, -5).
class ShotGuideInBattle : public ::testing::Test {
protected:
    void SetUp() override {
        battle.Start();
        battle.Frames(3);
        battle.Do([&] { sound = Ovani::Battle::BattleSoundRecorder::ProvideTo(Engine::World::Current()); });
        ASSERT_NE(battle.EnterBall({0, 0, -5}, 0.0f, 20000, 0.0f, Ovani::ObjectState::Wait), nullptr);
        battle.Do([&] { battle.director->GoShot(); });
        battle.Frames(31);
        ASSERT_EQ(battle.director->CurrentState(), Ovani::GameStateID::ServiceShot);
        ASSERT_TRUE(battle.director->gameShotController->isActive);
        Engine::SceneObject* shot =
            battle.director->presentationObjects[static_cast<size_t>(Ovani::GameManager::Presentation::GameShot)].get();
        ASSERT_NE(shot, nullptr);
        view = shot->GetComponent<Ovani::Battle::GameShotGuideView>();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->Strip(), nullptr);
        ASSERT_NE(view->gameShotTargetMarker.get(), nullptr);
        battle_test::Aim(battle, Framework::Touch::TouchGesture::Began, 540, 900);
    }
    // A drag 200 pixels down from the touch, turned `degrees` from straight ahead.
    void AimAt(float degrees, Framework::Touch::TouchGesture g = Framework::Touch::TouchGesture::Drag) {
        battle_test::Aim(battle, g, 540.0f - 200.0f * std::tan(degrees * 0.01745329f), 700);
    }
    void AimPastTheLimit() { battle_test::Aim(battle, Framework::Touch::TouchGesture::Drag, 540, 1100); }
    ShotGuidePath& guide() { return battle.director->gameShotController->guide; }
    float Transparency() const { return view->StripMaterial()->GetFloat("_Transparency"); }
    bool MarkerShown() const { return view->gameShotTargetMarker->sceneObject()->activeSelf(); }

    battle_test::BattleWorld battle;
    std::shared_ptr<Ovani::Battle::BattleSoundRecorder> sound;
    Ovani::Battle::GameShotGuideView* view = nullptr;
};

TEST_F(ShotGuideInBattle, TheAimSoundsEveryFiveDegreesAndTheStripFadesOutAfterTheRelease) {
    // Before the first aim: an empty strip, hidden and fully transparent; the marker hidden.
    EXPECT_FALSE(view->Strip()->activeSelf());
    EXPECT_EQ(Transparency(), 0.0f);
    EXPECT_FALSE(MarkerShown());
    EXPECT_FALSE(view->gameShotTargetMarker->ExplosionRange()->activeSelf());

    const std::string guideSound = "SE(70000)";
    struct Step {
        float degrees;  // NAN: past the limit
        int sounds;
    };
    for (const Step& step : {Step{10, 1}, Step{12, 1}, Step{14.9f, 1}, Step{16, 2}, Step{NAN, 2}, Step{16, 3}}) {
        SCOPED_TRACE(step.degrees);
        if (std::isnan(step.degrees)) {
            AimPastTheLimit();
        } else {
            AimAt(step.degrees);
        }
        EXPECT_EQ(sound->Count(guideSound), step.sounds);
    }
    // The strip the renderer draws is the path's: 25 segments of four corners.
    auto* filter = view->Strip()->GetComponent<Engine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->mesh.get(), &guide().mesh());
    EXPECT_EQ(filter->mesh->vertexCount(), 25 * 4);
    // Shown after the frame's updates, fully opaque after 0.15 s of frames at 1/30 s.
    battle.Frames(1);
    EXPECT_TRUE(view->Strip()->activeSelf());
    EXPECT_LT(Transparency(), 0.5f);
    battle.Frames(4);
    EXPECT_EQ(Transparency(), 1.0f);

    // Released: the strip fades over 0.15 s of frames and hides at full transparency.
    AimAt(16, Framework::Touch::TouchGesture::Tap);
    EXPECT_TRUE(guide().positionLists().empty());
    battle.Frames(4);
    EXPECT_TRUE(view->Strip()->activeSelf());
    EXPECT_GT(Transparency(), 0.0f);
    EXPECT_LT(Transparency(), 0.2f);
    battle.Frames(1);
    EXPECT_FALSE(view->Strip()->activeSelf());
    EXPECT_EQ(Transparency(), 0.0f);
    EXPECT_EQ(sound->Count(guideSound), 3);
}

TEST_F(ShotGuideInBattle, APlacementObjectInTheWayDoesNotBendThePath) {
    // An obstacle standing in the aim, its collider tagged as a wall as a wall-like placement is.
    battle.Do([&] {
        battle.registry->Entry(Ovani::ObjectIDs::Obstacle_WarpHole, Ovani::ObjectTypeID::Placement, {0, 0, -2}, {0, 0, 0}, 0,
                               std::nullopt);
        battle.registry->lists().back()->sceneObject()->set_tag("Wall");
    });
    battle.Frames(1);
    AimAt(0);
    // Straight on through it: ten steps of 0.5 from z = -5.
    ASSERT_GT(guide().positionLists().size(), 10u);
    EXPECT_TRUE(Near(guide().positionLists()[10], {0, 0, 0}, 1e-3f));
    // The same aim without the placement rule bounces off the obstacle's near face.
    guide().isPlacementObject = nullptr;
    AimAt(0);
    ASSERT_GT(guide().positionLists().size(), 10u);
    EXPECT_LT(guide().positionLists()[10].z, -3.0f);
}

TEST_F(ShotGuideInBattle, AnArtilleryAimShowsTheMarkerWhereTheArcFirstMeetsTheGroundInTheSpecialShotsColours) {
    using Ovani::Battle::SpecialShotChoice;
    auto& shot = *battle.director->gameShotController;
    const std::shared_ptr<Engine::Material>& strip = view->StripMaterial();
    auto* ring = view->gameShotTargetMarker->sceneObject()->GetComponentInChildren<Engine::MeshRenderer>(true);
    ASSERT_NE(ring, nullptr);
    // The colours follow the choice after the frame's updates.
    battle.Do([&] { shot.SetupSpecialShot(SpecialShotChoice{1, true, Ovani::BallSkillShotType::Artillery}); });
    battle.Frames(1);
    EXPECT_EQ(strip->GetColor("_BaseColor"), view->baseColorSP);
    EXPECT_EQ(strip->GetColor("_ArrowColor"), view->arrowColorSP);
    EXPECT_EQ(strip->GetVector("_UV_Scroll"), Engine::Vector4(0, view->arrowScrollSpeedSP, 0, 0));
    EXPECT_EQ(ring->material()->GetColor("_OutlineBeginColor"), view->arrowColorSP);
    EXPECT_EQ(ring->material()->GetColor("_OutlineEndColor"), view->arrowColorSP);
    ASSERT_FALSE(view->baseColorSP == view->baseColor);

    AimAt(20);
    ASSERT_TRUE(MarkerShown());
    const auto& path = guide().positionLists();
    size_t below = 0;
    while (below < path.size() && path[below].y >= 0) ++below;
    ASSERT_LT(below, path.size());
    const Engine::Vector3 at = view->gameShotTargetMarker->transform()->position();
    EXPECT_TRUE(Near(at, {path[below].x, 0.05f, path[below].z}, 1e-4f));
    EXPECT_TRUE(Near(guide().ArtilleryPositionArray().back() + Vector3(0, 0.05f, 0), at, 1e-4f));
    EXPECT_FALSE(view->gameShotTargetMarker->ExplosionRange()->activeSelf());

    // Back to the normal ball: the normal colours; the aim leaving the range takes the marker away.
    battle.Do([&] { shot.SetupSpecialShot(SpecialShotChoice{}); });
    battle.Frames(1);
    EXPECT_EQ(strip->GetColor("_BaseColor"), view->baseColor);
    EXPECT_EQ(strip->GetVector("_UV_Scroll"), Engine::Vector4(0, view->arrowScrollSpeed, 0, 0));
    AimPastTheLimit();
    EXPECT_FALSE(MarkerShown());

    // The controller's object goes, and its marker with it; the aim goes on without them.
    const Engine::Ref<Engine::SceneObject> marker = view->gameShotTargetMarker->sceneObject();
    battle.Do([&] { Engine::Destroy(view->sceneObject()); });
    battle.Frames(1);
    EXPECT_EQ(marker.get(), nullptr);
    AimAt(20);
    battle.Frames(1);
    EXPECT_FALSE(guide().positionLists().empty());
}

}  // namespace
