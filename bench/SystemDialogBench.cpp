// A system dialog per message, the way the dialog service hands them out (a ready copy from its
// cache, shown and taken down again), beside building a fresh dialog from its template for each
// message and destroying it after. ratio_ours_to_floor is the template path's time over ours
// (above 1: the cache is faster). The loop steps between iterations, outside the timings, so the
// cancelled openings end as they would in a frame.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/system/SystemUiTemplates.h"
#include "app/system/backkey/BackKeyActionManager.h"
#include "app/system/dialog/SystemDialogController.h"
#include "app/system/dialog/SystemDialogManager.h"
#include "assets/assetsystem/AssetManager.h"
#include "engine/assets/AssetPackage.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"

namespace {

using Clock = std::chrono::steady_clock;

struct DialogWorld {
    Engine::World world;
    Engine::World::Scope scope{world};
    std::filesystem::path root;
    Ovani::SystemDialogManager* dialogs = nullptr;

    DialogWorld() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ovani-dialogbench-XXXXXX").string();
        root = mkdtemp(pattern.data());
        world.Get<Engine::ApplicationState>().SetRoot(root);
        auto& loop = world.Get<Engine::PlayerLoop>();
        loop.SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(1.0 / 60.0));
        std::filesystem::create_directories(root / "aa");
        std::ofstream(root / "aa/b.bundle")
            << R"({"assets":{"one":{"type":"template","template":"system/dialog_onebutton"},)"
            << R"("two":{"type":"template","template":"system/dialog_twobutton"}}})";
        std::ofstream(root / "aa/catalog.json")
            << R"({"bundles":{"b":{"url":"b.bundle","size":1,"sha256":")" << std::string(64, '0') << R"("}},)"
            << R"("entries":[{"keys":["ui/system/systemdialog/system_dialog_onebutton.prefab"],"type":"template",)"
            << R"("bundle":"b","path":"one"},{"keys":["ui/system/systemdialog/system_dialog_twobutton.prefab"],)"
            << R"("type":"template","bundle":"b","path":"two"}]})";
        Ovani::SystemUiTemplates::Register(Engine::Templates::Current());
        world.Get<Engine::AssetPackage>().SetPackagedCatalogue(root / "aa/catalog.json");
        Engine::SceneObject::Create("Assets")->AddComponent<Ovani::AssetSystem::AssetManager>();
        // The back key is always there in the game; every open and close talks to it.
        Engine::SceneObject::Create("BackKey")->AddComponent<Ovani::BackKeyActionManager>();
        dialogs = Ovani::SystemUiTemplates::CreateSystemDialogManager(
            world.Get<Engine::SceneManager>().GetActiveScene());
        for (int i = 0; i < 30 && !dialogs->IsInitialized(); ++i) loop.Step();
    }
    ~DialogWorld() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

void BM_SystemDialogPerMessage_SideBySide(benchmark::State& state) {
    DialogWorld w;
    if (!w.dialogs->IsInitialized()) {
        state.SkipWithError("the dialog service did not come up");
        return;
    }
    auto& loop = w.world.Get<Engine::PlayerLoop>();
    Clock::duration oursTime{}, floorTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        auto* dialog = w.dialogs->CreateOkDialog("お知らせ", "通信エラーが発生しました", nullptr);
        w.dialogs->HideDialog(dialog, false).Forget();
        auto t1 = Clock::now();
        Engine::SceneObject* fresh = Engine::Instantiate(Ovani::SystemUiTemplates::OneButtonDialog);
        fresh->GetComponent<Ovani::SystemOneButtonDialogController>()->SetText("お知らせ", "通信エラーが発生しました");
        Engine::DestroyImmediate(fresh);
        auto t2 = Clock::now();
        oursTime += t1 - t0;
        floorTime += t2 - t1;
        loop.Step();
    }
    const double n = static_cast<double>(state.iterations());
    const double o = std::chrono::duration<double>(oursTime).count();
    const double f = std::chrono::duration<double>(floorTime).count();
    state.counters["ours_per_s"] = benchmark::Counter(o > 0 ? n / o : 0);
    state.counters["floor_per_s"] = benchmark::Counter(f > 0 ? n / f : 0);
    state.counters["ratio_ours_to_floor"] = benchmark::Counter(o > 0 ? f / o : 0);
    state.counters["dialogs_made"] = benchmark::Counter(static_cast<double>(w.dialogs->createdOneButtonCount()));
}
BENCHMARK(BM_SystemDialogPerMessage_SideBySide);

}  // namespace
