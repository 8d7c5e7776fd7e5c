// The active-skill trigger sign on the wire: the turn player's 1074 carries nothing, an empty map
// as python3's msgpack reads it, the same bytes python writes for one.
#include <gtest/gtest.h>

#include "CatalogueHarness.h"
#include "serialization/PythonMsgpack.h"

namespace {

TEST(TriggerSignWire, TheSignCarriesNoPayload) {
    const auto payloads = OvaniTest::CapturePayloads();
    ASSERT_EQ(payloads.count(1074), 1u);
    EXPECT_EQ(OvaniTest::PythonDecode({payloads.at(1074)})[0], "{}");
    EXPECT_EQ(OvaniTest::PythonEncode("[({}, False)]")[0], payloads.at(1074));
}

}  // namespace
