// A battle's world that ends while frames await tasks: they go as its main-thread queue ends, on
// the world's thread and before any later service of the battle goes.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "assets/assetsystem/AssetManager.h"
#include "battle/BattleWorld.h"
#include "engine/core/World.h"
#include "engine/loop/MainThreadQueue.h"

namespace battle_test {
namespace {

// Goes right after the world's main-thread queue, before the frame waits and every other service,
// and reads what the queue's end left listed.
struct AfterTheQueue {
    explicit AfterTheQueue(Engine::World& world) { world.EndFirst<AfterTheQueue>(Engine::WorldEndStage::FrameWaits); }
    std::shared_ptr<Engine::MainThreadChannel> channel;
    size_t* listedThen = nullptr;
    bool* closedThen = nullptr;
    ~AfterTheQueue() {
        if (!channel) return;
        *listedThen = channel->parkedCount();
        *closedThen = channel->closed();
    }
};

size_t Listed(BattleWorld& battle) {
    return battle.world().Get<Engine::MainThreadQueue>().channel()->parkedCount();
}

// Thrown from a loading step to leave the loading where it stands.
struct LeaveLoading {};

// A battle's loading awaits thousands of tasks at once (every pooled object's load), and under
// them the asset handles of the loads in flight. A world that ends then, as a client quits while
// its battle loads, frees all of them as its queue ends: no frame is left holding a handle, as
// one would be if its pool's end disposed the handle it awaited and resumed it into loads that
// nobody completes any more.
TEST(BattleWorldEnd, ABattleEndedWhileItLoadsFreesItsFramesAwaitingTasksAsItsQueueEnds) {
    const size_t handlesBefore = Ovani::AssetSystem::HandleImpl::LiveCount();
    size_t handlesInLoading = 0;
    size_t listedAtEnd = 0;
    size_t listedThen = ~size_t{0};
    bool closedThen = false;
    {
        BattleWorld battle;
        battle.Do([] { Ovani::AppNetworkManager::Current().OnLoadingBegin(); });
        try {
            battle.Load([&] {
                battle.Frames(1);
                if (Listed(battle) >= 1000) throw LeaveLoading{};
            });
        } catch (const LeaveLoading&) {
        }
        listedAtEnd = Listed(battle);
        handlesInLoading = Ovani::AssetSystem::HandleImpl::LiveCount() - handlesBefore;
        Engine::World& world = battle.world();
        battle.Do([&] {
            AfterTheQueue& probe = world.Get<AfterTheQueue>();
            probe.channel = world.Get<Engine::MainThreadQueue>().channel();
            probe.listedThen = &listedThen;
            probe.closedThen = &closedThen;
        });
    }
    EXPECT_GE(listedAtEnd, 1000u) << "the loading ended before a thousand frames awaited a task";
    EXPECT_EQ(listedThen, 0u);
    EXPECT_TRUE(closedThen);
    EXPECT_GT(handlesInLoading, 0u);
    EXPECT_EQ(Ovani::AssetSystem::HandleImpl::LiveCount(), handlesBefore) << "a frame left awaiting a handle keeps it";
}

}  // namespace
}  // namespace battle_test
