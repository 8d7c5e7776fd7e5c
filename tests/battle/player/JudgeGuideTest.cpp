/*
 * Exercises the judge guide, the zones that turn a ball's place and radius into a JudgeID, and the
 * just frame that shrinks around the Just zone as a ball nears. MakeGuide builds the object tree
 * in the fixture's scene and returns raw pointers into it, so a test can drive the guide and then
 * look at transforms, materials and active flags. Zone checks answer at once from positions, while
 * the pulse and the just frame need time: a test calls Step() to pass a frame of 1/30 s, then
 * UpdateGuide() with the balls and whether play is on. The last test covers small components that
 * place themselves by a cube or an angle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "battle/player/BattleWorld.h"
#include "battle/player/JudgeGuideController.h"
#include "battle/player/JudgeGuideParts.h"
#include "battle/ports/JudgeGuideDebugPorts.h"
#include "engine/scene/Transform.h"

namespace {

using Ovani::JudgeID;
using Ovani::Battle::JudgeGuideController;
using Ovani::Battle::JudgeGuideJustFrameController;
using Engine::Vector3;
using Samples = std::vector<JudgeGuideController::BallSample>;

// Stands in for a developer display: the guide writes the flag through the port, and the tests
// read the plain field.
class DebugDisplay : public Engine::Component, public Ovani::Battle::Ports::IJudgeGuideDebugDisplay {
public:
    bool IsUpdateBlinkColor() const override { return blink; }
    void set_IsUpdateBlinkColor(bool b) override { blink = b; }
    bool blink = false;
};

// The guide as its asset builds it: a root, the two zone planes with a mesh each, the just frame
// with its particle objects and split pieces, and the four developer displays.
struct Guide {
    // These pointers are borrowed from the scene's objects; the struct frees nothing and is of use
    // only while that scene lives.
    JudgeGuideController* guide = nullptr;
    JudgeGuideJustFrameController* frame = nullptr;
    Engine::SceneObject* normal = nullptr;
    Engine::SceneObject* support = nullptr;
    // Indexed in the order near late, Just, Early, far late, which MakeGuide's slots array sets.
    DebugDisplay* displays[4] = {};
    Engine::Transform* scaleRoot = nullptr;
    Engine::ParticleSystem* blink = nullptr;
};

// Builds the whole tree by hand and returns handles to the parts that the tests read. The optional
// callback changes the guide's settings before it is first activated; without it the component
// defaults apply.
Guide MakeGuide(Engine::Scene& scene, const std::function<void(JudgeGuideController&)>& configure = nullptr) {
    Guide g;
    Engine::SceneObject* o = Engine::SceneObject::Create(scene, "JudgeGuide");
    // The object stays inactive while it is put together, so activation at the end finds the
    // references and the caller's settings already in place.
    o->SetActive(false);
    Engine::SceneObject* root = o->CreateChild("Root");
    g.normal = root->CreateChild("PlaneNormal");
    // The two planes get materials with different names, which later show up as shaderName and
    // tell which plane guideMaterial() is answering for.
    g.normal->CreateChild("Mesh")->AddComponent<Engine::MeshRenderer>()->set_sharedMaterial(std::make_shared<Engine::Material>("Guide"));
    g.support = root->CreateChild("PlaneSupport");
    g.support->CreateChild("Mesh")->AddComponent<Engine::MeshRenderer>()->set_sharedMaterial(std::make_shared<Engine::Material>("GuideSupport"));
    Engine::SceneObject* frameObject = root->CreateChild("JustFrame");
    g.frame = frameObject->AddComponent<JudgeGuideJustFrameController>();
    g.scaleRoot = frameObject->CreateChild("Scale")->transform();
    g.frame->scaleRoot = g.scaleRoot;
    // This particle system sits under the scale root and so hides with it. The blink one below
    // hangs from the frame object instead and can be switched on its own.
    g.frame->scaleParticleSystems = g.scaleRoot->sceneObject()->CreateChild("ScaleFx")->AddComponent<Engine::ParticleSystem>();
    g.blink = frameObject->CreateChild("BlinkFx")->AddComponent<Engine::ParticleSystem>();
    g.frame->blinkParticleSystems = g.blink;
    Engine::SceneObject* meshSplit = frameObject->CreateChild("MeshSplit");
    g.frame->scaleSplitMeshObject = meshSplit;
    auto piece = [&](const char* name) { return meshSplit->CreateChild(name)->transform(); };
    auto& split = g.frame->scaleJudgeGuideJustFrameMeshSplit;
    split.Top = piece("Top");
    split.Bottom = piece("Bottom");
    split.Left = piece("Left");
    split.Right = piece("Right");
    split.TopLeft = piece("TopLeft");
    split.TopRight = piece("TopRight");
    split.BottomLeft = piece("BottomLeft");
    split.BottomRight = piece("BottomRight");
    // Top is the one piece given a renderer, so entry 0 of scaleSplitMeshRenderers() is this one,
    // and its material carries the frame's transparency.
    split.Top->sceneObject()->AddComponent<Engine::MeshRenderer>()->set_sharedMaterial(std::make_shared<Engine::Material>("Frame"));
    g.frame->blinkSplitParticleObject = frameObject->CreateChild("BlinkSplit");
    g.frame->scaleSplitParticleObject = frameObject->CreateChild("ScaleSplit");

    g.guide = o->AddComponent<JudgeGuideController>();
    g.guide->rootTransform = root->transform();
    g.guide->planeNormal = g.normal;
    g.guide->planeSupport = g.support;
    g.guide->judgeGuideJustFrameController = g.frame;
    // The order here has to match the displays' indexes, because the four objects share the name
    // "Debug" and can be told apart by index alone.
    Engine::Ref<Engine::Component>* slots[] = {&g.guide->lateNearJudgeGuideDebugController, &g.guide->justJudgeGuideDebugController,
                                               &g.guide->earlyJudgeGuideDebugController, &g.guide->lateFarJudgeGuideDebugController};
    for (int i = 0; i < 4; ++i) {
        g.displays[i] = root->CreateChild("Debug")->AddComponent<DebugDisplay>();
        *slots[i] = g.displays[i];
    }
    // This has to stay ahead of SetActive(true), or the guide would be activated with its default
    // offsets.
    if (configure) configure(*g.guide);
    o->SetActive(true);
    return g;
}

class JudgeGuideTest : public OvaniTest::BattleWorldTest {};

// An offset rate counts in units of the guide's scale of 3: -0.8 moves the near late centre to z
// -2.4, and its depth of 1.8 then spans 0.9 to either side, giving -3.3 to -1.5. Where zones
// overlap, the check order near late, Just, Early, far late settles the result.
TEST_F(JudgeGuideTest, TheFirstTouchedZoneInOrderDecides) {
    // Zones placed along z as a guide asset places them: near late behind, Just on the guide,
    // Early and far late ahead, overlapping.
    Guide g = MakeGuide(scene(), [](JudgeGuideController& j) {
        j.lateNearPositionOffsetRate = Vector3(0, 0, -0.8f);  // z -3.3 .. -1.5
        j.earlyPositionOffsetRate = Vector3(0, 0, 1.2f);      // z 2.7 .. 4.5
        j.lateFarPositionOffsetRate = Vector3(0, 0, 1.5f);    // z 3.6 .. 5.4
    });
    struct Case {
        Vector3 at;
        float radius;
        JudgeID judged;
    } cases[] = {
        {{0, 0, -1.5f}, 0.5f, JudgeID::LateBackNear},  // near late and Just: near late wins
        {{0, 0, 0}, 0.5f, JudgeID::Just},
        {{2.0f, 0, 0}, 0.5f, JudgeID::Just},            // exactly tangent to the Just zone's side
        {{2.0001f, 0, 0}, 0.5f, JudgeID::None},
        {{0, 0, 4.0f}, 0.5f, JudgeID::Early},           // Early and far late: Early wins
        {{0, 0, 5.2f}, 0.5f, JudgeID::LateBackFar},
        {{0, 0, 6.0f}, 0.5f, JudgeID::None},
        {{0, 3, 0}, 0.1f, JudgeID::Just},               // the height does not count
    };
    // A zone is hit when the distance from the ball's centre to its edge is at most the radius. At
    // z 5.2 the Early zone ends 0.7 away, beyond 0.5, so far late takes it; at z 6.0 even far late
    // ends 0.6 away.
    for (const Case& c : cases) {
        EXPECT_EQ(g.guide->CheckCollision(c.at, c.radius), c.judged) << c.at.x << "," << c.at.z;
    }
    // A hit blinks its zone's display.
    EXPECT_TRUE(g.displays[0]->blink);
    // No frame passes between the cases, so the flags add up over the loop, which hits each of the
    // four zones at least once.
    EXPECT_TRUE(g.displays[1]->blink);
    EXPECT_TRUE(g.displays[2]->blink);
    EXPECT_TRUE(g.displays[3]->blink);

    // The zones follow the guide.
    g.guide->offsetPosition = Vector3(0, 0, 1);
    // The centre becomes the given position plus the offset, here z -18 + 1 = -17, right where the
    // ball is.
    g.guide->UpdatePosition(Vector3(-8, 0, -18));
    EXPECT_EQ(g.guide->CheckCollision(Vector3(-8, 0, -17), 0.1f), JudgeID::Just);
}

// With no offsets set, the zones share the guide's centre, so a distance is the ball's coordinate
// less half the zone's size, and never below 0.
TEST_F(JudgeGuideTest, DefaultZonesAndDistances) {
    Guide g = MakeGuide(scene());
    EXPECT_EQ(g.guide->justRange().Size, Vector3(3, 1, 3));
    EXPECT_EQ(g.guide->earlyRange().Size, Vector3(3, 1, 1.8f));
    // The enlarged range is twice the Just zone in width and depth, with the same height.
    EXPECT_EQ(g.guide->justJudgeRange().Size, Vector3(6, 1, 6));
    EXPECT_EQ(g.guide->rootTransform->localScale(), Vector3(3, 1, 3));
    EXPECT_EQ(g.displays[2]->transform()->localScale(), Vector3(3, 1, 1.8f));

    // Depth 3: half 1.5, so a ball of radius 0.5 at z 1.9 is 0.4 away and touches.
    EXPECT_EQ(g.guide->CheckCollision(Vector3(0, 0, 1.9f), 0.5f), JudgeID::Just);
    EXPECT_NEAR(g.guide->GetJustDistance(Vector3(0, 0, 1.9f)), 0.4f, 1e-6);
    EXPECT_FLOAT_EQ(g.guide->GetJustDistance(Vector3(1, 0, -1)), 0.0f);
    // Half of the enlarged depth is 3, so z 4 lies 1 outside it.
    EXPECT_FLOAT_EQ(g.guide->GetJustJudgeDistance(Vector3(0, 0, 4)), 1.0f);
    // The Early zone is 1.8 deep and centred on the guide by default: 1.9 - 0.9 = 1.0.
    EXPECT_FLOAT_EQ(g.guide->GetEarlyDistance(Vector3(0, 0, 1.9f)), 1.0f);
    // A 2 by 2 square reaches 1 from its centre, leaving gaps of 4 - 1 = 3 and 5 - 1 = 4, whose
    // diagonal is 5. The last argument, 99, has no effect on the distance.
    EXPECT_FLOAT_EQ(JudgeGuideController::CheckCollisionSquareCircleDistance(Vector3(), 2, 2, Vector3(4, 0, 5), 99), 5.0f);
    // True goes with a ball that reaches the zone: 0.4 is within the radius 0.5. In the support
    // look below, the same ball is 1.0 away and the answer is false.
    EXPECT_TRUE(g.guide->IsCheckCollisionOutSideRange(Vector3(0, 0, 1.9f), 0.5f));

    // The support look measures from the Early zone.
    g.guide->SwitchSupportGuide();
    EXPECT_FALSE(g.guide->IsNormalMode());
    EXPECT_FLOAT_EQ(g.guide->GetJustDistance(Vector3(0, 0, 1.9f)), 1.0f);
    // In the normal look this ball would be inside the enlarged range, at distance 0; now both
    // distances come from the Early zone.
    EXPECT_FLOAT_EQ(g.guide->GetJustJudgeDistance(Vector3(0, 0, 1.9f)), 1.0f);
    EXPECT_FALSE(g.guide->IsCheckCollisionOutSideRange(Vector3(0, 0, 1.9f), 0.5f));
    EXPECT_TRUE(g.support->activeSelf());
    EXPECT_FALSE(g.normal->activeSelf());
    EXPECT_EQ(g.guide->guideMaterial()->shaderName, "GuideSupport");
    // The support look widens the split objects to 1.3 in x and z and leaves the height alone;
    // going back to the normal look restores 1.
    EXPECT_EQ(g.frame->scaleSplitMeshObject->transform()->localScale(), Vector3(1.3f, 1, 1.3f));
    g.guide->SwitchNormalGuide();
    EXPECT_EQ(g.guide->guideMaterial()->shaderName, "Guide");
    EXPECT_EQ(g.frame->blinkSplitParticleObject->transform()->localScale(), Vector3(1, 1, 1));
}

// The t in the notes below is the share of the 2 s pulse, not seconds: seen[9] is the tenth frame,
// 10/60 = 1/6. Three pulses of 1/3 each fill the run, so the first peaks at 1/6 and is dark again
// at 1/3.
TEST_F(JudgeGuideTest, TheTutorialPulseBrightensThreeTimesAndEndsDark) {
    Guide g = MakeGuide(scene());
    EXPECT_FALSE(g.guide->IsDisp());
    EXPECT_FLOAT_EQ(g.guide->guideMaterial()->GetFloat("_SubTexTransparency"), 0.0f);
    g.guide->set_IsUpdateTutorialTransparency(true);
    std::vector<float> seen;
    for (int frame = 1; frame <= 60; ++frame) {  // 2 s of 1/30 s frames
        Step();
        // The pulse needs neither balls nor play. UpdateGuide takes no time step, so Step() has to
        // pass the frame first.
        g.guide->UpdateGuide({}, false);
        seen.push_back(g.guide->guideMaterial()->GetFloat("_SubTexTransparency"));
    }
    EXPECT_NEAR(seen[9], 1.0f, 1e-5);   // t = 1/6
    EXPECT_NEAR(seen[19], 0.0f, 1e-5);  // t = 1/3
    EXPECT_NEAR(seen[59], 0.0f, 1e-5);  // the end
    if (g.guide->IsUpdateTutorialTransparency()) {  // 60 float frames may fall a hair short of 2 s
        Step();
        g.guide->UpdateGuide({}, false);
    }
    // The flag clears itself when the pulse runs out; the caller sets it once and needs no call to
    // stop it.
    EXPECT_FALSE(g.guide->IsUpdateTutorialTransparency());
    EXPECT_NEAR(g.guide->guideMaterial()->GetFloat("_SubTexTransparency"), 0.0f, 1e-5);
    // The plane is drawn only while someone holds the guide visibly.
    EXPECT_FALSE(g.guide->guideRenderer()->sceneObject()->activeSelf());
    g.guide->set_IsDisp(true);
    // Setting the flag is followed by an update before the plane is checked; no time has to pass
    // for it to appear.
    g.guide->UpdateGuide({}, false);
    EXPECT_TRUE(g.guide->guideRenderer()->sceneObject()->activeSelf());
}

// The frame's scale runs in a straight line from 1.2 at distance 0 to 2.4 at distance 6, so
// distance 3 gives 1.8. Alpha has a target, nextAlpha, chosen from the nearest ball's direction
// and distance, and a current value that moves toward it over time.
TEST_F(JudgeGuideTest, TheJustFrameShrinksFadesAndBlinksWithTheNearestBall) {
    Guide g = MakeGuide(scene());
    Step();  // the first frame starts the just frame
    EXPECT_TRUE(g.blink->isPlaying());
    EXPECT_FALSE(g.scaleRoot->sceneObject()->activeSelf());
    const Vector3 toward(0, 0, -1);

    // Here z is the distance from the Just zone's front edge at 1.5, not a world position. The
    // second ball, 28.5 away, is there to be ignored in favour of the nearer one.
    auto at = [&](float z, Vector3 forward = Vector3(0, 0, -1)) {
        Step();
        g.guide->UpdateGuide(Samples{{Vector3(0, 0, 1.5f + z), forward, 0.5f}, {Vector3(0, 0, 30), toward, 0.5f}}, true);
    };
    at(6.0f);
    EXPECT_NEAR(g.scaleRoot->localScale().x, 2.4f, 1e-5);
    EXPECT_FLOAT_EQ(g.frame->nextAlpha(), 1.0f);  // coming toward the guide, within 6
    // One frame of 1/30 s at 3 a second moves alpha by 0.1, though the target is already 1.
    EXPECT_NEAR(g.frame->currentAlpha(), 0.1f, 1e-5);  // 3 alpha units a second
    EXPECT_NEAR(g.guide->justDistance(), 6.0f, 1e-5);
    at(3.0f);
    EXPECT_NEAR(g.scaleRoot->localScale().x, 1.8f, 1e-5);
    at(3.0f, Vector3(0, 0, 1));  // moving away
    EXPECT_FLOAT_EQ(g.frame->nextAlpha(), 0.0f);
    at(9.0f);
    EXPECT_NEAR(g.scaleRoot->localScale().x, 2.4f, 1e-5);  // clamped beyond 6

    // Into the enlarged range: the blink comes on; into the Just zone the target stays.
    g.blink->sceneObject()->SetActive(false);
    // The ball's centre is at z 2.5, within the enlarged range's half depth of 3. The later
    // at(2.0) puts it at 3.5, outside.
    at(1.0f);
    EXPECT_TRUE(g.frame->isJustIn());
    EXPECT_TRUE(g.blink->sceneObject()->activeSelf());
    // This ball is inside the Just zone, so its distance counts as 0 and the scale rests at 1.2.
    // It moves away, which outside the zone would set the target to 0.
    at(-1.0f, Vector3(0, 0, 1));
    EXPECT_NEAR(g.scaleRoot->localScale().x, 1.2f, 1e-5);
    EXPECT_FLOAT_EQ(g.frame->nextAlpha(), 1.0f);  // kept from the last frame outside
    at(2.0f);  // out of the Just zone: the blink goes off
    EXPECT_FALSE(g.frame->isJustIn());
    EXPECT_FALSE(g.blink->sceneObject()->activeSelf());
    // The split pieces follow the scale.
    const auto& split = g.frame->scaleJudgeGuideJustFrameMeshSplit;
    const float s = g.scaleRoot->localScale().x;
    // For s = 1.6 this gives (2.4 - 1.5) / 2 + 1 = 1.45. Side pieces stretch and shift with the
    // scale, while corner pieces keep their size and only move outward.
    EXPECT_NEAR(split.Top->localPosition().z, (1.5f * s - 1.5f) / 2 + 1, 1e-5);
    EXPECT_NEAR(split.Right->localPosition().x, 1.275f + (s - 1), 1e-5);
    EXPECT_NEAR(split.Left->localScale().z, s, 1e-5);
    EXPECT_NEAR(split.BottomLeft->localPosition().x, -1.25f - (s - 1), 1e-5);
    EXPECT_EQ(split.TopLeft->localScale(), Vector3(1, 1, 1));
    EXPECT_NEAR(g.frame->scaleSplitMeshRenderers()[0]->material()->GetFloat("_Transparency"), g.frame->currentAlpha(), 1e-6);

    // Out of play the frame fades and arms a 0.2 s pause, which the next six frames of play sit out.
    Step();
    g.guide->UpdateGuide(Samples{{Vector3(0, 0, 4), toward, 0.5f}}, false);
    EXPECT_TRUE(g.frame->waiting());
    const float scale = g.scaleRoot->localScale().x;
    for (int i = 0; i < 6; ++i) at(0.5f);
    // The sixth update ends the pause yet still leaves the scale alone; the seventh is the first
    // to move it.
    EXPECT_FALSE(g.frame->waiting());
    EXPECT_FLOAT_EQ(g.scaleRoot->localScale().x, scale);
    at(0.5f);
    EXPECT_NE(g.scaleRoot->localScale().x, scale);
}

// The plane and the line take their size from the cube: 20 and 30 become 2 and 3, a tenth. The
// line keeps the plane's width but has a fixed depth of 0.05.
TEST_F(JudgeGuideTest, SmallPartsFollowTheirCube) {
    Engine::SceneObject* o = Make("Judge");
    auto* judge = o->AddComponent<Ovani::Battle::JudgeController>();
    judge->colliderCube = o->CreateChild("Cube");
    judge->colliderPlane = o->CreateChild("Plane");
    judge->colliderLine = o->CreateChild("Line");
    judge->meshRender = o->AddComponent<Engine::MeshRenderer>();
    judge->colliderCube->transform()->set_localScale(Vector3(20, 10, 30));
    // The cube is sized before this frame, since it is during the frame that its scale is passed
    // on to the plane and the line.
    Step();
    EXPECT_EQ(judge->colliderPlane->transform()->localScale(), Vector3(2, 1, 3));
    EXPECT_EQ(judge->colliderLine->transform()->localScale(), Vector3(2, 1, 0.05f));
    judge->HideGuide();
    EXPECT_FALSE(judge->meshRender->enabled());

    Engine::SceneObject* d = o->CreateChild("Direction");
    auto* direction = d->AddComponent<Ovani::Battle::JudgeGuideShotDirectionController>();
    // An angle of 90 degrees at distance 2 lands on x 2, z 0, so angles are measured from the z
    // axis. The height of 0.1 comes from the component, not from the arguments.
    direction->OffsetPosition(90, 2);
    EXPECT_NEAR(d->transform()->localPosition().x, 2, 1e-5);
    EXPECT_NEAR(d->transform()->localPosition().y, 0.1f, 1e-6);
    EXPECT_NEAR(d->transform()->localPosition().z, 0, 1e-5);
}

}  // namespace
