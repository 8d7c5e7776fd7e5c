// The client from launch against the embedded stand-in servers, frames at 1/60 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientSession.h"
#include "EmbeddedStandIns.h"
#include "app/boot/RebootScene.h"
#include "app/boot/RootScene.h"
#include "assets/AssetSystem/AssetManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace {

OvaniClient::SessionOptions Options() {
    OvaniClient::SessionOptions o;
    o.fixtures = OVANI_FIXTURES_DIR;
    o.seed = 1;
    return o;
}

TEST(BootEndToEnd, BootReachesTheTitleAndARebootComesBackWithEverythingReleased) {
    Engine::LogCapture log;
    OvaniClient::ClientSession client(Options());
    client.Launch();
    ASSERT_TRUE(client.RunUntil([&] { return client.Reached("TitleScene"); }, 120))
        << "stopped in " << client.activeScene();
    EXPECT_EQ(client.visits().front().name, "RootScene");
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 0u);

    Engine::World::Scope scope(client.world());
    const auto& progress = client.world().Get<Ovani::Boot::BootProgress>();
    EXPECT_EQ(progress.stage, Ovani::Boot::BootProgress::Stage::Done);
    auto* assets = Ovani::AssetSystem::AssetManager::Instance();
    ASSERT_NE(assets, nullptr);
    client.RunUntil([] { return false; }, 10);
    const size_t handlesAfterBoot = assets->liveHandleCount();

    const size_t visitsBefore = client.visits().size();
    Ovani::Boot::RebootScene::ChangeScene();
    ASSERT_TRUE(client.RunUntil(
        [&] { return client.visits().size() >= visitsBefore + 2 && client.activeScene() == "TitleScene"; }, 300));
    EXPECT_EQ(client.visits()[visitsBefore].name, "RebootScene");
    const auto& lines = client.world().Get<Ovani::Boot::RebootLog>().lines;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Start Terminate");
    EXPECT_EQ(lines.back(), "Finish Reboot");
    client.RunUntil([] { return false; }, 10);
    EXPECT_LE(assets->liveHandleCount(), handlesAfterBoot);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

}  // namespace
