// The record codec of the API, master and room-event records: maps keyed "1", "2", ... in field order.
#include <gtest/gtest.h>

#include "PythonMsgpack.h"
#include "serialization/Packable.h"
#include "serialization/RecordCodec.h"

using Framework::IPackable;
using Framework::IUnpackable;
using Framework::MsgPackReader;
using Framework::MsgPackWriter;
using namespace Framework::Serialize;
using OvaniTest::Bytes;
using OvaniTest::FromHex;
using OvaniTest::ToHex;

namespace {

enum class ItemCategory : int32_t { None = 0, Card = 3 };

struct Player : IPackable, IUnpackable<Player> {
    OVANI_PACKABLE(Player, (1, uint64_t, Id), (2, std::string, Name))
};
OVANI_PACKABLE_DEFINE(Player)

struct JoinRequest : IPackable, IUnpackable<JoinRequest> {
    OVANI_PACKABLE(JoinRequest,
        (1, std::optional<Player>, Room),  // left out with its key when absent
        (2, Player, Member))
};
OVANI_PACKABLE_DEFINE(JoinRequest)

// A field option has no place in the declaration list: such a record keeps a codec of its own.

struct Present : IPackable, IUnpackable<Present> {
    uint32_t Count = 0;
    int32_t Delta = 0;
    bool Opened = false;
    ItemCategory Category = ItemCategory::None;
    uint32_t ReceivedAt = 0;
    std::vector<Player> Senders;
    std::vector<std::vector<uint64_t>> Grid;
    std::optional<std::vector<uint8_t>> Blob;
    static constexpr auto kCodec = MakeRecordCodec<Present>(
        K(1, &Present::Count), K(2, &Present::Delta), K(3, &Present::Opened), K(4, &Present::Category),
        K(5, &Present::ReceivedAt, FieldOption::NilKeepsCurrent), K(6, &Present::Senders), K(7, &Present::Grid),
        K(61, &Present::Blob));
    void Pack(MsgPackWriter& w) const override { kCodec.Pack(*this, w); }
    Present& Unpack(MsgPackReader& r) override { kCodec.Unpack(*this, r); return *this; }
};

// Records that hold their own kind, the shape through which outside input could nest without end.
struct Node : IPackable, IUnpackable<Node> {
    OVANI_PACKABLE(Node, (1, uint32_t, Value), (2, std::shared_ptr<Node>, Next), (3, std::vector<Node>, Children))
};
OVANI_PACKABLE_DEFINE(Node)

// `depth` records nested through `key` ("2": the shared record, "3": a one-element list), the
// innermost holding Value 7.
std::string NestedNodes(int depth, char key) {
    std::string open = key == '2' ? "81a132" : "81a13391";
    std::string hex;
    hex.reserve(static_cast<size_t>(depth) * open.size() + 8);
    for (int i = 1; i < depth; ++i) hex += open;
    return hex + "81a13107";
}

std::string Packed(const IPackable& record) {
    MsgPackWriter w;
    record.Pack(w);
    return ToHex(w.ToArray());
}

template <class T>
T Unpacked(const std::string& hex) {
    Bytes bytes = FromHex(hex);
    MsgPackReader r(bytes);
    T record;
    record.Unpack(r);
    EXPECT_TRUE(r.AtEnd());
    return record;
}

}  // namespace

TEST(RecordCodecTest, WritesDecimalStringKeysInFieldOrderAndLeavesOutAbsentRecords) {
    JoinRequest join;
    join.Member.Id = 5;
    join.Member.Name = "p";
    EXPECT_EQ(Packed(join), "81a132" "82a13105a132a170");
    join.Room = Player{};
    join.Room->Id = 300;
    std::string both = Packed(join);
    EXPECT_EQ(both, "82a131" "82a131cd012ca132a0" "a132" "82a13105a132a170");
    EXPECT_EQ(OvaniTest::PythonDecode({FromHex(both)}).at(0),
              "{str:1:{str:1:int:300,str:2:str:},str:2:{str:1:int:5,str:2:str:p}}");
    JoinRequest back = Unpacked<JoinRequest>(both);
    ASSERT_TRUE(back.Room.has_value());
    EXPECT_EQ(back.Room->Id, 300u);
    EXPECT_EQ(back.Member.Name, "p");
}

TEST(RecordCodecTest, ValuesByFieldTypeAndListsOfListsAsFixedWidth) {
    Present p;
    p.Count = 200;
    p.Delta = -1;
    p.Opened = true;
    p.Category = ItemCategory::Card;
    p.Senders = {Player{}};
    p.Grid = {{1, 2}};
    p.Blob = std::vector<uint8_t>{9};
    std::string hex = Packed(p);
    EXPECT_EQ(hex, "88" "a131ccc8" "a132ff" "a133c3" "a13403" "a13500" "a136" "91" "82a13100a132a0" "a137" "91" "92"
                   "cf0000000000000001" "cf0000000000000002" "a23631" "c40109");
    Present back = Unpacked<Present>(hex);
    EXPECT_EQ(back.Count, 200u);
    EXPECT_EQ(back.Delta, -1);
    EXPECT_TRUE(back.Opened);
    EXPECT_EQ(back.Category, ItemCategory::Card);
    EXPECT_EQ(back.Senders.size(), 1u);
    EXPECT_EQ(back.Grid, (std::vector<std::vector<uint64_t>>{{1, 2}}));
    EXPECT_EQ(back.Blob, (std::vector<uint8_t>{9}));
}

TEST(RecordCodecTest, ReadsKeysInAnyOrderSkipsUnknownOnesAndGivesDefaultsForNil) {
    // {"99": {"a": [1, {"b": 2}]}, "3": true, "1": 7, nil: 5, "x": "y"}
    std::string hex = "85" "a23939" "81a161" "9201" "81a16202" "a133c3" "a13107" "c005" "a178a179";
    Present p = Unpacked<Present>(hex);
    EXPECT_EQ(p.Count, 7u);
    EXPECT_TRUE(p.Opened);
    // nil: the type's default, a list keeps what it holds, a marked field keeps its value.
    Present q;
    q.Count = 4;
    q.ReceivedAt = 99;
    q.Senders = {Player{}};
    Bytes nils = FromHex("84" "a131c0" "a135c0" "a136c0" "a134c0");
    MsgPackReader r(nils);
    q.Unpack(r);
    EXPECT_EQ(q.Count, 0u);
    EXPECT_EQ(q.ReceivedAt, 99u);
    EXPECT_EQ(q.Senders.size(), 1u);
    EXPECT_EQ(q.Category, ItemCategory::None);
    // A list is replaced by what is read; nil elements are dropped.
    Present lists = Unpacked<Present>("81" "a136" "93" "c0" "81a13101" "c0");
    ASSERT_EQ(lists.Senders.size(), 1u);
    EXPECT_EQ(lists.Senders[0].Id, 1u);
    // A string field is never absent.
    EXPECT_EQ(Unpacked<Player>("81a132c0").Name, "");
}

TEST(RecordCodecTest, BadRecordInputFailsCleanly) {
    for (const char* hex : {"82a13101", "81a131a178", "81a131d0ff", "81a131cf0000000100000000", "dfffffffff", "81a136dd7fffffff",
                            "9101", "81a13481a161c0"}) {
        SCOPED_TRACE(hex);
        Bytes bytes = FromHex(hex);
        MsgPackReader r(bytes);
        Present p;
        EXPECT_THROW(p.Unpack(r), Ovani::MessagePack::MessagePackError);
    }
}

TEST(RecordCodecTest, KeysAreMatchedByTheirBytes) {
    Bytes a = {'1', 'x'};
    Bytes b = {'y', 'y', '1'};
    ByteSegment first{a.data(), 1}, middle{b.data() + 2, 1};
    EXPECT_TRUE(ArraySegmentComparer::Equals(first, middle));
    EXPECT_EQ(ArraySegmentComparer::GetHashCode(first), ArraySegmentComparer::GetHashCode(middle));
    Bytes seven = {'7'}, twelve = {'1', '2'}, long_ = {1, 2, 3, 4, 5};
    EXPECT_EQ(ArraySegmentComparer::GetHashCode({seven.data(), 1}), 0x37);
    EXPECT_EQ(ArraySegmentComparer::GetHashCode({twelve.data(), 2}), 0x3132);
    EXPECT_EQ(ArraySegmentComparer::GetHashCode({long_.data(), 5}), 0x01020304);
    EXPECT_EQ(ArraySegmentComparer::GetHashCode({nullptr, 0}), 0);
    EXPECT_FALSE(ArraySegmentComparer::Equals({twelve.data(), 2}, {twelve.data(), 1}));

    Bytes keys = FromHex("a131" "a23630" "a23631" "a130" "c0");
    MsgPackReader r(keys);
    RecordKey k1 = RecordKeys::Read(r), k60 = RecordKeys::Read(r), k61 = RecordKeys::Read(r), k0 = RecordKeys::Read(r),
              nil = RecordKeys::Read(r);
    EXPECT_EQ(k1.shared, &RecordKeys::Text(1));
    EXPECT_EQ(k60.number, 60);
    EXPECT_EQ(k61.shared, nullptr);
    EXPECT_EQ(k61.text(), "61");
    EXPECT_EQ(k0.number, 0);
    EXPECT_TRUE(nil.nil);
}

TEST(RecordCodecTest, NestingIsLimitedForRecordsThatHoldTheirOwnKind) {
    for (char key : {'2', '3'}) {
        SCOPED_TRACE(key);
        // Well within the limit: read whole, down to the innermost value.
        Node shallow = Unpacked<Node>(NestedNodes(50, key));
        const Node* n = &shallow;
        for (int i = 1; i < 50; ++i) {
            n = key == '2' ? n->Next.get() : (n->Children.empty() ? nullptr : &n->Children[0]);
            ASSERT_NE(n, nullptr) << "level " << i;
        }
        EXPECT_EQ(n->Value, 7u);
        // Far beyond it: rejected with the layer's error, not a stack overflow.
        Bytes deep = FromHex(NestedNodes(200000, key));
        MsgPackReader r(deep);
        Node root;
        EXPECT_THROW(root.Unpack(r), Ovani::MessagePack::InvalidDataError);
        // The failed read leaves no depth behind: the next read nests as deep as the first.
        EXPECT_EQ(Unpacked<Node>(NestedNodes(100, key)).Value, 0u);
        Bytes over = FromHex(NestedNodes(101, key));
        MsgPackReader r2(over);
        EXPECT_THROW(Node().Unpack(r2), Ovani::MessagePack::InvalidDataError);
    }
}
