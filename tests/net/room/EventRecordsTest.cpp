// The wire maps of the battle's event payloads, against python3-msgpack as the independent codec:
// golden bytes, python's reading and re-writing of every code's payload, python-written maps
// read back, and the read rules (defaults lost, strict widths).
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "CatalogueHarness.h"
#include "net/room/events/EventRecords.h"
#include "serialization/ExternalTool.h"
#include "serialization/MessagePack.h"
#include "serialization/MessagePackSerializer.h"
#include "serialization/PythonMsgpack.h"
#include "serialization/resolvers/GeneratedResolver.h"

namespace {

namespace MP = Ovani::MessagePack;
using OvaniTest::Bytes;
using OvaniTest::FromHex;
using OvaniTest::ToHex;

// Pins the byte form of the battle event payloads and the rules for reading them. Write and Read
// go through the static serializer calls, so the suite first registers the formatters and the
// resolver; Key builds the hex of a map key, both for comparing and for hand-made input. One test
// compares written maps with spelled-out hex, two pass bytes to or from Python's codec, and the
// last feeds in maps that lack keys or hold a wrong form. The two Python tests start an
// interpreter, so they need one with msgpack installed.
class EventRecords : public ::testing::Test {
protected:
    // Runs once, before the suite's first test. Write and Read pass no resolver along, so which
    // types they can handle rests on what is registered here.
    static void SetUpTestSuite() {
        Ovani::RegisterBattleEventFormatters();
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
    // Gives a map key as hex: a one-byte fixstr header, 0xa0 plus the length, then the characters,
    // so "Time" becomes a4 and its four letters. This holds for names of up to 31 bytes; at 32 the
    // sum is 0xc0, which is MessagePack's nil.
    static std::string Key(const std::string& name) {
        Bytes b(name.begin(), name.end());
        return fmt::format("{:02x}", 0xa0 + name.size()) + ToHex(b);
    }
};

TEST_F(EventRecords, GoldenBytes) {
    Ovani::AssistInfoParameter assist;
    assist.AssistNum = 3;
    assist.AssistMaxNum = 200;
    const Bytes assistBytes = Write(assist);
    // One byte of map header, 10 for the key AssistNum, 1 for its value, 13 for AssistMaxNum and 2
    // for 200 make 27. 200 lies above 127, the largest one-byte positive integer, so it takes the
    // cc prefix.
    EXPECT_EQ(assistBytes.size(), 27u);
    EXPECT_EQ(ToHex(assistBytes), "82" + Key("AssistNum") + "03" + Key("AssistMaxNum") + "ccc8");

    Ovani::BallPosition at;
    at.guid = OvaniTest::Catalogue::kBall;
    at.position = Engine::Vector3(1, 2, -0.5f);
    at.time = 10;
    const std::string guidText = at.guid.ToString();
    // A guid travels as its 36-character text. That is past the 31 bytes a fixstr can hold, so the
    // header is d9 followed by the length 0x24.
    const std::string guidHex = "d924" + ToHex(Bytes(guidText.begin(), guidText.end()));
    // The position is a nested map whose x, y and z are 16-bit integers holding half-precision
    // bits: 1 is 3c00, 2 is 4000 and -0.5 is b800. The time keeps single precision: ca, then
    // 41200000 for 10.
    EXPECT_EQ(ToHex(Write(at)), "83" + Key("guid") + guidHex + Key("position") + "83a178cd3c00a179cd4000a17acdb800" + Key("time") +
                                    "ca41200000");

    Ovani::SealedSkillItemParameter sealed;
    sealed.pairList = std::vector<Ovani::SealedSkillItemPair>{};
    // An empty list is written as the empty array 90, while a list that was not set is written as
    // nil, as randomIndices shows below.
    EXPECT_EQ(ToHex(Write(sealed)), "81" + Key("pairList") + "90");

    Ovani::SyncEnemyPositionGroupParameter sync;
    const Bytes syncBytes = Write(sync);
    // 8f is a map of 15 entries, the most a one-byte map header can count. A sixteenth member
    // would turn the header into de and a two-byte count.
    EXPECT_EQ(syncBytes[0], 0x8f);
    EXPECT_NE(ToHex(syncBytes).find(Key("randomIndices") + "c0"), std::string::npos);

    // The damage array is a field behind properties: its key comes last.
    Ovani::EnemyDamageRendaParameter renda;
    renda.enemyDamageArray = Ovani::EnemyDamageRendaParameter::DamageArray::value_type{Ovani::EnemyDamageParameter{}, std::nullopt};
    const std::string rendaHex = ToHex(Write(renda));
    EXPECT_EQ(rendaHex.substr(0, 2), "86");
    // find returns the first match, which has to be the outer hit information, since the damage
    // record inside the array has a key of the same name. The long literal is the key
    // enemyDamageArray: b0 for 16 characters, then its letters.
    EXPECT_LT(rendaHex.find(Key("EnemyHitInfomation") + "c0"), rendaHex.find("b0656e656d7944616d6167654172726179"));
    EXPECT_EQ(rendaHex.substr(rendaHex.size() - 4), "c0c0");  // the first phase's nil hit information, the null second phase

    Ovani::EnemyReviveParam all;  // every looping group
    // An untouched record holds group index -1, written as ff, and a true flag, c3. Defaults are
    // written out and not left off.
    EXPECT_EQ(ToHex(Write(all)), "82" + Key("_enemyGroupIndex") + "ff" + Key("_isOnlyLoopGroups") + "c3");
    Ovani::WaitWaveResultParameter wave;
    // A zero float still takes its five bytes and is not shortened to the integer 0.
    EXPECT_NE(ToHex(Write(wave)).find(Key("Time") + "ca00000000"), std::string::npos);
    Ovani::ObstacleTriggerParameter trigger;
    trigger.TriggerType = -1;
    // Searching for both members in one string pins their order as well as their values.
    EXPECT_NE(ToHex(Write(trigger)).find(Key("TriggerType") + "ff" + Key("Param") + "c0"), std::string::npos);
    Ovani::EnemyHitInfomation hit;
    hit.ShooterType = Ovani::BulletShooterType::PlayerSkill;
    hit.HitAttributeId = Ovani::AttributeID::Red;
    const std::string hitHex = ToHex(Write(hit));
    EXPECT_NE(hitHex.find(Key("ShooterType") + "01"), std::string::npos);
    EXPECT_NE(hitHex.find(Key("HitAttributeId") + "02"), std::string::npos);
    Ovani::EnemyRaijinThunderParam thunder;
    thunder._followerSkillTableId = 300;
    // 300 is 0x012c, too large for one byte, so it takes the uint 16 form cd.
    EXPECT_NE(ToHex(Write(thunder)).find("cd012c"), std::string::npos);
}

// Python's packer picks the shortest integer and string headers and keeps a map's keys in the
// order it read them. Equal bytes after the round trip therefore show that our writer does the
// same.
TEST_F(EventRecords, PythonReadsEveryCodesPayloadAndWritesTheSameBytesBack) {
    const auto payloads = OvaniTest::CapturePayloads();
    ASSERT_EQ(payloads.size(), 88u);
    if (const char* dir = std::getenv("OVANI_WRITE_EVENT_SEEDS")) {
        // The fuzz target's seeds: two bytes picking the code (2, 3, 1000 ... 1085), the payload.
        for (const auto& [code, bytes] : payloads) {
            // Closes the gap between the two code ranges: 2 and 3 become 0 and 1, 1000 becomes 2
            // and 1085 becomes 87. The number is stored high byte first.
            const int pick = code < 1000 ? code - 2 : code - 1000 + 2;
            Bytes seed(bytes.size() + 2);
            seed[0] = static_cast<uint8_t>(pick >> 8);
            seed[1] = static_cast<uint8_t>(pick);
            std::copy(bytes.begin(), bytes.end(), seed.begin() + 2);
            std::FILE* f = std::fopen((std::string(dir) + "/" + std::to_string(code) + ".bin").c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fwrite(seed.data(), 1, seed.size(), f);
            std::fclose(f);
        }
    }
    // One script covers the whole batch, so the interpreter starts once. Each output line carries
    // the code beside the hex, which lets the loop below match it to its payload.
    std::ostringstream script;
    script << "import binascii, msgpack\n";
    for (const auto& [code, bytes] : payloads) {
        // Floats are single precision on our wire: python writes them back as float 32.
        script << "b = binascii.unhexlify('" << ToHex(bytes) << "')\n"
               << "print(" << code << ", binascii.hexlify(msgpack.packb(msgpack.unpackb(b, raw=False), use_bin_type=True, "
               << "use_single_float=True)).decode())\n";
    }
    std::istringstream out(OvaniTest::RunPython(script.str()));
    int code = 0;
    std::string hex;
    size_t lines = 0;
    while (out >> code >> hex) {
        ++lines;
        EXPECT_EQ(hex, ToHex(payloads.at(code))) << "code " << code;
    }
    // Without this count a script that stopped early would pass, as the loop would simply compare
    // fewer lines.
    EXPECT_EQ(lines, payloads.size());
}

// These maps have their keys in another order than ours, one key that the record lacks, an integer
// in place of a float, and vectors with an element too many or too few. Reading has to go by key
// name, not by position.
TEST_F(EventRecords, MapsWrittenByPythonReadBackToTheirValues) {
    const std::string guid = "e0000000-0000-4000-8000-000000000003";
    const auto bytes = OvaniTest::PythonEncode(
        "[({'CustomParams': '{\"OrderIndex\":1}', 'Rotation': {'z': 0, 'y': 0x5a00, 'x': 0}, 'Unknown': {'a': [1, 2]},"
        " 'ObjectType': 1, 'ObjectId': 4, 'Guid': '" + guid + "', 'Position': {'x': 0x3c00, 'y': 0x4000, 'z': 0xb800}}, True),"
        " ({'enemyDamageArray': [{'Damage': 7, 'AddForce': {'x': 0, 'y': 0x3c00, 'z': 0}}, None], 'Guid': '" + guid.substr(0, 8) +
        guid.substr(9, 4) + guid.substr(14, 4) + guid.substr(19, 4) + guid.substr(24) + "', 'RandaInterval': 2, 'RandaNum': 3}, True),"
        " ({'randomIndices': [2, 0, 1], 'groupIndex': 3, 'beforePosition': [1.5, 0.0, -2.0, 9.0], 'isRootBack': True,"
        " 'turnAttackWorkBackup': [{'countDownToShot': 2}]}, True),"
        " ({'position': [1.0, 2.0], 'randSeed': 2147483646, 'skillTableID': 5001, 'guidString': None, 'targetGroupIndices': []}, True)]");
    ASSERT_EQ(bytes.size(), 4u);
    const auto create = Read<Ovani::CreateParameter>(bytes[0]);
    EXPECT_EQ(create.Guid.ToString(), guid);
    EXPECT_EQ(create.ObjectId, 4);
    EXPECT_EQ(create.ObjectType, 1);
    EXPECT_EQ(Engine::Vector3(create.Position), Engine::Vector3(1, 2, -0.5f));
    // 0x5a00 has the exponent 22 and half of the mantissa range: 1.5 times 2 to the power of 22 -
    // 15 is 192.
    EXPECT_EQ(Engine::Vector3(create.Rotation), Engine::Vector3(0, 192, 0));
    EXPECT_EQ(create.CustomParams, std::optional<std::string>(R"({"OrderIndex":1})"));

    const auto renda = Read<Ovani::EnemyDamageRendaParameter>(bytes[1]);  // 32-digit guid, array first
    EXPECT_EQ(renda.Guid.ToString(), guid);
    EXPECT_EQ(renda.RandaNum, 3);
    EXPECT_EQ(renda.RandaInterval, 2.0f);  // a float from an integer
    // Stops the test here if the array is absent or short, because the lines below dereference it.
    ASSERT_TRUE(renda.enemyDamageArray && renda.enemyDamageArray->size() == 2);
    EXPECT_EQ((*renda.enemyDamageArray)[0]->Damage, 7);
    EXPECT_FALSE((*renda.enemyDamageArray)[1].has_value());
    EXPECT_FALSE(renda.EnemyHitInfomation.has_value());

    const auto sync = Read<Ovani::SyncEnemyPositionGroupParameter>(bytes[2]);
    EXPECT_EQ(sync.groupIndex, 3);
    EXPECT_EQ(sync.beforePosition, Engine::Vector3(1.5f, 0, -2));  // a fourth element is skipped
    EXPECT_EQ(sync.randomIndices, (std::vector<int32_t>{2, 0, 1}));
    ASSERT_TRUE(sync.turnAttackWorkBackup.has_value());
    EXPECT_EQ(sync.turnAttackWorkBackup->at(0).countDownToShot, 2);
    EXPECT_EQ(sync.turnAttackWorkBackup->at(0).remainingShot, 0);  // not the constructor's -2
    EXPECT_FALSE(sync.turnAttackWorkBackup->at(0).IsAvailable());
    EXPECT_TRUE(sync.isRootBack);

    const auto skill = Read<Ovani::ActuateSkillParam>(bytes[3]);
    EXPECT_EQ(skill.position, Engine::Vector3(1, 2, 0));  // a missing element is 0
    EXPECT_EQ(skill.randSeed, 2147483646);
    EXPECT_EQ(skill.skillTableID, 5001u);
    EXPECT_FALSE(skill.guidString.has_value());
    EXPECT_EQ(skill.targetGroupIndices, std::vector<int32_t>{});
}

// A missing key reads as zero or false, not as the constructor's value. For the revive record that
// changes the meaning: the default asks for every looping group, while an empty map names group 0
// without the flag. A sender therefore cannot leave out a member just because it equals its
// default.
TEST_F(EventRecords, ReadsLoseTheConstructorsDefaultsAndRefuseWrongForms) {
    const auto revive = Read<Ovani::EnemyReviveParam>(FromHex("80"));
    EXPECT_EQ(revive._enemyGroupIndex, 0);
    EXPECT_FALSE(revive._isOnlyLoopGroups);
    const auto work = Read<Ovani::EnemyTurnAttackWork>(FromHex("80"));
    EXPECT_EQ(work.remainingShot, 0);
    const std::string thunderKey = Key("_followerSkillTableId");
    // The same key with a fitting value is accepted, so the refusal of ff below is due to the
    // value.
    EXPECT_EQ(Read<Ovani::EnemyRaijinThunderParam>(FromHex("81" + thunderKey + "cd012c"))._followerSkillTableId, 300u);
    // ff is -1. The double is exactly 1 and is refused although nothing would be lost by narrowing
    // it. The last map announces two entries and ends after its first key.
    struct Bad {
        const char* what;
        std::string hex;
    } bad[] = {
        {"a negative value for a uint", "81" + thunderKey + "ff"},
        {"a double for a float", "81" + Key("Time") + "cb3ff0000000000000"},
        {"a nil half vector", "81" + Key("Position") + "c0"},
        {"a guid of the wrong length", "81" + Key("Guid") + "a3616263"},
        {"a truncated map", "82" + Key("Time")},
    };
    // The rows differ in the record type, which is a template argument, so they are spelled out
    // and not looped over.
    EXPECT_THROW(Read<Ovani::EnemyRaijinThunderParam>(FromHex(bad[0].hex)), MP::MessagePackError) << bad[0].what;
    EXPECT_THROW(Read<Ovani::HitStopTimerParameter>(FromHex(bad[1].hex)), MP::MessagePackError) << bad[1].what;
    EXPECT_THROW(Read<Ovani::AddScoreParameter>(FromHex(bad[2].hex)), MP::MessagePackError) << bad[2].what;
    EXPECT_THROW(Read<Ovani::SetMoveParameter>(FromHex(bad[3].hex)), MP::MessagePackError) << bad[3].what;
    EXPECT_THROW(Read<Ovani::HitStopTimerParameter>(FromHex(bad[4].hex)), MP::MessagePackError) << bad[4].what;
    // The tint of (1, 0.5, 0, 1) is 255, 128, 0, 255: 127.5 rounds to the even 128.
    Ovani::EffectCreateParameter effect;
    effect.ChangeColor = Engine::Color32(255, 128, 0, 255);
    // 94 opens an array of four; 255 and 128 need the cc prefix, while 0 fits in one byte.
    EXPECT_NE(ToHex(Write(effect)).find(Key("ChangeColor") + "94ccffcc8000ccff"), std::string::npos);
}

}  // namespace
