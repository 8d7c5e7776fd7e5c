// The collision world gives the same answers bit for bit: two client worlds of one process
// running one scripted scene, and the two broad phases over many seeded random scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/BouncingScene.h"
#include "engine/physics/Rigidbody.h"

namespace {

using physics_scene::BouncingScene;
using physics_scene::Record;

TEST(PhysicsDeterminism, TwoWorldsOfOneProcessRunTheSceneBitForBit) {
    BouncingScene a(physics_scene::kBouncingSceneSeed);
    BouncingScene b(physics_scene::kBouncingSceneSeed);
    for (int i = 0; i < physics_scene::kBouncingSceneSteps; ++i) {  // stepped in turn, as clients of one process
        a.Step();
        b.Step();
    }
    const auto& ra = a.stream().records;
    const auto& rb = b.stream().records;
    ASSERT_EQ(ra.size(), rb.size());
    EXPECT_GT(ra.size(), 1000u) << "the balls meet walls and each other";
    EXPECT_EQ(std::memcmp(ra.data(), rb.data(), ra.size() * sizeof(Record)), 0);
    const std::vector<float> pa = a.Positions(), pb = b.Positions();
    EXPECT_EQ(std::memcmp(pa.data(), pb.data(), pa.size() * sizeof(float)), 0);
    for (size_t i = 0; i < pa.size(); i += 3) {
        EXPECT_LT(std::fabs(pa[i]), 10.5f) << "ball " << i / 3 << " left the walls";
        EXPECT_LT(std::fabs(pa[i + 2]), 10.5f) << "ball " << i / 3 << " left the walls";
    }
#if !defined(__clang__)
    // The value the client's own compiler (GCC) gives. clang, which builds the sanitizer and
    // fuzzing tree, gives another from the same float code; there the two worlds above must
    // still agree bit for bit.
    EXPECT_EQ(a.Hash(), physics_scene::kBouncingSceneHash) << std::hex << a.Hash();
#endif
}

// Who leaves out the stays a receiver does not act on: no one (it hears them all), the receiver
// itself as they come, or the collision world, told which the receiver takes.
enum class StayFilter { None, Handler, World };

// A random scene: shapes of every kind, triggers, bodies with a child collider, a floor larger
// than the grid takes in cells, moved at random between steps. Both worlds get the same scene.
class RandomScene {
public:
    // With `grouped`, each collider falls in contact group 0 (none), 1 or 2 at random. With a
    // stay filter, each object has one of three tags and each receiver takes the stays of some
    // tags and kinds only; the busy steps then also change tags and what receivers take, drawn
    // apart from the rest so that the scene is the one it is without a filter.
    RandomScene(Engine::BroadPhaseKind kind, int seed, bool grouped = false, StayFilter filter = StayFilter::None)
        : scope_(world_), grouped_(grouped), filter_(filter), filterDraws_(seed * 13 + 5) {
        world_.Get<Engine::SceneManager>();
        world_.Get<Engine::PhysicsWorld>().SetBroadPhase(kind);
        Engine::Random rng(seed);
        const int count = rng.Range(8, 40);
        for (int i = 0; i < count; ++i) {
            Engine::SceneObject* o = Engine::SceneObject::Create("O");
            // Named draws: the order of a call's arguments is the compiler's, and every
            // compiler must build the same scene from one seed.
            const Engine::Vector3 at{rng.Range(-6.0f, 6.0f), rng.Range(-0.5f, 0.5f), rng.Range(-6.0f, 6.0f)};
            const float yaw = rng.Range(0.0f, 360.0f);
            o->transform()->SetPositionAndRotation(at, Engine::Quaternion::Euler(0, yaw, 0));
            Add(o, rng, static_cast<uint32_t>(objects_.size()));
            if (rng.Range(0, 5) == 0) {
                o->AddComponent<Engine::Rigidbody>();
                Engine::SceneObject* child = o->CreateChild("C");
                child->transform()->set_localPosition({rng.Range(-1.0f, 1.0f), 0, rng.Range(-1.0f, 1.0f)});
                Add(child, rng, static_cast<uint32_t>(objects_.size()));
            }
        }
        Engine::SceneObject* floor = Engine::SceneObject::Create("Floor");
        floor->transform()->set_position({0, -0.6f, 0});
        floor->AddComponent<physics_scene::Id>(9999);
        logs_.push_back(floor->AddComponent<Log>(&stream_, 9999, this));
        DrawFilter(floor, *logs_.back());
        floor->AddComponent<Engine::BoxCollider>()->size = {30, 0.4f, 30};
    }

    void Step(Engine::Random& moves) {
        for (Engine::SceneObject* o : objects_) {
            if (moves.Range(0, 3) != 0) continue;
            Nudge(o, moves);
            if (auto* c = o->GetComponent<Engine::Collider>(); moves.Range(0, 10) == 0) c->isTrigger = !c->isTrigger;
            if (auto* c = o->GetComponent<Engine::Collider>(); moves.Range(0, 12) == 0) c->set_enabled(!c->enabled());
        }
        if (filter_ != StayFilter::None) {
            for (Engine::SceneObject* o : objects_) {
                if (filterDraws_.Range(0, 10) == 0) o->set_tag(kTags[filterDraws_.Range(0, 3)]);
            }
            bool changed = false;
            for (Log* log : logs_) {
                if (filterDraws_.Range(0, 15) != 0) continue;
                log->takes = static_cast<uint8_t>(filterDraws_.Range(0, 64));
                changed = true;
            }
            if (changed && filter_ == StayFilter::World) world_.Get<Engine::PhysicsWorld>().StayInterestChanged();
        }
        ++stream_.step;
        world_.Get<Engine::PhysicsWorld>().Simulate();
    }
    // A step of a field that mostly stands still: one collider in eight moves, one in twelve
    // changes contact group where it stands; none comes or goes.
    void StepCalm(Engine::Random& moves) {
        for (Engine::SceneObject* o : objects_) {
            if (moves.Range(0, 8) == 0) Nudge(o, moves);
            if (moves.Range(0, 12) == 0)
                o->GetComponent<Engine::Collider>()->contactGroup = static_cast<uint32_t>(moves.Range(0, 3));
        }
        ++stream_.step;
        world_.Get<Engine::PhysicsWorld>().Simulate();
    }
    // A step of a calm field whose colliders blink: one in three switches off and on at every
    // step (some of them off from the first step on), one in five goes inactive or active again
    // now and then, and one in eight moves, now and then while switched off.
    void StepBlinking(Engine::Random& moves) {
        for (size_t i = 0; i < objects_.size(); ++i) {
            Engine::SceneObject* o = objects_[i];
            auto* c = o->GetComponent<Engine::Collider>();
            if (i % 3 == 0 && (stream_.step > 0 || i % 2 == 0)) c->set_enabled(!c->enabled());
            if (i % 5 == 1 && moves.Range(0, 4) == 0) o->SetActive(!o->activeSelf());
            if (moves.Range(0, 8) == 0) Nudge(o, moves);
        }
        ++stream_.step;
        world_.Get<Engine::PhysicsWorld>().Simulate();
    }
    // Moves `o` a little across the floor, x drawn before z.
    static void Nudge(Engine::SceneObject* o, Engine::Random& moves) {
        const float dx = moves.Range(-0.7f, 0.7f);
        const float dz = moves.Range(-0.7f, 0.7f);
        o->transform()->set_position(o->transform()->position() + Engine::Vector3(dx, 0, dz));
    }
    const physics_scene::Stream& stream() const { return stream_; }
    uint32_t GroupOf(uint32_t id) const { return id < groups_.size() ? groups_[id] : 0; }
    // The stays receivers were sent and did not take.
    size_t unwantedStays() const { return unwanted_; }

private:
    static constexpr const char* kTags[3] = {"Untagged", "A", "B"};
    class Log : public Engine::Component, public Engine::IContactHandler {
    public:
        Log(physics_scene::Stream* s, uint32_t id, RandomScene* scene) : s_(s), id_(id), scene_(scene) {}
        // Bit (trigger ? 3 : 0) + tag index: the stays of that kind and tag it takes.
        uint8_t takes = 0x3F;
        bool Takes(const std::string& tag, bool trigger) const {
            int index = 0;
            while (index < 2 && tag != kTags[index]) ++index;
            return (takes >> ((trigger ? 3 : 0) + index) & 1u) != 0;
        }
        bool TakesStays(const std::string& tag, bool trigger) override {
            return scene_->filter_ != StayFilter::World || Takes(tag, trigger);
        }
        void OnCollisionEnter(const Engine::Collision& c) override { Note(c, 0); }
        void OnCollisionStay(const Engine::Collision& c) override { Stay(c, 1); }
        void OnCollisionExit(const Engine::Collision& c) override { Note(c, 2); }
        void OnTriggerEnter(const Engine::Collision& c) override { Note(c, 3); }
        void OnTriggerStay(const Engine::Collision& c) override { Stay(c, 4); }
        void OnTriggerExit(const Engine::Collision& c) override { Note(c, 5); }

    private:
        // What the world sends is written down as it comes, unless the receiver drops it itself.
        void Stay(const Engine::Collision& c, uint32_t kind) {
            if (scene_->filter_ != StayFilter::None && !Takes(c.tag(), c.isTrigger())) {
                ++scene_->unwanted_;
                if (scene_->filter_ == StayFilter::Handler) return;
            }
            Note(c, kind);
        }
        void Note(const Engine::Collision& c, uint32_t kind) {
            const Engine::ContactPoint& p = c.GetContact(0);
            s_->records.push_back({s_->step, id_, physics_scene::IdOf(c), kind, p.point.x, p.point.z, p.normal.x, p.normal.z});
        }
        physics_scene::Stream* s_;
        uint32_t id_;
        RandomScene* scene_;
    };

    void DrawFilter(Engine::SceneObject* o, Log& log) {
        if (filter_ == StayFilter::None) return;
        o->set_tag(kTags[filterDraws_.Range(0, 3)]);
        log.takes = static_cast<uint8_t>(filterDraws_.Range(0, 64));
    }

    void Add(Engine::SceneObject* o, Engine::Random& rng, uint32_t id) {
        o->AddComponent<physics_scene::Id>(id);
        logs_.push_back(o->AddComponent<Log>(&stream_, id, this));
        DrawFilter(o, *logs_.back());
        Engine::Collider* c = nullptr;
        switch (rng.Range(0, 4)) {
            case 0: c = o->AddComponent<Engine::SphereCollider>(); static_cast<Engine::SphereCollider*>(c)->radius = rng.Range(0.2f, 1.5f); break;
            case 1: {
                auto* cap = o->AddComponent<Engine::CapsuleCollider>();
                cap->radius = rng.Range(0.2f, 1.0f);
                cap->height = rng.Range(0.5f, 3.0f);
                c = cap;
                break;
            }
            case 2: c = o->AddComponent<Engine::BoxCollider>(); static_cast<Engine::BoxCollider*>(c)->size = {rng.Range(0.2f, 3.0f), rng.Range(0.2f, 2.0f), rng.Range(0.2f, 3.0f)}; break;
            default: c = o->AddComponent<Engine::BoxCollider>(); static_cast<Engine::BoxCollider*>(c)->size = {rng.Range(6.0f, 14.0f), 1, 1}; break;  // a wall
        }
        c->isTrigger = rng.Range(0, 5) == 0;
        if (grouped_) {
            // A body's child takes the body's group: its contacts are told to the body.
            const auto* body = o->parent() ? o->parent()->GetComponent<physics_scene::Id>() : nullptr;
            const auto drawn = static_cast<uint32_t>(rng.Range(0, 3));
            c->contactGroup = body ? GroupOf(body->value) : drawn;
        }
        groups_.resize(id + 1, 0);
        groups_[id] = c->contactGroup;
        objects_.push_back(o);
    }

    Engine::World world_;
    Engine::World::Scope scope_;
    physics_scene::Stream stream_;
    std::vector<Engine::SceneObject*> objects_;
    bool grouped_ = false;
    std::vector<uint32_t> groups_;  // by id
    StayFilter filter_;
    Engine::Random filterDraws_;
    std::vector<Log*> logs_;
    size_t unwanted_ = 0;
};

// One random scene under both broad phases, `steps` steps (calm ones, where most colliders stand
// still, when `calm`): their contact streams must agree to the bit. `check` then sees the
// brute-force scene; the count of records comes back.
enum class Steps { Busy, Calm, Blinking };

template <class Check>
size_t PlayUnderBoth(int seed, bool grouped, Check check, int steps = 5, bool calm = false, Steps kind = Steps::Busy) {
    RandomScene brute(Engine::BroadPhaseKind::BruteForce, seed, grouped);
    RandomScene grid(Engine::BroadPhaseKind::Grid, seed, grouped);
    if (calm) kind = Steps::Calm;
    const int moveSeed = kind == Steps::Busy ? seed * 7 + 1 : seed * 11 + 3;
    Engine::Random movesA(moveSeed), movesB(moveSeed);
    for (int step = 0; step < steps; ++step) {
        if (kind == Steps::Blinking) {
            brute.StepBlinking(movesA);
            grid.StepBlinking(movesB);
        } else if (kind == Steps::Calm) {
            brute.StepCalm(movesA);
            grid.StepCalm(movesB);
        } else {
            brute.Step(movesA);
            grid.Step(movesB);
        }
    }
    const auto& a = brute.stream().records;
    const auto& b = grid.stream().records;
    EXPECT_EQ(a.size(), b.size()) << "seed " << seed;
    EXPECT_TRUE(a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Record)) == 0) << "seed " << seed;
    check(brute);
    return a.size();
}

TEST(PhysicsDeterminism, GridAndBruteForceGiveTheSameContactStreams) {
    size_t records = 0;
    for (int seed = 1; seed <= 300 && !HasFailure(); ++seed) records += PlayUnderBoth(seed, false, [](const RandomScene&) {});
    EXPECT_GT(records, 20000u);
}

// With the same colliders from step to step, the grid keeps the pairs of the shapes that did
// not change and looks again only at those that moved or changed group, until these are many:
// over thirty steps of a field that mostly stands still it must find what every pair finds.
TEST(PhysicsDeterminism, AGridThatKeepsThePairsOfUnchangedShapesFindsWhatEveryPairFinds) {
    size_t records = 0;
    for (int seed = 1; seed <= 120 && !HasFailure(); ++seed) {
        records += PlayUnderBoth(seed, true, [](const RandomScene&) {}, 30, true);
    }
    EXPECT_GT(records, 50000u);
}

// A collider switched off keeps its place in the grid and its pairs there, left out while it is
// off: switched on again where it was, moved while off, off since the first step or on an
// object that went inactive, it must meet what every pair meets, with an enter each time.
TEST(PhysicsDeterminism, AGridThatKeepsSwitchedOffCollidersFindsWhatEveryPairFinds) {
    size_t records = 0, enters = 0;
    for (int seed = 1; seed <= 120 && !HasFailure(); ++seed) {
        records += PlayUnderBoth(
            seed, true,
            [&](const RandomScene& scene) {
                for (const Record& r : scene.stream().records) enters += r.kind == 0 || r.kind == 3;
            },
            30, false, Steps::Blinking);
    }
    EXPECT_GT(records, 30000u);
    EXPECT_GT(enters, 5000u);
}

// The collision world leaves out exactly the stays that receivers drop, and nothing else: over
// busy random scenes (bodies of two colliders, triggers flipping, colliders switched off, tags and
// what receivers take changing), the contacts written down when the world leaves them out are,
// to the bit and in order, those written down when each receiver drops them as they come.
TEST(PhysicsDeterminism, TheWorldLeavesOutExactlyTheStaysReceiversDrop) {
    size_t records = 0, dropped = 0, sentUnwanted = 0;
    for (int seed = 1; seed <= 1000 && !::testing::Test::HasFailure(); ++seed) {
        RandomScene byHandler(Engine::BroadPhaseKind::Adaptive, seed, false, StayFilter::Handler);
        RandomScene byWorld(Engine::BroadPhaseKind::Adaptive, seed, false, StayFilter::World);
        Engine::Random movesA(seed * 7 + 1), movesB(seed * 7 + 1);
        for (int step = 0; step < 10; ++step) {
            byHandler.Step(movesA);
            byWorld.Step(movesB);
        }
        const auto& a = byHandler.stream().records;
        const auto& b = byWorld.stream().records;
        EXPECT_TRUE(a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Record)) == 0)
            << "seed " << seed << ": " << a.size() << " and " << b.size() << " records";
        // Where the streams part, to tell which record went missing.
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
            if (std::memcmp(&a[i], &b[i], sizeof(Record)) == 0) continue;
            ADD_FAILURE() << "seed " << seed << ", record " << i << ": step " << a[i].step << ", " << a[i].self << " of "
                          << a[i].other << ", kind " << a[i].kind << " against step " << b[i].step << ", " << b[i].self
                          << " of " << b[i].other << ", kind " << b[i].kind;
            break;
        }
        records += a.size();
        dropped += byHandler.unwantedStays();
        sentUnwanted += byWorld.unwantedStays();
    }
    EXPECT_GT(records, 50000u);
    EXPECT_GT(dropped, 25000u) << "receivers drop many stays";
    // The world sends a receiver's unwanted stay only when another handler of its owner takes it:
    // a body's child has a receiver of its own, which never hears the body's contacts.
    EXPECT_EQ(sentUnwanted, 0u);
}

// The broad phases leave out the pairs of one contact group themselves: both must leave out
// exactly those, and every other pair must still meet.
TEST(PhysicsDeterminism, ContactGroupsAreLeftOutAlikeByEveryBroadPhase) {
    size_t records = 0, acrossGroups = 0;
    for (int seed = 1; seed <= 150 && !HasFailure(); ++seed) {
        records += PlayUnderBoth(seed, true, [&](const RandomScene& scene) {
            for (const Record& r : scene.stream().records) {
                const uint32_t g = scene.GroupOf(r.self), h = scene.GroupOf(r.other);
                EXPECT_FALSE(g != 0 && g == h) << "seed " << seed << ": " << r.self << " met " << r.other << " of its group";
                if (g != 0 && h != 0) ++acrossGroups;
            }
        });
    }
    EXPECT_GT(records, 5000u);
    EXPECT_GT(acrossGroups, 100u);  // two different groups still meet
}

}  // namespace
