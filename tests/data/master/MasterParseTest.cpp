// Master records on the wire, the table registry and the parse of one table body.
#include <gtest/gtest.h>

#include <set>

#include "MasterTestSupport.h"
#include "data/master/CardRecords.h"
#include "data/master/SkillRecords.h"
#include "engine/core/Debug.h"
#include "serialization/MessagePackError.h"
#include "serialization/MsgPackReader.h"

namespace {

using namespace Ovani::Master;
using master_test::Array;
using master_test::Bytes;
using master_test::FromHex;
using master_test::Hex;
using master_test::Make;
using master_test::MasterTest;

template <class T>
T Read(const Bytes& bytes) {
    Framework::MsgPackReader r(bytes);
    T t;
    t.Unpack(r);
    EXPECT_TRUE(r.AtEnd());
    return t;
}

template <class T>
Bytes Packed(const T& record) {
    Framework::MsgPackWriter w;
    record.Pack(w);
    return w.ToArray();
}

Card CardOf(uint32_t id, std::string name = "") {
    return Make<Card>([&](Card& c) {
        c.Id = id;
        c.Name = std::move(name);
        c.Rarity = 3;
    });
}

// The keys each record writes, as python's msgpack sees them: every field, defaults included,
// in key order, with the gaps the formats leave.
TEST(MasterRecordTest, RecordsWriteEveryFieldUnderItsKeyInOrder) {
    Card card = CardOf(1, "アリス");
    card.Attribute = CardAttribute::Purple;
    SpecialMoveEffect effect;
    effect.EffectType = 3;
    effect.Param1 = -5;
    CardLevel level;
    level.Exp = 5'000'000'000ull;
    const std::string script =
        "import msgpack\n"
        "for h in ['" + Hex(Packed(card)) + "','" + Hex(Packed(effect)) + "','" + Hex(Packed(level)) + "','" +
        Hex(Packed(PlayerSkillSet{})) + "']:\n"
        "    d = msgpack.unpackb(bytes.fromhex(h), raw=False)\n"
        "    print(','.join(d.keys()), d.get('2'), d.get('8'), d.get('23'), d.get('4'))\n";
    std::string out = master_test::RunPython(script);
    EXPECT_EQ(out,
              "1,2,4,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22 アリス 6 None \n"
              "1,2,3,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23 0 -5 3 None\n"
              "1,2,3,4 0 None None 5000000000\n"
              "1,2,3,5,6,7 0 None None None\n");
}

TEST(MasterRecordTest, KeysOutsideTheRecordAreReadPastAndNilGivesTheDefault) {
    // {"3": "x", "1": 7, "5": [1, 2], "2": nil}: keys 3 and 5 are not Card fields.
    Card c = Read<Card>(FromHex("84a133a178a13107a135920102a132c0"));
    EXPECT_EQ(c.Id, 7u);
    EXPECT_EQ(c.Name, "");
    // A special move effect with a value under 4 and none under 23 keeps EffectType 0.
    SpecialMoveEffect e = Read<SpecialMoveEffect>(FromHex("82a13405a13209"));
    EXPECT_EQ(e.EffectType, 0u);
    EXPECT_EQ(e.BehaviorType, 9u);
    // A player skill's unused key 2 and a skill set's unused key 4 are skipped the same way.
    EXPECT_EQ(Read<PlayerSkill>(FromHex("82a132a17aa13103")).Id, 3u);
    EXPECT_EQ(Read<PlayerSkillSet>(FromHex("82a13401a13302")).SkillLevel, 2u);
    // A key given twice keeps the last value; enums read as signed 32-bit.
    Card twice = Read<Card>(FromHex("83a13101a13102a138ff"));
    EXPECT_EQ(twice.Id, 2u);
    EXPECT_EQ(static_cast<int32_t>(twice.Attribute), -1);
}

TEST(MasterRecordTest, ExperienceTradeBonusIsAppliedInThousandths) {
    CardAddExpTrade t;
    t.GainExp = 150;
    t.BonusRate = 1500;
    t.BonusCardAttribute = CardAttribute::Red;
    EXPECT_EQ(t.GainExpFor(CardAttribute::Red), 225u);
    EXPECT_EQ(t.GainExpFor(CardAttribute::Blue), 150u);
}

TEST(MasterRegistryTest, NamesEveryServerTableOnceAndFindsOnlyExactBuiltNames) {
    auto tables = MasterRegistry::Tables();
    ASSERT_EQ(tables.size(), 84u);
    std::set<std::string_view> names;
    int built = 0;
    for (const auto& t : tables) {
        EXPECT_TRUE(names.insert(t.name).second) << t.name;
        EXPECT_EQ(t.status == TableStatus::Built, t.parse != nullptr) << t.name;
        built += t.status == TableStatus::Built;
    }
    EXPECT_EQ(built, 84);
    EXPECT_EQ(tables[0].name, "ability_effect_sets");
    EXPECT_EQ(tables[33].name, "login_bonus_item");
    EXPECT_EQ(tables[83].name, "profile_titles");
    EXPECT_NE(MasterRegistry::Find("cards"), nullptr);
    EXPECT_EQ(MasterRegistry::Find("Cards"), nullptr);
    EXPECT_EQ(MasterRegistry::Find("login_bonus_items"), nullptr);
    EXPECT_NE(MasterRegistry::Find("login_bonus_item"), nullptr);
}

using MasterParseTest = MasterTest;

TEST_F(MasterParseTest, KeyedTablesKeepTheOrderReceivedAndReplaceAsAWhole) {
    Load("cards", Array(CardOf(5, "e"), CardOf(2, "b"), CardOf(9, "i")));
    std::vector<uint32_t> order;
    for (uint32_t id : m().GetCardKey()) order.push_back(id);
    EXPECT_EQ(order, (std::vector<uint32_t>{5, 2, 9}));

    // A view and a record taken before a new parse keep showing the old rows.
    auto oldView = m().GetCardValues();
    auto oldCard = m().GetCard(2);
    Load("cards", Array(CardOf(2, "new")));
    EXPECT_EQ(oldView.size(), 3u);
    EXPECT_EQ(oldCard->Name, "b");
    EXPECT_EQ(m().GetCard(2)->Name, "new");
    EXPECT_EQ(m().GetCardValues().size(), 1u);

    // An empty array empties the table; so does nil in place of the array.
    Load("cards", Array());
    EXPECT_TRUE(m().GetCardValues().empty());
    Load("series", Array(Make<Series>([](Series& s) { s.Id = 1; })));
    Load("series", Bytes{0xc0});
    EXPECT_TRUE(m().GetAllSeries().empty());
}

TEST_F(MasterParseTest, TablesKeyedByAnotherFieldFindRowsByThatField) {
    Load("card_grades", Array(Make<CardGrade>([](CardGrade& g) {
        g.Id = 1;
        g.Rarity = 4;
        g.MaxGrade = 50;
    })));
    Engine::LogCapture log;
    ASSERT_NE(m().GetCardGrade(4), nullptr);
    EXPECT_EQ(m().GetCardGrade(4)->MaxGrade, 50u);
    EXPECT_EQ(m().GetCardGrade(1), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[Master] 該当するCardGradeがありません groupId: 1"));
}

TEST_F(MasterParseTest, FailuresLeaveThePreviousTableInPlace) {
    Load("cards", Array(CardOf(1, "kept")));
    // Two rows of one key, two rows without the key (both 0), a record that is not a map, a
    // truncated array.
    const std::vector<Bytes> bad = {
        Array(CardOf(3), CardOf(3)),
        Array(Card{}, Card{}),
        FromHex("9101"),
        FromHex("92"),
    };
    for (const Bytes& plain : bad) {
        const Bytes key(32, 7), iv(16, 9);
        Bytes sealed = Framework::Packer::Instance().EncryptBuffer(plain, key, iv);
        EXPECT_ANY_THROW(m().Deserialize("cards", sealed, key, iv, true)) << Hex(plain);
        ASSERT_NE(m().GetCard(1), nullptr);
        EXPECT_EQ(m().GetCard(1)->Name, "kept");
    }
    // A wrong key is a padding failure (or, rarely, garbage that fails to read).
    const Bytes key(32, 7), other(32, 8), iv(16, 9);
    Bytes sealed = Framework::Packer::Instance().EncryptBuffer(Array(CardOf(4)), key, iv);
    EXPECT_ANY_THROW(m().Deserialize("cards", sealed, other, iv, false));
    EXPECT_EQ(m().GetCardValues().size(), 1u);
}

TEST_F(MasterParseTest, UnknownNamesWarnAndStoreNothing) {
    const Bytes key(32, 7), iv(16, 9);
    Bytes sealed = Framework::Packer::Instance().EncryptBuffer(Array(CardOf(1)), key, iv);
    for (const char* name : {"login_bonus_items", "Cards", "quests"}) {
        Engine::LogCapture log;
        EXPECT_FALSE(m().Deserialize(name, sealed, key, iv, true).has_value());
        auto entries = log.Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].type, Engine::LogType::Warning);
        EXPECT_EQ(entries[0].message, std::string("未対応のデータベース名です。[ ") + name + " ]");
    }
    EXPECT_TRUE(m().GetCardValues().empty());
}

// The cache body holds the records as this client writes them: nil elements and unknown keys
// gone. Read back through the cached form, whose last 64 bytes are ignored whatever they hold.
TEST_F(MasterParseTest, CacheBodyHoldsTheRecordsWrittenAgainAndReadsBack) {
    Framework::MsgPackWriter w;
    w.WriteArrayHeader(3);
    CardOf(8, "h").Pack(w);
    w.WriteNil();
    w.WriteMapHeader(2);  // {"1": 6, "3": "extra"}
    w.Write("1");
    w.Write(uint32_t{6});
    w.Write("3");
    w.Write("extra");
    const Bytes key(32, 7), iv(16, 9);
    Bytes sealed = Framework::Packer::Instance().EncryptBuffer(w.ToArray(), key, iv);
    std::optional<Bytes> cache = m().Deserialize("cards", sealed, key, iv, true);
    ASSERT_TRUE(cache.has_value());

    Bytes cacheKey, cacheIv;
    const auto& settings = world_.Get<Framework::PackerSettings>();
    Framework::Packer::GenerateKeyFromPassword(settings.masterCachePassword, settings.salt, cacheKey, cacheIv, 32, 16,
                                               settings.iterationCount);
    Bytes plain = Framework::Packer::Instance().DecryptBuffer(*cache, cacheKey, cacheIv);
    Bytes expected = Array(CardOf(8, "h"), Make<Card>([](Card& c) { c.Id = 6; }));
    EXPECT_EQ(Hex(plain), Hex(expected));

    Load("cards", Array());
    Bytes file = *cache;
    file.insert(file.end(), 64, 0xff);  // not even text
    m().Deserialize("cards", file);
    ASSERT_EQ(m().GetCardValues().size(), 2u);
    EXPECT_EQ(m().GetCard(8)->Name, "h");
    EXPECT_EQ(m().GetCard(6)->Rarity, 0u);
}

}  // namespace
