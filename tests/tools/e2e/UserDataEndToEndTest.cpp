// The user data of the client as the boot wires it, against the embedded stand-ins: the fixture
// user's rank, stamina, presents and schedule windows judged at the server's time with the master
// tables; a reply's notify refetched; the stamina-full notification's time; the install time and
// the tutorial card a new player's requests carry; the data transfer refused while its screens
// are missing; a save handed back on a fixed frame however long its write takes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "ClientSession.h"
#include "SessionSupport.h"
#include "EmbeddedStandIns.h"
#include "ScriptedPlayer.h"
#include "app/links/NotificationManager.h"
#include "app/system/dialog/SystemDialogController.h"
#include "app/title/TitleUIManager.h"
#include "app/ui/UICommonButton.h"
#include "data/storage/FileBackend.h"
#include "data/storage/FileUtil.h"
#include "data/storage/SaveDataManager.h"
#include "data/user/ClientUserMission.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/device/Notifications.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/SystemClock.h"
#include "engine/text/Text.h"
#include "engine/ui/UiDriver.h"
#include "net/platform/BackupManager.h"
#include "serialization/PythonMsgpack.h"

namespace {

using OvaniClient::ClientSession;
using Ovani::Utility::UserDataManager;

OvaniClient::SessionOptions Options() { return e2e_test::FixtureOptions(); }

constexpr long long kFrameBudget = 600;
constexpr uint32_t kServerTime = 1767225600;  // the fixture's time reply

std::string Errors(const Engine::LogCapture& log) { return e2e_test::ErrorLines(log); }

std::vector<std::string> Ids(const std::vector<Ovani::Utility::UserPresentBox>& presents) {
    std::vector<std::string> ids;
    for (const auto& p : presents) ids.push_back(p.Id);
    return ids;
}

TEST(UserDataEndToEnd, TheFixtureUserIsJudgedAtTheServerTimeWithTheMasterTables) {
    Engine::LogCapture log;
    ClientSession client(Options());
    ASSERT_TRUE(client.SeedAccount("3f0b8e2c-1d4a-4c55-9a61-0e2d7b9c4a10", 123456789, 3));
    // The last schedule's reply says the special box changed.
    OvaniTest::GameApiServer::Script notify;
    notify.notifies = {static_cast<int32_t>(Ovani::NotifyId::UpdateUserSpecialBox)};
    client.standIns()->api().Push("/home/daily_schedule", notify);
    client.standIns()->ClearLog();
    // The device clock a day ahead of the server's: the sign-in's reply arrives before the time
    // reply, and stamina counted on the device clock would show full.
    client.world().Get<Engine::SystemClock>().SetFixed(
        Engine::DateTimeOffset::FromUnixTimeSeconds(kServerTime + 86400).UtcDateTime());
    client.Launch();
    Engine::World::Scope scope(client.world());
    const auto& user = UserDataManager::Instance();
    // In the frame the server's time arrives, stamina already follows it.
    ASSERT_TRUE(client.RunUntil([&] { return user.MaxStamina() > 0 && user.Now() < kServerTime + 60; }, kFrameBudget))
        << "stopped in " << client.activeScene() << "\n" << Errors(log);
    EXPECT_EQ(user.CurrentStamina(), 10u) << "counted on the server's time, not the device's";
    ASSERT_TRUE(client.RunUntil([&] { return client.Reached("OutGameUIScene"); }, kFrameBudget))
        << "stopped in " << client.activeScene() << "\n" << Errors(log);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u) << Errors(log);

    const uint32_t now = user.Now();
    EXPECT_GE(now, kServerTime);
    EXPECT_LT(now, kServerTime + 60) << "the server's clock, not the device's";

    // 120 experience: rank 2 of the master's ranks, with its stamina and friend limits.
    EXPECT_EQ(user.PlayerRank(), 2u);
    EXPECT_EQ(user.NextRankUpUserExp(), 250u);
    EXPECT_EQ(user.FriendMax(), 22u);
    EXPECT_EQ(user.MaxStamina(), 55u);
    EXPECT_EQ(user.CurrentStamina(), 10u) << "1800 s of recovery before the server time";
    EXPECT_EQ(Ovani::NotificationManager::ScheduleStaminaRecoverParam::Current().StaminaRecoverTime,
              int64_t{1767223800} + 55 * 180)
        << "the stamina-full notification is set for the moment stamina is full";
    // Sent to the background, the client schedules it on the device at the game's zone.
    Engine::SceneManager::Current().SendApplicationPause(true);
    const auto* notification = Engine::NotificationCenter::Current().Find(1);
    ASSERT_NE(notification, nullptr) << "the stamina-full notification is scheduled";
    EXPECT_EQ(notification->status, Engine::NotificationStatus::Scheduled);
    // The device is handed the game zone's clock time (nine hours ahead of UTC) with no zone.
    EXPECT_EQ(notification->notification.fireTime.Ticks(),
              Engine::DateTimeOffset::FromUnixTimeSeconds(int64_t{1767223800} + 55 * 180 + 9 * 3600)
                  .UtcDateTime()
                  .Ticks());
    Engine::SceneManager::Current().SendApplicationPause(false);

    // A 30-day period ("gift_receiving_period") at the server time: three presents of four to
    // receive, newest first, one received present of two still listed.
    EXPECT_EQ(Ids(user.GetPresentBoxList()), (std::vector<std::string>{"P-6", "P-5", "P-1"}));
    EXPECT_EQ(Ids(user.GetReceivedPresentBoxList()), (std::vector<std::string>{"P-3"}));
    EXPECT_EQ(Ids(user.GetALLPresentBoxList()), (std::vector<std::string>{"P-6", "P-5", "P-1", "P-3"}));

    // Of the gacha events only the one whose window holds the server time is open.
    std::vector<Ovani::Master::GachaEvent> events;
    user.GetGachaEventList(events);
    std::vector<uint32_t> open;
    for (const auto& e : events) open.push_back(e.Id);
    EXPECT_EQ(open, (std::vector<uint32_t>{5}));

    EXPECT_EQ(user.MaxGradeCardIds(), (std::vector<uint32_t>{1001})) << "card master ids, as numbers";

    // The missions joined with their master rows: the unreleased one left out; the achieved
    // challenge is the home's mission badge.
    const Ovani::Utility::ClientUserMissionList missions(user.GetUserMissionList());
    const auto* challenges = missions.GetClientMissionList(Ovani::MissionType::Challenge);
    ASSERT_NE(challenges, nullptr);
    ASSERT_EQ(challenges->size(), 1u);
    EXPECT_EQ(challenges->front().MissionId, 12u);
    EXPECT_EQ(challenges->front().MissionName, "5日ログイン");
    EXPECT_EQ(challenges->front().MissionTargetAmount, 5);
    EXPECT_EQ(challenges->front().MissionState, Ovani::Utility::MissionState::Achieved);
    EXPECT_FALSE(challenges->front().IsNew) << "only a mission in progress is new";
    EXPECT_EQ(missions.GetAchievedMissionCount(Ovani::MissionType::Challenge), 1);
    EXPECT_EQ(user.AchievedMissionCount(), 1);

    // The notify was refetched before the schedule request ended.
    const auto paths = client.standIns()->apiPaths();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.back(), "/user_special_box/get");
    ASSERT_NE(user.userSpecialBox(), nullptr);
    EXPECT_EQ(user.userSpecialBox()->CurrentSpecialPoint, 40u);
    const auto special = user.GetClientUserSpecialBox();
    ASSERT_TRUE(special.has_value()) << "the special box's master row";
    EXPECT_EQ(special->SpecialBoxName, "銀の箱");
    EXPECT_EQ(special->RemainPointToComplete(), 60u);
}

TEST(UserDataEndToEnd, ANewPlayersRequestsCarryTheInstallTimeAndTheTutorialCard) {
    Engine::LogCapture log;
    ClientSession client(Options());
    client.Launch();
    ASSERT_TRUE(client.RunUntil([&] { return client.ReachedSignedUp("OutGameUIScene"); }, 2 * kFrameBudget))
        << "stopped in " << client.activeScene() << "\n" << Errors(log);
    std::vector<OvaniTest::Bytes> bodies;
    for (const auto& r : client.standIns()->log()) {
        if (r.server == "api" && (r.path == "/tutorial/start" || r.path == "/user/sign_up")) bodies.push_back(r.body);
    }
    ASSERT_EQ(bodies.size(), 2u);
    const auto decoded = OvaniTest::PythonDecode(bodies);
    const std::regex start(R"(\{str:1:str:[0-9a-f-]{36},str:2:int:(\d+)\})");
    const std::regex signUp(R"(\{str:1:str:ボール,str:2:str:[0-9a-f-]{36},str:3:int:1,str:4:int:1,str:5:int:(\d+),str:6:str:[0-9a-f-]{36},str:7:int:(\d+)\})");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(decoded[0], m, start)) << decoded[0];
    const uint64_t installedAt = std::stoull(m[1]);
    EXPECT_GE(installedAt, kServerTime) << "the install time is the server's time of the first start";
    EXPECT_LT(installedAt, kServerTime + 60);
    ASSERT_TRUE(std::regex_match(decoded[1], m, signUp)) << decoded[1];
    EXPECT_EQ(m[1], "1001") << "the card of the tutorial gacha";
    EXPECT_EQ(std::stoull(m[2]), installedAt);
}

TEST(UserDataEndToEnd, ADataTransferFromTheTitleIsRefusedWithADialogWhileItsScreensAreMissing) {
    ClientSession client(Options());
    Engine::World::Scope scope(client.world());
    Engine::UiDriver ui(client.world());
    client.SetPlayerEnabled(false);
    client.Launch();
    using N = Ovani::TitleUIManager::Names;
    auto touchReady = [] {
        auto* screen = Ovani::TitleUIManager::Instance();
        return screen && screen->title() && screen->IsTouchReady() && !screen->IsScreenGuardUp() &&
               screen->activeDialogs().empty();
    };
    auto systemDialog = []() -> Ovani::SystemOneButtonDialogController* {
        for (auto* d : Engine::SceneObject::FindObjectsOfType<Ovani::SystemOneButtonDialogController>()) {
            if (d->IsShow() && d->canvasGroup && d->canvasGroup->blocksRaycasts()) return d;
        }
        return nullptr;
    };
    ASSERT_TRUE(client.RunUntil(touchReady, kFrameBudget)) << "stopped in " << client.activeScene();
    ASSERT_TRUE(ui.Tap(ui.FindByName(N::MenuButton)));
    ASSERT_TRUE(client.RunUntil([&] { return static_cast<bool>(ui.CanTap(ui.FindByName(N::MenuTransfer))); }, 60))
        << ui.Dump();
    ASSERT_TRUE(ui.Tap(ui.FindByName(N::MenuTransfer)));
    ASSERT_TRUE(client.RunUntil([&] { return systemDialog() != nullptr; }, 120)) << ui.Dump();
    auto* dialog = systemDialog();
    EXPECT_EQ(dialog->titleText->text(), Ovani::Network::BackupTexts::kTitle);
    EXPECT_EQ(dialog->messageText->text(), Ovani::Network::BackupTexts::kUnavailable);
    EXPECT_EQ(Ovani::Network::BackupManager::Instance(), nullptr) << "no transfer was started";
    ASSERT_TRUE(ui.Tap(dialog->okButton->sceneObject()));
    ASSERT_TRUE(client.RunUntil([&] { return systemDialog() == nullptr; }, 120));
    EXPECT_TRUE(client.RunUntil(touchReady, 120)) << "the title takes the touch to start again\n" << ui.Dump();
}

// The real files, with every flush to disk slowed down: a save that takes its time.
class SlowFlushBackend : public Ovani::Utility::PosixFileBackend {
public:
    explicit SlowFlushBackend(std::chrono::milliseconds delay) : delay_(delay) {}
    bool Sync(int fd, std::string& error) override {
        ++flushes;
        std::this_thread::sleep_for(delay_);
        return PosixFileBackend::Sync(fd, error);
    }
    bool SyncDirectory(const std::filesystem::path& dir, std::string& error) override {
        ++flushes;
        std::this_thread::sleep_for(delay_);
        return PosixFileBackend::SyncDirectory(dir, error);
    }
    std::atomic<int> flushes{0};

private:
    std::chrono::milliseconds delay_;
};

// The session's frame waits for the save's work off the main thread, so the save's result lands
// on the same frame whatever its write costs: a headless run's frame counts (the boot's master
// cache writes, the finish that is sent only once it is kept) do not race the disk. The slower
// flushes stand for a loaded machine's disk, which holds a write longer than the wait for a
// server's answer lasts.
TEST(UserDataEndToEnd, ASaveIsHandedBackOnTheSecondFrameHoweverLongItsWriteTakes) {
    Engine::LogCapture log;
    ClientSession client(Options());
    ASSERT_TRUE(e2e_test::ReachOutGame(client, log));
    client.SetPlayerEnabled(false);
    Engine::World::Scope scope(client.world());
    auto& save = Ovani::Utility::SaveDataManager::Instance();
    ASSERT_TRUE(client.RunUntil([&] { return !save.IsSaving(); }, kFrameBudget));

    for (const int flushMs : {20, 20, 250}) {
        SCOPED_TRACE(testing::Message() << "each flush " << flushMs << " ms");
        const auto held = std::make_shared<SlowFlushBackend>(std::chrono::milliseconds(flushMs));
        SlowFlushBackend& slow = *held;
        Ovani::Utility::FileUtil::SetBackend(held);
        struct Restore {
            ~Restore() { Ovani::Utility::FileUtil::SetBackend(nullptr); }
        } restore;
        const uint64_t generation = save.Generation();
        Engine::Task<bool> done = save.SaveAsync(Ovani::Utility::SaveMode::ForceSave);
        // The frame it was asked in waits for the write; its result is taken at the next frame's
        // start.
        client.Step();
        EXPECT_FALSE(done.IsCompleted());
        EXPECT_GE(slow.flushes.load(), 2) << "the write did not end within its frame";
        client.Step();
        ASSERT_TRUE(done.IsCompleted());
        EXPECT_TRUE(done.Result());
        EXPECT_FALSE(save.IsSaving());
        EXPECT_EQ(save.Generation(), generation + 1);
    }
    EXPECT_EQ(Errors(log), "");
}

}  // namespace
