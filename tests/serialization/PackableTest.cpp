// Records declared with OVANI_PACKABLE: members, keys with gaps and defaults from one list.
#include <gtest/gtest.h>

#include "PythonMsgpack.h"
#include "serialization/MessagePack.h"
#include "serialization/Packable.h"
#include "serialization/Packer.h"
#include "serialization/resolvers/GeneratedResolver.h"
#include "serialization/resolvers/MsgPackResolver.h"

namespace PackableSample {

enum class Colour : int32_t { None = 0, Red = 2 };

struct Card : Framework::IPackable, Framework::IUnpackable<Card> {
    OVANI_PACKABLE(Card,
        (1, uint32_t, Id),
        (2, std::string, Name),
        (4, Colour, Attribute),
        (7, int32_t, Level, 1),
        (9, uint64_t, Exp))
};

struct Deck : Framework::IPackable, Framework::IUnpackable<Deck> {
    OVANI_PACKABLE(Deck, (1, uint32_t, Slot), (2, std::vector<Card>, Cards))
};

// A room-event payload: floats, a key past the key table, a list of records.
struct Shot : Framework::IPackable, Framework::IUnpackable<Shot> {
    OVANI_PACKABLE(Shot,
        (1, float, Angle),
        (2, double, Power, 0.5),
        (3, std::vector<Card>, Hits),
        (70, int64_t, Frame))
};

// The same fields in the save form, by name.
struct SavedCard {
    uint32_t Id = 0;
    std::string Name;
    OVANI_RECORD(SavedCard, Field("Id", &SavedCard::Id), Field("Name", &SavedCard::Name));
};

// Both forms on one record: the declaration check refuses to define it (not defined here).
struct BothForms : Framework::IPackable, Framework::IUnpackable<BothForms> {
    OVANI_PACKABLE(BothForms, (1, uint32_t, Id))
    OVANI_RECORD(BothForms, Field("Id", &BothForms::Id));
};

}  // namespace PackableSample

// Namespaced records are defined from outside their namespace, as a family's .cpp does.
OVANI_PACKABLE_DEFINE(PackableSample::Card)
OVANI_PACKABLE_DEFINE(PackableSample::Deck)
OVANI_PACKABLE_DEFINE(PackableSample::Shot)

namespace {

using PackableSample::Card;
using PackableSample::Deck;

std::string Packed(const Framework::IPackable& record) {
    Framework::MsgPackWriter w;
    record.Pack(w);
    return OvaniTest::ToHex(w.ToArray());
}

TEST(PackableTest, MembersTakeTheirDefaultsAndKeysKeepTheirGaps) {
    Card card;
    EXPECT_EQ(card.Id, 0u);
    EXPECT_EQ(card.Level, 1);
    EXPECT_EQ(card.Name, "");
    card.Id = 7;
    card.Name = "a";
    card.Attribute = PackableSample::Colour::Red;
    card.Exp = 5'000'000'000ull;
    std::string hex = Packed(card);
    EXPECT_EQ(hex, "85a13107a132a161a13402a13701a139cf000000012a05f200");
    EXPECT_EQ(OvaniTest::PythonDecode({OvaniTest::FromHex(hex)}).at(0),
              "{str:1:int:7,str:2:str:a,str:4:int:2,str:7:int:1,str:9:int:5000000000}");
}

TEST(PackableTest, NestedRecordsRoundTripAndUnknownKeysAreSkipped) {
    Deck deck;
    deck.Slot = 3;
    deck.Cards.resize(2);
    deck.Cards[1].Name = "b";
    deck.Cards[1].Level = 40;
    auto bytes = OvaniTest::FromHex(Packed(deck));
    Framework::MsgPackReader r(bytes);
    Deck back;
    back.Unpack(r);
    EXPECT_TRUE(r.AtEnd());
    ASSERT_EQ(back.Cards.size(), 2u);
    EXPECT_EQ(back.Cards[1].Name, "b");
    EXPECT_EQ(back.Cards[1].Level, 40);
    EXPECT_EQ(back.Cards[0].Level, 1);

    // {"3": "x", "1": 9}: key 3 is not a member of Card and is skipped whole.
    auto extra = OvaniTest::FromHex("82a133a178a13109");
    Framework::MsgPackReader r2(extra);
    Card c;
    c.Unpack(r2);
    EXPECT_TRUE(r2.AtEnd());
    EXPECT_EQ(c.Id, 9u);
    EXPECT_EQ(c.Level, 1);
}

using PackableSample::SavedCard;
using PackableSample::Shot;
namespace MP = Ovani::MessagePack;

template <class T>
T UnpackedFrom(const std::string& hex) {
    auto bytes = OvaniTest::FromHex(hex);
    Framework::MsgPackReader r(bytes);
    T record;
    record.Unpack(r);
    EXPECT_TRUE(r.AtEnd());
    return record;
}

TEST(PackableTest, FloatsAndKeysPastTheTableRoundTripAndPythonReadsThem) {
    Shot shot;
    EXPECT_EQ(shot.Power, 0.5);
    shot.Angle = -1.5f;
    shot.Power = 0.1;
    shot.Frame = -3'000'000'000LL;
    shot.Hits.resize(1);
    std::string hex = Packed(shot);
    EXPECT_EQ(OvaniTest::PythonDecode({OvaniTest::FromHex(hex)}).at(0),
              "{str:1:f64:-1.5,str:2:f64:0.1,str:3:[{str:1:int:0,str:2:str:,str:4:int:0,str:7:int:1,str:9:int:0}],"
              "str:70:int:-3000000000}");
    // float 32 for a float member, float 64 for a double.
    EXPECT_EQ(hex.substr(0, 38), "84a131cabfc00000a132cb3fb999999999999a");
    Shot back = UnpackedFrom<Shot>(hex);
    EXPECT_EQ(back.Angle, -1.5f);
    EXPECT_EQ(back.Power, 0.1);
    EXPECT_EQ(back.Frame, -3'000'000'000LL);
    ASSERT_EQ(back.Hits.size(), 1u);
    EXPECT_EQ(back.Hits[0].Level, 1);
    // Integers read into float members; nil gives the type's default, not the declared one.
    Shot fromInts = UnpackedFrom<Shot>("83a13105a132c0a23730d200000007");
    EXPECT_EQ(fromInts.Angle, 5.0f);
    EXPECT_EQ(fromInts.Power, 0.0);
    EXPECT_EQ(fromInts.Frame, 7);
}

TEST(PackableTest, ARecordOfTheOtherFormFailsInsteadOfReadingDefaults) {
    enum class Form { Decimal, FieldNames };
    struct Case {
        Form reader;
        const char* what;
        const char* hex;
        bool fails;
    };
    const Case cases[] = {
        // A decimal-key record reads these through Unpack.
        {Form::Decimal, "field names only", "82a2496407a44e616d65a161", true},
        {Form::Decimal, "one field name", "81a17801", true},
        {Form::Decimal, "a known key among names", "82a2496407a13109", false},
        {Form::Decimal, "an unknown decimal key", "81a13378", false},
        {Form::Decimal, "a nil key and a name", "82c001a17801", false},
        {Form::Decimal, "no pairs", "80", false},
        // A field-name record reads these through the save records' resolver.
        {Form::FieldNames, "decimal keys only", "82a13107a132a161", true},
        {Form::FieldNames, "one decimal key", "81a13907", true},
        {Form::FieldNames, "a known name among numbers", "82a13107a2496409", false},
        {Form::FieldNames, "an unknown name", "81a17801", false},
        {Form::FieldNames, "no pairs", "80", false},
    };
    const auto& resolver = Framework::Serialize::Resolvers::MsgPackResolver::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bytes = OvaniTest::FromHex(c.hex);
        auto read = [&] {
            if (c.reader == Form::FieldNames) {
                MP::MessagePackSerializer::Deserialize<SavedCard>(bytes, resolver);
            } else {
                Framework::MsgPackReader r(bytes);
                Card card;
                card.Unpack(r);
            }
        };
        if (c.fails) EXPECT_THROW(read(), MP::InvalidDataError);
        else EXPECT_NO_THROW(read());
    }
    // What the Packable record writes, the save form refuses, and the other way round.
    Card card;
    card.Id = 4;
    EXPECT_THROW(MP::MessagePackSerializer::Deserialize<SavedCard>(OvaniTest::FromHex(Packed(card)), resolver),
                 MP::InvalidDataError);
    SavedCard saved{4, "x"};
    auto savedBytes = MP::MessagePackSerializer::Serialize(saved, resolver);
    Framework::MsgPackReader r(savedBytes);
    EXPECT_THROW(card.Unpack(r), MP::InvalidDataError);
}

// The envelope's record forms take save records only; a decimal-key record is sealed as the bytes
// of its own Pack. And a record carries one form, never both.
template <class T>
concept SealsAsSaveRecord = requires(const Framework::Packer& p, const T& record, const Framework::Packer::ByteBuffer& b) {
    p.SerializeObject(record);
    p.template Deserialize<T>(b);
};
static_assert(SealsAsSaveRecord<SavedCard>);
static_assert(!SealsAsSaveRecord<Card>);
static_assert(Framework::Serialize::detail::DeclaredPackable<Card>());
static_assert(!Framework::Serialize::detail::DeclaredPackable<PackableSample::BothForms>());
static_assert(!Framework::Serialize::detail::DeclaredPackable<SavedCard>());

TEST(PackableTest, RoomEventFormattersReuseTheMemberList) {
    Ovani::GeneratedResolver::RegisterPackable<Card, Shot>();
    const MP::IFormatterResolver& composite = Ovani::MessagePackResolverSetup::Composite();
    Shot shot;
    shot.Angle = 2.0f;
    shot.Hits.resize(2);
    shot.Hits[1].Name = "b";
    // The payload is the record's own bytes.
    const auto bytes = MP::MessagePackSerializer::Serialize(shot, composite);
    EXPECT_EQ(OvaniTest::ToHex(bytes), Packed(shot));
    Shot back = MP::MessagePackSerializer::Deserialize<Shot>(bytes, composite);
    ASSERT_EQ(back.Hits.size(), 2u);
    EXPECT_EQ(back.Hits[1].Name, "b");
    EXPECT_EQ(back.Angle, 2.0f);

    // Inside a list, each record is written at its offset of the list's buffer and read there.
    std::vector<Card> cards(3);
    cards[2].Id = 300;
    const auto list = MP::MessagePackSerializer::Serialize(cards, composite);
    EXPECT_EQ(OvaniTest::ToHex(list).substr(0, 2), "93");
    EXPECT_EQ(OvaniTest::PythonDecode({list}).at(0).substr(0, 2), "[{");
    auto cardsBack = MP::MessagePackSerializer::Deserialize<std::vector<Card>>(list, composite);
    ASSERT_EQ(cardsBack.size(), 3u);
    EXPECT_EQ(cardsBack[2].Id, 300u);
    // Nil is a record at its defaults; one byte read.
    int readSize = 0;
    const auto nil = OvaniTest::FromHex("c0");
    Card fromNil = composite.GetFormatterWithVerify<Card>().Deserialize(nil, 0, composite, readSize);
    EXPECT_EQ(readSize, 1);
    EXPECT_EQ(fromNil.Level, 1);
}

}  // namespace
