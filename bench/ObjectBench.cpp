// One loop frame over 1,000 active components on 100 objects (Start already done), reported
// per component update, so that changes to the object passes can be compared.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/scene/Component.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/core/World.h"

namespace {

class Spinner : public Engine::Component {
public:
    void Update() override { transform()->Rotate(0.0f, 1.0f, 0.0f); }
    void LateUpdate() override { ++ticks; }
    long ticks = 0;
};

void BM_LoopFrame1000Components(benchmark::State& state) {
    Engine::World world;
    Engine::World::Scope scope(world);
    Engine::PlayerLoop& loop = world.Get<Engine::PlayerLoop>();
    loop.SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(1.0 / 60.0));
    constexpr int kObjects = 100;
    constexpr int kPerObject = 10;
    for (int i = 0; i < kObjects; ++i) {
        Engine::SceneObject* o = Engine::SceneObject::Create("Spinner");
        for (int j = 0; j < kPerObject; ++j) o->AddComponent<Spinner>();
    }
    loop.Step();  // the start pass
    for (auto _ : state) loop.Step();
    state.SetItemsProcessed(state.iterations() * kObjects * kPerObject);
}
BENCHMARK(BM_LoopFrame1000Components);

}  // namespace
