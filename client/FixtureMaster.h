#pragma once
// Master rows for a world from the readable fixture tables (tests/fixtures/master/...): each
// JSON table is written as the content server writes it (fixtures/master/MasterFixtureBuilder),
// sealed and parsed by the world's MasterDataManager as a download would be, then the derived
// indices are built. The main job's battles without a session read their quest this way, as the
// tests do.
//
//   auto* master = OvaniClient::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle");
#include <string>
#include <vector>

#include "data/master/MasterDataManager.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/master/MasterFixtureBuilder.h"
#include "serialization/Packer.h"

namespace OvaniClient {

inline OvaniFixtures::MasterFixtureOptions MasterFixtureLoadOptions() {
    OvaniFixtures::MasterFixtureOptions options;
    options.downloadKey = std::string(Ovani::Master::MasterSettings::DefaultDownloadKey());
    return options;
}

// Into the world's master data (made on a scene object of its own when there is none), each
// table replacing the one of its name.
inline Ovani::Master::MasterDataManager* LoadMasterTables(const std::vector<OvaniFixtures::MasterFixtureTable>& tables) {
    using Ovani::Master::MasterDataManager;
    MasterDataManager* master = MasterDataManager::Instance();
    if (!master) master = Engine::SceneObject::Create("MasterData")->AddComponent<MasterDataManager>();
    const std::vector<uint8_t> key(32, 7), iv(16, 9);
    for (const auto& table : tables) {
        const auto sealed = Framework::Packer::Instance().EncryptBuffer(table.plain, key, iv);
        master->Deserialize(table.name, sealed, key, iv, false);
    }
    master->CreateInnterMaster();
    return master;
}

inline Ovani::Master::MasterDataManager* LoadMasterFixtures(const std::string& folder) {
    return LoadMasterTables(OvaniFixtures::BuildMasterFolder(folder, MasterFixtureLoadOptions()));
}

}  // namespace OvaniClient
