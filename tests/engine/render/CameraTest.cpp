/*
 * Checks a camera's conversions between world, screen and viewport space, its render target
 * bookkeeping, its view matrix and the list of active cameras. The fixture gives a test its own
 * world, and cameras are built in it through one helper. Conversion results are compared with
 * values worked out by hand, within a tolerance. Rendering happens only when the world's player
 * loop is stepped, so those tests set the camera up first, step, and then read counters on the
 * camera, the texture or the pool.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/loop/PlayerLoop.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/core/World.h"

using Engine::Camera;
using Engine::Vector3;

namespace {

// The tolerance is absolute and per component. The default of 1e-3 also has to hold for pixel
// values: near 1920 neighbouring floats are about 0.00012 apart, so it leaves roughly eight float
// steps. Directions pass a tighter one.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// GoogleTest builds a new fixture for every test, so cameras made in one test do not show up in
// another's camera count or texture pool.
class CameraTest : public ::testing::Test {
protected:
    // The pose is set before the camera is added. The caller gets a plain pointer and does not
    // delete it.
    Camera* Make(const char* name, Vector3 position, Engine::Quaternion rotation) {
        auto* object = Engine::SceneObject::Create(name);
        object->transform()->set_position(position);
        object->transform()->set_rotation(rotation);
        return object->AddComponent<Camera>();
    }
    Engine::World world;
    // Must stay declared after world, which it refers to: members are built in order of
    // declaration and destroyed in reverse, so the scope ends before the world does.
    Engine::World::Scope scope{world};
};

TEST_F(CameraTest, PerspectiveConversionsRoundTrip) {
    Engine::Screen::SetResolution(1920, 1080);
    Camera* cam = Make("Main", Vector3(1, 2, -10), Engine::Quaternion::Euler(0, 30, 0));
    EXPECT_NEAR(cam->aspect(), 1920.0f / 1080.0f, 1e-6f);
    // These points all lie in front of the camera, at depths of about 8.2, 14 and 24.5 along its
    // forward axis, so they project normally and can be converted back.
    const Vector3 points[] = {{0, 0, 0}, {3, -1, 5}, {-2, 4, 20}};
    for (const Vector3& p : points) {
        const Vector3 screen = cam->WorldToScreenPoint(p);
        ExpectNear(cam->ScreenToWorldPoint(screen), p);
        const Engine::Ray ray = cam->ScreenPointToRay(screen);
        // The ray passes through the point.
        const Vector3 toPoint = p - ray.origin();
        ExpectNear(ray.direction(), toPoint.normalized(), 1e-4f);
    }
    // The centre of the screen is straight ahead, at the given depth.
    const Vector3 ahead = cam->transform()->position() + cam->transform()->forward() * 7.0f;
    // Screen x and y are pixels, half of 1920 and 1080 here, while z is the distance along the
    // forward axis in world units.
    ExpectNear(cam->WorldToScreenPoint(ahead), Vector3(960, 540, 7));
    ExpectNear(cam->ViewportToWorldPoint(Vector3(0.5f, 0.5f, 7)), ahead);
    // The top edge of the view is fieldOfView / 2 above the axis.
    const Engine::Ray top = cam->ViewportPointToRay(Vector3(0.5f, 1.0f, 0));
    const float angle = std::acos(Vector3::Dot(top.direction(), cam->transform()->forward())) * 57.29578f;
    // The test leaves the field of view at its default, so a half angle of 30 degrees also pins
    // that default to 60. The factor above turns radians into degrees.
    EXPECT_NEAR(angle, 30.0f, 1e-3f);
}

TEST_F(CameraTest, OrthographicRaysAreParallel) {
    Engine::Screen::SetResolution(1080, 1920);
    Camera* cam = Make("Ortho", Vector3(0, 10, 0), Engine::Quaternion::Euler(90, 0, 0));
    cam->orthographic = true;
    cam->orthographicSize = 5.0f;
    const Engine::Ray centre = cam->ScreenPointToRay(Vector3(540, 960, 0));
    const Engine::Ray top = cam->ScreenPointToRay(Vector3(540, 1920, 0));
    ExpectNear(centre.direction(), Vector3(0, -1, 0), 1e-5f);
    ExpectNear(top.direction(), Vector3(0, -1, 0), 1e-5f);
    // Turned 90 degrees about x, the camera looks down and its up axis is world +z. The size of 5
    // is half the view's height, so the top edge lies at z = 5, and the ray starts on the near
    // plane, nearClipPlane below y = 10.
    ExpectNear(top.origin(), Vector3(0, 10 - cam->nearClipPlane, 5));
    ExpectNear(cam->WorldToScreenPoint(Vector3(0, 0, 5)), Vector3(540, 1920, 10));
}

TEST_F(CameraTest, TargetTextureAndViewportRectSetThePixelRect) {
    Camera* cam = Make("Rt", Vector3(), Engine::Quaternion::identity());
    cam->targetTexture = std::make_shared<Engine::RenderTexture>(256, 128, 24);
    cam->rect = Engine::Rect(0.5f, 0.0f, 0.5f, 1.0f);
    // The rect is in fractions of the 256 by 128 target: x = 0.5 * 256 = 128, width 128 and height
    // 128, hence the aspect of 1. The viewport centre is then x = 128 + 64 = 192, y = 64.
    EXPECT_EQ(cam->pixelRect(), Engine::Rect(128, 0, 128, 128));
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    ExpectNear(cam->ViewportToScreenPoint(Vector3(0.5f, 0.5f, 1)), Vector3(192, 64, 1));
}

TEST_F(CameraTest, TheTargetRecordsRendersAndColourClears) {
    Camera* cam = Make("Rt", Vector3(), Engine::Quaternion::identity());
    auto target = std::make_shared<Engine::RenderTexture>(64, 64, 0, Engine::RenderTextureFormat::ARGB32);
    cam->targetTexture = target;
    cam->clearFlags = Engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = Engine::Color(0, 0, 0, 0);
    world.Get<Engine::PlayerLoop>().Step();
    cam->clearFlags = Engine::CameraClearFlags::Nothing;
    world.Get<Engine::PlayerLoop>().Run(2);
    cam->clearFlags = Engine::CameraClearFlags::Depth;
    world.Get<Engine::PlayerLoop>().Step();
    // Renders add up as 1 + 2 + 1 over the three clear modes. Only the SolidColor frame counts as
    // a clear; the Depth one leaves both clear counters at 1.
    EXPECT_EQ(target->renderCount, 4);
    EXPECT_EQ(target->clearCount, 1);
    EXPECT_EQ(cam->clearCount(), 1);
    EXPECT_EQ(target->lastClearColor, Engine::Color(0, 0, 0, 0));
    target->Release();
    EXPECT_FALSE(target->IsCreated());
}

// An image effect that draws its source into its destination, as a blur or a filter does.
class CameraTestPassThroughEffect final : public Engine::Component, public Engine::ImageEffect {
public:
    // The destination can be null, so it is tested before its render is counted.
    void OnRenderImage(const std::shared_ptr<Engine::RenderTexture>& source,
                       const std::shared_ptr<Engine::RenderTexture>& destination) override {
        sources.push_back(source.get());
        if (destination) ++destination->renderCount;
    }
    // Holds one address per call, for comparison only: the pointers do not keep the textures alive
    // and must not be followed later.
    std::vector<const Engine::RenderTexture*> sources;
};

// A temporary given back is handed out again, its record cleared, to a request of its own size,
// depth and format only, and never while it is held: a camera drawing through an image effect
// every frame draws into the same texture instead of a new one each frame.
TEST_F(CameraTest, TemporaryTargetsGivenBackAreHandedOutAgainToTheirKindOnly) {
    auto& pool = world.Get<Engine::RenderTexturePool>();
    auto first = Engine::RenderTexture::GetTemporary(64, 32, 24);
    first->set_name("first");
    // Gives the record values a new texture would not have, so that the checks after the second
    // request can see them reset.
    first->renderCount = 3;
    first->clearCount = 2;
    first->lastClearColor = Engine::Color(1, 0, 0, 1);
    first->enableRandomWrite = true;
    // The texture made by this request is not given back, so it stays in the pool's held count to
    // the end.
    EXPECT_NE(Engine::RenderTexture::GetTemporary(64, 32, 24), first);  // still held
    first->Release();
    Engine::RenderTexture::ReleaseTemporary(first);
    // Each entry differs from the request for first in one respect: width, height, depth, then
    // format.
    const struct { int width, height, depth; Engine::RenderTextureFormat format; } others[] = {
        {32, 32, 24, Engine::RenderTextureFormat::Default},
        {64, 64, 24, Engine::RenderTextureFormat::Default},
        {64, 32, 0, Engine::RenderTextureFormat::Default},
        {64, 32, 24, Engine::RenderTextureFormat::ARGB32}};
    for (const auto& o : others) {
        EXPECT_NE(Engine::RenderTexture::GetTemporary(o.width, o.height, o.depth, o.format), first) << o.width << "x" << o.height;
    }
    const size_t made = pool.createdCount();
    auto again = Engine::RenderTexture::GetTemporary(64, 32, 24);
    EXPECT_EQ(again, first);
    EXPECT_EQ(pool.createdCount(), made);
    EXPECT_TRUE(again->IsCreated());
    EXPECT_TRUE(again->isTemporary());
    EXPECT_EQ(again->name(), "");
    EXPECT_EQ(again->renderCount, 0);
    EXPECT_EQ(again->clearCount, 0);
    EXPECT_EQ(again->lastClearColor, Engine::Color::clear());
    EXPECT_FALSE(again->enableRandomWrite);
    // One from the request made while first was held, four from the loop and again itself make 6.
    EXPECT_EQ(pool.heldCount(), 6u);

    Camera* cam = Make("Effect", Vector3(), Engine::Quaternion::identity());
    auto* effect = cam->sceneObject()->AddComponent<CameraTestPassThroughEffect>();
    const size_t before = pool.createdCount();
    world.Get<Engine::PlayerLoop>().Run(5);
    // Has to be fatal, because front() below is undefined on an empty vector.
    ASSERT_EQ(effect->sources.size(), 5u);
    // The spare that fitted first is held as again, so the camera's first frame makes one texture
    // and the next four reuse it. The held count returning to 6 shows that it is given back after
    // drawing.
    EXPECT_EQ(pool.createdCount(), before + 1);
    for (const auto* source : effect->sources) EXPECT_EQ(source, effect->sources.front());
    EXPECT_EQ(pool.heldCount(), 6u);
}

// The world-to-camera matrix is kept between asks while the camera stands still: after each way
// the camera can move (its own pose, a parent's, a new parent), it is the one derived afresh, to
// the bit.
TEST_F(CameraTest, ViewMatrixFollowsEveryMoveOfTheCamera) {
    Camera* cam = Make("Kept", Vector3(1, 2, -10), Engine::Quaternion::Euler(0, 30, 0));
    auto* rig = Engine::SceneObject::Create("Rig");
    auto* other = Engine::SceneObject::Create("Other");
    other->transform()->set_position(Vector3(-3, 0, 4));
    const auto derived = [](const Camera* c) {
        // Negating z makes the camera look along its own -z axis: a point 7 units ahead ends up at
        // z = -7.
        return Engine::Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f)) * c->transform()->worldToLocalMatrix();
    };
    const auto expectDerived = [&](const Camera* c, const char* after) {
        const Engine::Matrix4x4 kept = c->worldToCameraMatrix();
        const Engine::Matrix4x4 fresh = derived(c);
        // Compares bytes, which is stricter than a tolerance and even tells 0 from -0, so a matrix
        // that is merely close fails.
        EXPECT_EQ(std::memcmp(&kept, &fresh, sizeof kept), 0) << after;
    };
    expectDerived(cam, "the first ask");
    const Vector3 before = cam->WorldToScreenPoint(Vector3(0, 0, 5));
    EXPECT_EQ(cam->WorldToScreenPoint(Vector3(0, 0, 5)), before);
    cam->transform()->set_localPosition(Vector3(2, 2, -10));
    expectDerived(cam, "its own move");
    EXPECT_NE(cam->WorldToScreenPoint(Vector3(0, 0, 5)), before);
    cam->transform()->set_localRotation(Engine::Quaternion::Euler(10, 30, 0));
    expectDerived(cam, "its own turn");
    cam->transform()->SetParent(rig->transform(), false);
    expectDerived(cam, "a new parent");
    // Here only the parent changes. The camera's local pose stays the same, so a kept matrix
    // checked against local values alone would be stale.
    rig->transform()->set_localPosition(Vector3(0, 5, 0));
    expectDerived(cam, "the parent's move");
    rig->transform()->set_localScale(Vector3(2, 2, 2));
    expectDerived(cam, "the parent's scale");
    cam->transform()->SetParent(other->transform(), true);
    expectDerived(cam, "another parent, the world pose kept");
    other->transform()->set_localRotation(Engine::Quaternion::Euler(0, 90, 0));
    expectDerived(cam, "that parent's turn");
    // A second camera asks for its own transform, whatever the first one kept.
    Camera* second = other->AddComponent<Camera>();
    expectDerived(second, "a camera on the parent");
    expectDerived(cam, "the first camera again");
}

TEST_F(CameraTest, CameraListMainAndRenderOrder) {
    Camera* a = Make("A", Vector3(), Engine::Quaternion::identity());
    Camera* b = Make("B", Vector3(), Engine::Quaternion::identity());
    b->sceneObject()->set_tag("MainCamera");
    a->depth = 5;
    b->depth = -1;
    EXPECT_EQ(Camera::allCamerasCount(), 2);
    EXPECT_EQ(Camera::main(), b);
    // Disabling takes b off the list, and main() becomes null rather than falling back to a, which
    // has no MainCamera tag.
    b->set_enabled(false);
    EXPECT_EQ(Camera::allCamerasCount(), 1);
    EXPECT_EQ(Camera::main(), nullptr);
    b->set_enabled(true);

    world.Get<Engine::PlayerLoop>().Step();
    EXPECT_EQ(a->renderCount(), 1);
    EXPECT_EQ(b->renderCount(), 1);
    // Deactivating the object stops its camera as well: a stays at 1 render while b goes on to 2.
    a->sceneObject()->SetActive(false);
    world.Get<Engine::PlayerLoop>().Step();
    EXPECT_EQ(a->renderCount(), 1);
    EXPECT_EQ(b->renderCount(), 2);
}

}  // namespace
