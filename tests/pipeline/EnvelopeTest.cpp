// The reply envelope, the API packer's readers and the status classes, against bytes made by
// python3-msgpack.
#include <gtest/gtest.h>

#include "PipelineFixture.h"
#include "pipeline/ApiPacker.h"
#include "pipeline/ApiResponse.h"
#include "pipeline/ErrorStatus.h"
#include "pipeline/URLSetting.h"
#include "serialization/PythonMsgpack.h"

using namespace Ovani::Network;

namespace {

// Checks the wire code against an independent msgpack implementation in both directions: Python
// encodes what the C++ side decodes, and decodes what it encodes. Further tests cover the packer's
// handling of nil and lists, the mapping from status numbers to classes, and the socket address
// derived from the API address. Each test builds its own input and shares no state with the
// others.
TEST(EnvelopeTest, DecodesPythonMadeEnvelopesAndRefusesMalformedOnes) {
    // Position matters here. Entries 0 to 2 must decode: one with an unknown nested key to skip,
    // one with its keys in another order, one with nil data and notifies. Entries 3 to 8 must
    // throw: no status, a text status, a text notify, a numeric redirect_url, an array in place of
    // the map, and a nil key.
    const auto bytes = OvaniTest::PythonEncode(
        "[({'status': 0, 'data': {'1': 5}, 'notifies': [2, 9], 'redirect_url': '', 'message': 'm', 'extra': [1, {}]}, False),"
        " ({'message': 'x', 'status': 11002}, False),"
        " ({'status': 0, 'data': None, 'notifies': None}, False),"
        " ({'data': {}}, False),"
        " ({'status': 'zero'}, False),"
        " ({'status': 0, 'notifies': ['a']}, False),"
        " ({'status': 0, 'redirect_url': 5}, False),"
        " ([0], False),"
        " ({None: 1, 'status': 0}, False)]");
    ASSERT_EQ(bytes.size(), 9u);
    ApiResponse full = ApiResponse::Decode(bytes[0]);
    EXPECT_EQ(full.status, 0);
    // The payload stays as raw msgpack bytes inside the envelope, so it can be handed to Python by
    // itself and must form one complete value.
    EXPECT_EQ(OvaniTest::PythonDecode({full.data}), (std::vector<std::string>{"{str:1:int:5}"}));
    EXPECT_EQ(full.notifies, (std::vector<int32_t>{2, 9}));
    EXPECT_EQ(full.message, "m");
    ApiResponse handed = ApiResponse::Decode(bytes[1]);
    EXPECT_EQ(handed.status, 11002);
    EXPECT_TRUE(handed.data.empty());
    ApiResponse nils = ApiResponse::Decode(bytes[2]);
    EXPECT_TRUE(nils.data.empty());
    EXPECT_TRUE(nils.notifies.empty());
    for (size_t i = 3; i < bytes.size(); ++i) {
        EXPECT_THROW(ApiResponse::Decode(bytes[i]), ApiReplyError) << i;
    }
    std::vector<uint8_t> trailing = bytes[1];
    // 0xc0 is msgpack's nil, a valid value in itself. The same envelope decoded above without it,
    // so the refusal is due only to the bytes left over.
    trailing.push_back(0xc0);
    EXPECT_THROW(ApiResponse::Decode(trailing), ApiReplyError);
    // Tries every proper prefix, from no bytes at all up to one byte short of the whole.
    for (size_t cut = 0; cut < bytes[0].size(); ++cut) {
        EXPECT_THROW(ApiResponse::Decode(std::span(bytes[0]).first(cut)), ApiReplyError) << cut;
    }
    // What the stand-in writes, python reads.
    EXPECT_EQ(OvaniTest::PythonDecode({full.Encode()}),
              (std::vector<std::string>{"{str:status:int:0,str:data:{str:1:int:5},str:notifies:[int:2,int:9],"
                                        "str:redirect_url:str:,str:message:str:m}"}));
}

TEST(EnvelopeTest, PackerReadersTurnNilIntoDefaultsAndListsKeepOrDropAsTold) {
    using pipeline_test::TestItem;
    const auto bytes = OvaniTest::PythonEncode(
        "[(None, False), (7, False), ('k', False), ('12', False), (None, False),"
        " ([{'1': 2, '2': 1, '3': 300}, None, {'2': 9, '9': [1, 2]}], False)]");
    // The values are joined into one stream and read by one reader, so each read must consume
    // exactly its own value or all the later ones go wrong.
    std::vector<uint8_t> all;
    for (const auto& b : bytes) all.insert(all.end(), b.begin(), b.end());
    Framework::MsgPackReader r(all);
    EXPECT_EQ(ApiPacker::ReadUint32(r, true, 44), 44u);
    EXPECT_EQ(ApiPacker::ReadEnum<Ovani::ItemCategory>(r), static_cast<Ovani::ItemCategory>(7));
    EXPECT_EQ(ApiPacker::ReadString(r), "k");
    EXPECT_EQ(ApiPacker::ReadMapKey(r), std::optional<std::string>("12"));
    std::vector<TestItem> kept(1);
    ApiPacker::ReadUnpackableList(r, kept);  // nil keeps the list
    EXPECT_EQ(kept.size(), 1u);
    // The list holds an item, a nil and an item. Two entries afterwards mean that the earlier
    // content was replaced and the nil dropped; appending would have given three or more.
    ApiPacker::ReadUnpackableList(r, kept);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].Count, 300u);
    // The second item also carries key 9 with an array, which the reader has to step over
    // completely for the stream to be at its end below.
    EXPECT_EQ(kept[1].ItemId, 9u);
    EXPECT_TRUE(r.AtEnd());

    const auto packed = ApiPacker::PackList(kept);
    auto back = ApiPacker::UnpackList<TestItem>(packed);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].Count, 300u);
    // Empty input yields no value instead of a default item, so callers have to look before they
    // dereference.
    EXPECT_FALSE(ApiPacker::Unpack<TestItem>({}).has_value());
    EXPECT_EQ(ApiPacker::Unpack<TestItem>(ApiPacker::Pack(kept[1]))->ItemId, 9u);
}

TEST(EnvelopeTest, StatusClassesCoverEveryNamedStatus) {
    struct Case {
        int32_t status;
        StatusClass expected;
    };
    // The last three rows are statuses without a name. They class as Fatal just like 2062 and
    // 3006, which are known, so the class alone does not tell whether a status is known.
    const std::vector<Case> cases = {
        {0, StatusClass::Success},       {2020, StatusClass::VersionUp},  {2021, StatusClass::Redirect},
        {2030, StatusClass::DataUpdated}, {2040, StatusClass::Maintenance}, {2060, StatusClass::Handed},
        {2062, StatusClass::Fatal},      {2070, StatusClass::Handed},     {2071, StatusClass::Handed},
        {3001, StatusClass::Handed},     {3002, StatusClass::Handed},     {3003, StatusClass::Handed},
        {3006, StatusClass::Fatal},      {8001, StatusClass::Handed},     {9000, StatusClass::Handed},
        {11000, StatusClass::Handed},    {11006, StatusClass::Handed},    {12000, StatusClass::Handed},
        {20001, StatusClass::Handed},    {20002, StatusClass::Handed},    {20101, StatusClass::Handed},
        {2050, StatusClass::Fatal},      {-1, StatusClass::Fatal},        {1, StatusClass::Fatal},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyStatus(c.status), c.expected) << c.status;
        // The three unnamed statuses are listed here by hand, so another such row in the table
        // needs its exclusion added too.
        EXPECT_EQ(IsKnownErrorStatus(c.status), c.status != 2050 && c.status != -1 && c.status != 1) << c.status;
    }
}

TEST(EnvelopeTest, SocketEndpointsFollowTheApiAddress) {
    URLSetting s;
    EXPECT_EQ(s.GetSocketUrl(), "");
    // The scheme maps from https to wss and the path is dropped. The second setup replaces the
    // first, maps http to ws and keeps the port.
    s.SetupDefault("https://api.example.org/base");
    EXPECT_EQ(s.GetSocketUrl(), "wss://api.example.org");
    s.SetupDefault("http://127.0.0.1:8080");
    EXPECT_EQ(s.GetSocketUrl(), "ws://127.0.0.1:8080");
    s.RegisterSocketEndpoint("wss://rt.example.org");
    // The registered endpoint is expected once the setting has been moved on to it; until a move,
    // the address derived from the API is the one set up above.
    s.NextSocketEndpoint();
    EXPECT_EQ(s.GetSocketUrl(), "wss://rt.example.org");
}

}  // namespace
