/*
 * Drives an object pool through load, get, free and unload cycles on fixture assets and checks how
 * many instances were made, reused and released. The fixture starts an asset manager and hangs a
 * pool manager, its two roots and its table references on one scene object; each test then loads
 * what it needs before asking for instances. Loads are tasks, so Run steps frames until one is
 * done before its result is read. The two component kinds report into one global set of counters,
 * cleared at each test's set-up. The lock and stopwatch tests at the end call static functions and
 * need no fixture.
 */
#include <gtest/gtest.h>

#include <random>
#include <typeinfo>

#include "AllocationCount.h"
#include "AssetFixture.h"
#include "assets/objectpool/ObjectPoolManager.h"
#include "engine/core/Debug.h"
#include "engine/scene/Transform.h"

namespace {

using namespace Framework::Utility::ObjectPool;
using Ovani::AssetSystem::AssetManager;
using Ovani::ObjectID;

// Bullet splits its allocations by whether they came from a stack; Enemy adds to released alone,
// so a test that frees both kinds finds them summed there.
struct Counters {
    int allocatedNew = 0, allocatedReused = 0, released = 0;
};
Counters g;

// Opts into pooling: freeing one parks it inactive under a pool's root, and a later get can hand
// the same instance out again.
class Bullet : public PoolableComponent {
public:
    bool DoUsePool() const override { return true; }
    // The conditional yields the counter itself, not a copy, so the increment lands on whichever
    // one fromPool picks.
    void NotifyAllocated(bool fromPool) override { (fromPool ? g.allocatedReused : g.allocatedNew)++; }
    void NotifyReleased() override { g.released++; }
};
// Opts out of pooling: a freed one is destroyed instead of stacked. Its allocations go uncounted,
// so allocatedNew and allocatedReused speak of bullets alone.
class Enemy : public PoolableComponent {
public:
    bool DoUsePool() const override { return false; }
    void NotifyAllocated(bool) override {}
    void NotifyReleased() override { g.released++; }
};

// These keys also index the pools' stacks and the handle maps, which is why the same strings come
// back in the lookups below.
const Engine::AssetReference kBullet("guid-bullet"), kEnemy("guid-enemy"), kEffect("guid-effect");

// A test starts with the table references set but no table loaded. One that looks things up by id
// calls LoadTables first; one that goes by asset reference can do without.
class ObjectPoolTest : public asset_test::AssetTest {
protected:
    void SetUp() override {
        // The counters are global and outlive a test, so counts left by the one before have to go
        // first.
        g = {};
        Ovani::RegisterPoolTables(world_.Get<Engine::DataAssetFactories>());
        AssetManager& m = StartManager();
        auto service = m.SetServiceAsync(asset_test::kHost, false);
        // A fatal failure in SetUp keeps the test body from running, so no test starts against a
        // service that never came up.
        ASSERT_TRUE(StepUntil([&] { return service->IsDone(); }));
        // Tests below end by expecting the manager to hold no live handle, this one included.
        service->Dispose();
        auto* host = Engine::SceneObject::Create("Pools");
        pools_ = host->AddComponent<ObjectPoolManager>();
        // Two separate roots, so the parent of a freed instance tells which pool took it.
        pools_->PermanentObjectRoot = host->CreateChild("Permanent");
        pools_->TemporaryObjectRoot = host->CreateChild("Temporary");
        pools_->refObjectTable = Engine::AssetReference("guid-objecttable");
        pools_->refEffectTable = Engine::AssetReference("guid-effecttable");
        pools_->refPlayerSkillTable = Engine::AssetReference("guid-playerskilltable");
    }

    // Steps frames until the task completes, then returns its result. A void task has none, and
    // the if constexpr drops the return for it, so one template serves both kinds. Tasks may be
    // started earlier and passed in later, which is how tests get two loads in flight at once.
    template <class T>
    T Run(Engine::Task<T> task) {
        EXPECT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
        if constexpr (!std::is_void_v<T>) return task.Result();
    }
    // Stores each loaded table in the cached field that the id lookups read; a lookup whose field
    // is unset reports its table as not loaded. The enemy skill, enemy extra data and ball skill
    // tables are left out, and tests that need them fill those fields themselves.
    void LoadTables() {
        pools_->cachedObjectTable = Run(pools_->LoadTable<Ovani::ObjectTable>(pools_->refObjectTable));
        pools_->cachedEffectTable = Run(pools_->LoadTable<Ovani::EffectTable>(pools_->refEffectTable));
        pools_->cachedPlayerSkillTable = Run(pools_->LoadTable<Ovani::PlayerSkillTable>(pools_->refPlayerSkillTable));
        ASSERT_TRUE(pools_->cachedObjectTable && pools_->cachedEffectTable && pools_->cachedPlayerSkillTable);
    }
    // Tells an absent stack from an empty one: SIZE_MAX means the key has no stack, 0 that it has
    // one with nothing in it. After a load 0 is expected, after an unload SIZE_MAX.
    size_t StackSize(const ObjectPoolManager::Pool& pool, const std::string& key) {
        auto it = pool.find(key);
        return it == pool.end() ? SIZE_MAX : it->second.size();
    }

    // Not owned here: the component belongs to the host object it was added to.
    ObjectPoolManager* pools_ = nullptr;
};

// The second load starts while the first is in flight, yet both give the same table under one
// handle counted 2. Each unload takes one off, so the table outlasts the first and goes with the
// second.
TEST_F(ObjectPoolTest, TablesFromABundleAreCountedPerLoad) {
    auto first = pools_->LoadTable<Ovani::ObjectTable>(pools_->refObjectTable);
    EXPECT_EQ(pools_->GetTable<Ovani::ObjectTable>(pools_->refObjectTable), nullptr) << "still loading";
    auto second = pools_->LoadTable<Ovani::ObjectTable>(pools_->refObjectTable);
    auto table = Run(first);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Run(second), table);
    ASSERT_NE(table->GetEntity(static_cast<ObjectID>(10)), nullptr);
    EXPECT_EQ(table->GetEntity(static_cast<ObjectID>(10))->AssetReference.RuntimeKey(), "guid-enemy");
    EXPECT_EQ(pools_->GetLoadedTableHandles().at("guid-objecttable")->GetReferenceCounter(), 2);
    pools_->UnloadTable(pools_->refObjectTable, true);
    EXPECT_TRUE(pools_->IsTableLoaded(pools_->refObjectTable));
    pools_->UnloadTable(pools_->refObjectTable, true);
    EXPECT_FALSE(pools_->IsTableLoaded(pools_->refObjectTable));
}

TEST_F(ObjectPoolTest, CyclesInstantiateOnlyThePeakAndResetLeavesNoHandles) {
    LoadTables();
    // Id 20 is resolved to guid-bullet through the object table, so the tables must be loaded by
    // now.
    Run(pools_->LoadSceneObjects({static_cast<ObjectID>(20), static_cast<ObjectID>(20)}, PoolType::Permanent, true));
    ASSERT_TRUE(pools_->IsSceneObjectLoaded(static_cast<ObjectID>(20)));
    EXPECT_EQ(pools_->GetLoadedSceneObjectHandles().at("guid-bullet")->GetReferenceCounter(), 2)
        << "one asset load, the second loader counted";

    // A fixed seed gives the same run of gets and frees each time, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<Bullet*> inUse;
    size_t peak = 0;
    for (int cycle = 0; cycle < 10000; ++cycle) {
        // Gets when none is out, frees when 40 are, and tosses a coin in between. The free branch
        // thus never takes a remainder by zero, and the peak cannot pass 40, which matters below:
        // a stack holds at most StackCapacity, and every instance is expected to fit.
        const bool get = inUse.empty() || (inUse.size() < 40 && random() % 2 == 0);
        if (get) {
            auto* b = pools_->GetSceneObject<Bullet>(kBullet, Engine::Vector3(1, 2, 3), Engine::Quaternion::identity(), true);
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(b->sceneObject()->activeSelf());
            EXPECT_EQ(b->sceneObject()->parent(), nullptr);
            inUse.push_back(b);
            peak = std::max(peak, inUse.size());
        } else {
            const size_t at = random() % inUse.size();
            // Taken from a random place, so instances come back in another order than they went
            // out.
            pools_->FreeSceneObject(inUse[at]);
            inUse.erase(inUse.begin() + static_cast<long>(at));
        }
    }
    // A get makes an instance only when the stack is empty. With three out, one freed and one
    // taken again, allocatedNew stays at 3, as the peak does.
    EXPECT_EQ(static_cast<size_t>(g.allocatedNew), peak);
    for (Bullet* b : inUse) pools_->FreeSceneObject(b);
    const size_t stored = StackSize(pools_->permanentPool(), "guid-bullet");
    EXPECT_EQ(stored, peak);
    // Released twice: stored once.
    auto* again = pools_->GetSceneObject<Bullet>(kBullet, {}, Engine::Quaternion::identity(), true);
    pools_->FreeSceneObject(again);
    pools_->FreeSceneObject(again);
    // The get took one off the stack and the two frees put one back, so the size is the peak again
    // and not one more.
    EXPECT_EQ(StackSize(pools_->permanentPool(), "guid-bullet"), peak);
    EXPECT_EQ(again->sceneObject()->parent(), pools_->PermanentObjectRoot.get());
    EXPECT_FALSE(again->sceneObject()->activeSelf());

    auto* kept = pools_->GetSceneObject<Bullet>(kBullet, {}, Engine::Quaternion::identity(), true);
    // The Ref turns null once its object is destroyed, so it can still be asked after kept itself
    // has become a dangling pointer.
    Engine::Ref<Engine::SceneObject> keptObject(kept->sceneObject());
    pools_->ResetAll();
    // The second reset meets pools already emptied and must leave them so.
    pools_->ResetAll();
    EXPECT_TRUE(pools_->GetLoadedSceneObjectHandles().empty());
    EXPECT_TRUE(pools_->GetLoadedTableHandles().empty());
    EXPECT_TRUE(pools_->permanentPool().empty());
    EXPECT_EQ(manager_->liveHandleCount(), 0u);
    // Destruction shows only once frames have run, so without this step finding the object still
    // there would prove nothing.
    Frames(2);
    ASSERT_NE(keptObject, nullptr) << "an instance in use survives the reset";
    // Its stack went with the reset, so there is nowhere to put it back, although its kind uses
    // the pool.
    pools_->FreeSceneObject(kept);
    Frames(2);
    EXPECT_EQ(keptObject, nullptr) << "and is destroyed when released afterwards";
}

// Each kind of owner reads its own table, array and size: one owner per kind whose second object
// names the loaded resource table at the size asked, and nothing anywhere else.
TEST_F(ObjectPoolTest, EveryOwnerKindResolvesItsObjectsAndResources) {
    LoadTables();
    Run(pools_->LoadTable<Ovani::BulletResourceTable>(Engine::AssetReference("guid-bulletres")));
    // Entry 1, index 0 of the resource table leads to this asset, so both must be loaded before
    // any owner can hand out a part.
    Run(pools_->LoadSceneObject(Engine::AssetReference("guid-bulletpart"), PoolType::Temporary, false));
    const Engine::AssetReference res("guid-bulletres");
    // The decoy comes first in each owner's list. In the three sized tables it names the resource
    // table at every size, so a lookup that stopped at the wrong object would succeed where the
    // wrong-size check expects none.
    const ObjectID decoy = static_cast<ObjectID>(30), object = static_cast<ObjectID>(31);

    auto player = std::make_shared<Ovani::PlayerSkillTable>("players");
    player->list.Edit([&](auto& items) {
        items.resize(1);
        // All four owners share the number 7 under different id types. A lookup that read another
        // owner's table would still find an entry, but with a different size filled.
        items[0].id = static_cast<Ovani::PlayerSkillID>(7);
        // After the object id the references run small, medium, large.
        items[0].Bullets = {{decoy, res, res, res}, {object, {}, {}, res}};  // large only
    });
    // Takes the place of the table LoadTables cached; lookups read this field, so a table built in
    // memory serves as well as a loaded one.
    pools_->cachedPlayerSkillTable = player;
    auto extra = std::make_shared<Ovani::EnemyExtraDataTable>("extras");
    extra->list.Edit([&](auto& items) {
        items.resize(1);
        items[0].id = static_cast<ObjectID>(7);
        items[0].ExtraObjects = {{decoy, res, res, res}, {object, res, {}, {}}};  // small only
    });
    pools_->cachedEnemyExtraDataTable = extra;
    auto enemySkill = std::make_shared<Ovani::EnemySkillDataTable>("enemy skills");
    enemySkill->list.Edit([&](auto& items) {
        items.resize(1);
        items[0].id = static_cast<Ovani::EnemySkillID>(7);
        // Size None reads the medium table, so this owner is asked with None below.
        items[0].SkillObjects = {{decoy, res, res, res}, {object, {}, res, {}}};  // medium only
    });
    pools_->cachedEnemySkillDataTable = enemySkill;
    auto ball = std::make_shared<Ovani::BallSkillTable>("balls");
    ball->list.Edit([&](auto& items) {
        items.resize(1);
        items[0].id = static_cast<Ovani::BallSkillID>(7);
        items[0].Balls = {{decoy, {}, {}}, {object, res, {}}};
    });
    pools_->cachedBallSkillTable = ball;

    using Size = Ovani::BulletResourceSize;
    // Runs the same steps for each owner kind; the static type of owner picks the overload and
    // with it the table. First comes the path that works, from index 1 to the object and on to its
    // part, then an owner that is absent, then a size left empty.
    auto check = [&](auto owner, Size size, Size wrong, const char* missingOwner, const char* badTable) {
        using Id = decltype(owner);
        // None of the four tables built above has an entry numbered 8.
        const Id other = static_cast<Id>(8);
        const std::string kind = typeid(Id).name();
        Engine::LogCapture log;
        EXPECT_EQ(pools_->GetBulletObjectID(owner, 1), object) << kind;
        auto* part = pools_->GetBulletResource<Bullet>(owner, object, size, 1, 0, {}, Engine::Quaternion::identity(), true);
        ASSERT_NE(part, nullptr) << kind;
        EXPECT_EQ(part->OriginalAssetID(), "guid-bulletpart") << kind;
        pools_->FreeSceneObject(part);
        // Read after the free, so an error from the lookup, the get or the free would each show.
        EXPECT_EQ(log.Count(Engine::LogType::Error), 0u) << kind;

        EXPECT_EQ(pools_->GetBulletResource<Bullet>(other, object, size, 1, 0, {}, Engine::Quaternion::identity(), true),
                  nullptr);
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, missingOwner)) << kind;
        if (wrong != size) {
            // Cleared so that what is found next comes from the following call alone, which passes
            // false for logging and must log all the same.
            log.Clear();
            EXPECT_EQ(pools_->GetBulletResource<Bullet>(owner, object, wrong, 1, 0, {}, Engine::Quaternion::identity(),
                                                        false),
                      nullptr);
            EXPECT_TRUE(log.Contains(Engine::LogType::Error, badTable)) << kind << ": a fault of the table is always told";
        }
    };
    // Object 31 of player skill 7 has its table at Large alone: Large leads to the part, Small
    // finds the reference unset.
    check(static_cast<Ovani::PlayerSkillID>(7), Size::Large, Size::Small,
          "PlayerSkillID.8がPlayerSkillTableに存在しません。",
          "PlayerSkillID.7のObjectID.31にBulletResourceTableが設定されていません。");
    check(static_cast<ObjectID>(7), Size::Small, Size::Large, "EnemyExtraDataTable->ObjectID.8が存在しません。",
          "EnemyExtraDataTable->ObjectID.7->ObjectID.31にBulletResourceTableが設定されていません。");
    check(static_cast<Ovani::EnemySkillID>(7), Size::None, Size::Small,
          "EnemySkillDataTable->EnemySkillID.8が存在しません。",
          "EnemySkillDataTable->EnemySkillID.7->ObjectID.31にBulletResourceTableが設定されていません。");
    // Giving the same size twice skips the wrong-size step, so the last argument is never looked
    // for.
    check(static_cast<Ovani::BallSkillID>(7), Size::None, Size::None, "BallSkillID.8がBallSkillTableに存在しません。", "");

    Engine::LogCapture log;
    // Ball skill 7 has two balls, at 0 and 1, so index 2 is the first past the end.
    EXPECT_EQ(pools_->GetBallObjectID(static_cast<Ovani::BallSkillID>(7), 2, false), ObjectID::Invalid);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u) << "asked not to log";
    EXPECT_EQ(pools_->GetBallObjectID(static_cast<Ovani::BallSkillID>(7), 2, true), ObjectID::Invalid);
    EXPECT_TRUE(log.Contains("指定Index(2)のBallはBallSkillTable内のBallSkillID.7に存在しません。"));
    EXPECT_EQ(pools_->GetBulletObjectID(static_cast<ObjectID>(8), 0), ObjectID::Invalid);
    EXPECT_TRUE(log.Contains("ObjectID.8がEnemyExtraDataTableに存在しません。"));
}

// Bullets and effects turn over every frame of a battle: once the stacks and the roots have grown,
// taking an instance and giving it back touch no heap.
TEST_F(ObjectPoolTest, GetAndFreeAllocateNothingAfterWarmUp) {
    // The bullet as a tree with several components, so that activation walks more than one node.
    world_.Get<Engine::Templates>().Register("fixture/bullet", [](Engine::Scene& scene) {
        Engine::SceneObject* root = scene.CreateObject("bullet");
        root->AddComponent<Bullet>();
        // Five nodes in all, three of them with a component: the root's Bullet and an Enemy on
        // each leaf.
        for (const char* name : {"Left", "Right"}) root->CreateChild(name)->CreateChild("Leaf")->AddComponent<Enemy>();
        return root;
    });
    Run(pools_->LoadSceneObject(kBullet, PoolType::Permanent, false));
    std::vector<Bullet*> held;
    auto cycle = [&](int inUse) {
        for (int i = 0; i < inUse; ++i) {
            held.push_back(pools_->GetSceneObject<Bullet>(kBullet, Engine::Vector3(1, 2, 3),
                                                          Engine::Quaternion::identity(), true));
        }
        for (Bullet* b : held) pools_->FreeSceneObject(b);
        held.clear();
    };
    // Room for the largest cycle, made before counting starts. The clear in each cycle keeps it,
    // so the test's own vector adds nothing to the count.
    held.reserve(32);
    for (int i = 0; i < 3; ++i) cycle(32);  // warm-up: instances, stacks and roots reach their size
    const int madeBefore = g.allocatedNew;
    int64_t allocations = 0;
    {
        alloc_test::AllocationCount count;
        // The sizes run from 1 to 32 and over again, never past the 32 that were out together in
        // the warm-up; a 33rd would have to be made.
        for (int i = 0; i < 10000; ++i) cycle(1 + i % 32);
        // Read inside the scope and checked outside it, so nothing the expectations allocate is
        // counted.
        allocations = count.count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(g.allocatedNew, madeBefore) << "every get after the warm-up came from the stack";
    // The counted cycles alone reuse 312 * 528 + 136 = 164872 instances, so the bound only guards
    // against a loop that reused next to nothing.
    EXPECT_GT(g.allocatedReused, 10000);
}

// Warm fills a stack up to the number asked rather than adding that many, and returns how many it
// made: asking for 3 on an empty stack makes 3, asking for 2 after that makes none.
TEST_F(ObjectPoolTest, WarmedInstancesAreHandedOutFirstInTheOrderTheyWereMade) {
    world_.Get<Engine::Templates>().Register("fixture/bullet", [](Engine::Scene& scene) {
        Engine::SceneObject* root = scene.CreateObject("bullet");
        root->AddComponent<Bullet>();
        return root;
    });
    EXPECT_EQ(pools_->Warm(kBullet, 3), 0) << "not loaded: nothing to make";
    Run(pools_->LoadSceneObject(kBullet, PoolType::Permanent, false));
    Run(pools_->LoadSceneObject(kEnemy, PoolType::Temporary, false));

    ASSERT_EQ(pools_->Warm(kBullet, 3), 3);
    EXPECT_EQ(pools_->Warm(kBullet, 2), 0) << "the stack already holds enough";
    EXPECT_EQ(StackSize(pools_->permanentPool(), "guid-bullet"), 3u);
    // A warmed instance is told it was allocated and then released, so both counters stand at 3
    // before any get.
    EXPECT_EQ(g.allocatedNew, 3);
    EXPECT_EQ(g.released, 3) << "each made instance is released into its stack as a returned one is";
    for (const auto& r : pools_->permanentPool().at("guid-bullet")) {
        EXPECT_FALSE(r->activeSelf());
        EXPECT_EQ(r->parent(), pools_->PermanentObjectRoot.get());
    }
    // A template without its poolable component: left to its first request, nothing made.
    EXPECT_EQ(pools_->Warm(kEnemy, 2), 0);
    // Zero and not SIZE_MAX: the load made the stack, and warming left it there, empty.
    EXPECT_EQ(StackSize(pools_->temporaryPool(), "guid-enemy"), 0u);

    std::vector<Bullet*> taken;
    // One more than was warmed, so the fourth get finds the stack empty.
    for (int i = 0; i < 4; ++i) {
        taken.push_back(pools_->GetSceneObject<Bullet>(kBullet, Engine::Vector3(1, 2, 3), Engine::Quaternion::identity(), true));
        ASSERT_NE(taken.back(), nullptr);
        EXPECT_TRUE(taken.back()->sceneObject()->activeSelf());
        EXPECT_EQ(taken.back()->sceneObject()->parent(), nullptr);
        EXPECT_EQ(taken.back()->sceneObject()->transform()->position(), Engine::Vector3(1, 2, 3));
    }
    EXPECT_EQ(g.allocatedReused, 3) << "the three made ahead, handed out as pooled ones";
    // The three warmed ones were counted as new when they were made, so the total is 3 + 1.
    EXPECT_EQ(g.allocatedNew, 4) << "only the fourth was made on request";
    // The stack gives out what lies on top, so the order holds only if warming leaves the first
    // made uppermost.
    EXPECT_LT(taken[0]->creationOrder(), taken[1]->creationOrder());
    EXPECT_LT(taken[1]->creationOrder(), taken[2]->creationOrder());

    for (Bullet* b : taken) pools_->FreeSceneObject(b);
    // Four instances are back in the stack, so the request for 1000 is cut to the room that is
    // left.
    EXPECT_EQ(pools_->Warm(kBullet, 1000), ObjectPoolManager::StackCapacity - 4) << "at most a full stack";
    EXPECT_EQ(StackSize(pools_->permanentPool(), "guid-bullet"), static_cast<size_t>(ObjectPoolManager::StackCapacity));
}

// The stack traced: first and then second are given back, so second is on top. Warm(5) makes 5 - 2
// = 3 and puts them beneath. The gets then run second, first, and the three made ones from oldest
// to newest.
TEST_F(ObjectPoolTest, WarmingLeavesInstancesGivenBackOnTopOfTheOnesItMakes) {
    world_.Get<Engine::Templates>().Register("fixture/bullet", [](Engine::Scene& scene) {
        Engine::SceneObject* root = scene.CreateObject("bullet");
        root->AddComponent<Bullet>();
        return root;
    });
    Run(pools_->LoadSceneObject(kBullet, PoolType::Permanent, false));
    const auto take = [&] { return pools_->GetSceneObject<Bullet>(kBullet, Engine::Vector3(), Engine::Quaternion::identity(), true); };
    Bullet* first = take();
    // The first is still out, so this get makes another instance instead of reusing it.
    Bullet* second = take();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    pools_->FreeSceneObject(first);
    pools_->FreeSceneObject(second);

    ASSERT_EQ(pools_->Warm(kBullet, 5), 3) << "two of the five are in the stack already";
    EXPECT_EQ(take(), second) << "the last given back goes out first";
    EXPECT_EQ(take(), first);
    std::vector<Bullet*> made;
    for (int i = 0; i < 3; ++i) made.push_back(take());
    for (Bullet* b : made) {
        ASSERT_NE(b, nullptr);
        EXPECT_NE(b, first);
        EXPECT_NE(b, second);
        EXPECT_GT(b->creationOrder(), second->creationOrder());
    }
    EXPECT_LT(made[0]->creationOrder(), made[1]->creationOrder()) << "of the made ones, the first made goes out first";
    EXPECT_LT(made[1]->creationOrder(), made[2]->creationOrder());
    EXPECT_EQ(g.allocatedNew, 5) << "two made on request, three made ahead";
    // The five gets after the warming all came from the stack; the two before it were the ones
    // made on request.
    EXPECT_EQ(g.allocatedReused, 5);
    EXPECT_EQ(StackSize(pools_->permanentPool(), "guid-bullet"), 0u);
}

TEST_F(ObjectPoolTest, ReleaseRoutesByPoolsAndUnloadClearsBothPools) {
    LoadTables();
    Run(pools_->LoadSceneObject(kBullet, PoolType::Temporary, false));
    Run(pools_->LoadSceneObject(kEnemy, PoolType::Temporary, false));
    EXPECT_EQ(StackSize(pools_->temporaryPool(), "guid-bullet"), 0u);
    EXPECT_EQ(StackSize(pools_->permanentPool(), "guid-bullet"), SIZE_MAX) << "a repeated load creates no stack";

    auto* b = pools_->GetFreeObjectFrom<Bullet>(PoolType::Temporary, kBullet, Engine::Vector3(4, 5, 6),
                                                Engine::Quaternion::identity(), true);
    ASSERT_NE(b, nullptr);
    pools_->FreeSceneObject(b);
    EXPECT_EQ(b->sceneObject()->parent(), pools_->TemporaryObjectRoot.get());
    auto* reused = pools_->GetFreeObjectFrom<Bullet>(PoolType::Temporary, kBullet, Engine::Vector3(4, 5, 6),
                                                     Engine::Quaternion::identity(), true);
    EXPECT_EQ(reused, b);
    // GetSceneObject hands an instance out with no parent, but this call leaves it under the
    // pool's root, which is why the position is compared as a local one.
    EXPECT_EQ(reused->sceneObject()->parent(), pools_->TemporaryObjectRoot.get());
    EXPECT_EQ(reused->sceneObject()->transform()->localPosition(), Engine::Vector3(4, 5, 6));
    EXPECT_EQ(g.allocatedReused, 1);

    auto* e = pools_->GetSceneObject<Enemy>(kEnemy, {}, Engine::Quaternion::identity(), true);
    // Taken before the free, as e points into an object that is about to be destroyed.
    Engine::Ref<Engine::SceneObject> enemy(e->sceneObject());
    pools_->FreeSceneObject(e);
    Frames(1);
    EXPECT_EQ(enemy, nullptr) << "an object that does not use the pool is destroyed";

    pools_->FreeSceneObject(reused);
    Engine::Ref<Engine::SceneObject> pooled(reused->sceneObject());
    Engine::LogCapture log;
    // The bullet was loaded into the temporary pool, yet unloading it under Permanent returns
    // true: it warns about the pool named and still clears the stack in the other.
    EXPECT_TRUE(pools_->UnloadSceneObject(kBullet, PoolType::Permanent, true));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "指定PoolTypeに登録されていないKeyなので削除できません"));
    EXPECT_EQ(StackSize(pools_->temporaryPool(), "guid-bullet"), SIZE_MAX);
    Frames(1);
    EXPECT_EQ(pooled, nullptr) << "free instances of an unloaded asset go from the other pool too";

    // Never loaded: none, the error only when asked.
    log.Clear();
    EXPECT_EQ(pools_->GetSceneObject<Bullet>(kEffect, {}, Engine::Quaternion::identity(), false), nullptr);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
    EXPECT_EQ(pools_->GetSceneObject<Bullet>(kEffect, {}, Engine::Quaternion::identity(), true), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "ロードされていないオブジェクトです"));
}

TEST_F(ObjectPoolTest, FailedLoadLeavesNoTraceAndWaiterGetsNone) {
    // The fixture does have this asset; the load fails because of the fault set on its key, which
    // must be in place before the first load starts.
    const Engine::AssetReference missing("guid-enemy");
    package().SetFault("guid-enemy", Engine::AssetFault::Fail);
    auto first = pools_->LoadSceneObject(missing, PoolType::Temporary, true);
    // Started before any frame is stepped, so it waits on the first load and has to be released
    // when that one fails.
    auto second = pools_->LoadSceneObject(missing, PoolType::Temporary, true);
    EXPECT_EQ(Run(first), nullptr);
    EXPECT_EQ(Run(second), nullptr);
    EXPECT_FALSE(pools_->IsSceneObjectLoaded(missing));
    EXPECT_EQ(manager_->liveHandleCount(), 0u);
}

TEST_F(ObjectPoolTest, IdLookupsAndBulletResources) {
    LoadTables();
    Engine::LogCapture log;
    const auto skill = static_cast<Ovani::PlayerSkillID>(4);
    EXPECT_EQ(pools_->GetBulletObjectID(skill, 0), static_cast<ObjectID>(20));
    // Skill 4 has a single bullet, id 20 at index 0. An index below the range and one past its end
    // both give Invalid.
    EXPECT_EQ(pools_->GetBulletObjectID(skill, -1), ObjectID::Invalid);
    EXPECT_EQ(pools_->GetBulletObjectID(skill, 1), ObjectID::Invalid);
    EXPECT_TRUE(log.Contains("指定Index(1)のBulletはPlayerSkillTable内のPlayerSkillID.4に存在しません。"));
    // LoadTables leaves this table unset, so the lookup fails on the table before it comes to the
    // id.
    EXPECT_EQ(pools_->GetBulletObjectID(static_cast<Ovani::EnemySkillID>(1), 0), ObjectID::Invalid);
    EXPECT_TRUE(log.Contains("EnemySkillDataTableがロードされていません。"));

    // Size None takes the medium table, which is not loaded: code 2, logged even unasked.
    log.Clear();
    const ObjectID bullet = static_cast<ObjectID>(20);
    EXPECT_EQ(pools_->GetBulletResource<Bullet>(skill, bullet, Ovani::BulletResourceSize::None, 1, 0, {},
                                                Engine::Quaternion::identity(), false),
              nullptr);
    EXPECT_TRUE(log.Contains("PlayerSkillID.4のObjectID.20のBulletResourceTableがロードされていません。"));

    Run(pools_->LoadTable<Ovani::BulletResourceTable>(Engine::AssetReference("guid-bulletres")));
    Run(pools_->LoadSceneObject(Engine::AssetReference("guid-bulletpart"), PoolType::Temporary, false));
    // The same skill and bullet as above, now at Small, whose table has just been loaded.
    auto* part = pools_->GetBulletResource<Bullet>(skill, bullet, Ovani::BulletResourceSize::Small, 1, 0, {},
                                                   Engine::Quaternion::identity(), true);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->OriginalAssetID(), "guid-bulletpart");
    // Starts at a value that none of the checks expects, so a call that left it unset would show.
    int32_t code = -1;
    // The pair 1, 0 is the one that led to a part above. Changing only the index to 1 gives code
    // 5; changing only the entry to 9 gives code 3.
    EXPECT_EQ(pools_->getSceneObjectRefFromBulletResourceTable(Engine::AssetReference("guid-bulletres"), 1, 1, code),
              nullptr);
    EXPECT_EQ(code, 5);
    EXPECT_EQ(pools_->getSceneObjectRefFromBulletResourceTable(Engine::AssetReference("guid-bulletres"), 9, 0, code),
              nullptr);
    EXPECT_EQ(code, 3);
    EXPECT_EQ(pools_->getSceneObjectRefFromBulletResourceTable(Engine::AssetReference(""), 1, 0, code), nullptr);
    EXPECT_EQ(code, 1);

    // An effect whose asset fails to load is still recorded; handing it out then fails in the core.
    log.Clear();
    Run(pools_->LoadEffect(static_cast<Ovani::EffectID>(2), PoolType::Temporary, true));
    EXPECT_TRUE(pools_->loadedEffectIDs.count(static_cast<Ovani::EffectID>(2)));
    EXPECT_EQ(pools_->GetSceneObject<Bullet>(static_cast<Ovani::EffectID>(2), {}, Engine::Quaternion::identity(), true),
              nullptr);
    EXPECT_TRUE(log.Contains("ロードされていないオブジェクトです"));
    EXPECT_EQ(pools_->GetSceneObject<Bullet>(Ovani::EffectID::Invalid, {}, Engine::Quaternion::identity(), true),
              nullptr);
    EXPECT_TRUE(log.Contains("EffectID.Invalidを指定しました。"));

    Run(pools_->LoadEffect(static_cast<Ovani::EffectID>(1), PoolType::Temporary, true));
    // Loaded twice, so the id stays recorded through the first unload and goes with the second.
    Run(pools_->LoadEffect(static_cast<Ovani::EffectID>(1), PoolType::Temporary, true));
    pools_->UnloadEffect(static_cast<Ovani::EffectID>(1), PoolType::Temporary);
    EXPECT_TRUE(pools_->loadedEffectIDs.count(static_cast<Ovani::EffectID>(1))) << "another loader still counts it";
    pools_->UnloadEffect(static_cast<Ovani::EffectID>(1), PoolType::Temporary);
    EXPECT_FALSE(pools_->loadedEffectIDs.count(static_cast<Ovani::EffectID>(1)));
}

// A word of 0 is free. TryLock fails at once on a held word instead of waiting, and UnLock tells
// whether there was a lock to give up, so a second one returns false.
TEST(PoolLockTest, LockWords) {
    std::atomic<int32_t> word{0};
    EXPECT_TRUE(ObjectPoolManager::TryLock(word));
    EXPECT_FALSE(ObjectPoolManager::TryLock(word));
    EXPECT_TRUE(ObjectPoolManager::IsLocked(word));
    EXPECT_TRUE(ObjectPoolManager::UnLock(word));
    EXPECT_FALSE(ObjectPoolManager::UnLock(word));
}

}  // namespace

namespace {

TEST(PoolStopwatchTest, LogsElapsedTimeOnlyInDevelopmentBuilds) {
    double now = 10.0;
    auto watch = Framework::Utility::ObjectPool::ObjectPoolManager::StartStopwatch([&] { return now; });
    now = 11.5;
    Engine::LogCapture log;
    Framework::Utility::ObjectPool::ObjectPoolManager::StopStopwatchAndLog(watch, "LoadSkills");
#ifdef NDEBUG
    EXPECT_FALSE(watch.has_value());
    EXPECT_TRUE(log.Entries().empty());
#else
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "LoadSkills: 00:00:01.5000000"));
#endif
}

}  // namespace
