/*
 * Exercises the asset manager and the package beneath it: loads, instances, downloads, cache
 * clearing, changes of content host, and what becomes of a handle when its request fails, is
 * disposed or outlives the manager. Tests drive the frame loop themselves, so a completion can be
 * pinned to a frame, and wait with a frame cap that turns a hang into a failure. Several end by
 * checking that no live operation is left, which shows that disposing the handles released what
 * they held. The last tests write their own catalogue folders under the temporary root and talk to
 * the package directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <coroutine>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "AllocationCount.h"
#include "AssetFixture.h"
#include "engine/core/Debug.h"
#include "engine/loop/Task.h"
#include "engine/text/DateTime.h"

namespace {

using namespace Ovani::AssetSystem;
using asset_test::AssetTest;
using asset_test::kBadHost;
using asset_test::kHost;
using content_test::ContentKind;

// Passes the transport kind through to the fixture, so the parameterised class below can share
// these helpers while plain tests use the in-process folder.
class AssetManagerTest : public AssetTest {
protected:
    explicit AssetManagerTest(ContentKind kind = ContentKind::File) : AssetTest(kind) {}

    // Awaits the handle to its end; false when it never ends.
    bool Await(const HandlePtr& h) { return StepUntil([&] { return h->IsDone(); }); }

    std::string LoadedText(AssetManager& m, const std::string& path) {
        std::string text;
        auto h = m.LoadAsync<std::shared_ptr<Engine::TextAsset>>(
            path, [&](std::shared_ptr<Engine::TextAsset> t, Handle&) { text = t ? t->text() : "<none>"; });
        EXPECT_TRUE(Await(h));
        h->Dispose();
        return text;
    }
    std::string InstanceName(AssetManager& m, const std::string& path) {
        auto h = m.InstantiateAsync(path);
        EXPECT_TRUE(Await(h));
        Engine::SceneObject* o = h->GetResult<Engine::SceneObject*>();
        // The name is copied out before the handle is disposed, so the object is not read after
        // its release.
        std::string name = o ? o->name() : "<none>";
        h->Dispose();
        return name;
    }
};

// The same cases over the in-process folder and over loopback HTTP and HTTPS (where the
// catalogue address carries a time query the server must ignore).
class AssetContentTest : public AssetManagerTest, public ::testing::WithParamInterface<ContentKind> {
protected:
    AssetContentTest() : AssetManagerTest(GetParam()) {}
};
INSTANTIATE_TEST_SUITE_P(Transports, AssetContentTest,
                         ::testing::Values(ContentKind::File, ContentKind::Http, ContentKind::Https),
                         content_test::ContentKindName);

// Takes one manager through the whole life of a remote catalogue: packaged content alone, service
// set, group downloaded, reset, service set again, cache cleared, everything released. Each stage
// starts from the state the one before it left, so the order of the blocks matters.
TEST_P(AssetContentTest, ServiceDownloadOverrideResetAndCacheClear) {
    AssetManager& m = StartManager();
    // The capitals and the backslash are deliberate: the path has to fold to text/hello.txt before
    // it is looked up.
    EXPECT_EQ(LoadedText(m, "Text\\Hello.TXT"), "local hello");
    EXPECT_EQ(m.GetDownloadSize("Default"), 0);

    auto service = m.SetServiceAsync(host(), false);
    ASSERT_TRUE(Await(service));
    EXPECT_EQ(service->Error(), ErrorCode::None);
    service->Dispose();
    // Default covers both bundles, 178 + 1619 = 1797 bytes, while event01 needs only the first.
    // These sizes must be changed together with the fixture files.
    const int64_t ui = 178, pool = 1619;  // the two bundle files of the fixture
    EXPECT_EQ(m.GetDownloadSize("Default"), ui + pool);
    EXPECT_EQ(m.GetDownloadSize("event01"), ui);
    EXPECT_EQ(m.GetDownloadSize("nothing"), 0);

    bool called = false;
    float lastProgress = 0.0f, midProgress = -1.0f;
    auto download = m.DownloadAsync("Default", [&](Handle&) { called = true; });
    // Stepped by hand instead of through Await so that progress can be sampled every frame. It
    // must never go backwards, and at least one sample must fall strictly between 0 and 1. The
    // bound is on the total frame count, so frames already spent starting up and setting the
    // service use part of it.
    while (!download->IsDone() && Engine::Time::frameCount() < 600) {
        const float p = download->Progress();
        EXPECT_GE(p, lastProgress);
        if (p > 0.0f && p < 1.0f) midProgress = p;
        lastProgress = p;
        loop().Step();
    }
    EXPECT_TRUE(called);
    EXPECT_EQ(download->Error(), ErrorCode::None);
    EXPECT_FLOAT_EQ(download->Progress(), 1.0f);
    EXPECT_GT(midProgress, 0.0f);
    download->Dispose();
    Frames(5);
    // Both bundles now sit in the cache, so the same group has nothing left to fetch.
    EXPECT_EQ(m.GetDownloadSize("Default"), 0);
    EXPECT_EQ(package().cache().List(), (std::vector<std::string>{"pool", "ui"}));

    // The remote catalogue overrides a key of the packaged one; a reset restores it.
    EXPECT_EQ(LoadedText(m, "text/hello.txt"), "remote hello");
    EXPECT_EQ(InstanceName(m, "UI/System/Dialog.prefab"), "dialog_remote(Clone)");
    // The service was set with false, which keeps the packaged catalogue registered beside the
    // remote one, so a key that only the packaged one names is still found.
    EXPECT_TRUE(m.IsExist("text/local-only.txt"));
    m.ResetService();
    EXPECT_EQ(LoadedText(m, "text/hello.txt"), "local hello");
    EXPECT_EQ(InstanceName(m, "ui/system/dialog.prefab"), "dialog_local(Clone)");
    // Only the remote catalogue names this reference, so it must vanish with the reset.
    EXPECT_FALSE(m.IsExist(Engine::AssetReference("guid-enemy")));

    // Clearing the cache re-applies the host: the group must be fetched again.
    auto again = m.SetServiceAsync(host(), false);
    ASSERT_TRUE(Await(again));
    again->Dispose();
    // A reset drops the catalogue but not the cached bundles, so returning to the same host leaves
    // nothing to download.
    EXPECT_EQ(m.GetDownloadSize("Default"), 0);
    bool cleared = false;
    // The callback disposes the handle it is given, while the caller still holds it: the handle
    // must count as done, and its error must stay readable.
    auto clear = m.ClearCacheAsync([&](Handle& h) {
        cleared = true;
        h.Dispose();
    });
    ASSERT_TRUE(Await(clear));
    EXPECT_TRUE(cleared);
    EXPECT_EQ(clear->Error(), ErrorCode::None);
    Frames(5);
    // The full 1797 bytes are due again, which shows both that the cache is empty and that the
    // remote catalogue is still in force.
    EXPECT_EQ(m.GetDownloadSize("Default"), ui + pool);
    EXPECT_TRUE(package().cache().List().empty());
    // Applying the host again replaces the added catalogue; a second one stacked on top would make
    // this 2.
    EXPECT_EQ(m.addedLocatorCount(), 1u);

    // No frame runs between these two requests and ReleaseAll, so it has to dispose handles that
    // nobody has waited for.
    auto a = m.LoadAsync<std::shared_ptr<Engine::TextAsset>>("text/hello.txt");
    auto b = m.InstantiateAsync("ui/system/dialog.prefab");
    EXPECT_GT(m.liveHandleCount(), 0u);
    m.ReleaseAll();
    EXPECT_EQ(m.liveHandleCount(), 0u);
    EXPECT_TRUE(a->IsDisposed());
    EXPECT_TRUE(b->IsDisposed());
    Frames(3);
    EXPECT_EQ(LiveOps(), 0u) << ::testing::PrintToString(package().LiveOperations());
}

// The catalogue of this host can be set without trouble; the mismatch only shows once the bundle's
// bytes arrive and are hashed. From then on neither the group download nor a direct load may
// succeed.
TEST_P(AssetContentTest, BundleWhoseHashDoesNotMatchIsRefusedAndNotCached) {
    AssetManager& m = StartManager();
    auto service = m.SetServiceAsync(badHost(), false);
    ASSERT_TRUE(Await(service));
    service->Dispose();
    Engine::LogCapture log;
    auto download = m.DownloadAsync("Default");
    ASSERT_TRUE(Await(download));
    EXPECT_EQ(download->Error(), ErrorCode::UnknownFailed);
    EXPECT_TRUE(log.Contains("does not match its catalogue entry"));
    download->Dispose();
    const auto cached = package().cache().List();
    // Only pool is looked for, since another bundle of the group whose hash does match may rightly
    // be in the cache.
    EXPECT_EQ(std::count(cached.begin(), cached.end(), "pool"), 0);
    // Loading an asset directly must fail as the group download did, so that the refusal does not
    // depend on which way the bundle is asked for.
    auto load = m.LoadAsync<std::shared_ptr<Engine::PrefabAsset>>(Engine::AssetReference("guid-enemy"));
    ASSERT_TRUE(Await(load));
    EXPECT_EQ(load->Error(), ErrorCode::UnknownFailed);
    load->Dispose();
}

// A request that is refused at once still completes a frame later, so the caller holds the handle
// before its callback runs. A completion inside LoadAsync would call back before h had been
// assigned.
TEST_F(AssetManagerTest, RefusedRequestCompletesOnTheNextFrame) {
    AssetManager& m = StartManager();
    Engine::LogCapture log;
    bool called = false;
    // Starts as a real asset, so the null seen later can only have come from the callback.
    std::shared_ptr<Engine::TextAsset> got = std::make_shared<Engine::TextAsset>("x", "");
    auto h = m.LoadAsync<std::shared_ptr<Engine::TextAsset>>("No\\Such.txt",
                                                             [&](std::shared_ptr<Engine::TextAsset> t, Handle&) {
                                                                 called = true;
                                                                 got = t;
                                                             });
    EXPECT_FALSE(h->IsDone());
    EXPECT_FALSE(called);
    loop().Step();
    EXPECT_TRUE(h->IsDone());
    EXPECT_TRUE(called);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(h->Error(), ErrorCode::IsNotExistFile);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Error:IsNotExistFile"));
    // The log names the folded key, not the text that was passed in.
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Key:no/such.txt"));

    // The two kinds of empty key differ: an empty path is reported as a null key, while an empty
    // reference is treated as one that no catalogue holds.
    auto none = m.LoadAsync<std::shared_ptr<Engine::TextAsset>>("");
    auto badRef = m.InstantiateAsync(Engine::AssetReference(""));
    auto groupNotListed = m.DownloadAsync("nothing");
    loop().Step();
    EXPECT_EQ(none->Error(), ErrorCode::KeyIsNull);
    EXPECT_EQ(badRef->Error(), ErrorCode::IsNotExistFile);
    EXPECT_EQ(groupNotListed->Error(), ErrorCode::IsNotExistFile);
    // The first error wins.
    auto impl = std::static_pointer_cast<HandleImpl>(h);
    impl->SetError(ErrorCode::Exception, nullptr);
    EXPECT_EQ(h->Error(), ErrorCode::IsNotExistFile);
}

// Injects each package fault in turn and checks the code it turns into, along with the promise to
// callers: exactly one callback, with an empty value and the handle LoadAsync returned.
TEST_F(AssetManagerTest, PackageFaultsMapToErrorCodes) {
    AssetManager& m = StartManager();
    struct Case {
        Engine::AssetFault fault;
        ErrorCode expected;
    };
    const Case cases[] = {
        {Engine::AssetFault::NullOperation, ErrorCode::NullOperation},
        {Engine::AssetFault::InvalidOperation, ErrorCode::InvalidOperation},
        {Engine::AssetFault::Throw, ErrorCode::Exception},
        {Engine::AssetFault::Fail, ErrorCode::UnknownFailed},
        {Engine::AssetFault::NullResult, ErrorCode::ResultIsNull},
    };
    Engine::LogCapture log;
    for (const Case& c : cases) {
        package().SetFault("text/hello.txt", c.fault);
        int calls = 0;
        // Starts true, so the check below fails unless the callback ran and was given a null
        // asset.
        bool gotAsset = true;
        const Handle* calledWith = nullptr;
        auto h = m.LoadAsync<std::shared_ptr<Engine::TextAsset>>(
            "text/hello.txt", [&](std::shared_ptr<Engine::TextAsset> asset, Handle& handle) {
                ++calls;
                gotAsset = asset != nullptr;
                calledWith = &handle;
            });
        // Even a package call that throws must not finish the handle inside LoadAsync.
        EXPECT_FALSE(h->IsDone());
        ASSERT_TRUE(Await(h));
        EXPECT_EQ(h->Error(), c.expected) << static_cast<int>(c.fault);
        // A thrown package call has no operation yet, so the callback stays attached: every
        // failure reaches it once, with the empty value and its own handle.
        EXPECT_EQ(calls, 1) << static_cast<int>(c.fault);
        EXPECT_FALSE(gotAsset) << static_cast<int>(c.fault);
        EXPECT_EQ(calledWith, h.get()) << static_cast<int>(c.fault);
        h->Dispose();
    }
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "is Error."));
    package().ClearFaults();
    Frames(2);
    // Failed operations have to be released as well; one kept back by any of the five cases would
    // show here.
    EXPECT_EQ(LiveOps(), 0u);
}

// A loaded handle's result is read where the operation keeps it: as its own class or as an
// object, the same asset Result() copies out, with no allocation; once disposed, none.
TEST_F(AssetManagerTest, ALoadedResultIsReadInPlace) {
    AssetManager& m = StartManager();
    auto h = m.LoadAsync<std::shared_ptr<Engine::TextAsset>>("text/hello.txt");
    ASSERT_TRUE(Await(h));
    // Result() copies the value out, which may allocate, so it is called before counting starts.
    const auto copied = Handle::Convert<std::shared_ptr<Engine::TextAsset>>(h->Result());
    ASSERT_NE(copied, nullptr);
    std::shared_ptr<Engine::TextAsset> text;
    std::shared_ptr<Engine::Object> object;
    int64_t allocations = 0;
    {
        // The count lives only around the two reads, and its total is taken before any EXPECT
        // runs, because the test macros may allocate too.
        alloc_test::AllocationCount count;
        text = h->GetResult<std::shared_ptr<Engine::TextAsset>>();
        object = h->GetResult<std::shared_ptr<Engine::Object>>();
        allocations = count.count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(text, copied);
    EXPECT_EQ(object, std::static_pointer_cast<Engine::Object>(copied));
    h->Dispose();
    // The local copies still keep the asset alive here, so the null shows that the handle let go
    // of its result, not that the asset is gone.
    EXPECT_EQ(h->GetResult<std::shared_ptr<Engine::TextAsset>>(), nullptr);
    EXPECT_FALSE(h->Result().has_value());
}

// A path's address is folded to the catalogue's form and kept: every request of the path reads
// the one kept address.
TEST_F(AssetManagerTest, APathsAddressIsFoldedOnceAndKeptForEveryRequestOfIt) {
    AssetManager& m = StartManager();
    // Key() belongs to OperationHandle, and the cast gives null for any other kind of handle, so
    // this is meant only for handles made by a load.
    const auto keyOf = [](const HandlePtr& h) { return std::dynamic_pointer_cast<OperationHandle>(h)->Key(); };
    auto first = m.LoadAsync<std::shared_ptr<Engine::TextAsset>>("Text\\Hello.TXT");
    auto again = m.LoadAsync<std::shared_ptr<Engine::TextAsset>>("text/hello.txt");
    ASSERT_TRUE(Await(first));
    ASSERT_TRUE(Await(again));
    EXPECT_EQ(first->Error(), ErrorCode::None);
    EXPECT_NE(first->GetResult<std::shared_ptr<Engine::TextAsset>>(), nullptr);
    EXPECT_EQ(keyOf(first).Address(), "text/hello.txt");
    ASSERT_NE(keyOf(first).keptAddress, nullptr);
    // Compares the pointers, not the text: two equal strings kept separately would fail.
    EXPECT_EQ(keyOf(first).keptAddress, keyOf(again).keptAddress);
    first->Dispose();
    again->Dispose();
}

// A reference's runtime key is kept too: the pools load the same references wave after wave,
// and each request and its handle read the one kept key instead of copying its text.
TEST_F(AssetManagerTest, AReferencesRuntimeKeyIsKeptForEveryRequestOfIt) {
    AssetManager& m = StartManager();
    // The reference is named only by the remote catalogue, so the loads below would be refused
    // without this service.
    auto service = m.SetServiceAsync(kHost, false);
    ASSERT_TRUE(Await(service));
    service->Dispose();
    const auto keyOf = [](const HandlePtr& h) { return std::dynamic_pointer_cast<OperationHandle>(h)->Key(); };
    // The two references are separate temporaries with equal text, so a shared key must have been
    // found by its text and not through the reference object.
    auto first = m.LoadAsync<std::shared_ptr<Engine::PrefabAsset>>(Engine::AssetReference("guid-enemy"));
    auto again = m.LoadAsync<std::shared_ptr<Engine::PrefabAsset>>(Engine::AssetReference("guid-enemy"));
    ASSERT_TRUE(Await(first));
    ASSERT_TRUE(Await(again));
    EXPECT_EQ(first->Error(), ErrorCode::None);
    EXPECT_NE(first->GetResult<std::shared_ptr<Engine::PrefabAsset>>(), nullptr);
    EXPECT_EQ(keyOf(first).PackageKey(), "guid-enemy");
    ASSERT_NE(keyOf(first).keptRuntimeKey, nullptr);
    EXPECT_EQ(keyOf(first).keptRuntimeKey, keyOf(again).keptRuntimeKey);
    EXPECT_TRUE(keyOf(first).reference.RuntimeKey().empty()) << "the request copied the key's text";
    // A reference no catalogue names is still refused.
    auto missing = m.LoadAsync<std::shared_ptr<Engine::PrefabAsset>>(Engine::AssetReference("guid-none"));
    ASSERT_TRUE(Await(missing));
    EXPECT_EQ(missing->Error(), ErrorCode::IsNotExistFile);
    first->Dispose();
    again->Dispose();
    missing->Dispose();
}

// Covers disposal from two sides: from outside while the operation hangs, and from inside the
// handle's own completion callback. In both, code awaiting the handle must be resumed, or its
// coroutine would wait for ever.
TEST_F(AssetManagerTest, DisposalReleasesOnceKeepsErrorAndResumesAwaiters) {
    AssetManager& m = StartManager();
    package().SetFault("text/hello.txt", Engine::AssetFault::Hang);
    auto h = m.LoadAsync<std::shared_ptr<Engine::TextAsset>>("text/hello.txt");
    bool resumed = false;
    // The handle and the flag are parameters, not captures, because parameters are stored in the
    // coroutine frame. Captures would live in the temporary lambda, which is gone at the end of
    // this statement while the coroutine is still suspended.
    auto waiter = [](HandlePtr handle, bool& flag) -> Engine::Task<void> {
        co_await handle;
        flag = true;
    }(h, resumed);
    // The injected hang keeps the operation from ending by itself, so only Dispose can be what
    // resumes the waiter.
    Frames(3);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(LiveOps(), 1u);
    h->Dispose();
    // No frame is stepped in between: the waiter is resumed within the call to Dispose.
    EXPECT_TRUE(resumed);
    EXPECT_TRUE(h->IsDone());
    EXPECT_TRUE(h->IsDisposed());
    EXPECT_FALSE(h->Result().has_value());
    EXPECT_EQ(LiveOps(), 0u);
    // A second Dispose must do nothing; releasing or counting down again would upset the totals.
    h->Dispose();
    EXPECT_EQ(m.liveHandleCount(), 0u);

    // Disposed inside its own completion callback: awaiters still resume, the error stays.
    package().ClearFaults();
    bool resumed2 = false;
    auto refused = m.LoadAsync<std::shared_ptr<Engine::TextAsset>>(
        "missing", [](std::shared_ptr<Engine::TextAsset>, Handle& self) { self.Dispose(); });
    // The waiter attaches before the frame on which the refusal completes, so it is already
    // suspended when the callback disposes the handle.
    auto waiter2 = [](HandlePtr handle, bool& flag) -> Engine::Task<void> {
        co_await handle;
        flag = true;
    }(refused, resumed2);
    Frames(2);
    EXPECT_TRUE(resumed2);
    EXPECT_EQ(refused->Error(), ErrorCode::IsNotExistFile);
}

// An instance's handle ends with its object: destroying the object disposes the handle and
// releases the operation, so callers who only destroy the object leave nothing behind.
TEST_F(AssetManagerTest, InstanceHandleFollowsItsObject) {
    AssetManager& m = StartManager();
    auto h = m.InstantiateAsync("ui/system/dialog.prefab");
    ASSERT_TRUE(Await(h));
    Engine::SceneObject* o = h->GetResult<Engine::SceneObject*>();
    ASSERT_NE(o, nullptr);
    EXPECT_NE(o->GetComponent<DestroyDispatcher>(), nullptr);
    Frames(2);
    Engine::Destroy(o);
    Frames(2);
    EXPECT_TRUE(h->IsDisposed());
    EXPECT_EQ(LiveOps(), 0u);

    // Made inactive under an inactive parent and destroyed before ever being active.
    auto* parent = Engine::SceneObject::Create("Parent");
    parent->SetActive(false);
    // A component on an object that has never been active may not have been woken, so the link
    // from object to handle needs its own check here.
    auto inactive = m.InstantiateAsync("ui/system/dialog.prefab", parent);
    ASSERT_TRUE(Await(inactive));
    Engine::Destroy(inactive->GetResult<Engine::SceneObject*>());
    Frames(3);
    EXPECT_TRUE(inactive->IsDisposed());
}

TEST_F(AssetManagerTest, UnionDelayAndCatalogueAddress) {
    AssetManager& m = StartManager();
    // A cache clear before any service: an empty handle one frame later.
    auto empty = m.ClearCacheAsync();
    EXPECT_FALSE(empty->IsDone());
    loop().Step();
    EXPECT_TRUE(empty->IsDone());
    EXPECT_EQ(empty->Error(), ErrorCode::None);
    EXPECT_FLOAT_EQ(empty->Progress(), 1.0f);

    m.LoadDelayTime = 2.0f;
    auto h = m.LoadAsync<std::shared_ptr<Engine::TextAsset>>("text/hello.txt");
    const double start = Engine::Time::clock().time();
    ASSERT_TRUE(Await(h));
    // Two seconds are about 120 frames of 1/60 s, well within the cap of 600, and the tolerance of
    // 0.1 s leaves room for about six frames around the delay.
    EXPECT_NEAR(Engine::Time::clock().time() - start, 2.0, 0.1);

    // A fixed clock makes the time query predictable: the address takes year, month, day, hour,
    // minute and second as one run of digits, so 3:04:05 on 2 January 2025 ends it with
    // 20250102030405.
    world_.Get<Engine::SystemClock>().SetFixed(Engine::DateTime(2025, 1, 2, 3, 4, 5, Engine::DateTimeKind::Local));
    EXPECT_EQ(AssetManager::CatalogueAddress("https://cdn.test/Android"),
              "https://cdn.test/Android/catalog_1.json?t=20250102030405");
    EXPECT_EQ(AssetManager::CatalogueAddress("http://cdn.test/Android"), "http://cdn.test/Android/catalog_1.json");
    // The scheme is compared with its case, so an address in capitals gets no time query, just
    // like a plain http one.
    EXPECT_EQ(AssetManager::CatalogueAddress("HTTPS://cdn.test"), "HTTPS://cdn.test/catalog_1.json");
    EXPECT_EQ(AssetManager::WebRequestLimit(1), 1);
    EXPECT_EQ(AssetManager::WebRequestLimit(4), 3);
}

// Covers what a change of host does to the registered catalogues: a failed one leaves them alone,
// a second host takes the place of the first, and the exclusive form drops the packaged catalogue
// until a reset.
TEST_F(AssetManagerTest, FailedConnectionLeavesCataloguesAndOneRemoteAtATime) {
    AssetManager& m = StartManager();
    const size_t keys = m.keys().size();
    auto failed = m.SetServiceAsync("http://content.test/none", false);
    ASSERT_TRUE(Await(failed));
    EXPECT_NE(failed->Error(), ErrorCode::None);
    EXPECT_EQ(m.keys().size(), keys);
    // The second host is set without a reset in between. Afterwards there must be one added
    // catalogue, which with the packaged one makes two locators, not three.
    for (const std::string& host : {kHost, kBadHost}) {
        auto h = m.SetServiceAsync(host, false);
        ASSERT_TRUE(Await(h));
        EXPECT_EQ(h->Error(), ErrorCode::None);
    }
    EXPECT_EQ(m.addedLocatorCount(), 1u);
    EXPECT_EQ(package().ResourceLocators().size(), 2u);
    // With true the remote catalogue stands alone, so keys that only the packaged one holds
    // disappear.
    auto only = m.SetServiceAsync(kHost, true);
    ASSERT_TRUE(Await(only));
    EXPECT_EQ(package().ResourceLocators().size(), 1u);
    EXPECT_FALSE(m.IsExist("text/local-only.txt"));
    m.ResetService();
    EXPECT_TRUE(m.IsExist("text/local-only.txt"));
    EXPECT_TRUE(m.IsExist("ui/system/dialog.prefab"));
}

}  // namespace

namespace {

using namespace Ovani::AssetSystem;

class AssetManagerLimitsTest : public asset_test::AssetTest {};

// The first half holds downloads to one request at a time; the second destroys the manager while
// handles are pending and coroutines await them.
TEST_F(AssetManagerLimitsTest, DownloadsRespectTheRequestLimitAndHandlesOutliveTheManager) {
    AssetManager& m = StartManager();
    auto service = m.SetServiceAsync(asset_test::kHost, false);
    ASSERT_TRUE(StepUntil([&] { return service->IsDone(); }));
    service->Dispose();
    package().SetMaxConcurrentWebRequests(0);
    EXPECT_EQ(package().maxConcurrentWebRequests(), 1) << "never below one request";
    auto download = m.DownloadAsync("Default");
    size_t most = 0;
    ASSERT_TRUE(StepUntil([&] {
        // Sampled on every frame. The group needs two bundles, so without the limit two requests
        // could be pending together.
        most = std::max(most, transport_->pendingCount());
        return download->IsDone();
    }));
    EXPECT_EQ(most, 1u);
    EXPECT_EQ(download->Error(), ErrorCode::None);
    download->Dispose();

    // Pending handles whose completion the manager would have run complete, with an error, when
    // it goes; the frames awaiting them go with it unresumed, whichever of them would have run
    // that completion.
    auto refused = m.LoadAsync<std::shared_ptr<Engine::TextAsset>>("missing");
    auto empty = m.ClearCacheAsync();
    bool called = false;
    auto waiting = m.SetServiceAsync(asset_test::kHost, false, [&](Handle&) { called = true; });
    // Counts the destruction of the coroutine frame that holds it. Moving empties the source, so
    // of the temporary, the parameter and the copy in the frame, only the last adds one.
    struct FreedFlag {
        explicit FreedFlag(int& freed) : freed_(&freed) {}
        FreedFlag(FreedFlag&& o) noexcept : freed_(std::exchange(o.freed_, nullptr)) {}
        ~FreedFlag() {
            if (freed_) ++*freed_;
        }
        int* freed_;
    };
    int freed = 0;
    int resumed = 0;
    // The flag is unused in the body and is taken by value only so that it lives and dies with the
    // frame.
    auto awaits = [](HandlePtr handle, [[maybe_unused]] FreedFlag flag, int& count) -> Engine::Task<void> {
        co_await handle;
        ++count;
    };
    auto awaitingRefused = awaits(refused, FreedFlag(freed), resumed);
    auto awaitingService = awaits(waiting, FreedFlag(freed), resumed);
    // Takes effect at once, without a frame, so the completions checked below come from the
    // manager's teardown and not from the loop.
    Engine::DestroyImmediate(m.sceneObject());
    EXPECT_TRUE(refused->IsDone());
    // The refusal had already settled this error, and the teardown does not put a more general one
    // in its place.
    EXPECT_EQ(refused->Error(), ErrorCode::IsNotExistFile);
    EXPECT_TRUE(waiting->IsDone());
    EXPECT_TRUE(called);
    EXPECT_NE(waiting->Error(), ErrorCode::None);
    // Both frames were destroyed, as the two freed flags show, yet neither ran the code after its
    // co_await, which could otherwise have used a manager that was going away.
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(freed, 2);
    // The task object outlives its frame and keeps reporting Pending, so it must not be waited for
    // after the manager has gone.
    EXPECT_EQ(awaitingRefused.Status(), Engine::TaskStatus::Pending);
}

}  // namespace

namespace {

// A packaged bundle read while a script rewrites it in place comes back short; the load fails
// with the sizes it saw, not with its JSON's syntax error, and the whole bundle loads again.
TEST_F(AssetManagerTest, ShortPackagedBundleFailsWithItsSizes) {
    // Works on a copy under the temporary root, because the bundle is cut short below and other
    // tests read the same fixture files.
    const std::filesystem::path fixtures = std::filesystem::path(OVANI_FIXTURES_DIR) / "assets/packaged/aa";
    const std::filesystem::path copy = root_ / "packaged-copy";
    std::filesystem::create_directories(copy / "bundles");
    std::filesystem::copy_file(fixtures / "catalog.json", copy / "catalog.json");
    const std::filesystem::path bundle = copy / "bundles/local.bundle";
    std::filesystem::copy_file(fixtures / "bundles/local.bundle", bundle);
    package().SetPackagedCatalogue(copy / "catalog.json");
    // Started only after the catalogue is pointed at the copy, so that its start-up reads the copy
    // and not the fixture.
    StartManager();
    struct Case {
        const char* what;
        size_t keep;  // bytes of the bundle on disk; npos for all of it
        bool loads;
    };
    for (const Case& c : {Case{"empty", 0, false}, Case{"cut", 40, false}, Case{"whole", std::string::npos, true}}) {
        SCOPED_TRACE(c.what);
        // copy_file fails when its target exists, so the bundle of the previous case is removed
        // first. Each case then starts from a whole file before it is cut.
        std::filesystem::remove(bundle);
        std::filesystem::copy_file(fixtures / "bundles/local.bundle", bundle);
        if (c.keep != std::string::npos) std::filesystem::resize_file(bundle, c.keep);
        Engine::AssetOperationPtr op = package().LoadAssetAsync("text/hello.txt", "text");
        ASSERT_TRUE(StepUntil([&] { return op->IsDone(); }));
        EXPECT_EQ(op->Status() == Engine::AsyncOperationStatus::Succeeded, c.loads);
        if (!c.loads) {
            std::string why;
            try {
                // An exception pointer can only be read by throwing it again. If there is none,
                // the text stays empty and the check below fails.
                if (op->OperationException()) std::rethrow_exception(op->OperationException());
            } catch (const std::exception& e) {
                why = e.what();
            }
            // For the cut case the message must contain "bundle local read 40 bytes where its
            // catalogue says 176", and for the empty case the same with 0.
            EXPECT_NE(why.find("bundle local read " + std::to_string(c.keep) + " bytes where its catalogue says 176"),
                      std::string::npos)
                << why;
        }
        package().Release(op);
    }
}

// The update pass wakes for whatever is made, whenever: a load made after idle frames ends on the
// next frame, one made by a completion during the pass waits for the frame after, and a delayed
// one is kept pending through the frames it waits.
TEST_F(AssetManagerTest, LoadsMadeWhileIdleOrDuringThePassEndOnTheirFrames) {
    StartManager();
    // Lets the update pass go idle first, so the load below has to wake it.
    Frames(5);
    const int64_t made = Engine::Time::frameCount();
    Engine::AssetOperationPtr second;
    int64_t firstAt = -1, secondAt = -1, delayedAt = -1;
    Engine::AssetOperationPtr first = package().LoadAssetAsync("text/hello.txt", "text");
    first->OnCompleted([&](Engine::AssetOperation&) {
        firstAt = Engine::Time::frameCount();
        second = package().LoadAssetAsync("text/hello.txt", "text");
        second->OnCompleted([&](Engine::AssetOperation&) { secondAt = Engine::Time::frameCount(); });
        // Made during the pass that completed the first load, this one must not be finished by
        // that same pass; it ends one frame later.
        EXPECT_FALSE(second->IsDone());
    });
    package().SetFault("text/hello.txt", Engine::AssetFault::Delay, 3);
    // The delay applies to this request alone, although all three load the same key: the first was
    // made before the fault was set, and the second is made after it has been cleared.
    Engine::AssetOperationPtr delayed = package().LoadAssetAsync("text/hello.txt", "text");
    package().SetFault("text/hello.txt", Engine::AssetFault::None);
    delayed->OnCompleted([&](Engine::AssetOperation&) { delayedAt = Engine::Time::frameCount(); });
    ASSERT_TRUE(StepUntil([&] { return second && second->IsDone() && delayed->IsDone(); }));
    EXPECT_EQ(firstAt, made + 1);
    EXPECT_EQ(secondAt, made + 2);
    // One frame as for any load, plus the three of the delay.
    EXPECT_EQ(delayedAt, made + 4);
    EXPECT_EQ(second->Status(), Engine::AsyncOperationStatus::Succeeded);
    for (const auto& op : {first, second, delayed}) package().Release(op);
    // Idle again, and woken again by the next one.
    Frames(3);
    const int64_t again = Engine::Time::frameCount();
    Engine::AssetOperationPtr third = package().LoadAssetAsync("text/hello.txt", "text");
    loop().Step();
    EXPECT_TRUE(third->IsDone());
    EXPECT_EQ(Engine::Time::frameCount(), again + 1);
    package().Release(third);
}

// Assets are read from a few bundles in turn and each bundle is kept parsed, but a bundle file
// rewritten meanwhile is read as it is now, whichever bundles were read in between.
// An operation's name and the key its failures name are the same whether a registered catalogue
// holds the key (its name is then the kept one) or not; a template asset reads its file's name
// and its template's address.
TEST_F(AssetManagerTest, AnOperationNamesItsKeyWhetherACatalogueHoldsItOrNot) {
    StartManager();
    const auto failure = [](const Engine::AssetOperationPtr& op) {
        try {
            if (op->OperationException()) std::rethrow_exception(op->OperationException());
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string("<none>");
    };
    struct Case {
        const char* key;
        bool faulted;
        const char* name;
        const char* error;
    };
    // Crosses a known and an unknown key with and without a fault. For the unknown key the
    // injected failure wins over the missing location, so the fault is looked at first.
    const Case cases[] = {
        {"text/hello.txt", false, "LoadAsset, text/hello.txt", "<none>"},
        {"text/hello.txt", true, "LoadAsset, text/hello.txt", "injected failure for text/hello.txt"},
        {"text/nowhere.txt", false, "LoadAsset, text/nowhere.txt", "no location for key text/nowhere.txt"},
        {"text/nowhere.txt", true, "LoadAsset, text/nowhere.txt", "injected failure for text/nowhere.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.faulted ? " faulted" : ""));
        if (c.faulted) package().SetFault(c.key, Engine::AssetFault::Fail);
        Engine::AssetOperationPtr op = package().LoadAssetAsync(c.key);
        EXPECT_EQ(op->DebugName(), c.name);
        // Read before any frame is stepped, while the operation is unfinished, so the name has to
        // be in place from the moment it is made.
        const std::vector<std::string> live = package().LiveOperations();
        EXPECT_NE(std::find(live.begin(), live.end(), c.name), live.end());
        ASSERT_TRUE(StepUntil([&] { return op->IsDone(); }));
        EXPECT_EQ(failure(op), c.error);
        package().Release(op);
        package().ClearFaults();
    }

    Engine::AssetOperationPtr op = package().LoadAssetAsync("ui/system/dialog.prefab", "template");
    ASSERT_TRUE(StepUntil([&] { return op->IsDone(); }));
    // The result is stored under the general object type, so it must be asked for as that and then
    // cast down; asking for the prefab type directly would not match what is stored.
    const auto* object = op->Result().get<std::shared_ptr<Engine::Object>>();
    ASSERT_NE(object, nullptr);
    const auto prefab = std::dynamic_pointer_cast<Engine::PrefabAsset>(*object);
    ASSERT_NE(prefab, nullptr);
    // The name is the last part of the key without its extension: ui/system/dialog.prefab gives
    // dialog.
    EXPECT_EQ(prefab->name(), "dialog");
    EXPECT_EQ(prefab->templateAddress(), "fixture/dialog_local");
    package().Release(op);
    EXPECT_EQ(LiveOps(), 0u) << ::testing::PrintToString(package().LiveOperations());
}

// Reads bundles in a set order and rewrites some of them between reads, to show that keeping
// bundles parsed never serves old text. It builds its own catalogue, so that it can have more
// bundles than are kept.
TEST_F(AssetManagerTest, ABundleRewrittenBetweenReadsOfOthersIsReadAsItIsNow) {
    const std::filesystem::path copy = root_ / "packaged-several";
    std::filesystem::create_directories(copy / "bundles");
    const auto bundleText = [](const std::string& word) {
        return "{\"assets\": {\"text/word\": {\"text\": \"" + word + "\", \"type\": \"text\"}}}";
    };
    // Six bundles, more than are kept, each with one five-letter word.
    const std::vector<std::string> words = {"apple", "berry", "cherry", "dates", "elder", "figgy"};
    std::string bundles, entries;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string id = "b" + std::to_string(i);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything reads it.
        std::ofstream(copy / "bundles" / (id + ".bundle")) << bundleText(words[i]);
        // The size must equal the length of the text on disk, or the load would fail as a short
        // read; for apple that is 60 bytes.
        bundles += std::string(i ? "," : "") + "\"" + id + "\": {\"url\": \"bundles/" + id + ".bundle\", \"size\": " +
                   std::to_string(bundleText(words[i]).size()) + ", \"sha256\": \"" + std::string(64, '0') + "\"}";
        // Each bundle holds its word under the same inner path, so an answer taken from the wrong
        // parsed bundle shows up as the wrong word.
        entries += std::string(i ? "," : "") + "{\"keys\": [\"text/" + id + ".txt\"], \"type\": \"text\", \"bundle\": \"" +
                   id + "\", \"path\": \"text/word\"}";
    }
    std::ofstream(copy / "catalog.json") << "{\"version\": 1, \"bundles\": {" << bundles << "}, \"entries\": [" << entries << "]}";
    package().SetPackagedCatalogue(copy / "catalog.json");
    StartManager();
    const auto read = [&](size_t i) {
        // Goes through the package and releases the operation each time, so no earlier result is
        // held while the next one is read.
        Engine::AssetOperationPtr op = package().LoadAssetAsync("text/b" + std::to_string(i) + ".txt", "text");
        EXPECT_TRUE(StepUntil([&] { return op->IsDone(); }));
        std::string text = "<failed>";
        if (op->Status() == Engine::AsyncOperationStatus::Succeeded) {
            const auto* object = op->Result().get<std::shared_ptr<Engine::Object>>();
            if (const auto asset = object ? std::dynamic_pointer_cast<Engine::TextAsset>(*object) : nullptr) text = asset->text();
        }
        package().Release(op);
        return text;
    };
    const auto rewrite = [&](size_t i, const std::string& word) {
        const std::filesystem::path file = copy / "bundles" / ("b" + std::to_string(i) + ".bundle");
        // The new time is counted from the file's own last time and not from the clock, so a
        // bundle rewritten twice, as b0 is, gets a different time each time.
        const auto before = std::filesystem::last_write_time(file);
        std::ofstream(file, std::ios::trunc) << bundleText(word);
        // Rewritten in the same tick as the read before it, the file still shows a later time.
        std::filesystem::last_write_time(file, before + std::chrono::seconds(1));
    };
    struct Step {
        size_t bundle;
        const char* rewriteTo;  // null: read as it is
        const char* expected;
    };
    // Each rewrite uses a word as long as the one it replaces, since the catalogue keeps its old
    // size. The length therefore gives no hint of the change: only the file's time and its content
    // do. A rewritten word must also last, so b1 still reads bread at the end.
    const Step steps[] = {
        {0, nullptr, "apple"}, {1, nullptr, "berry"}, {0, nullptr, "apple"},  // read in turn
        {0, "amber", "amber"}, {1, nullptr, "berry"},                          // the last one read, rewritten
        {1, "bread", "bread"}, {0, nullptr, "amber"},                          // one read before it, rewritten
        {2, nullptr, "cherry"}, {3, nullptr, "dates"}, {4, nullptr, "elder"}, {5, nullptr, "figgy"},
        {0, "aspen", "aspen"}, {1, nullptr, "bread"},  // read again after more than are kept
    };
    for (const Step& step : steps) {
        SCOPED_TRACE("bundle " + std::to_string(step.bundle));
        // The rewrite comes just before the read, so a parsed copy kept from an earlier step is
        // already out of date when the load asks for it.
        if (step.rewriteTo) rewrite(step.bundle, step.rewriteTo);
        EXPECT_EQ(read(step.bundle), step.expected);
    }
}

}  // namespace
