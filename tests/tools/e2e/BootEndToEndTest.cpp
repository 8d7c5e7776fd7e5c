// The client from launch against the embedded stand-in servers, frames at 1/60 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ClientSession.h"
#include "SessionSupport.h"
#include "EmbeddedStandIns.h"
#include "ScriptedPlayer.h"
#include "app/boot/RebootScene.h"
#include "app/boot/RootScene.h"
#include "app/links/Attribution.h"
#include "app/links/UIWebViewContainer.h"
#include "app/links/WebUrl.h"
#include "app/system/backkey/BackKeyActionManager.h"
#include "app/title/TitleUIManager.h"
#include "assets/assetsystem/AssetManager.h"
#include "data/storage/FileUtil.h"
#include "data/storage/SaveDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace {

using OvaniClient::ClientSession;

OvaniClient::SessionOptions Options() { return e2e_test::FixtureOptions(); }

// What a returning player's boot asks of the game API, in order.
const std::vector<std::string> kReturningRoad = {
    "/system/entrypoint", "/system/version",      "/user/authorize",       "/master/all",
    "/user/sign_in",      "/system/time",         "/user_mission/list",    "/quest/daily_schedule",
    "/gacha/daily_schedule", "/shop/daily_schedule", "/regular_event/daily_schedule", "/banner/daily_schedule",
    "/home/daily_schedule",
};

// Launch to the out-game scene takes well under this many frames on the stand-ins.
constexpr long long kFrameBudget = 600;

std::string Errors(const Engine::LogCapture& log) { return e2e_test::ErrorLines(log); }

// The match on the server's label is exact and the path plays no part, so the tests use this to
// show that a server was asked at all, not what it was asked for.
size_t Count(const std::vector<OvaniTest::EmbeddedStandIns::Logged>& log, const std::string& server) {
    size_t n = 0;
    for (const auto& r : log) n += r.server == server ? 1 : 0;
    return n;
}

// The parts run in a fixed order: the boot is checked first, then the asset handles are counted as
// a baseline, the web view borrows the back key and gives it back, and the reboot comes last, so
// that the final handle count can be held against the baseline.
TEST(BootEndToEnd, AReturningPlayerReachesTheOutGameAndARebootComesBackWithEverythingReleased) {
    Engine::LogCapture log;
    ClientSession client(Options());
    // The account has to be on the device before Launch, since the boot chooses between the
    // returning and the new-user road by what it finds saved.
    ASSERT_TRUE(client.SeedAccount("3f0b8e2c-1d4a-4c55-9a61-0e2d7b9c4a10", 123456789, 3));
    // Cleared here so that the request checks below start from the launch.
    client.standIns()->ClearLog();
    client.Launch();
    // RunUntil stops at the first frame where the condition holds. The budget of 600 frames at
    // 1/60 s is 10 s of client time.
    ASSERT_TRUE(client.RunUntil([&] { return client.Reached("OutGameUIScene"); }, kFrameBudget))
        << "stopped in " << client.activeScene() << " after " << client.frameCount() << " frames";
    const std::vector<std::string> scenes = {"RootScene", "TitleScene", "OutGameUIScene"};
    std::vector<std::string> visited;
    for (const auto& v : client.visits()) visited.push_back(v.name);
    EXPECT_EQ(visited, scenes);
    // The whole list is compared, so an extra, missing or reordered request fails. A deliberate
    // change to the boot's requests has to be made in kReturningRoad too.
    EXPECT_EQ(client.standIns()->apiPaths(), kReturningRoad);
    // A copy taken now: the requests the later reboot makes are not in it.
    const auto requests = client.standIns()->log();
    EXPECT_GT(Count(requests, "master"), 0u) << "a fresh folder downloads the master tables";
    EXPECT_GT(Count(requests, "asset"), 0u) << "the asset catalogue is read";
    EXPECT_GT(Count(requests, "sound"), 0u) << "the sound catalogue is read";
    // One touch on the title and, the folder being fresh, the download's OK; no terms (agreed),
    // no system dialog and no error on the way.
    EXPECT_EQ(client.player().taps, (std::vector<std::string>{"TitleTouchArea", "TitleDownloadOkButton"}));
    EXPECT_TRUE(client.player().dialogs.empty());
    EXPECT_TRUE(client.player().missed.empty());
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 0u) << Errors(log);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u) << Errors(log);

    // The Instance() lookups from here on are made for the client's world, so the scope is opened
    // before the first of them and lasts to the end of the test.
    Engine::World::Scope scope(client.world());
    auto* assets = Ovani::AssetSystem::AssetManager::Instance();
    ASSERT_NE(assets, nullptr);
    // A condition that is never true makes RunUntil play out all its frames, here 10, so its
    // result says nothing and is dropped. The same idiom is used below wherever frames just have
    // to pass.
    client.RunUntil([] { return false; }, 10);
    // The ceiling for the count after the reboot. With 40 handles here, 40 or 35 pass at the end
    // and 41 fails.
    const size_t handlesAfterBoot = assets->liveHandleCount();

    {
        // A page shown in the in-app web view holds the back key until it is hidden.
        Ovani::WebUrl::RegisterServerAddress("https://help.example/faq");
        Engine::SceneObject* screen = Engine::SceneObject::Create("WebViewDialog");
        // The container is wired by hand before Load: a switched-off child carrying the WebView
        // component as its template, and an empty child as its root.
        Engine::SceneObject* tmpl = screen->CreateChild("WebViewTemplate");
        tmpl->AddComponent<Ovani::WebView>();
        tmpl->SetActive(false);
        auto* container = screen->AddComponent<Ovani::UIWebViewContainer>();
        container->webViewTemplate = tmpl;
        container->webViewRoot = screen->CreateChild("WebViewRoot");
        ASSERT_TRUE(container->Load("https://help.example/faq"));
        container->Show();
        client.RunUntil([] { return false; }, 30);
        auto* backKey = Ovani::BackKeyActionManager::Instance();
        ASSERT_NE(backKey, nullptr);
        // Compared by identity, so a registration left by some other container would not pass.
        EXPECT_EQ(backKey->registeredWebView(), container);
        container->Hide();
        client.RunUntil([] { return false; }, 30);
        EXPECT_EQ(backKey->registeredWebView(), nullptr);
        // The test's own screen is taken down, with two frames for that to go through, before the
        // reboot is measured.
        Engine::Destroy(screen);
        client.RunUntil([] { return false; }, 2);
    }

    // Also the index of the next visit. After the three scenes of the boot it is 3, so visits()[3]
    // must be the RebootScene, and the wait below needs at least 5 visits with the title active.
    const size_t visitsBefore = client.visits().size();
    Ovani::Boot::RebootScene::ChangeScene();
    ASSERT_TRUE(client.RunUntil(
        [&] { return client.visits().size() >= visitsBefore + 2 && client.activeScene() == "TitleScene"; }, 300));
    EXPECT_EQ(client.visits()[visitsBefore].name, "RebootScene");
    const auto& lines = client.world().Get<Ovani::Boot::RebootLog>().lines;
    // The first 14 lines are the termination, in order; a step added to it changes both this
    // number and the list below. The min keeps a shorter log from being read past its end, and the
    // comparison then fails and prints what there was.
    const std::vector<std::string> terminate(lines.begin(), lines.begin() + std::min<size_t>(lines.size(), 14));
    EXPECT_EQ(terminate, (std::vector<std::string>{
                             "Start Terminate", "Stop AllSound", "ResetAll ObjectPool", "Destroy CardIcon",
                             "Destroy ItemIcon", "Unload CardIllust", "Destroy IconSpriteLoader",
                             "Destroy StampManager", "ReleaseAll Asset", "ResetService Asset", "Cleanup SoundAsset",
                             "Disconnect AppNetwork", "Cleanup HttpConnection", "Finish Terminate"}));
    EXPECT_EQ(lines.back(), "Finish Reboot");
    client.RunUntil([] { return false; }, 10);
    // This reads through the manager pointer taken before the reboot, so the test relies on the
    // same AssetManager living through it.
    EXPECT_LE(assets->liveHandleCount(), handlesAfterBoot);
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 0u) << Errors(log);
}

TEST(BootEndToEnd, ANewPlayerGoesThroughTheTutorialsAndTheNewUserSceneToTheOutGame) {
    Engine::LogCapture log;
    ClientSession client(Options());
    client.Launch();
    // The road passes OutGameUIScene twice, as the list below shows, so the wait is for the
    // signed-up arrival, the second one. It gets twice the budget, 1200 frames or 20 s.
    ASSERT_TRUE(client.RunUntil([&] { return client.ReachedSignedUp("OutGameUIScene"); }, 2 * kFrameBudget))
        << "stopped in " << client.activeScene() << "\n" << Errors(log);
    std::vector<std::string> visited;
    for (const auto& v : client.visits()) visited.push_back(v.name);
    EXPECT_EQ(visited, (std::vector<std::string>{"RootScene", "TitleScene", "GameSceneRoot", "InitializeUserScene",
                                                 "OutGameUIScene", "InitializeUserScene", "OutGameUIScene"}));
    // Terms, the master-only download and the comic on the title; the name, the download, the
    // comic and the skipped movie in the new-user scene.
    // (A dialog still up a while after its OK is answered again, so a tap may repeat; the movie
    // is skipped when the player sees it playing, else it plays to its end.)
    std::vector<std::string> taps = client.player().taps;
    // Only neighbouring repeats are folded: A, A, B becomes A, B. The two NextButton taps of the
    // road survive because other taps lie between them.
    taps.erase(std::unique(taps.begin(), taps.end()), taps.end());
    const std::vector<std::string> road = {"TitleTouchArea",      "TitleTermsOkButton", "NextButton",
                                           "NameInputField",      "NameInputOKButton",  "NameConfirmOKButton",
                                           "DownloadOKButton",    "NextButton"};
    // Asserted, not expected, because the next line reads road.size() elements from the front.
    // Only that prefix is compared, as the tap that skips the movie may or may not follow.
    ASSERT_GE(taps.size(), road.size());
    EXPECT_EQ(std::vector<std::string>(taps.begin(), taps.begin() + road.size()), road);
    EXPECT_TRUE(client.player().dialogs.empty());
    const auto paths = client.standIns()->apiPaths();
    const std::vector<std::string> firstVisit(paths.begin(), paths.begin() + std::min<size_t>(paths.size(), 8));
    EXPECT_EQ(firstVisit, (std::vector<std::string>{"/system/entrypoint", "/system/version", "/system/time",
                                                    "/tutorial/start", "/master/all", "/master/all",
                                                    "/user/validate_name", "/home/daily_schedule"}));
    // An OK tapped again must not create a second account, hence exactly one and not at least one.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/user/sign_up"), 1);
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/user/sign_in"), 1);
    // One file of each kind: the asset bundles, the cue sheets and the movie.
    const auto requests = client.standIns()->log();
    std::vector<std::string> content;
    for (const auto& r : requests) {
        if (r.server == "asset" || r.server == "sound") content.push_back(r.path);
    }
    EXPECT_NE(std::find(content.begin(), content.end(), "/asset/Android/bundles/ui.bundle"), content.end());
    EXPECT_NE(std::find(content.begin(), content.end(), "/sound/bgm_main.acb"), content.end());
    EXPECT_NE(std::find(content.begin(), content.end(), "/sound/movie/opening.usm"), content.end());
    EXPECT_GT(Count(requests, "master"), 0u);

    Engine::World::Scope scope(client.world());
    std::vector<std::string> events;
    for (const auto& e : Ovani::AttributionService::Current().events) events.push_back(e.name);
    // Each event is counted over the whole run, so passing the new-user scene and the out-game
    // twice must not report it twice.
    EXPECT_EQ(std::count(events.begin(), events.end(), "first_wake_up"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "finish_tutorial"), 1);
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 0u) << Errors(log);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u) << Errors(log);
}

// Both slots of a signed-up player's save are damaged (a byte flipped in each): the client keeps
// them aside, says so in a system dialog, and takes the new-user road, whose saves write new
// slots and leave the kept copies as they were.
TEST(BootEndToEnd, BothSaveSlotsDamagedAreKeptAsideToldAndTheNewUserRoadTaken) {
    using Ovani::Utility::FileUtil;
    using Ovani::Utility::SaveDataManager;
    Engine::LogCapture log;
    ClientSession client(Options());
    ASSERT_TRUE(client.SeedAccount("3f0b8e2c-1d4a-4c55-9a61-0e2d7b9c4a10", 123456789, 3));
    std::vector<std::vector<uint8_t>> flipped;
    {
        Engine::World::Scope scope(client.world());
        // Both slots are damaged before Launch, so the boot finds no intact one to fall back on.
        for (const char* slot : SaveDataManager::kSlotNames) {
            auto bytes = FileUtil::LoadFile(FileUtil::FolderPathType::SaveData, "", slot);
            // The bytes are dereferenced next, so a slot that was not written ends the test here.
            // The flip changes one bit of the middle byte and leaves the length as it was.
            ASSERT_TRUE(bytes) << slot;
            (*bytes)[bytes->size() / 2] ^= 0x40;
            ASSERT_TRUE(FileUtil::WriteFile(FileUtil::FolderPathType::SaveData, "", slot, *bytes, false));
            // Stored in the order of kSlotNames, which lets flipped[i] be compared with the kept
            // copy of slot i below.
            flipped.push_back(*bytes);
        }
    }
    client.Launch();
    ASSERT_TRUE(client.RunUntil([&] { return client.ReachedSignedUp("OutGameUIScene"); }, 2 * kFrameBudget))
        << "stopped in " << client.activeScene() << "\n" << Errors(log);
    ASSERT_FALSE(client.player().dialogs.empty());
    EXPECT_EQ(client.player().dialogs.front(), std::string(Ovani::Boot::RootScene::kLostSaveTitle) + ": " +
                                                   Ovani::Boot::RootScene::kLostSaveMessage);
    std::vector<std::string> visited;
    for (const auto& v : client.visits()) visited.push_back(v.name);
    EXPECT_NE(std::find(visited.begin(), visited.end(), "InitializeUserScene"), visited.end()) << "the new-user road";
    const auto paths = client.standIns()->apiPaths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/user/sign_up"), 1);

    Engine::World::Scope scope(client.world());
    for (size_t i = 0; i < 2; ++i) {
        const std::string kept = std::string(SaveDataManager::kSlotNames[i]) + ".damaged.1";
        EXPECT_EQ(FileUtil::LoadFile(FileUtil::FolderPathType::SaveData, "", kept), flipped[i]) << kept;
    }
    SaveDataManager::SaveData record;
    Ovani::Utility::Bytes key, iv;
    SaveDataManager::SaveKey(key, iv);
    const int current = SaveDataManager::Instance().CurrentSlot();
    // The number becomes an index into kSlotNames below, so a negative one, meaning no current
    // slot, has to stop the test first.
    ASSERT_GE(current, 0) << "the new account is saved";
    const auto saved = FileUtil::LoadFile(FileUtil::FolderPathType::SaveData, "",
                                          SaveDataManager::kSlotNames[static_cast<size_t>(current)]);
    ASSERT_TRUE(saved);
    // Opening the slot with the client's own key proves that it was written whole. Should Open
    // throw, the record stays at its defaults and the check for an empty UUID fails as well.
    EXPECT_NO_THROW(record = SaveDataManager::Open(*saved, key, iv));
    EXPECT_NE(record.UserData.UUID, "3f0b8e2c-1d4a-4c55-9a61-0e2d7b9c4a10");
    EXPECT_FALSE(record.UserData.UUID.empty());
}

TEST(BootEndToEnd, AFailedBundleDownloadShowsItsDialogAndTheNextTouchRetries) {
    Engine::LogCapture log;
    ClientSession client(Options());
    ASSERT_TRUE(client.SeedAccount("3f0b8e2c-1d4a-4c55-9a61-0e2d7b9c4a10", 123456789, 3));
    // Set before Launch so that the first download already meets the 500.
    client.standIns()->SetContentStatus("/asset/Android/bundles/ui.bundle", 500);
    client.Launch();
    ASSERT_TRUE(client.RunUntil([&] { return !client.player().dialogs.empty(); }, kFrameBudget))
        << "stopped in " << client.activeScene();
    EXPECT_EQ(client.player().dialogs.front(),
              std::string("確認: ") + Ovani::TitleUIManager::MSG_FAILED_DOWNLOAD);
    // Lifts the forced status. No frame runs between the two waits, so the change is in place
    // before the player's next touch.
    client.standIns()->SetContentStatus("/asset/Android/bundles/ui.bundle", 0);
    ASSERT_TRUE(client.RunUntil([&] { return client.Reached("OutGameUIScene"); }, kFrameBudget))
        << "stopped in " << client.activeScene();
    // The dialog's OK, then a second touch on the title and its download.
    EXPECT_EQ(client.player().touches, 2);
    const auto& taps = client.player().taps;
    EXPECT_EQ(std::count(taps.begin(), taps.end(), "dialog 確認: OK"), 1);
    size_t bundleGets = 0;
    for (const auto& r : client.standIns()->log()) {
        if (r.path == "/asset/Android/bundles/ui.bundle") ++bundleGets;
    }
    // The failed request is logged like the good one: one answered 500 and one served make 2. A
    // count of 1 would mean no retry, 3 a retry nobody touched for.
    EXPECT_EQ(bundleGets, 2u) << "the retry fetched the bundle again";
    // The failed bundle is reported once, as the asset service's error; nothing else failed.
    EXPECT_EQ(client.player().dialogs.size(), 1u);
    // An exception line is expected here, so this test looks for its text where the others require
    // a count of zero.
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "bundle ui failed: status 500")) << Errors(log);
}

}  // namespace
