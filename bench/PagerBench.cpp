// The paged scroll rect's snap over 20 endless pages: one frame of the snap's ease, and the frame
// that ends it and lays the 20 pages out again. No goal; it shows what a pager costs a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/device/Screen.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "kit/widgets/OutGameUIPageScrollRect.h"

namespace {

using namespace Engine;

// The time reported per iteration is an average over easing frames and the frames that end a snap,
// with the call that starts each snap included; all the setup stays outside the timed loop.
void BM_PagerSnapFrame20Pages(benchmark::State& state) {
    World world;
    World::Scope scope(world);
    // Each step advances by a fixed 1/60 s however fast the loop really runs, so the snap's length
    // in frames doesn't depend on the machine.
    world.Get<PlayerLoop>().SetTimeSource(std::make_unique<FixedFrameTimeSource>(1.0 / 60.0));
    world.Get<ScreenState>().SetResolution(1080, 1920);
    Scene& scene = world.Get<SceneManager>().GetActiveScene();
    SceneObject* canvas = SceneObject::CreateUI(scene, "Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    SceneObject* node = canvas->CreateChild("Pager");
    // The same size as each page below, so one page fills the view.
    node->rectTransform()->set_sizeDelta({1000, 600});
    node->AddComponent<Image>();
    auto* pager = node->AddComponent<Ovani::OutGameUIPageScrollRect>();
    // With endless paging the loop can ask for the next page for any number of iterations, well
    // past the twentieth.
    pager->isInfiniteScroll = true;
    SceneObject* content = node->CreateChild("Content");
    content->rectTransform()->set_sizeDelta({0, 600});
    pager->content = content->rectTransform();
    for (int i = 0; i < 20; ++i) {
        SceneObject* page = canvas->CreateChild("Page" + std::to_string(i));
        page->rectTransform()->set_sizeDelta({1000, 600});
        page->AddComponent<Image>();
        pager->SetItem(page);
    }
    pager->InitPage(0);
    PlayerLoop& loop = world.Get<PlayerLoop>();
    int64_t frames = 0;
    for (auto _ : state) {
        // A new snap starts only once the last has ended, so no timed step is an idle frame.
        if (!pager->isScrollAnimating()) pager->NextList();
        loop.Step();
        ++frames;
    }
    benchmark::DoNotOptimize(pager->PageIndex());
    // One item is one frame, so items per second reads as frames per second.
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_PagerSnapFrame20Pages);

}  // namespace
