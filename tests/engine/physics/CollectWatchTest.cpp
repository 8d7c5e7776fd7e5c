// A collider that did not move keeps its shape, owner and standing by its transform's pose
// watch, without the look up its objects: checked against a second collision world of the same
// objects that looks every collider up level by level at every step, through a long seeded run
// of every change a collider's step depends on.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/scene/Templates.h"

using namespace Engine;
using namespace physics_test;

namespace {

std::vector<uint32_t> Bits(const PhysicsGeometry::Prism& p) {
    static_assert(sizeof(PhysicsGeometry::Prism) - offsetof(PhysicsGeometry::Prism, centre) == 15 * sizeof(float));
    std::vector<uint32_t> out(16);
    out[0] = static_cast<uint32_t>(p.kind);
    std::memcpy(out.data() + 1, &p.centre, 15 * sizeof(float));
    return out;
}

// The two collects, field by field; the first difference is enough to tell.
void ExpectSameCollect(const PhysicsWorld::Collected& watched, const PhysicsWorld::Collected& walked,
                       const std::string& where) {
    SCOPED_TRACE(where);
    ASSERT_EQ(watched.live.size(), walked.live.size());
    for (size_t i = 0; i < watched.live.size(); ++i) {
        const auto& a = watched.live[i];
        const auto& b = walked.live[i];
        SCOPED_TRACE("live " + std::to_string(i));
        ASSERT_EQ(a.collider, b.collider);
        EXPECT_EQ(a.owner, b.owner);
        EXPECT_EQ(a.body, b.body);
        EXPECT_EQ(a.trigger, b.trigger);
        EXPECT_EQ(a.still, b.still);
        EXPECT_EQ(a.serial, b.serial);
        EXPECT_EQ(a.group, b.group);
        EXPECT_EQ(a.slot, b.slot);
    }
    ASSERT_EQ(watched.slotShapes.size(), walked.slotShapes.size());
    for (size_t i = 0; i < watched.slotShapes.size(); ++i) {
        EXPECT_EQ(Bits(watched.slotShapes[i]), Bits(walked.slotShapes[i])) << "slot " << i;
    }
    EXPECT_EQ(watched.slotGroups, walked.slotGroups);
    EXPECT_EQ(watched.slotOff, walked.slotOff);
    EXPECT_EQ(watched.changed, walked.changed);
    EXPECT_EQ(watched.sameSlots, walked.sameSlots);
}

class CollectWatchTest : public PhysicsTest {
protected:
    CollectWatchTest() { walk_.SetWatchPoses(false); }
    // Both worlds get every collider and body, in the order they wake.
    template <class C>
    C* Add(SceneObject* o) {
        C* c = o->AddComponent<C>();
        walk_.Register(c);
        return c;
    }
    Rigidbody* AddBody(SceneObject* o) {
        auto* b = o->AddComponent<Rigidbody>();
        walk_.Register(b);
        return b;
    }
    PhysicsWorld walk_{world_};
};

}  // namespace

// Twelve objects, a chain of six among them (deeper than a pose compare level by level keeps),
// with spheres, boxes and capsules near enough to touch, under a seeded run of random changes
// between steps: local and world writes at every depth (the same bits again among them, and a
// move put back after a read), reparenting, activation, enable and disable, destroys now, later
// and at once, bodies added and removed, every collider field, a node turned into a UI node,
// and new objects and colliders. Reads of world poses in between relink what the changes let go,
// the case a watch that missed a change once forgotten gets wrong. After every step the watched
// world's collect is the walking world's, to the bit.
TEST_F(CollectWatchTest, EveryStepIsTheWalksThroughRandomChanges) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Vector3> positions = {{0, 0, 0},        {-0.0f, 0, -0.0f}, {0.5f, 0, 0},  {1.5f, -0.25f, 1},
                                            {-1, 0.5f, 0.25f}, {0, 1, 0},         {0.75f, 0, -1}, {2, 0, 2},
                                            {inf, 0, 0}};
    const std::vector<Quaternion> rotations = {Quaternion::identity(), {-0.0f, -0.0f, -0.0f, 1.0f}, Yaw(30), Yaw(90),
                                               Quaternion::Euler(10, -45, 0), Quaternion::Euler(0, 0, 180)};
    const std::vector<Vector3> scales = {{1, 1, 1}, {1, 1, 1}, {2, 2, 2}, {1, -1, 1}, {0.5f, 1, 3}};
    const std::vector<float> lengths = {0.25f, 0.5f, 0.5f, 1.0f, -0.5f, 0.0f};

    std::mt19937 rng(20261231u);
    auto uniform = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    auto pick = [&](const auto& list) { return list[uniform(list.size())]; };
    auto chance = [&rng](int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; };

    std::vector<Ref<SceneObject>> nodes;
    std::vector<Ref<Collider>> colliders;
    std::vector<Ref<Rigidbody>> bodies;
    int named = 0;
    auto addCollider = [&](SceneObject* o) {
        Collider* c = nullptr;
        switch (uniform(3)) {
            case 0: {
                auto* s = Add<SphereCollider>(o);
                s->radius = pick(lengths);
                c = s;
                break;
            }
            case 1: c = Add<BoxCollider>(o); break;
            default: c = Add<CapsuleCollider>(o); break;
        }
        colliders.emplace_back(c);
    };
    auto newNode = [&](SceneObject* parent) {
        SceneObject* o = parent ? parent->CreateChild("n" + std::to_string(named)) : Object("n" + std::to_string(named), {});
        ++named;
        o->transform()->set_localPosition(pick(positions));
        nodes.emplace_back(o);
        if (o->activeInHierarchy()) addCollider(o);
        return o;
    };
    SceneObject* chain = nullptr;
    for (int i = 0; i < 6; ++i) chain = newNode(chain);
    for (int i = 0; i < 6; ++i) newNode(chance(70) ? nodes[uniform(nodes.size())].get() : nullptr);
    AddBody(nodes[1].get());

    auto alive = [](auto& list) { std::erase_if(list, [](const auto& r) { return !r; }); };
    for (int step = 0; step < 3000; ++step) {
        alive(nodes);
        alive(colliders);
        alive(bodies);
        if (nodes.size() < 6) newNode(chance(50) && !nodes.empty() ? nodes[uniform(nodes.size())].get() : nullptr);
        std::string what = "step " + std::to_string(step);
        const int changes = static_cast<int>(uniform(4));
        for (int k = 0; k < changes; ++k) {
            alive(nodes);  // what was destroyed at once is gone
            alive(colliders);
            alive(bodies);
            if (nodes.empty()) break;
            SceneObject* o = nodes[uniform(nodes.size())].get();
            Transform* t = o->transform();
            Collider* c = colliders.empty() ? nullptr : colliders[uniform(colliders.size())].get();
            const int op = static_cast<int>(uniform(20));
            what += " op" + std::to_string(op);
            switch (op) {
                case 0: t->set_localPosition(pick(positions)); break;
                case 1: t->set_localRotation(pick(rotations)); break;
                case 2: t->set_localScale(pick(scales)); break;
                case 3: t->set_localPosition(t->localPosition()); break;  // the same bits again
                case 4: t->set_position(pick(positions) + Vector3(0.25f, 0, 0)); break;
                case 5: {
                    // Moved and put back, read between: the same inputs through a changed count.
                    const Vector3 was = t->localPosition();
                    t->set_localPosition(was + Vector3(0.5f, 0, 0));
                    (void)t->position();
                    t->set_localPosition(was);
                    break;
                }
                case 6: {
                    SceneObject* to = chance(20) ? nullptr : nodes[uniform(nodes.size())].get();
                    if (to && (to == o || to->transform()->IsChildOf(t))) break;
                    o->SetParent(to, chance(50));
                    break;
                }
                case 7: o->SetActive(!o->activeSelf()); break;
                case 8:
                    if (c) c->set_enabled(!c->enabled());
                    break;
                case 9:
                    // Destroyed now, later, or at once; a collider or a body alone, too.
                    if (chance(10)) DestroyImmediate(o);
                    else if (chance(20)) Destroy(o, 0.05f);
                    else if (chance(50)) Destroy(o);
                    else if (c && chance(50)) Destroy(c);
                    else if (!bodies.empty()) Destroy(bodies[uniform(bodies.size())].get());
                    break;
                case 10:
                    if (o->activeInHierarchy() && !o->GetComponent<Rigidbody>()) bodies.emplace_back(AddBody(o));
                    break;
                case 11:
                    if (c) c->center = pick(positions);
                    break;
                case 12:
                    if (auto* s = dynamic_cast<SphereCollider*>(c)) s->radius = pick(lengths);
                    if (auto* b = dynamic_cast<BoxCollider*>(c)) b->size = Vector3(pick(lengths), 1, pick(lengths));
                    if (auto* p = dynamic_cast<CapsuleCollider*>(c)) (chance(50) ? p->radius : p->height) = pick(lengths);
                    break;
                case 13:
                    if (c) c->isTrigger = !c->isTrigger;
                    break;
                case 14:
                    if (c) c->contactGroup = static_cast<uint32_t>(uniform(3));
                    break;
                case 15:
                    if (o->activeInHierarchy()) addCollider(o);
                    else newNode(o);
                    break;
                case 16:
                    if (chance(5) && !o->rectTransform()) o->AddComponent<RectTransform>();  // compared level by level
                    else t->Translate(pick(positions), chance(50) ? Space::Self : Space::World);
                    break;
                case 17: newNode(chance(60) ? o : nullptr); break;
                default:
                    // Reads relink what the changes let go, so that the next change is seen again.
                    for (auto& n : nodes) {
                        if (n && chance(50)) (void)n->transform()->position();
                    }
                    break;
            }
        }
        Step(chance(10) ? 3 : 1);
        ExpectSameCollect(physics().LastCollected(), walk_.LastCollected(), what);
        EXPECT_EQ(physics().contactCount(), walk_.contactCount()) << what;
        if (HasFailure()) break;
    }
}

// A body that comes and goes while its collider is off is still seen when the collider is back:
// the owner was found before the body came.
TEST_F(CollectWatchTest, AnOwnerIsFoundAgainAfterBodiesChangedWhileOff) {
    SceneObject* top = Object("top", {});
    SceneObject* ball = top->CreateChild("ball");
    auto* sphere = Add<SphereCollider>(ball);
    SceneObject* wall = Object("wall", {0.5f, 0, 0});
    Add<BoxCollider>(wall);
    Step();
    sphere->set_enabled(false);
    Rigidbody* body = AddBody(top);
    Step();
    Step();
    sphere->set_enabled(true);
    Step();
    ExpectSameCollect(physics().LastCollected(), walk_.LastCollected(), "back on");
    const auto collected = physics().LastCollected();
    ASSERT_EQ(collected.live.size(), 2u);
    EXPECT_EQ(collected.live[0].body, top);
    EXPECT_EQ(body->sceneObject(), top);
}
