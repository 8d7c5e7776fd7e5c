#pragma once
// Devices of one player (each its own client over its own device folder) against the stand-ins of
// the game API, the account platform and the object storage on loopback. The game API side
// keeps the accounts: a restore moves an account to a fresh UUID and the old one is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "GameApiServer.h"
#include "PlatformServer.h"
#include "data/storage/FileUtil.h"
#include "data/storage/SaveDataManager.h"
#include "data/storage/StorageFixture.h"
#include "data/user/UserDataManager.h"
#include "engine/loop/FrameClock.h"
#include "engine/net/HttpClient.h"
#include "net/api/user/UserRequests.h"
#include "pipeline/ApiPacker.h"
#include "pipeline/HttpConnectionManager.h"
#include "pipeline/RecordingPorts.h"
#include "net/platform/BackupManager.h"

namespace platform_test {

inline constexpr uint64_t kNow = 1767225600;

class Device {
public:
    Device(const std::filesystem::path& root, const std::string& apiUrl, const std::string& platformUrl)
        : client_(root) {
        client_.loop().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(0.0));
        Ovani::Utility::FileUtil::Initialize();
        Ovani::Utility::SaveDataManager::Instance().Initialize(Ovani::Utility::UserDataManager::Instance().SavedData());
        Ovani::Utility::SaveDataManager::Instance().Load();
        auto& m = manager();
        m.settings().apiBaseUrl = apiUrl;
        auto& world = client_.world();
        world.Provide<Ovani::Network::IConnectionDialogs>(dialogs);
        world.Provide<Ovani::Network::IRebootService>(reboot);
        world.Provide<Ovani::Network::IServerClock>(std::make_shared<Ovani::Network::FixedServerClock>(kNow));
        Ovani::Network::BackupEnvironment env;
        env.platform.baseUrl = platformUrl;
        env.platform.userAgent = "OvaniClient/test";
        env.webView = webView;
        env.unixClock = [] { return kNow; };
        Ovani::Network::BackupManager::Configure(std::move(env));
    }
    ~Device() {
        // Pending saves end before the folder is read again or removed.
        StepUntil([] { return !Ovani::Utility::SaveDataManager::Instance().IsSaving(); });
        manager().Cleanup();
    }

    Ovani::Network::HttpConnectionManager& manager() {
        return client_.world().Get<Ovani::Network::HttpConnectionManager>();
    }
    Ovani::Utility::UserDataManager& user() { return Ovani::Utility::UserDataManager::Instance(); }
    template <class F>
    bool StepUntil(F done) {
        return client_.StepUntil(done);
    }
    template <class T>
    T Await(Engine::Task<T> task) {
        return client_.Await(std::move(task));
    }

    // The transfer set up as the title or the menu does, with its recording screens.
    Ovani::Network::BackupManager& Transfer() {
        auto init = Ovani::Network::BackupManager::Init();
        EXPECT_TRUE(StepUntil([&] { return init.IsCompleted(); }));
        return *Ovani::Network::BackupManager::Instance();
    }
    Ovani::Network::RecordingBackupUi& Screens() {
        return dynamic_cast<Ovani::Network::RecordingBackupUi&>(Transfer().ui());
    }

    // Plays the platform's login page in the web view: the player signs in as `login`, the page
    // redirects; whether the web view handed the redirect to the client.
    bool SignIn(const std::string& login) {
        EXPECT_TRUE(webView->isOpen);
        if (!webView->isOpen) return false;
        Engine::HttpRequest page;
        page.url = webView->openedUrl + "&login=" + login;
        std::optional<Engine::HttpResponse> answer;
        Engine::HttpClient::Current().Send(page, [&](Engine::HttpResponse r) { answer = std::move(r); });
        EXPECT_TRUE(StepUntil([&] { return answer.has_value(); }));
        if (!answer) return false;
        const std::string* location = answer->Header("Location");
        EXPECT_EQ(answer->status, 302);
        if (!location) return false;
        return webView->Navigate(*location);
    }

    // Authorises the saved account with the game API; the reply's status.
    std::optional<Ovani::ErrorStatus> Authorize() {
        auto r = std::make_shared<Ovani::Api::User::UserAuthorizeRequest>();
        r->body.UUID = user().UUID();
        r->Send();
        EXPECT_TRUE(StepUntil([&] { return r->IsCompleted(); }));
        return r->Status;
    }

    std::shared_ptr<KOrva::KorvaPlatform::RecordingPlatformWebView> webView =
        std::make_shared<KOrva::KorvaPlatform::RecordingPlatformWebView>();
    std::shared_ptr<Ovani::Network::RecordingConnectionDialogs> dialogs =
        std::make_shared<Ovani::Network::RecordingConnectionDialogs>();
    std::shared_ptr<Ovani::Network::RecordingReboot> reboot = std::make_shared<Ovani::Network::RecordingReboot>();

private:
    storage_test::Client client_;
};

class PlatformTest : public ::testing::Test {
protected:
    PlatformTest() : rootA_(storage_test::MakeTempRoot()), rootB_(storage_test::MakeTempRoot()) {
        storage_.SetClock([] { return kNow; });
        platform_.SetClock([] { return kNow; });
        // The game API's accounts: a restore moves the account to a new UUID, the old is refused.
        api_.SetStatusRule("/user/authorize", [this](const OvaniTest::ServerRequest& request) {
            const auto body = Ovani::Network::ApiPacker::Unpack<Ovani::Api::User::UserAuthorizeBody>(request.body);
            std::lock_guard lock(mutex_);
            return body && revoked_.count(body->UUID) ? int32_t(Ovani::ErrorStatus::UserNotAuthorized) : int32_t(0);
        });
        platform_.SetTransfer([this](const std::string& uuid, uint64_t code) -> std::optional<std::string> {
            std::lock_guard lock(mutex_);
            auto it = accounts_.find(uuid);
            if (it == accounts_.end() || it->second != code) return std::nullopt;
            accounts_.erase(it);
            revoked_.insert(uuid);
            const std::string moved = Ovani::Utility::UserDataManager::NewUUID();
            accounts_[moved] = code;
            return moved;
        });
    }
    ~PlatformTest() override {
        std::error_code ec;
        std::filesystem::remove_all(rootA_, ec);
        std::filesystem::remove_all(rootB_, ec);
    }

    std::unique_ptr<Device> MakeDevice(const std::filesystem::path& root) {
        return std::make_unique<Device>(root, api_.baseUrl(), platform_.baseUrl());
    }
    void AddAccount(const std::string& uuid, uint64_t code) {
        std::lock_guard lock(mutex_);
        accounts_[uuid] = code;
    }
    std::optional<std::string> AccountWithCode(uint64_t code) {
        std::lock_guard lock(mutex_);
        for (const auto& [uuid, c] : accounts_) {
            if (c == code) return uuid;
        }
        return std::nullopt;
    }

    std::filesystem::path rootA_, rootB_;
    OvaniTest::GameApiServer api_;
    OvaniTest::ObjectStorageServer storage_;
    OvaniTest::PlatformServer platform_{storage_};
    std::mutex mutex_;
    std::map<std::string, uint64_t> accounts_;
    std::set<std::string> revoked_;
};

}  // namespace platform_test
