// The kept world pose against the walk up the parents worked out here from the local values
// alone, bit for bit, through every kind of change: local and world writes, a write of the same
// bits, re-parenting both ways, a node turned into a UI node, copies, rect layouts.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/ObjectFixture.h"
#include "engine/scene/Templates.h"

using namespace Engine;
using namespace testing_objects;

namespace {

// --- the walk, from the local values, every level and every product taken ---

Vector3 RefPoint(const Transform* t, Vector3 v) {
    for (; t; t = t->parent()) v = t->localRotation() * Vector3::Scale(t->localScale(), v) + t->localPosition();
    return v;
}
Vector3 RefVector(const Transform* t, Vector3 v) {
    for (; t; t = t->parent()) v = t->localRotation() * Vector3::Scale(t->localScale(), v);
    return v;
}
Vector3 InverseScale(const Vector3& s, const Vector3& v) {
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}
Vector3 RefInversePoint(const Transform* t, const Vector3& p) {
    const Vector3 v = t->parent() ? RefInversePoint(t->parent(), p) : p;
    return InverseScale(t->localScale(), Quaternion::Inverse(t->localRotation()) * (v - t->localPosition()));
}
Vector3 RefInverseVector(const Transform* t, const Vector3& p) {
    const Vector3 v = t->parent() ? RefInverseVector(t->parent(), p) : p;
    return InverseScale(t->localScale(), Quaternion::Inverse(t->localRotation()) * v);
}
Vector3 RefPosition(const Transform* t) { return t->parent() ? RefPoint(t->parent(), t->localPosition()) : t->localPosition(); }
Quaternion RefRotation(const Transform* t) {
    Quaternion q = t->localRotation();
    for (const Transform* p = t->parent(); p; p = p->parent()) q = p->localRotation() * q;
    return q;
}
Vector3 RefScale(const Transform* t) {
    Vector3 s = t->localScale();
    for (const Transform* p = t->parent(); p; p = p->parent()) s = Vector3::Scale(p->localScale(), s);
    return s;
}

std::array<uint32_t, 3> Bits(const Vector3& v) {
    return {std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y), std::bit_cast<uint32_t>(v.z)};
}
std::array<uint32_t, 4> Bits(const Quaternion& q) {
    return {std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y), std::bit_cast<uint32_t>(q.z), std::bit_cast<uint32_t>(q.w)};
}

// Every world read of `t` against the walk. `probe` is taken through its chain both ways.
void ExpectAsWalked(const Transform* t, const Vector3& probe, const std::string& where) {
    SCOPED_TRACE(where + " at " + t->sceneObject()->name());
    EXPECT_EQ(Bits(t->position()), Bits(RefPosition(t)));
    EXPECT_EQ(Bits(t->rotation()), Bits(RefRotation(t)));
    EXPECT_EQ(Bits(t->lossyScale()), Bits(RefScale(t)));
    EXPECT_EQ(Bits(t->TransformPoint(probe)), Bits(RefPoint(t, probe)));
    EXPECT_EQ(Bits(t->TransformVector(probe)), Bits(RefVector(t, probe)));
    EXPECT_EQ(Bits(t->InverseTransformPoint(probe)), Bits(RefInversePoint(t, probe)));
    EXPECT_EQ(Bits(t->InverseTransformVector(probe)), Bits(RefInverseVector(t, probe)));
    EXPECT_EQ(Bits(t->TransformDirection(probe)), Bits(RefRotation(t) * probe));
}

class WorldPoseCacheTest : public ObjectTest {};

}  // namespace

// A forest of ten nodes, many of them identity containers, under a long seeded run of random
// changes; after each, a random half of the nodes is read (so that some keep what they derived
// while others do not, the case a mark that stops too early gets wrong) and all of them every
// fiftieth. Values include signed zeros, a non-finite coordinate now and then and zero scales,
// where leaving a level out could change the bits.
TEST_F(WorldPoseCacheTest, EveryReadIsTheWalksBitsThroughRandomChanges) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Vector3> positions = {{0, 0, 0},       {-0.0f, 0, -0.0f}, {-0.0f, -0.0f, -0.0f}, {1.5f, -2.25f, 3},
                                            {0.1f, 0.2f, 0.3f}, {0, 7, 0},     {-0.0f, 1, 2},         {1e7f, -3, 0.25f},
                                            {inf, 0, 1}};
    const std::vector<Quaternion> rotations = {Quaternion::identity(),   {-0.0f, -0.0f, -0.0f, 1.0f}, {0.0f, -0.0f, 0.0f, 1.0f},
                                               Quaternion::Euler(0, 30, 0), Quaternion::Euler(10, -45, 90),
                                               Quaternion::Euler(0, 0, 180), {0.0f, 0.0f, -0.0f, -1.0f}};
    const std::vector<Vector3> scales = {{1, 1, 1}, {1, 1, 1}, {2, 2, 2}, {1, -1, 1}, {0.5f, 1, 3}, {1, 1, 0}};

    std::mt19937 rng(20261231u);
    auto pick = [&rng](const auto& list) { return list[std::uniform_int_distribution<size_t>(0, list.size() - 1)(rng)]; };
    auto chance = [&rng](int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; };

    std::vector<SceneObject*> nodes;
    nodes.push_back(SceneObject::Create("n0"));
    for (int i = 1; i < 10; ++i) {
        SceneObject* parent = chance(80) ? nodes[std::uniform_int_distribution<size_t>(0, nodes.size() - 1)(rng)] : nullptr;
        nodes.push_back(parent ? parent->CreateChild("n" + std::to_string(i)) : SceneObject::Create("n" + std::to_string(i)));
    }
    auto anyNode = [&] { return nodes[std::uniform_int_distribution<size_t>(0, nodes.size() - 1)(rng)]; };

    for (int step = 0; step < 4000; ++step) {
        SceneObject* o = anyNode();
        Transform* t = o->transform();
        const int op = std::uniform_int_distribution<int>(0, 8)(rng);
        std::string what = "step " + std::to_string(step) + " op " + std::to_string(op);
        switch (op) {
            case 0: t->set_localPosition(pick(positions)); break;
            case 1: t->set_localRotation(pick(rotations)); break;
            case 2: t->set_localScale(pick(scales)); break;
            case 3: t->set_localPosition(t->localPosition()); break;  // the same bits again
            case 4: {
                // A world write lands on the local value the walk down gives.
                const Vector3 to = pick(positions) + Vector3(0.5f, 0, 0);
                const Vector3 expected = t->parent() ? RefInversePoint(t->parent(), to) : to;
                t->set_position(to);
                EXPECT_EQ(Bits(t->localPosition()), Bits(expected)) << what;
                break;
            }
            case 5: {
                const Quaternion to = pick(rotations);
                const Quaternion expected = t->parent() ? Quaternion::Inverse(RefRotation(t->parent())) * to : to;
                t->set_rotation(to);
                EXPECT_EQ(Bits(t->localRotation()), Bits(expected)) << what;
                break;
            }
            case 6: {
                SceneObject* to = chance(20) ? nullptr : anyNode();
                if (to && to->transform()->IsChildOf(t)) break;  // a cycle, refused
                o->SetParent(to, chance(50));
                break;
            }
            case 7: {
                // A parent's ancestors moved while only a node below it was read since.
                Transform* up = t->parent() ? t->parent() : t;
                up->set_localPosition(up->localPosition() + Vector3(0.25f, 0, 0));
                (void)t->position();
                up->set_localPosition(pick(positions));
                break;
            }
            default: t->Translate(pick(positions), chance(50) ? Space::Self : Space::World); break;
        }
        const Vector3 probe = pick(positions);
        for (SceneObject* n : nodes) {
            if (step % 50 == 0 || chance(50)) ExpectAsWalked(n->transform(), probe, what);
        }
        if (HasFailure()) break;
    }
}

// A read node's subtree under a node turned into a UI node, a copy of a read subtree, and rect
// transforms, whose local positions follow their parents' rectangles, with a plain node below.
TEST_F(WorldPoseCacheTest, SwapsCopiesAndRectsDeriveAfresh) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* mid = root->CreateChild("mid");
    SceneObject* leaf = mid->CreateChild("leaf");
    root->transform()->set_localPosition({1, 2, 3});
    leaf->transform()->set_localPosition({0.5f, 0, 0});
    ExpectAsWalked(leaf->transform(), {1, 1, 1}, "before");

    // The copy is read, then moved: its kept pose follows its own parent, not the original's.
    SceneObject* copy = Instantiate(root);
    SceneObject* copyLeaf = copy->transform()->Find("mid/leaf")->sceneObject();
    ExpectAsWalked(copyLeaf->transform(), {1, 1, 1}, "copy");
    copy->transform()->set_localPosition({-4, 0, 0});
    ExpectAsWalked(copyLeaf->transform(), {1, 1, 1}, "copy moved");
    ExpectAsWalked(leaf->transform(), {1, 1, 1}, "original after the copy moved");

    // The middle node becomes a UI node: its local position now comes from its anchors.
    auto* rect = mid->AddComponent<RectTransform>();
    ASSERT_EQ(mid->transform(), rect);
    ExpectAsWalked(leaf->transform(), {1, 1, 1}, "swapped");
    rect->set_anchoredPosition({10, 20});
    ExpectAsWalked(leaf->transform(), {1, 1, 1}, "anchored");

    // A canvas whose size moves its child's anchor, and a plain node under that child.
    Scene& scene = scenes().GetActiveScene();
    SceneObject* canvas = SceneObject::CreateUI(scene, "canvas");
    canvas->rectTransform()->set_sizeDelta({800, 600});
    SceneObject* badge = canvas->CreateChild("badge");
    badge->rectTransform()->set_anchorMin({1, 1});
    badge->rectTransform()->set_anchorMax({1, 1});
    SceneObject* mark = SceneObject::Create("mark");
    mark->SetParent(badge, false);
    mark->transform()->set_localPosition({1, 0, 0});
    ExpectAsWalked(mark->transform(), {0, 1, 0}, "in the canvas");
    const Vector3 before = mark->transform()->position();
    canvas->rectTransform()->set_sizeDelta({1000, 600});
    ExpectAsWalked(mark->transform(), {0, 1, 0}, "canvas resized");
    EXPECT_NE(Bits(mark->transform()->position()), Bits(before));
    badge->rectTransform()->set_pivot({0, 0});
    badge->rectTransform()->set_sizeDelta({50, 50});
    ExpectAsWalked(mark->transform(), {0, 1, 0}, "badge laid out");

    // Out of the canvas, the same node keeps what it derives again.
    mark->SetParent(leaf, true);
    ExpectAsWalked(mark->transform(), {0, 1, 0}, "out of the canvas");
}

// The pose watch: a count read again the same means no local pose from the node up to the root
// and no parent changed since it was read, through random changes with reads (which relink)
// and reads of the count itself at random in between; marked for the destroy pass, a subtree
// moves its counts on too. Under a rect the count is 0: there nothing tells a change.
TEST_F(WorldPoseCacheTest, AWatchCountHeldMeansNothingAboveChanged) {
    struct Level {
        const Transform* t;
        std::array<uint32_t, 3> position, scale;
        std::array<uint32_t, 4> rotation;
        bool operator==(const Level&) const = default;
    };
    auto chainOf = [](const Transform* t) {
        std::vector<Level> chain;
        for (; t; t = t->parent()) chain.push_back({t, Bits(t->localPosition()), Bits(t->localScale()), Bits(t->localRotation())});
        return chain;
    };
    std::mt19937 rng(20261231u);
    auto chance = [&rng](int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; };
    const std::vector<Vector3> positions = {{0, 0, 0}, {-0.0f, 0, 0}, {1, 2, 3}, {0.5f, 0, -1}};
    std::vector<SceneObject*> nodes;
    for (int i = 0; i < 8; ++i) {
        SceneObject* parent = i > 0 && chance(80) ? nodes[std::uniform_int_distribution<size_t>(0, nodes.size() - 1)(rng)] : nullptr;
        nodes.push_back(parent ? parent->CreateChild("n" + std::to_string(i)) : SceneObject::Create("n" + std::to_string(i)));
    }
    auto anyNode = [&] { return nodes[std::uniform_int_distribution<size_t>(0, nodes.size() - 1)(rng)]; };
    std::vector<uint32_t> watched(nodes.size(), 0);
    std::vector<std::vector<Level>> seen(nodes.size());
    for (int step = 0; step < 4000; ++step) {
        SceneObject* o = anyNode();
        Transform* t = o->transform();
        switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
            case 0: t->set_localPosition(positions[std::uniform_int_distribution<size_t>(0, positions.size() - 1)(rng)]); break;
            case 1: t->set_localRotation(chance(50) ? Quaternion::identity() : Quaternion::Euler(0, 30, 0)); break;
            case 2: t->set_localScale(chance(50) ? Vector3::one() : Vector3(2, 2, 2)); break;
            case 3: {
                SceneObject* to = chance(20) ? nullptr : anyNode();
                if (to && (to == o || to->transform()->IsChildOf(t))) break;
                o->SetParent(to, chance(50));
                break;
            }
            case 4: (void)t->position(); break;
            default: t->set_position(t->position()); break;  // the same place again
        }
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (!chance(30)) continue;
            const uint32_t now = nodes[i]->transform()->poseWatch();
            ASSERT_NE(now, 0u);
            if (now == watched[i]) {
                ASSERT_EQ(chainOf(nodes[i]->transform()), seen[i]) << "step " << step << " node " << i;
            }
            watched[i] = now;
            seen[i] = chainOf(nodes[i]->transform());
        }
    }
    // Marked for the destroy pass: every count below moves on.
    SceneObject* top = nodes[0];
    std::vector<std::pair<const Transform*, uint32_t>> below;
    top->Walk(
        [&](SceneObject& x) {
            below.emplace_back(x.transform(), x.transform()->poseWatch());
            return true;
        },
        true);
    Destroy(top);
    for (const auto& [t, count] : below) EXPECT_NE(t->poseWatch(), count) << t->sceneObject()->name();

    Scene& scene = scenes().GetActiveScene();
    SceneObject* canvas = SceneObject::CreateUI(scene, "canvas");
    SceneObject* plain = SceneObject::Create("plain");
    plain->SetParent(canvas, false);
    EXPECT_EQ(canvas->transform()->poseWatch(), 0u);
    EXPECT_EQ(plain->transform()->poseWatch(), 0u);
}

// The same world position written again after each move in the hierarchy: the local value the
// last write gave belongs to the parents it was written under, never to the new ones.
TEST_F(WorldPoseCacheTest, TheSameWorldWriteAfterAMoveWalksUnderTheNewParents) {
    SceneObject* left = SceneObject::Create("left");
    left->transform()->set_localPosition({3, 0, 0});
    left->transform()->set_localRotation(Quaternion::Euler(0, 30, 0));
    SceneObject* right = SceneObject::Create("right");
    right->transform()->set_localPosition({-1, 2, 0});
    right->transform()->set_localScale({2, 2, 2});
    SceneObject* ball = left->CreateChild("ball");
    Transform* t = ball->transform();
    const Vector3 at{0.1f, 0.2f, 0.3f};

    struct Move {
        const char* name;
        SceneObject* to;
    };
    for (const Move& m : {Move{"under left", left}, Move{"to the root", nullptr}, Move{"under right", right},
                          Move{"back under left", left}}) {
        SCOPED_TRACE(m.name);
        if (t->parent() != (m.to ? m.to->transform() : nullptr)) ball->SetParent(m.to, false);
        t->set_position(at);
        const Vector3 first = t->localPosition();
        t->set_position(at);  // the same again, under the same parents
        EXPECT_EQ(Bits(t->localPosition()), Bits(first));
        EXPECT_EQ(Bits(first), Bits(t->parent() ? RefInversePoint(t->parent(), at) : at));
        ExpectAsWalked(t, at, m.name);
    }
}
