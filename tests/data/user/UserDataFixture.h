#pragma once
// A client with its save set up over a temporary device root, and the master stub and a settable
// server clock provided to its world.
#include "../storage/StorageFixture.h"
#include "MasterStub.h"
#include "data/storage/FileUtil.h"
#include "data/storage/SaveDataManager.h"
#include "data/user/UserDataManager.h"
#include "pipeline/RecordingPorts.h"

namespace user_test {

struct UserSession {
    storage_test::Client client;
    uint32_t now = 1'700'000'000;
    MasterStub master;
    bool loaded = false;

    explicit UserSession(const std::filesystem::path& root) : client(root) {
        Ovani::Utility::FileUtil::Initialize();
        Ovani::Utility::SaveDataManager::Instance().Initialize(Ovani::Utility::UserDataManager::Instance().SavedData());
        loaded = Ovani::Utility::SaveDataManager::Instance().Load();
        client.world().Provide<Ovani::Network::IServerClock>(
            std::make_shared<Ovani::Network::FunctionServerClock>([this] { return uint64_t{now}; }));
        client.world().ProvideUnowned<Ovani::Utility::IUserDataMasterSource>(&master);
    }
    Ovani::Utility::UserDataManager& user() { return Ovani::Utility::UserDataManager::Instance(); }
};

class UserDataTest : public storage_test::StorageTest {};

}  // namespace user_test
