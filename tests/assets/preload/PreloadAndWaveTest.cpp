/*
 * Plays whole battles against an ObjectPoolManager and checks that every load is paid back by a
 * release. FakeBattle and FakeWave stand for the callers: they start the loads, pass callbacks and
 * tear down, while the fixture steps frames until the tasks end. The main evidence is a snapshot
 * of reference counts by asset key, compared with an expected map that is built from the one
 * before it by naming just the changes. Other tests cover failed loads, waiting for the tables,
 * overlapping calls and the order in which pooled instances are made. Tables must be loaded before
 * skills or waves can go ahead.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "../AssetFixture.h"
#include "assets/objectpool/ObjectPoolManager.h"
#include "assets/ports/WaveSource.h"
#include "assets/preload/PreloadRecords.h"
#include "assets/preload/WaveItem.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace {

using namespace Framework::Utility::ObjectPool;
using Counts = std::map<std::string, int>;
using Ovani::BallSkillID;
using Ovani::EnemySkillID;
using Ovani::ObjectID;
using Ovani::PlayerID;
using Ovani::PlayerSkillID;

ObjectID O(int v) { return static_cast<ObjectID>(v); }

// A wave with fixed lists. The getters return spans over its own vectors, so the wave has to live
// as long as anyone reads them; the tests hand it over as a shared_ptr.
class FakeWave : public Ovani::IWaveItem {
public:
    FakeWave(std::vector<int> enemies, std::vector<int> obstacles, std::vector<int> placements, std::vector<int> skills)
        : enemies_(Ids<ObjectID>(enemies)), obstacles_(Ids<ObjectID>(obstacles)), placements_(Ids<ObjectID>(placements)),
          skills_(Ids<EnemySkillID>(skills)) {}
    std::span<const ObjectID> GetEnemyObjectIDList() const override { return enemies_; }
    std::span<const ObjectID> GetEnemyObstacleObjectIDList() const override { return obstacles_; }
    std::span<const ObjectID> GetPlacementObjectIDList() const override { return placements_; }
    std::span<const EnemySkillID> GetEnemySkillIDList() const override {
        // Fails in the middle of a wave load, when the skills are asked for, not when the wave is
        // handed over.
        if (throwOnSkills) throw std::runtime_error("wave record is corrupt");
        return skills_;
    }
    bool throwOnSkills = false;

private:
    template <class Id>
    static std::vector<Id> Ids(const std::vector<int>& v) {
        std::vector<Id> out;
        for (int i : v) out.push_back(static_cast<Id>(i));
        return out;
    }
    std::vector<ObjectID> enemies_, obstacles_, placements_;
    std::vector<EnemySkillID> skills_;
};

// The battle side as it calls the pools: the scene root's start-up, skills and players, the
// director's waves and the teardown.
class FakeBattle {
public:
    // Keeps a reference, so the pools must outlive the battle.
    explicit FakeBattle(ObjectPoolManager& pools) : pools_(pools) {}

    // Counts steps in total and finished ones in done. With the start-up load both reach 3; when
    // that content is already there, both reach 2. The lists are taken by value so that they live
    // in the coroutine across its waits.
    Engine::Task<void> SceneRoot(std::vector<PlayerSkillID> skills, std::vector<BallSkillID> balls,
                                 std::vector<PlayerID> players) {
        total = 2;
        if (!pools_.IsLoadedAllStartupObjects()) {
            ++total;
            co_await pools_.LoadAllStartupObjects(false);
            ++done;
        }
        auto loaded = [this] { ++done; };
        // Both loads are started before either is awaited, so they overlap;
        // LoadsOfOneStepRunTogether measures this in frames.
        auto a = pools_.LoadSkills(std::move(skills), std::move(balls), loaded);
        auto b = pools_.LoadPlayers(std::move(players), loaded);
        co_await Engine::WhenAll(a, b);
    }
    Engine::Task<void> FirstWave(uint32_t id, std::shared_ptr<Ovani::IWaveItem> item) {
        // Builds a vector of one element, O(10), from a count and a value; it is not a list of 1
        // and 10.
        std::optional<std::vector<ObjectID>> resident(std::in_place, 1, O(10));  // Enemy_Base
        co_await pools_.LoadWave(id, std::move(item), true, std::move(resident), [this] { isWaveLoaded = true; });
    }
    // Returns while the load is still running, so callers watch isWaveLoaded. The callback
    // captures this, and the battle must therefore stay alive until the load has ended.
    void NextWave(uint32_t id, std::shared_ptr<Ovani::IWaveItem> item) {
        isWaveLoaded = false;
        pools_.LoadWave(id, std::move(item), true, std::nullopt, [this] {
                  isWaveLoaded = true;
                  // Releases the oldest wave, and does so after the new one is in. Assets that
                  // both waves use then never drop to zero in between and need no second load.
                  pools_.UnloadWaveFIFO();
              })
            .Forget("wave change");
    }
    // Gives back waves and players. Start-up content, skills and balls stay loaded for the next
    // battle.
    void Teardown() {
        pools_.UnloadAllWaves();
        pools_.UnloadPlayers(PoolType::Temporary);
        pools_.DestroyTemporaryInstances();
    }

    int done = 0, total = 0;
    bool isWaveLoaded = false;

private:
    ObjectPoolManager& pools_;
};

// Gives each test its own pools, with all table references set but nothing loaded yet. A test
// picks its own start-up load, which lets some of them run without tables.
class PreloadTest : public asset_test::AssetTest {
protected:
    void SetUp() override {
        package().SetPackagedCatalogue(std::filesystem::path(OVANI_FIXTURES_DIR) / "services/packaged/catalog.json");
        Ovani::RegisterPoolTables(world_.Get<Engine::DataAssetFactories>());
        // Makes a bare object with no poolable component. That is enough for counting handles; the
        // test that makes instances registers a template of its own under this name.
        Engine::Templates::Current().Register("fixture/pooled", [](Engine::Scene& scene) {
            return scene.CreateObject("pooled");
        });
        StartManager();
        auto* host = Engine::SceneObject::Create("Pools");
        pools_ = host->AddComponent<ObjectPoolManager>();
        pools_->PermanentObjectRoot = host->CreateChild("Permanent");
        pools_->TemporaryObjectRoot = host->CreateChild("Temporary");
        // These eight keys are the ones in kTables. A table added here has to be added there too,
        // or the snapshot comparisons fail.
        pools_->refObjectTable = Engine::AssetReference("tbl-object");
        pools_->refEffectTable = Engine::AssetReference("tbl-effect");
        pools_->refPlayerSkillTable = Engine::AssetReference("tbl-playerskill");
        pools_->refBallSkillTable = Engine::AssetReference("tbl-ballskill");
        pools_->refEnemyExtraDataTable = Engine::AssetReference("tbl-enemyextra");
        pools_->refEnemySkillDataTable = Engine::AssetReference("tbl-enemyskill");
        pools_->refPreloadObjectTable = Engine::AssetReference("tbl-preload");
        pools_->refPlayerObjectTable = Engine::AssetReference("tbl-player");
    }

    // Steps frames until the task ends and requires success, so tests that expect a failure do
    // their own stepping. A failed ASSERT leaves this function but not the calling test, which
    // then goes on.
    template <class T>
    void Run(Engine::Task<T> task) {
        ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); })) << "still running";
        ASSERT_TRUE(task.IsCompletedSuccessfully());
    }
    // Every counted handle of the pools, by key; each count must also be what the records hold.
    Counts Snapshot() {
        // Scene object and table handles go into one map. The check against the records runs here,
        // so each comparison of snapshots also tests that the two sets of books agree.
        Counts c;
        for (const auto& [key, h] : pools_->GetLoadedSceneObjectHandles()) c[std::string(key)] = h->GetReferenceCounter();
        for (const auto& [key, h] : pools_->GetLoadedTableHandles()) c[std::string(key)] = h->GetReferenceCounter();
        for (const auto& [key, n] : c) {
            EXPECT_EQ(pools_->preloadRecords().CountOf(key), n) << key << ": records and pool counts differ";
        }
        return c;
    }
    // Changes are new counts, not differences: {"eff-3", 1} on a base of 2 gives 1. Zero removes
    // the key, because the snapshots have no entry for an asset that was released.
    static Counts With(Counts base, const Counts& changes) {
        for (const auto& [k, v] : changes) {
            if (v == 0) {
                base.erase(k);
            } else {
                base[k] = v;
            }
        }
        return base;
    }

    const Counts kTables{{"tbl-object", 1},      {"tbl-effect", 1},    {"tbl-playerskill", 1}, {"tbl-ballskill", 1},
                         {"tbl-enemyextra", 1}, {"tbl-enemyskill", 1}, {"tbl-preload", 1},     {"tbl-player", 1}};
    ObjectPoolManager* pools_ = nullptr;
};

// Follows the counts through set-up, two waves, teardown, a second battle and a reset. Each
// expected map builds on an earlier one, so a wrong number early on shows up in the later
// comparisons too.
TEST_F(PreloadTest, TwoBattlesLoadAndReleaseExactlyWhatTheyNeed) {
    Engine::LogCapture log;
    FakeBattle battle(*pools_);
    auto fullWave1 = std::make_shared<FakeWave>(std::vector<int>{10, 11}, std::vector<int>{13}, std::vector<int>{14},
                                                std::vector<int>{100});
    // Enemy 11 and placement 14 are in both waves, to show that shared assets survive the change
    // of wave.
    auto wave2 = std::make_shared<FakeWave>(std::vector<int>{11, 12}, std::vector<int>{}, std::vector<int>{14},
                                            std::vector<int>{});

    // Start-up content, skills 5 and UnionVorch, the Normal ball (which triggers skill 6), and
    // players 1, 2, 1 again, 3 (no object) and 9 (not in the table).
    Run(battle.SceneRoot({PlayerSkillID(5), PlayerSkillID(4)}, {BallSkillID(1)},
                         {PlayerID(1), PlayerID(2), PlayerID(1), PlayerID(3), PlayerID(9)}));
    EXPECT_EQ(battle.done, 3);
    EXPECT_EQ(battle.total, 3);
    EXPECT_TRUE(pools_->IsLoadedAllStartupObjects());
    EXPECT_TRUE(pools_->IsLoadedSelectedSkills());
    EXPECT_TRUE(pools_->IsPlayersLoaded);
    // The two bad players differ: player 3 is in the table without a usable object and is logged
    // as an error, while player 9 is not in the table and is passed over silently.
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "PlayerID.3に設定されたObjectIDが不正です"));
    EXPECT_FALSE(log.Contains("PlayerID.9"));
    const Counts afterSetup = With(kTables, {
        {"obj-item", 1}, {"obj-eventchar", 1}, {"eff-1", 2}, {"eff-2", 2},      // preload + skills 4 and 5
        {"obj-skill-bullet-b", 1}, {"bres-b", 1},                               // skill 5
        {"obj-skill-bullet", 2}, {"bres-a", 2}, {"obj-part-a", 2}, {"obj-part-b", 3},  // skills 4, 6, ball 1
        {"obj-ball", 1}, {"obj-player-m", 1}, {"obj-player-f", 1}});
    EXPECT_EQ(Snapshot(), afterSetup);
    // The invalid entry keeps its place between the two effects, so the list is longer than the
    // number of effects loaded.
    EXPECT_EQ(pools_->loadedPreloadEffectIDs, (std::vector<Ovani::EffectID>{Ovani::EffectID(1), Ovani::EffectID::Invalid,
                                                                             Ovani::EffectID(2)}));
    // Five ids were asked for and two objects are kept: the repeated player 1 adds nothing, nor do
    // players 3 and 9. This is why obj-player-m is counted once.
    EXPECT_EQ(pools_->loadedPlayerObjectIDs, (std::vector<ObjectID>{O(18), O(19)}));

    // Wave 1 with Enemy_Base resident: its extra data is counted with the resident list.
    Run(battle.FirstWave(101, fullWave1));
    EXPECT_TRUE(battle.isWaveLoaded);
    const Counts afterWave1 = With(afterSetup, {
        {"obj-enemy-base", 1}, {"obj-enemy-a", 1}, {"obj-obstacle", 1}, {"obj-placement", 1},
        {"obj-extra-bullet", 2}, {"bres-b", 2}, {"obj-part-b", 4}, {"eff-3", 2}, {"obj-enemyskill", 1}});
    EXPECT_EQ(Snapshot(), afterWave1);

    // Wave 2 loads while wave 1 is played; wave 1 goes once wave 2 is in.
    battle.NextWave(102, wave2);
    // Checked before any frame is stepped: NextWave has just started the load, and the wave being
    // played must still be there.
    EXPECT_FALSE(pools_->IsLoadedWave(102));
    EXPECT_TRUE(pools_->IsLoadedWave(101));
    ASSERT_TRUE(StepUntil([&] { return battle.isWaveLoaded; }));
    EXPECT_FALSE(pools_->IsLoadedWave(101));
    EXPECT_TRUE(pools_->IsLoadedWave(102));
    // Enemy 11 and placement 14 keep their count of 1, now held by wave 2 alone. Enemy 10, the
    // obstacle and the enemy skill were wave 1's own and go to zero, and enemy 12 arrives as
    // obj-enemy-b.
    const Counts afterWave2 = With(afterWave1, {
        {"obj-enemy-base", 0}, {"obj-obstacle", 0}, {"obj-enemyskill", 0}, {"obj-enemy-b", 1},
        {"obj-extra-bullet", 2}, {"eff-3", 1}});
    EXPECT_EQ(Snapshot(), afterWave2);

    battle.Teardown();
    // Wave 2 was loaded without a resident list, yet the data from wave 1's list must not outlast
    // the waves.
    EXPECT_TRUE(pools_->loadedResidentEnemyExtraDataIDs.empty());
    // Based on the set-up counts, not on those of wave 2: all that the waves added must be gone,
    // including second references such as the one on bres-b.
    const Counts afterTeardown = With(afterSetup, {{"obj-player-m", 0}, {"obj-player-f", 0}});
    EXPECT_EQ(Snapshot(), afterTeardown) << "the permanent content stays; players and waves are gone";

    // The second battle: no start-up load; skill 5 and the Normal ball are dropped, ball 2 added.
    FakeBattle second(*pools_);
    Run(second.SceneRoot({PlayerSkillID(4)}, {BallSkillID(2)}, {PlayerID(2)}));
    EXPECT_EQ(second.total, 2);
    EXPECT_EQ(second.done, 2);
    // Skill 4 was chosen again and keeps its assets. For example, obj-skill-bullet falls from 2 to
    // 1: skill 4 still holds it, while skill 6's reference went with the Normal ball that triggers
    // it.
    const Counts afterSecond = With(kTables, {
        {"obj-item", 1}, {"obj-eventchar", 1}, {"eff-1", 2}, {"eff-2", 1},
        {"obj-skill-bullet", 1}, {"bres-a", 1}, {"obj-part-a", 1}, {"obj-part-b", 1},
        {"obj-ball-b", 1}, {"obj-player-f", 1}});
    EXPECT_EQ(Snapshot(), afterSecond);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0u) << "no release of something not loaded";

    // Unlike the teardown, a reset drops the permanent content and the tables as well.
    pools_->ResetAll();
    EXPECT_TRUE(pools_->GetLoadedSceneObjectHandles().empty());
    EXPECT_TRUE(pools_->GetLoadedTableHandles().empty());
    EXPECT_EQ(LiveOps(), 0u) << "no asset operation left";
    // The lists that a reset keeps no longer give anything back.
    pools_->UnloadPreloadObjects(PoolType::Permanent);
    pools_->UnloadAllWaves();
    EXPECT_EQ(LiveOps(), 0u);
}

// The start-up tables are all or nothing: one that fails makes the whole load fail.
TEST_F(PreloadTest, AMissingStartupTableIsAnErrorAndLeavesNothingLoaded) {
    Engine::LogCapture log;
    pools_->refEnemySkillDataTable = Engine::AssetReference("tbl-not-in-catalogue");
    auto task = pools_->LoadAllStartupObjects(false);
    // Stepped by hand, because Run would report the expected fault as a test failure.
    ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_FALSE(pools_->IsStartupTablesLoaded);
    EXPECT_TRUE(pools_->GetLoadedTableHandles().empty()) << "the seven that loaded are given back";
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "ObjectPool: Exception ["));

    pools_->refEnemySkillDataTable = Engine::AssetReference("");
    auto invalid = pools_->LoadStartupTables();
    ASSERT_TRUE(StepUntil([&] { return invalid.IsCompleted(); }));
    EXPECT_TRUE(invalid.IsFaulted());
    EXPECT_TRUE(log.Contains("ObjectPool: Invalid Inspector parameters"));
    EXPECT_EQ(LiveOps(), 0u);
}

// A wave that fails half-way must leave the counts, the resident data and the loading lock as they
// were before it.
TEST_F(PreloadTest, AFailedWaveGivesBackEverythingItTookAndFreesTheLock) {
    Run(pools_->LoadAllStartupObjects(true));
    const Counts before = Snapshot();
    // With true, eff-2 is absent; with false, as in the other tests, it is loaded as well.
    EXPECT_EQ(before, With(kTables, {{"obj-item", 1}, {"obj-eventchar", 1}, {"eff-1", 1}})) << "local group only";

    auto broken = std::make_shared<FakeWave>(std::vector<int>{10, 11}, std::vector<int>{}, std::vector<int>{14},
                                             std::vector<int>{100});
    broken->throwOnSkills = true;  // after the enemies' loads have started
    bool called = false;
    Engine::LogCapture log;
    auto task = pools_->LoadWave(7, broken, true, std::vector<ObjectID>{O(10)}, [&] { called = true; });
    ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
    EXPECT_TRUE(task.IsFaulted());
    Frames(5);  // loads that were in flight have ended
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(called);
    EXPECT_FALSE(pools_->IsLoadedWave(7));
    EXPECT_TRUE(pools_->loadedResidentEnemyExtraDataIDs.empty());
    // A lock left held here would keep the next wave from loading.
    EXPECT_FALSE(ObjectPoolManager::IsLocked(pools_->isLoadingWave));

    // The next wave goes ahead at once; the same wave again is skipped.
    auto fine = std::make_shared<FakeWave>(std::vector<int>{11}, std::vector<int>{}, std::vector<int>{}, std::vector<int>{});
    Run(pools_->LoadWave(8, fine, false, std::vector<ObjectID>{O(10)}, nullptr));
    EXPECT_TRUE(pools_->loadedResidentEnemyExtraDataIDs.empty()) << "no resident data outside extra-data loads";
    EXPECT_EQ(Snapshot(), With(before, {{"obj-enemy-a", 1}})) << "objects only: no extra data, no skills";
    int calls = 0;
    // Asking for a loaded wave again ends in success with a warning, but the callback is not run.
    // A caller that waits for the callback alone would wait for ever.
    Run(pools_->LoadWave(8, fine, false, std::nullopt, [&] { ++calls; }));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "既にロード済みのWave ID[8]です"));
    EXPECT_FALSE(ObjectPoolManager::IsLocked(pools_->isLoadingWave));
    // The first call releases wave 8. The second finds no wave and just logs a warning, leaving
    // the counts alone.
    pools_->UnloadWaveFIFO();
    pools_->UnloadWaveFIFO();
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "LoadされているWaveIDがありません"));
    EXPECT_EQ(Snapshot(), before);
}

// An enemy whose template does not come could never be made: its wave's load fails, naming it,
// and keeps nothing, rather than ending as if loaded.
TEST_F(PreloadTest, AWaveWhoseEnemyTemplateFailsIsAFailedLoad) {
    Run(pools_->LoadAllStartupObjects(true));
    const Counts before = Snapshot();
    package().SetFault("obj-enemy-a", Engine::AssetFault::Fail);
    // Enemy 10 can load and enemy 11 cannot, so the test also shows that the good half of a failed
    // wave is given back.
    auto wave = std::make_shared<FakeWave>(std::vector<int>{10, 11}, std::vector<int>{}, std::vector<int>{},
                                           std::vector<int>{});
    bool called = false;
    Engine::LogCapture log;
    auto task = pools_->LoadWave(9, wave, false, std::nullopt, [&] { called = true; });
    ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
    // Has to be an ASSERT: rethrowing below needs a real exception, and a null exception_ptr is
    // not allowed there.
    ASSERT_TRUE(task.IsFaulted());
    try {
        std::rethrow_exception(task.Exception());
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("wave 9's objects did not load: ObjectID 11"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(called);
    EXPECT_FALSE(pools_->IsLoadedWave(9));
    EXPECT_FALSE(ObjectPoolManager::IsLocked(pools_->isLoadingWave));
    // Lets loads that were still under way when the wave failed finish, so the snapshot does not
    // catch them half done.
    Frames(5);
    EXPECT_EQ(Snapshot(), before);
}

// Loads asked for before the tables exist wait for them. The three parts show the ways such a wait
// ends: by running out, by a reset, and by the tables arriving.
TEST_F(PreloadTest, WaitsForTheStartupTablesAndGivesUpAfterFiveMinutes) {
    Engine::LogCapture log;
    pools_->Initialize();
    bool called = false;
    auto skills = pools_->LoadSkills({PlayerSkillID(4)}, {}, [&] { called = true; });
    auto wave = pools_->LoadWave(1, nullptr, true, std::nullopt, nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "LoadSkills: まだStartUpTablesがロードされていません"));
    // 300 seconds at 60 frames each are 18000 frames; the extra 120 leave room for the tasks to
    // end after the limit.
    ASSERT_TRUE(StepUntil([&] { return skills.IsCompleted() && wave.IsCompleted(); }, 300 * 60 + 120));
    EXPECT_TRUE(skills.IsFaulted());
    EXPECT_TRUE(wave.IsFaulted());
    EXPECT_FALSE(called);
    EXPECT_EQ(pools_->skillsLoadCounter, 0) << "the counter was never raised";

    // A reset cancels the waits; nothing is left running or counted.
    pools_->Initialize();
    auto cancelled = pools_->LoadSkills({PlayerSkillID(4)}, {}, [&] { called = true; });
    Frames(2);
    pools_->ResetAll();
    // Five frames are far fewer than the time limit needs, so an end this soon must come from the
    // reset.
    ASSERT_TRUE(StepUntil([&] { return cancelled.IsCompleted(); }, 5));
    EXPECT_FALSE(cancelled.IsCompletedSuccessfully());
    EXPECT_FALSE(called);
    pools_->Initialize();

    // With the tables there, a wave without an item is decoded through the director.
    struct Director : Ovani::IWaveSource {
        std::vector<uint32_t> decoded;
        std::shared_ptr<Ovani::IWaveItem> WaveItem(uint32_t id) override {
            decoded.push_back(id);
            return std::make_shared<FakeWave>(std::vector<int>{12}, std::vector<int>{}, std::vector<int>{},
                                              std::vector<int>{});
        }
    };
    auto director = std::make_shared<Director>();
    Engine::World::Current().Provide<Ovani::IWaveSource>(director);
    // Refers into the director, which the shared_ptr above keeps alive to the end of the test.
    const std::vector<uint32_t>& decoded = director->decoded;
    // Started before the tables on purpose: it has to wait, then finish by itself once the next
    // line has loaded them.
    auto later = pools_->LoadSkills({PlayerSkillID(4)}, {}, [&] { called = true; });
    Run(pools_->LoadStartupTables());
    Run(later);
    EXPECT_TRUE(called);
    Run(pools_->LoadWave(3, nullptr, true, std::nullopt, nullptr));
    // One id means one decoding. The obj-enemy-b count that follows shows that the decoded wave,
    // with its enemy 12, was the one loaded.
    EXPECT_EQ(decoded, std::vector<uint32_t>{3});
    EXPECT_EQ(Snapshot().count("obj-enemy-b"), 1u);
}

// The second call starts while the first is pending. It must compare its lists with what the first
// one loaded, or shared content would be loaded twice or leaked.
TEST_F(PreloadTest, OverlappingSkillLoadsRunOneAfterTheOther) {
    Run(pools_->LoadStartupTables());
    std::vector<int> order;
    auto first = pools_->LoadSkills({PlayerSkillID(5)}, {BallSkillID(2)}, [&] { order.push_back(1); });
    auto second = pools_->LoadSkills({PlayerSkillID(4)}, {BallSkillID(2)}, [&] { order.push_back(2); });
    // Stays false while calls are pending, so nobody takes the first call's skills for the final
    // ones.
    EXPECT_FALSE(pools_->IsLoadedSelectedSkills());
    Run(first);
    Run(second);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(pools_->IsLoadedSelectedSkills());
    const Counts c = Snapshot();
    EXPECT_EQ(c.count("obj-skill-bullet-b"), 0u) << "the second call dropped what the first loaded";
    EXPECT_EQ(c.at("obj-ball-b"), 1) << "kept, not loaded twice";
    EXPECT_EQ(c.at("obj-skill-bullet"), 1);

    // The same lists again: nothing released, nothing loaded, the flags and the callback again.
    bool called = false;
    Run(pools_->LoadSkills({PlayerSkillID(4)}, {BallSkillID(2)}, [&] { called = true; }));
    EXPECT_TRUE(called);
    EXPECT_EQ(Snapshot(), c);
}

// Start-up may be asked for twice. The preload objects are then left as they are, but the tables
// count each request.
TEST_F(PreloadTest, PreloadIsLoadedOnceAndSharedIdsOnce) {
    Engine::LogCapture log;
    Run(pools_->LoadAllStartupObjects(false));
    const Counts first = Snapshot();
    EXPECT_EQ(first.at("obj-eventchar"), 1) << "listed by both groups, loaded by the local pass only";
    Run(pools_->LoadAllStartupObjects(false));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "LoadPreloadObjects: すでにロード済みです"));
    Counts again = first;
    for (auto& [key, n] : again) {
        // A prefix test: rfind from position 0 matches just at the start of the key. Table counts
        // go from 1 to 2 here.
        if (key.rfind("tbl-", 0) == 0) ++n;  // the tables gain a reference; the objects do not
    }
    EXPECT_EQ(Snapshot(), again);
    pools_->UnloadPreloadObjects(PoolType::Permanent);
    EXPECT_FALSE(pools_->IsPreloadObjectsLoaded);
    EXPECT_EQ(Snapshot().count("obj-item"), 0u);
    // No skill is loaded in this test, so the preload held the last reference to eff-2 and the
    // asset goes completely.
    EXPECT_EQ(Snapshot().count("eff-2"), 0u);
}

}  // namespace

namespace {

// Tells parallel from serial loading by counting frames.
TEST_F(PreloadTest, LoadsOfOneStepRunTogether) {
    Run(pools_->LoadAllStartupObjects(false));
    // Three slow assets in three different records: skills, a ball and a player.
    package().SetFault("obj-skill-bullet-b", Engine::AssetFault::Delay, 30);
    package().SetFault("obj-ball", Engine::AssetFault::Delay, 30);
    package().SetFault("obj-player-m", Engine::AssetFault::Delay, 30);
    FakeBattle battle(*pools_);
    auto task = battle.SceneRoot({PlayerSkillID(5)}, {BallSkillID(1)}, {PlayerID(1)});
    int frames = 0;
    // Counts the frames itself, as the number is what is tested; the bound of 200 keeps a stuck
    // load from hanging the run.
    while (!task.IsCompleted() && frames < 200) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_GE(frames, 30) << "the delays took effect";
    // Three delays of 30 frames one after the other would take at least 90, and two in a row 60,
    // so 45 rules out both.
    EXPECT_LT(frames, 45) << "about as long as the slowest asset, not the sum";
    EXPECT_EQ(battle.done, 2);
}

// A kind the pools can make ahead: the fixtures' templates carry no poolable component.
class PooledPart : public PoolableComponent {
public:
    bool DoUsePool() const override { return true; }
    void NotifyAllocated(bool) override {}
    void NotifyReleased() override {}
};

// The next wave loads while the battle goes on building objects of its own. However soon the
// wave's files come, its instances are made where the battle takes the wave up, after every
// object the battle built before that point: their creation order (and so their step and contact
// order) is the same whichever ends first.
TEST_F(PreloadTest, AWavesObjectsAreMadeWhereTheBattleTakesItUpHoweverSoonItsLoadEnds) {
    // Uses the name from SetUp again, this time with a PooledPart on the object, so that there is
    // something to make ahead and to take from the pool.
    Engine::Templates::Current().Register("fixture/pooled", [](Engine::Scene& scene) {
        Engine::SceneObject* o = scene.CreateObject("pooled");
        o->AddComponent<PooledPart>();
        return o;
    });
    const Engine::AssetReference enemyB("obj-enemy-b");
    // Both passes use the same pools. The teardown at the end of each matters: if wave 102 were
    // still loaded, its next load would be skipped, the callback would not run and the wait would
    // fail.
    for (const bool loadEndsFirst : {true, false}) {
        SCOPED_TRACE(loadEndsFirst ? "the load ends before the battle's shot is made" : "the shot is made first");
        FakeBattle battle(*pools_);
        Run(battle.SceneRoot({PlayerSkillID(4)}, {BallSkillID(2)}, {PlayerID(2)}));
        Run(battle.FirstWave(101, std::make_shared<FakeWave>(std::vector<int>{10, 11}, std::vector<int>{},
                                                             std::vector<int>{}, std::vector<int>{})));
        EXPECT_GT(pools_->WarmLoadedWave(101), 0);
        EXPECT_EQ(pools_->WarmLoadedWave(102), 0) << "not loaded: nothing to make";

        battle.NextWave(102, std::make_shared<FakeWave>(std::vector<int>{11, 12}, std::vector<int>{},
                                                        std::vector<int>{14}, std::vector<int>{}));
        Engine::Component* shot = nullptr;
        // Called exactly once per pass, on one side of the wait or the other.
        const auto fire = [&] { shot = Engine::SceneObject::Create("shot")->AddComponent<PooledPart>(); };
        if (!loadEndsFirst) fire();
        ASSERT_TRUE(StepUntil([&] { return battle.isWaveLoaded; }));
        if (loadEndsFirst) fire();
        // The wave is taken up here, after the shot in both passes. If instances were made as soon
        // as the files came, the pass where the load ends first would give the enemy a lower
        // creation order than the shot.
        ASSERT_GT(pools_->WarmLoadedWave(102), 0);
        // Enemy 12 is in wave 102 and not in wave 101, so the instance taken cannot be one that
        // the first wave's call made.
        auto* enemy = pools_->GetSceneObject<PooledPart>(enemyB, Engine::Vector3(), Engine::Quaternion::identity(), true);
        ASSERT_NE(enemy, nullptr);
        EXPECT_GT(enemy->creationOrder(), shot->creationOrder());
        EXPECT_EQ(pools_->WarmLoadedWave(102), 0) << "made once per load, not again for the one taken";

        // Hands the enemy back and removes the shot before the teardown, so the second pass starts
        // without objects from the first.
        pools_->FreeSceneObject(enemy);
        Engine::Destroy(shot->sceneObject());
        battle.Teardown();
    }
}

}  // namespace
