#pragma once
// A client with its save over a temporary device root, the user data's master stub, one server
// clock for the pipeline and the user data, and the game API pipeline talking to the stand-in over
// loopback; the frame clock stands still unless a test moves it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameApiServer.h"
#include "data/storage/FileUtil.h"
#include "data/storage/SaveDataManager.h"
#include "data/storage/StorageFixture.h"
#include "data/user/MasterStub.h"
#include "data/user/UserDataManager.h"
#include "engine/loop/FrameClock.h"
#include "net/ports/CrashReporter.h"
#include "net/ports/SystemTimeSink.h"
#include "pipeline/HttpConnectionManager.h"
#include "pipeline/RecordingPorts.h"

namespace api_test {

// Keeps the crash reporter's metadata.
class RecordingCrashReporter : public Ovani::Api::System::ICrashReporter {
public:
    void SetMetadata(const std::string& key, const std::string& value) override { metadata[key] = value; }
    std::map<std::string, std::string> metadata;
};

// Hands the time reply's server time to a function.
class TimeSink : public Ovani::Api::System::ISystemTimeSink {
public:
    explicit TimeSink(std::function<void(uint64_t)> f) : f_(std::move(f)) {}
    void SetSystemTime(uint64_t unixSeconds) override { f_(unixSeconds); }

private:
    std::function<void(uint64_t)> f_;
};

class ApiTest : public storage_test::StorageTest {
protected:
    ApiTest() {
        auto source = std::make_unique<Engine::FixedFrameTimeSource>(0.0);
        client_.loop().SetTimeSource(std::move(source));
        Ovani::Utility::FileUtil::Initialize();
        Ovani::Utility::SaveDataManager::Instance().Initialize(Ovani::Utility::UserDataManager::Instance().SavedData());
        Ovani::Utility::SaveDataManager::Instance().Load();
        auto& m = manager();
        m.settings().apiBaseUrl = server_.baseUrl();
        auto& world = client_.world();
        world.Provide<Ovani::Network::IConnectionDialogs>(dialogs_);
        world.Provide<Ovani::Network::IRebootService>(reboot_);
        world.Provide<Ovani::Network::IServerClock>(
            std::make_shared<Ovani::Network::FunctionServerClock>([this] { return uint64_t{now_}; }));
        world.ProvideUnowned<Ovani::Utility::IUserDataMasterSource>(&master_);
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
