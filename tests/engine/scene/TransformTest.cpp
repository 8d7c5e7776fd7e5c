#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>

#include "engine/scene/ObjectFixture.h"
#include "engine/core/Debug.h"

using namespace Engine;
using namespace testing_objects;

namespace {

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    if ((a - b).magnitude() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.ToString() << " vs " << b.ToString();
}

class TransformTest : public ObjectTest {};

}  // namespace

// Parent and child poses against world values worked out by hand (left-handed, Y up, Z forward:
// a quarter turn about Y takes forward to right, about Z takes right to up).
TEST_F(TransformTest, WorldAndLocalThroughTheHierarchy) {
    struct Case {
        const char* name;
        Vector3 parentPos, parentEuler, parentScale;
        Vector3 childLocal;
        Vector3 expectedWorld;
    };
    const Case cases[] = {
        {"translate", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {2, 2, 3}},
        {"yaw 90", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 1}, {1, 0, 0}},
        {"uniform scale", {0, 1, 0}, {0, 0, 0}, {2, 2, 2}, {1, 1, 1}, {2, 3, 2}},
        {"scale then rotate", {0, 0, 0}, {0, 90, 0}, {2, 1, 1}, {1, 0, 0}, {0, 0, -2}},
        {"roll 90", {10, 0, 0}, {0, 0, 90}, {1, 1, 1}, {1, 0, 0}, {10, 1, 0}},
        {"all three", {1, 0, 0}, {0, 90, 0}, {1, 1, 3}, {0, 0, 1}, {4, 0, 0}},
    };
    for (const Case& c : cases) {
        SceneObject* parent = SceneObject::Create("P");
        parent->transform()->set_localPosition(c.parentPos);
        parent->transform()->set_localEulerAngles(c.parentEuler);
        parent->transform()->set_localScale(c.parentScale);
        SceneObject* child = parent->CreateChild("C");
        Transform* t = child->transform();
        t->set_localPosition(c.childLocal);
        EXPECT_TRUE(Near(t->position(), c.expectedWorld)) << c.name;
        EXPECT_TRUE(Near(parent->transform()->TransformPoint(c.childLocal), c.expectedWorld)) << c.name;
        EXPECT_TRUE(Near(t->localToWorldMatrix().MultiplyPoint3x4(Vector3::zero()), c.expectedWorld)) << c.name;
        EXPECT_TRUE(Near(parent->transform()->InverseTransformPoint(c.expectedWorld), c.childLocal)) << c.name;
        EXPECT_TRUE(Near(t->worldToLocalMatrix().MultiplyPoint3x4(c.expectedWorld), Vector3::zero())) << c.name;
        // Writing the world position back lands on the same local one.
        t->set_position(c.expectedWorld);
        EXPECT_TRUE(Near(t->localPosition(), c.childLocal)) << c.name;
        DestroyImmediate(parent);
    }
}

TEST_F(TransformTest, RotationsDirectionsAndReparenting) {
    SceneObject* parent = SceneObject::Create("P");
    parent->transform()->set_eulerAngles({0, 90, 0});
    SceneObject* child = parent->CreateChild("C");
    Transform* t = child->transform();
    t->set_localEulerAngles({0, -90, 0});
    EXPECT_TRUE(Near(t->eulerAngles(), {0, 0, 0}));
    EXPECT_TRUE(Near(t->localEulerAngles(), {0, 270, 0}));  // read back in 0..360
    EXPECT_TRUE(Near(parent->transform()->forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(parent->transform()->right(), {0, 0, -1}));
    EXPECT_TRUE(Near(parent->transform()->TransformDirection({0, 0, 1}), {1, 0, 0}));
    EXPECT_TRUE(Near(parent->transform()->InverseTransformDirection({1, 0, 0}), {0, 0, 1}));

    // worldPositionStays keeps the world pose; without it the local values are kept.
    parent->transform()->set_position({5, 0, 0});
    t->set_localPosition({0, 0, 2});
    const Vector3 world = t->position();
    EXPECT_TRUE(Near(world, {7, 0, 0}));
    SceneObject* other = SceneObject::Create("O");
    other->transform()->set_position({0, 10, 0});
    other->transform()->set_localScale({2, 2, 2});
    child->SetParent(other, true);
    EXPECT_TRUE(Near(t->position(), world));
    EXPECT_TRUE(Near(t->lossyScale(), {1, 1, 1}));
    EXPECT_TRUE(Near(t->localScale(), {0.5f, 0.5f, 0.5f}));
    child->SetParent(parent, false);
    EXPECT_TRUE(Near(t->localPosition(), {3.5f, -5.0f, 0}));  // the local values moved as they stood
    EXPECT_EQ(parent->childCount(), 1u);
    EXPECT_EQ(other->childCount(), 0u);

    Transform* p = parent->transform();
    p->set_rotation(Quaternion::identity());
    p->set_position({0, 0, 0});
    p->Translate({0, 0, 1});
    EXPECT_TRUE(Near(p->position(), {0, 0, 1}));
    p->Rotate({0, 90, 0});
    p->Translate({0, 0, 1});  // along its own forward, now +X
    EXPECT_TRUE(Near(p->position(), {1, 0, 1}));
    p->Translate({0, 0, 1}, Space::World);
    EXPECT_TRUE(Near(p->position(), {1, 0, 2}));
    p->LookAt(Vector3{1, 0, 5});
    EXPECT_TRUE(Near(p->forward(), {0, 0, 1}));
    p->RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    EXPECT_TRUE(Near(p->position(), {2, 0, -1}));
}

TEST_F(TransformTest, ChildrenOrderAndCycleRefused) {
    LogCapture capture;
    SceneObject* root = SceneObject::Create("R");
    SceneObject* a = root->CreateChild("A");
    SceneObject* b = root->CreateChild("B");
    SceneObject* c = SceneObject::Create("C");
    c->SetParent(root);
    EXPECT_EQ(root->transform()->GetChild(2), c->transform());  // appended last
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), c);
    EXPECT_EQ(root->GetChild(1), a);
    b->transform()->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 2);
    root->SetParent(a);  // under its own child: refused
    EXPECT_TRUE(capture.Contains(LogType::Error, "descendant"));
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_TRUE(a->transform()->IsChildOf(root->transform()));
    root->transform()->DetachChildren();
    EXPECT_EQ(root->childCount(), 0u);
    EXPECT_EQ(scenes().GetActiveScene().rootCount(), 4u);
}

TEST_F(TransformTest, RectTransformFollowsItsParentsRectangle) {
    Scene& scene = scenes().GetActiveScene();
    SceneObject* canvas = SceneObject::CreateUI(scene, "Canvas");
    auto* cr = canvas->rectTransform();
    ASSERT_NE(cr, nullptr);
    cr->set_sizeDelta({800, 600});
    SceneObject* panel = canvas->CreateChild("Panel");
    auto* pr = panel->rectTransform();
    ASSERT_NE(pr, nullptr);
    pr->set_anchorMin({0, 0});
    pr->set_anchorMax({1, 1});
    pr->set_sizeDelta({-20, -20});
    EXPECT_EQ(pr->rect(), Rect(-390, -290, 780, 580));

    SceneObject* badge = canvas->CreateChild("Badge");
    auto* br = badge->rectTransform();
    br->set_anchorMin({1, 1});
    br->set_anchorMax({1, 1});
    br->set_pivot({1, 1});
    br->set_anchoredPosition({-10, -10});
    EXPECT_TRUE(Near(br->localPosition(), {390, 290, 0}));
    cr->set_sizeDelta({1000, 600});  // the corner moves with its anchor
    EXPECT_TRUE(Near(br->localPosition(), {490, 290, 0}));
    br->set_localPosition({480, 280, 0});
    EXPECT_TRUE(Near(Vector3(br->anchoredPosition()), {-20, -20, 0}));

    pr->set_offsetMin({5, 5});
    pr->set_offsetMax({-5, -5});
    EXPECT_EQ(pr->rect(), Rect(-495, -295, 990, 590));

    // A plain node turned into a UI node keeps its pose.
    SceneObject* plain = SceneObject::Create("Plain");
    plain->transform()->set_localPosition({1, 2, 3});
    auto* swapped = plain->AddComponent<RectTransform>();
    EXPECT_EQ(plain->transform(), swapped);
    EXPECT_TRUE(Near(swapped->localPosition(), {1, 2, 3}));
}

// A parent without rotation gives the very bits the full product gives: the world position and
// its way back, for values whose sign of zero or non-finiteness the product could change, under
// an identity of +0s, one of -0s, one of mixed zeros and a rotated one.
TEST_F(TransformTest, UnrotatedParentsGiveTheProductsBits) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vector3 points[] = {{1.5f, -2.25f, 3.0f}, {0.0f, 0.5f, -0.0f}, {-0.0f, -0.0f, -1.0f}, {-0.0f, 1.0f, 2.0f},
                              {0.0f, 0.0f, 0.0f},   {inf, 1.0f, 0.0f},   {1.0f, nan, -2.0f},   {-inf, -0.0f, 0.5f}};
    const Quaternion rotations[] = {{0.0f, 0.0f, 0.0f, 1.0f}, {-0.0f, -0.0f, -0.0f, 1.0f},
                                    {0.0f, -0.0f, 0.0f, 1.0f}, Quaternion::Euler(0, 30, 0)};
    const auto bits = [](const Vector3& v) {
        return std::array<uint32_t, 3>{std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y),
                                       std::bit_cast<uint32_t>(v.z)};
    };
    const Vector3 offset{0.25f, -0.0f, 4.0f};
    for (const Quaternion& q : rotations) {
        SceneObject* parent = SceneObject::Create("P");
        parent->transform()->set_localPosition(offset);
        parent->transform()->set_localRotation(q);
        for (const Vector3& p : points) {
            SCOPED_TRACE(p.ToString() + " under " + std::to_string(q.x) + "," + std::to_string(q.y));
            EXPECT_EQ(bits(parent->transform()->TransformPoint(p)), bits(q * p + offset));
            EXPECT_EQ(bits(parent->transform()->TransformVector(p)), bits(q * p));
            EXPECT_EQ(bits(parent->transform()->InverseTransformPoint(p)), bits(Quaternion::Inverse(q) * (p - offset)));
        }
    }
}

// A rotation written every frame, with the child's world pose read on some frames only: every
// read gives the product of the rotation last written, whether the writes between took the
// short road (the child already marked) or not, the identity and back again included, and the
// parent's own count moves on at each new rotation.
TEST_F(TransformTest, ARotationDrivenEveryFrameKeepsItsChildrenTrue) {
    SceneObject* parent = SceneObject::Create("Driven");
    SceneObject* child = parent->CreateChild("Rider");
    Transform* p = parent->transform();
    Transform* c = child->transform();
    p->set_localPosition({1.0f, 2.0f, 3.0f});
    c->set_localPosition({0.5f, -1.0f, 2.0f});
    c->set_localRotation(Quaternion::Euler(10.0f, 20.0f, 30.0f));
    const auto bits = [](const Quaternion& q) {
        return std::array<uint32_t, 4>{std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y), std::bit_cast<uint32_t>(q.z),
                                       std::bit_cast<uint32_t>(q.w)};
    };
    struct Frame {
        Quaternion rotation;
        bool read;
    };
    const Frame frames[] = {{Quaternion::Euler(0, 0, 5), true},  {Quaternion::Euler(0, 0, 6), false}, {Quaternion::Euler(0, 0, 7), false},
                            {Quaternion::Euler(0, 0, 8), true},  {Quaternion::identity(), true},      {Quaternion::Euler(0, 0, 9), false},
                            {Quaternion::Euler(3, 0, 9), true}};
    uint32_t watch = p->poseWatch();
    for (const Frame& f : frames) {
        p->set_localRotation(f.rotation);
        EXPECT_NE(p->poseWatch(), watch);
        watch = p->poseWatch();
        if (!f.read) continue;
        const Quaternion local = c->localRotation();
        EXPECT_EQ(bits(c->rotation()), bits(f.rotation * local));
        EXPECT_TRUE(Near(c->position(), f.rotation * c->localPosition() + p->localPosition(), 1e-5f));
    }
    EXPECT_EQ(bits(c->rotation()), bits(frames[6].rotation * c->localRotation()));
}
