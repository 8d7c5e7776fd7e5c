// Card icons in recycled list cells: re-targeting one icon between two usages of the sell list
// (level and rarity), beside the floor of moving the same part views between the same parents
// and setting their values by hand; and, without a goal, 500 gets with every template still
// loading, then the arrival that completes them.
#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <vector>

#include "AssetBenchWorld.h"
#include "kit/icons/card/CardIconFactory.h"

// Builds a fixture world with card icons and runs two benchmarks on it. IconWorld sets up the
// asset catalogue, the templates and the asset manager, then steps the frame loop until a
// condition holds; Cards starts the factory the same way. In the first benchmark both icon types
// must finish loading before anything is timed, because the timed lambdas step no frames. The
// second builds a new world in every iteration and times the gets together with the frames that
// complete them.
long long BenchHeapAllocations();  // PoolBench.cpp counts them for the whole binary

namespace {

using namespace Ovani;
using F = CardIconPartsTemplateFlag;

struct IconWorld {
    Engine::World world;
    // Declared after world, so it is in place before the constructor body calls Templates::Current
    // and SceneObject::Create, which are given no world.
    Engine::World::Scope scope{world};
    AssetSystem::AssetManager* manager = nullptr;

    IconWorld() {
        world.Get<Engine::PlayerLoop>().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(1.0 / 60.0));
        world.Get<Engine::AssetPackage>().SetPackagedCatalogue(std::filesystem::path(OVANI_FIXTURES_DIR) /
                                                               "icons/packaged/catalog.json");
        CardIconFactory::RegisterTemplates(Engine::Templates::Current());
        manager = Engine::SceneObject::Create("AssetManager")->AddComponent<AssetSystem::AssetManager>();
        Until([&] { return manager->IsInitialized(); });
    }
    // The body of a destructor runs before the members go, so the factory is destroyed while scope
    // and world still exist.
    ~IconWorld() { CardIconFactory::Destory(); }
    template <class P>
    bool Until(P done, int frames = 600) {
        for (int i = 0; i < frames && !done(); ++i) world.Get<Engine::PlayerLoop>().Step();
        return done();
    }
    CardIconFactory* Cards() {
        auto init = CardIconFactory::Init(CardIconFactory::DefaultCacheCapacity);
        Until([&] { return init.IsCompleted(); });
        return CardIconFactory::Instance();
    }
};

void BM_CardIconRetarget_SideBySide(benchmark::State& state) {
    IconWorld w;
    CardIconFactory* cards = w.Cards();
    if (!cards) {
        state.SkipWithError("the card icon factory did not start");
        return;
    }
    CardIconView* icon = cards->GetReusableCardIcon(CardIconType::OutGameCardSellListBase);
    // Visits both types once so their parts are loaded before timing. It ends on rarity, so the
    // first re-target of the warm-up, also to rarity, changes nothing.
    for (auto type : {CardIconType::OutGameCardSellListLevel, CardIconType::OutGameCardSellListRarity}) {
        cards->UpdateReusableCardIcon(icon, 9501, type);
        w.Until([&] { return icon->IsCompleteLoading(); });
    }
    // The floor: the same three part views, moved by hand between an inactive parking root and
    // the icon's locators, their values set.
    CardIconView* floorIcon = cards->GetCardIcon(CardIconType::OutGameCardSellListLevel, 9501);
    w.Until([&] { return floorIcon->IsCompleteLoading(); });
    // The same single-bit key names a part for DetachPart and its place in locators. The cast
    // gives null if the part is missing or of another type; all three are checked together below.
    auto* lv = dynamic_cast<CardIconLvView*>(floorIcon->DetachPart(SingleBit(ToMask(F::Param_Lv))));
    auto* bonus = dynamic_cast<CardIconBonusNumberView*>(floorIcon->DetachPart(SingleBit(ToMask(F::Param_BonusNumber))));
    // The level icon supplies two of the parts and this second icon the third, yet all three are
    // later placed on floorIcon's locators.
    CardIconView* rarityOwner = cards->GetCardIcon(CardIconType::OutGameCardSellListRarity, 9501);
    w.Until([&] { return rarityOwner->IsCompleteLoading(); });
    auto* rarity = dynamic_cast<CardIconRarityView*>(rarityOwner->DetachPart(SingleBit(ToMask(F::Param_Rarity))));
    // Parked as the pools park: under an inactive root.
    Engine::SceneObject* parkRoot = Engine::SceneObject::Create("Park");
    parkRoot->SetActive(false);
    Engine::Transform* park = parkRoot->transform();
    Engine::Transform* lvAt = floorIcon->locators[SingleBit(ToMask(F::Param_Lv))].get();
    Engine::Transform* bonusAt = floorIcon->locators[SingleBit(ToMask(F::Param_BonusNumber))].get();
    Engine::Transform* rarityAt = floorIcon->locators[SingleBit(ToMask(F::Param_Rarity))].get();
    if (!lv || !bonus || !rarity) {
        state.SkipWithError("the part views did not load");
        return;
    }

    // Both lambdas share this flag and flip it before each step. With an even kPerIteration it is
    // true again after every run, so a run starts with rarity and ends with level. An odd count
    // would break this: with 3, ours would go rarity, level, rarity, and its next run would begin
    // by repeating rarity.
    bool level = true;
    constexpr int kPerIteration = 1000;
    auto ours = [&] {
        for (int i = 0; i < kPerIteration; ++i) {
            level = !level;
            cards->UpdateReusableCardIcon(icon, 9501, level ? CardIconType::OutGameCardSellListLevel
                                                            : CardIconType::OutGameCardSellListRarity);
            if (level) {
                icon->LvViewSetLv(50, false);
            } else {
                icon->RarityViewSetRarity(5);
            }
        }
    };
    auto floor = [&] {
        for (int i = 0; i < kPerIteration; ++i) {
            level = !level;
            // Both branches move all three parts, so every step costs three SetParent calls. The
            // outgoing parts are reset and parked first, then the incoming ones are placed, made
            // visible and given their values.
            if (level) {
                rarity->Initialize();
                rarity->sceneObject()->transform()->SetParent(park, false);
                lv->sceneObject()->transform()->SetParent(lvAt, false);
                bonus->sceneObject()->transform()->SetParent(bonusAt, false);
                lv->SetVisible(true);
                lv->SetLv(50, false);
                bonus->SetBonusNumber(0);
            } else {
                lv->Initialize();
                bonus->Initialize();
                lv->sceneObject()->transform()->SetParent(park, false);
                bonus->sceneObject()->transform()->SetParent(park, false);
                rarity->sceneObject()->transform()->SetParent(rarityAt, false);
                rarity->SetVisible(true);
                rarity->SetRarity(5);
            }
        }
    };
    // Four rounds make 4,000 steps of each side, so first-use costs are paid before the
    // measurement.
    for (int i = 0; i < 4; ++i) {
        ours();
        floor();
    }
    asset_bench::SideBySide(state, kPerIteration, ours, floor);
    // Ours alone, after the warm-up: the goal is none.
    const long long before = BenchHeapAllocations();
    // One run is 500 switches to each type, so the counter is their average: a single allocation
    // in the whole run shows as 0.001.
    ours();
    state.counters["allocations_per_retarget"] =
        benchmark::Counter(static_cast<double>(BenchHeapAllocations() - before) / kPerIteration);
    // Read afresh, since storing the counter above may itself allocate and must not be charged to
    // the floor.
    const long long beforeFloor = BenchHeapAllocations();
    floor();
    state.counters["floor_allocations_per_move"] =
        benchmark::Counter(static_cast<double>(BenchHeapAllocations() - beforeFloor) / kPerIteration);
}
BENCHMARK(BM_CardIconRetarget_SideBySide)->Iterations(10);

void BM_CardIconGetsWhileTemplatesLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that both building and destroying the world can fall inside paused
        // timing. The old world is gone before the next iteration makes its own.
        auto w = std::make_unique<IconWorld>();
        CardIconFactory* cards = w->Cards();
        state.ResumeTiming();
        std::vector<CardIconView*> icons;
        icons.reserve(500);
        for (int i = 0; i < 500; ++i) icons.push_back(cards->GetCardIcon(CardIconType::OutGameCardSellListLevel, 9501));
        // This wait belongs to the timed part: it steps frames until no icon is waiting for its
        // templates.
        w->Until([&] { return cards->waitingCount() == 0; });
        benchmark::DoNotOptimize(icons.data());
        state.PauseTiming();
        // The pointers in icons outlive the world here; they are not followed again, and the
        // vector does not own them.
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CardIconGetsWhileTemplatesLoad)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
