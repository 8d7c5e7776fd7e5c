/*
 * Runs a private engine world for each test and turns physics callbacks into data that tests can
 * compare. Objects and colliders are set up through the helpers, Step advances the loop, and
 * contacts delivered to a ContactLog land in the fixture's one journal in the order they arrive.
 * Take then hands over what has gathered, and Lines reduces it to short strings for comparing
 * whole sequences. A log has to be attached before the step whose contacts are wanted.
 */
#pragma once
// A world stepped one fixed step of 1/60 s per frame, helpers that place colliders, and a
// component that writes every contact its object receives into a shared journal.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace physics_test {

struct Entry {
    std::string receiver;  // the object that got it
    std::string kind;      // "CollisionEnter", "TriggerExit", ...
    std::string other;     // the other collider's object ("-" once destroyed)
    std::string tag;
    Engine::Vector3 point;
    Engine::Vector3 normal;
    // Leaves out tag, point and normal, so expected sequences stay short: receiver "A", kind
    // "TriggerExit" and a destroyed other give "A:TriggerExit(-)".
    std::string Line() const { return receiver + ":" + kind + "(" + other + ")"; }
};
using Journal = std::vector<Entry>;

class ContactLog : public Engine::Component, public Engine::IContactHandler {
public:
    explicit ContactLog(Journal* journal) : journal_(journal) {}
    // Which stays it takes, by the other's tag and kind; every one when unset.
    std::function<bool(const std::string& tag, bool trigger)> takesStays;
    // An empty std::function throws when called, so the unset case is tested first and
    // short-circuits to true.
    bool TakesStays(const std::string& tag, bool trigger) override { return !takesStays || takesStays(tag, trigger); }
    // Which enters and exits it takes; every one when unset.
    std::function<bool(const std::string& tag, bool trigger, bool exit)> takesEdge;
    bool TakesEdge(const std::string& tag, bool trigger, bool exit) override {
        return !takesEdge || takesEdge(tag, trigger, exit);
    }
    void OnCollisionEnter(const Engine::Collision& c) override { Note("CollisionEnter", c); }
    void OnCollisionStay(const Engine::Collision& c) override { Note("CollisionStay", c); }
    void OnCollisionExit(const Engine::Collision& c) override { Note("CollisionExit", c); }
    void OnTriggerEnter(const Engine::Collision& c) override { Note("TriggerEnter", c); }
    void OnTriggerStay(const Engine::Collision& c) override { Note("TriggerStay", c); }
    void OnTriggerExit(const Engine::Collision& c) override { Note("TriggerExit", c); }
    // Optional hook for acting from inside a callback; it runs after the entry is written, so the
    // journal already holds the contact it is told about.
    std::function<void(const std::string& kind, const Engine::Collision&)> onContact;

private:
    void Note(const char* kind, const Engine::Collision& c) {
        // Names and tag are stored as strings, so an entry stays readable after its objects are
        // gone. Just the first contact point is kept, even if the collision has more.
        journal_->push_back({sceneObject()->name(), kind, c.gameObject() ? c.gameObject()->name() : "-", c.tag(),
                             c.GetContact(0).point, c.GetContact(0).normal});
        if (onContact) onContact(kind, c);
    }
    // Not owned; it must be valid whenever a contact arrives.
    Journal* journal_;
};

inline Engine::Quaternion Yaw(float degrees) { return Engine::Quaternion::Euler(0.0f, degrees, 0.0f); }

class PhysicsTest : public ::testing::Test {
protected:
    // The scope is built from world_, so world_ has to stay declared before scope_: members are
    // initialised in declaration order and destroyed in reverse.
    PhysicsTest() : scope_(world_) {
        // Replaces real time, so results don't depend on how fast the machine runs the test.
        loop().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(1.0 / 60.0));
        auto& layers = world_.Get<Engine::Layers>();
        layers.SetLayerName(2, "Enemy");
        layers.SetLayerName(6, "Item");
        layers.SetLayerName(8, "Wall");
        world_.Get<Engine::SceneManager>();
    }
    Engine::PlayerLoop& loop() { return world_.Get<Engine::PlayerLoop>(); }
    Engine::PhysicsWorld& physics() { return world_.Get<Engine::PhysicsWorld>(); }
    // Step(3) runs three frames, 0.05 s of simulated time.
    void Step(int frames = 1) { loop().Run(frames); }

    Engine::SceneObject* Object(const std::string& name, const Engine::Vector3& at,
                                const Engine::Quaternion& rotation = Engine::Quaternion::identity()) {
        Engine::SceneObject* o = Engine::SceneObject::Create(name);
        o->transform()->SetPositionAndRotation(at, rotation);
        return o;
    }
    // Every log made here shares one journal, which keeps the relative order of contacts across
    // different receivers.
    ContactLog* Log(Engine::SceneObject* o) { return o->AddComponent<ContactLog>(&journal_); }
    Engine::SphereCollider* Sphere(Engine::SceneObject* o, float radius, const Engine::Vector3& centre = {}) {
        auto* c = o->AddComponent<Engine::SphereCollider>();
        c->radius = radius;
        c->center = centre;
        return c;
    }
    Engine::CapsuleCollider* Capsule(Engine::SceneObject* o, float radius, float height) {
        auto* c = o->AddComponent<Engine::CapsuleCollider>();
        c->radius = radius;
        c->height = height;
        return c;
    }
    Engine::BoxCollider* Box(Engine::SceneObject* o, const Engine::Vector3& size) {
        auto* c = o->AddComponent<Engine::BoxCollider>();
        c->size = size;
        return c;
    }
    // The journal since the last call.
    Journal Take() {
        Journal out = std::move(journal_);
        // A moved-from vector is valid but its contents are unspecified; clearing it guarantees
        // that the next batch starts empty.
        journal_.clear();
        return out;
    }
    static std::vector<std::string> Lines(const Journal& j) {
        std::vector<std::string> out;
        for (const Entry& e : j) out.push_back(e.Line());
        return out;
    }

    Engine::World world_;
    Engine::World::Scope scope_;
    Journal journal_;
};

// Compares axis by axis, not by distance: with a tolerance of 0.1, an offset of 0.08 on all three
// axes passes although the points are about 0.14 apart. A NaN in either vector fails, since its
// comparison is false.
inline ::testing::AssertionResult Near(const Engine::Vector3& actual, const Engine::Vector3& expected,
                                       float tolerance = 1e-5f) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    std::ostringstream s;
    // Nine significant digits tell any two different floats apart, so a near miss doesn't print as
    // two equal vectors.
    s.precision(9);
    s << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", " << expected.y
      << ", " << expected.z << ")";
    return ::testing::AssertionFailure() << s.str();
}

}  // namespace physics_test
