// The engine's JSON reader against an independent one (nlohmann's, strict): the same texts
// accepted and refused, and the same values in the same order, for a table of edge cases and
// for many texts made and broken by a seeded generator.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/json/JsonScratch.h"
#include "engine/json/JsonUtility.h"

namespace {

using Engine::Json::Document;
using Engine::Json::Node;

// One line per value, in document order, as both readers tell them.
class Events : public nlohmann::json_sax<nlohmann::json> {
public:
    // Each line starts with the kind of value, so a number read as the wrong kind counts as a
    // difference even when its digits match.
    std::vector<std::string> lines;
    // One string is enough: a key is used by the value right after it, before any nested key can
    // replace it.
    std::string pendingKey;

    bool null() override { return Add("null"); }
    bool boolean(bool v) override { return Add(v ? "true" : "false"); }
    bool number_integer(number_integer_t v) override { return Add("int " + std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Add("uint " + std::to_string(v)); }
    // Takes the number as written and not the parsed double, so no rounding or formatting can hide
    // or cause a difference.
    bool number_float(number_float_t, const string_t& text) override { return Add("real " + text); }
    bool string(string_t& v) override { return Add("string " + v); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Add("{"); }
    bool key(string_t& name) override {
        pendingKey = name;
        return true;
    }
    bool end_object() override { return Close("}"); }
    bool start_array(std::size_t) override { return Add("["); }
    bool end_array() override { return Close("]"); }
    // Returning false ends the parse and makes sax_parse report a refusal.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // Keys go with the value they name; the reference keeps a stack of whether it is in an object.
    std::vector<bool> inObject_;
    bool Add(const std::string& what) {
        // Looked up before a new container is pushed, because a container's own key belongs to the
        // object around it. At the root the stack is empty and there is no key.
        const bool keyed = !inObject_.empty() && inObject_.back();
        lines.push_back((keyed ? "key " + pendingKey + " = " : std::string()) + what);
        if (what == "{" || what == "[") inObject_.push_back(what == "{");
        return true;
    }
    bool Close(const std::string& what) {
        inObject_.pop_back();
        lines.push_back(what);
        return true;
    }
};

// Turns the flat node list back into the same lines. A container's end is the index just past its
// last descendant: in {"a":[1],"b":2} the array is node 1 with end 3, so it closes before node 3,
// "b", is written.
std::vector<std::string> LinesOf(const Document& doc) {
    std::vector<std::string> lines;
    // The open objects and arrays, innermost last: each node's end and kind.
    std::vector<std::pair<uint32_t, Node::Kind>> open;
    const auto closeUpTo = [&](uint32_t i) {
        // Several containers can end at the same index, as in [[[[]]]], so this keeps closing from
        // the innermost outwards.
        while (!open.empty() && open.back().first <= i) {
            lines.push_back(open.back().second == Node::Kind::Object ? "}" : "]");
            open.pop_back();
        }
    };
    for (uint32_t i = 0; i < doc.nodes.size(); ++i) {
        closeUpTo(i);
        const Node& n = doc.nodes[i];
        std::string line;
        // Must come after the closing step, so that the top of the stack is this node's real
        // parent.
        if (!open.empty() && open.back().second == Node::Kind::Object) line = "key " + std::string(doc.Key(n)) + " = ";
        switch (n.kind) {
            case Node::Kind::Null: line += "null"; break;
            case Node::Kind::Bool: line += n.boolean ? "true" : "false"; break;
            case Node::Kind::Int: line += "int " + std::to_string(n.integer); break;
            case Node::Kind::UInt: line += "uint " + std::to_string(n.unsignedInteger); break;
            case Node::Kind::Float: line += "real " + std::string(doc.Text(n)); break;
            case Node::Kind::String: line += "string " + std::string(doc.Text(n)); break;
            case Node::Kind::Object: line += "{"; break;
            case Node::Kind::Array: line += "["; break;
        }
        lines.push_back(line);
        if (n.kind == Node::Kind::Object || n.kind == Node::Kind::Array) {
            open.emplace_back(n.end, n.kind);
            // An empty container ends at i + 1 and closes right after its own opening line.
            closeUpTo(i + 1);
        }
    }
    // Closes whatever ends at the end of the list, since no later node is there to trigger it.
    closeUpTo(std::numeric_limits<uint32_t>::max());
    return lines;
}

// Wide enough for the small texts used here, so a refusal comes from the text and not from a
// limit.
constexpr Engine::JsonLimits kRoomy{size_t{1} << 20, 64, 1u << 20};

// Both readers on one text: the same verdict, and when accepted the same values.
void ExpectSameReading(const std::string& text, Document& kept) {
    Events reference;
    const bool referenceAccepts = nlohmann::json::sax_parse(text, &reference);
    bool accepts = true;
    try {
        // The same document is reused from text to text, so anything left over from an earlier or
        // refused parse would show up as extra lines.
        Engine::Json::ParseInto(text, kRoomy, kept);
    } catch (const Engine::JsonException&) {
        accepts = false;
    }
    // A failed ASSERT leaves only this function; a caller that wants to stop has to check
    // HasFatalFailure.
    ASSERT_EQ(accepts, referenceAccepts) << "text: " << text;
    if (accepts) {
        EXPECT_EQ(LinesOf(kept), reference.lines) << "text: " << text;
    }
}

TEST(JsonReading, ReadsAndRefusesWhatAStrictReaderDoes) {
    // Many entries sit on either side of a limit: 9223372036854775807 is the largest signed 64-bit
    // value and 18446744073709551615 the largest unsigned one, after which integers are read as
    // reals. 1e309 overflows a double and is refused, while 1e-400 shrinks to zero and is
    // accepted. Others try lone surrogates, overlong or cut UTF-8, and repeated keys, which must
    // both be listed.
    const std::vector<std::string> texts = {
        "{}", "[]", " \t\r\n{ } ", "null", "true", "false", "0", "-0", "-", "01", "1.", ".5", "1e", "1e+", "1E-2", "-1.25e+3",
        "9223372036854775807", "9223372036854775808", "-9223372036854775808", "-9223372036854775809",
        "18446744073709551615", "18446744073709551616", "1e308", "1e309", "-1e309", "1e-400", "0e99999", "123456789e-999999",
        "1.5e999999999999999999999", "1e9223372036854775807", "1e0000000000000000000000000000000000009223372036854775807", R"("")", R"("a\"b\\c\/d\b\f\n\r\t")", R"("\u0041\u00e9\u20AC")", R"("\ud83d\ude00")",
        R"("\ud83d")", R"("\ude00")", R"("\ud83dx")", R"("\u12")", R"("\x")", "\"a\tb\"", "\"\xC3\xA9\"", "\"\xC3\x28\"",
        "\"\xE0\x80\xAF\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xF0\x9F\x98\x80\"", "\"\x7F\"",
        R"({"a":1,"a":2})", R"({"a":[1,{"b":null},[]],"c":{"d":"e"}})", R"({"a":1,})", R"([1,2,])", R"([1 2])", R"({"a" 1})",
        R"({a:1})", R"({"a":1}})", R"([[[[]]]])", "tru", "nul", "[true,false,null]", R"({"k":-0.0})", "[1]x", "/* c */ {}",
        "\xEF\xBB\xBF{}", "\xEF\xBB{}", R"({"":""})", R"(["\u0000"])",
    };
    Document kept;
    for (const std::string& text : texts) ExpectSameReading(text, kept);
    // Where the two differ, on purpose: the other reader takes a NUL byte after the value for
    // the end of the text and drops what follows; here it is a byte too many.
    for (const std::string& text : {std::string("{\"a\":1}\0", 8), std::string("{}\0{\"b\":2}", 10)}) {
        // Keeps the difference pinned: if the other reader stopped accepting these texts, the
        // exception made for them would no longer hold.
        EXPECT_TRUE(nlohmann::json::accept(text));
        try {
            Engine::Json::ParseInto(text, kRoomy, kept);
            ADD_FAILURE() << "accepted a NUL byte after the value";
        } catch (const Engine::JsonException& e) {
            // The message is checked too, so a refusal for some other reason does not pass.
            EXPECT_NE(std::string(e.what()).find("unexpected the byte 0x00"), std::string::npos) << e.what();
        }
    }
}

// A random value of at most `depth` levels, written with random spacing.
void Generate(std::mt19937& rng, int depth, std::string& out) {
    // Gives 0 to n - 1 straight from the generator, whose sequence the standard fixes; the
    // library's distributions may differ between platforms.
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const auto space = [&] {
        static const char* kSpaces[] = {"", "", "", " ", "\n", "\t ", "\r\n"};
        out += kSpaces[pick(7)];
    };
    static const std::vector<std::string> kScalars = {
        "0", "-0", "7", "-12", "3.25", "-0.5e-3", "1E+20", "18446744073709551615", "99999999999999999999", "-9223372036854775808",
        "true", "false", "null", R"("")", R"("text")", R"("\u00e9\n")", R"("\ud834\udd1e")", "\"\xE2\x82\xAC\"",
        R"("a longer string of words, past a short string's buffer")"};
    // Half the picks are scalars, then objects and arrays with a quarter each. At depth 0 only
    // scalars are possible, which ends the recursion.
    const int kind = depth <= 0 ? 0 : pick(4);
    space();
    if (kind <= 1) {
        out += kScalars[static_cast<size_t>(pick(static_cast<int>(kScalars.size())))];
    } else {
        const bool object = kind == 2;
        out += object ? '{' : '[';
        const int n = pick(5);
        for (int i = 0; i < n; ++i) {
            if (i > 0) out += ',';
            if (object) {
                space();
                // Only four names exist, so objects often repeat a key and both entries must be
                // kept in order.
                out += "\"k" + std::to_string(pick(4)) + "\"";
                space();
                out += ':';
            }
            Generate(rng, depth - 1, out);
        }
        space();
        out += object ? '}' : ']';
    }
    space();
}

TEST(JsonReading, GeneratedAndBrokenTextsReadAlike) {
    // A fixed seed makes every run produce the same texts, so a failure can be repeated.
    std::mt19937 rng(20261231);
    // Mostly JSON's own characters, which break the structure more often than random bytes would,
    // plus pieces of UTF-8 sequences.
    static const char kBytes[] = "{}[],:\"\\0123456789.eE+-tfnu \x80\xC3\xA9";
    Document kept;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        Generate(rng, 4, text);
        ExpectSameReading(text, kept);
        // Stops at the first mismatch, whose text has been printed, instead of going on through
        // the remaining rounds.
        if (HasFatalFailure()) return;
        // The same text with one byte dropped, changed or put in.
        std::string broken = text;
        const size_t at = broken.empty() ? 0 : rng() % broken.size();
        // The - 1 leaves out the literal's closing zero: a NUL byte after the value is the one
        // place where the readers are meant to differ.
        const char byte = kBytes[rng() % (sizeof kBytes - 1)];
        switch (rng() % 3) {
            case 0: if (!broken.empty()) broken.erase(at, 1); break;
            case 1: if (!broken.empty()) broken[at] = byte; break;
            default: broken.insert(at, 1, byte); break;
        }
        // The change may leave the text valid, for example by dropping a space, so only agreement
        // is expected and not a refusal.
        ExpectSameReading(broken, kept);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
