#pragma once
// A client with its save over a temporary device root, the user data's master stub and clock,
// and the game API pipeline talking to the stand-in over loopback; the frame clock stands still
// unless a test moves it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameApiServer.h"
#include "data/storage/FileUtil.h"
#include "data/storage/SaveDataManager.h"
#include "data/storage/StorageFixture.h"
#include "data/user/MasterStub.h"
#include "data/user/UserDataManager.h"
#include "engine/loop/FrameClock.h"
#include "pipeline/HttpConnectionManager.h"

namespace api_test {

class ApiTest : public storage_test::StorageTest {
protected:
    ApiTest() {
        auto source = std::make_unique<Engine::FixedFrameTimeSource>(0.0);
        client_.loop().SetTimeSource(std::move(source));
        Ovani::Utility::FileUtil::Initialize();
        Ovani::Utility::SaveDataManager::Instance().Initialize();
        Ovani::Utility::SaveDataManager::Instance().Load();
        user().SetTimeSource([this] { return now_; });
        user().SetMasterSource(&master_);
        auto& m = manager();
        m.settings().apiBaseUrl = server_.baseUrl();
        m.SetDialogs(dialogs_);
        m.SetReboot(reboot_);
        m.SetUnixClock([] { return uint64_t(1767225600); });
    }
    ~ApiTest() override { manager().Cleanup(); }

    Ovani::Network::HttpConnectionManager& manager() {
        return client_.world().Get<Ovani::Network::HttpConnectionManager>();
    }
    Ovani::Utility::UserDataManager& user() { return Ovani::Utility::UserDataManager::Instance(); }

    // Sends a new request and steps until it completes; null when it never did.
    template <class R, class Fill>
    std::shared_ptr<R> Run(Fill fill) {
        auto r = std::make_shared<R>();
        fill(*r);
        r->Send();
        if (!client_.StepUntil([&] { return r->IsCompleted(); })) return nullptr;
        return r;
    }
    template <class R>
    std::shared_ptr<R> Run() {
        return Run<R>([](R&) {});
    }

    storage_test::Client client_{root_};
    uint32_t now_ = 1000;
    user_test::MasterStub master_;
    OvaniTest::GameApiServer server_;
    std::shared_ptr<Ovani::Network::RecordingConnectionDialogs> dialogs_ =
        std::make_shared<Ovani::Network::RecordingConnectionDialogs>();
    std::shared_ptr<Ovani::Network::RecordingReboot> reboot_ = std::make_shared<Ovani::Network::RecordingReboot>();
};

}  // namespace api_test
