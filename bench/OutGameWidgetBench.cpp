// The out-game's common buttons when nobody touches them: one idle frame of a screen holding
// 1,000 of them (a modal list of rows of four, the header's and the footer's), beside the same
// tree with the buttons' components removed, in one run. ratio_ours_to_floor is the floor's time
// over ours; the goal is at most 1.5x (a ratio of at least 0.67), which needs idle buttons and
// their animators to leave the frame's update pass (they sleep until a pointer event or a write).
// allocations_per_frame counts heap allocations per idle frame after warm-up; the goal is zero.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/device/Screen.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Reactive.h"
#include "outgame/window/OutGameUIWidgetKit.h"

long long BenchHeapAllocations();

namespace {

using Clock = std::chrono::steady_clock;
using namespace Ovani;
using namespace Ovani::OutGame;

constexpr int kButtons = 1000;

struct ButtonScreen {
    Engine::World world;
    std::vector<OutGameUICommonButton*> buttons;

    explicit ButtonScreen(bool withButtons) {
        Engine::World::Scope scope(world);
        world.Get<Engine::ScreenState>().SetResolution(1080, 1920);
        world.Get<Engine::PlayerLoop>().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(1.0 / 60.0));
        Engine::Scene& scene = world.Get<Engine::SceneManager>().GetActiveScene();
        Engine::SceneObject* canvas = Ui::ScreenCanvas(scene, "OutGameUI");
        Engine::SceneObject* header = Ui::Node(canvas, "Header", Ui::Box({0, 880}, {1080, 160}));
        for (int i = 0; i < 10; ++i)
            buttons.push_back(Widgets::CommonButton(header, "HeaderButton", "", Ui::Box({-450.0f + 100.0f * i, 0}, {90, 90})));
        Engine::SceneObject* footer = Ui::Node(canvas, "Footer", Ui::Box({0, -880}, {1080, 160}));
        for (int i = 0; i < 6; ++i)
            buttons.push_back(Widgets::TabButton(footer, "Tab", "タブ", Ui::Box({-450.0f + 180.0f * i, 0}, {170, 120}), 10, 11));
        Engine::SceneObject* list = Ui::Node(canvas, "ModalList", Ui::Box({0, 0}, {1000, 1500}));
        list->AddComponent<Engine::VerticalLayoutGroup>()->set_spacing(4);
        while (static_cast<int>(buttons.size()) < kButtons) {
            Engine::SceneObject* row = Ui::Node(list, "Row", Ui::Box({0, 0}, {1000, 6}));
            Ui::Label(row, "Name", "カード", Ui::Box({-400, 0}, {200, 6}));
            for (int i = 0; i < 4 && static_cast<int>(buttons.size()) < kButtons; ++i)
                buttons.push_back(Widgets::TextButton(row, "RowButton", "OK", Ui::Box({-150.0f + 180.0f * i, 0}, {160, 6})));
        }
        Engine::EventSystem::current();
        Frames(3);  // every button started
        if (!withButtons) {
            for (OutGameUICommonButton* b : buttons) {
                Engine::SceneObject* node = b->sceneObject();
                Engine::DestroyImmediate(b);
                if (auto* a = node->GetComponent<Engine::Animator>()) Engine::DestroyImmediate(a);
                if (auto* t = node->GetComponent<Engine::ObservablePointerDownTrigger>()) Engine::DestroyImmediate(t);
                if (auto* t = node->GetComponent<Engine::ObservablePointerUpTrigger>()) Engine::DestroyImmediate(t);
                if (auto* t = node->GetComponent<Engine::ObservablePointerClickTrigger>()) Engine::DestroyImmediate(t);
            }
            buttons.clear();
        }
        Frames(60);  // warm-up
    }
    void Frames(int n) { world.Get<Engine::PlayerLoop>().Run(n); }
    void Frame() {
        Engine::World::Scope scope(world);
        Frames(1);
    }
};

void BM_IdleFrameWith1000CommonButtons_SideBySide(benchmark::State& state) {
    ButtonScreen ours(true), floor(false);
    Clock::duration oursTime{}, floorTime{};
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = BenchHeapAllocations();
        const auto t0 = Clock::now();
        ours.Frame();
        const auto t1 = Clock::now();
        allocations += BenchHeapAllocations() - before;
        floor.Frame();
        const auto t2 = Clock::now();
        oursTime += t1 - t0;
        floorTime += t2 - t1;
    }
    const double o = std::chrono::duration<double>(oursTime).count();
    const double f = std::chrono::duration<double>(floorTime).count();
    const double frames = static_cast<double>(state.iterations());
    state.counters["ours_frames_per_s"] = benchmark::Counter(o > 0 ? frames / o : 0);
    state.counters["floor_frames_per_s"] = benchmark::Counter(f > 0 ? frames / f : 0);
    state.counters["ratio_ours_to_floor"] = benchmark::Counter(o > 0 ? f / o : 0);
    state.counters["allocations_per_frame"] = benchmark::Counter(frames > 0 ? static_cast<double>(allocations) / frames : 0);
}
BENCHMARK(BM_IdleFrameWith1000CommonButtons_SideBySide)->Unit(benchmark::kMicrosecond);

}  // namespace
