// Wave assets written by python3 (msgpack and lz4.block, tests/fixtures/waves/write_wave.py)
// decode into the stage and wave table records; the decoder's limits refuse what no wave holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "net/room/tables/WaveTables.h"
#include "serialization/ExternalTool.h"
#include "serialization/Lz4Block.h"
#include "serialization/MessagePackError.h"
#include "serialization/MessagePackSerializer.h"
#include "serialization/PythonMsgpack.h"
#include "serialization/resolvers/GeneratedResolver.h"

namespace {

namespace T = Ovani::Table;
namespace MP = Ovani::MessagePack;

std::vector<uint8_t> WriteWave(const std::string& kind, uint32_t id) {
    char dir[] = "/tmp/ovani-waves-XXXXXX";
    if (!mkdtemp(dir)) throw std::runtime_error("no temporary folder");
    OvaniTest::RunCommand(std::string("/usr/bin/python3 " OVANI_FIXTURES_DIR "/waves/write_wave.py ") + dir + " " + kind);
    const std::string path = std::string(dir) + "/" + T::WaveAssetAddress(id);
    auto bytes = OvaniTest::ReadFile(path);
    OvaniTest::RunCommand(std::string("rm -rf ") + dir);
    return bytes;
}

int N(Ovani::ObjectID id) { return static_cast<int>(id); }

TEST(WaveTables, TheSampleWaveDecodesToItsRecords) {
    Ovani::MessagePackResolverSetup::RegisterResolver();
    EXPECT_EQ(T::WaveAssetAddress(100), "Wave/100.bytes");
    const auto bytes = WriteWave("sample", 100);
    ASSERT_GE(bytes.size(), 64u);
    EXPECT_EQ(bytes[0], 0xc9);  // LZ4-wrapped
    const T::WaveItem wave = T::DecodeWaveItem(bytes);

    EXPECT_TRUE(wave.IsHpGuageHideBoss);
    EXPECT_EQ(wave.WaveClearCondition, Ovani::WaveClearConditions::BossDead);
    EXPECT_FALSE(wave.BossWaveAddGroupIndexes.has_value());
    // A non-empty array of boss kinds stands in place of the single one.
    EXPECT_EQ(N(wave.BossObjectID), 5);
    ASSERT_TRUE(wave.BossObjectIDArray.has_value());
    EXPECT_EQ(N(wave.BossObjectIDArray->at(1)), 8);

    ASSERT_TRUE(wave.EnemyPositionTable && wave.EnemyPositionTable->_list);
    const auto& group = wave.EnemyPositionTable->_list->at(0);
    EXPECT_EQ(group.id, 0);
    EXPECT_EQ(group.EntityName, "group0");
    EXPECT_EQ(group.FormationChangeTime, 2.0f);
    const auto& root = group.PositionRoots->at(0);
    EXPECT_EQ(root.ChildOffsetPosition, Engine::Vector3(0, 0.5f, 0));
    EXPECT_EQ(root.ObjectIDInfo->EnemyParameterTableID, 2001u);
    EXPECT_EQ(root.ObjectIDInfo->Level, 1u);
    EXPECT_TRUE(root.ObjectIDInfo->IsBoss);
    EXPECT_EQ(root.ObjectIDInfo->TurnAttackInfoArray->at(0).Param->EnemyTurnSkillTableID, 5001u);
    EXPECT_EQ(root.ObjectIDInfo->EnemyObstacleTableIDArray, std::vector<uint32_t>{300});
    const auto& moves = root.EnemyObjectParams->at(0).MoveParamItemValue->MoveParams;
    ASSERT_EQ(moves->size(), 2u);
    EXPECT_EQ(moves->at(1).WaitTime, 0.5f);
    EXPECT_EQ(moves->at(1).Ease, Framework::EasingID::EaseOut);
    EXPECT_EQ(moves->at(1).MoveSpaceTypeID, Ovani::ObjectMeveSpaceTypeID::World);
    EXPECT_EQ(moves->at(1).Position, Engine::Vector3(-1, 0, 3));

    // Keys the editor left out read as zero, never as the constructors' defaults.
    const auto& placed = wave.PlacementObjectTable->PlacementObjectItems->at(0);
    EXPECT_EQ(N(placed.PlacementObjectID), 120);
    EXPECT_EQ(placed.Scale, Engine::Vector3(0, 0, 0));
    EXPECT_FALSE(placed.MoveParamItemValue.has_value());
    EXPECT_EQ(T::PlacementObjectItem{}.Scale, Engine::Vector3(1, 1, 1));
    const auto& supply = wave.SupplyItemPositionTable->_list->at(0);
    EXPECT_EQ(supply.id, Ovani::PhaseSupplyItemPositionID::PhaseSupplyItemPosition1_1);
    EXPECT_EQ(supply.SupplyItemRoots->at(0).LotteryBaseParam, 0);
    EXPECT_EQ(T::SupplyItemRoot{}.LotteryBaseParam, 200);
    EXPECT_EQ(wave.SkillItemRoot->Positions->size(), 3u);

    // "id" is written after the entity's own keys.
    const auto written = MP::MessagePackSerializer::Serialize(group);
    EXPECT_EQ(std::string(written.end() - 4, written.end() - 1), "\xa2id");
    EXPECT_EQ(T::DecodeWaveItem(MP::MessagePackSerializer::Serialize(wave)).EnemyPositionTable->_list->at(0).EntityName, "group0");
}

TEST(WaveTables, SmallPlainAndMissingTablesRead) {
    Ovani::MessagePackResolverSetup::RegisterResolver();
    const auto small = WriteWave("small", 101);
    ASSERT_LT(small.size(), 64u);
    EXPECT_EQ(small[0] & 0xf0, 0x80);  // unwrapped
    const auto wave = T::DecodeWaveItem(small);
    EXPECT_EQ(wave.WaveClearCondition, Ovani::WaveClearConditions::GroupDead);
    EXPECT_EQ(wave.GroupIndexes, (std::vector<int32_t>{1, 2}));
    EXPECT_FALSE(wave.EnemyPositionTable.has_value());
    const auto none = T::DecodeWaveItem(WriteWave("nodefaults", 102));
    EXPECT_EQ(none.WaveClearCondition, Ovani::WaveClearConditions::Invalid);  // not AllDead
    EXPECT_FALSE(none.EnemyPositionTable.has_value());
    EXPECT_EQ(T::WaveItem{}.WaveClearCondition, Ovani::WaveClearConditions::AllDead);
}

// An editor that leaves a group's name out writes nil: it reads as no name and is written back
// as nil; a nil where a group should stand is refused, not read as a group of zeros.
TEST(WaveTables, ANilNameIsNoNameAndANilGroupIsRefused) {
    Ovani::MessagePackResolverSetup::RegisterResolver();
    const auto assets = OvaniTest::PythonEncode(
        "[({'EnemyPositionTable': {'_list': [{'EntityName': None, 'id': 3}, {'EntityName': '', 'id': 4}]}}, True),"
        " ({'EnemyPositionTable': {'_list': [{'id': 3}, None]}}, True)]");
    const auto wave = T::DecodeWaveItem(assets[0]);
    const auto& groups = *wave.EnemyPositionTable->_list;
    EXPECT_FALSE(groups.at(0).EntityName.has_value());
    EXPECT_EQ(groups.at(1).EntityName, std::string());
    const auto py = OvaniTest::PythonDecode({MP::MessagePackSerializer::Serialize(groups.at(0)), MP::MessagePackSerializer::Serialize(groups.at(1))});
    EXPECT_NE(py[0].find("str:EntityName:nil"), std::string::npos) << py[0];
    EXPECT_NE(py[1].find("str:EntityName:str:,"), std::string::npos) << py[1];
    EXPECT_THROW(T::DecodeWaveItem(assets[1]), MP::MessagePackError);
}

// The next wave is decoded over the last one's record: whatever that record held, the result is
// the record a fresh decode gives (compared as written again), the keys the new asset lacks at
// zero, its shorter lists cut and its nils absent. Every fixture wave over the one before it, both
// ways round, and each of a few small assets (nils, missing keys, no tables) over each other.
TEST(WaveTables, AWaveDecodedOverAnotherRecordIsTheFreshRecord) {
    Ovani::MessagePackResolverSetup::RegisterResolver();
    std::vector<std::vector<uint8_t>> waves;
    for (const char* folder : {"quest", "gallery"}) {
        std::vector<std::string> paths;
        for (const auto& entry : std::filesystem::directory_iterator(std::string(OVANI_FIXTURES_DIR "/waves/") + folder + "/Wave")) {
            paths.push_back(entry.path().string());
        }
        std::sort(paths.begin(), paths.end());
        for (const std::string& path : paths) waves.push_back(OvaniTest::ReadFile(path));
    }
    ASSERT_GE(waves.size(), 50u);
    const auto fresh = [](const std::vector<uint8_t>& asset) { return MP::MessagePackSerializer::Serialize(T::DecodeWaveItem(asset)); };
    const auto chain = [&](const std::vector<std::vector<uint8_t>>& assets, T::WaveItem start) {
        T::WaveItem record = std::move(start);
        for (size_t i = 0; i < assets.size(); ++i) {
            T::DecodeWaveItem(assets[i], record);
            EXPECT_EQ(MP::MessagePackSerializer::Serialize(record), fresh(assets[i])) << "asset " << i;
        }
    };
    chain(waves, T::WaveItem{});
    chain({waves.rbegin(), waves.rend()}, T::WaveItem{});

    std::vector<std::vector<uint8_t>> small = {WriteWave("sample", 100), WriteWave("small", 101), WriteWave("nodefaults", 102)};
    for (auto& asset : OvaniTest::PythonEncode(
             "[({'GroupIndexes': None, 'EnemyPositionTable': {'_list': [{'EntityName': None, 'PositionRoots': None, 'id': 3}]}}, True),"
             " ({'BossObjectIDArray': [], 'EnemyPositionTable': {'_list': [{'PositionRoots': [{'ObjectIDInfo': None,"
             " 'EnemyObjectParams': [{'MoveParamItemValue': None}]}], 'id': 1}, {'id': 2}]}}, True),"
             " (None, True)]")) {
        small.push_back(std::move(asset));
    }
    small.push_back(waves.front());
    for (const auto& first : small) {
        for (const auto& second : small) {
            T::WaveItem record = T::DecodeWaveItem(first);
            T::DecodeWaveItem(second, record);
            EXPECT_EQ(MP::MessagePackSerializer::Serialize(record), fresh(second));
        }
    }
    // A nil asset is the record of the constructors, as the record's formatter reads it.
    T::WaveItem record = T::DecodeWaveItem(waves.front());
    T::DecodeWaveItem(small[small.size() - 2], record);
    EXPECT_EQ(record.WaveClearCondition, Ovani::WaveClearConditions::AllDead);
    EXPECT_FALSE(record.EnemyPositionTable.has_value());
}

TEST(WaveTables, AssetsBeyondTheLimitsAreRefused) {
    Ovani::MessagePackResolverSetup::RegisterResolver();
    EXPECT_THROW(T::DecodeWaveItem(WriteWave("bomb", 103)), MP::MessagePackError);
    T::WaveLimits tight;
    tight.maxListLength = 2;  // the sample has three skill item spots
    EXPECT_THROW(T::DecodeWaveItem(WriteWave("sample", 100), tight), MP::MessagePackError);
    EXPECT_THROW(T::DecodeWaveItem({}), MP::MessagePackError);
    const std::vector<uint8_t> truncated = {0x81, 0xa2, 'i'};
    EXPECT_THROW(T::DecodeWaveItem(truncated), MP::MessagePackError);
}

// A wave asset of 15 KB wrapped that holds one list of 4,000,000 empty maps: refused at the
// list's header, for its length, before one element is read (after reading, it had cost
// hundreds of megabytes before the limit was checked).
TEST(WaveTables, AListPastItsLimitIsRefusedAtItsHeader) {
    Ovani::MessagePackResolverSetup::RegisterResolver();
    std::vector<uint8_t> plain = {0x81, 0xb2};
    for (char ch : std::string_view("EnemyPositionTable")) plain.push_back(static_cast<uint8_t>(ch));
    plain.insert(plain.end(), {0x81, 0xa5, '_', 'l', 'i', 's', 't', 0xdd});
    const uint32_t n = 4'000'000;
    for (int shift : {24, 16, 8, 0}) plain.push_back(static_cast<uint8_t>(n >> shift));
    plain.resize(plain.size() + n, 0x80);
    const MP::ByteBuffer wrapped = MP::Lz4Block::Wrap(plain);
    ASSERT_LT(wrapped.size(), 20'000u);
    for (const std::vector<uint8_t>* asset : {static_cast<const std::vector<uint8_t>*>(&plain), &wrapped}) {
        try {
            T::DecodeWaveItem(*asset);
            ADD_FAILURE() << "accepted";
        } catch (const MP::InvalidDataError& e) {
            EXPECT_NE(std::string(e.what()).find("an array of 4000000 elements, more than the limit of 4096"), std::string::npos)
                << e.what();
        }
    }
    // Outside a wave's read the limit is gone again.
    const std::vector<int32_t> many(5000, 1);
    EXPECT_EQ(MP::MessagePackSerializer::Deserialize<std::vector<int32_t>>(MP::MessagePackSerializer::Serialize(many)).size(), 5000u);
}

}  // namespace
