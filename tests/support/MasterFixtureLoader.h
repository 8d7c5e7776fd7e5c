#pragma once
// Master data for a test world from the readable fixture tables: the main job's own reader
// (client/FixtureMaster.h), under the tests' name.
//
//   auto* master = OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle");
#include "../../client/FixtureMaster.h"

namespace OvaniTest {

using OvaniClient::LoadMasterFixtures;

}  // namespace OvaniTest
