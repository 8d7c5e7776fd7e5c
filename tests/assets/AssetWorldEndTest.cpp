// Frames awaiting asset handles when their world ends: freed before any scene goes, never
// resumed by whatever completes or disposes a handle while the world is torn down.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "assets/assetsystem/AssetManager.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/ContentTransport.h"
#include "engine/assets/FrameSteps.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/loop/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace {

using Ovani::AssetSystem::AssetManager;
using Ovani::AssetSystem::HandleImpl;
using Ovani::AssetSystem::HandlePtr;

// Gives a handle up as it goes: a world's end deletes its scenes' objects without their
// OnDestroy, so this is the last that disposing the handle could resume its frame.
struct HandleGiver : Engine::Component {
    HandlePtr handle;
    bool* gone = nullptr;
    ~HandleGiver() override {
        if (gone) *gone = true;
        if (handle) handle->Dispose();
    }
};

struct Seen {
    int resumed = 0;
    int freed = 0;
    bool freedBeforeTheGiverWent = false;
    bool giverGone = false;
};

// Counts its frame's end, and whether the giver had gone by then.
struct FrameEnd {
    explicit FrameEnd(Seen& seen) : seen_(&seen) {}
    FrameEnd(FrameEnd&& o) noexcept : seen_(std::exchange(o.seen_, nullptr)) {}
    ~FrameEnd() {
        if (!seen_) return;
        ++seen_->freed;
        seen_->freedBeforeTheGiverWent = !seen_->giverGone;
    }
    Seen* seen_;
};

// Awaits the handle; resumed, it starts a load of its own and awaits that, as a loading step
// goes on to the next object.
Engine::Task<void> AwaitsThenLoads(HandlePtr handle, [[maybe_unused]] FrameEnd end, Seen& seen) {
    co_await handle;
    ++seen.resumed;
    AssetManager* m = AssetManager::Instance();
    if (!m) co_return;
    HandlePtr next = m->LoadAsync<std::shared_ptr<Engine::TextAsset>>("text/hello.txt");
    co_await next;
    ++seen.resumed;
}

// A world of its own, with the fixture content and an asset manager, that a test can end.
class EndingWorld {
public:
    EndingWorld() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ovani-asset-end-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        Engine::World::Scope scope(*world_);
        world_->Get<Engine::ApplicationState>().SetRoot(root_);
        loop().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(1.0 / 60.0));
        const std::filesystem::path fixtures = std::filesystem::path(OVANI_FIXTURES_DIR) / "assets";
        package().SetTransport(std::make_shared<Engine::FileTransport>(loop(), "http://content.test/", fixtures));
        package().SetPackagedCatalogue(fixtures / "packaged/aa/catalog.json");
    }
    ~EndingWorld() {
        End();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    Engine::World& world() { return *world_; }
    Engine::PlayerLoop& loop() { return world_->Get<Engine::PlayerLoop>(); }
    Engine::AssetPackage& package() { return world_->Get<Engine::AssetPackage>(); }
    void End() { world_.reset(); }

private:
    std::unique_ptr<Engine::World> world_ = std::make_unique<Engine::World>();
    std::filesystem::path root_;
};

}  // namespace

// A load in flight when the world ends, awaited by a frame and held by an object that disposes it
// as it goes. The world's scenes go without their objects' OnDestroy, the manager's included, so
// nothing but the world's own end frees that frame: it goes with the world's first ends,
// unresumed, before the object goes. Left, it would hold its handle (and the handle it) for good;
// resumed by the disposal, it would start a load nobody completes any more.
TEST(AssetWorldEnd, AFrameAwaitingAHandleGoesUnresumedBeforeItsHolderDisposesIt) {
    for (const bool giverFirst : {true, false}) {
        SCOPED_TRACE(giverFirst ? "the holder made before the manager" : "the holder made after the manager");
        const size_t handlesBefore = HandleImpl::LiveCount();
        Seen seen;
        {
            EndingWorld ending;
            Engine::World::Scope scope(ending.world());
            HandleGiver* giver = nullptr;
            if (giverFirst) giver = Engine::SceneObject::Create("Giver")->AddComponent<HandleGiver>();
            AssetManager* m = Engine::SceneObject::Create("AssetManager")->AddComponent<AssetManager>();
            if (!giverFirst) giver = Engine::SceneObject::Create("Giver")->AddComponent<HandleGiver>();
            ASSERT_TRUE(frame_steps::StepUntil(ending.loop(), [&] { return m->IsInitialized(); }, 600));
            giver->gone = &seen.giverGone;
            giver->handle = m->LoadAsync<std::shared_ptr<Engine::TextAsset>>("text/hello.txt");
            ASSERT_FALSE(giver->handle->IsDone());
            auto task = AwaitsThenLoads(giver->handle, FrameEnd(seen), seen);
            ending.End();
            EXPECT_EQ(task.Status(), Engine::TaskStatus::Pending);
        }
        EXPECT_EQ(seen.resumed, 0);
        EXPECT_EQ(seen.freed, 1);
        EXPECT_TRUE(seen.freedBeforeTheGiverWent);
        EXPECT_TRUE(seen.giverGone);
        EXPECT_EQ(HandleImpl::LiveCount(), handlesBefore) << "a frame left awaiting a handle keeps it";
    }
}
