// The collision world's step (reading every collider, detection, enter/stay/exit bookkeeping,
// delivery to a handler on every object) at 50, 100, 300 and 1,000 colliders, with the default
// broad phase and with every pair tested, side by side in one loop. The default (Adaptive) tests
// every pair below AdaptiveBroadPhase::kGridFrom (128) shapes and uses the grid from there, so at
// 300 colliders and more it runs the grid (grid_us), at 50 the rows of kept pairs, and at 100, where
// the same few movers change at every step on a sparse field, the grid again; a battle field of a
// few dozen shapes runs the pair test. Beside them two floors on the same shapes, built beforehand, with no world around
// them: the bare exact tests of every pair (floor_us), and a grid filled anew with the exact
// tests of its candidate pairs (floor_grid_us). The world's grid keeps its pairs from step to
// step and pairs again only the shapes that changed (the movers here), so the second floor is the
// bar the step's own work (reading the colliders, the pairs' bookkeeping, delivery) is held to.
// Counters: microseconds per step of each, grid_speedup (brute-force time over grid time: above
// 1 the grid wins), x_floor (the default step's time over the first floor's) and x_floor_grid
// (the same over the second's). Goals: x_floor at most 1.5 at 100 colliders, x_floor_grid at
// most 2 at 100 and 300.
// The scene (Field below) has enters, stays and exits at every step. A second benchmark runs the
// determinism scene of the tests and checks its hash.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/BouncingScene.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

using Engine::PhysicsGeometry::Prism;

class Counter : public Engine::Component, public Engine::IContactHandler {
public:
    void OnCollisionEnter(const Engine::Collision&) override { ++events; }
    void OnCollisionStay(const Engine::Collision&) override { ++events; }
    void OnCollisionExit(const Engine::Collision&) override { ++events; }
    void OnTriggerEnter(const Engine::Collision&) override { ++events; }
    void OnTriggerStay(const Engine::Collision&) override { ++events; }
    void OnTriggerExit(const Engine::Collision&) override { ++events; }
    long events = 0;
};

// Stage-like: colliders on a jittered lattice 3 units apart (placed, as stage objects are, not
// touching each other), inside four long walls; in one lattice place of eight a second sphere
// beside the first comes and goes, touching it for two steps of every four.
struct Field {
    Engine::World world;
    Engine::World::Scope scope{world};
    struct Mover {
        Engine::SceneObject* object;
        Engine::Vector3 base;
        int offset;
    };
    std::vector<Mover> movers;
    std::vector<Engine::SceneObject*> objects;
    std::vector<Engine::Collider*> colliders;

    Field(int count, Engine::BroadPhaseKind kind) {
        world.Get<Engine::SceneManager>();
        world.Get<Engine::PhysicsWorld>().SetBroadPhase(kind);
        const int across = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        const float h = 1.5f * static_cast<float>(across) + 1.5f;
        const struct {
            Engine::Vector3 at, size;
        } walls[] = {{{h + 0.5f, 0, 0}, {1, 2, 2 * h + 2}}, {{-h - 0.5f, 0, 0}, {1, 2, 2 * h + 2}},
                     {{0, 0, h + 0.5f}, {2 * h + 2, 2, 1}}, {{0, 0, -h - 0.5f}, {2 * h + 2, 2, 1}}};
        for (const auto& w : walls) Add({w.at, 0})->AddComponent<Engine::BoxCollider>()->size = w.size;
        Engine::Random rng(count);
        int placed = 4;
        for (int slot = 0; placed < count; ++slot) {
            const Engine::Vector3 at(3.0f * static_cast<float>(slot % across) - 1.5f * static_cast<float>(across) +
                                         rng.Range(-0.5f, 0.5f),
                                     0,
                                     3.0f * static_cast<float>(slot / across) - 1.5f * static_cast<float>(across) +
                                         rng.Range(-0.5f, 0.5f));
            Engine::SceneObject* o = Add({at, slot % 3 == 0 ? rng.Range(0.0f, 90.0f) : 0.0f});
            ++placed;
            if (slot % 8 == 7 && placed < count) {  // a sphere, and one that comes and goes beside it
                o->AddComponent<Engine::SphereCollider>()->radius = 0.5f;
                Engine::SceneObject* m = Add({at, 0});
                m->AddComponent<Engine::SphereCollider>()->radius = 0.5f;
                movers.push_back({m, at, (slot / 8) % 4});
                ++placed;
                continue;
            }
            switch (slot % 3) {
                case 0: o->AddComponent<Engine::BoxCollider>()->size = {1, 1, 1}; break;
                case 1: o->AddComponent<Engine::SphereCollider>()->radius = 0.5f; break;
                default: {
                    auto* c = o->AddComponent<Engine::CapsuleCollider>();
                    c->radius = 0.5f;
                    c->height = 2.0f;
                }
            }
        }
        for (Engine::SceneObject* o : objects) colliders.push_back(o->GetComponent<Engine::Collider>());
    }
    struct Pose {
        Engine::Vector3 at;
        float yaw;
    };
    Engine::SceneObject* Add(const Pose& pose) {
        Engine::SceneObject* o = Engine::SceneObject::Create("O");
        o->transform()->SetPositionAndRotation(pose.at, Engine::Quaternion::Euler(0, pose.yaw, 0));
        o->AddComponent<Counter>();
        objects.push_back(o);
        return o;
    }
    // Step s of the four-step cycle: a mover touches its neighbour in two of the four.
    void Move(int s) {
        for (const Mover& m : movers) {
            const bool touching = (s + m.offset) % 4 < 2;
            m.object->transform()->set_position(m.base + Engine::Vector3(touching ? 0.7f : 1.3f, 0, 0));
        }
    }
    std::vector<Prism> Shapes() const {
        std::vector<Prism> out;
        for (const Engine::Collider* c : colliders) out.push_back(c->WorldPrism());
        return out;
    }
};

int BarePairs(const std::vector<Prism>& shapes) {
    int touching = 0;
    Engine::PhysicsGeometry::Contact contact;
    for (size_t i = 0; i < shapes.size(); ++i) {
        for (size_t j = i + 1; j < shapes.size(); ++j) {
            if (Engine::PhysicsGeometry::BoundsOverlap(shapes[i], shapes[j]) &&
                Engine::PhysicsGeometry::Overlap(shapes[i], shapes[j], &contact))
                ++touching;
        }
    }
    return touching;
}

int BareGridPairs(Engine::GridBroadPhase& grid, const std::vector<Prism>& shapes, std::vector<uint64_t>& pairs) {
    pairs.clear();
    grid.FindPairs(shapes, pairs);
    int touching = 0;
    Engine::PhysicsGeometry::Contact contact;
    for (const uint64_t p : pairs) {
        if (Engine::PhysicsGeometry::Overlap(shapes[p >> 32], shapes[p & 0xFFFFFFFFu], &contact)) ++touching;
    }
    return touching;
}

void BM_PhysicsStep_SideBySide(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Field brute(count, Engine::BroadPhaseKind::BruteForce);
    Field grid(count, Engine::BroadPhaseKind::Adaptive);  // the default: the grid from 100
    // The floor's shapes, at each step of the movers' cycle.
    std::vector<Prism> phase[4];
    for (int p = 0; p < 4; ++p) {
        brute.Move(p);
        phase[p] = brute.Shapes();
    }
    Engine::GridBroadPhase bareGrid;
    std::vector<uint64_t> scratch;

    using Clock = std::chrono::steady_clock;
    Clock::duration bruteTime{}, gridTime{}, floorTime{}, floorGridTime{};
    int step = 0;
    long touching = 0;
    for (auto _ : state) {
        const int p = step++ & 3;
        brute.Move(p);
        grid.Move(p);
        const auto t0 = Clock::now();
        brute.world.Get<Engine::PhysicsWorld>().Simulate();
        const auto t1 = Clock::now();
        grid.world.Get<Engine::PhysicsWorld>().Simulate();
        const auto t2 = Clock::now();
        touching += BarePairs(phase[p]);
        const auto t3 = Clock::now();
        touching += BareGridPairs(bareGrid, phase[p], scratch);
        const auto t4 = Clock::now();
        bruteTime += t1 - t0;
        gridTime += t2 - t1;
        floorTime += t3 - t2;
        floorGridTime += t4 - t3;
    }
    benchmark::DoNotOptimize(touching);
    if (brute.world.Get<Engine::PhysicsWorld>().contactCount() != grid.world.Get<Engine::PhysicsWorld>().contactCount())
        state.SkipWithError("the two broad phases found different contacts");
    const double n = static_cast<double>(state.iterations());
    const auto us = [n](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count() / n; };
    state.counters["brute_us"] = us(bruteTime);
    state.counters["grid_us"] = us(gridTime);
    state.counters["floor_us"] = us(floorTime);
    state.counters["floor_grid_us"] = us(floorGridTime);
    state.counters["grid_speedup"] = us(gridTime) > 0 ? us(bruteTime) / us(gridTime) : 0;
    state.counters["x_floor"] = us(floorTime) > 0 ? us(gridTime) / us(floorTime) : 0;
    state.counters["x_floor_grid"] = us(floorGridTime) > 0 ? us(gridTime) / us(floorGridTime) : 0;
    state.counters["contacts"] = static_cast<double>(grid.world.Get<Engine::PhysicsWorld>().contactCount());
}
BENCHMARK(BM_PhysicsStep_SideBySide)->Arg(50)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The broad phase alone as a battle steps it: some forty shapes on a field about twenty units
// across (walls, a floor larger than the grid keeps in cells, characters, bullets), three of them
// (the second argument) moved at a call as the step's movers are, paired again through
// FindPairsChanged by the rows of kept pairs (what the default uses below
// AdaptiveBroadPhase::kGridFrom) and by the grid beside it, in one loop on the same shapes; at 64
// to 120 a busier field (the rows two words wide from 65), and with a dozen or more moved at a
// call, others at each call. The default runs beside them, checked to find the same pairs.
// Counters: nanoseconds a call of each, grid_over_rows (above 1 the rows win) and
// adaptive_grid_share (the share of calls the default sent to the grid: on this dense field, where
// the moved ones differ from call to call, the rows win at every size and count, and it keeps to
// them). Goal: grid_over_rows at least 1.5 at 40 and 60 shapes.
void BM_BroadPhaseBattleField_SideBySide(benchmark::State& state) {
    const auto count = static_cast<uint32_t>(state.range(0));
    const auto moved = static_cast<uint32_t>(state.range(1));
    Engine::Random rng(count);
    std::vector<Prism> shapes;
    shapes.push_back(Prism::Rect({0, 0}, {30, 30}, {0, 1}, -1.0f, 0.0f));  // the floor
    for (uint32_t i = 1; i < count; ++i) {
        const Engine::PhysicsGeometry::Flat at{rng.Range(-10.0f, 10.0f), rng.Range(-10.0f, 10.0f)};
        if (i % 3 == 0) shapes.push_back(Prism::Rect(at, {rng.Range(0.5f, 2.0f), 0.5f}, {rng.Range(-1.0f, 1.0f), 1.0f}, 0, 2));
        else shapes.push_back(Prism::Circle(at, rng.Range(0.2f, 1.0f), 0, 1));
    }
    Engine::KeptPairs rows;
    Engine::GridBroadPhase grid;
    Engine::AdaptiveBroadPhase adaptive;
    std::vector<uint64_t> rowPairs, gridPairs, adaptivePairs;
    rows.All(shapes, {}, {}, rowPairs);
    grid.FindPairs(shapes, gridPairs);
    adaptive.FindPairs(shapes, adaptivePairs);
    std::vector<uint32_t> changed;
    using Clock = std::chrono::steady_clock;
    Clock::duration rowTime{}, gridTime{};
    double gridCalls = 0;
    uint32_t turn = 0;
    for (auto _ : state) {
        changed.clear();
        for (uint32_t k = 0; k < moved && k + 1 < count; ++k) {
            // Seven apart, or the next one not taken where seven divides the field.
            uint32_t s = 1 + (turn * 3 + k * 7) % (count - 1);
            while (std::find(changed.begin(), changed.end(), s) != changed.end()) s = 1 + s % (count - 1);
            Prism& p = shapes[s];
            const float by = (turn & 1) ? 0.25f : -0.25f;
            p.centre.x += by;
            p.minX += by;
            p.maxX += by;
            changed.push_back(s);
        }
        ++turn;
        rowPairs.clear();
        gridPairs.clear();
        adaptivePairs.clear();
        const auto t0 = Clock::now();
        rows.Changed(shapes, {}, {}, changed, rowPairs);
        const auto t1 = Clock::now();
        grid.FindPairsChanged(shapes, {}, {}, changed, gridPairs);
        const auto t2 = Clock::now();
        // Untimed: it repeats the very tests one of the two just made, and the branch predictor
        // would have learnt them.
        adaptive.FindPairsChanged(shapes, {}, {}, changed, adaptivePairs);
        rowTime += t1 - t0;
        gridTime += t2 - t1;
        gridCalls += adaptive.gridAnswered() ? 1 : 0;
        if (rowPairs != gridPairs || adaptivePairs != rowPairs) {
            state.SkipWithError("the rows and the grid found different pairs");
            break;
        }
    }
    const double n = static_cast<double>(state.iterations());
    const auto ns = [n](Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count() / n; };
    state.counters["rows_ns"] = ns(rowTime);
    state.counters["grid_ns"] = ns(gridTime);
    state.counters["adaptive_grid_share"] = gridCalls / n;
    state.counters["grid_over_rows"] = ns(rowTime) > 0 ? ns(gridTime) / ns(rowTime) : 0;
    state.counters["pairs"] = static_cast<double>(rowPairs.size());
}
BENCHMARK(BM_BroadPhaseBattleField_SideBySide)
    ->ArgNames({"shapes", "moved"})
    ->Args({40, 3})
    ->Args({60, 3})
    ->Args({64, 3})
    ->Args({100, 3})
    ->Args({120, 3})
    ->Args({64, 12})
    ->Args({100, 12})
    ->Args({120, 12})
    ->Args({120, 30});

// The tests' determinism scene, 10,000 steps through the loop; its hash must be the tests' one.
void BM_PhysicsBouncingScene(benchmark::State& state) {
    uint64_t hash = 0;
    for (auto _ : state) {
        physics_scene::BouncingScene scene(physics_scene::kBouncingSceneSeed);
        for (int i = 0; i < physics_scene::kBouncingSceneSteps; ++i) scene.Step();
        hash = scene.Hash();
    }
    if (hash != physics_scene::kBouncingSceneHash) state.SkipWithError("the determinism scene's hash differs from the tests'");
    state.SetItemsProcessed(state.iterations() * physics_scene::kBouncingSceneSteps);
}
BENCHMARK(BM_PhysicsBouncingScene)->Unit(benchmark::kMillisecond);

}  // namespace
