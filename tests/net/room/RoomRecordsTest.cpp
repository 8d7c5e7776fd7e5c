// The wire forms of the room's records: the name-keyed event payloads (golden bytes, read
// rules, each checked against python3-msgpack and lz4.block) and the decimal-key channel and
// game records.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/math/Half.h"
#include "net/room/GameChannelRecords.h"
#include "net/room/GameRecords.h"
#include "net/room/RoomEventRecords.h"
#include "serialization/MessagePack.h"
#include "serialization/MessagePackSerializer.h"
#include "serialization/PythonMsgpack.h"
#include "serialization/ExternalTool.h"
#include "serialization/resolvers/GeneratedResolver.h"

namespace {

namespace MP = Ovani::MessagePack;
using OvaniTest::Bytes;
using OvaniTest::FromHex;
using OvaniTest::ToHex;

// Two routes to bytes run through these helpers. Write and Read go through the serializer and its
// registered formatters, for the name-keyed payloads; Pack and Unpack call the record's own
// methods, for the decimal-key records. Mixing them up for one record tests a different wire form.
class RoomRecordsTest : public ::testing::Test {
protected:
    // GoogleTest runs this once, before the first test of the suite, so the formatters are in
    // place when a test body first calls Write or Read. ProbeRecord is not covered here; the tests
    // that use it register it themselves.
    static void SetUpTestSuite() {
        Ovani::RegisterRoomEventFormatters();
        Ovani::MessagePackResolverSetup::RegisterResolver();
    }
    template <class T>
    static Bytes Write(const T& v) {
        return MP::MessagePackSerializer::Serialize(v);
    }
    template <class T>
    static T Read(const Bytes& b) {
        return MP::MessagePackSerializer::Deserialize<T>(b);
    }
    // Gives the hex digits of a key's characters without a length header, so callers put that in
    // front: "events" has 6 characters and follows "a6", which is 0xa0 + 6. The loop variable is
    // unsigned because a negative char would shift to a negative index into the digits.
    static std::string Hex(std::string_view text) {
        std::string out;
        for (unsigned char c : text) {
            static const char* d = "0123456789abcdef";
            out += d[c >> 4];
            out += d[c & 15];
        }
        return out;
    }
    template <class T>
    static Bytes Pack(const T& record) {
        Framework::MsgPackWriter w;
        record.Pack(w);
        return w.ToArray();
    }
    // The record starts default-constructed, so a test that leaves a key out of its bytes sees
    // what the record holds for a missing key.
    template <class T>
    static T Unpack(const Bytes& b) {
        Framework::MsgPackReader r(b);
        T t;
        t.Unpack(r);
        return t;
    }
};

TEST_F(RoomRecordsTest, GoldenBytesOfTheTransportRecordsAgreeWithPython) {
    using Ovani::CombinedEventsParameter;
    struct Case {
        const char* what;
        Bytes ours;
        std::string hex;
        std::string python;  // python3-msgpack's reading of the same bytes
    };
    CombinedEventsParameter batch;
    // 305 is the sum of the two entry lengths below, 5 and 300, so the batch's slices cover its
    // bytes exactly.
    std::vector<uint8_t> payloads(305, 0x11);
    batch.events = std::vector<CombinedEventsParameter::EventParameter>{{1036, 5}, {1030, 300}};
    batch.bytes = Framework::Serialize::ArraySegment(payloads);
    // The lengths show two integer forms: 5 is the single byte 05, while 300 is above 255 and
    // takes cd 012c. The payload needs a 16-bit bin header, c5 0131 for 305 bytes, and its 305
    // bytes of 0x11 are 610 hex digits.
    const std::string batchHex = "82" + ("a6" + Hex("events")) + "92" + ("82a9" + Hex("eventCode") + "cd040c" + "a6" + Hex("length") + "05") +
                                 ("82a9" + Hex("eventCode") + "cd0406" + "a6" + Hex("length") + "cd012c") + "a5" + Hex("bytes") +
                                 "c50131" + std::string(610, '1');
    Ovani::DecrementDeckHpParameter miss;
    miss.decValue = 10;
    miss.attributeId = 1;
    // -1 fits MessagePack's one-byte negative form and is expected as ff.
    miss.damageParam = -1;
    Ovani::FinishGameParameter finish;
    // 70000 is above 65535, so the 32-bit form is expected: ce 00011170.
    finish.Score = 70000;
    // The size checks below pick cases 0, 1 and 4 by position, so a new case belongs after those
    // or the indexes must move too. An empty python text still has the bytes decoded by Python,
    // but compares no reading.
    const std::vector<Case> cases = {
        {"zero half vector", Write(Ovani::HalfVector3()), "83a17800a17900a17a00", "{str:x:int:0,str:y:int:0,str:z:int:0}"},
        {"(1, 2, -0.5)", Write(Ovani::HalfVector3(Engine::Vector3(1, 2, -0.5f))), "83a178cd3c00a179cd4000a17acdb800",
         "{str:x:int:15360,str:y:int:16384,str:z:int:47104}"},
        {"-0 keeps its sign", Write(Ovani::HalfVector3(Engine::Vector3(-0.0f, 0, 0))), "83a178cd8000a17900a17a00", ""},
        {"empty payload", Write(Ovani::NullParameter()), "80", "{}"},
        {"entry {1036, 40}", Write(CombinedEventsParameter::EventParameter{1036, 40}),
         "82a9" + Hex("eventCode") + "cd040c" + "a6" + Hex("length") + "28", "{str:eventCode:int:1036,str:length:int:40}"},
        {"empty batch list", Write(CombinedEventsParameter()), "82a6" + Hex("events") + "90a5" + Hex("bytes") + "c0", ""},
        {"batch of 5 + 300 bytes", Write(batch), batchHex, ""},
        {"miss damage", Write(miss), "84a8" + Hex("decValue") + "0a" + "ab" + Hex("attributeId") + "01" + "ab" + Hex("damageParam") +
                                        "ff" + "ad" + Hex("isDamageStack") + "c2", ""},
        {"score 70000", Write(finish), "82a5" + Hex("Score") + "ce00011170" + "b1" + Hex("IsMissionComplete") + "c2", ""},
        {"enum by number", Write(Ovani::AttributeID::Purple), "06", "int:6"},
    };
    // Collected in case order so that one Python call decodes them all and decoded[i] belongs to
    // cases[i].
    std::vector<Bytes> items;
    for (const Case& c : cases) {
        EXPECT_EQ(ToHex(c.ours), c.hex) << c.what;
        items.push_back(c.ours);
    }
    // One map byte plus three entries of a two-byte key and a one-byte zero: 1 + 3 * 3 = 10.
    // Non-zero halves take three bytes each, giving 1 + 3 * 5 = 16. The batch entry is 1 + 10 + 3
    // + 7 + 1 = 22.
    EXPECT_EQ(cases[0].ours.size(), 10u);
    EXPECT_EQ(cases[1].ours.size(), 16u);
    EXPECT_EQ(cases[4].ours.size(), 22u);
    const std::vector<std::string> decoded = OvaniTest::PythonDecode(items);
    ASSERT_EQ(decoded.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        // rfind with position 0 matches at the start alone, so the text "error" further inside a
        // decoded value does not fail the case.
        EXPECT_EQ(decoded[i].rfind("error", 0), std::string::npos) << cases[i].what << ": " << decoded[i];
        if (!cases[i].python.empty()) {
            EXPECT_EQ(decoded[i], cases[i].python) << cases[i].what;
        }
    }
    // Python's own encoding of the batch map reads back as the same batch.
    const Bytes fromPython = OvaniTest::PythonEncode(
        "[({'events': [{'eventCode': 1036, 'length': 5}, {'eventCode': 1030, 'length': 300}], 'bytes': b'\\x11' * 305}, True)]")[0];
    const CombinedEventsParameter back = Read<CombinedEventsParameter>(fromPython);
    // The list is optional, so its presence is asserted before the next line dereferences it.
    ASSERT_TRUE(back.events.has_value());
    EXPECT_EQ(*back.events, *batch.events);
    EXPECT_EQ(back.bytes.count, 305);
}

TEST_F(RoomRecordsTest, HalfVectorsConvertExactlyAndNeverFail) {
    const Engine::Vector3 v = Ovani::HalfVector3(Engine::Vector3(1, 2, -0.5f));
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, 2.0f);
    EXPECT_EQ(v.z, -0.5f);
    // The sign bit is tested because -0.0f == 0.0f holds, and a plain comparison would pass with
    // the sign lost.
    EXPECT_TRUE(std::signbit(Ovani::HalfVector3(Engine::Vector3(-0.0f, 0, 0)).ToVector3().x));
    // Between 256 and 512 binary16 values lie 0.25 apart, so 359.9 falls between 359.75 and 360.0.
    // Either neighbour is accepted, which leaves the rounding direction open.
    const float angle = Ovani::HalfVector3(Engine::Vector3(359.9f, 0, 0)).ToVector3().x;
    EXPECT_TRUE(angle == 359.75f || angle == 360.0f) << angle;
    // Values binary16 cannot hold: no crash, and a defined result.
    const Ovani::HalfVector3 odd(Engine::Vector3(std::numeric_limits<float>::quiet_NaN(), 1e9f, -std::numeric_limits<float>::infinity()));
    // NaN compares unequal even to itself, hence isnan. The 1e9 in y is beyond binary16's largest
    // finite value, 65504, and is expected to become infinite.
    EXPECT_TRUE(std::isnan(odd.ToVector3().x));
    EXPECT_TRUE(std::isinf(odd.ToVector3().y));
    EXPECT_EQ(odd.ToVector3().z, -std::numeric_limits<float>::infinity());
    // Read rules: keys in any order, one key alone, extra keys skipped, nil refused.
    EXPECT_EQ(Read<Ovani::HalfVector3>(FromHex("83a17acdb800a179cd4000a178cd3c00")), Ovani::HalfVector3(0x3c00, 0x4000, 0xb800));
    // The value 05 is a one-byte integer, not the cd form that larger components are written in;
    // both are read. The absent x and z come out as 0.
    EXPECT_EQ(Read<Ovani::HalfVector3>(FromHex("81a17905")), Ovani::HalfVector3(0, 5, 0));
    EXPECT_EQ(Read<Ovani::HalfVector3>(FromHex("84a17801a17902a17a03a177a3616263")), Ovani::HalfVector3(1, 2, 3));
    // Written as try and catch because the message is checked as well as the type. An exception of
    // another type leaves the test body and fails it.
    try {
        Read<Ovani::HalfVector3>(FromHex("c0"));
        ADD_FAILURE() << "nil read as a half vector";
    } catch (const MP::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "typecode is null, struct not supported");
    }
    // A component that is not a 16-bit unsigned form fails the record.
    EXPECT_THROW(Read<Ovani::HalfVector3>(FromHex("81a178ce00010000")), MP::MessagePackError);
    // The byte ff is -1, refused for its sign; the line above is refused because 0x00010000 is
    // 65536, one past the 16-bit range.
    EXPECT_THROW(Read<Ovani::HalfVector3>(FromHex("81a178ff")), MP::MessagePackError);
    // A map with entries reads as the empty payload all the same.
    EXPECT_NO_THROW(Read<Ovani::NullParameter>(FromHex("81a17801")));
    EXPECT_NO_THROW(Read<Ovani::NullParameter>(FromHex("c0")));
}

// A record with every value kind of the generated maps, declared the way payload records are.
struct ProbeRecord {
    // The declared order is the order in which the keys are written, and the Python text in
    // GeneratedMapReadRules depends on it. Absence can be represented by the optional members
    // alone.
    OVANI_MAP_RECORD(ProbeRecord, (int32_t, Count), (uint32_t, Id), (float, Speed), (Engine::Guid, Guid),
                     (Engine::Vector3, Position), (Engine::Color32, Tint), (std::optional<std::string>, Name),
                     (std::optional<Ovani::NullParameter>, Inner), (std::optional<std::vector<int32_t>>, Values),
                     (Ovani::HalfVector3, Half), (std::optional<std::vector<Ovani::NullParameter>>, Items))
};

}  // namespace

// The unnamed namespace is closed around this line so that the macro expands at global scope,
// where ProbeRecord can still be named.
OVANI_MAP_RECORD_DEFINE(ProbeRecord)

namespace {

TEST_F(RoomRecordsTest, GeneratedMapReadRules) {
    Ovani::GeneratedResolver::RegisterMapRecord<ProbeRecord>();
    // Calls UnpackMap on a fresh record instead of going through the serializer. The bytes are a
    // named local so that they live as long as the reader over them.
    auto read = [](const std::string& hex) {
        ProbeRecord p;
        const Bytes bytes = FromHex(hex);
        Framework::MsgPackReader r(bytes);
        p.UnpackMap(r);
        return p;
    };
    const std::string guidText = "0f8fad5b-d9cb-469f-a165-70867728950e";
    // Several values sit just past the limit of a shorter integer form: -33 is below the one-byte
    // minimum of -32, 65536 is above 16 bits, and 128 follows 127, the largest one-byte positive.
    ProbeRecord p;
    p.Count = -33;
    p.Id = 65536;
    p.Speed = 2.5f;
    p.Guid = Engine::Guid(guidText);
    p.Position = Engine::Vector3(1, 2, 3);
    p.Tint = Engine::Color32(1, 200, 3, 255);
    p.Name = "ab";
    p.Values = {127, 128};
    const Bytes bytes = Write(p);
    const std::vector<std::string> py = OvaniTest::PythonDecode({bytes});
    EXPECT_EQ(py[0],
              "{str:Count:int:-33,str:Id:int:65536,str:Speed:f64:2.5,str:Guid:str:" + guidText +
                  ",str:Position:[f64:1.0,f64:2.0,f64:3.0],str:Tint:[int:1,int:200,int:3,int:255],str:Name:str:ab,str:Inner:nil,"
                  "str:Values:[int:127,int:128],str:Half:{str:x:int:0,str:y:int:0,str:z:int:0},str:Items:nil}");
    EXPECT_NE(ToHex(bytes).find("d0df"), std::string::npos);        // -33 takes two bytes
    EXPECT_NE(ToHex(bytes).find("ce00010000"), std::string::npos);  // 65536 takes five
    EXPECT_NE(ToHex(bytes).find("7fcc80"), std::string::npos);      // 127 one byte, 128 two
    // d9 is the header of a string with an 8-bit length and 0x24 is 36, the length of the dashed
    // text: 2 + 36 = 38.
    EXPECT_NE(ToHex(bytes).find("d924"), std::string::npos);        // a Guid is 38 bytes

    // Reversed keys, an unknown key holding a nested map, upper-case Guid text and 32 digits alone.
    const std::string upper = "0F8FAD5BD9CB469FA16570867728950E";
    ProbeRecord r2;
    EXPECT_NO_THROW(r2 = read("82a4" + Hex("Guid") + "d920" + Hex(upper) + "a5" + Hex("Count") + "05"));
    EXPECT_EQ(r2.Guid, p.Guid);
    EXPECT_EQ(r2.Count, 5);
    // "Other" holds {"x": [nil]}. The reader has to step over that whole nested value, or it would
    // take its inner bytes for the next key and never reach Speed.
    const ProbeRecord r3 = read("83a5" + Hex("Other") + "81a17891c0" + "a5" + Hex("count") + "07" + "a5" + Hex("Speed") + "02");
    EXPECT_EQ(r3.Count, 0) << "keys are case-sensitive";
    EXPECT_EQ(r3.Speed, 2.0f) << "a float reads from an integer";
    // The key after the vector matters: the fourth element must be consumed, not just ignored, for
    // "Half" to be found. Its empty map reads as a zero half vector.
    const ProbeRecord r4 = read("82a8" + Hex("Position") + "9401020304" + "a4" + Hex("Half") + "80");
    EXPECT_EQ(r4.Position, Engine::Vector3(1, 2, 3)) << "a fourth element is skipped";
    EXPECT_EQ(read("81a8" + Hex("Position") + "920102").Position, Engine::Vector3(1, 2, 0)) << "a missing z is 0";
    // The wire form decides, not whether the value would fit: the double is 2.5, exact as a float,
    // and the 64-bit integer is 1, yet both are refused. The truncated map announces two entries
    // and ends after the header of a five-character key.
    const std::vector<std::pair<const char*, std::string>> bad = {
        {"double for a float", "81a5" + Hex("Speed") + "cb4004000000000000"},
        {"nil vector", "81a8" + Hex("Position") + "c0"},
        {"64-bit int", "81a5" + Hex("Count") + "d30000000000000001"},
        {"negative uint", "81a2" + Hex("Id") + "ff"},
        {"short Guid", "81a4" + Hex("Guid") + "a3616263"},
        {"integer key", "8101c0"},
        {"nil half vector", "81a4" + Hex("Half") + "c0"},
        {"truncated", "82a5" + Hex("Count") + "05a5"},
    };
    for (const auto& [what, hex] : bad) EXPECT_THROW(read(hex), MP::MessagePackError) << what;
    // Defaults never survive a read: a member whose key is missing reads as zero.
    EXPECT_FALSE(read("81a4" + Hex("Name") + "c0").Values.has_value());
}

// What a peer sends as nil (an absent text, record or list) reads back absent and goes on as nil;
// an empty text, an empty record and an empty list stay what they are. Python writes the maps.
TEST_F(RoomRecordsTest, NilReadsAbsentAndWritesBackAsNil) {
    // Registered here too, since a test may be run alone by a filter and cannot count on
    // GeneratedMapReadRules having gone first.
    Ovani::GeneratedResolver::RegisterMapRecord<ProbeRecord>();
    const std::vector<Bytes> peer = OvaniTest::PythonEncode(
        "[({'Name': None, 'Inner': None, 'Values': None, 'Items': None}, True),"
        " ({'Name': '', 'Inner': {}, 'Values': [], 'Items': [{}]}, True),"
        " ({'tag': None, 'id': 4, 'value': None}, True),"
        " ({'Items': [{}, None]}, True), ({'Values': [1, None]}, True)]");
    ASSERT_EQ(peer.size(), 5u);
    const ProbeRecord absent = Read<ProbeRecord>(peer[0]);
    EXPECT_FALSE(absent.Name.has_value());
    EXPECT_FALSE(absent.Inner.has_value());
    EXPECT_FALSE(absent.Values.has_value());
    EXPECT_FALSE(absent.Items.has_value());
    const ProbeRecord empty = Read<ProbeRecord>(peer[1]);
    // Comparing the optional itself checks two things at once: an absent value is not equal to an
    // empty string, so this fails for absent as well as for non-empty text. Values is compared in
    // the same way.
    EXPECT_EQ(empty.Name, std::string());
    EXPECT_TRUE(empty.Inner.has_value());
    EXPECT_EQ(empty.Values, std::vector<int32_t>());
    ASSERT_TRUE(empty.Items.has_value());
    EXPECT_EQ(empty.Items->size(), 1u);
    const std::vector<std::string> py = OvaniTest::PythonDecode({Write(absent), Write(empty)});
    // Each key is checked both ways: nil must show for the absent record and must not show for the
    // empty one, so turning one state into the other fails in either direction.
    for (const char* key : {"Name", "Inner", "Values", "Items"}) {
        EXPECT_NE(py[0].find(std::string("str:") + key + ":nil"), std::string::npos) << key << ": " << py[0];
        EXPECT_EQ(py[1].find(std::string("str:") + key + ":nil"), std::string::npos) << key << ": " << py[1];
    }
    EXPECT_NE(py[1].find("str:Name:str:,str:Inner:{},str:Values:[]"), std::string::npos) << py[1];

    // The developer comparison's texts may be absent too, and go on byte for byte.
    const auto compare = Read<Ovani::DebugCompareParameter>(peer[2]);
    EXPECT_FALSE(compare.tag.has_value());
    EXPECT_FALSE(compare.value.has_value());
    EXPECT_EQ(compare.id, 4);
    // Byte equality also needs the same key order; the Python map above lists tag, id, value, and
    // the record has to write them so.
    EXPECT_EQ(Write(compare), peer[2]);

    // A list whose elements cannot be absent refuses a nil element instead of making it zero.
    EXPECT_THROW(Read<ProbeRecord>(peer[3]), MP::MessagePackError);
    EXPECT_THROW(Read<ProbeRecord>(peer[4]), MP::MessagePackError);
    // A whole payload of nil is still the record with every member zero (an event without content).
    EXPECT_FALSE(Read<ProbeRecord>(FromHex("c0")).Name.has_value());
}

TEST_F(RoomRecordsTest, ChannelAndGameRecords) {
    using namespace Ovani::Socket::Channel::Base;
    GameEventBinaryTurnData noContent;
    noContent.SenderId = "uA";
    noContent.EventCode = 1;
    noContent.ReceiverGroup = Ovani::ChannelMessageReceiverGroup::OtherUsers;
    // Keys are decimal digits as text, so a131 is "1". Without Content the map has three entries
    // and key 3 is left out, not written as nil.
    EXPECT_EQ(ToHex(Pack(noContent)), "83a131a27541a13201a13401");
    noContent.Content = std::vector<uint8_t>{0x80};
    // With one byte of content the count rises to 84 and key 3 appears between 2 and 4, as a bin
    // of length 1: c4 01 80.
    EXPECT_EQ(ToHex(Pack(noContent)), "84a131a27541a13201a133c40180a13401");

    JoinParam join;
    join.Player.UserId = "uB";
    const Bytes joinBytes = Pack(join);
    EXPECT_EQ(joinBytes[0], 0x81);
    // Two hex digits stand for one byte, so substr(2, 4) skips the map header and takes the next
    // two bytes, the first key.
    EXPECT_EQ(ToHex(joinBytes).substr(2, 4), "a132") << "only key 2";
    // The player's property is always there, empty when the player was made without one.
    const std::vector<std::string> py = OvaniTest::PythonDecode({joinBytes});
    EXPECT_NE(py[0].find("str:5:{str:1:int:0,str:2:int:0,str:3:int:0}"), std::string::npos) << py[0];

    // Game records round trip; a player without a state key is Disconnected.
    Ovani::Data::Game::GameInfo info;
    info.GameId = "g1";
    info.QuestId = 1001;
    info.PlayerInfos.push_back({});
    info.PlayerInfos[0].UserId = "uA";
    Ovani::Data::Game::CardInfo card;
    card.CardId = 10101;
    // 2 to the 40th needs more than 32 bits, so reading it back into a narrower type would show up
    // in the comparison below.
    card.Exp = 1ull << 40;
    card.Charms.push_back({});
    card.Charms[0].CharmId = 7;
    info.CardInfos.push_back(card);
    const auto info2 = Unpack<Ovani::Data::Game::GameInfo>(Pack(info));
    // Comparing packed bytes covers all that Pack writes without naming the fields. A field Pack
    // left out would go unnoticed that way, so a nested value is checked directly afterwards.
    EXPECT_EQ(Pack(info2), Pack(info));
    EXPECT_EQ(info2.CardInfos.at(0).Charms.at(0).CharmId, 7u);
    Ovani::Data::Game::Player player;
    player.State = Ovani::PlayerGameState::Ready;
    // The map holds just key 1 with value 5, which is the Index; the state has no key here.
    auto read = Unpack<Ovani::Data::Game::Player>(FromHex("81a131" "05"));
    EXPECT_EQ(read.State, Ovani::PlayerGameState::Disconnected);
    EXPECT_EQ(read.Index, 5);
    // A result without bond points still writes key 8, as an empty record.
    Ovani::Data::Game::GameResultInfo result;
    const Bytes resultBytes = Pack(result);
    // 0x8f is 0x80 + 15, the most entries a one-byte map header can state. A sixteenth would need
    // a longer header and move the offset used in the next check.
    EXPECT_EQ(resultBytes[0], 0x8f) << "15 entries without the game";
    EXPECT_EQ(ToHex(resultBytes).substr(2, 4), "a132") << "starts with key 2";
    // Key 8 holds a map of two entries: key 1 is an empty list (90) and key 2 is zero.
    EXPECT_NE(ToHex(resultBytes).find("a13882a13190a13200"), std::string::npos);
}

}  // namespace
