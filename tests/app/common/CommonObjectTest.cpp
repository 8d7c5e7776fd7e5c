#include "app/common/CommonObject.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "../tables/ServicesFixture.h"
#include "app/CommonDefine.h"
#include "app/common/DictionarySerializerJson.h"
#include "app/common/ObjectCacheQueue.h"
#include "app/tables/TextManager.h"
#include "app/tables/UIColorManager.h"
#include "engine/core/Debug.h"

namespace {

using Ovani::CommonObject;

// A table service that records its calls and can fail its load.
class RecordingTables : public Ovani::IReloadableTables {
public:
    // Keeps a reference to the caller's log, which must outlive this object.
    RecordingTables(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void Release() override { log_.push_back(name_ + ".Release"); }
    Engine::Task<void> Load() override {
        log_.push_back(name_ + ".Load");
        // Giving up a frame here makes the order visible: if the services loaded side by side,
        // balls.Load would be logged before effects.Loaded.
        co_await Engine::NextFrame();
        if (fail) throw std::runtime_error(name_ + " failed");
        log_.push_back(name_ + ".Loaded");
    }
    // Read after the awaited frame, so a load that fails has logged its start but not its end.
    bool fail = false;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

class CommonObjectTest : public services_test::ServicesTest {
protected:
    void SetUp() override {
        auto* host = Engine::SceneObject::Create("Common");
        common_ = host->AddComponent<CommonObject>();
        texts_ = host->AddComponent<Ovani::TextManager>();
        texts_->refLocalTable = Engine::AssetReference("text-local");
        texts_->refRemoteTable = Engine::AssetReference("text-remote");
        colors_ = host->AddComponent<Ovani::UIColorManager>();
        colors_->refColorTable = Engine::AssetReference("color-ui");
        colors_->refPartsColorTable = Engine::AssetReference("color-parts");
        colors_->refFontColorTable = Engine::AssetReference("color-font");
        common_->effectTables = &effects_;
        common_->ballSkillTables = &balls_;
        StartManager();
        // Waits for the first load to finish, so that each test starts with colours and local
        // texts in place and can see a reload take them away.
        ASSERT_TRUE(StepUntil([&] { return colors_->IsLoaded() && texts_->GetText(1).has_value(); }));
    }
    // Declared before the two services that hold a reference to it, so it is built first and
    // destroyed last.
    std::vector<std::string> log_;
    RecordingTables effects_{"effects", log_}, balls_{"balls", log_};
    CommonObject* common_ = nullptr;
    Ovani::TextManager* texts_ = nullptr;
    Ovani::UIColorManager* colors_ = nullptr;
};

TEST_F(CommonObjectTest, LocalReloadReleasesAllThenLoadsInOrderWhileCounted) {
    // Text 9 exists only in the remote table, so it is loaded first to give the reload something
    // remote to bring back.
    Run(texts_->LoadRemote());
    ASSERT_TRUE(texts_->GetText(9).has_value());
    common_->ReloadLocalAssets();
    EXPECT_TRUE(common_->IsLoading());
    EXPECT_FALSE(colors_->IsLoaded()) << "released at once";
    EXPECT_FALSE(texts_->GetText(1).has_value());
    common_->LoadRemoteAssets();
    // The count goes up for each reload in progress, so IsLoading stays true until both have
    // ended.
    EXPECT_EQ(common_->loadingCount(), 2) << "reloads overlap";
    ASSERT_TRUE(StepUntil([&] { return !common_->IsLoading(); }));
    // Both releases come before the first load, and each load ends before the next begins.
    EXPECT_EQ(log_, (std::vector<std::string>{"effects.Release", "balls.Release", "effects.Load", "effects.Loaded",
                                              "balls.Load", "balls.Loaded"}));
    EXPECT_TRUE(colors_->IsLoaded());
    // Text 5 reads as the local table's although the remote table is loaded as well, so the local
    // entry wins.
    EXPECT_EQ(texts_->GetText(5), "shared: local");
    EXPECT_EQ(texts_->GetText(9), "remote only");
}

TEST_F(CommonObjectTest, AFailedReloadIsLoggedAndStillEndsItsCount) {
    Engine::LogCapture capture;
    effects_.fail = true;
    common_->ReloadLocalAssets();
    ASSERT_TRUE(StepUntil([&] { return !common_->IsLoading(); }));
    EXPECT_TRUE(capture.Contains("effects failed"));
    // The failure ends the sequence, so balls.Load never follows. The count must still drop, or
    // IsLoading would stay true for good.
    EXPECT_EQ(log_.back(), "effects.Load") << "the steps after the failure do not run";
}

TEST_F(CommonObjectTest, CombinedBattleLoadProgressWeighsTheFourValuesInTheBattleOnly) {
    bool inBattle = false;
    common_->isGameSceneRootCurrent = [&] { return inBattle; };
    common_->LoadProgressOfGameSceneRoot = 1.0f;
    common_->LoadProgressOfObjectPool = 0.5f;
    EXPECT_EQ(common_->GetLoadProgressOfGameSceneRoot(), 0.0f) << "another scene";
    inBattle = true;
    // The four values do not weigh the same: equal quarters would give 0.25 + 0.125 = 0.375 here,
    // not 0.4.
    EXPECT_FLOAT_EQ(common_->GetLoadProgressOfGameSceneRoot(), 0.4f);
    common_->LoadProgressOfGameScene = common_->LoadProgressOfGameManager = 1.0f;
    // A value above its own full mark must not carry the total past 1.
    common_->LoadProgressOfObjectPool = 3.0f;
    EXPECT_EQ(common_->GetLoadProgressOfGameSceneRoot(), 1.0f) << "limited to 1";
    common_->ResetLoadProgressOfGameSceneRoot();
    EXPECT_EQ(common_->GetLoadProgressOfGameSceneRoot(), 0.0f);
}

class Parked : public Engine::Component {};

TEST(ObjectCacheQueue, AFullCacheDestroysWhatItIsGivenAndHandsBackOldestFirst) {
    Engine::World world;
    Engine::World::Scope scope(world);
    auto* root = Engine::SceneObject::Create("CacheRoot");
    // The root is moved away from the origin so that the two ways of reparenting differ: keeping
    // the world position would turn item 2's local x from 2 into -98.
    root->transform()->set_localPosition(Engine::Vector3(100, 0, 0));
    Ovani::ObjectCacheQueue<Parked> cache(3, root->transform());
    std::vector<Parked*> items;
    for (int i = 0; i < 4; ++i) {
        auto* o = Engine::SceneObject::Create("item" + std::to_string(i));
        o->transform()->set_localPosition(Engine::Vector3(static_cast<float>(i), 0, 0));
        if (i == 1) o->SetActive(false);
        items.push_back(o->AddComponent<Parked>());
    }
    for (Parked* p : items) cache.Enqueue(p);
    EXPECT_TRUE(items[3]->sceneObject()->isDestroying()) << "the fourth finds the cache full";
    EXPECT_EQ(items[0]->sceneObject()->parent(), root);
    EXPECT_FLOAT_EQ(items[2]->sceneObject()->transform()->localPosition().x, 2.0f) << "local placement kept";
    EXPECT_FALSE(items[1]->sceneObject()->activeSelf()) << "active state left alone";
    EXPECT_EQ(cache.Dequeue(), items[0]);
    EXPECT_EQ(cache.Dequeue(), items[1]);
    // Two of the three places are free again, and item 0 now queues behind item 2, which has
    // waited longer.
    cache.Enqueue(items[0]);  // wraps round
    EXPECT_EQ(cache.Dequeue(), items[2]);
    EXPECT_EQ(cache.Dequeue(), items[0]);
    EXPECT_EQ(cache.Dequeue(), nullptr);
    cache.Enqueue(items[1]);
    // A reset destroys what is still cached as well as emptying the queue.
    cache.ResetCache();
    EXPECT_TRUE(items[1]->sceneObject()->isDestroying());
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_EQ(cache.Dequeue(), nullptr);
}

TEST(DictionarySerializer, RoundTripsInOrderAndPairsOnlyWhatBothListsHold) {
    Ovani::DictionarySerializer<std::string, int> out(
        Engine::OrderedDictionary<std::string, int>{{"b", 2}, {"a", 1}, {"c", 3}});
    // The keys keep the order in which they were inserted and are not sorted.
    EXPECT_EQ(Ovani::ToJson(out), R"({"keys":["b","a","c"],"values":[2,1,3]})");

    Ovani::DictionarySerializer<std::string, int> in;
    // Three keys meet two values, so x and y are paired and z is dropped.
    Ovani::FromJson(R"({"keys":["x","y","z"],"values":[7,8]})", in);
    EXPECT_EQ(in.Target.Count(), 2u);
    EXPECT_EQ(in.Target.At("y"), 8);
    EXPECT_FALSE(in.Target.ContainsKey("z"));
    EXPECT_ANY_THROW(Ovani::FromJson("{\"keys\":[1]}", in));
    EXPECT_EQ(in.Target.Count(), 2u) << "a bad text leaves what was read before";
}

TEST(CommonDefine, VersionsFromTheThreeNumbers) {
    EXPECT_EQ(Ovani::CommonDefine::GetAppVersion(), 10000);
    EXPECT_EQ(Ovani::CommonDefine::GetBundleVersion(), "1.0.0");
    // Compares the characters, since a plain equality check on C strings would compare their
    // addresses.
    EXPECT_STREQ(Ovani::CommonDefine::AndroidPlatformPackageSuffix::Array[1], ".amazon");
}

}  // namespace
