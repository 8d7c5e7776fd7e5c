// The record formatters over member tables: the contract-less form keyed by field names (the
// save records) and the keyed form keyed by member keys (the older holder records).
#include <gtest/gtest.h>

#include "FormatterTestSupport.h"
#include "serialization/resolvers/ReflectionResolvers.h"

using namespace OvaniTest;
namespace R = Framework::Serialize::Resolvers;
namespace F = Framework::Serialize::Formatters;

namespace {

struct Sample {
    uint32_t Id = 0;
    int32_t level = 0;
    std::optional<std::string> Name;
    OVANI_RECORD(Sample,
                 Field("Id", &Sample::Id),
                 Field("level", &Sample::level, Private),
                 AutoProperty("Name", &Sample::Name));
};

struct Keys {
    int32_t byName = 0;      // a string key replaces the name
    int32_t byNumber = 0;    // an integer key does not
    int32_t viaProperty = 0; // the key of an automatic property belongs to the property
    OVANI_RECORD(Keys,
                 Field("byName", &Keys::byName, Key("n")),
                 Field("byNumber", &Keys::byNumber, Key(3)),
                 AutoProperty("viaProperty", &Keys::viaProperty, Key("p")));
};

struct SaveDataBase {
    bool dirty = false;
    int32_t shared = 0;
    OVANI_RECORD(SaveDataBase,
                 AutoProperty("Dirty", &SaveDataBase::dirty, Private),
                 Field("shared", &SaveDataBase::shared));
};

struct UserDataSerializedObject : SaveDataBase {
    uint32_t UserCode = 0;
    OVANI_RECORD(UserDataSerializedObject,
                 Base<SaveDataBase>(),
                 AutoProperty("UserCode", &UserDataSerializedObject::UserCode));
};

struct Keyed {
    int32_t plain = 7;  // no key: neither written nor read
    int32_t counted = 0;
    std::string label = "x";
    int32_t total = 0;
    static int32_t GetTotal(const Keyed& k) { return k.total; }
    static void SetTotal(Keyed& k, int32_t v) { k.total = v; }
    OVANI_KEYED_RECORD(Keyed,
                       Property("Total", &Keyed::GetTotal, &Keyed::SetTotal, Key("total")),
                       Field("plain", &Keyed::plain),
                       Field("counted", &Keyed::counted, Key("c")),
                       AutoProperty("Label", &Keyed::label, Key("label")));
};

// A keyed record's mark does not pass to a derived record.
struct DerivedFromKeyed : Keyed {
    int32_t extra = 0;
    OVANI_RECORD(DerivedFromKeyed, Field("extra", &DerivedFromKeyed::extra), Base<Keyed>());
};

struct EmptyKeyed {
    int32_t value = 5;
    OVANI_KEYED_RECORD(EmptyKeyed, Field("value", &EmptyKeyed::value));
};

struct IntegerKeyed {
    int32_t value = 0;
    OVANI_KEYED_RECORD(IntegerKeyed, Field("value", &IntegerKeyed::value, Key(0)));
};

struct ReadOnlyKeyed {
    static int32_t Get(const ReadOnlyKeyed&) { return 4; }
    OVANI_KEYED_RECORD(ReadOnlyKeyed, Property<ReadOnlyKeyed, int32_t>("Value", &ReadOnlyKeyed::Get, nullptr, Key("v")));
};

struct Node {
    int32_t value = 0;
    std::shared_ptr<Node> next;
    OVANI_RECORD(Node, Field("value", &Node::value), Field("next", &Node::next));
};

}  // namespace

TEST(ReflectionFormatterTest, ContractlessRecordsAreKeyedByFieldName) {
    Sample s;
    s.Id = 5;
    s.level = 300;
    s.Name = "abc";
    std::string hex = PackHex(s);
    EXPECT_EQ(hex, "83" + StrHex("Id") + "05" + StrHex("level") + "cd012c" + StrHex("Name") + StrHex("abc"));
    EXPECT_EQ(PythonDecode({FromHex(hex)}).at(0), "{str:Id:int:5,str:level:int:300,str:Name:str:abc}");
    Sample back = UnpackHex<Sample>(hex);
    EXPECT_EQ(back.Id, 5u);
    EXPECT_EQ(back.level, 300);
    EXPECT_EQ(back.Name, "abc");
    // Another field order, an unknown key holding a nested map, a nil key, a case mismatch, a repeated key.
    std::string shuffled = "86" + StrHex("Name") + StrHex("z") + StrHex("junk") + "81a161920102" + "c0" + "05" +
                           StrHex("name") + StrHex("no") + StrHex("Id") + "01" + StrHex("Id") + "02";
    Sample other = UnpackHex<Sample>(shuffled);
    EXPECT_EQ(other.Id, 2u);
    EXPECT_EQ(other.level, 0);
    EXPECT_EQ(other.Name, "z");
    Sample empty = UnpackHex<Sample>("80");
    EXPECT_EQ(empty.Id, 0u);
    EXPECT_FALSE(empty.Name.has_value());
    int readSize = 0;
    EXPECT_FALSE(UnpackHex<std::optional<Sample>>("c0", readSize).has_value());
    EXPECT_EQ(readSize, 1);
    EXPECT_EQ(PackHex(std::optional<Sample>{}), "c0");
}

TEST(ReflectionFormatterTest, ContractlessKeysAndInheritance) {
    Keys k;
    k.byName = 1;
    k.byNumber = 2;
    k.viaProperty = 3;
    EXPECT_EQ(PackHex(k), "83" + StrHex("n") + "01" + StrHex("byNumber") + "02" + StrHex("viaProperty") + "03");
    Keys back = UnpackHex<Keys>("82" + StrHex("byName") + "09" + StrHex("n") + "04");
    EXPECT_EQ(back.byName, 4);  // the name no longer matches

    UserDataSerializedObject u;
    u.UserCode = 9;
    u.shared = 1;
    u.dirty = true;
    // Own fields first; the base's private field stays out.
    EXPECT_EQ(PackHex(u), "82" + StrHex("UserCode") + "09" + StrHex("shared") + "01");
    UserDataSerializedObject read = UnpackHex<UserDataSerializedObject>("82" + StrHex("Dirty") + "c3" + StrHex("UserCode") + "07");
    EXPECT_FALSE(read.dirty);
    EXPECT_EQ(read.UserCode, 7u);
    // The base alone writes its own private field.
    EXPECT_EQ(PackHex(SaveDataBase{true, 0}), "82" + StrHex("Dirty") + "c3" + StrHex("shared") + "00");
    EXPECT_EQ(F::ReflectionFieldName("<UserCode>k__BackingField"), "UserCode");
    EXPECT_EQ(F::ReflectionFieldName("<>x"), "<>x");
    EXPECT_EQ(F::ReflectionFieldName("plain"), "plain");
}

TEST(ReflectionFormatterTest, KeyedRecordsWriteOnlyKeyedMembersFieldsFirst) {
    Keyed k;
    k.counted = 2;
    k.total = 3;
    EXPECT_EQ(PackHex(k), "83" + StrHex("c") + "02" + StrHex("total") + "03" + StrHex("label") + StrHex("x"));
    Keyed back = UnpackHex<Keyed>("84" + StrHex("plain") + "01" + StrHex("total") + "09" + StrHex("c") + "04" +
                                  StrHex("Label") + StrHex("no"));
    EXPECT_EQ(back.plain, 7);
    EXPECT_EQ(back.total, 9);
    EXPECT_EQ(back.counted, 4);
    EXPECT_EQ(back.label, "x");

    DerivedFromKeyed d;
    d.extra = 1;
    d.plain = 2;
    std::string derived = PackHex(d);
    EXPECT_EQ(derived, "84" + StrHex("extra") + "01" + StrHex("plain") + "02" + StrHex("c") + "00" + StrHex("Label") + StrHex("x"));
    EXPECT_NE(derived.find(StrHex("plain")), std::string::npos);

    EXPECT_EQ(PackHex(EmptyKeyed{}), "80");
    EXPECT_EQ(UnpackHex<EmptyKeyed>("81" + StrHex("value") + "01").value, 5);

    F::MsgPackList<uint32_t> list;
    list.Items = std::vector<uint32_t>{1};
    list.Size = 1;
    EXPECT_EQ(PackHex(list), "83" + StrHex("_items") + "9101" + StrHex("_size") + "01" + StrHex("_version") + "00");
    F::MsgPackList<uint32_t> byNames = UnpackHex<F::MsgPackList<uint32_t>>(
        "83" + StrHex("Items") + "9101" + StrHex("Size") + "01" + StrHex("Version") + "01");
    EXPECT_FALSE(byNames.Items.has_value());
    EXPECT_EQ(byNames.Size, 0);
}

TEST(ReflectionFormatterTest, ResolversSplitRecordsByTheirOwnMark) {
    auto& keyed = R::ReflectionObjectResolver::Instance();
    auto& contractless = R::ReflectionContractlessObjectResolver::Instance();
    EXPECT_NE(keyed.Create(MP::TypeOf<Keyed>()), nullptr);
    EXPECT_EQ(contractless.Create(MP::TypeOf<Keyed>()), nullptr);
    EXPECT_EQ(keyed.Create(MP::TypeOf<DerivedFromKeyed>()), nullptr);
    EXPECT_NE(contractless.Create(MP::TypeOf<DerivedFromKeyed>()), nullptr);
    EXPECT_EQ(keyed.Create(MP::TypeOf<Sample>()), nullptr);
    // Two calls make two formatters over one member table.
    auto a = contractless.Create(MP::TypeOf<Sample>());
    auto b = contractless.Create(MP::TypeOf<Sample>());
    EXPECT_NE(a, b);
    EXPECT_EQ(PackHex(Sample{}), "83" + StrHex("Id") + "00" + StrHex("level") + "00" + StrHex("Name") + "c0");
    // Member values go through the resolver of the call, which must serve their types.
    EXPECT_THROW(PackHex(Sample{}, contractless), MP::FormatterNotRegisteredError);
    // An integer key in a keyed record fails the formatter's set-up, every time it is asked.
    EXPECT_THROW(keyed.Create(MP::TypeOf<IntegerKeyed>()), MP::InvalidOperationError);
    EXPECT_THROW(keyed.Create(MP::TypeOf<IntegerKeyed>()), MP::InvalidOperationError);
    EXPECT_THROW(PackHex(IntegerKeyed{}), MP::InvalidOperationError);
    // A property without a set operation fails only when its key is met.
    EXPECT_EQ(PackHex(ReadOnlyKeyed{}), "81" + StrHex("v") + "04");
    EXPECT_NO_THROW(UnpackHex<ReadOnlyKeyed>("81" + StrHex("w") + "04"));
    int readSize = 0;
    EXPECT_THROW(UnpackHex<ReadOnlyKeyed>("81" + StrHex("v") + "04", readSize), MP::InvalidOperationError);
}

TEST(ReflectionFormatterTest, HostileRecordInputFailsCleanly) {
    struct Case {
        std::string hex;
        const char* why;
    } cases[] = {
        {"8f", "pairs announced, none there"},
        {"df7fffffff", "map 32 with an impossible count"},
        {"81" + StrHex("Id"), "value missing"},
        {"81" + StrHex("Id") + "a161", "value of the wrong kind"},
        {"8105" "01", "a number as key"},
        {"93010203", "an array for a record"},
        {"81" + StrHex("junk") + "dd00000010", "skipped value truncated"},
        {"81" "da0010" "41", "key longer than the input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        int readSize = 0;
        EXPECT_THROW(UnpackHex<Sample>(c.hex, readSize), MP::MessagePackError);
    }
    // A chain of records nested far deeper than any real record is refused, not followed.
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += "81" + StrHex("next");
    deep += "c0";
    int readSize = 0;
    EXPECT_THROW(UnpackHex<Node>(deep, readSize), MP::InvalidDataError);
    std::string shallow = "82" + StrHex("value") + "01" + StrHex("next") + "81" + StrHex("value") + "02";
    Node n = UnpackHex<Node>(shallow);
    ASSERT_TRUE(n.next);
    EXPECT_EQ(n.next->value, 2);
    // So is an older list whose items are older lists, without end.
    std::string lists;
    for (int i = 0; i < 5000; ++i) lists += "81" + StrHex("_items");
    lists += "90";
    EXPECT_THROW(UnpackHex<std::vector<uint32_t>>(lists, readSize), MP::InvalidDataError);
}
