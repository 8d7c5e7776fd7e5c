// The UI's per-frame work on a 500-node canvas next to the floor: one linear walk over the same
// nodes' screen rectangles, which any hit test must at least do. Both run in every iteration; the
// counters give both rates and ratio_ours_to_floor (our time per frame over the floor's).
//   IdleFrame       the frame's UI work (event system, canvas pass) when nothing changed and no
//                   pointer is down: goal at most 3x the floor
//   LeafTextFrame   the same with one label's text changed in the frame: goal at most 10x
//   WholeRebuild    every canvas laid out whole, as each frame did before the pass tracked
//                   changes (for comparison; no goal)
//   HitTest         one hit test at a point, what a pointer event costs (no goal)
//   FindByName      the UI driver's search by name for the last node, beside a scan over the
//                   nodes' names in a flat list (no goal)
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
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
#include "engine/ui/UiDriver.h"

namespace {

using namespace Engine;
using Clock = std::chrono::steady_clock;

// 1 canvas, 20 vertical lists of a label and 23 images each (+ the lists and the root): 501 nodes.
struct Fixture {
    World world;
    World::Scope scope{world};
    SceneObject* canvas = nullptr;
    std::vector<SceneObject*> nodes;
    std::vector<Text*> labels;
    std::vector<Rect> rects;  // the floor's input: every node's screen rectangle, flat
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
            list->AddComponent<VerticalLayoutGroup>()->set_spacing(2);
            nodes.push_back(list);
            for (int i = 0; i < 24; ++i) {
                SceneObject* item = list->CreateChild("Item");
                item->rectTransform()->set_sizeDelta({50, 70});
                if (i == 0) {
                    labels.push_back(item->AddComponent<Text>());
                    labels.back()->set_text("0");
                } else {
                    item->AddComponent<Image>();
                }
                nodes.push_back(item);
            }
        }
        EventSystem::current();
        Canvas::ForceUpdateCanvases();
        for (SceneObject* n : nodes) rects.push_back(RectTransformUtility::ScreenRect(*n->rectTransform(), nullptr));
    }
};

// Runs `ours` and `floor` in every iteration and reports both.
template <class Ours, class Floor>
void SideBySide(benchmark::State& state, Fixture& f, Ours&& ours, Floor&& floor) {
    Clock::duration oursTime{}, floorTime{};
    float x = 0;
    size_t floorHits = 0, n = 0;
    for (auto _ : state) {
        x = x > 1000 ? 0 : x + 37;
        const Vector2 point(x + 20, 960);
        const auto t0 = Clock::now();
        ours(point, n++);
        const auto t1 = Clock::now();
        floorHits += floor(point);
        const auto t2 = Clock::now();
        oursTime += t1 - t0;
        floorTime += t2 - t1;
    }
    benchmark::DoNotOptimize(floorHits);
    const double frames = static_cast<double>(state.iterations());
    const double o = std::chrono::duration<double>(oursTime).count();
    const double fl = std::chrono::duration<double>(floorTime).count();
    state.counters["ours_frames_per_s"] = benchmark::Counter(o > 0 ? frames / o : 0);
    state.counters["floor_frames_per_s"] = benchmark::Counter(fl > 0 ? frames / fl : 0);
    state.counters["ratio_ours_to_floor"] = benchmark::Counter(fl > 0 ? o / fl : 0);
    state.counters["nodes"] = benchmark::Counter(static_cast<double>(f.nodes.size()));
}

// The floor of the UI's frame work: one linear walk over the nodes' screen rectangles.
template <class Ours>
void SideBySide(benchmark::State& state, Fixture& f, Ours&& ours) {
    SideBySide(state, f, std::forward<Ours>(ours), [&f](Vector2 point) {
        size_t hits = 0;
        for (const Rect& r : f.rects) hits += r.Contains(point) ? 1 : 0;
        return hits;
    });
}

// What the loop runs for the UI in a frame: the event system in the input phase, the canvas pass
// after LateUpdate.
void UiFrame() {
    EventSystem::current().Process();
    Canvas::ForceUpdateCanvases();
}

void BM_UiIdleFrame500Nodes_SideBySide(benchmark::State& state) {
    Fixture f;
    SideBySide(state, f, [](Vector2, size_t) { UiFrame(); });
}
BENCHMARK(BM_UiIdleFrame500Nodes_SideBySide);

void BM_UiLeafTextFrame500Nodes_SideBySide(benchmark::State& state) {
    Fixture f;
    const std::string texts[2] = {"12", "345"};
    SideBySide(state, f, [&](Vector2, size_t n) {
        f.labels[n % f.labels.size()]->set_text(texts[(n / f.labels.size()) % 2]);
        UiFrame();
    });
}
BENCHMARK(BM_UiLeafTextFrame500Nodes_SideBySide);

void BM_UiWholeRebuild500Nodes_SideBySide(benchmark::State& state) {
    Fixture f;
    SideBySide(state, f, [](Vector2, size_t) { Canvas::ForceRebuildAllCanvases(); });
}
BENCHMARK(BM_UiWholeRebuild500Nodes_SideBySide);

void BM_UiHitTest500Nodes_SideBySide(benchmark::State& state) {
    Fixture f;
    size_t hits = 0;
    SideBySide(state, f, [&](Vector2 point, size_t) { hits += EventSystem::current().RaycastAll(point).size(); });
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_UiHitTest500Nodes_SideBySide);

// The UI driver's search by name for a node it has to walk the whole tree for (the last one, as
// the scripted player looks for a screen's button), beside the floor: a scan over the same
// nodes' names in a flat list, which any search by name must at least do.
void BM_UiFindByName500Nodes_SideBySide(benchmark::State& state) {
    Fixture f;
    f.nodes.back()->set_name("Last");
    std::vector<std::string> names;
    for (SceneObject* n : f.nodes) names.push_back(n->name());
    UiDriver ui(f.world);
    size_t found = 0;
    SideBySide(
        state, f, [&](Vector2, size_t) { found += ui.FindByName("Last") != nullptr ? 1 : 0; },
        [&names](Vector2) {
            for (size_t i = 0; i < names.size(); ++i) {
                if (names[i] == "Last") return i;
            }
            return size_t{0};
        });
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_UiFindByName500Nodes_SideBySide);

}  // namespace
