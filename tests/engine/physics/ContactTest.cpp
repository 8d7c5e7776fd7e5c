// Contacts of the collision world: the one point and normal of every shape pair as both sides
// see it, enter/stay/exit and their order, and what run-time changes end or start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/scene/Templates.h"

namespace {

using Engine::SceneObject;
using Engine::Vector3;
using physics_test::Journal;
using physics_test::Near;
using physics_test::PhysicsTest;
using physics_test::Yaw;

struct ShapePair {
    const char* what;
    std::function<void(PhysicsTest&, SceneObject* a, SceneObject* b)> build;
    bool touches;
    Vector3 pointA, normalA;  // as A sees it: on B's outline, from B toward A
    Vector3 pointB, normalB;
};

class ContactTest : public PhysicsTest {
public:
    // Public wrappers for the table's builders.
    Engine::SphereCollider* AddSphere(SceneObject* o, float r, const Vector3& c = {}) { return Sphere(o, r, c); }
    Engine::CapsuleCollider* AddCapsule(SceneObject* o, float r, float h) { return Capsule(o, r, h); }
    Engine::BoxCollider* AddBox(SceneObject* o, const Vector3& size) { return Box(o, size); }
};

// Worked by hand: distances from the centres, depth = reach − distance, the point on the other's
// outline and the middle of the shared height.
const std::vector<ShapePair>& Pairs() {
    static const float c30 = std::cos(30.0f * 3.14159265f / 180.0f), s30 = 0.5f;
    static const std::vector<ShapePair> pairs = {
        {"sphere-sphere",
         [](PhysicsTest& t, SceneObject* a, SceneObject* b) {
             auto& f = static_cast<ContactTest&>(t);
             f.AddSphere(a, 1.0f);
             b->transform()->set_position({1.5f, 0, 0});
             f.AddSphere(b, 1.0f);
         },
         true, {0.5f, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {1, 0, 0}},
        {"sphere-capsule, heights partly shared",
         [](PhysicsTest& t, SceneObject* a, SceneObject* b) {
             auto& f = static_cast<ContactTest&>(t);
             a->transform()->set_position({0, 0.5f, 0});
             f.AddSphere(a, 0.5f);
             b->transform()->set_position({0, 0, 0.8f});
             f.AddCapsule(b, 0.5f, 4.0f);
         },
         true, {0, 0.5f, 0.3f}, {0, 0, -1}, {0, 0.5f, 0.5f}, {0, 0, 1}},
        {"sphere-box turned 30 degrees",
         [c = c30, s = s30](PhysicsTest& t, SceneObject* a, SceneObject* b) {
             auto& f = static_cast<ContactTest&>(t);
             a->transform()->set_position(Vector3(c, 0, -s) * 1.3f);  // on the box's local +x axis
             f.AddSphere(a, 0.5f);
             b->transform()->set_rotation(Yaw(30));
             f.AddBox(b, {2, 2, 2});
         },
         true, {c30, 0, -s30}, {c30, 0, -s30}, {c30 * 0.8f, 0, -s30 * 0.8f}, {-c30, 0, s30}},
        {"capsule-box",
         [](PhysicsTest& t, SceneObject* a, SceneObject* b) {
             auto& f = static_cast<ContactTest&>(t);
             f.AddCapsule(a, 0.5f, 2.0f);
             b->transform()->set_position({0.9f, 0, 0});
             f.AddBox(b, {1, 1, 3});
         },
         true, {0.4f, 0, 0}, {-1, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}},
        {"box-box, faces clipped to the shared part",
         [](PhysicsTest& t, SceneObject* a, SceneObject* b) {
             auto& f = static_cast<ContactTest&>(t);
             f.AddBox(a, {2, 1, 2});
             b->transform()->set_position({1.5f, 0, 0.5f});
             f.AddBox(b, {2, 1, 2});
         },
         true, {0.5f, 0, 0.25f}, {-1, 0, 0}, {1, 0, 0.25f}, {1, 0, 0}},
        {"footprints overlap, heights apart",
         [](PhysicsTest& t, SceneObject* a, SceneObject* b) {
             auto& f = static_cast<ContactTest&>(t);
             a->transform()->set_position({0, 0.5f, 0});
             f.AddSphere(a, 0.5f);
             b->transform()->set_position({0, -1, 0});
             f.AddBox(b, {2, 1, 2});
         },
         false, {}, {}, {}, {}},
        {"heights only touching",
         [](PhysicsTest& t, SceneObject* a, SceneObject* b) {
             auto& f = static_cast<ContactTest&>(t);
             a->transform()->set_position({0, 0.5f, 0});
             f.AddSphere(a, 0.5f);
             b->transform()->set_position({0, -0.5f, 0});
             f.AddBox(b, {2, 1, 2});
         },
         false, {}, {}, {}, {}},
    };
    return pairs;
}

TEST_F(ContactTest, EveryShapePairGivesOnePointAndNormalToBothSides) {
    for (const bool trigger : {false, true}) {
        for (const ShapePair& pair : Pairs()) {
            SCOPED_TRACE(std::string(pair.what) + (trigger ? ", trigger" : ", solid"));
            SceneObject* a = Object("A", {});
            SceneObject* b = Object("B", {});
            Log(a);
            Log(b);
            pair.build(*this, a, b);
            if (trigger) b->GetComponent<Engine::Collider>()->isTrigger = true;
            const std::string kind = trigger ? "Trigger" : "Collision";

            Step();
            Journal enter = Take();
            if (!pair.touches) {
                EXPECT_TRUE(enter.empty()) << enter.size() << " contacts";
                Engine::DestroyImmediate(a);
                Engine::DestroyImmediate(b);
                Step();
                Take();
                continue;
            }
            Step();
            Journal stay = Take();
            b->transform()->set_position({50, 0, 0});
            Step();
            Journal exit = Take();

            ASSERT_EQ(Lines(enter), (std::vector<std::string>{"A:" + kind + "Enter(B)", "B:" + kind + "Enter(A)"}));
            ASSERT_EQ(Lines(stay), (std::vector<std::string>{"A:" + kind + "Stay(B)", "B:" + kind + "Stay(A)"}));
            ASSERT_EQ(Lines(exit), (std::vector<std::string>{"A:" + kind + "Exit(B)", "B:" + kind + "Exit(A)"}));
            for (const Journal* j : {&enter, &stay, &exit}) {  // an exit keeps the last point seen
                EXPECT_TRUE(Near((*j)[0].point, pair.pointA));
                EXPECT_TRUE(Near((*j)[0].normal, pair.normalA));
                EXPECT_TRUE(Near((*j)[1].point, pair.pointB));
                EXPECT_TRUE(Near((*j)[1].normal, pair.normalB));
            }
            EXPECT_EQ(enter[0].tag, "Untagged");
            Engine::DestroyImmediate(a);
            Engine::DestroyImmediate(b);
            Step();
            Take();
        }
    }
}

// Three objects in a row; C is met by both. Pairs go out by the older collider, each to the
// older side first.
TEST_F(ContactTest, PairsAreDeliveredInColliderCreationOrder) {
    SceneObject* c = Object("C", {1.5f, 0, 0});
    SceneObject* a = Object("A", {0, 0, 0});
    SceneObject* b = Object("B", {3, 0, 0});
    for (SceneObject* o : {c, a, b}) {
        Log(o);
        Sphere(o, 1.0f);
    }
    Step();
    EXPECT_EQ(Lines(Take()), (std::vector<std::string>{"C:CollisionEnter(A)", "A:CollisionEnter(C)",
                                                       "C:CollisionEnter(B)", "B:CollisionEnter(C)"}));
}

struct Change {
    const char* what;
    std::function<void(PhysicsTest& t, SceneObject* a, SceneObject* b)> apply;
    std::vector<std::string> next;   // the step after the change
    std::vector<std::string> after;  // the step after that
};

TEST_F(ContactTest, RunTimeChangesEndAndStartContactsAtTheNextStep) {
    using Engine::SphereCollider;
    const std::vector<std::string> stay = {"A:CollisionStay(B)", "B:CollisionStay(A)"};
    const std::vector<std::string> enter = {"A:CollisionEnter(B)", "B:CollisionEnter(A)"};
    const std::vector<std::string> exit = {"A:CollisionExit(B)", "B:CollisionExit(A)"};
    const auto sphereOf = [](SceneObject* o) { return o->GetComponent<SphereCollider>(); };
    const std::vector<Change> changes = {
        {"nothing", [](PhysicsTest&, SceneObject*, SceneObject*) {}, stay, stay},
        {"disabled", [&](PhysicsTest&, SceneObject*, SceneObject* b) { sphereOf(b)->set_enabled(false); }, exit, {}},
        {"disabled and enabled again before the step",
         [&](PhysicsTest&, SceneObject*, SceneObject* b) {
             sphereOf(b)->set_enabled(false);
             sphereOf(b)->set_enabled(true);
         },
         stay, stay},
        {"destroyed", [&](PhysicsTest&, SceneObject*, SceneObject* b) { Engine::Destroy(sphereOf(b)); },
         exit, {}},
        {"its object destroyed", [](PhysicsTest&, SceneObject*, SceneObject* b) { Engine::Destroy(b); },
         exit, {}},
        {"its object deactivated: only the other side hears",
         [](PhysicsTest&, SceneObject*, SceneObject* b) { b->SetActive(false); }, {"A:CollisionExit(B)"}, {}},
        {"turned into a trigger",
         [&](PhysicsTest&, SceneObject*, SceneObject* b) { sphereOf(b)->isTrigger = true; },
         {"A:CollisionExit(B)", "B:CollisionExit(A)", "A:TriggerEnter(B)", "B:TriggerEnter(A)"},
         {"A:TriggerStay(B)", "B:TriggerStay(A)"}},
        {"moved to another layer: every layer meets every other",
         [](PhysicsTest&, SceneObject*, SceneObject* b) { b->set_layer(8); }, stay, stay},
        {"put in the other's contact group",
         [&](PhysicsTest&, SceneObject* a, SceneObject* b) { sphereOf(a)->contactGroup = sphereOf(b)->contactGroup = 7; },
         exit, {}},
        {"in a contact group of its own", [&](PhysicsTest&, SceneObject*, SceneObject* b) { sphereOf(b)->contactGroup = 7; },
         stay, stay},
        {"made smaller", [&](PhysicsTest&, SceneObject*, SceneObject* b) { sphereOf(b)->radius = 0.4f; }, exit, {}},
        {"centre moved away", [&](PhysicsTest&, SceneObject*, SceneObject* b) { sphereOf(b)->center = {2, 0, 0}; },
         exit, {}},
        {"moved by code, by a hair past reach",
         [](PhysicsTest&, SceneObject*, SceneObject* b) { b->transform()->set_position({2.0001f, 0, 0}); }, exit, {}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        SceneObject* a = Object("A", {});
        SceneObject* b = Object("B", {1.5f, 0, 0});
        Log(a);
        Log(b);
        Sphere(a, 1.0f);
        Sphere(b, 1.0f);
        const Engine::Ref<SceneObject> keepB(b);
        Step();
        ASSERT_EQ(Lines(Take()), enter);
        change.apply(*this, a, b);
        Step();
        EXPECT_EQ(Lines(Take()), change.next);
        Step();
        EXPECT_EQ(Lines(Take()), change.after);
        Engine::DestroyImmediate(a);
        if (keepB) Engine::DestroyImmediate(keepB.get());
        Step();
        Take();
    }
}

TEST_F(ContactTest, WhatEndedStartsAgainWithAFreshEnter) {
    SceneObject* a = Object("A", {});
    SceneObject* b = Object("B", {1.5f, 0, 0});
    Log(a);
    Log(b);
    Sphere(a, 1.0f);
    auto* sphere = Sphere(b, 1.0f);
    Step();
    Take();
    const std::vector<std::string> enter = {"A:CollisionEnter(B)", "B:CollisionEnter(A)"};
    sphere->set_enabled(false);
    Step();
    Take();
    sphere->set_enabled(true);
    Step();
    EXPECT_EQ(Lines(Take()), enter) << "enabled again";
    b->transform()->set_position({9, 0, 0});
    Step();
    Take();
    b->transform()->set_position({1.5f, 0, 0});
    Step();
    EXPECT_EQ(Lines(Take()), enter) << "moved back by code, nothing else";
    b->SetActive(false);
    Step();
    Take();
    b->SetActive(true);
    Step();
    EXPECT_EQ(Lines(Take()), enter) << "its object active again";
    // Off for one step (a blinking bullet's collider) and on again, the pair has the point of the
    // shapes as they are now: as they were, or moved or resized while it was off.
    struct Case {
        const char* what;
        std::function<void()> whileOff;
        Vector3 pointA, pointB;  // A's on B's outline, B's on A's
    };
    const Case cases[] = {
        {"as it was", [] {}, {0.5f, 0, 0}, {1, 0, 0}},
        {"moved", [&] { b->transform()->set_position({1.2f, 0, 0}); }, {0.2f, 0, 0}, {1, 0, 0}},
        {"resized", [&] { sphere->radius = 0.5f; }, {0.7f, 0, 0}, {1, 0, 0}},
        {"as it was again", [] {}, {0.7f, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        sphere->set_enabled(false);
        c.whileOff();
        Step();
        EXPECT_EQ(Lines(Take()), (std::vector<std::string>{"A:CollisionExit(B)", "B:CollisionExit(A)"})) << c.what;
        sphere->set_enabled(true);
        Step();
        const Journal j = Take();
        ASSERT_EQ(Lines(j), (std::vector<std::string>{"A:CollisionEnter(B)", "B:CollisionEnter(A)"})) << c.what;
        EXPECT_TRUE(Near(j[0].point, c.pointA)) << c.what;
        EXPECT_TRUE(Near(j[0].normal, {-1, 0, 0})) << c.what;
        EXPECT_TRUE(Near(j[1].point, c.pointB)) << c.what;
        EXPECT_TRUE(Near(j[1].normal, {1, 0, 0})) << c.what;
    }
    // Put under a body while off, the sphere meets A again as the body's: the exit goes to the
    // owner it left as, the enter to the body, and the next blink's to the body again.
    SceneObject* body = Object("Body", {});
    body->AddComponent<Engine::Rigidbody>();
    Log(body);
    const std::vector<std::string> exitB = {"A:CollisionExit(B)", "B:CollisionExit(A)"};
    const std::vector<std::string> exitBody = {"A:CollisionExit(B)", "Body:CollisionExit(A)"};
    const std::vector<std::string> enterBody = {"A:CollisionEnter(B)", "Body:CollisionEnter(A)"};
    for (const auto* exit : {&exitB, &exitBody}) {
        sphere->set_enabled(false);
        b->SetParent(body, true);
        Step();
        EXPECT_EQ(Lines(Take()), *exit);
        sphere->set_enabled(true);
        Step();
        EXPECT_EQ(Lines(Take()), enterBody);
    }
}

// A pair that touches again after a while is told as what it is now: its kind, the other's tag
// and the owner it reports to, whatever it was when it last touched.
TEST_F(ContactTest, APairThatTouchesAgainIsToldAsWhatItIsNow) {
    SceneObject* a = Object("A", {});
    SceneObject* b = Object("B", {1.5f, 0, 0});
    Log(a);
    Log(b);
    Sphere(a, 1.0f);
    auto* sphere = Sphere(b, 1.0f);
    const auto apartAndBack = [&] {
        b->transform()->set_position({9, 0, 0});
        Step();
        Step();
        Take();
        b->transform()->set_position({1.5f, 0, 0});
        Step();
        return Take();
    };
    Step();
    EXPECT_EQ(Lines(Take()), (std::vector<std::string>{"A:CollisionEnter(B)", "B:CollisionEnter(A)"}));
    sphere->isTrigger = true;
    b->set_tag("Wall");
    Journal j = apartAndBack();
    EXPECT_EQ(Lines(j), (std::vector<std::string>{"A:TriggerEnter(B)", "B:TriggerEnter(A)"})) << "made a trigger";
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[0].tag, "Wall");
    sphere->isTrigger = false;
    EXPECT_EQ(Lines(apartAndBack()), (std::vector<std::string>{"A:CollisionEnter(B)", "B:CollisionEnter(A)"}))
        << "a collider again";
    // Under a body, B's sphere reports to the body's object.
    SceneObject* body = Object("Body", {});
    body->AddComponent<Engine::Rigidbody>();
    Log(body);
    b->SetParent(body, true);
    EXPECT_EQ(Lines(apartAndBack()), (std::vector<std::string>{"A:CollisionEnter(B)", "Body:CollisionEnter(A)"}))
        << "under a body";
}

// A pair that stays touching while one shape changes (its size, centre, position or a parent's
// pose) reports the contact of the shapes as they are now, at the step after the change and
// after; an unchanged pair keeps its contact. The reference is the geometry's own test.
TEST_F(ContactTest, AStayingPairFollowsEveryChangeOfItsShapes) {
    using Engine::SphereCollider;
    struct ShapeChange {
        const char* what;
        std::function<void(SceneObject* parent, SphereCollider* b)> apply;
    };
    const std::vector<ShapeChange> changes = {
        {"nothing", [](SceneObject*, SphereCollider*) {}},
        {"grown", [](SceneObject*, SphereCollider* b) { b->radius = 1.2f; }},
        {"centre moved", [](SceneObject*, SphereCollider* b) { b->center = {-0.2f, 0, 0.1f}; }},
        {"moved by a hair", [](SceneObject*, SphereCollider* b) { b->transform()->set_localPosition({1.5001f, 0, 0}); }},
        {"its parent moved", [](SceneObject* parent, SphereCollider*) { parent->transform()->set_position({0, 0, 0.3f}); }},
        {"its parent turned", [](SceneObject* parent, SphereCollider*) { parent->transform()->set_rotation(physics_test::Yaw(20)); }},
        {"its parent scaled", [](SceneObject* parent, SphereCollider*) { parent->transform()->set_localScale({0.9f, 1, 1}); }},
        {"taken from its parent, keeping its local pose",
         [](SceneObject* parent, SphereCollider* b) {
             parent->transform()->set_position({0, 0, 0.3f});
             b->transform()->SetParent(nullptr, false);
         }},
    };
    for (const ShapeChange& change : changes) {
        SCOPED_TRACE(change.what);
        SceneObject* a = Object("A", {});
        SceneObject* parent = Object("P", {});
        SceneObject* b = parent->CreateChild("B");
        b->transform()->set_localPosition({1.5f, 0, 0});
        Log(a);
        Log(b);
        SphereCollider* sa = Sphere(a, 1.0f);
        SphereCollider* sb = Sphere(b, 1.0f);
        Step(3);
        Take();
        change.apply(parent, sb);
        Engine::PhysicsGeometry::Contact expected;
        ASSERT_TRUE(Engine::PhysicsGeometry::Overlap(sa->WorldPrism(), sb->WorldPrism(), &expected));
        for (int step = 0; step < 2; ++step) {
            Step();
            const Journal j = Take();
            ASSERT_EQ(Lines(j), (std::vector<std::string>{"A:CollisionStay(B)", "B:CollisionStay(A)"}));
            EXPECT_TRUE(Near(j[0].point, {expected.onSecond.x, expected.y, expected.onSecond.z}));
            EXPECT_TRUE(Near(j[0].normal, {expected.normal.x, 0, expected.normal.z}));
            EXPECT_TRUE(Near(j[1].point, {expected.onFirst.x, expected.y, expected.onFirst.z}));
        }
        Engine::DestroyImmediate(a);
        Engine::DestroyImmediate(parent);
        Step();
        Take();
    }
}

// A pair that stays touching tells each side the other object's tag as it is at that step, and
// its exit the last one: tags of every length, changed in their first, middle or last letter only.
TEST_F(ContactTest, AStayingPairTellsTheOtherObjectsTagAsItIsNow) {
    const std::vector<std::string> tags = {"Wall", "Walk", "Talk", "W", "X", "", "Ab", "Ac", "Hot", "Hit", "Enemy", "Enwmy", "Player", "Plbyer", "Barrier", "Barxier",
                                           "Untagged", "Untaggee", "Vntagged", "EnemyBall", "EnemyBalm",
                                           "EnemyBaml", "PlayerBallBoss01", "PlayerBallBoss02", "QlayerBallBoss01",
                                           "PlayerBallBoss01", "Wall"};
    SceneObject* a = Object("A", {});
    SceneObject* b = Object("B", {1.5f, 0, 0});
    Log(a);
    Sphere(a, 1.0f);
    Sphere(b, 1.0f);
    Step();
    Take();
    for (const std::string& tag : tags) {
        SCOPED_TRACE(tag);
        b->set_tag(tag);
        Step();
        const Journal j = Take();
        ASSERT_EQ(Lines(j), (std::vector<std::string>{"A:CollisionStay(B)"}));
        EXPECT_EQ(j[0].tag, tag);
    }
    b->set_tag("EnemyBalm");
    Step();
    Take();
    b->SetActive(false);
    Step();
    const Journal j = Take();
    ASSERT_EQ(Lines(j), (std::vector<std::string>{"A:CollisionExit(B)"}));
    EXPECT_EQ(j[0].tag, "EnemyBalm");
}

// What a still pair's sides tell and whom they reach is found again after any write to a tag or
// to an owner's components, whoever makes it: a handler of another pair during the delivery, or
// a component that goes while another comes in its place (the count of components unchanged).
TEST_F(ContactTest, TagAndComponentWritesBetweenStepsReachAStillPair) {
    SceneObject* a = Object("A", {});
    SceneObject* b = Object("B", {1.5f, 0, 0});
    SceneObject* c = Object("C", {-1.5f, 0, 0});
    physics_test::ContactLog* aLog = Log(a);
    const auto hotOnly = [](const std::string& tag, bool) { return tag.rfind("Hot", 0) == 0; };
    aLog->takesStays = hotOnly;
    physics_test::ContactLog* cLog = Log(c);
    for (SceneObject* o : {a, b, c}) Sphere(o, 1.0f);
    // C hears its stay with A after A's pair with B is delivered, and renames B each time.
    const std::vector<std::string> tags = {"Hot", "Hot", "Cold", "Hot1", "Hot2", "Cold", "Cold", "Hot"};
    size_t next = 0;
    cLog->onContact = [&](const std::string& kind, const Engine::Collision&) {
        if (kind == "CollisionStay" && next < tags.size()) b->set_tag(tags[next++]);
    };
    Step(2);
    Take();
    for (size_t i = 0; i < tags.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string told = next == 0 ? "Untagged" : tags[next - 1];
        Step();
        const Journal j = Take();
        std::vector<std::string> expected;
        if (hotOnly(told, false)) expected.push_back("A:CollisionStay(B)");
        expected.push_back("C:CollisionStay(A)");  // A takes no stays from C, B has no handler
        ASSERT_EQ(Lines(j), expected);
        if (hotOnly(told, false)) {
            EXPECT_EQ(j[0].tag, told);
        }
    }
    // A's handler goes and another that takes every stay comes: A has as many components as
    // before, and the new one hears its stays at once.
    b->set_tag("Cold");
    Step();
    Take();
    Engine::DestroyImmediate(aLog);
    Log(a);
    Step();
    EXPECT_EQ(Lines(Take()), (std::vector<std::string>{"A:CollisionStay(B)", "A:CollisionStay(C)", "C:CollisionStay(A)"}));
}

// Two colliders that do not move keep their pair while a body comes above one of them and goes
// again: the pair's sides follow at once, so each stay names the other's body as it is now and
// goes to the collider's owner as it is now.
TEST_F(ContactTest, AStillPairFollowsABodyThatComesAndGoes) {
    SceneObject* a = Object("A", {});
    physics_test::ContactLog* aLog = Log(a);
    Sphere(a, 1.0f);
    SceneObject* holder = Object("Holder", {1.5f, 0, 0});
    Log(holder);
    SceneObject* b = holder->CreateChild("B");
    Log(b);
    Sphere(b, 1.0f);
    std::vector<std::string> bodies;
    aLog->onContact = [&bodies](const std::string&, const Engine::Collision& c) {
        bodies.push_back(c.bodyObject() ? c.bodyObject()->name() : "-");
    };
    Step(2);
    Take();
    bodies.clear();
    auto* body = holder->AddComponent<Engine::Rigidbody>();
    body->isKinematic = true;
    Step();
    EXPECT_EQ(Lines(Take()), (std::vector<std::string>{"A:CollisionStay(B)", "Holder:CollisionStay(A)"}));
    EXPECT_EQ(bodies, (std::vector<std::string>{"Holder"}));
    Step();
    EXPECT_EQ(Lines(Take()), (std::vector<std::string>{"A:CollisionStay(B)", "Holder:CollisionStay(A)"}));
    bodies.clear();
    Engine::DestroyImmediate(body);
    Step();
    EXPECT_EQ(Lines(Take()), (std::vector<std::string>{"A:CollisionStay(B)", "B:CollisionStay(A)"}));
    EXPECT_EQ(bodies, (std::vector<std::string>{"-"}));
}

// Steps of stays alone, one like the next, keep what they send; a body that comes above two
// colliders between such steps makes their owner one, and its two stays with a third collider one.
TEST_F(ContactTest, StaysThatComeToOneOwnerAreSentOnceFromTheNextStep) {
    SceneObject* holder = Object("Holder", {});
    Log(holder);
    SceneObject* x = holder->CreateChild("X");
    x->transform()->set_localPosition({-1, 0, 0});
    Log(x);
    Sphere(x, 0.6f);
    SceneObject* y = holder->CreateChild("Y");
    y->transform()->set_localPosition({1, 0, 0});
    Log(y);
    Sphere(y, 0.6f);
    SceneObject* c = Object("C", {});
    Log(c);
    Sphere(c, 0.6f);
    const std::vector<std::string> apart = {"X:CollisionStay(C)", "C:CollisionStay(X)", "Y:CollisionStay(C)",
                                            "C:CollisionStay(Y)"};
    Step();
    Take();
    for (int i = 0; i < 3; ++i) {
        Step();
        EXPECT_EQ(Lines(Take()), apart) << i;
    }
    holder->AddComponent<Engine::Rigidbody>()->isKinematic = true;
    const std::vector<std::string> one = {"Holder:CollisionStay(C)", "C:CollisionStay(X)", "C:CollisionStay(Y)"};
    for (int i = 0; i < 3; ++i) {
        Step();
        EXPECT_EQ(Lines(Take()), one) << i;
    }
    Engine::DestroyImmediate(holder->GetComponent<Engine::Rigidbody>());
    for (int i = 0; i < 2; ++i) {
        Step();
        EXPECT_EQ(Lines(Take()), apart) << i;
    }
}

// A handler asked whether it takes its stays may change what the others answer (and tell the
// world so): the owners after it in the step are asked again, those before it are not, on a step
// of stays alone as on any other.
TEST_F(ContactTest, AnAnswerThatChangesTheOthersAnswersIsHeardAtOnce) {
    SceneObject* a = Object("A", {});
    SceneObject* b = Object("B", {1.5f, 0, 0});
    SceneObject* c = Object("C", {-1.5f, 0, 0});
    SceneObject* d = Object("D", {0, 0, 1.5f});
    bool cTakes = true, dTakes = true;
    int bAsked = 0;
    Log(a);
    Log(b)->takesStays = [&](const std::string&, bool) {
        ++bAsked;
        cTakes = !cTakes;
        dTakes = !dTakes;
        physics().StayInterestChanged();
        return true;
    };
    Log(c)->takesStays = [&](const std::string&, bool) { return cTakes; };
    Log(d)->takesStays = [&](const std::string&, bool) { return dTakes; };
    for (SceneObject* o : {a, b, c, d}) Sphere(o, 1.0f);
    Step(2);
    Take();
    // B's handlers change: only B's side is asked again, and its answer flips C's and D's.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const int before = bAsked;
        b->AddComponent<physics_test::ContactLog>(&journal_);
        Step();
        EXPECT_EQ(bAsked, before + 1);
        std::vector<std::string> expected = {"A:CollisionStay(B)"};
        for (int log = 0; log < round + 2; ++log) expected.push_back("B:CollisionStay(A)");  // one a log on B
        expected.push_back("A:CollisionStay(C)");
        if (cTakes) expected.push_back("C:CollisionStay(A)");
        expected.push_back("A:CollisionStay(D)");
        if (dTakes) expected.push_back("D:CollisionStay(A)");
        EXPECT_EQ(Lines(Take()), expected);
        Step();
        EXPECT_EQ(Lines(Take()), expected) << "the answers hold at the next step";
    }
}

// An answer asked in the middle of a step may give another owner a handler: a later side of
// that owner, whose components were last found unchanged with no tag or component written since,
// is looked at again in the same step, and the new handler's stays come at once.
TEST_F(ContactTest, AHandlerGivenInTheMiddleOfAStepIsHeardInThatStep) {
    SceneObject* x = Object("X", {0, 0, 0});
    SceneObject* z = Object("Z", {5, 0, 0});
    SceneObject* w = Object("W", {10, 0, 0});
    SceneObject* y = Object("Y", {11.5f, 0, 0});
    bool given = false;
    // X is first asked when its pair with Z starts, which comes before W's and Y's in the step.
    Log(x)->takesStays = [&](const std::string&, bool) {
        if (!given) {
            given = true;
            y->AddComponent<physics_test::ContactLog>(&journal_);
        }
        return true;
    };
    Log(z);
    Log(w);
    Log(y)->takesStays = [](const std::string&, bool) { return false; };
    for (SceneObject* o : {x, z, w, y}) Sphere(o, 1.0f);
    Step(3);
    EXPECT_EQ(Lines(Take()), (std::vector<std::string>{"W:CollisionEnter(Y)", "Y:CollisionEnter(W)", "W:CollisionStay(Y)",
                                                       "W:CollisionStay(Y)"}));
    z->transform()->set_position({1.5f, 0, 0});
    Step();
    EXPECT_TRUE(given);
    EXPECT_EQ(Lines(Take()), (std::vector<std::string>{"X:CollisionEnter(Z)", "Z:CollisionEnter(X)", "W:CollisionStay(Y)",
                                                       "Y:CollisionStay(W)", "Y:CollisionStay(W)"}));
}

// Over seeded random fields where most colliders stand still for many steps and a few move, the
// contacts sent at every step are those the geometry's own test of every pair of shapes gives:
// an enter for a pair that starts to touch, a stay while it does, an exit when it stops.
TEST_F(ContactTest, EveryStepSendsWhatTestingEveryPairOfShapesGives) {
    size_t contacts = 0, enters = 0;
    for (int seed = 1; seed <= 12 && !HasFailure(); ++seed) {
        Engine::Random rng(seed);
        // Every pair tested, and the grid (from AdaptiveBroadPhase::kGridFrom shapes), as crowded.
        const int count = seed % 2 ? 24 : 140;
        const float spread = seed % 2 ? 7.0f : 12.5f;
        std::vector<SceneObject*> objects;
        std::vector<Engine::Collider*> colliders;
        for (int i = 0; i < count; ++i) {
            const Vector3 at{rng.Range(-spread, spread), 0, rng.Range(-spread, spread)};
            SceneObject* o = Object("O" + std::to_string(i), at, Yaw(rng.Range(0.0f, 90.0f)));
            Log(o);
            if (rng.Range(0, 2) == 0) colliders.push_back(Sphere(o, rng.Range(0.3f, 1.2f)));
            else colliders.push_back(Box(o, {rng.Range(0.4f, 2.5f), 1.0f, rng.Range(0.4f, 2.5f)}));
            objects.push_back(o);
        }
        std::vector<uint8_t> before(static_cast<size_t>(count * count), 0);
        for (int step = 0; step < 80 && !HasFailure(); ++step) {
            // One object in six moves at a step, and never far: pairs come and go beside others
            // that stand still.
            for (SceneObject* o : objects) {
                if (rng.Range(0, 6) != 0) continue;
                const Vector3 p = o->transform()->position();
                o->transform()->set_position({p.x + rng.Range(-0.4f, 0.4f), 0, p.z + rng.Range(-0.4f, 0.4f)});
            }
            Step();
            std::vector<std::string> expected;
            std::vector<uint8_t> now(before.size(), 0);
            for (int i = 0; i < count; ++i) {
                for (int j = i + 1; j < count; ++j) {
                    const bool touching = Engine::PhysicsGeometry::Overlap(colliders[i]->WorldPrism(), colliders[j]->WorldPrism());
                    now[static_cast<size_t>(i * count + j)] = touching;
                    const bool was = before[static_cast<size_t>(i * count + j)] != 0;
                    if (!touching && !was) continue;
                    const char* kind = !was ? "CollisionEnter" : touching ? "CollisionStay" : "CollisionExit";
                    const std::string a = objects[static_cast<size_t>(i)]->name(), b = objects[static_cast<size_t>(j)]->name();
                    expected.push_back(a + ":" + kind + "(" + b + ")");
                    expected.push_back(b + ":" + kind + "(" + a + ")");
                    enters += !was;
                }
            }
            before.swap(now);
            std::vector<std::string> sent = Lines(Take());
            std::sort(sent.begin(), sent.end());
            std::sort(expected.begin(), expected.end());
            ASSERT_EQ(sent, expected) << "seed " << seed << ", step " << step;
            contacts += sent.size();
        }
        for (SceneObject* o : objects) Engine::DestroyImmediate(o);
        Step();
        Take();
    }
    EXPECT_GT(contacts, 5000u);
    EXPECT_GT(enters, 300u);
}

// A body makes its object the owner of the colliders under it: they report there, both of them,
// and never meet each other. A child without a body reports to itself.
TEST_F(ContactTest, ABodyOwnsTheCollidersBelowIt) {
    SceneObject* ball = Object("Ball", {});
    ball->AddComponent<Engine::Rigidbody>()->isKinematic = true;
    Log(ball);
    Sphere(ball, 0.5f);
    SceneObject* inner = ball->CreateChild("Inner");
    Log(inner);
    Sphere(inner, 0.5f)->isTrigger = true;
    SceneObject* wall = Object("Wall", {0.9f, 0, 0});
    wall->set_tag("Wall");
    // Each contact names the other side's body object, as the collider's own walk finds it.
    std::vector<std::string> bodies;
    const auto noteBody = [&bodies](const std::string& kind, const Engine::Collision& c) {
        Engine::Rigidbody* walked = c.rigidbody();
        EXPECT_EQ(c.bodyObject(), walked ? walked->sceneObject() : nullptr) << kind;
        bodies.push_back(c.bodyObject() ? c.bodyObject()->name() : "-");
    };
    Log(wall)->onContact = noteBody;
    Box(wall, {1, 1, 1});
    SceneObject* loose = wall->CreateChild("Loose");  // no body above it: its own owner
    Log(loose)->onContact = noteBody;
    Sphere(loose, 0.1f, {-0.45f, 0, 0});
    Step();
    EXPECT_EQ(bodies, (std::vector<std::string>{"Ball", "Ball", "Ball", "Ball", "-", "-"}));
    const Journal j = Take();
    EXPECT_EQ(Lines(j), (std::vector<std::string>{"Ball:CollisionEnter(Wall)", "Wall:CollisionEnter(Ball)",
                                                  "Ball:CollisionEnter(Loose)", "Loose:CollisionEnter(Ball)",
                                                  "Ball:TriggerEnter(Wall)", "Wall:TriggerEnter(Inner)",
                                                  "Ball:TriggerEnter(Loose)", "Loose:TriggerEnter(Inner)",
                                                  "Wall:CollisionEnter(Loose)", "Loose:CollisionEnter(Wall)"}));
    EXPECT_EQ(j[0].tag, "Wall");
    ASSERT_EQ(ball->GetComponent<Engine::Collider>()->attachedRigidbody(), ball->GetComponent<Engine::Rigidbody>());
    EXPECT_EQ(inner->GetComponent<Engine::Collider>()->attachedRigidbody(), ball->GetComponent<Engine::Rigidbody>());
}

// A body of two solid colliders, a root and a child sphere, as a ball is made: it meets each
// other collider once, entering when the first of its colliders touches it, staying while any
// does (the point is the older collider's while it touches) and leaving with the last. The
// other side still hears each of the body's colliders.
TEST_F(ContactTest, ABodyOfSeveralCollidersMeetsEachOtherColliderOnce) {
    SceneObject* ball = Object("Ball", {0, 0, 0});
    ball->AddComponent<Engine::Rigidbody>()->isKinematic = true;
    Log(ball);
    Engine::SphereCollider* root = Sphere(ball, 0.5f);
    SceneObject* sphere = ball->CreateChild("sphere");
    Engine::SphereCollider* inner = Sphere(sphere, 0.5f, {0, 0.5f, 0});
    SceneObject* wall = Object("Wall", {2, 0, 0});
    Box(wall, {1, 4, 4});
    Step();
    EXPECT_TRUE(Take().empty());

    // What the ball heard, with the height of the point: 0 for the root's, 0.5 for the sphere's.
    const auto ballLines = [&] {
        std::vector<std::string> out;
        for (const auto& e : Take()) {
            if (e.receiver == "Ball") out.push_back(e.kind + (e.point.y > 0.25f ? "@sphere" : "@root"));
        }
        return out;
    };
    using Kinds = std::vector<std::string>;
    // Both colliders reach the wall in one step: one enter, then one stay a step.
    ball->transform()->set_position({1.1f, 0, 0});
    Step();
    EXPECT_EQ(ballLines(), (Kinds{"CollisionEnter@root"}));
    Step();
    EXPECT_EQ(ballLines(), (Kinds{"CollisionStay@root"}));
    // The root leaves, the sphere still touches: a stay, at the sphere's point.
    root->set_enabled(false);
    Step();
    EXPECT_EQ(ballLines(), (Kinds{"CollisionStay@sphere"}));
    // One collider leaves as the other comes back in the same step: still one stay.
    root->set_enabled(true);
    inner->set_enabled(false);
    Step();
    EXPECT_EQ(ballLines(), (Kinds{"CollisionStay@root"}));
    inner->set_enabled(true);
    Step();
    EXPECT_EQ(ballLines(), (Kinds{"CollisionStay@root"}));
    // Both leave: one exit; back in: one fresh enter.
    ball->transform()->set_position({0, 0, 0});
    Step();
    EXPECT_EQ(ballLines(), (Kinds{"CollisionExit@root"}));
    ball->transform()->set_position({1.1f, 0, 0});
    Step();
    EXPECT_EQ(ballLines(), (Kinds{"CollisionEnter@root"}));
    // A trigger and a solid collider of one body make a trigger and a collision contact.
    inner->isTrigger = true;
    Step();
    EXPECT_EQ(ballLines(), (Kinds{"CollisionStay@root", "TriggerEnter@sphere"}));

    // The wall's side: one contact per collider of the body.
    Log(wall);
    inner->isTrigger = false;
    Step();
    Take();
    Step();
    Journal j = Take();
    std::erase_if(j, [](const physics_test::Entry& e) { return e.receiver != "Wall"; });
    EXPECT_EQ(Lines(j), (std::vector<std::string>{"Wall:CollisionStay(Ball)", "Wall:CollisionStay(sphere)"}));
}

// An owner is sent only the stays one of its handlers takes, while enters and exits come as
// ever: for a body of two colliders, a stay of one of them makes the contact a stay even as the
// other enters or leaves, so nothing is sent then. What a handler takes is asked again when the
// other's tag or the owner's handlers change, or when the world is told the answers may have.
TEST_F(ContactTest, StaysGoOnlyToOwnersWhoseHandlersTakeThem) {
    SceneObject* ball = Object("Ball", {0, 0, 0});
    ball->AddComponent<Engine::Rigidbody>()->isKinematic = true;
    physics_test::ContactLog* log = Log(ball);
    bool takeAll = false;
    int asked = 0;
    log->takesStays = [&](const std::string& tag, bool trigger) {
        ++asked;
        return takeAll || (!trigger && tag == "Hot");
    };
    Engine::SphereCollider* root = Sphere(ball, 0.5f);
    Engine::SphereCollider* inner = Sphere(ball->CreateChild("sphere"), 0.5f, {0, 0.5f, 0});
    SceneObject* wall = Object("Wall", {2, 0, 0});
    Log(wall);
    Box(wall, {1, 4, 4});
    const auto lines = [&](const char* receiver) {
        std::vector<std::string> out;
        for (const auto& e : Take()) {
            if (e.receiver == receiver) out.push_back(e.kind + (e.point.y > 0.25f ? "@sphere" : "@root"));
        }
        return out;
    };
    using Kinds = std::vector<std::string>;
    ball->transform()->set_position({1.1f, 0, 0});
    Step();
    EXPECT_EQ(lines("Ball"), (Kinds{"CollisionEnter@root"}));
    Step();
    EXPECT_EQ(lines("Ball"), Kinds{});
    const int askedOnce = asked;  // for each of its two pairs
    EXPECT_EQ(askedOnce, 2);
    Step();
    EXPECT_EQ(lines("Wall"), (Kinds{"CollisionStay@root", "CollisionStay@sphere"}));  // it takes them all
    EXPECT_EQ(asked, askedOnce) << "asked once, not at every step";
    root->set_enabled(false);  // the sphere still touches: a stay, not an exit
    Step();
    EXPECT_EQ(lines("Ball"), Kinds{});
    root->set_enabled(true);  // one comes back as the other leaves: a stay, not an enter
    inner->set_enabled(false);
    Step();
    EXPECT_EQ(lines("Ball"), Kinds{});
    inner->set_enabled(true);
    Step();
    Take();
    wall->set_tag("Hot");  // the tag it takes
    Step();
    EXPECT_EQ(lines("Ball"), (Kinds{"CollisionStay@root"}));
    wall->set_tag("Untagged");
    Step();
    EXPECT_EQ(lines("Ball"), Kinds{});
    takeAll = true;  // its own reason, told to the world: stays from the next step on
    physics().StayInterestChanged();
    Step();
    EXPECT_EQ(lines("Ball"), (Kinds{"CollisionStay@root"}));
    takeAll = false;
    physics().StayInterestChanged();
    Step();
    EXPECT_EQ(lines("Ball"), Kinds{});
    // A handler that takes every stay joins the owner: both of its handlers hear them.
    physics_test::ContactLog* second = Log(ball);
    Step();
    EXPECT_EQ(Lines(Take()), (std::vector<std::string>{"Ball:CollisionStay(Wall)", "Ball:CollisionStay(Wall)",
                                                       "Wall:CollisionStay(Ball)", "Wall:CollisionStay(sphere)"}));
    Engine::DestroyImmediate(second);
    Step();
    Take();
    // Both leave: the exit comes, with the last point; back in: a fresh enter.
    ball->transform()->set_position({0, 0, 0});
    Step();
    const Journal left = Take();
    ASSERT_EQ(Lines(left), (std::vector<std::string>{"Ball:CollisionExit(Wall)", "Wall:CollisionExit(Ball)",
                                                     "Wall:CollisionExit(sphere)"}));
    EXPECT_TRUE(Near(left[0].point, {1.5f, 0, 0}));
    ball->transform()->set_position({1.1f, 0, 0});
    Step();
    EXPECT_EQ(lines("Ball"), (Kinds{"CollisionEnter@root"}));
}

// Enters and exits go only to owners with a handler that takes them; the other side of each
// pair hears its own as before, and a staying group of one owner's colliders stays a stay.
TEST_F(ContactTest, EntersAndExitsGoOnlyToOwnersWhoseHandlersTakeThem) {
    SceneObject* ball = Object("Ball", {0, 0, 0});
    ball->AddComponent<Engine::Rigidbody>()->isKinematic = true;
    physics_test::ContactLog* log = Log(ball);
    log->takesStays = [](const std::string&, bool) { return false; };
    bool takesExits = false;
    std::string exitsFrom;  // a tag whose exits it takes all the same
    log->takesEdge = [&](const std::string& tag, bool, bool exit) {
        return exit ? takesExits || tag == exitsFrom : tag == "Hot";
    };
    Engine::SphereCollider* root = Sphere(ball, 0.5f);
    Engine::SphereCollider* inner = Sphere(ball->CreateChild("sphere"), 0.5f, {0, 0.5f, 0});
    SceneObject* wall = Object("Wall", {2, 0, 0});
    Log(wall);
    Box(wall, {1, 4, 4});
    using Lines_ = std::vector<std::string>;
    const auto in = [&] {
        ball->transform()->set_position({1.1f, 0, 0});
        Step();
        return Lines(Take());
    };
    const auto out = [&] {
        ball->transform()->set_position({0, 0, 0});
        Step();
        return Lines(Take());
    };
    // Neither its enters nor its exits, and no stays: it hears nothing; the wall hears all.
    EXPECT_EQ(in(), (Lines_{"Wall:CollisionEnter(Ball)", "Wall:CollisionEnter(sphere)"}));
    Step();
    EXPECT_EQ(Lines(Take()), (Lines_{"Wall:CollisionStay(Ball)", "Wall:CollisionStay(sphere)"}));
    root->set_enabled(false);  // the sphere still touches: the ball's group stays
    Step();
    EXPECT_EQ(Lines(Take()), (Lines_{"Wall:CollisionExit(Ball)", "Wall:CollisionStay(sphere)"}));
    root->set_enabled(true);
    Step();
    EXPECT_EQ(Lines(Take()), (Lines_{"Wall:CollisionEnter(Ball)", "Wall:CollisionStay(sphere)"}));
    EXPECT_EQ(out(), (Lines_{"Wall:CollisionExit(Ball)", "Wall:CollisionExit(sphere)"}));
    // The tag it takes enters from; still no exit.
    wall->set_tag("Hot");
    EXPECT_EQ(in(), (Lines_{"Ball:CollisionEnter(Wall)", "Wall:CollisionEnter(Ball)", "Wall:CollisionEnter(sphere)"}));
    EXPECT_EQ(out(), (Lines_{"Wall:CollisionExit(Ball)", "Wall:CollisionExit(sphere)"}));
    // Exits taken: asked again once its reason is told to the world.
    takesExits = true;
    physics().StayInterestChanged();
    wall->set_tag("Untagged");
    EXPECT_EQ(in(), (Lines_{"Wall:CollisionEnter(Ball)", "Wall:CollisionEnter(sphere)"}));
    EXPECT_EQ(out(), (Lines_{"Ball:CollisionExit(Wall)", "Wall:CollisionExit(Ball)", "Wall:CollisionExit(sphere)"}));
    // The wall's tag changes as one of the ball's colliders leaves it and the other stays or
    // comes: the ball still touches it, a stay it does not take, though the pair that ended had
    // a tag whose exits it takes and the new tag is one it takes nothing from.
    takesExits = false;
    exitsFrom = "Hot";
    physics().StayInterestChanged();
    wall->set_tag("Hot");
    EXPECT_EQ(in(), (Lines_{"Ball:CollisionEnter(Wall)", "Wall:CollisionEnter(Ball)", "Wall:CollisionEnter(sphere)"}));
    wall->set_tag("Cold");
    root->set_enabled(false);
    Step();
    EXPECT_EQ(Lines(Take()), (Lines_{"Wall:CollisionExit(Ball)", "Wall:CollisionStay(sphere)"}));
    wall->set_tag("Hot");
    Step();
    Take();
    wall->set_tag("Cold");
    inner->set_enabled(false);
    root->set_enabled(true);
    Step();
    EXPECT_EQ(Lines(Take()), (Lines_{"Wall:CollisionEnter(Ball)", "Wall:CollisionExit(sphere)"}));
    EXPECT_EQ(out(), (Lines_{"Wall:CollisionExit(Ball)"}));
    inner->set_enabled(true);
    wall->set_tag("Untagged");
    // A second handler that takes every contact: both of the ball's hear them.
    Log(ball);
    takesExits = false;
    physics().StayInterestChanged();
    EXPECT_EQ(in(), (Lines_{"Ball:CollisionEnter(Wall)", "Ball:CollisionEnter(Wall)", "Wall:CollisionEnter(Ball)",
                            "Wall:CollisionEnter(sphere)"}));
}

// A pair that ends and comes back on the next step as the other kind (the wall turned trigger
// while the ball was off it) is the same pair of colliders again: the answer it kept was for
// stays of the old kind, so the owner is asked again and its trigger stays come.
TEST_F(ContactTest, APairBackAsTheOtherKindIsAskedAgainForItsStays) {
    SceneObject* ball = Object("Ball", {1.1f, 0, 0});
    ball->AddComponent<Engine::Rigidbody>()->isKinematic = true;
    physics_test::ContactLog* log = Log(ball);
    log->takesStays = [](const std::string&, bool trigger) { return trigger; };
    Sphere(ball, 0.5f);
    SceneObject* wall = Object("Wall", {2, 0, 0});
    Log(wall);
    Engine::BoxCollider* box = Box(wall, {1, 4, 4});
    const auto ballLines = [&] {
        std::vector<std::string> out;
        for (const std::string& line : Lines(Take())) {
            if (line.rfind("Ball:", 0) == 0) out.push_back(line);
        }
        return out;
    };
    using Kinds = std::vector<std::string>;
    Step();
    Step();
    EXPECT_EQ(ballLines(), (Kinds{"Ball:CollisionEnter(Wall)"}));  // no collision stay: not taken
    for (const bool trigger : {true, false, true}) {
        ball->transform()->set_position({0, 0, 0});
        box->isTrigger = trigger;
        Step();
        ball->transform()->set_position({1.1f, 0, 0});
        Step();
        Step();
        const std::string kind = trigger ? "Trigger" : "Collision";
        const std::string left = trigger ? "CollisionExit" : "TriggerExit";
        Kinds expected{"Ball:" + left + "(Wall)", "Ball:" + kind + "Enter(Wall)"};
        if (trigger) expected.push_back("Ball:TriggerStay(Wall)");
        EXPECT_EQ(ballLines(), expected) << "back as a trigger: " << trigger;
    }
}

// Panels of one contact group laid over each other never meet, but each meets everything else,
// and the queries see them all.
TEST_F(ContactTest, OneContactGroupsCollidersNeverMeetButMeetEverythingElse) {
    SceneObject* p1 = Object("P1", {});
    Log(p1);
    Box(p1, {2, 1, 2})->contactGroup = 3;
    SceneObject* p2 = Object("P2", {0.5f, 0, 0});
    Log(p2);
    Box(p2, {2, 1, 2})->contactGroup = 3;
    SceneObject* ball = Object("Ball", {0.25f, 0, 0.8f});
    Log(ball);
    Sphere(ball, 0.5f);
    Step();
    EXPECT_EQ(Lines(Take()), (std::vector<std::string>{"P1:CollisionEnter(Ball)", "Ball:CollisionEnter(P1)",
                                                       "P2:CollisionEnter(Ball)", "Ball:CollisionEnter(P2)"}));
    EXPECT_EQ(physics().contactCount(), 2u);
    EXPECT_EQ(Engine::Physics::OverlapSphere({0.25f, 0, 0}, 0.1f).size(), 2u);
}

// A copy made by Instantiate (a pooled ball, say) takes part with colliders of its own.
TEST_F(ContactTest, ACopiedObjectTakesPartWithItsOwnColliders) {
    SceneObject* wall = Object("Wall", {0.9f, 0, 0});
    Log(wall);
    Box(wall, {1, 1, 1});
    SceneObject* ball = Object("Ball", {-5, 0, 0});
    ball->AddComponent<Engine::Rigidbody>();
    Sphere(ball, 0.5f);
    SceneObject* copy = Engine::Instantiate(ball, Vector3(0, 0, 0), Engine::Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    Step();
    EXPECT_EQ(Lines(Take()), std::vector<std::string>{"Wall:CollisionEnter(Ball(Clone))"});
    EXPECT_NE(copy->GetComponent<Engine::Collider>(), ball->GetComponent<Engine::Collider>());
    EXPECT_EQ(copy->GetComponent<Engine::Collider>()->attachedRigidbody(), copy->GetComponent<Engine::Rigidbody>());
}

// A handler may change the world it is told about; the step it is in is already decided.
TEST_F(ContactTest, HandlersMayChangeTheWorldWhileContactsAreDelivered) {
    SceneObject* a = Object("A", {});
    SceneObject* b = Object("B", {1.5f, 0, 0});
    auto* logA = Log(a);
    Log(b);
    Sphere(a, 1.0f);
    Sphere(b, 1.0f);
    bool acted = false;
    logA->onContact = [&](const std::string& kind, const Engine::Collision& c) {
        if (kind != "CollisionEnter" || acted) return;
        acted = true;
        Engine::DestroyImmediate(c.gameObject());  // B is gone before its own side is told
        SceneObject* late = Object("Late", {0.5f, 0, 0});
        Sphere(late, 0.2f);
        physics().Simulate();  // refused inside a step
        throw std::runtime_error("a failing handler is logged and the step goes on");
    };
    Engine::LogCapture capture;
    Step();
    EXPECT_EQ(Lines(Take()), (std::vector<std::string>{"A:CollisionEnter(B)"}));
    EXPECT_TRUE(capture.Contains(Engine::LogType::Error, "cannot step again"));
    EXPECT_TRUE(capture.Contains("a failing handler is logged"));
    Step();
    EXPECT_EQ(Lines(Take()), (std::vector<std::string>{"A:CollisionExit(-)", "A:CollisionEnter(Late)"}));
}

// The step runs in each fixed step right after the FixedUpdates, so what a FixedUpdate moved is
// seen by that step; inside it the frame time is the fixed step.
class Mover : public Engine::Component {
public:
    explicit Mover(std::vector<std::string>* trace) : trace_(trace) {}
    void FixedUpdate() override {
        trace_->push_back("FixedUpdate");
        transform()->set_position(transform()->position() + Vector3(-0.3f, 0, 0));
    }
    void Update() override { trace_->push_back("Update"); }

private:
    std::vector<std::string>* trace_;
};

TEST_F(ContactTest, TheStepFollowsTheFixedUpdatesOfEachFixedStep) {
    loop().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(1.0 / 30.0));  // two fixed steps a frame
    std::vector<std::string> trace;
    SceneObject* a = Object("A", {});
    SceneObject* b = Object("B", {2.2f, 0, 0});
    auto* log = Log(a);
    Sphere(a, 1.0f);
    Sphere(b, 1.0f);
    b->AddComponent<Mover>(&trace);
    float frameTime = 0;
    log->onContact = [&](const std::string& kind, const Engine::Collision&) {
        trace.push_back(kind);
        frameTime = Engine::Time::deltaTime();
    };
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"FixedUpdate", "CollisionEnter", "FixedUpdate", "CollisionStay", "Update"}));
    EXPECT_EQ(frameTime, Engine::Time::fixedDeltaTime());
}

}  // namespace

// Many pairs start and end in every step, among bodies of two colliders whose contacts merge,
// owners that drop some stays, colliders that blink, objects that jump back to where they were
// (their pairs touch again), go inactive, or are destroyed while they touch: each step sends
// exactly the stream worked out from the shapes alone, in its order. Pairs in the order of their
// colliders' creation; of each, its older collider's owner, then the newer's; an owner's contact
// with one collider once, where the first pair that carries it comes, and as a stay when it
// touched before the step and after it; a stay only to an owner that takes it.
TEST_F(ContactTest, ManyPairsStartingAndEndingInOneStepKeepTheirOrder) {
    struct Shape {
        Engine::Collider* collider;
        size_t owner;        // index into the owners
        SceneObject* object;
    };
    struct Owner {
        SceneObject* object;
        Vector3 home;
        bool alive = true;
    };
    size_t sent = 0, merged = 0, dropped = 0, gone = 0, busiest = 0;
    for (int seed = 1; seed <= 8 && !HasFailure(); ++seed) {
        Engine::Random rng(seed * 7919);
        // Every pair tested, and the grid (some 145 shapes, a child to one owner in two).
        const int count = seed % 2 ? 14 : 96;
        const float spread = seed % 2 ? 5.0f : 8.7f;
        std::vector<Owner> owners;
        std::vector<Shape> shapes;  // in creation order
        for (int i = 0; i < count; ++i) {
            const Vector3 at{rng.Range(-spread, spread), 0, rng.Range(-spread, spread)};
            SceneObject* o = Object("O" + std::to_string(i), at);
            o->set_tag(rng.Range(0, 2) == 0 ? "Near" : "Far");
            physics_test::ContactLog* handler = Log(o);
            if (i % 3 == 1) handler->takesStays = [](const std::string& tag, bool) { return tag == "Near"; };
            if (i % 3 == 2) handler->takesStays = [](const std::string&, bool) { return false; };
            owners.push_back({o, at});
            shapes.push_back({Sphere(o, rng.Range(0.5f, 1.2f)), owners.size() - 1, o});
            if (rng.Range(0, 2) == 0) {
                o->AddComponent<Engine::Rigidbody>()->isKinematic = true;
                SceneObject* child = o->CreateChild(o->name() + ".c");
                child->set_tag(o->tag());
                shapes.push_back({Sphere(child, rng.Range(0.5f, 1.0f), {rng.Range(-0.6f, 0.6f), 0, 0.5f}), owners.size() - 1, child});
            }
        }
        const size_t n = shapes.size();
        std::vector<uint8_t> before(n * n, 0);
        for (int step = 0; step < 80 && !HasFailure(); ++step) {
            for (size_t k = 0; k < owners.size(); ++k) {
                Owner& w = owners[k];
                if (!w.alive) continue;
                const int roll = rng.Range(0, 12);
                Engine::Transform* t = w.object->transform();
                if (roll == 0) t->set_position(w.home);  // back where its pairs were
                else if (roll == 1) t->set_position(w.home + Vector3{rng.Range(-1.5f, 1.5f), 0, rng.Range(-1.5f, 1.5f)});
                else if (roll == 2) w.object->SetActive(!w.object->activeSelf());
                else if (roll == 3) w.object->set_tag(w.object->tag() == "Near" ? "Far" : "Near");
            }
            for (Shape& s : shapes) {
                if (s.collider && rng.Range(0, 10) == 0) s.collider->set_enabled(!s.collider->enabled());
            }
            if (step == 30) {  // a body (or else an object) that touches goes, in the middle of its contacts
                size_t victim = owners.size();
                for (size_t k = 0; k < owners.size() && victim == owners.size(); ++k) {
                    for (size_t i = 0; i < n && victim == owners.size(); ++i) {
                        for (size_t j = 0; j < n; ++j) {
                            if (before[i * n + j] && shapes[i].owner == k && owners[k].object->GetComponent<Engine::Rigidbody>()) {
                                victim = k;
                                break;
                            }
                        }
                    }
                }
                if (victim == owners.size()) victim = 0;
                Engine::DestroyImmediate(owners[victim].object);
                owners[victim].alive = false;
                for (Shape& s : shapes) {
                    if (s.owner == victim) s.collider = nullptr;
                }
                ++gone;
            }
            Step();

            // The stream the shapes give.
            const auto takesPart = [&](const Shape& s) {
                return s.collider && s.collider->enabled() && s.object->activeInHierarchy();
            };
            std::vector<uint8_t> now(n * n, 0);
            struct Group {
                size_t owner, other;
                bool before = false, after = false;
            };
            std::vector<Group> groups;  // as their first sides come
            const auto join = [&](size_t owner, size_t other, bool was, bool is) {
                for (Group& g : groups) {
                    if (g.owner == owner && g.other == other) {
                        g.before |= was;
                        g.after |= is;
                        ++merged;
                        return;
                    }
                }
                groups.push_back({owner, other, was, is});
            };
            for (size_t i = 0; i < n; ++i) {
                for (size_t j = i + 1; j < n; ++j) {
                    const Shape& a = shapes[i];
                    const Shape& b = shapes[j];
                    const bool is = a.owner != b.owner && takesPart(a) && takesPart(b) &&
                                    Engine::PhysicsGeometry::Overlap(a.collider->WorldPrism(), b.collider->WorldPrism());
                    now[i * n + j] = is;
                    const bool was = before[i * n + j] != 0;
                    if (!was && !is) continue;
                    join(a.owner, j, was, is);
                    join(b.owner, i, was, is);
                }
            }
            before.swap(now);
            std::vector<std::string> expected;
            size_t edges = 0;
            for (const Group& g : groups) {
                edges += g.before != g.after;
                const Owner& w = owners[g.owner];
                if (!w.alive || !w.object->activeInHierarchy()) continue;
                const Shape& other = shapes[g.other];
                const bool otherAlive = owners[other.owner].alive;
                const char* kind = !g.before ? "CollisionEnter" : g.after ? "CollisionStay" : "CollisionExit";
                if (g.before && g.after) {
                    auto* handler = w.object->GetComponent<physics_test::ContactLog>();
                    if (handler->takesStays && !handler->takesStays(other.object->tag(), false)) {
                        ++dropped;
                        continue;
                    }
                }
                expected.push_back(w.object->name() + ":" + kind + "(" + (otherAlive ? other.object->name() : "-") + ")");
            }
            ASSERT_EQ(Lines(Take()), expected) << "seed " << seed << ", step " << step;
            sent += expected.size();
            if (step > 0) busiest = std::max(busiest, edges);
        }
        for (Owner& w : owners) {
            if (w.alive) Engine::DestroyImmediate(w.object);
        }
        Step();
        Take();
    }
    // The steps were busy: contacts merged, stays dropped, and bodies gone in every seed.
    EXPECT_GT(sent, 3000u);
    EXPECT_GT(merged, 500u);
    EXPECT_GT(dropped, 500u);
    EXPECT_GE(busiest, 12u);
    EXPECT_EQ(gone, 8u);
}
