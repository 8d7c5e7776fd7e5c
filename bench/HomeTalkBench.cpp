// One frame of a playing talk scene: the frame shown with its two faces blinking and one balloon
// out, frames at 1/60 s; beside the floor, the engine's frame over the same tree shown by hand
// (the frame under the show root, a balloon at its place) with no scene running. No goal: the
// ratio is kept to watch.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ui/UiKit.h"
#include "assets/assetsystem/AssetManager.h"
#include "engine/assets/AssetPackage.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "outgame/home/OutGameHomeAdventureManager.h"
#include "outgame/home/OutGameHomeTalkContent.h"
#include "SideBySide.h"

namespace {

using namespace Ovani::OutGame;

// The scene of the fixtures whose balloon is out from 2 s to 5 s after its in clip.
constexpr uint32_t kScene = 9004;
constexpr int kLeadFrames = 150;
constexpr int kMeasuredFrames = 60;

struct TalkWorld {
    Engine::World world;
    Engine::World::Scope scope{world};
    std::filesystem::path root;
    Engine::SceneObject* showRoot = nullptr;
    bool loaded = false;

    TalkWorld() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ovani-talkbench-XXXXXX").string();
        root = mkdtemp(pattern.data());
        world.Get<Engine::ApplicationState>().SetRoot(root);
        loop().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(1.0 / 60.0));
        world.Get<Engine::ScreenState>().SetResolution(1080, 1920);
        world.Get<Engine::AssetPackage>().SetPackagedCatalogue(std::filesystem::path(OVANI_FIXTURES_DIR) /
                                                               "client/packaged/catalog.json");
        RegisterHomeTalkContent(world);
        Engine::PresentationRandom::Current().InitState(49);
        auto* assets = Engine::SceneObject::Create("AssetManager")->AddComponent<Ovani::AssetSystem::AssetManager>();
        Until([&] { return assets->IsInitialized(); });
        Engine::SceneObject* canvas = Ovani::Ui::ScreenCanvas(world.Get<Engine::SceneManager>().GetActiveScene(), "Canvas");
        showRoot = Ovani::Ui::Node(canvas, "AdventureRoot");
        OutGameHomeAdventureManager::Init(showRoot, Engine::SceneObject::Create("HomeAdv3dLocator"));
        auto load = OutGameHomeAdventureManager::Instance()->LoadResource({kScene});
        Until([&] { return load.IsCompleted(); });
        loaded = OutGameHomeAdventureManager::Instance()->IsLoaded(kScene);
    }
    ~TalkWorld() {
        {
            Engine::World::Scope current(world);
            OutGameHomeAdventureManager::Destory();
        }
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    TalkWorld(const TalkWorld&) = delete;
    TalkWorld& operator=(const TalkWorld&) = delete;

    Engine::PlayerLoop& loop() { return world.Get<Engine::PlayerLoop>(); }
    template <class P>
    void Until(P done, int frames = 600) {
        for (int i = 0; i < frames && !done(); ++i) loop().Step();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop().Step();
    }
    // The world's own manager (the other world of the pair may be the current one).
    OutGameHomeAdventureManager& manager() {
        Engine::World::Scope current(world);
        return *OutGameHomeAdventureManager::Instance();
    }

    // The playing scene's tree, shown by hand and left without its tasks.
    void ShowByHand() {
        Engine::World::Scope current(world);
        manager().Play(kScene, false);
        Frames(kLeadFrames);
        OutGameHomeAdventureFrameView* frame = manager().currentFrame();
        if (!frame) return;
        Engine::SceneObject* copy = Engine::Instantiate(frame->sceneObject(), showRoot);
        manager().Stop();
        auto* view = copy->GetComponent<OutGameHomeAdventureFrameView>();
        view->FaceCanvasGroup()->set_alpha(1.0f);
        Engine::SceneObject* balloon = Engine::Instantiate("homeadventure/balloons/advb0001/advb0001",
                                                           view->BalloonLocators()[0].get());
        if (balloon) balloon->GetComponent<OutGameHomeAdventureBalloonView>()->canvasGroup->set_alpha(1.0f);
    }
};

void BM_HomeTalkSceneFrame_SideBySide(benchmark::State& state) {
    TalkWorld ours;
    TalkWorld floor;
    if (!ours.loaded || !floor.loaded) {
        state.SkipWithError("the talk scene did not load");
        return;
    }
    floor.ShowByHand();
    bench::SideBySide timing;
    size_t balloonsOut = 0;
    for (auto _ : state) {
        {
            Engine::World::Scope current(ours.world);
            ours.manager().Play(kScene, false);
        }
        ours.Frames(kLeadFrames);
        balloonsOut = ours.manager().activeBalloons().size();
        timing.Round([&] { ours.Frames(kMeasuredFrames); }, [&] { floor.Frames(kMeasuredFrames); });
    }
    // The floor's time over ours: 1 is as fast as the floor.
    timing.Report(state, "us_per_frame", kMeasuredFrames, 1e6, bench::SideBySide::Ratio::FloorOverOurs);
    state.counters["balloons_out"] = benchmark::Counter(static_cast<double>(balloonsOut));
}
BENCHMARK(BM_HomeTalkSceneFrame_SideBySide)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
