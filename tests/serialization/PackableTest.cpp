// Records declared with OVANI_PACKABLE: members, keys with gaps and defaults from one list.
#include <gtest/gtest.h>

#include "PythonMsgpack.h"
#include "serialization/Packable.h"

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

}  // namespace PackableSample

// Namespaced records are defined from outside their namespace, as a family's .cpp does.
OVANI_PACKABLE_DEFINE(PackableSample::Card)
OVANI_PACKABLE_DEFINE(PackableSample::Deck)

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

}  // namespace
