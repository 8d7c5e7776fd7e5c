/*
 * Checks that the MessagePack writer picks the exact byte form for each value and that the reader
 * accepts, rejects and steps over those forms. Python is the independent partner: it decodes what
 * the writer produced and encodes what the reader is given. Further reader tests cover wrong
 * forms, overflow, truncated input, deep nesting, kept integer widths and repeated map keys. The
 * writer tests at the end cover the buffer kept per thread and the float arrays of engine types.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <thread>

#include "PythonMsgpack.h"
#include "serialization/MsgPackReader.h"
#include "serialization/MsgPackWriter.h"

using Framework::MsgPackReader;
using Framework::MsgPackWriter;
using Ovani::MessagePack::MsgArray;
using Ovani::MessagePack::MsgMap;
using Ovani::MessagePack::MsgObject;
using OvaniTest::Bytes;
using OvaniTest::FromHex;
using OvaniTest::ToHex;

namespace {

// Each call opens its own writer and returns the bytes as a separate array, so a result stays
// valid when the next writer on the thread reuses the buffer.
Bytes Written(const std::function<void(MsgPackWriter&)>& write) {
    MsgPackWriter w;
    write(w);
    return w.ToArray();
}

// A case passes when the hex starts with hexPrefix and Python's text equals python. An empty
// python marks a map, whose text the test builds from the number in its name.
struct WriteCase {
    const char* name;
    std::function<void(MsgPackWriter&)> write;
    std::string hexPrefix;  // the leading bytes we expect (the whole item when short)
    std::string python;     // what the independent decoder reads
};

std::string Repeat(const std::string& s, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

// Values sit on both sides of each limit: 127 is the last one-byte int, 128 takes cc, 256 takes
// cd, 65536 takes ce. Signed types with a non-negative value use the unsigned codes, so int64 5 is
// just 05. The last case differs: an MsgObject keeps its own width, so int32 1 takes d2 and four
// bytes.
TEST(MsgPackWriterTest, EveryFormBoundaryIsByteExactAndReadByPython) {
    std::string s31(31, 'a'), s32(32, 'b'), s255(255, 'c'), s256(256, 'd'), s65535(65535, 'e'), s65536(65536, 'f');
    std::string kana = "\xE3\x81\x82";  // one character, three bytes
    std::vector<WriteCase> cases = {
        {"int 0", [](auto& w) { w.Write(int32_t{0}); }, "00", "int:0"},
        {"int 127", [](auto& w) { w.Write(int32_t{127}); }, "7f", "int:127"},
        {"int 128", [](auto& w) { w.Write(int32_t{128}); }, "cc80", "int:128"},
        {"int 255", [](auto& w) { w.Write(int32_t{255}); }, "ccff", "int:255"},
        {"int 256", [](auto& w) { w.Write(int32_t{256}); }, "cd0100", "int:256"},
        {"int 65535", [](auto& w) { w.Write(int32_t{65535}); }, "cdffff", "int:65535"},
        {"int 65536", [](auto& w) { w.Write(int32_t{65536}); }, "ce00010000", "int:65536"},
        {"uint 4294967295", [](auto& w) { w.Write(uint32_t{4294967295u}); }, "ceffffffff", "int:4294967295"},
        {"ulong 4294967296", [](auto& w) { w.Write(uint64_t{4294967296ull}); }, "cf0000000100000000", "int:4294967296"},
        {"ulong max", [](auto& w) { w.Write(std::numeric_limits<uint64_t>::max()); }, "cfffffffffffffffff", "int:18446744073709551615"},
        {"long 5 unsigned form", [](auto& w) { w.Write(int64_t{5}); }, "05", "int:5"},
        {"int -1", [](auto& w) { w.Write(int32_t{-1}); }, "ff", "int:-1"},
        {"int -32", [](auto& w) { w.Write(int32_t{-32}); }, "e0", "int:-32"},
        {"int -33", [](auto& w) { w.Write(int32_t{-33}); }, "d0df", "int:-33"},
        {"int -128", [](auto& w) { w.Write(int32_t{-128}); }, "d080", "int:-128"},
        {"int -129", [](auto& w) { w.Write(int32_t{-129}); }, "d1ff7f", "int:-129"},
        {"int -32768", [](auto& w) { w.Write(int32_t{-32768}); }, "d18000", "int:-32768"},
        {"int -32769", [](auto& w) { w.Write(int32_t{-32769}); }, "d2ffff7fff", "int:-32769"},
        {"int min", [](auto& w) { w.Write(std::numeric_limits<int32_t>::min()); }, "d280000000", "int:-2147483648"},
        {"long -2147483649", [](auto& w) { w.Write(int64_t{-2147483649LL}); }, "d3ffffffff7fffffff", "int:-2147483649"},
        {"sbyte -5", [](auto& w) { w.Write(int8_t{-5}); }, "fb", "int:-5"},
        {"char", [](auto& w) { w.Write(char16_t{0x3042}); }, "cd3042", "int:12354"},
        {"nil", [](auto& w) { w.WriteNil(); }, "c0", "nil"},
        {"false", [](auto& w) { w.Write(false); }, "c2", "false"},
        {"true", [](auto& w) { w.Write(true); }, "c3", "true"},
        {"float 1.5", [](auto& w) { w.Write(1.5f); }, "ca3fc00000", "f64:1.5"},
        {"double 0.1", [](auto& w) { w.Write(0.1); }, "cb3fb999999999999a", "f64:0.1"},
        {"empty string", [](auto& w) { w.Write(""); }, "a0", "str:"},
        {"str 31", [&](auto& w) { w.Write(s31); }, "bf61", "str:" + s31},
        {"str 32", [&](auto& w) { w.Write(s32); }, "d92062", "str:" + s32},
        {"str 255", [&](auto& w) { w.Write(s255); }, "d9ff63", "str:" + s255},
        {"str 256", [&](auto& w) { w.Write(s256); }, "da010064", "str:" + s256},
        {"str 65535", [&](auto& w) { w.Write(s65535); }, "daffff65", "str:" + s65535},
        {"str 65536", [&](auto& w) { w.Write(s65536); }, "db0001000066", "str:" + s65536},
        // 11 characters, 33 bytes: the form follows bytes, not characters.
        {"utf8 by bytes", [&](auto& w) { w.Write(Repeat(kana, 11)); }, "d921e38182", "str:" + Repeat(kana, 11)},
        {"null string", [](auto& w) { w.Write(std::optional<std::string>{}); }, "c0", "nil"},
        {"empty bin", [](auto& w) { w.Write(Bytes{}); }, "c400", "bin:"},
        {"null bin", [](auto& w) { w.Write(std::optional<Bytes>{}); }, "c0", "nil"},
        {"bin 255", [](auto& w) { w.Write(Bytes(255, 1)); }, "c4ff01", "bin:" + Repeat("01", 255)},
        {"bin 256", [](auto& w) { w.Write(Bytes(256, 2)); }, "c5010002", "bin:" + Repeat("02", 256)},
        {"bin 65536", [](auto& w) { w.Write(Bytes(65536, 3)); }, "c60001000003", "bin:" + Repeat("03", 65536)},
        {"array 15", [](auto& w) { w.WriteArrayHeader(15); for (int i = 0; i < 15; ++i) w.WriteNil(); }, "9fc0", "[" + Repeat("nil,", 14) + "nil]"},
        {"array 16", [](auto& w) { w.WriteArrayHeader(16); for (int i = 0; i < 16; ++i) w.WriteNil(); }, "dc0010c0", "[" + Repeat("nil,", 15) + "nil]"},
        {"array 65535", [](auto& w) { w.WriteArrayHeader(65535); for (int i = 0; i < 65535; ++i) w.Write(true); }, "dcffffc3", "[" + Repeat("true,", 65534) + "true]"},
        {"array 65536", [](auto& w) { w.WriteArrayHeader(65536); for (int i = 0; i < 65536; ++i) w.Write(false); }, "dd00010000c2", "[" + Repeat("false,", 65535) + "false]"},
        {"map 15", [](auto& w) { w.WriteMapHeader(15); for (int i = 0; i < 15; ++i) { w.Write(i); w.WriteNil(); } }, "8f00c0", ""},
        {"map 16", [](auto& w) { w.WriteMapHeader(16); for (int i = 0; i < 16; ++i) { w.Write(i); w.WriteNil(); } }, "de001000c0", ""},
        {"map 65535", [](auto& w) { w.WriteMapHeader(65535); for (int i = 0; i < 65535; ++i) { w.Write(i); w.Write(true); } }, "deffff00c3", ""},
        {"map 65536", [](auto& w) { w.WriteMapHeader(65536); for (int i = 0; i < 65536; ++i) { w.Write(i); w.Write(true); } }, "df0001000000c3", ""},
        {"object widths", [](auto& w) { w.Write(MsgObject(MsgArray{int32_t{1}, uint8_t{2}, int64_t{3}, uint16_t{4}, int8_t{-1}})); },
         "95d200000001cc02d30000000000000003cd0004d0ff", "[int:1,int:2,int:3,int:4,int:-1]"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        if (cases[i].python.empty()) {  // maps: python's canonical text built here
            // The name must read "map N": substr(4) leaves the digits, and stoi throws on text
            // without a leading number.
            int n = std::stoi(std::string(cases[i].name).substr(4));
            std::string text = "{";
            // Maps of 15 and 16 pairs hold nil and the two larger ones true, as written above. For
            // 15 the text runs from {int:0:nil,int:1:nil to int:14:nil}; the first key gets no
            // comma.
            for (int k = 0; k < n; ++k) text += (k ? "," : "") + ("int:" + std::to_string(k)) + (k < 16 && n <= 16 ? ":nil" : ":true");
            cases[i].python = text + "}";
        }
    }
    std::vector<Bytes> items;
    for (const WriteCase& c : cases) items.push_back(Written(c.write));
    std::vector<std::string> decoded = OvaniTest::PythonDecode(items);
    // The answers are matched to the cases by index, so a wrong count must stop the test here.
    ASSERT_EQ(decoded.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        std::string hex = ToHex(items[i]);
        EXPECT_EQ(hex.substr(0, cases[i].hexPrefix.size()), cases[i].hexPrefix);
        // Items of up to ten bytes must match whole, which catches bytes written after the
        // expected ones, such as a second byte after 7f.
        if (cases[i].hexPrefix.size() <= 20 && items[i].size() * 2 <= 20) {
            EXPECT_EQ(hex, cases[i].hexPrefix);
        }
        EXPECT_EQ(decoded[i], cases[i].python);
    }
}

TEST(MsgPackReaderTest, ReadsWhatPythonWritesAndWritesTheSameBytesBack) {
    // Python packs the smallest forms too, so our writer must reproduce its bytes exactly.
    std::vector<Bytes> items = OvaniTest::PythonEncode(
        "[(0,0),(127,0),(128,0),(255,0),(256,0),(65535,0),(65536,0),(4294967295,0),(4294967296,0),(2**64-1,0),"
        "(-1,0),(-32,0),(-33,0),(-128,0),(-129,0),(-32768,0),(-32769,0),(-2**31,0),(-2**31-1,0),(-2**63,0),"
        "(None,0),(True,0),(False,0),(1.25,1),(0.1,0),"
        "('a'*31,0),('a'*32,0),('a'*255,0),('a'*256,0),('a'*65535,0),('a'*65536,0),"
        "(b'',0),(b'x'*255,0),(b'x'*256,0),(b'x'*65536,0),"
        "([None]*15,0),([None]*16,0),([1]*65535,0),([1]*65536,0),"
        "({i:None for i in range(15)},0),({i:None for i in range(16)},0),({i:1 for i in range(65535)},0),({i:1 for i in range(65536)},0)]");
    // The items are addressed by position: 0 to 8 non-negative ints, 9 the largest uint64, 10 to
    // 19 negatives, 20 to 24 nil, bools and floats, 25 to 30 strings, 31 to 34 binaries, 35 to 38
    // arrays, 39 to 42 maps. A value added in the middle shifts the indexes after it.
    ASSERT_EQ(items.size(), 43u);
    const int64_t ints[] = {0, 127, 128, 255, 256, 65535, 65536, 4294967295LL, 4294967296LL};
    for (int i = 0; i < 9; ++i) {
        MsgPackReader r(items[i]);
        EXPECT_EQ(r.ReadInt64(), ints[i]);
        EXPECT_EQ(r.offset(), static_cast<int>(items[i].size()));
        // The type passed is 64 bits wide, yet the smallest form must come out: 256 gives cd0100,
        // not nine bytes.
        EXPECT_EQ(Written([&](auto& w) { w.Write(static_cast<uint64_t>(ints[i])); }), items[i]);
    }
    {
        MsgPackReader r(items[9]);
        EXPECT_EQ(r.ReadUInt64(), std::numeric_limits<uint64_t>::max());
    }
    const int64_t negatives[] = {-1, -32, -33, -128, -129, -32768, -32769, -2147483648LL, -2147483649LL,
                                 std::numeric_limits<int64_t>::min()};
    for (int i = 0; i < 10; ++i) {
        MsgPackReader r(items[10 + i]);
        EXPECT_EQ(r.ReadInt64(), negatives[i]);
        EXPECT_EQ(Written([&](auto& w) { w.Write(negatives[i]); }), items[10 + i]);
    }
    EXPECT_TRUE(MsgPackReader(items[20]).IsNil());
    EXPECT_TRUE(MsgPackReader(items[21]).ReadBoolean());
    EXPECT_FALSE(MsgPackReader(items[22]).ReadBoolean());
    EXPECT_EQ(MsgPackReader(items[23]).ReadFloat(), 1.25f);
    EXPECT_EQ(Written([](auto& w) { w.Write(1.25f); }), items[23]);
    EXPECT_EQ(MsgPackReader(items[24]).ReadDouble(), 0.1);
    EXPECT_EQ(Written([](auto& w) { w.Write(0.1); }), items[24]);
    const size_t strings[] = {31, 32, 255, 256, 65535, 65536};
    for (int i = 0; i < 6; ++i) {
        MsgPackReader r(items[25 + i]);
        EXPECT_EQ(*r.ReadString(), std::string(strings[i], 'a'));
        EXPECT_EQ(Written([&](auto& w) { w.Write(std::string(strings[i], 'a')); }), items[25 + i]);
    }
    const size_t bins[] = {0, 255, 256, 65536};
    for (int i = 0; i < 4; ++i) {
        MsgPackReader r(items[31 + i]);
        EXPECT_EQ(*r.ReadBytes(), Bytes(bins[i], 'x'));
        EXPECT_EQ(Written([&](auto& w) { w.Write(Bytes(bins[i], 'x')); }), items[31 + i]);
    }
    const int arrays[] = {15, 16, 65535, 65536};
    for (int i = 0; i < 4; ++i) {
        MsgPackReader r(items[35 + i]);
        EXPECT_EQ(r.ReadArrayHeader(), arrays[i]);
        // A second reader, since r has already moved past the header: ReadNextBlock must step over
        // the header and all elements at once.
        MsgPackReader skip(items[35 + i]);
        skip.ReadNextBlock();
        EXPECT_TRUE(skip.AtEnd());
        MsgObject tree = MsgPackReader(items[35 + i]).Unpack();
        EXPECT_EQ(tree.AsArray().size(), static_cast<size_t>(arrays[i]));
        // The short arrays hold nil, which has a single form, so the whole tree writes back
        // identically. The long ones hold 1, which Python packs as 01, so one element is compared
        // instead.
        if (i < 2) {
            EXPECT_EQ(Written([&](auto& w) { w.Write(tree); }), items[35 + i]);
        } else {
            // A positive fixint comes back as a byte, which the untyped writer puts in its fixed uint 8 form.
            EXPECT_EQ(tree.AsArray()[0].kind(), MsgObject::Kind::Byte);
            EXPECT_EQ(ToHex(Written([&](auto& w) { w.Write(tree.AsArray()[0]); })), "cc01");
        }
    }
    for (int i = 0; i < 4; ++i) {
        MsgPackReader r(items[39 + i]);
        // The maps have the same four sizes as the arrays. The header counts pairs, so 15 means 30
        // items to step over.
        EXPECT_EQ(r.ReadMapHeader(), arrays[i]);
        MsgPackReader skip(items[39 + i]);
        skip.ReadNextBlock();
        EXPECT_TRUE(skip.AtEnd());
    }
}

// The form decides, not the value: d005 is 5, but ReadUInt32 refuses int 8, and ReadInt32 refuses
// a uint 64 that holds 1. A uint 32 passes ReadInt32's form check, so ce80000000 fails on range,
// with another message.
TEST(MsgPackReaderTest, RejectsFormsOutsideEachRead) {
    struct Case {
        const char* hex;
        std::function<void(MsgPackReader&)> read;
        const char* message;
    };
    std::vector<Case> cases = {
        {"d005", [](auto& r) { r.ReadUInt32(); }, "code is invalid. code:208 format:int 8"},
        {"cf0000000000000001", [](auto& r) { r.ReadInt32(); }, "code is invalid. code:207 format:uint 64"},
        {"cb3ff0000000000000", [](auto& r) { r.ReadFloat(); }, "code is invalid. code:203 format:float 64"},
        {"c0", [](auto& r) { r.ReadInt32(); }, "code is invalid. code:192 format:nil"},
        {"a131", [](auto& r) { r.ReadBytes(); }, "code is invalid. code:161 format:fixstr"},
        {"ce80000000", [](auto& r) { r.ReadInt32(); }, "Arithmetic operation resulted in an overflow."},
        {"cf8000000000000000", [](auto& r) { r.ReadInt64(); }, "Arithmetic operation resulted in an overflow."},
        {"c1", [](auto& r) { r.ReadNextBlock(); }, "code is invalid. code:193 format:(never used)"},
        {"d4010000", [](auto& r) { r.Unpack(); }, "Invalid primitive bytes."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        Bytes bytes = FromHex(c.hex);
        MsgPackReader r(bytes);
        try {
            c.read(r);
            ADD_FAILURE() << "no error";
        } catch (const Ovani::MessagePack::MessagePackError& e) {
            // The message gives the code in decimal, so d0 shows as 208, and the whole text is
            // compared.
            EXPECT_STREQ(e.what(), c.message);
        }
        // A refused read consumes nothing, so the caller can try another read on the same value;
        // this holds for Unpack as well.
        EXPECT_EQ(r.offset(), 0);
    }
}

TEST(MsgPackReaderTest, TruncatedOrOversizedInputIsAnErrorNeverAnOverread) {
    // Each input declares more than it holds; every read must fail cleanly without allocating the count.
    const char* inputs[] = {"", "cd01", "ce000001", "d9", "d90561", "db7fffffff", "c6ffffffff00", "dd7fffffff",
                            "dfffffffff", "93010203ff" /* ok prefix then truncated? */, "92c0", "c7ff01", "d6ff0000"};
    // For example, d90561 declares five bytes of text and has one, 92c0 declares two elements and
    // has one, and dd7fffffff declares 2147483647 elements and has none.
    for (const char* hex : inputs) {
        SCOPED_TRACE(hex);
        Bytes bytes = FromHex(hex);
        // This one is whole: [1,2,3] in four bytes, with ff left over. ReadNextBlock takes one
        // item and doesn't mind what follows.
        if (std::string(hex) == "93010203ff") {
            MsgPackReader r(bytes);
            EXPECT_NO_THROW(r.ReadNextBlock());
            continue;
        }
        // Both paths are tried, each on a fresh reader: one steps over the item, the other builds
        // a tree from it.
        EXPECT_THROW(MsgPackReader(bytes).ReadNextBlock(), Ovani::MessagePack::MessagePackError);
        EXPECT_THROW(MsgPackReader(bytes).Unpack(), Ovani::MessagePack::MessagePackError);
    }
    Bytes empty;
    // Both calls have to look at a code byte, so on empty input they throw instead of giving an
    // answer.
    EXPECT_THROW(MsgPackReader(empty).SkipNil(), Ovani::MessagePack::TruncatedDataError);
    EXPECT_THROW(MsgPackReader(empty).IsNil(), Ovani::MessagePack::TruncatedDataError);
}

TEST(MsgPackReaderTest, NestingIsLimited) {
    // Each 91 is an array of one element. The nil at the end makes the item complete, so the error
    // comes from the depth and not from missing data.
    Bytes deep(1000, 0x91);
    deep.push_back(0xc0);
    EXPECT_THROW(MsgPackReader(deep).ReadNextBlock(), Ovani::MessagePack::InvalidDataError);
    EXPECT_THROW(MsgPackReader(deep).Unpack(), Ovani::MessagePack::InvalidDataError);
    // Fifty levels must still pass; the test places the limit no closer than between these two
    // depths.
    Bytes shallow(50, 0x91);
    shallow.push_back(0xc0);
    MsgPackReader r(shallow);
    r.ReadNextBlock();
    EXPECT_TRUE(r.AtEnd());
}

TEST(MsgPackReaderTest, UnpackKeepsTheWidthOfEachForm) {
    // Ten elements: 5 in eight forms, -5 as d0fb and -32 as the fixint e0. Fixints take the byte
    // kinds, Byte when positive and SByte when negative.
    Bytes bytes = FromHex("9a05cc05d0fbd10005d200000005d30000000000000005cd0005ce00000005cf0000000000000005e0");
    MsgObject tree = MsgPackReader(bytes).Unpack();
    using K = MsgObject::Kind;
    const K kinds[] = {K::Byte, K::Byte, K::SByte, K::Int16, K::Int32, K::Int64, K::UInt16, K::UInt32, K::UInt64, K::SByte};
    ASSERT_EQ(tree.AsArray().size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(tree.AsArray()[i].kind(), kinds[i]) << i;
    EXPECT_EQ(tree.AsArray()[9].AsInt64(), -32);
    // The value of b is d6ff00000001: ext type -1 with a four-byte body, the 32-bit timestamp
    // form, here one second.
    Bytes map = FromHex("82a16101a162d6ff00000001");
    MsgObject m = MsgPackReader(map).Unpack();
    EXPECT_EQ(m.Find("a")->AsInt64(), 1);
    EXPECT_EQ(m.Find("b")->Get<Ovani::MessagePack::Timestamp>().seconds, 1);
}

TEST(MsgPackReaderTest, AnUntypedMapWithARepeatedKeyIsAnError) {
    struct Case {
        std::string hex;
        bool repeated;
    };
    // Twenty pairs with distinct keys 0..19, then the same with key 19 given twice: the long
    // form checks its keys through a hash set rather than pair by pair.
    std::string distinct = "de0014", twice = "de0014";
    for (int i = 0; i < 20; ++i) {
        distinct += ToHex(Bytes{static_cast<uint8_t>(i)}) + "c0";
        twice += ToHex(Bytes{static_cast<uint8_t>(i == 0 ? 19 : i)}) + "c0";
    }
    const Case cases[] = {
        {"82a16101a16102", true},        // {"a": 1, "a": 2}
        {"82a16101a16201", false},       // {"a": 1, "b": 1}
        {"830101020203c0", false},
        {"8301010201cc0102", true},      // 1 as fixint and as uint 8: both read as the byte kind
        {"8201c0d20000000102", false},   // 1 as byte and as int 32 are different keys, as read
        {"82c001c002", true},            // nil twice
        {"82910101910102", true},        // [1] twice
        {distinct, false},
        {twice, true},
        {"9182a16101a16102", true},      // inside an array too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        Bytes bytes = FromHex(c.hex);
        if (c.repeated) {
            EXPECT_THROW(MsgPackReader(bytes).Unpack(), Ovani::MessagePack::InvalidDataError);
        } else {
            // A named reader here, because AtEnd is asked after Unpack: the item must be consumed
            // to its last byte, not just accepted.
            MsgPackReader r(bytes);
            EXPECT_NO_THROW(r.Unpack());
            EXPECT_TRUE(r.AtEnd());
        }
    }
}

TEST(MsgPackWriterTest, ThreadBufferGrowsByDoublingAndIsKeptForTheNextWriter) {
    // A new thread starts with its own buffer; on the main thread, earlier tests may already have
    // grown theirs, and the 4096 below wouldn't hold.
    std::thread([] {
        {
            MsgPackWriter w;
            EXPECT_EQ(w.BufferCapacity(), 4096u);
            EXPECT_TRUE(w.ToArray().empty());
            w.Write(Bytes(4097 - 3, 7));  // bin 16 header (3 bytes) + 4094 = 4097
            EXPECT_EQ(w.offset(), 4097);
            EXPECT_EQ(w.BufferCapacity(), 8192u);
        }
        // The scope above has closed the first writer, so this one takes over the grown buffer,
        // with the offset back at 0.
        MsgPackWriter next;
        EXPECT_EQ(next.BufferCapacity(), 8192u);
        EXPECT_EQ(next.offset(), 0);
    }).join();
}

TEST(MsgPackWriterTest, ASecondOpenWriterOnTheThreadDoesNotOverwriteTheFirst) {
    MsgPackWriter outer;
    outer.Write(int32_t{1});
    {
        // outer still holds 01. If inner wrote into the same buffer from offset 0, outer would end
        // as 02 03.
        MsgPackWriter inner;
        inner.Write(int32_t{2});
        EXPECT_EQ(inner.ToArray(), Bytes{2});
    }
    outer.Write(int32_t{3});
    EXPECT_EQ(outer.ToArray(), (Bytes{1, 3}));
}

TEST(MsgPackWriterTest, EngineTypesAreFixarraysOfFloat32) {
    struct V3 { float x = 0, y = 0, z = 0; };
    struct Col { float r = 0, g = 0, b = 0, a = 0; };
    // 93 is an array of three, and each float takes ca plus four big-endian bytes, 16 bytes in
    // all. The distinct values 1, 2 and 3 also fix the field order.
    Bytes v = Written([](auto& w) { w.WriteEngineType(V3{1, 2, 3}); });
    EXPECT_EQ(ToHex(v), "93ca3f800000ca40000000ca40400000");
    Bytes c = Written([](auto& w) { w.WriteEngineType(Col{1, 0, 0, 1}); });
    EXPECT_EQ(ToHex(c), "94ca3f800000ca00000000ca00000000ca3f800000");
    MsgPackReader r(v);
    V3 back = r.ReadEngineType<V3>();
    EXPECT_EQ(back.z, 3.0f);
    // Four floats don't fit a three-float type: the count must match, and the extra element isn't
    // dropped.
    EXPECT_THROW(MsgPackReader(c).ReadEngineType<V3>(), Ovani::MessagePack::MessagePackError);
    // Whatever fails, the cursor stays on the value, so a caller can read it another way.
    for (const char* hex : {"94ca3f800000ca00000000ca00000000ca3f800000", "93ca3f800000a178ca40400000",
                            "93ca3f800000ca40000000", "93ca3f800000ca4000", "a178", ""}) {
        // In order: a count of four, a string as the second float, the third float missing, a cut
        // inside the second float, a string instead of an array, and nothing. The second to fourth
        // fail after a good first float, so the cursor must not stay where reading stopped.
        SCOPED_TRACE(hex);
        Bytes bad = FromHex(hex);
        MsgPackReader br(bad);
        EXPECT_THROW(br.ReadEngineType<V3>(), Ovani::MessagePack::MessagePackError);
        EXPECT_EQ(br.offset(), 0);
    }
}
