// The engine's JSON utility: exact text for records of every member kind, what an independent
// reader (Python's json) makes of it, and how bad or hostile text is refused.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Members.h"
#include "engine/json/JsonScratch.h"
#include "engine/json/JsonUtility.h"
#include "engine/json/JsonWriteInto.h"
#include "serialization/ExternalTool.h"

namespace {

using Engine::JsonException;
using Engine::JsonLimits;
using Engine::JsonUtility::FromJson;
using Engine::JsonUtility::FromJsonOverwrite;
using Engine::JsonUtility::ToJson;

// The negative enumerator needs the signed type: Wall is written as -2. The refusal test sends
// 3000000000, which is above 2147483647, the largest int32_t, and so has to be turned down rather
// than wrapped.
enum class Kind : int32_t { None = 0, Ball = 7, Wall = -2 };
// High is 200 because that fits a uint8_t but not a signed byte, where the same bits would read as
// -56. The text must show 200, and -1 must be refused.
enum class Grade : uint8_t { Low = 0, High = 200 };

struct Inner {
    int32_t id = 0;
    std::string label;
    bool operator==(const Inner&) const = default;
    OVANI_RECORD(Inner, Field("id", &Inner::id), Field("label", &Inner::label));
};

struct Root {
    uint32_t rootId = 0;
    bool operator==(const Root&) const = default;
    OVANI_RECORD(Root, Field("rootId", &Root::rootId));
};

struct Middle : Root {
    bool flag = false;
    bool operator==(const Middle&) const = default;
    OVANI_RECORD(Middle, Base<Root>(), Field("flag", &Middle::flag));
};

// Every member kind; the base is listed last and still written first.
struct Param : Middle {
    float speed = 0;
    Kind kind = Kind::None;
    Grade grade = Grade::Low;
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    Engine::Color colour;
    Inner inner;
    std::vector<int32_t> ids;
    std::vector<Inner> children;
    std::vector<Engine::Vector2> path;
    double rate = 0;
    int64_t big = 0;
    uint64_t huge = 0;
    std::string name;
    int32_t hidden = 0;  // private in the record's own language: still a field the record writes
    int32_t Total() const { return hidden * 2; }
    // The property takes part in the record's list but not in its text: with hidden at 5 Total
    // gives 10, yet kFilledText ends at "hidden":5. Adding a "Total" key to the output would break
    // both expected texts.
    static int32_t GetTotal(const Param& p) { return p.Total(); }
    static void SetTotal(Param& p, int32_t v) { p.hidden = v / 2; }
    // A defaulted comparison also compares the base, so Root and Middle need their own for this
    // one to exist. The tests lean on it to see a change in any field, inherited ones included.
    bool operator==(const Param&) const = default;
    OVANI_RECORD(Param, Field("speed", &Param::speed), Field("kind", &Param::kind), Field("grade", &Param::grade),
                 Field("position", &Param::position), Field("rotation", &Param::rotation),
                 Field("colour", &Param::colour), Field("inner", &Param::inner), Field("ids", &Param::ids),
                 Field("children", &Param::children), Field("path", &Param::path), Field("rate", &Param::rate),
                 Field("big", &Param::big), Field("huge", &Param::huge), Field("name", &Param::name),
                 Field("hidden", &Param::hidden, Private),
                 Property("Total", &Param::GetTotal, &Param::SetTotal), Base<Middle>());
};

struct Floats {
    // The record has no comparison of its own. The tests look at the bit patterns of these values
    // instead, since == would take -0.0 for 0.0.
    std::vector<float> values;
    Engine::Vector4 v4;
    Engine::Vector2Int cell;
    Engine::Color32 tint;
    OVANI_RECORD(Floats, Field("values", &Floats::values), Field("v4", &Floats::v4), Field("cell", &Floats::cell),
                 Field("tint", &Floats::tint));
};

// No field is left at its default, so a field that is dropped, or read into the wrong place, shows
// up in a comparison. The refusal test also uses this record as the state that must survive.
Param Filled() {
    Param p;
    p.rootId = 42;
    p.flag = true;
    p.speed = 16.5f;
    p.kind = Kind::Wall;
    p.grade = Grade::High;
    p.position = {1.5f, 0, -6.27f};
    p.rotation = {0, 0.70710677f, 0, 0.70710677f};
    p.colour = {1, 0.5f, 0.25f, 1};
    p.inner = {3, "neck"};
    p.ids = {1, -2, 3};
    p.children = {{1, "a"}, {2, "b"}};
    // A float 0.1f and the double 0.1 in rate must both come out as 0.1. Widened to double, 0.1f
    // would print as 0.10000000149011612, so each number has to be shortened in its own type.
    p.path = {{0.1f, 0.2f}};
    p.rate = 0.1;
    // The two integer extremes cannot pass through a double unharmed: a double holds whole numbers
    // exactly only up to 2^53, and 2^64 - 1 would round to 2^64. They show that integers are
    // written and read as integers.
    p.big = std::numeric_limits<int64_t>::min();
    p.huge = std::numeric_limits<uint64_t>::max();
    p.name = "ボール";
    p.hidden = 5;
    return p;
}

// The text of Param{}: rotation.w is 1 while the colour's a is 0, so the defaults are those of the
// member types and not plain zeros. Root's field comes first, then Middle's, then Param's own.
const char* const kDefaultText =
    R"({"rootId":0,"flag":false,"speed":0,"kind":0,"grade":0,"position":{"x":0,"y":0,"z":0},)"
    R"("rotation":{"x":0,"y":0,"z":0,"w":1},"colour":{"r":0,"g":0,"b":0,"a":0},"inner":{"id":0,"label":""},)"
    R"("ids":[],"children":[],"path":[],"rate":0,"big":0,"huge":0,"name":"","hidden":0})";

// The exact text of Filled(). It serves both as the output expected from writing and as input for
// reading back, so a change to one of the two must be made to the other.
const char* const kFilledText =
    R"({"rootId":42,"flag":true,"speed":16.5,"kind":-2,"grade":200,"position":{"x":1.5,"y":0,"z":-6.27},)"
    R"("rotation":{"x":0,"y":0.70710677,"z":0,"w":0.70710677},"colour":{"r":1,"g":0.5,"b":0.25,"a":1},)"
    R"("inner":{"id":3,"label":"neck"},"ids":[1,-2,3],"children":[{"id":1,"label":"a"},{"id":2,"label":"b"}],)"
    R"("path":[{"x":0.1,"y":0.2}],"rate":0.1,"big":-9223372036854775808,"huge":18446744073709551615,)"
    R"("name":"ボール","hidden":5})";

// Floats whose shortest text is worth seeing: whole numbers, the smallest subnormal, the
// largest float, powers that switch to exponents, and values whose double is longer.
std::vector<float> TrickyFloats() {
    // 16777216 is 2^24, past which a float no longer holds every whole number, and 123456792 lies
    // where neighbouring floats are 8 apart. 1.4e-45f rounds to the smallest subnormal, whose
    // shortest text is 1e-45, so the text written can differ from the literal here.
    return {0.1f,           1.0f,         -1.0f,           16777216.0f,    123456792.0f, 1e10f,
            1.17549435e-38f, 1.4e-45f,    3.40282347e38f,  0.3f,           2.5e-5f,      -6.27f,
            100.0f,          0.016666668f, 57.29578f,      1.0f / 3.0f};
}

TEST(JsonUtility, WritesRecordsAsOneLineInDeclaredOrderBaseFirst) {
    Floats floats;
    floats.values = TrickyFloats();
    floats.v4 = {1, 2, 3, 4};
    floats.cell = {-3, 7};
    floats.tint = {255, 0, 128, 1};
    Param escaped;
    escaped.name = std::string("q\"b\\s/\n\t\x01 ok") + "\xFF" + "end";
    Param nonFinite;
    // Negative zero is written as -0.0 although other whole floats lose their fraction, as 1 and
    // -1 do: an integer zero has no sign to keep.
    nonFinite.speed = -0.0f;
    nonFinite.rate = std::numeric_limits<double>::infinity();
    nonFinite.position.x = std::numeric_limits<float>::quiet_NaN();
    nonFinite.position.y = -std::numeric_limits<float>::infinity();

    struct Case {
        const char* what;
        // The writing is put off until the loop below runs it. The lambdas that capture by
        // reference use locals of this test, so the table must not outlive them.
        std::function<std::string()> write;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"defaults", [] { return ToJson(Param{}); }, kDefaultText},
        {"every member kind filled", [] { return ToJson(Filled()); }, kFilledText},
        {"a base's base comes first", [] { return ToJson(Middle{}); }, R"({"rootId":0,"flag":false})"},
        {"floats at their shortest", [&] { return ToJson(floats); },
         R"({"values":[0.1,1,-1,16777216,123456792,1e+10,1.1754944e-38,1e-45,3.4028235e+38,0.3,2.5e-05,-6.27,100,)"
         R"(0.016666668,57.29578,0.33333334],"v4":{"x":1,"y":2,"z":3,"w":4},"cell":{"x":-3,"y":7},)"
         R"("tint":{"r":255,"g":0,"b":128,"a":1}})"},
        {"escapes, and a byte that is not UTF-8", [&] { return ToJson(Inner{0, escaped.name}); },
         R"({"id":0,"label":"q\"b\\s/\n\t\u0001 ok)" "\xEF\xBF\xBD" R"(end"})"},
        {"the values JSON has no number for", [&] { return ToJson(nonFinite.position); },
         R"({"x":"NaN","y":"-Infinity","z":0})"},
        {"a vector on its own", [] { return ToJson(Engine::Vector3(1, 2, 3)); }, R"({"x":1,"y":2,"z":3})"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.write(), c.expected) << c.what;

    // The whole record is not compared here; two searches pick out what matters. The comma in each
    // pattern makes sure the value ends there, so -0.05 would not pass for -0.0.
    const std::string zero = ToJson(nonFinite);
    EXPECT_NE(zero.find(R"("speed":-0.0,)"), std::string::npos) << zero;
    EXPECT_NE(zero.find(R"("rate":"Infinity",)"), std::string::npos) << zero;
}

TEST(JsonUtility, ReadsBackWhatItWroteBitForBit) {
    const Param p = Filled();
    EXPECT_EQ(FromJson<Param>(ToJson(p)), p);
    // The other direction, from text to record to text. It catches what comparing records cannot,
    // such as a change in key order or in how a number is spelled.
    EXPECT_EQ(ToJson(FromJson<Param>(kFilledText)), kFilledText);

    Floats floats;
    floats.values = TrickyFloats();
    // Negative zero and infinity are added here and not to TrickyFloats(), whose values also go to
    // the Python test. Infinity is written as a string, and that test takes its float leaves to be
    // numbers.
    floats.values.push_back(-0.0f);
    floats.values.push_back(std::numeric_limits<float>::infinity());
    const Floats back = FromJson<Floats>(ToJson(floats));
    // The sizes must match before the loop indexes both vectors, so this check ends the test on
    // failure instead of carrying on.
    ASSERT_EQ(back.values.size(), floats.values.size());
    for (size_t i = 0; i < floats.values.size(); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(back.values[i]), std::bit_cast<uint32_t>(floats.values[i])) << i;
    // NaN never equals itself, so a record holding one would fail the comparison used above even
    // after a perfect round trip. It is checked with isnan instead, which leaves its exact bits
    // open.
    Param nan;
    nan.position.x = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(FromJson<Param>(ToJson(nan)).position.x));
}

// Python's json module reads every text; its numbers, packed as float32, are our floats.
TEST(JsonUtility, PythonsJsonReadsTheTextToTheSameValues) {
    Floats floats;
    floats.values = TrickyFloats();
    floats.v4 = {0.1f, -2.5f, 1e-7f, 6.0221409e23f};
    // Sixteen values and then the four components of v4, twenty bit patterns in the order the
    // record writes them. The leaves of cell and tint come after these and are left unread.
    std::vector<uint32_t> expected;
    for (float f : floats.values) expected.push_back(std::bit_cast<uint32_t>(f));
    for (float f : {floats.v4.x, floats.v4.y, floats.v4.z, floats.v4.w}) expected.push_back(std::bit_cast<uint32_t>(f));

    OvaniTest::TempFile input(".txt");
    // One record to a line, which works because ToJson writes no line breaks: those inside strings
    // are escaped. The script parses line by line and prints one line of leaves for each.
    input.WriteText(ToJson(floats) + "\n" + ToJson(Filled()) + "\n" + kDefaultText + "\n");
    // Each leaf is printed with a letter for its type. bool is tested before int because Python's
    // bool is a kind of int and True would otherwise print as i1. Packing with '<f' rounds
    // Python's double to float32, so 16.5 becomes f41840000, and the comparison is of bits rather
    // than decimal text.
    const std::string out = OvaniTest::RunPython(
        "import json, struct, sys\n"
        "def leaves(v, out):\n"
        "    if isinstance(v, dict):\n"
        "        for x in v.values(): leaves(x, out)\n"
        "    elif isinstance(v, list):\n"
        "        for x in v: leaves(x, out)\n"
        "    elif isinstance(v, bool): out.append('b%d' % v)\n"
        "    elif isinstance(v, int): out.append('i%d' % v)\n"
        "    elif isinstance(v, float): out.append('f%08x' % struct.unpack('<I', struct.pack('<f', v))[0])\n"
        "    else: out.append('s' + v)\n"
        "for line in open('" + input.path() + "', encoding='utf-8'):\n"
        "    out = []\n"
        "    leaves(json.loads(line), out)\n"
        "    print(' '.join(out))\n");
    std::istringstream lines(out);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);

    // The float record: every leaf is a number; whole ones come back as Python ints.
    std::istringstream leaves(first);
    std::string leaf;
    size_t i = 0;
    // The size is tested before the next leaf is read, so expected[i] stays in range. If Python
    // printed too few leaves the loop stops early, and the check of i after it reports that.
    for (; i < expected.size() && leaves >> leaf; ++i) {
        uint32_t bits = 0;
        if (leaf[0] == 'f') {
            bits = static_cast<uint32_t>(std::stoul(leaf.substr(1), nullptr, 16));
        } else {
            ASSERT_EQ(leaf[0], 'i') << leaf;
            // Whole floats are written without a fraction, so Python sees 16777216 as an int.
            // Converting it back to float gives the same bits, since the text stands for exactly
            // that value.
            bits = std::bit_cast<uint32_t>(static_cast<float>(std::stoll(leaf.substr(1))));
        }
        EXPECT_EQ(bits, expected[i]) << "leaf " << i << ": " << leaf;
    }
    EXPECT_EQ(i, expected.size());
    // The filled record: integers at the edges of their types and the Japanese name exactly.
    EXPECT_NE(second.find("i-9223372036854775808 i18446744073709551615 sボール"), std::string::npos) << second;
    // rfind with position 0 can match at the very start only, so this asks whether the line begins
    // with rootId, flag, speed, kind and grade. The two base fields come first.
    EXPECT_EQ(second.rfind("i42 b1 f41840000 i-2 i200 ", 0), 0u) << second;
}

TEST(JsonUtility, UnknownKeysAreSkippedAndMissingOnesKeepTheirValues) {
    // The unknown key holds nested arrays, objects and a null, so skipping it means passing over a
    // whole subtree to find speed behind it. speed comes twice, as 2.5 and then 3.
    const std::string text =
        R"({"unknown":{"deep":[1,{"x":[[],{}]}],"n":null},"speed":2.5,"inner":{"label":"new"},)"
        R"("extra":"x","ids":[9],"speed":3})";
    // FromJson: what the text lacks keeps the type's defaults; a repeated key: the last counts.
    const Param fresh = FromJson<Param>(text);
    EXPECT_EQ(fresh.speed, 3.0f);
    EXPECT_EQ(fresh.inner, (Inner{0, "new"}));
    EXPECT_EQ(fresh.ids, std::vector<int32_t>{9});
    EXPECT_EQ(fresh.rootId, 0u);
    // A missing rotation keeps the identity's w of 1, which shows that reading starts from a
    // default-made record and not from zeroed fields.
    EXPECT_EQ(fresh.rotation.w, 1.0f);

    // Overwrite: a nested object changes only the fields it names; an array is replaced whole.
    Param target = Filled();
    FromJsonOverwrite(text, target);
    // Only three changes are made to the copy, so the comparison also proves what stayed: inner.id
    // is still 3 beside the new label. ids goes from {1, -2, 3} to {9}, with no old elements left
    // behind it.
    Param expected = Filled();
    expected.speed = 3.0f;
    expected.inner.label = "new";
    expected.ids = {9};
    EXPECT_EQ(target, expected);

    // Whole numbers into floats, an empty object, and a vector missing a component.
    const Param small = FromJson<Param>(R"({"position":{"x":-4,"z":18446744073709551615},"rate":7})");
    // 18446744073709551615 is 2^64 - 1, which no float holds; the nearest is 2^64, written here as
    // 1.8446744e19. Losing digits this way is accepted for a float field, while the missing y
    // stays at 0.
    EXPECT_EQ(small.position, Engine::Vector3(-4, 0, 1.8446744e19f));
    EXPECT_EQ(small.rate, 7.0);
    EXPECT_EQ(FromJson<Param>("{}"), Param{});
}

TEST(JsonUtility, RefusesBadTextClearlyAndLeavesTheTargetUntouched) {
    std::string deep = R"({"ids":)";
    // Forty arrays inside the outer object make 41 levels, well past the default limit of 32.
    for (int i = 0; i < 40; ++i) deep += "[";
    for (int i = 0; i < 40; ++i) deep += "]";
    deep += "}";
    struct Case {
        std::string text;
        std::string message;  // a part of the error's text
        // In order, the most bytes of text, the deepest nesting and the most elements in an array.
        // Rows that leave this out run with the default limits.
        JsonLimits limits = {};
    };
    // The messages name the path to the value, such as children[1].label. 1e39 is a good double
    // but above the largest float, about 3.4e38, so the field refuses it; 1e999 overflows a double
    // as well and fails as a number. In the invalid string, 0xC3 opens a two-byte UTF-8 sequence
    // that 0x28 cannot continue.
    const std::vector<Case> cases = {
        {"", "unexpected end of input"},
        {R"({"speed":1.5,"ids":[1,2)", "unexpected end of input"},
        {R"({"speed":1} x)", "syntax error"},
        {R"({"speed":"fast"})", R"("speed": expected a number, found the string "fast")"},
        {R"({"ids":[1,2.5]})", R"("ids[1]": expected a whole number, found 2.5)"},
        {R"({"kind":3000000000})", R"("kind": 3000000000 is out of the field's range)"},
        {R"({"grade":-1})", R"("grade": -1 is out of the field's range)"},
        {R"({"rootId":-1})", R"("rootId": -1 is out of the field's range)"},
        {R"({"big":9223372036854775808})", R"("big": 9223372036854775808 is out of the field's range)"},
        {R"({"inner":{"id":true}})", R"("inner.id": expected an integer, found a boolean)"},
        {R"({"children":[{"id":1},{"label":5}]})", R"("children[1].label": expected a string, found an integer)"},
        {R"({"flag":1})", R"("flag": expected true or false, found an integer)"},
        {R"({"position":[1,2,3]})", R"("position": expected an object, found an array)"},
        {R"({"ids":null})", R"("ids": expected an array, found null)"},
        {R"({"speed":1e39})", R"("speed": 1e39 is out of the range of a float)"},
        {R"({"rate":1e999})", "number overflow"},
        {"[1,2]", "the top level: expected an object, found an array"},
        {"{\"name\":\"\xC3\x28\"}", "invalid string"},
        {deep, "nest deeper than 32 levels"},
        {R"({"ids":[1,2,3,4,5]})", "an array holds more than 4 elements", JsonLimits{1024, 32, 4}},
        {std::string(100, ' ') + "{}", "the text is 102 bytes, more than the limit of 64", JsonLimits{64, 32, 10}},
    };
    for (const Case& c : cases) {
        // Each row starts from a new filled record. Some texts hold good values before the bad
        // one, such as children[0] with id 1, so a reader that stored fields as it went would be
        // caught by the comparison after the catch.
        Param target = Filled();
        try {
            FromJsonOverwrite(c.text, target, c.limits);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const JsonException& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << "text: " << c.text << "\nerror: " << e.what();
        }
        EXPECT_EQ(target, Filled()) << "changed by: " << c.text;
    }
    // The same limits hold at their edges: 32 levels and 4 elements are still read.
    std::string thirtyTwo = R"({"ids":)";
    // Thirty-one arrays and the outer object make exactly 32 levels. The nesting is allowed, and
    // the text is refused for another reason: an element of ids must be a whole number and not an
    // array.
    for (int i = 0; i < 31; ++i) thirtyTwo += "[";
    for (int i = 0; i < 31; ++i) thirtyTwo += "]";
    thirtyTwo += "}";
    EXPECT_THROW(FromJson<Param>(thirtyTwo), JsonException) << "an array of arrays is not an int list";
    // EXPECT_THROW does not give access to the message, so the text is read a second time to make
    // sure the depth limit was not the cause.
    try {
        FromJson<Param>(thirtyTwo);
    } catch (const JsonException& e) {
        EXPECT_EQ(std::string(e.what()).find("nest deeper"), std::string::npos) << e.what();
    }
    EXPECT_EQ(FromJson<Param>(R"({"ids":[1,2,3,4]})", JsonLimits{1024, 32, 4}).ids.size(), 4u);
}

// A record that turns itself into fields before writing and back after reading, held inside
// another record: the hooks run at every level, inner values first.
struct Tally {
    std::vector<int32_t> counts;  // what the game uses
    int32_t total = 0;            // what is written
    std::vector<std::string>* journal = nullptr;
    void OnBeforeSerialize() {
        // Starting from zero keeps a second write from adding to the first: counts of {1, 2} give
        // 3 however often the record is written.
        total = 0;
        for (int32_t c : counts) total += c;
        // Records made by reading have no journal, as the pointer is not one of the fields, so it
        // is tested before use.
        if (journal) journal->push_back("before");
    }
    // The single counts are lost in the text: {1, 2} is written as 3 and comes back as {3}. The
    // sum stays the same, so writing the record again gives the same text.
    void OnAfterDeserialize() { counts = {total}; }
    OVANI_RECORD(Tally, Field("total", &Tally::total));
};

struct Holder {
    std::vector<Tally> tallies;
    Tally one;
    OVANI_RECORD(Holder, Field("tallies", &Holder::tallies), Field("one", &Holder::one));
};

TEST(JsonUtility, AKeptDocumentReadsEachTextAsAFreshOneWould) {
    using Engine::Json::Document;
    using Engine::Json::Node;
    const Engine::JsonLimits limits{1024, 4, 8};
    // Two documents are equal when their nodes agree one by one. Keys and texts are looked up
    // through the document that owns the node, and the node counts are compared first so that
    // b.nodes[i] exists for each i.
    const auto same = [](const Document& a, const Document& b) {
        if (a.nodes.size() != b.nodes.size() || a.strings != b.strings) return false;
        for (size_t i = 0; i < a.nodes.size(); ++i) {
            const Node &x = a.nodes[i], &y = b.nodes[i];
            if (x.kind != y.kind || x.end != y.end || x.count != y.count || a.Key(x) != b.Key(y) || a.Text(x) != b.Text(y) ||
                x.integer != y.integer || x.boolean != y.boolean)
                return false;
        }
        return true;
    };
    Document kept;
    // A long text, then a shorter one: nothing of the first may show through.
    for (const char* text : {R"({"Name":"a long name","List":[1,2,3],"Inner":{"x":1.5,"ok":true}})", R"({"b":2})", "[]"}) {
        Engine::Json::ParseInto(text, limits, kept);
        EXPECT_TRUE(same(kept, Document::Parse(text, limits))) << text;
    }
    // Refused as Parse refuses, and the next text reads whole again.
    for (const char* bad : {R"({"a":[1,2,3,4,5,6,7,8,9]})", R"({"a":{"b":{"c":{"d":{}}}}})", R"({"a":)"}) {
        // The three texts fail in different ways: nine elements where eight are allowed, five
        // nested objects where four are, and an end in the middle of a value. Each may leave the
        // kept document half filled, which the parse after the loop must not show.
        EXPECT_THROW(Engine::Json::ParseInto(bad, limits, kept), Engine::JsonException) << bad;
    }
    Engine::Json::ParseInto(R"({"c":"d"})", limits, kept);
    EXPECT_TRUE(same(kept, Document::Parse(R"({"c":"d"})", limits)));
}

TEST(JsonUtility, AKeptLineIsWrittenAsToJsonWritesItWhateverItHeldBefore) {
    using Engine::JsonUtility::KeptJsonLease;
    using Engine::JsonUtility::KeptJsonLine;
    using Engine::JsonUtility::ToJsonInto;
    // Empty, then the long record, then a short one over it, then the long one again.
    std::optional<std::string> line;
    Inner shortOne{7, "x"};
    EXPECT_EQ(ToJsonInto(line, Filled()), std::optional<std::string>(kFilledText));
    // Taken after the long record, so the storage is already large enough for the texts that
    // follow. The same address at the end means the shorter lines reused it; a string built anew
    // and moved in would most likely bring its own.
    const char* const heldBefore = line->data();
    EXPECT_EQ(*ToJsonInto(line, shortOne), ToJson(shortOne));
    EXPECT_EQ(*ToJsonInto(line, Param{}), kDefaultText);
    EXPECT_EQ(*ToJsonInto(line, Filled()), kFilledText);
    EXPECT_EQ(line->data(), heldBefore) << "the kept storage was given up";

    // A lease taken while another holds the kept line writes its own: the outer line stays.
    KeptJsonLine kept;
    {
        KeptJsonLease outer(kept);
        const std::optional<std::string>& outerLine = outer.Write(Filled());
        EXPECT_TRUE(kept.inUse);
        {
            KeptJsonLease inner(kept);
            EXPECT_EQ(*inner.Write(shortOne), ToJson(shortOne));
            // The inner lease must hand out a different string. outerLine is a reference to
            // kept.text and not a copy, so writing there would change the outer caller's line
            // while it is still in use.
            EXPECT_NE(&inner.Write(shortOne), &kept.text);
        }
        EXPECT_TRUE(kept.inUse);
        EXPECT_EQ(outerLine, std::optional<std::string>(kFilledText));
        EXPECT_EQ(&outerLine, &kept.text);
    }
    EXPECT_FALSE(kept.inUse);
    // This lease lives to the end of the test and so holds kept during the loop below. That is why
    // the leases taken there go to kept.inner and kept.inner->inner.
    KeptJsonLease again(kept);
    EXPECT_EQ(&again.Write(shortOne), &kept.text);
    EXPECT_EQ(*kept.text, ToJson(shortOne));

    // Nested leases take kept inner lines, one per depth, and find them again at the next nesting
    // (a parent making its children at every volley), each written as ToJson writes it.
    for (int round = 0; round < 2; ++round) {
        KeptJsonLease inner(kept);
        ASSERT_NE(kept.inner, nullptr);
        EXPECT_EQ(&inner.Write(Filled()), &kept.inner->text);
        {
            KeptJsonLease deeper(kept);
            ASSERT_NE(kept.inner->inner, nullptr);
            EXPECT_EQ(&deeper.Write(shortOne), &kept.inner->inner->text);
            EXPECT_EQ(*kept.inner->inner->text, ToJson(shortOne));
        }
        EXPECT_EQ(*kept.inner->text, kFilledText);
        EXPECT_FALSE(kept.inner->inner->inUse);
    }
    // The two rounds of nested writing left the line of the outer lease as it was.
    EXPECT_EQ(*kept.text, ToJson(shortOne));
}

TEST(JsonUtility, AKeptReadReadsTheSameTextOnceAndRefusesAsAFreshReadWould) {
    using Engine::Json::Document;
    using Engine::Json::KeptRead;
    const std::string text = R"({"speed":2.5,"ids":[1,2,3],"inner":{"label":"x","id":4}})";
    const Engine::JsonLimits roomy{1024, 8, 16};
    const Document* first = nullptr;
    {
        const KeptRead read(text, roomy);
        // The address is kept past the life of this read, and is only compared later, never
        // followed. Finding it again shows that the document belongs to something that outlives
        // the KeptRead.
        first = &read.document();
        EXPECT_EQ(read.document().nodes.size(), Document::Parse(text, roomy).nodes.size());
    }
    {
        // The same text again is the document read before, not a second reading.
        const KeptRead again(text, roomy);
        EXPECT_EQ(&again.document(), first);
        // A read while that one lives has a document of its own and leaves the kept one alone.
        const KeptRead inner(R"({"speed":1})", roomy);
        EXPECT_NE(&inner.document(), first);
        EXPECT_EQ(again.document().nodes.size(), Document::Parse(text, roomy).nodes.size());
    }
    // Limits the kept document does not meet refuse the text as a fresh read does.
    for (const Engine::JsonLimits& tight : {Engine::JsonLimits{1024, 1, 16}, Engine::JsonLimits{1024, 8, 2},
                                            Engine::JsonLimits{16, 8, 16}}) {
        // The text was already read under roomy limits, so a lookup by text alone would hand it
        // out here. It nests two levels, has an array of three and is longer than 16 bytes, so
        // each of the three limits is too tight in one respect.
        EXPECT_THROW(KeptRead(text, tight), Engine::JsonException);
        EXPECT_THROW(Document::Parse(text, tight), Engine::JsonException);
    }
    // A record read through the kept document is the record FromJson reads, text after text,
    // a refused one in between.
    for (const char* line : {R"({"speed":1.5,"ids":[7],"inner":{"label":"a","id":1}})", R"({"ids":[1,2.5]})",
                             R"({"inner":{"id":2}})", R"({"speed":1.5,"ids":[7],"inner":{"label":"a","id":1}})"}) {
        // Both records start filled, so the third text, which names inner.id alone, shows whether
        // the kept way leaves other fields as the fresh way does. The last text repeats the first
        // with others read in between.
        Param kept = Filled(), fresh = Filled();
        bool keptThrew = false, freshThrew = false;
        try {
            Engine::JsonUtility::FromJsonOverwriteKept(line, kept, roomy);
        } catch (const JsonException&) {
            keptThrew = true;
        }
        try {
            FromJsonOverwrite(line, fresh, roomy);
        } catch (const JsonException&) {
            freshThrew = true;
        }
        EXPECT_EQ(keptThrew, freshThrew) << line;
        // This is checked after a refusal too: for the text with 2.5 among the ids, both records
        // must still be as they were filled.
        EXPECT_EQ(kept, fresh) << line;
    }
}

TEST(JsonUtility, CallsTheSerializationHooksOfNestedRecords) {
    std::vector<std::string> journal;
    Holder h;
    // The totals start at 0 here, so the 3, 5 and 60 in the text can only come from the hook
    // having run before the fields were written.
    h.tallies = {Tally{{1, 2}, 0, &journal}, Tally{{5}, 0, &journal}};
    h.one = Tally{{10, 20, 30}, 0, &journal};
    EXPECT_EQ(ToJson(h), R"({"tallies":[{"total":3},{"total":5}],"one":{"total":60}})");
    // Three records with a journal, three entries: the hook ran once for each. Running it both for
    // the vector and for its elements would show as more.
    EXPECT_EQ(journal.size(), 3u);
    const Holder back = FromJson<Holder>(R"({"tallies":[{"total":4}],"one":{"total":7}})");
    ASSERT_EQ(back.tallies.size(), 1u);
    // counts is not in the text, so the value 4 can only have come from the hook that runs after
    // reading, in an element the reader itself added to the vector.
    EXPECT_EQ(back.tallies[0].counts, std::vector<int32_t>{4});
    EXPECT_EQ(back.one.counts, std::vector<int32_t>{7});
}

}  // namespace
