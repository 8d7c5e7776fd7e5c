// Queries of the collision world: rays, sphere and box casts, overlap tests and the body sweep
// the shot guide uses, against a small field of walls, enemies and an item.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/CastEarlyMiss.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/scene/Templates.h"

namespace {

using Engine::LayerMask;
using Engine::Physics;
using Engine::QueryTriggerInteraction;
using Engine::RaycastHit;
using Engine::SceneObject;
using Engine::Vector3;
using physics_test::Near;

struct Expected {
    std::string name;
    float distance;
    Vector3 point;
    Vector3 normal;
};

class QueryTest : public physics_test::PhysicsTest {
protected:
    QueryTest() {
        wallR_ = Place("WallR", {6, 0, 0}, 8, "Wall");
        Box(wallR_, {1, 4, 20});
        SceneObject* wallL = Place("WallL", {-6, 0, 0}, 8, "Wall");
        Box(wallL, {1, 4, 20});
        e1_ = Place("E1", {0, 0, 3}, 2, "Enemy");
        Sphere(e1_, 0.5f);
        item_ = Place("Item", {0, 0, 4.5f}, 6, "Item");
        Sphere(item_, 0.5f)->isTrigger = true;
        SceneObject* e2 = Place("E2", {0, 0, 6}, 2, "Enemy");
        Box(e2, {1, 1, 1});
        Box(Place("Older", {-3, 0, -5}, 0, "Untagged"), {1, 1, 1});
        Box(Place("Newer", {-3, 0, -5}, 0, "Untagged"), {1, 1, 1});
    }
    SceneObject* Place(const std::string& name, const Vector3& at, int layer, const std::string& tag) {
        SceneObject* o = Object(name, at);
        o->set_layer(layer);
        o->set_tag(tag);
        return o;
    }
    static void Check(const std::vector<RaycastHit>& hits, const std::vector<Expected>& expected) {
        ASSERT_EQ(hits.size(), expected.size());
        for (size_t i = 0; i < hits.size(); ++i) {
            SCOPED_TRACE(expected[i].name);
            EXPECT_EQ(hits[i].collider->sceneObject()->name(), expected[i].name);
            EXPECT_NEAR(hits[i].distance, expected[i].distance, 1e-5f);
            EXPECT_TRUE(Near(hits[i].point, expected[i].point));
            EXPECT_TRUE(Near(hits[i].normal, expected[i].normal));
        }
    }
    // The same hits, to the bit.
    static void SameHits(const std::vector<RaycastHit>& actual, const std::vector<RaycastHit>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i].collider, expected[i].collider);
            EXPECT_EQ(actual[i].distance, expected[i].distance);
            EXPECT_EQ(actual[i].point, expected[i].point);
            EXPECT_EQ(actual[i].normal, expected[i].normal);
        }
    }
    static std::vector<std::string> Names(const std::vector<Engine::Collider*>& found) {
        std::vector<std::string> out;
        for (auto* c : found) out.push_back(c->sceneObject()->name());
        return out;
    }

    SceneObject* wallR_ = nullptr;
    SceneObject* e1_ = nullptr;
    SceneObject* item_ = nullptr;
};

TEST_F(QueryTest, CastsFindEveryHitInOrderWithPointAndNormal) {
    const Vector3 fwd(0, 0, 1);
    const Vector3 back(0, 0, -1);
    const auto none = QueryTriggerInteraction::Ignore;
    struct Case {
        const char* what;
        std::function<std::vector<RaycastHit>()> query;
        std::vector<Expected> expected;
    };
    const std::vector<Case> cases = {
        {"a ray meets everything ahead, nearest first",
         [&] { return Physics::RaycastAll({0, 0, 0}, fwd); },
         {{"E1", 2.5f, {0, 0, 2.5f}, back}, {"Item", 4.0f, {0, 0, 4}, back}, {"E2", 5.5f, {0, 0, 5.5f}, back}}},
        {"triggers left out when asked", [&] { return Physics::RaycastAll({0, 0, 0}, fwd, 100, ~0, none); },
         {{"E1", 2.5f, {0, 0, 2.5f}, back}, {"E2", 5.5f, {0, 0, 5.5f}, back}}},
        {"a mask built from names", [&] { return Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, LayerMask::GetMask({"Wall"})); },
         {{"WallR", 5.5f, {5.5f, 0, 0}, {-1, 0, 0}}}},
        {"no hit past the distance", [&] { return Physics::RaycastAll({0, 0, 0}, fwd, 2.4f); }, {}},
        {"a ray from inside a collider passes out of it",
         [&] { return Physics::RaycastAll({0, 0, 3}, fwd); },
         {{"Item", 1.0f, {0, 0, 4}, back}, {"E2", 2.5f, {0, 0, 5.5f}, back}}},
        {"down onto a box's top",
         [&] { return Physics::RaycastAll({0, 10, 6}, {0, -2, 0}, 100, LayerMask::GetMask({"Enemy"})); },
         {{"E2", 9.5f, {0, 0.5f, 6}, {0, 1, 0}}}},
        {"a ray above everything", [&] { return Physics::RaycastAll({0, 2.5f, 0}, fwd); }, {}},
        {"equal distances: the older collider first", [&] { return Physics::RaycastAll({-3, 0, 0}, back); },
         {{"Older", 4.5f, {-3, 0, -4.5f}, fwd}, {"Newer", 4.5f, {-3, 0, -4.5f}, fwd}}},
        {"a sphere cast stops a radius short",
         [&] { return Physics::SphereCastAll({0, 0, 0}, 0.5f, fwd, 100, LayerMask::GetMask({"Enemy"})); },
         {{"E1", 2.0f, {0, 0, 2.5f}, back}, {"E2", 5.0f, {0, 0, 5.5f}, back}}},
        {"a box cast reports what it starts in at distance 0",
         [&] { return Physics::BoxCastAll({0, 0, 2.6f}, {0.5f, 0.5f, 0.5f}, fwd, Engine::Quaternion::identity(), 100,
                                          LayerMask::GetMask({"Enemy"})); },
         {{"E1", 0.0f, {0, 0, 0}, back}, {"E2", 2.4f, {0, 0, 5.5f}, back}}},
        {"a box cast turned 45 degrees reaches with its corner",
         [&] { return Physics::BoxCastAll({4, 0, 0}, {0.5f, 0.5f, 0.5f}, {1, 0, 0}, physics_test::Yaw(45), 100,
                                          LayerMask::GetMask({"Wall"})); },
         {{"WallR", 1.5f - 0.70710677f, {5.5f, 0, 0}, {-1, 0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Check(c.query(), c.expected);
    }
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, fwd, hit));
    EXPECT_EQ(hit.collider->sceneObject()->name(), "E1");
    EXPECT_EQ(hit.transform(), e1_->transform());
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "no direction, no ray";
    EXPECT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, fwd, hit, 100, LayerMask::GetMask({"Enemy"})));
    EXPECT_FLOAT_EQ(hit.distance, 2.0f);
}

TEST_F(QueryTest, OverlapTestsAndWhatTheyLeaveOut) {
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 3}, 0.1f)), std::vector<std::string>{"E1"});
    EXPECT_TRUE(Physics::OverlapSphere({0, 5, 3}, 1.0f).empty()) << "heights apart";
    EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 4.5f}, {0.5f, 0.5f, 2})), (std::vector<std::string>{"E1", "Item", "E2"}));
    EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 4.5f}, {0.5f, 0.5f, 2}, Engine::Quaternion::identity(), ~0,
                                        QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"E1", "E2"}));
    EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 4.5f}, {0.5f, 0.5f, 2}, Engine::Quaternion::identity(),
                                        LayerMask::GetMask({"Item"}))),
              std::vector<std::string>{"Item"});

    // Queries read the colliders as they are at the call.
    const int enemies = LayerMask::GetMask({"Enemy"});
    e1_->set_layer(8);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 3}, 0.1f, enemies)), std::vector<std::string>{});
    e1_->set_layer(2);
    e1_->GetComponent<Engine::Collider>()->set_enabled(false);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 3}, 0.1f).empty());
    e1_->GetComponent<Engine::Collider>()->set_enabled(true);
    e1_->transform()->set_position({0, 0, 30});
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 3}, 0.1f).empty());
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 30}, 0.1f)), std::vector<std::string>{"E1"});
    Engine::Destroy(e1_);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 30}, 0.1f).empty()) << "marked for the destroy pass";
}

// A query passes over colliders of other layers by the layers it keeps of them; those must be
// the layers as they are at the call, whatever joined, left or changed layer since the last
// query. Each change here comes between two queries that both see the same field but for it.
TEST_F(QueryTest, QueriesSeeLayersAsTheyAreNowWhateverChangedSinceTheLastQuery) {
    const int enemies = LayerMask::GetMask({"Enemy"});
    const auto enemiesAhead = [&] {
        std::vector<std::string> out;
        for (const RaycastHit& h : Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, enemies)) {
            out.push_back(h.collider->sceneObject()->name());
        }
        for (const RaycastHit& h : Physics::BoxCastAll({0, 0, 0}, {0.1f, 0.1f, 0.1f}, {1, 0, 0},
                                                       Engine::Quaternion::identity(), 100, enemies)) {
            out.push_back(h.collider->sceneObject()->name());
        }
        return out;
    };
    using List = std::vector<std::string>;
    EXPECT_EQ(enemiesAhead(), (List{"E1", "E2"}));

    item_->set_layer(2);
    EXPECT_EQ(enemiesAhead(), (List{"E1", "Item", "E2"})) << "into the mask";
    item_->set_layer(6);
    e1_->set_layer(0);
    EXPECT_EQ(enemiesAhead(), (List{"E2"})) << "out of it";
    e1_->set_layer(2);
    wallR_->set_layer(2);
    EXPECT_EQ(enemiesAhead(), (List{"E1", "E2", "WallR"})) << "a wall taken for an enemy";
    wallR_->set_layer(8);

    // A collider that joins after a query is met by the next one.
    SceneObject* e3 = Place("E3", {0, 0, 8}, 2, "Enemy");
    Sphere(e3, 0.5f);
    EXPECT_EQ(enemiesAhead(), (List{"E1", "E2", "E3"}));

    // One that leaves (destroyed, dropped by the next step) while another joins: the registry is
    // as long as before, every collider after the one gone one place down.
    Engine::Destroy(e1_);
    Step();
    SceneObject* late = Place("Late", {0, 0, 12}, 0, "Untagged");
    Sphere(late, 0.5f);
    EXPECT_EQ(enemiesAhead(), (List{"E2", "E3"}));
    late->set_layer(2);
    EXPECT_EQ(enemiesAhead(), (List{"E2", "E3", "Late"}));

    // A copy takes its original's layer, and so do the queries.
    SceneObject* copy = Engine::Instantiate(e3, Vector3(0, 0, 16), Engine::Quaternion::identity());
    EXPECT_EQ(enemiesAhead(), (List{"E2", "E3", "Late", copy->name()}));

    // More masks by turns than the world keeps lists for, each met again after the others.
    const auto ahead = [](int mask) {
        List out;
        for (const RaycastHit& h : Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, mask)) {
            out.push_back(h.collider->sceneObject()->name());
        }
        return out;
    };
    const List all{"Item", "E2", "E3", "Late", copy->name()};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(ahead(1 << 6), (List{"Item"}));
        EXPECT_EQ(ahead(1 << 2), (List{"E2", "E3", "Late", copy->name()}));
        EXPECT_EQ(ahead((1 << 6) | (1 << 2)), all);
        EXPECT_TRUE(ahead(1 << 8).empty());
        EXPECT_TRUE(ahead(1 << 0).empty());
        EXPECT_EQ(ahead(~0), all);
        EXPECT_TRUE(ahead(0).empty());
    }
}

// A step keeps every collider's shape, and a query may read it; it must not once anything the
// shape is made of has changed since. Each change here comes after a step, with no step between
// it and the queries, so a stale shape would be met where the step saw it.
TEST_F(QueryTest, AfterAStepQueriesMeetEachColliderWhereItIsNowNotWhereTheStepSawIt) {
    SceneObject* holder = Object("Holder", {0, 0, -10});
    SceneObject* child = holder->CreateChild("Child");
    auto* childSphere = Sphere(child, 0.5f);
    auto* e1 = e1_->GetComponent<Engine::SphereCollider>();
    auto* wall = wallR_->GetComponent<Engine::BoxCollider>();
    // What a few queries meet, to the bit: a shape kept by the step is the one built anew.
    const auto seen = [] {
        std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, -12}, {0, 0, 1});
        for (const RaycastHit& h : Physics::SphereCastAll({-4, 0, -4.5f}, 0.5f, {1, 0, 0}, 100)) hits.push_back(h);
        for (const RaycastHit& h : Physics::BoxCastAll({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {1, 0, 0},
                                                       physics_test::Yaw(30), 100))
            hits.push_back(h);
        return hits;
    };
    const std::vector<RaycastHit> unstepped = seen();
    Step();
    const std::vector<RaycastHit> stepped = seen();
    SameHits(stepped, unstepped);

    struct Case {
        const char* what;
        std::function<void()> change;
        Vector3 now;   // where the collider is met after the change
        Vector3 then;  // a point of it as the step saw it, clear of it now
        const char* name;
    };
    const std::vector<Case> cases = {
        {"its object moved", [&] { e1_->transform()->set_position({0, 0, 30}); }, {0, 0, 30}, {0, 0, 3}, "E1"},
        {"its radius shrunk", [&] { e1->radius = 0.2f; }, {0, 0, 30.1f}, {0, 0, 30.4f}, "E1"},
        {"its parent moved", [&] { holder->transform()->set_position({2, 0, -10}); }, {2, 0, -10}, {0, 0, -10}, "Child"},
        {"its parent scaled", [&] { holder->transform()->set_localScale({0.4f, 0.4f, 0.4f}); }, {2.1f, 0, -10},
         {2.4f, 0, -10}, "Child"},
        {"its centre moved", [&] { childSphere->center = {0, 0, 5}; }, {2, 0, -8}, {2, 0, -10}, "Child"},
        {"its box resized", [&] { wall->size = {0.4f, 4, 20}; }, {6, 0, 0}, {5.6f, 0, 0}, "WallR"},
        {"its box turned", [&] { wallR_->transform()->set_rotation(physics_test::Yaw(90)); }, {12, 0, 0}, {6, 0, 5},
         "WallR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Step();
        c.change();
        EXPECT_EQ(Names(Physics::OverlapSphere(c.now, 0.05f)), std::vector<std::string>{c.name});
        EXPECT_TRUE(Physics::OverlapSphere(c.then, 0.05f).empty());
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.now + Vector3(0, 10, 0), {0, -1, 0}, hit));
        EXPECT_EQ(hit.collider->sceneObject()->name(), c.name);
        EXPECT_FALSE(Physics::Raycast(c.then + Vector3(0, 10, 0), {0, -1, 0}, hit, 100));
    }
}

// A shape the step kept stands for its collider only while nothing above it is marked for the
// destroy pass: each mark here comes after a step, with no step between it and the queries.
TEST_F(QueryTest, AfterAStepQueriesPassOverWhatIsMarkedForTheDestroyPass) {
    SceneObject* top = Object("Top", {0, 0, -10});
    SceneObject* middle = top->CreateChild("Middle");
    Sphere(middle->CreateChild("Bottom"), 0.5f);
    SceneObject* other = Object("Other", {0, 0, -20});
    auto* otherSphere = Sphere(other, 0.5f);
    const auto seen = [](const Vector3& at) {
        std::vector<std::string> out = Names(Physics::OverlapSphere(at, 0.1f));
        for (const RaycastHit& h : Physics::RaycastAll(at + Vector3(0, 10, 0), {0, -1, 0})) {
            out.push_back(h.collider->sceneObject()->name());
        }
        return out;
    };
    using List = std::vector<std::string>;
    Step();
    ASSERT_EQ(seen({0, 0, -10}), (List{"Bottom", "Bottom"}));
    ASSERT_EQ(seen({0, 0, -20}), (List{"Other", "Other"}));
    Step();
    Engine::Destroy(top);  // two levels above the collider
    EXPECT_TRUE(seen({0, 0, -10}).empty());
    Engine::Destroy(otherSphere);  // the collider alone, its object staying
    EXPECT_TRUE(seen({0, 0, -20}).empty());
    Step();
    EXPECT_TRUE(seen({0, 0, -10}).empty());
    EXPECT_TRUE(seen({0, 0, -20}).empty());
}

// The shot guide: the ball's body swept in steps of 0.5 from explicit origins; at a wall the
// step turns and the next sweep starts at the hit point, flattened to the ground.
TEST_F(QueryTest, TheGuideSweepBendsAtAWallOnceAndNeverHitsTheBody) {
    SceneObject* ball = Object("Ball", {0, 0, -6});
    auto* body = ball->AddComponent<Engine::Rigidbody>();
    Sphere(ball, 0.5f);
    SceneObject* inner = ball->CreateChild("sphere");
    Sphere(inner, 0.5f)->isTrigger = true;
    const Vector3 start = ball->transform()->position();

    const float yaw = 40.0f * 3.14159265f / 180.0f;
    Vector3 step = Vector3(std::sin(yaw), 0, std::cos(yaw)) * 0.5f;
    Vector3 pos = start;
    std::vector<Vector3> path{pos};
    int wallHits = 0;
    bool lastWasWall = false;
    for (int i = 0; i < 25; ++i) {
        bool wall = false;
        for (const RaycastHit& h : body->SweepTestAll(pos, step.normalized(), 0.5f, QueryTriggerInteraction::Collide)) {
            EXPECT_NE(h.collider->sceneObject()->root(), ball) << "the body's own collider";
            if (!h.collider->CompareTag("Wall")) continue;
            EXPECT_FALSE(lastWasWall) << "the wall it was restarted on, at step " << i;
            EXPECT_TRUE(Near(h.normal, {-1, 0, 0}));
            EXPECT_NEAR(h.point.x, 5.5f, 1e-5f);
            step = Vector3::Reflect(step, h.normal).normalized() * 0.5f;
            pos = Vector3(h.point.x, 0, h.point.z);
            wall = true;
            ++wallHits;
        }
        lastWasWall = wall;
        pos += step;
        path.push_back(pos);
    }
    EXPECT_EQ(wallHits, 1);
    for (const Vector3& p : path) EXPECT_LE(p.x, 5.5f);
    EXPECT_LT(path.back().x, 4.0f) << "it came back from the wall";
    EXPECT_TRUE(Near(ball->transform()->position(), start)) << "a sweep moves nothing";

    // From inside the wall it is passed through; from touching it, or a hair before it, moving
    // in, it is met where the sweep starts; moving away from it, it is not met.
    EXPECT_TRUE(body->SweepTestAll({5.5f, 0, 0}, {1, 0, 0}, 3.0f).empty());
    struct Start {
        float x;
        float distance;
    };
    for (const Start& s : {Start{5.0f, 0.0f}, Start{5.0f - 1e-6f, 1e-6f}, Start{4.9f, 0.1f}}) {
        SCOPED_TRACE(s.x);
        RaycastHit near;
        ASSERT_TRUE(body->SweepTest({s.x, 0, 0}, {1, 0, 0}, near, 3.0f));
        EXPECT_EQ(near.collider->sceneObject(), wallR_);
        EXPECT_NEAR(near.distance, s.distance, 1e-6f);
        EXPECT_TRUE(Near(near.normal, {-1, 0, 0}));
        EXPECT_NEAR(near.point.x, 5.5f, 1e-5f);
    }
    EXPECT_TRUE(body->SweepTestAll({5.0f, 0, 0}, {-1, 0, 0}, 3.0f).empty());
    EXPECT_TRUE(body->SweepTestAll({5.0f, 0, 0}, {0, 0, 1}, 3.0f).empty()) << "along it";
    RaycastHit hit;
    ASSERT_TRUE(body->SweepTest({4.0f, 0, 0}, {1, 0, 0}, hit, 3.0f));
    EXPECT_EQ(hit.collider->sceneObject(), wallR_);
    EXPECT_FLOAT_EQ(hit.distance, 1.0f);

    // The child collider leads when it sits ahead; triggers are seen only when asked.
    inner->transform()->set_localPosition({0, 0, 1});
    const auto ahead = body->SweepTestAll({0, 0, 0}, {0, 0, 1}, 10.0f, QueryTriggerInteraction::Ignore);
    ASSERT_EQ(ahead.size(), 2u);
    EXPECT_EQ(ahead[0].collider->sceneObject(), e1_);
    EXPECT_FLOAT_EQ(ahead[0].distance, 1.0f);
    EXPECT_EQ(body->SweepTestAll({0, 0, 0}, {0, 0, 1}, 10.0f, QueryTriggerInteraction::Collide).size(), 3u);
}

TEST_F(QueryTest, ASweepIntoKeptRoomMatchesTheReturnedHitsAndLeavesNoneOfTheLast) {
    SceneObject* ball = Object("Ball", {0, 0, -6});
    auto* body = ball->AddComponent<Engine::Rigidbody>();
    Sphere(ball, 0.5f);
    auto* bare = Object("Bare", {0, 0, -6})->AddComponent<Engine::Rigidbody>();

    struct Sweep {
        const char* what;
        const Engine::Rigidbody* body;
        Vector3 origin;
        Vector3 direction;
        float distance;
    };
    const float inf = Physics::kInfinity;
    const Sweep sweeps[] = {
        {"down the middle", body, {0, 0, -6}, {0, 0, 1}, inf},
        {"no direction", body, {0, 0, -6}, {0, 0, 0}, inf},
        {"to the right wall", body, {0, 0, 0}, {1, 0, 0}, 10.0f},
        {"a negative distance", body, {0, 0, -6}, {0, 0, 1}, -1.0f},
        {"down the middle again", body, {0, 0, -6}, {0, 0, 1}, inf},
        {"inside the wall", body, {5.5f, 0, 0}, {1, 0, 0}, 3.0f},
        {"the middle once more", body, {0, 0, -6}, {0, 0, 1}, inf},
        {"a body without colliders", bare, {0, 0, -6}, {0, 0, 1}, inf},
    };
    std::vector<RaycastHit> kept{{Vector3::zero(), Vector3::zero(), 7.0f, nullptr}};
    size_t room = kept.capacity();
    for (const Sweep& s : sweeps) {
        SCOPED_TRACE(s.what);
        const auto returned = s.body->SweepTestAll(s.origin, s.direction, s.distance, QueryTriggerInteraction::Collide);
        s.body->SweepTestAll(s.origin, s.direction, s.distance, QueryTriggerInteraction::Collide, kept);
        SameHits(kept, returned);
        EXPECT_GE(kept.capacity(), room) << "the room is kept";
        room = kept.capacity();
    }
    // The middle line meets both enemies and the item; the wall's sweep only the wall.
    EXPECT_EQ(body->SweepTestAll({0, 0, -6}, {0, 0, 1}, inf, QueryTriggerInteraction::Collide).size(), 3u);
    body->SweepTestAll({0, 0, 0}, {1, 0, 0}, 10.0f, QueryTriggerInteraction::Collide, kept);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].collider->sceneObject(), wallR_);
}


// A beam's box cast turned across the axes, through the world, against what the exact cast
// finds collider by collider: the same hits in the same order to the bit, with enemies beside
// the beam, on it, past its end, behind it, touching it with a face along it and overlapping
// it at the start, of the mask's layer and of others, triggers seen and left out.
TEST_F(QueryTest, ALongBoxCastAcrossTheAxesFindsWhatTheExactCastFinds) {
    const Vector3 dir = Vector3(1, 0, 2).normalized();
    const Vector3 side(-dir.z, 0, dir.x);
    const Vector3 origin(-1, 0, -20);
    std::vector<Engine::Collider*> made;
    const auto at = [&](float ahead, float across) { return origin + dir * ahead + side * across; };
    int n = 0;
    for (const float ahead : {-1.5f, 0.2f, 4.0f, 9.0f, 17.0f, 31.0f}) {
        // Across the band's edge for each kind (it reaches 0.67 of the beam's box and 0.5, 0.3 and
        // 0.67 of a sphere, a capsule and a box): grazing it from inside, and clear of it.
        for (const float across : {-3.0f, -1.32f, -1.15f, -0.95f, -0.4f, 0.0f, 0.7f, 0.95f, 1.0f, 1.15f, 1.2f, 1.32f,
                                   1.6f, 4.0f}) {
            for (int kind = 0; kind < 3; ++kind) {
                SceneObject* o = Place("T" + std::to_string(n), at(ahead, across), n % 5 == 4 ? 6 : 2, "Enemy");
                Engine::Collider* c = nullptr;
                switch (kind) {
                    case 0: c = Sphere(o, 0.5f); break;
                    case 1: c = Box(o, {1, 1, 1}); break;
                    default: c = Capsule(o, 0.3f, 2.0f); break;
                }
                if (n % 7 == 3) c->isTrigger = true;
                made.push_back(c);
                ++n;
            }
        }
    }
    Step();
    const Vector3 half(0.5f, 0.5f, 0.5f);
    const float reach = 30.0f;
    const Vector3 unit = dir.normalized();  // as the cast takes it
    const Engine::PhysicsGeometry::Prism beam = Engine::PhysicsGeometry::Prism::Rect(
        {origin.x, origin.z}, {half.x, half.z}, {0, 1}, origin.y - half.y, origin.y + half.y);
    for (const int mask : {LayerMask::GetMask({"Enemy"}), LayerMask::GetMask({"Enemy", "Item"})}) {
        for (const auto triggers : {QueryTriggerInteraction::UseGlobal, QueryTriggerInteraction::Ignore}) {
            std::vector<RaycastHit> expected;
            for (Engine::Collider* c : made) {
                if (!(mask & (1 << c->sceneObject()->layer()))) continue;
                if (c->isTrigger && triggers == QueryTriggerInteraction::Ignore) continue;
                Engine::PhysicsGeometry::CastHit h;
                switch (Engine::PhysicsGeometry::ExactCast(beam, unit, reach, c->WorldPrism(), h)) {
                    case Engine::PhysicsGeometry::CastResult::Hit:
                        expected.push_back({h.point, h.normal, h.distance, c});
                        break;
                    case Engine::PhysicsGeometry::CastResult::StartsInside:
                        expected.push_back({Vector3::zero(), -unit, 0.0f, c});
                        break;
                    case Engine::PhysicsGeometry::CastResult::Miss: break;
                }
            }
            std::stable_sort(expected.begin(), expected.end(),
                             [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
            const auto hits = Physics::BoxCastAll(origin, half, dir, Engine::Quaternion::identity(), reach, mask, triggers);
            SameHits(hits, expected);
            EXPECT_GT(hits.size(), 5u);
            EXPECT_LT(hits.size(), made.size() / 2);
        }
    }
}

}  // namespace
