// One idle out-game frame: the five frames loaded, three modals parked and one modal shown whose
// 20 parts play their idle loops, frames at 1/60 s; beside the floor, the engine's idle frame over
// the same tree with the out-game's components switched off (its scene objects, canvases,
// graphics and clip players stay and go on playing). Goal: at most 1.5 times the floor, and no
// heap allocation per idle frame after warm-up beyond the engine's own (added_allocations). Beside it, without a goal: a modal's show and
// hide without animation, in microseconds. And the home frame's second visit (below).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/system/SystemUiTemplates.h"
#include "app/system/backkey/BackKeyActionManager.h"
#include "app/system/dialog/SystemDialogManager.h"
#include "app/system/loading/LoadingRootTemplate.h"
#include "app/system/loading/LoadingWindowManager.h"
#include "app/system/loading/SpriteAsset.h"
#include "app/system/touch/TouchEffectManager.h"
#include "app/ui/UiKit.h"
#include "assets/assetsystem/AssetManager.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/AssetTypes.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "kit/icons/charm/CharmIconFactory.h"
#include "kit/icons/deck/DeckIconFactory.h"
#include "data/user/UserDataManager.h"
#include "outgame/home/OutGameUIHomeFrameWindowPresenter.h"
#include "outgame/standin/OutGameStandInParts.h"
#include "outgame/standin/OutGameStandInScreens.h"
#include "outgame/window/OutGameScene.h"
#include "outgame/window/OutGameUIManager.h"
#include "outgame/window/OutGameUIModalWindow.h"
#include "outgame/window/OutGameUITransitionEvent.h"
#include "SideBySide.h"


namespace {

using namespace Ovani;
using namespace Ovani::OutGame;

constexpr int kShownParts = 20;
constexpr int kParkedModals = 3;

// The out-game over its services, as the out-game tests build it, with the windows of the goal.
struct OutGameWorld {
    Engine::World world;
    Engine::World::Scope scope{world};
    std::filesystem::path root;
    OutGameUIManager* manager = nullptr;
    std::vector<std::shared_ptr<OutGameUIBaseWindowPresenter>> modals;

    // beforeScene runs once the services are up, before the out-game scene is built (the home
    // benchmark signs the player up there).
    explicit OutGameWorld(const std::function<void()>& beforeScene = {}) {
        std::string pattern = (std::filesystem::temp_directory_path() / "ovani-outgamebench-XXXXXX").string();
        root = mkdtemp(pattern.data());
        world.Get<Engine::ApplicationState>().SetRoot(root);
        loop().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(1.0 / 60.0));
        world.Get<Engine::ScreenState>().SetResolution(1080, 1920);
        world.Get<Engine::AssetPackage>().SetPackagedCatalogue(std::filesystem::path(OVANI_FIXTURES_DIR) /
                                                               "client/packaged/catalog.json");
        SystemUiTemplates::Register(Engine::Templates::Current());
        RegisterSpriteAssets(world.Get<Engine::DataAssetFactories>());
        LoadingRootTemplate::Register(Engine::Templates::Current());
        TouchEffectTemplate::Register(Engine::Templates::Current());
        RegisterOutGameScene(world);
        ProvideOutGameStandIns(world);
        CharmIconFactory::RegisterTemplates(Engine::Templates::Current());
        DeckIconFactory::RegisterTemplates(Engine::Templates::Current());
        auto* assets = Engine::SceneObject::Create("AssetManager")->AddComponent<AssetSystem::AssetManager>();
        Until([&] { return assets->IsInitialized(); });
        auto* backKey = SystemUiTemplates::CreateBackKeyActionManager(scene());
        Until([&] { return backKey->IsInitialized(); });
        auto* dialogs = SystemUiTemplates::CreateSystemDialogManager(scene());
        Until([&] { return dialogs->IsInitialized(); });
        auto* loading = LoadingWindowManager::Create(Engine::SceneObject::Create("LoadingWindowManager"),
                                                     Engine::AssetReference("loading-root"));
        Until([&] { return loading->IsInitialized(); });
        if (beforeScene) beforeScene();
        {
            Engine::SceneManager::ActivationScope wake(world.Get<Engine::SceneManager>());
            BuildOutGameScene(scene());
        }
        Until([&] {
            manager = OutGameUIManager::Instance();
            return manager && manager->IsStarted();
        }, 2400);
        if (!manager || !manager->IsStarted()) return;
        // Three modals loaded, shown and parked again.
        for (int i = 0; i < kParkedModals; ++i) {
            auto parked = CreateStandInScreen("StartCheck");
            Run(parked->LoadWindow());
            Run(parked->Show(false));
            Run(static_cast<OutGameUIModalWindowPresenter&>(*parked).Hide(false, true));
            modals.push_back(parked);
        }
        // The shown one, its title and 19 more parts looping.
        auto shown = CreateStandInScreen("ModeSelect");
        Run(shown->LoadWindow());
        OutGameUIWindowView* view = static_cast<OutGameUIModalWindowPresenter&>(*shown).modalWindow()->view();
        for (int i = 1; view && i < kShownParts; ++i) {
            Engine::SceneObject* node =
                Ui::Label(view->sceneObject(), "Part" + std::to_string(i), "パーツ", Ui::Box({0, -400.0f + 20 * i}, {300, 40}),
                          Ui::Centred(24))
                    ->sceneObject();
            auto* clips = Ui::ClipPlayer(node, {Ui::Clip("Init", 0.0f), Ui::Clip("In", 0.2f), Ui::Clip("Normal", 0.0f),
                                                Ui::Clip("Loop", 1.0f, true)});
            auto* part = node->AddComponent<OutGameUITransitionEventAnimation>();
            part->animationComponent = Engine::Ref<Engine::Animation>(clips);
            part->initializeAnimationClipName = "Init";
            part->inAnimationClipName = "In";
            part->normalAnimationClipName = "Normal";
            part->loopAnimationClipName = "Loop";
            view->eventGroup->partsEventSettings.push_back(
                std::make_shared<OutGameUITransitionEventSetting>(part, true, 0.0f, 0.1f * i));
        }
        Run(shown->Show(true));
        modals.push_back(shown);
        Frames(180);  // every entrance done, every loop delay passed
    }
    ~OutGameWorld() {
        modals.clear();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    OutGameWorld(const OutGameWorld&) = delete;
    OutGameWorld& operator=(const OutGameWorld&) = delete;

    bool ready() const { return manager && manager->IsStarted() && modals.size() == kParkedModals + 1; }
    Engine::PlayerLoop& loop() { return world.Get<Engine::PlayerLoop>(); }
    Engine::Scene& scene() { return world.Get<Engine::SceneManager>().GetActiveScene(); }
    template <class P>
    bool Until(P done, int frames = 600) {
        for (int i = 0; i < frames && !done(); ++i) loop().Step();
        return done();
    }
    void Run(Engine::Task<void> task) { Until([&] { return task.IsCompleted(); }); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop().Step();
    }

    // The shown modal's parts whose clip player is playing.
    int LoopingParts() const {
        auto& modal = static_cast<OutGameUIModalWindowPresenter&>(*modals.back());
        OutGameUIWindowView* view = modal.modalWindow() ? modal.modalWindow()->view() : nullptr;
        if (!view) return 0;
        int playing = 0;
        for (auto* part : view->sceneObject()->GetComponentsInChildren<OutGameUITransitionEventAnimation>())
            if (part->animationComponent && part->animationComponent->isPlaying()) ++playing;
        return playing;
    }

    // The floor's tree: every out-game component switched off, the rest left as it is.
    void SwitchOffOutGame() {
        std::vector<Engine::SceneObject*> roots = scene().GetRootGameObjects();
        for (Engine::SceneObject* r : world.Get<Engine::SceneManager>().dontDestroyOnLoadScene().GetRootGameObjects())
            roots.push_back(r);
        for (Engine::SceneObject* r : roots) {
            for (Engine::Component* c : r->GetComponentsInChildren<Engine::Component>(true)) {
                const std::string type = typeid(*c).name();
                if (type.find("OutGame") != std::string::npos || type.find("StandIn") != std::string::npos) {
                    c->set_enabled(false);
                }
            }
        }
    }
};

void BM_OutGameIdleFrame_SideBySide(benchmark::State& state) {
    OutGameWorld ours;
    OutGameWorld floor;
    if (!ours.ready() || !floor.ready()) {
        state.SkipWithError("the out-game did not start with its windows");
        return;
    }
    floor.SwitchOffOutGame();
    constexpr int kFrames = 600;
    ours.Frames(kFrames);
    floor.Frames(kFrames);
    bench::SideBySide timing;
    for (auto _ : state) timing.Round([&] { ours.Frames(kFrames); }, [&] { floor.Frames(kFrames); });
    // The floor's time over ours: 1 is as fast as the floor, the goal is at least 1 / 1.5.
    timing.Report(state, "us_per_frame", kFrames, 1e6, bench::SideBySide::Ratio::FloorOverOurs);
    state.counters["allocations_per_frame"] = benchmark::Counter(timing.OursAllocationsPer(kFrames));
    state.counters["floor_allocations_per_frame"] = benchmark::Counter(timing.FloorAllocationsPer(kFrames));
    // What the out-game adds to the engine's own frame: the goal is 0.
    state.counters["added_allocations_per_frame"] =
        benchmark::Counter(timing.OursAllocationsPer(kFrames) - timing.FloorAllocationsPer(kFrames));
    state.counters["looping_parts"] = benchmark::Counter(static_cast<double>(ours.LoopingParts()));
}
BENCHMARK(BM_OutGameIdleFrame_SideBySide)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_OutGameModalShowHideWithoutAnimation(benchmark::State& state) {
    OutGameWorld w;
    if (!w.ready()) {
        state.SkipWithError("the out-game did not start with its windows");
        return;
    }
    auto& modal = static_cast<OutGameUIModalWindowPresenter&>(*w.modals.front());
    for (auto _ : state) {
        auto show = modal.Show(false);
        auto hide = modal.Hide(false, true);
        if (!show.IsCompleted() || !hide.IsCompleted()) w.Until([&] { return show.IsCompleted() && hide.IsCompleted(); });
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OutGameModalShowHideWithoutAnimation)->Iterations(200)->Unit(benchmark::kMicrosecond);

// A second visit of the Home tab (Card to Home) with five banners cached: the home frame's leave
// and will-show (the carousel rebuilt from its pool and picture cache, the special box button
// refreshed) beside the floor: the same five page views re-parented into the pager with their
// pictures and three badge texts set by hand. Goal: at most 3 times the floor, with no new page
// view and no picture load on the second visit (new_page_views, picture_loads: 0).
// Every scene object of the world's loaded scenes: a second visit must make none, pooled or not.
size_t SceneObjectCount(Engine::World& world) {
    auto& scenes = world.Get<Engine::SceneManager>();
    size_t count = 0;
    for (size_t s = 0; s < scenes.sceneCount(); ++s) {
        const Engine::Scene* scene = scenes.GetSceneAt(s);
        for (size_t r = 0; scene && r < scene->rootCount(); ++r) {
            if (Engine::SceneObject* root = scene->GetRoot(r)) root->Walk([&count](Engine::SceneObject&) { return ++count, true; });
        }
    }
    return count;
}

void BM_HomeSecondVisit_SideBySide(benchmark::State& state) {
    OutGameWorld w([] {
        auto& user = Utility::UserDataManager::Instance();
        user.SavedData().UserCode = 12345;
        std::vector<Master::HomeBanner> banners(5);
        for (uint32_t i = 0; i < banners.size(); ++i) {
            banners[i].Id = i;  // banner 0 and the fixture's pictures 1 to 3; 4 falls back to 0
            banners[i].Priority = 10 - i;
            banners[i].StartAt = 0;
            banners[i].EndAt = 0xFFFFFFFFu;
            banners[i].Description = "banner " + std::to_string(i);
        }
        user.SetBannerDailySchedule(banners, {});
        Utility::UserSpecialBox box;
        box.CurrentSpecialBoxId = 3;
        user.SetUserSpecialBox(box);
    });
    auto* home = w.manager ? dynamic_cast<OutGameUIHomeFrameWindowPresenter*>(w.manager->currentFramePresenter) : nullptr;
    OutGameUIHomeView* view = home ? home->homeView() : nullptr;
    if (!view || home->viewHomeBannerList().size() != 5) {
        state.SkipWithError("the home frame did not show its five banners");
        return;
    }
    // The floor's own copies of the pages, pictures and badges.
    OutGameUIPageScrollRect* pager = view->ScrollRect();
    std::vector<OutGameUIHomeViewBannerPartsView*> pages;
    std::vector<std::shared_ptr<Engine::Sprite>> pictures;
    for (const auto& rect : pager->pageRects()) {
        auto* page = rect->sceneObject()->GetComponent<OutGameUIHomeViewBannerPartsView>();
        pages.push_back(page);
        pictures.push_back(page->bannerImage->sprite());
    }
    Engine::Text* badges[] = {view->presentBadgeView->badgeCountText.get(), view->missionBadgeView->badgeCountText.get(),
                              view->currentKizunaCountText.get()};
    const int made = home->bannerPagesMade(), loads = home->bannerPictureLoads(), boxLoads = home->specialBoxPictureLoads();
    const size_t objectsBefore = SceneObjectCount(w.world);
    int unfinished = 0;
    bench::SideBySide timing;
    for (auto _ : state) {
        timing.Round(
            [&] {
                Engine::Task<void> hide = home->OnWillHideFrame();
                Engine::Task<void> show = home->OnWillShowFrame();
                if (!hide.IsCompleted() || !show.IsCompleted()) {
                    ++unfinished;
                    w.Run(show);
                }
            },
            [&] {
                pager->RemoveAll();
                for (size_t i = 0; i < pages.size(); ++i) {
                    pages[i]->sceneObject()->SetParent(view->stashNodeContent.get(), false);
                    pages[i]->bannerImage->set_sprite(pictures[i]);
                    pages[i]->disableBannerImage->set_sprite(pictures[i]);
                    pager->SetItem(pages[i]->sceneObject());
                }
                for (Engine::Text* text : badges) text->set_text("12");
            });
        // Back to the home frame's own pages for the next round.
        w.Run(home->InitializeHomeBanner());
    }
    // The floor's time over ours: the goal is at least 1 / 3.
    timing.Report(state, "us", 1, 1e6, bench::SideBySide::Ratio::FloorOverOurs);
    state.counters["new_page_views"] = benchmark::Counter(static_cast<double>(home->bannerPagesMade() - made));
    // Scene objects the rounds left behind (every scene of the world, counted after the last one):
    // the goal is 0.
    state.counters["new_scene_objects"] =
        benchmark::Counter(static_cast<double>(SceneObjectCount(w.world)) - static_cast<double>(objectsBefore));
    state.counters["picture_loads"] =
        benchmark::Counter(static_cast<double>(home->bannerPictureLoads() - loads + home->specialBoxPictureLoads() - boxLoads));
    // Visits that waited for a frame (a load): the goal is 0.
    state.counters["visits_waiting_a_frame"] = benchmark::Counter(static_cast<double>(unfinished));
}
BENCHMARK(BM_HomeSecondVisit_SideBySide)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
