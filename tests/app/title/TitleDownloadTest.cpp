// The title over the real start-up download against the content stand-ins: a bundle that
// answers 500 fails the download, the player sees the download-failed dialog, touches the title
// again, and the fresh initialisation (same asset folder, sound catalogue fetched again) lets the
// second download succeed and the title go on to the out-game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/download/DownloadFixture.h"
#include "app/title/TitleScene.h"
#include "app/title/TitleUIManager.h"
#include "data/storage/FileUtil.h"
#include "data/storage/SaveDataManager.h"
#include "data/user/MasterStub.h"
#include "data/user/UserDataManager.h"
#include "engine/device/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiDriver.h"

namespace title_test {
namespace {

using N = Ovani::TitleUIManager::Names;

// The real download service and free storage; the screen's dialogs and the scene change recorded.
class RecordingServices : public Ovani::ITitleServices {
public:
    std::vector<std::string> dialogs;
    std::vector<std::string> fatal;
    bool outGame = false;
    void OpenOneButtonDialog(const std::string& title, const std::string&) override { dialogs.push_back(title); }
    void FatalError(const std::string&, const std::string& title) override { fatal.push_back(title); }
    void ChangeToOutGame() override { outGame = true; }
};

class TitleDownloadTest : public download_test::DownloadTest {
protected:
    TitleDownloadTest() {
        world_.Get<Engine::ScreenState>().SetResolution(1080, 1920);
        Ovani::Utility::FileUtil::Initialize();
        Ovani::Utility::SaveDataManager::Instance().Initialize(Ovani::Utility::UserDataManager::Instance().SavedData());
        Ovani::Utility::SaveDataManager::Instance().Load();
        auto& user = Ovani::Utility::UserDataManager::Instance();
        world_.Provide<Ovani::Network::IServerClock>(std::make_shared<Ovani::Network::FixedServerClock>(1000));
        world_.ProvideUnowned<Ovani::Utility::IUserDataMasterSource>(&stub_);
        EXPECT_TRUE(Await(user.SetAndSaveUUID("3f0b8e2c-1d4a-4c55-9a61-0e2d7b9c4a10")));
        EXPECT_TRUE(Await(user.SetAndSaveUserCode(42)));
        EXPECT_TRUE(Await(user.InitInstallId()));
        user.CurrentTermVersion = 3;
        EXPECT_TRUE(Await(user.AgreeTerm()));
        user.CurrentTermVersion = 0;
    }
    bool Await(Engine::Task<bool> task) {
        EXPECT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
        return task.Result();
    }
    bool Tap(const char* name) {
        auto r = ui_.Tap(ui_.FindByName(name));
        loop().Step();
        return static_cast<bool>(r);
    }
    bool Shown(const char* dialog) const {
        for (auto* d : screen_->activeDialogs())
            if (d->sceneObject()->name() == dialog) return true;
        return false;
    }

    user_test::MasterStub stub_;
    std::shared_ptr<RecordingServices> services_ = std::make_shared<RecordingServices>();
    Engine::UiDriver ui_{world_};
    Ovani::TitleUIManager* screen_ = nullptr;
};

TEST_F(TitleDownloadTest, FailedBundleShowsTheDialogAndTheTouchRetriesTheDownload) {
    SetContentStatus(assetMount_, "bundles/pool.bundle", 500);
    screen_ = Ovani::TitleUIManager::Build(world_.Get<Engine::SceneManager>().GetActiveScene(), services_);
    auto* title = Engine::SceneObject::Create("TitleScene")->AddComponent<Ovani::TitleScene>();
    title->SetServices(services_);
    ASSERT_TRUE(StepUntil([&] { return screen_->IsTouchReady() && screen_->title(); }));

    ASSERT_TRUE(Tap(N::TouchArea));
    ASSERT_TRUE(StepUntil([&] { return Shown(N::DownloadDialog); }));
    ASSERT_TRUE(Tap(N::DownloadOk));
    ASSERT_TRUE(StepUntil([&] { return !services_->dialogs.empty(); }));
    EXPECT_EQ(services_->dialogs, std::vector<std::string>{"確認"});
    EXPECT_TRUE(services_->fatal.empty());
    ASSERT_TRUE(StepUntil([&] { return title->CurrentState() == Ovani::TitleScene::MainIndex::Idle; }));
    EXPECT_FALSE(screen_->IsScreenGuardUp());
    EXPECT_EQ(api_.CountFor("/user/sign_in"), 0u);

    // The bundle is back; the touch runs a fresh initialisation from the same addresses.
    SetContentStatus(assetMount_, "bundles/pool.bundle", 200);
    ASSERT_TRUE(Tap(N::TouchArea));
    ASSERT_TRUE(StepUntil([&] { return Shown(N::DownloadDialog); }));
    ASSERT_TRUE(Tap(N::DownloadOk));
    ASSERT_TRUE(StepUntil([&] { return services_->outGame; }));
    EXPECT_TRUE(services_->fatal.empty());
    EXPECT_EQ(services_->dialogs.size(), 1u);
    EXPECT_EQ(dl().assetAddress(), content_->baseUrl() + "/content/remote");
    EXPECT_EQ(package().cache().List(), (std::vector<std::string>{"pool", "ui"}));
    EXPECT_EQ(api_.CountFor("/user/authorize"), 2u);
    EXPECT_EQ(api_.CountFor("/user/sign_in"), 1u);
}

// Everything is downloaded and cached; then one cache file is damaged under a hash trailer that
// still matches the list, so only the parse finds it. The start-up in the title's own order
// (list, cache check, parse, size) must fetch that table again, although nothing else is missing.
TEST_F(TitleDownloadTest, ATableWhoseCacheTheParseRejectsIsDownloadedAgainInTheSameStart) {
    ASSERT_TRUE(Init());
    ASSERT_TRUE(Download());
    ASSERT_EQ(listener_.events.back(), "FinishDL");
    const std::string path = Ovani::Master::MasterFileCache(root_.string()).PathOf("cards");
    std::vector<uint8_t> file;
    {
        std::ifstream in(path, std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(file.size(), 70u);
    file[5] ^= 0x5a;  // in the encrypted part, before the trailer
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    stand_.ClearRequested();

    screen_ = Ovani::TitleUIManager::Build(world_.Get<Engine::SceneManager>().GetActiveScene(), services_);
    auto* title = Engine::SceneObject::Create("TitleScene")->AddComponent<Ovani::TitleScene>();
    title->SetServices(services_);
    ASSERT_TRUE(StepUntil([&] { return screen_->IsTouchReady() && screen_->title(); }));
    ASSERT_TRUE(Tap(N::TouchArea));
    // The player is asked for the one table's bytes, as for any download.
    ASSERT_TRUE(StepUntil([&] { return Shown(N::DownloadDialog) || services_->outGame; }));
    ASSERT_TRUE(Shown(N::DownloadDialog)) << "the damaged table was left out of the download";
    int64_t cardsBytes = 0;
    for (const auto& t : stand_.tables()) cardsBytes += t.name == "cards" ? t.size : 0;
    EXPECT_EQ(dl().TotalSize(), cardsBytes);
    ASSERT_TRUE(Tap(N::DownloadOk));
    ASSERT_TRUE(StepUntil([&] { return services_->outGame; }));
    EXPECT_EQ(stand_.requested(), std::vector<std::string>{"cards"});
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_NE(master_->GetCard(1001), nullptr);
    EXPECT_TRUE(services_->fatal.empty());
}

}  // namespace
}  // namespace title_test
