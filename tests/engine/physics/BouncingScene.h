#pragma once
// A scripted scene for the collision world's determinism: 20 balls inside four walls, moved by
// their own FixedUpdate and turned back on the contact normals they are sent. Every contact is
// written into a stream of plain records, so two runs compare byte for byte. The determinism
// test and the physics benchmark both run it and compare its hash with kBouncingSceneHash: the
// same value in the sanitizer build, the test build and the benchmark build. A deliberate
// change of the contact model changes the value.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace physics_scene {

inline constexpr uint64_t kBouncingSceneHash = 0xf864af39c062311bull;

struct Record {
    uint32_t step;
    uint32_t self;
    uint32_t other;
    uint32_t kind;  // 0 enter, 1 stay, 2 exit
    float px, pz, nx, nz;
};

struct Stream {
    std::vector<Record> records;
    uint32_t step = 0;
};

class Id : public Engine::Component {
public:
    explicit Id(uint32_t v) : value(v) {}
    uint32_t value;
};

inline uint32_t IdOf(const Engine::Collision& c) {
    Engine::SceneObject* o = c.gameObject();
    const Id* id = o ? o->GetComponent<Id>() : nullptr;
    return id ? id->value : 0xFFFFFFFFu;
}

class Bouncer : public Engine::Component, public Engine::IContactHandler {
public:
    Bouncer(Stream* stream, uint32_t id, Engine::Vector3 velocity) : stream_(stream), id_(id), velocity_(velocity) {}
    void FixedUpdate() override {
        Engine::Transform* t = transform();
        t->set_position(t->position() + velocity_ * Engine::Time::deltaTime());
    }
    void OnCollisionEnter(const Engine::Collision& c) override { Turn(c, 0); }
    void OnCollisionStay(const Engine::Collision& c) override { Turn(c, 1); }
    void OnCollisionExit(const Engine::Collision& c) override { Note(c, 2); }

private:
    void Note(const Engine::Collision& c, uint32_t kind) {
        const Engine::ContactPoint& p = c.GetContact(0);
        stream_->records.push_back({stream_->step, id_, IdOf(c), kind, p.point.x, p.point.z, p.normal.x, p.normal.z});
    }
    void Turn(const Engine::Collision& c, uint32_t kind) {
        Note(c, kind);
        const Engine::Vector3 n = c.GetContact(0).normal;
        const float into = Engine::Vector3::Dot(velocity_, n);
        if (into < 0.0f) velocity_ = velocity_ - n * (2.0f * into);
    }
    Stream* stream_;
    uint32_t id_;
    Engine::Vector3 velocity_;
};

// One client's world running the scene.
class BouncingScene {
public:
    static constexpr int kBalls = 20;

    explicit BouncingScene(int seed) : scope_(world_) {
        world_.Get<Engine::PlayerLoop>().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(1.0 / 60.0));
        world_.Get<Engine::SceneManager>();
        const struct {
            Engine::Vector3 at, size;
        } walls[] = {{{10.5f, 0, 0}, {1, 2, 22}}, {{-10.5f, 0, 0}, {1, 2, 22}},
                     {{0, 0, 10.5f}, {22, 2, 1}}, {{0, 0, -10.5f}, {22, 2, 1}}};
        uint32_t id = 100;
        for (const auto& w : walls) {
            Engine::SceneObject* o = Engine::SceneObject::Create("Wall");
            o->transform()->set_position(w.at);
            o->AddComponent<Id>(id++);
            o->AddComponent<Engine::BoxCollider>()->size = w.size;
        }
        Engine::Random rng(seed);
        for (uint32_t i = 0; i < kBalls; ++i) {
            Engine::SceneObject* o = Engine::SceneObject::Create("Ball");
            o->transform()->set_position({rng.Range(-8.0f, 8.0f), 0, rng.Range(-8.0f, 8.0f)});
            const Engine::Vector3 v(rng.Range(-6.0f, 6.0f), 0, rng.Range(-6.0f, 6.0f));
            o->AddComponent<Id>(i);
            o->AddComponent<Engine::SphereCollider>()->radius = 0.5f;
            balls_.push_back(o->AddComponent<Bouncer>(&stream_, i, v));
        }
    }

    void Step() {
        ++stream_.step;
        world_.Get<Engine::PlayerLoop>().Step();
    }

    std::vector<float> Positions() const {
        std::vector<float> out;
        for (const Bouncer* b : balls_) {
            const Engine::Vector3 p = b->transform()->position();
            out.push_back(p.x);
            out.push_back(p.y);
            out.push_back(p.z);
        }
        return out;
    }
    const Stream& stream() const { return stream_; }
    Engine::World& world() { return world_; }

    // FNV-1a over the contact stream and the final positions.
    uint64_t Hash() const {
        uint64_t h = 1469598103934665603ull;
        const auto mix = [&h](const void* data, size_t size) {
            const auto* bytes = static_cast<const unsigned char*>(data);
            for (size_t i = 0; i < size; ++i) {
                h ^= bytes[i];
                h *= 1099511628211ull;
            }
        };
        mix(stream_.records.data(), stream_.records.size() * sizeof(Record));
        const std::vector<float> p = Positions();
        mix(p.data(), p.size() * sizeof(float));
        return h;
    }

private:
    Engine::World world_;
    Engine::World::Scope scope_;
    Stream stream_;
    std::vector<Bouncer*> balls_;
};

inline constexpr int kBouncingSceneSeed = 4242;
inline constexpr int kBouncingSceneSteps = 10000;

}  // namespace physics_scene
