// The game's formatter families through the save records' resolver: enums, lists, arrays,
// dictionaries, slim maps, dates and durations, with their older stored forms.
#include <gtest/gtest.h>

#include <functional>

#include "FormatterTestSupport.h"

using namespace OvaniTest;
using MP::Dictionary;
using MP::DictionarySlim;
using MP::List;

namespace {

// Only 0 to 3 have names here, so casts such as 99 or 200 below stand for values without a member.
enum class Kind32 : int32_t { A = 0, B = 1, C = 2, D = 3 };
enum class KindU32 : uint32_t { A = 0 };
enum class KindU8 : uint8_t { A = 0 };
enum class Kind16 : int16_t { A = 0 };

// Python packs each expression; the test reads the bytes.
std::string PyHex(const std::string& expression) {
    return ToHex(PythonEncode("[(" + expression + ",0)]").at(0));
}

// Passes when the read throws MP::MessagePackError or a type derived from it. An exception of
// another kind fails the test, so running out of memory, for example, is not mistaken for a
// refusal.
template <class T>
void ExpectFails(const std::string& hex, const char* why) {
    SCOPED_TRACE(why);
    int readSize = 0;
    EXPECT_THROW(UnpackHex<T>(hex, readSize), MP::MessagePackError);
}

}  // namespace

// The int 32 code d2 and four bytes, high byte first, are used even for 0, where MessagePack has a
// one-byte form. 300 is 0x012c and so becomes d20000012c. The 16-bit enum does the same with d1
// and two bytes.
TEST(MsgPackEnumFormatterTest, WritesTheFixedWidthOfTheUnderlyingType) {
    EXPECT_EQ(PackHex(Kind32::A), "d200000000");
    EXPECT_EQ(PackHex(static_cast<Kind32>(3)), "d200000003");
    EXPECT_EQ(PackHex(static_cast<Kind32>(200)), "d2000000c8");
    EXPECT_EQ(PackHex(static_cast<Kind32>(300)), "d20000012c");
    EXPECT_EQ(PackHex(static_cast<Kind32>(-1)), "d2ffffffff");
    EXPECT_EQ(PackHex(static_cast<Kind16>(5)), "d10005");
    EXPECT_EQ(PackHex(static_cast<KindU8>(200)), "ccc8");
    // A value that names no member travels unchanged.
    EXPECT_EQ(UnpackHex<Kind32>(PackHex(static_cast<Kind32>(99))), static_cast<Kind32>(99));
}

TEST(MsgPackEnumFormatterTest, ReadsIntegersAndOnePairMaps) {
    // In the map cases the value after the key is the result, and the key is skipped whole
    // whatever its type. In 8181a1610107 the outer key is the map {"a": 1}, bytes 81 a1 61 01, and
    // the value is the final 07.
    struct Case {
        std::string hex;
        int32_t value;
    } cases[] = {
        {"07", 7}, {"05", 5}, {"d0ff", -1}, {"d0fb", -5}, {"cd0100", 256}, {"d2fffffffe", -2},
        {"81a576616c756505", 5},      // {"value": 5}
        {"81a3616e7905", 5},          // any key
        {"810702", 2},                // {7: 2}
        {"81c007", 7},                // a nil key
        {"8181a161010" "7", 7},       // a nested map as the key
        {"8192010207", 7},            // an array as the key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(static_cast<int32_t>(UnpackHex<Kind32>(c.hex)), c.value);
    }
    int readSize = 0;
    // An empty map has no value to take, so it reads as 0 and uses up its single byte.
    EXPECT_EQ(UnpackHex<Kind32>("80", readSize), Kind32::A);
    EXPECT_EQ(readSize, 1);
    // Two pairs are not an enum's form: value 0, and the whole map is consumed so the caller stays in step.
    EXPECT_EQ(UnpackHex<Kind32>("82a16101a16202", readSize), Kind32::A);
    // One byte for the map head, then 2 + 1 for each of the two pairs: 1 + 3 + 3 = 7.
    EXPECT_EQ(readSize, 7);
    // The number is read as a signed 32-bit value and then converted: ff is -1, which becomes
    // 4294967295 in an unsigned enum.
    EXPECT_EQ(static_cast<uint32_t>(UnpackHex<KindU32>("ff")), 4294967295u);
    // The conversion keeps only the low eight bits, so 256 becomes 0 without an error.
    EXPECT_EQ(static_cast<uint8_t>(UnpackHex<KindU8>("cd0100")), 0);
}

// The limit is that of a signed 32-bit integer, whatever the enum's own type. ce80000000 is
// 2147483648, one above the largest such value.
TEST(MsgPackEnumFormatterTest, RejectsWhatIsNotA32BitInteger) {
    ExpectFails<Kind32>("c0", "nil");
    ExpectFails<Kind32>("a161", "string");
    ExpectFails<Kind32>("ce80000000", "uint 32 above the signed range");
    ExpectFails<KindU32>("ce80000000", "also for an unsigned enum");
    // The 64-bit codes are refused by their code alone, though the value 1 would fit.
    ExpectFails<Kind32>("d30000000000000001", "int 64");
    ExpectFails<Kind32>("cf0000000000000001", "uint 64");
    ExpectFails<Kind32>("ca3f800000", "float");
    ExpectFails<Kind32>("81a161c0", "one-pair map holding nil");
    ExpectFails<Kind32>("81a161", "truncated one-pair map");
    // ExpectFails has already shown that this input throws; here the text matters. The code is
    // given in decimal, 211 being 0xd3.
    try {
        int readSize = 0;
        UnpackHex<Kind32>("d30000000000000001", readSize);
    } catch (const MP::InvalidCodeError& e) {
        EXPECT_STREQ(e.what(), "code is invalid. code:211 format:int 64");
    }
}

// An absent list is nil (c0) and an empty one is an array of no elements (90), so the two stay
// distinct when read back.
TEST(MsgPackListFormatterTest, WritesPlainArraysAndReadsThemBack) {
    EXPECT_EQ(PackHex(List<uint32_t>{}), "90");
    EXPECT_EQ(PackHex(std::optional<List<uint32_t>>{}), "c0");
    EXPECT_EQ(PackHex(List<uint32_t>{1, 2, 300}), "930102cd012c");
    EXPECT_EQ(UnpackHex<List<uint32_t>>("93010203"), (List<uint32_t>{1, 2, 3}));
    int readSize = 0;
    EXPECT_FALSE(UnpackHex<std::optional<List<uint32_t>>>("c0", readSize).has_value());
    EXPECT_EQ(readSize, 1);
    EXPECT_EQ(UnpackHex<List<List<uint32_t>>>(PackHex(List<List<uint32_t>>{{1}, {2, 3}})), (List<List<uint32_t>>{{1}, {2, 3}}));
}

// In the older record `_items` is a store that may have spare room at its end, and `_size` says
// how many of its elements count. The names may come in either order, and unknown ones are
// skipped.
TEST(MsgPackListFormatterTest, ReadsTheOlderListRecordAsPythonWritesIt) {
    // A `_size` larger than the store yields just what is there, and a missing one counts as 0. In
    // the last row the inner record gives 7 and 8, and the outer size of 1 then leaves 7.
    struct Case {
        const char* python;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"{'_items': [1, 2, 3, 0, 0], '_size': 3, '_version': 7}", {1, 2, 3}},
        {"{'_size': 3, '_version': 7, '_items': [1, 2, 3, 0, 0]}", {1, 2, 3}},
        {"{'_items': [1, 2], '_size': 5}", {1, 2}},
        {"{'_items': [1, 2, 3]}", {}},
        {"{'_size': 2, '_items': [4, 5, 6], 'other': {'a': 1}}", {4, 5}},
        {"{'_items': {'_items': [7, 8, 9], '_size': 2}, '_size': 1}", {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.python);
        // Python builds the record, so the reader is not tested against bytes from its own writer.
        std::string hex = PyHex(c.python);
        EXPECT_EQ(UnpackHex<List<uint32_t>>(hex), List<uint32_t>(c.expected));
        EXPECT_EQ(UnpackHex<std::vector<uint32_t>>(hex), c.expected);
    }
    // Unlike a missing `_size`, a missing or nil store is an error, and so is a negative size.
    ExpectFails<List<uint32_t>>(PyHex("{'_size': 1}"), "no item store");
    ExpectFails<std::vector<uint32_t>>(PyHex("{'_items': None, '_size': 1}"), "nil item store");
    ExpectFails<List<uint32_t>>(PyHex("{'_items': [1], '_size': -1}"), "negative size");
    ExpectFails<List<uint32_t>>(PyHex("{'_items': ['x'], '_size': 1}"), "element of the wrong kind");
}

// Bytes are written one by one as integers, not as a MessagePack binary block. Up to 127 an
// element takes one byte; 128 needs the uint 8 code and becomes cc80.
TEST(MsgPackArrayFormatterTest, ByteArraysTravelAsArraysOfIntegers) {
    EXPECT_EQ(PackHex(std::vector<uint8_t>{1, 127, 128}), "93017fcc80");
    EXPECT_EQ(PackHex(std::vector<uint8_t>{0, 127, 128, 255}), "94007fcc80ccff");
    EXPECT_EQ(PackHex(std::vector<uint8_t>{1, 200}), "9201ccc8");
    EXPECT_EQ(PackHex(std::vector<int32_t>{}), "90");
    EXPECT_EQ(PackHex(std::optional<std::vector<int32_t>>{}), "c0");
    // Sixteen is the first length beyond the one-byte array head, and 65536 the first beyond the
    // 16-bit count.
    EXPECT_EQ(PackHex(std::vector<int32_t>(16, 0)).substr(0, 6), "dc0010");
    EXPECT_EQ(PackHex(std::vector<uint8_t>(65536, 0)).substr(0, 10), "dd00010000");
    EXPECT_EQ(UnpackHex<std::vector<int32_t>>("93010203"), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(UnpackHex<std::vector<uint8_t>>("94007fcc80ccff"), (std::vector<uint8_t>{0, 127, 128, 255}));
    // Python's reading of the same bytes.
    EXPECT_EQ(PythonDecode({FromHex(PackHex(std::vector<uint8_t>{0, 127, 128, 255}))}).at(0), "[int:0,int:127,int:128,int:255]");
}

// Each pair is the key followed by its value, so 82010a0214 holds 1 with 10 and 2 with 20.
TEST(MsgPackDictionaryFormatterTest, WritesPlainMapsInInsertionOrder) {
    Dictionary<uint64_t, int32_t> d;
    d[1] = 10;
    d[2] = 20;
    EXPECT_EQ(PackHex(d), "82010a0214");
    EXPECT_EQ(UnpackHex<decltype(d)>("82010a0214"), d);
    EXPECT_EQ(PackHex(Dictionary<uint64_t, bool>{{5, true}}), "8105c3");
    using UlongBool = Dictionary<uint64_t, bool>;
    EXPECT_EQ(UnpackHex<UlongBool>("8105c3"), (UlongBool{{5, true}}));
    EXPECT_EQ(PackHex(Dictionary<std::string, bool>{}), "80");
    EXPECT_EQ(PackHex(std::optional<Dictionary<std::string, bool>>{}), "c0");
    int readSize = 0;
    using MaybeDictionary = std::optional<Dictionary<std::string, bool>>;
    EXPECT_FALSE(UnpackHex<MaybeDictionary>("c0", readSize).has_value());
    EXPECT_EQ(readSize, 1);
    Dictionary<uint32_t, int32_t> sixteen;
    // Sixteen pairs no longer fit the one-byte map head, so the 16-bit form de0010 is used.
    for (uint32_t i = 0; i < 16; ++i) sixteen[i] = 1;
    EXPECT_EQ(PackHex(sixteen).substr(0, 6), "de0010");
}

TEST(MsgPackDictionaryFormatterTest, ReadsTheOlderSlotRecord) {
    // Eight pairs that the reader has to skip. With count, keySlots and valueSlots they make
    // eleven, the size of map in which those three names are looked for.
    const std::string others = "'buckets': [0, 1], 'entries': None, 'version': 3, 'freeList': -1, 'freeCount': 0, "
                               "'comparer': None, '_syncRoot': None, 'extra': {'a': [1]}";
    std::string record = PyHex("{'count': 2, " + others + ", 'keySlots': [5, 6, 0, 0], 'valueSlots': [50, 60, 0, 0]}");
    // Only the first `count` slots are entries. Reading all four would add the key 0 from the
    // unused ones.
    Dictionary<uint64_t, int32_t> expected{{5, 50}, {6, 60}};
    EXPECT_EQ((UnpackHex<Dictionary<uint64_t, int32_t>>(record)), expected);
    // With the count last, the slots have to be held until the whole map has been read.
    std::string reordered = PyHex("{'valueSlots': [50, 60, 0, 0], " + others + ", 'keySlots': [5, 6, 0, 0], 'count': 2}");
    EXPECT_EQ((UnpackHex<Dictionary<uint64_t, int32_t>>(reordered)), expected);
    // Slots in the older list form, and a key given twice within the count: the later value stays.
    std::string nested = PyHex("{'count': 3, " + others +
                               ", 'keySlots': {'_items': [5, 6, 5, 9], '_size': 3}, 'valueSlots': [1, 2, 3, 4]}");
    // With a count of 3 the pairs are 5 and 1, 6 and 2, then 5 and 3, so 5 ends with 3. The key 9
    // lies beyond both `_size` and the count.
    EXPECT_EQ((UnpackHex<Dictionary<uint64_t, int32_t>>(nested)), (Dictionary<uint64_t, int32_t>{{5, 3}, {6, 2}}));
    // Nil slots are accepted when the count is 0; the last check of this test shows that a count
    // of 1 refuses them.
    EXPECT_TRUE((UnpackHex<Dictionary<uint64_t, int32_t>>(
                     PyHex("{'count': 0, " + others + ", 'keySlots': None, 'valueSlots': None}")))
                    .empty());
    // A count above the number of slots is an error here, whereas the older list record cuts an
    // oversized `_size` down to its items.
    ExpectFails<Dictionary<uint64_t, int32_t>>(
        PyHex("{'count': 3, " + others + ", 'keySlots': [1, 2], 'valueSlots': [1, 2, 3]}"), "count beyond the slots");
    ExpectFails<Dictionary<uint64_t, int32_t>>(
        PyHex("{'count': -1, " + others + ", 'keySlots': [], 'valueSlots': []}"), "negative count");
    ExpectFails<Dictionary<uint64_t, int32_t>>(
        PyHex("{'count': 1, " + others + ", 'keySlots': None, 'valueSlots': [1]}"), "no key slots");
}

TEST(MsgPackDictionaryFormatterTest, EveryOtherMapIsReadPlainly) {
    // Eleven string keys without the three names.
    Dictionary<std::string, bool> eleven;
    // The map has the record's size and string keys but none of its three names, so it must still
    // be read as ordinary entries, none lost to the attempt.
    for (int i = 0; i < 11; ++i) eleven["k" + std::to_string(i)] = i % 2 == 0;
    EXPECT_EQ(UnpackHex<decltype(eleven)>(PackHex(eleven)), eleven);
    // Eleven number keys: the first key ends the attempt.
    Dictionary<uint64_t, int32_t> numbers;
    for (uint64_t i = 1; i <= 11; ++i) numbers[i] = static_cast<int32_t>(i * 10);
    EXPECT_EQ(UnpackHex<decltype(numbers)>(PackHex(numbers)), numbers);
    // Twelve pairs are never the slot record, whatever the keys.
    std::string twelve = PyHex("{'count': 1, 'keySlots': 2, 'valueSlots': 3, " +
                               std::string("'a':0,'b':0,'c':0,'d':0,'e':0,'f':0,'g':0,'h':0,'i':0}"));
    // All three names are present, yet they come back as ordinary keys among the twelve.
    EXPECT_EQ((UnpackHex<Dictionary<std::string, int32_t>>(twelve)).size(), 12u);
    // A repeated key is damaged data for a dictionary; a slim map keeps the last value.
    std::string repeated = "82" "01" "0a" "01" "14";
    // The bytes give key 1 first 10 and then 20. The strictness is for plain maps only: the older
    // slot record above accepts a repeated key and keeps the later value.
    ExpectFails<Dictionary<uint64_t, int32_t>>(repeated, "repeated key");
    EXPECT_EQ((UnpackHex<DictionarySlim<uint64_t, int32_t>>(repeated)), (DictionarySlim<uint64_t, int32_t>{{1, 20}}));
    ExpectFails<Dictionary<uint64_t, int32_t>>("a161", "not a map");
}

// A slim map keeps its entries in the order they were read, so writing it again gives the same
// bytes (in hash order {1:1, 0:0, 64:118} came back as {0:0, 64:118, 1:1}).
TEST(MsgPackDictionaryFormatterTest, ASlimMapWritesBackInTheOrderItWasRead) {
    // Both inputs hold the same three entries in opposite orders. Each must come back byte for
    // byte, so the order cannot come from the keys themselves.
    for (const std::string& hex : std::vector<std::string>{"83" "0101" "0000" "4076", "83" "4076" "0000" "0101"}) {
        EXPECT_EQ(PackHex(UnpackHex<DictionarySlim<uint32_t, int32_t>>(hex)), hex);
    }
}

// A bare Guid (the payload of several room events) reads in the two wire forms only, as the
// Guid members of records do.
TEST(GuidFormatterTest, OnlyTheWireFormsOfAGuidRead) {
    auto StrHex = [](const std::string& s) {  // str8: the forms here are longer than a fixstr
        return ToHex(Bytes{0xd9, static_cast<uint8_t>(s.size())}) + ToHex(Bytes(s.begin(), s.end()));
    };
    const std::string d = "0f8fad5b-d9cb-469f-a165-70867728950e";
    const Engine::Guid g(std::string_view{d});
    // The 36-character form with hyphens and the 32-digit form without them give the same Guid.
    EXPECT_EQ(UnpackHex<Engine::Guid>(StrHex(d), MP::StandardResolver()), g);
    EXPECT_EQ(UnpackHex<Engine::Guid>(StrHex("0f8fad5bd9cb469fa16570867728950e"), MP::StandardResolver()), g);
    // Length alone does not decide. The fifth string is a space and 31 digits, 32 characters like
    // the short form, and the sixth has 36 characters but a plus sign in place of the last hyphen.
    const std::vector<std::string> wrong = {"{" + d + "}", "(" + d + ")", " " + d, d + " ", " 0f8fad5bd9cb469fa16570867728950",
                                            "0f8fad5b-d9cb-469f-a165+70867728950e"};
    for (const std::string& bad : wrong) {
        int readSize = 0;
        EXPECT_THROW(UnpackHex<Engine::Guid>(StrHex(bad), readSize, MP::StandardResolver()), MP::MessagePackError) << bad;
    }
}

TEST(MsgPackDictionaryFormatterTest, ANilKeyIsRefusedNotFiledUnderTheEmptyString) {
    using Named = Dictionary<std::string, int32_t>;
    // A plain map {nil: 1}, through the game's, the package's and the slim map formatters.
    std::string plain = "82" + StrHex("a") + "00" + "c0" + "01";
    // The nil is the second key, so the refusal comes after one good pair has been read.
    ExpectFails<Named>(plain, "plain map");
    {
        int readSize = 0;
        // Names the exact exception type, where ExpectFails accepts whatever derives from
        // MessagePackError.
        EXPECT_THROW(UnpackHex<Named>(plain, readSize, MP::StandardResolver()), MP::ArgumentNullError);
    }
    ExpectFails<DictionarySlim<std::string, int32_t>>(plain, "slim map");
    // An empty string is a key like any other.
    EXPECT_EQ(UnpackHex<Named>("81" "a0" "01"), (Named{{"", 1}}));
    // In the older slot record a nil key counts within the entry count and not beyond it.
    const std::string others = "'a': 0, 'b': 0, 'c': 0, 'd': 0, 'e': 0, 'f': 0, 'g': 0, 'h': 0";
    // The nil is at index 1 and the count is 2, so it would become a key.
    ExpectFails<Named>(PyHex("{'count': 2, 'keySlots': ['x', None], 'valueSlots': [1, 2], " + others + "}"), "slot");
    ExpectFails<Named>(PyHex("{'count': 2, 'keySlots': {'_items': ['x', None, 'y'], '_size': 3}, 'valueSlots': [1, 2], " +
                             others + "}"),
                       "slot of an older list");
    // The same slots with a count of 1 are accepted. A nil slot therefore cannot be refused while
    // the slots are being read, only once the count is known.
    EXPECT_EQ(UnpackHex<Named>(PyHex("{'count': 1, 'keySlots': ['x', None], 'valueSlots': [1, 2], " + others + "}")),
              (Named{{"x", 1}}));
    // Strings elsewhere keep reading nil as the empty string.
    EXPECT_EQ((UnpackHex<Dictionary<uint64_t, std::string>>("8101c0")), (Dictionary<uint64_t, std::string>{{1, ""}}));
    EXPECT_EQ(UnpackHex<List<std::string>>("91c0"), (List<std::string>{""}));
}

TEST(MsgPackDateTimeFormatterTest, WritesTheTimestampExtension) {
    using Engine::DateTime;
    using Engine::DateTimeKind;
    // The extension has three sizes: 4 bytes for whole seconds within 32 bits, 8 bytes for 30 bits
    // of nanoseconds and 34 of seconds, and 12 bytes for the rest. For 1.5 seconds, 500000000
    // shifted left by two bits is 0x77359400, followed by the second 1. The 2106 date is 2^32
    // seconds and the 2514 date 2^34, each the first value too large for the smaller form; a
    // negative time needs the longest.
    struct Case {
        DateTime date;
        std::string hex;
        std::string python;
    } cases[] = {
        {DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc), "d6ff00000000", "ts:0.0"},
        {DateTime(1970, 1, 1, 0, 0, 1, 500, DateTimeKind::Utc), "d7ff7735940000000001", "ts:1.500000000"},
        {DateTime(1969, 12, 31, 23, 59, 59, DateTimeKind::Utc), "c70cff00000000ffffffffffffffff", "ts:-1.0"},
        {DateTime(2514, 5, 30, 1, 53, 4, DateTimeKind::Utc), "c70cff000000000000000400000000", "ts:17179869184.0"},
        {DateTime(2106, 2, 7, 6, 28, 16, DateTimeKind::Utc), "d7ff0000000100000000", "ts:4294967296.0"},
    };
    std::vector<Bytes> items;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(PackHex(c.date), c.hex);
        DateTime back = UnpackHex<DateTime>(c.hex);
        EXPECT_EQ(back.Ticks(), c.date.Ticks());
        EXPECT_EQ(back.Kind(), DateTimeKind::Utc);
        items.push_back(FromHex(c.hex));
    }
    // Python decodes the same bytes, so an error shared by writer and reader would still be
    // noticed.
    std::vector<std::string> decoded = PythonDecode(items);
    ASSERT_EQ(decoded.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(decoded[i], cases[i].python);
    // A local date is stored in universal time and reads back as universal time.
    DateTime local(2020, 6, 1, 12, 0, 0, DateTimeKind::Local);
    DateTime back = UnpackHex<DateTime>(PackHex(local));
    EXPECT_EQ(back.Kind(), DateTimeKind::Utc);
    // Compared with the converted date rather than a fixed one, so the test holds in whatever time
    // zone the machine uses.
    EXPECT_EQ(back.Ticks(), local.ToUniversalTime().Ticks());
}

TEST(MsgPackDateTimeFormatterTest, ReadsTheOlderDateAndDurationRecords) {
    using Engine::DateTime;
    using Engine::TimeSpan;
    int64_t ticks2000 = DateTime(2000, 1, 1).Ticks();
    std::string t = std::to_string(ticks2000);
    // The two fields may come in either order, unknown names are skipped at both levels, and the
    // kind may itself be a one-pair map, as for the enums above.
    for (const std::string& python : {"{'ticks': {'_ticks': " + t + "}, 'kind': 1}", "{'kind': 1, 'ticks': {'_ticks': " + t + "}}",
                                      "{'kind': {'value': 1}, 'other': [1], 'ticks': {'_ticks': " + t + ", 'x': 0}}"}) {
        SCOPED_TRACE(python);
        DateTime d = UnpackHex<DateTime>(PyHex(python));
        EXPECT_EQ(d.Ticks(), ticks2000);
        EXPECT_EQ(d.Kind(), Engine::DateTimeKind::Utc);
    }
    // A missing kind reads as Unspecified, but missing ticks are refused, as there is no date
    // without them.
    EXPECT_EQ(UnpackHex<DateTime>(PyHex("{'ticks': {'_ticks': " + t + "}}")).Kind(), Engine::DateTimeKind::Unspecified);
    ExpectFails<DateTime>(PyHex("{'kind': 1}"), "no ticks");
    ExpectFails<DateTime>(PyHex("{'ticks': {'_ticks': " + t + "}, 'kind': 3}"), "unknown kind");
    ExpectFails<DateTime>(PyHex("{'ticks': {'_ticks': -1}, 'kind': 1}"), "ticks before the calendar");
    ExpectFails<DateTime>(PyHex("{'ticks': {'_ticks': 2**62}, 'kind': 1}"), "ticks after the calendar");
    ExpectFails<DateTime>("05", "an integer");
    ExpectFails<DateTime>("d4010000", "another extension");
    // The seconds are the lowest signed 64-bit value. Turning them into ticks would overflow, so
    // the range has to be checked before the multiplication.
    ExpectFails<DateTime>("c70cff" "00000000" "8000000000000000", "timestamp seconds before the calendar");

    // A duration is written as a plain count of 100-nanosecond ticks; 36000000000 is one hour.
    EXPECT_EQ(PackHex(TimeSpan(36000000000)), "cf0000000861c46800");
    EXPECT_EQ(UnpackHex<TimeSpan>("cf0000000861c46800"), TimeSpan(36000000000));
    EXPECT_EQ(UnpackHex<TimeSpan>(PyHex("{'_ticks': 36000000000}")), TimeSpan(36000000000));
    // A short integer code is accepted as well, and the sign is kept.
    EXPECT_EQ(UnpackHex<TimeSpan>("d0ff"), TimeSpan(-1));
    ExpectFails<TimeSpan>("a161", "a string");
}

TEST(FormatterFamiliesTest, TruncatedAndHostileCountsFailCleanly) {
    // Each read is wrapped in a function so that it runs, and throws, inside the check below and
    // not while the table is being built.
    struct Case {
        std::function<void()> read;
        const char* why;
    } cases[] = {
        {[] { UnpackHex<List<uint32_t>>("dd7fffffff" "01"); }, "array 32 count far beyond the input"},
        {[] { UnpackHex<std::vector<uint8_t>>("dc0003" "0102"); }, "array 16 one element short"},
        {[] { UnpackHex<Dictionary<uint64_t, int32_t>>("df7fffffff" "0101"); }, "map 32 count far beyond the input"},
        {[] { UnpackHex<DictionarySlim<uint64_t, int32_t>>("82" "0101" "02"); }, "map value missing"},
        {[] { UnpackHex<List<std::string>>("91" "db7fffffff" "41"); }, "str 32 length beyond the input"},
        {[] { UnpackHex<Engine::DateTime>("c7ffff00"); }, "ext 8 length beyond the input"},
        {[] { UnpackHex<Engine::DateTime>("d6ff0000"); }, "timestamp 32 cut short"},
        {[] { UnpackHex<Kind32>("d2ffff"); }, "int 32 cut short"},
        {[] { UnpackHex<Kind32>(""); }, "nothing at all"},
        {[] { UnpackHex<List<uint32_t>>("82" + StrHex("_items") + "dd00010000" + StrHex("_size") + "01"); },
         "older list whose items are cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Only MessagePackError passes. A reader that trusted a count of 2147483647 and ran out of
        // memory reserving room for it would fail here with another exception.
        EXPECT_THROW(c.read(), MP::MessagePackError);
    }
    // An older dictionary record whose count is far beyond its slots.
    std::string others = "'a':0,'b':0,'c':0,'d':0,'e':0,'f':0,'g':0,'h':0";
    // Nothing is cut short in this record; the count is simply the largest 32-bit signed value
    // against one slot on each side.
    ExpectFails<Dictionary<uint64_t, int32_t>>(PyHex("{'count': 2**31-1, 'keySlots': [1], 'valueSlots': [1], " + others + "}"),
                                               "count beyond the slots");
}
