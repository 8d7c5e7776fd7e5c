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

// Into the world's master data (made on a scene object of its own when there is none).
inline Ovani::Master::MasterDataManager* LoadMasterFixtures(const std::string& folder) {
    using Ovani::Master::MasterDataManager;
    MasterDataManager* master = MasterDataManager::Instance();
    if (!master) master = Engine::SceneObject::Create("MasterData")->AddComponent<MasterDataManager>();
    OvaniFixtures::MasterFixtureOptions options;
    options.downloadKey = std::string(Ovani::Master::MasterSettings::DefaultDownloadKey());
    const std::vector<uint8_t> key(32, 7), iv(16, 9);
    for (const auto& table : OvaniFixtures::BuildMasterFolder(folder, options)) {
        const auto sealed = Framework::Packer::Instance().EncryptBuffer(table.plain, key, iv);
        master->Deserialize(table.name, sealed, key, iv, false);
    }
    master->CreateInnterMaster();
    return master;
}

}  // namespace OvaniClient
