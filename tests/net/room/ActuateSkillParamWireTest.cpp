// The enemy turn action's record on the wire, against python3-msgpack: ours is a map of exactly
// the twelve field names in field order, with vectors as three 32-bit floats, nil for the null
// lists and text, integers in their shortest form and the left time as a 32-bit float; a map
// python writes in another order, with keys we do not know and keys left out, reads back to its
// values and the defaults. An action taken from the kept room of an enemy's actions carries nothing
// of the one before.
#include <gtest/gtest.h>

#include "net/room/events/ActuateSkillParamRoom.h"
#include "net/room/events/EventRecords.h"
#include "serialization/MessagePackSerializer.h"
#include "serialization/PythonMsgpack.h"
#include "serialization/resolvers/GeneratedResolver.h"

namespace {

namespace MP = Ovani::MessagePack;
using OvaniTest::ToHex;

class ActuateSkillParamWire : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Ovani::RegisterBattleEventFormatters();
        Ovani::MessagePackResolverSetup::RegisterResolver();
    }
};

TEST_F(ActuateSkillParamWire, OursDecodesToTheTwelveKeyMapInFieldOrder) {
    Ovani::ActuateSkillParam p;
    p.position = Engine::Vector3(1.5f, 0.0f, -2.0f);
    p.rotation = Engine::Vector3(0.0f, 90.0f, 0.0f);
    p.isEnemy = true;
    p.targetGroupIndices = std::vector<int32_t>{0, 2};
    p.skillTableID = 5001;
    p.guidString = "e0000001-0000-4000-8000-000000000000";
    p.isSkillItem = false;
    p.leftTime = 0.25f;
    p.groupCount = 2;
    p.cardIndex = 3;
    p.randSeed = 2147483646;
    const auto bytes = MP::MessagePackSerializer::Serialize(p);
    EXPECT_EQ(OvaniTest::PythonDecode({bytes})[0],
              "{str:position:[f64:1.5,f64:0.0,f64:-2.0],str:rotation:[f64:0.0,f64:90.0,f64:0.0],str:isEnemy:true,"
              "str:targetGroupIndices:[int:0,int:2],str:skillTableID:int:5001,"
              "str:guidString:str:e0000001-0000-4000-8000-000000000000,str:isSkillItem:false,str:targetRootIndices:nil,"
              "str:leftTime:f64:0.25,str:groupCount:int:2,str:cardIndex:int:3,str:randSeed:int:2147483646}");
    const std::string hex = ToHex(bytes);
    EXPECT_EQ(hex.substr(0, 2), "8c");                          // a map of twelve
    EXPECT_NE(hex.find("93ca3fc00000"), std::string::npos);     // three 32-bit floats, 1.5 first
    EXPECT_NE(hex.find("cd1389"), std::string::npos);           // 5001 in three bytes
    EXPECT_NE(hex.find("ca3e800000"), std::string::npos);       // the left time as a 32-bit float
    EXPECT_NE(hex.find("ce7ffffffe"), std::string::npos);       // the seed in five
}

TEST_F(ActuateSkillParamWire, PythonsMapInAnotherOrderWithUnknownAndMissingKeysReadsBack) {
    const auto bytes = OvaniTest::PythonEncode(
        "[({'randSeed': -7, 'unknownKey': {'a': [1, 2]}, 'cardIndex': 2, 'guidString': 'x,y', 'skillTableID': 4294967295,"
        " 'isEnemy': True, 'position': [1.0, 2.0, 3.0], 'targetRootIndices': [4], 'extra': None}, True),"
        " ({}, True)]");
    ASSERT_EQ(bytes.size(), 2u);
    const auto p = MP::MessagePackSerializer::Deserialize<Ovani::ActuateSkillParam>(bytes[0]);
    EXPECT_EQ(p.randSeed, -7);
    EXPECT_EQ(p.cardIndex, 2);
    EXPECT_EQ(p.guidString, std::optional<std::string>("x,y"));
    EXPECT_EQ(p.skillTableID, 4294967295u);
    EXPECT_TRUE(p.isEnemy);
    EXPECT_EQ(p.position, Engine::Vector3(1, 2, 3));
    EXPECT_EQ(p.targetRootIndices, std::optional<std::vector<int32_t>>(std::vector<int32_t>{4}));
    // Left out: the defaults.
    EXPECT_EQ(p.rotation, Engine::Vector3());
    EXPECT_FALSE(p.isSkillItem);
    EXPECT_FALSE(p.targetGroupIndices.has_value());
    EXPECT_EQ(p.leftTime, 0.0f);
    EXPECT_EQ(p.groupCount, 0);

    const auto empty = MP::MessagePackSerializer::Deserialize<Ovani::ActuateSkillParam>(bytes[1]);
    EXPECT_EQ(empty.position, Engine::Vector3());
    EXPECT_FALSE(empty.guidString.has_value());
    EXPECT_EQ(empty.skillTableID, 0u);
    EXPECT_EQ(empty.randSeed, 0);
}

// An action taken from the kept room after others carries nothing of them: its bytes are those of
// a fresh action with its own lists and Guid, whichever lists the last one had; and a list no
// larger than the last one's is written into the storage that one gave back.
TEST_F(ActuateSkillParamWire, AnActionFromTheKeptRoomCarriesNothingOfTheLast) {
    const Engine::Guid first = Engine::Guid::Parse("e0000001-0000-4000-8000-000000000000");
    const Engine::Guid second = Engine::Guid::Parse("e0000002-0000-4000-8000-00000000000f");
    const std::optional<std::vector<int32_t>> none;
    const std::optional<std::vector<int32_t>> three = std::vector<int32_t>{0, 2, 4};
    const std::optional<std::vector<int32_t>> one = std::vector<int32_t>{7};
    const auto fresh = [](const std::optional<std::vector<int32_t>>& groups, const std::optional<std::vector<int32_t>>& roots,
                          const Engine::Guid& caster) {
        Ovani::ActuateSkillParam p;
        p.isEnemy = true;
        p.targetGroupIndices = groups;
        p.targetRootIndices = roots;
        p.guidString = caster.ToString();
        return MP::MessagePackSerializer::Serialize(p);
    };
    Ovani::ActuateSkillParamRoom room;
    Ovani::ActuateSkillParam sent = room.Take(three, three, first);
    ASSERT_EQ(MP::MessagePackSerializer::Serialize(sent), fresh(three, three, first));
    // What the sender sets besides goes with the action, not into the next one.
    sent.skillTableID = 5001;
    sent.groupCount = 3;
    sent.randSeed = 99;
    const int32_t* roots = sent.targetRootIndices->data();
    const char* text = sent.guidString->data();
    room.GiveBack(sent);
    Ovani::ActuateSkillParam smaller = room.Take(one, one, second);
    EXPECT_EQ(MP::MessagePackSerializer::Serialize(smaller), fresh(one, one, second));
    EXPECT_EQ(smaller.targetRootIndices->data(), roots);
    EXPECT_EQ(smaller.guidString->data(), text);
    room.GiveBack(smaller);

    const struct {
        const char* name;
        const std::optional<std::vector<int32_t>>& groups;
        const std::optional<std::vector<int32_t>>& roots;
        const Engine::Guid& caster;
    } cases[] = {
        {"no groups, one root", none, one, first},
        {"three groups, no roots", three, none, second},
        {"neither", none, none, first},
        {"both again", three, three, second},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ovani::ActuateSkillParam next = room.Take(c.groups, c.roots, c.caster);
        EXPECT_EQ(MP::MessagePackSerializer::Serialize(next), fresh(c.groups, c.roots, c.caster));
        room.GiveBack(next);
    }
}

}  // namespace
