// The sealed files of the master stand-in, and the cache files the client writes from them,
// opened by tools that share nothing with either: python's base64, hashlib and msgpack, and the
// openssl command.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "MasterFakes.h"
#include "MasterTestSupport.h"
#include "data/master/CardRecords.h"
#include "data/master/QuestRecords.h"
#include "data/master/RewardRecords.h"
#include "data/master/ShopRecords.h"
#include "data/master/SkillRecords.h"
#include "fixtures/master/MasterFixtureBuilder.h"

namespace {

using namespace Ovani::Master;
using master_test::Bytes;
using master_test::FromHex;
using master_test::Hex;
using master_test::TempFolder;

// Sets just the download key, to the value the settings use by default. The sealing here and the
// openssl step in the first test both read it from this function, so a change of key reaches both
// sides at once.
OvaniFixtures::MasterFixtureOptions Options() {
    OvaniFixtures::MasterFixtureOptions o;
    o.downloadKey = std::string(MasterSettings::DefaultDownloadKey());
    return o;
}

// Builds the whole set from the folder again at each call. OVANI_FIXTURES_DIR comes from the build
// and has to expand to something a std::string can be made from.
std::vector<OvaniFixtures::MasterFixtureTable> SampleSet() {
    return OvaniFixtures::BuildMasterFolder(std::string(OVANI_FIXTURES_DIR) + "/master/tables", Options());
}

// python decodes the base64, splits off the IV, has openssl decrypt the rest under the download
// key, checks the listed hash against the body and reads the record array.
TEST(MasterFixtureTest, SealedTableFilesOpenWithIndependentTools) {
    auto tables = SampleSet();
    // A lower bound, so the folder can gain tables without a change here. ASSERT ends the test
    // early, before python runs over a set that is too small to mean anything.
    ASSERT_GE(tables.size(), 15u);
    TempFolder folder;
    std::string list;
    // Each table becomes one python tuple of name, hash and size. The comma after the last one is
    // legal in a python list. Names are pasted between single quotes, so a name holding a quote
    // would break the script.
    for (const auto& t : tables) {
        master_test::WriteBinary(folder.path() + "/" + t.name + ".bin", t.body);
        list += "('" + t.name + "','" + t.hash + "'," + std::to_string(t.size) + "),";
    }
    const std::string key = Options().downloadKey;
    // The hash and the size are taken over the base64 text, not over the plain bytes. The first 16
    // decoded bytes are the IV and the rest is ciphertext. openssl removes the padding itself
    // here, and check=True turns a failed decrypt into a python exception. Every table is
    // decrypted and unpacked, but only two of them print.
    const std::string script =
        "import base64, hashlib, msgpack, subprocess\n"
        "key = '" + Hex(Bytes(key.begin(), key.end())) + "'\n"
        "for name, listed, size in [" + list + "]:\n"
        "    body = open('" + folder.path() + "/' + name + '.bin', 'rb').read()\n"
        "    assert hashlib.sha256(body).hexdigest() == listed and len(body) == size, name\n"
        "    raw = base64.b64decode(body, validate=True)\n"
        "    plain = subprocess.run(['openssl', 'enc', '-d', '-aes-256-cbc', '-K', key, '-iv', raw[:16].hex()],\n"
        "                          input=raw[16:], capture_output=True, check=True).stdout\n"
        "    rows = msgpack.unpackb(plain, raw=False)\n"
        "    if name == 'cards':\n"
        "        print(len(rows), rows[2]['1'], rows[2]['2'], rows[2]['17'], sorted(rows[0].keys(), key=int)[:4])\n"
        "    if name == 'common_constants':\n"
        "        print(len(rows), rows[0]['2'], rows[0]['3'])\n";
    // The two lines come in the order of the table list, so cards has to be built before
    // common_constants. The four lowest keys of the first card are 1, 2, 4 and 6: a row need not
    // carry every key, here 3 and 5 are absent.
    EXPECT_EQ(master_test::RunPython(script),
              "3 2001 星の魔導士 星 ['1', '2', '4', '6']\n"
              "13 not_show_date_timestamp 4102444800\n");
}

TEST(MasterFixtureTest, ListReplyDecodesWithPythonMsgpack) {
    std::vector<OvaniFixtures::MasterFixtureTable> tables = {OvaniFixtures::BuildMasterTable(
        R"({"table": "series", "keys": {"Id": 1, "Name": 2}, "rows": [{"Id": 1, "Name": "x"}]})", Options())};
    Bytes reply = OvaniFixtures::MasterListReplyBytes(tables, "https://cdn.test/v1/");
    // The size is compared inside python, so the expected text needs no byte count that would move
    // with the encoding. The 64 is the length of a SHA-256 hash written as hex digits, and the
    // path is relative to the endpoint under key 2.
    std::string out = master_test::RunPython("import msgpack\n"
                                             "d = msgpack.unpackb(bytes.fromhex('" + Hex(reply) + "'), raw=False)\n"
                                             "e = d['1'][0]\n"
                                             "print(d['2'], e['1'], len(e['2']), e['3'], e['4'] == " +
                                             std::to_string(tables[0].size) + ")\n");
    EXPECT_EQ(out, "https://cdn.test/v1/ series 64 tables/series.bin True\n");
}

TEST(MasterFixtureTest, RowsByFieldNameExtraKeysAndNilRowsAndRefusals) {
    // The keys object maps Id to 1 and Name to 2. The name 9 is not in it and passes through as
    // the key itself, and the null row stays in the array as nil, so later rows would keep their
    // positions.
    auto t = OvaniFixtures::BuildMasterTable(
        R"({"table": "series", "keys": {"Id": 1, "Name": 2},
            "rows": [{"Id": 4, "Name": "a", "9": "extra"}, null]})",
        Options());
    // Reads the record array from before sealing, so this step needs no key.
    std::string out = master_test::RunPython("import msgpack\nprint(msgpack.unpackb(bytes.fromhex('" + Hex(t.plain) +
                                             "'), raw=False))\n");
    EXPECT_EQ(out, "[{'1': 4, '2': 'a', '9': 'extra'}, None]\n");
    // The same file builds the same bytes; one changed row changes the IV and the hash.
    auto again = OvaniFixtures::BuildMasterTable(
        R"({"table": "series", "keys": {"Id": 1, "Name": 2},
            "rows": [{"Id": 4, "Name": "a", "9": "extra"}, null]})",
        Options());
    EXPECT_EQ(again.body, t.body);
    auto changed = OvaniFixtures::BuildMasterTable(
        R"({"table": "series", "keys": {"Id": 1, "Name": 2}, "rows": [{"Id": 4, "Name": "b"}, null]})", Options());
    EXPECT_NE(changed.hash, t.hash);
    // Twenty base64 characters decode to 15 bytes, all inside the 16-byte IV. A difference here is
    // therefore in the IV itself and not merely in the ciphertext behind it.
    EXPECT_NE(Bytes(changed.body.begin(), changed.body.begin() + 20), Bytes(t.body.begin(), t.body.begin() + 20));

    // Idd is neither a listed field nor a number, so it is refused, while the 9 above was
    // accepted. The second case accepts any standard exception, since only the refusal matters
    // there.
    EXPECT_THROW(OvaniFixtures::BuildMasterTable(R"({"table": "series", "keys": {"Id": 1}, "rows": [{"Idd": 1}]})",
                                                 Options()),
                 std::runtime_error);
    EXPECT_THROW(OvaniFixtures::BuildMasterTable(R"({"table": "series", "rows": 3})", Options()), std::exception);
}

// The client's cache file: python derives key and IV with PBKDF2-HMAC-SHA1, openssl decrypts
// without padding checks (the filler is random), the last byte gives the padding length, and
// the record array is the records as the client writes them, followed by the listed hash.
class MasterCacheFileTest : public master_test::MasterTest {};

TEST_F(MasterCacheFileTest, CacheFilesOpenWithIndependentTools) {
    TempFolder folder;
    auto list = std::make_shared<master_test::FakeListSource>();
    auto server = std::make_shared<master_test::FakeFileServer>();
    auto tables = SampleSet();
    // The optional needs a value before its fields can be set through the arrow.
    list->reply = MasterListReply{};
    list->reply->MasterEndpoint = "https://cdn.test/v1/";
    for (const auto& t : tables) {
        Master entry;
        entry.Name = t.name;
        entry.Hash = t.hash;
        entry.Path = t.path;
        entry.Size = t.size;
        list->reply->Masters.push_back(entry);
        // The fake server looks files up by the full URL and answers a miss without a body, so
        // this key has to equal the endpoint followed by the listed path. The endpoint brings the
        // slash between them.
        server->files["https://cdn.test/v1/" + t.path] = t.body;
    }
    m().SetListSource(list);
    m().SetFileFetcher(server);
    // The real file cache, not the one in memory, because python has to open the written file from
    // disk.
    m().SetCacheStore(std::make_shared<MasterFileCache>(folder.path()));
    // The fakes answer only after one or two frames, so each task is run to its end before the
    // next step starts: first the list, then the load, then the download.
    auto listed = m().GetMasterDataList();
    Run(listed);
    Run(m().LoadDataBinary());
    auto done = m().DownloadMaster();
    Run(done);
    ASSERT_TRUE(done.Result());

    MasterFileCache cache(folder.path());
    const auto& settings = world_.Get<Framework::PackerSettings>();
    std::string hashOfSpecialMoves;
    for (const auto& t : tables) {
        if (t.name == "special_moves") hashOfSpecialMoves = t.hash;
    }
    // PBKDF2 yields 48 bytes: the first 32 are the key, the last 16 the IV. The hash is the final
    // 64 characters of the file, in clear, so it is cut off before decryption. The padding length
    // is checked to be 1 to 16 before the slice, since a length of 0 would make the slice empty.
    const std::string script =
        "import hashlib, msgpack, subprocess\n"
        "derived = hashlib.pbkdf2_hmac('sha1', bytes.fromhex('" +
        Hex(Bytes(settings.masterCachePassword.begin(), settings.masterCachePassword.end())) +
        "'), bytes.fromhex('" + Hex(Bytes(settings.salt.begin(), settings.salt.end())) + "'), " +
        std::to_string(settings.iterationCount) +
        ", 48)\n"
        "data = open('" + cache.PathOf("special_moves") + "', 'rb').read()\n"
        "assert data[-64:].decode() == '" + hashOfSpecialMoves + "'\n"
        "plain = subprocess.run(['openssl', 'enc', '-d', '-aes-256-cbc', '-nopad', '-K', derived[:32].hex(),\n"
        "                        '-iv', derived[32:].hex()], input=data[:-64], capture_output=True, check=True).stdout\n"
        "assert 1 <= plain[-1] <= 16\n"
        "rows = msgpack.unpackb(plain[:-plain[-1]], raw=False)\n"
        "print(len(rows), list(rows[2].keys()), rows[2]['2'], rows[2]['4'])\n";
    // Python keeps map keys in the order they were read, so this also pins that the client writes
    // them in ascending order.
    EXPECT_EQ(master_test::RunPython(script), "3 ['1', '2', '3', '4', '5', '6'] 流星 5\n");
    // The sample set boots: cards with their levels, skills and abilities.
    m().CreateInnterMaster();
    EXPECT_EQ(m().GetSpecialMove(1001, 1)->Id, 101u);
    EXPECT_EQ(m().GetPlayerSkill(1001, 1)->size(), 1u);
    EXPECT_EQ(m().GetCardLevels(3)->front()->Level, 1u);
    EXPECT_EQ(m().GetCardAbilities(2001)->size(), 2u);
    // A negative value shows that the sign survives sealing, download and decoding.
    EXPECT_EQ(m().GetAbilityEffect(20)->front()->Param2, -1);
    EXPECT_EQ(m().GetSeriesName(2), "星降る塔");
    EXPECT_EQ(m().GetCardGradeBonuses(1)->front()->Grade, 10u);
    // ... and every other table of the set: a quest's waves and routes, items, charms, rewards.
    EXPECT_EQ(m().GetQuestWaveList(1).size(), 2u);
    // Asserted first because the next line dereferences the result; the other ASSERT_TRUE lines
    // below do the same for theirs.
    ASSERT_TRUE(m().GetQuestWaveRoutes(1));
    EXPECT_EQ(m().GetQuestWaveRoutes(1)->NextQuestWaveId, 2u);
    ASSERT_TRUE(m().GetItem(Ovani::Master::ItemCategory::Coin, 1));
    EXPECT_EQ(m().GetItem(Ovani::Master::ItemCategory::Coin, 1)->Name, "Name 1");
    ASSERT_TRUE(m().GetCharmAbilitySets(1));
    EXPECT_EQ(m().GetCharmAbilitySets(1)->size(), 2u);
    auto firstClear = m().GetQuestFirstClearRewardList(1);
    ASSERT_TRUE(firstClear);
    EXPECT_EQ(firstClear->back()->Count, 200u);
    EXPECT_EQ(m().GetPlayerRankIndex(100), 2u);
}

}  // namespace
