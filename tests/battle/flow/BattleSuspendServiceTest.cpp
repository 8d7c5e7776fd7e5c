// The title reaches the suspend files through its port: the offer sees a snapshot, a decline
// deletes it, and a queued write runs from the world's main-thread queue.
#include <gtest/gtest.h>

#include "SuspendFixture.h"
#include "app/title/AppTitleServices.h"
#include "battle/flow/BattleSuspendService.h"
#include "battle/flow/GameStatesContinue.h"
#include "battle/flow/GameStatesFinish.h"
#include "engine/device/Application.h"
#include "engine/loop/LoopFixture.h"

namespace {

// Drives one installed suspend service from both ends: snapshots go in through its store, and a
// separately built title object must see, resume and delete them. The battle flow's and the
// finish's delete callbacks are then held to the same result, each against a newly written
// snapshot.
class BattleSuspendServiceTest : public loop_test::LoopTest {};

TEST_F(BattleSuspendServiceTest, TitleOffersAndDeclineDeletes) {
    OvaniTest::SuspendFolder folder;
    Engine::Application::state().SetRoot(folder.root);
    auto service = Ovani::Battle::InstallBattleSuspendService(world_);
    Ovani::AppTitleServices title;
    EXPECT_FALSE(title.IsExistsAnyInterruptedData());

    Ovani::Battle::GameInterruptedData game;
    game.gameSaveData = OvaniTest::FittingSave();
    service->store().StackInterruptedData(std::string(Ovani::Battle::kEmptyGuidText),
                                          Ovani::Battle::InterruptedLines::ToLine(game));
    // With false the write is only queued: it stays pending until the loop steps, so the title is
    // asked after that step.
    service->store().SaveInterruptedData(Ovani::ApplicationState::Play, false);
    EXPECT_EQ(service->store().PendingWriteCount(), 1u);
    loop().Step();
    EXPECT_EQ(service->store().PendingWriteCount(), 0u);
    EXPECT_TRUE(title.IsExistsAnyInterruptedData());
    // rfind with start position 0 can match only at the front, so a result of 0 means the path
    // begins with the cache folder.
    EXPECT_EQ(service->store().PlayDataPath().rfind(Engine::Application::temporaryCachePath(), 0), 0u);

    title.SetStateResume(true);
    EXPECT_TRUE(service->IsResumeRequested());
    title.DeleteInterruptedData();
    EXPECT_FALSE(title.IsExistsAnyInterruptedData());

    // The finish and the retire delete them too.
    for (auto& remove : {world_.Get<Ovani::BattleFlowServices>().deleteSuspendFiles,
                         world_.Get<Ovani::BattleFinishService>().deleteSuspendFiles}) {
        service->store().StackInterruptedData(std::string(Ovani::Battle::kEmptyGuidText),
                                              Ovani::Battle::InterruptedLines::ToLine(game));
        // With true the snapshot is there without a loop step. Each pass writes its own, since the
        // previous delete left nothing to remove.
        service->store().SaveInterruptedData(Ovani::ApplicationState::Play, true);
        ASSERT_TRUE(title.IsExistsAnyInterruptedData());
        // Stops the test on an unset callback before it is called.
        ASSERT_TRUE(remove);
        remove();
        EXPECT_FALSE(title.IsExistsAnyInterruptedData());
    }
}

}  // namespace
