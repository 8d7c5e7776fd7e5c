// The UI's per-frame work on a 500-node canvas: the event system's hit test at one point and the
// canvas pass (scaler, layout groups), next to the floor: one linear walk over the same nodes'
// screen rectangles, which any hit test must at least do. Both run in every iteration; the
// counters give both rates and ratio_ours_to_floor (our time per frame over the floor's).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/device/Screen.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace {

using namespace Engine;

// 1 canvas, 20 vertical lists of 24 images each (+ the lists and the root): 501 nodes.
struct Fixture {
    World world;
    World::Scope scope{world};
    SceneObject* canvas = nullptr;
    std::vector<SceneObject*> nodes;
    Fixture() {
        world.Get<ScreenState>().SetResolution(1080, 1920);
        Scene& scene = world.Get<SceneManager>().GetActiveScene();
        canvas = SceneObject::CreateUI(scene, "Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        nodes.push_back(canvas);
        for (int l = 0; l < 20; ++l) {
            SceneObject* list = canvas->CreateChild("List");
            list->rectTransform()->set_anchoredPosition({-500.0f + 50.0f * l, 0});
            list->rectTransform()->set_sizeDelta({50, 1900});
            auto* v = list->AddComponent<VerticalLayoutGroup>();
            v->spacing = 2;
            nodes.push_back(list);
            for (int i = 0; i < 24; ++i) {
                SceneObject* item = list->CreateChild("Item");
                item->rectTransform()->set_sizeDelta({50, 70});
                item->AddComponent<Image>();
                nodes.push_back(item);
            }
        }
        Canvas::ForceUpdateCanvases();
        EventSystem::current();
    }
};

void BM_UiHitTestAndLayout500Nodes_SideBySide(benchmark::State& state) {
    Fixture f;
    using Clock = std::chrono::steady_clock;
    // The floor's input: every node's screen rectangle, flat.
    std::vector<Rect> rects;
    for (SceneObject* n : f.nodes) rects.push_back(RectTransformUtility::ScreenRect(*n->rectTransform(), nullptr));
    Clock::duration oursTime{}, floorTime{};
    float x = 0;
    size_t hits = 0, floorHits = 0;
    for (auto _ : state) {
        x = x > 1000 ? 0 : x + 37;
        const Vector2 point(x + 20, 960);
        auto t0 = Clock::now();
        Canvas::ForceUpdateCanvases();
        hits += EventSystem::current().RaycastAll(point).size();
        auto t1 = Clock::now();
        for (const Rect& r : rects) floorHits += r.Contains(point) ? 1 : 0;
        auto t2 = Clock::now();
        oursTime += t1 - t0;
        floorTime += t2 - t1;
    }
    benchmark::DoNotOptimize(hits);
    benchmark::DoNotOptimize(floorHits);
    const double frames = static_cast<double>(state.iterations());
    const double ours = std::chrono::duration<double>(oursTime).count();
    const double floor = std::chrono::duration<double>(floorTime).count();
    state.counters["ours_frames_per_s"] = benchmark::Counter(ours > 0 ? frames / ours : 0);
    state.counters["floor_frames_per_s"] = benchmark::Counter(floor > 0 ? frames / floor : 0);
    state.counters["ratio_ours_to_floor"] = benchmark::Counter(floor > 0 ? ours / floor : 0);
    state.counters["nodes"] = benchmark::Counter(static_cast<double>(f.nodes.size()));
}
BENCHMARK(BM_UiHitTestAndLayout500Nodes_SideBySide);

}  // namespace
