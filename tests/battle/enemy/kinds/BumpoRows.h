#pragma once
// The bumpo gallery's master rows (its kinds, their parameters and the big bumpo's skill) in
// place of the loaded tables of those names, for tests and benchmarks that make the kinds by
// hand. Call within the battle's frame (it needs the world's master data).
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/MasterFixtureLoader.h"

namespace battle_test {

inline void LoadBumpoRows() {
    std::vector<OvaniFixtures::MasterFixtureTable> tables;
    for (const char* name : {"enemies", "enemy_parameters", "enemy_turn_skills"}) {
        std::ifstream file(std::string(OVANI_FIXTURES_DIR "/master/gallery/bumpo/") + name + ".json");
        std::stringstream text;
        text << file.rdbuf();
        tables.push_back(OvaniFixtures::BuildMasterTable(text.str(), OvaniClient::MasterFixtureLoadOptions()));
    }
    OvaniClient::LoadMasterTables(tables);
}

}  // namespace battle_test
