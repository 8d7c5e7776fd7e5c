/*
 * Reads JSON text into a flat document, writes values out as JSON text, and checks and converts
 * single nodes for typed fields. ReadInto tests the text's size and runs JsonTextReader, which
 * appends nodes in text order and puts keys, strings and the digits of real numbers into one
 * shared string, where nodes find them by offset. KeptRead adds a document per thread that is
 * reused, and handed back when the same text comes again. CheckInteger and CheckReal throw with
 * the value's path; ReadFloat and ReadDouble report nothing, so a check has to come first.
 */
#include "engine/json/JsonUtility.h"
#include "engine/json/JsonScratch.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include "engine/core/Utf8.h"

namespace Engine::Json {

namespace {

// The byte length of the UTF-8 sequence starting at s[i], or 0 when it is not a well-formed
// one (overlong forms, surrogates and code points above U+10FFFF are not).
size_t Utf8Length(std::string_view s, size_t i) {
    // Both callers ask about bytes from 0x80 up; an ASCII byte would get 0 here. Bytes that cannot
    // start a sequence (0x80 to 0xC1 and 0xF5 upwards) match no branch and end at the last return.
    const auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = at(i);
    const size_t left = s.size() - i;
    const auto tail = [&](size_t k) { return (at(i + k) & 0xC0) == 0x80; };
    // The length left is tested before the tail bytes are looked at, so a sequence cut off by the
    // end of the text is never read past it.
    if (c >= 0xC2 && c <= 0xDF) return left >= 2 && tail(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (left < 3 || !tail(1) || !tail(2)) return 0;
        const unsigned char c1 = at(i + 1);
        if (c == 0xE0 && c1 < 0xA0) return 0;  // overlong
        // ED A0 80 would be U+D800, half of a surrogate pair; E2 82 AC, the euro sign, passes and
        // gives 3.
        if (c == 0xED && c1 > 0x9F) return 0;  // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (left < 4 || !tail(1) || !tail(2) || !tail(3)) return 0;
        const unsigned char c1 = at(i + 1);
        if (c == 0xF0 && c1 < 0x90) return 0;  // overlong
        if (c == 0xF4 && c1 > 0x8F) return 0;  // above U+10FFFF
        return 4;
    }
    return 0;
}

template <class F>
void WriteReal(std::string& out, F v) {
    if (std::isnan(v)) {
        out.append("\"NaN\"");
        return;
    }
    if (std::isinf(v)) {
        out.append(v > 0 ? "\"Infinity\"" : "\"-Infinity\"");
        return;
    }
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    const std::string_view text(buffer, static_cast<size_t>(r.ptr - buffer));
    out.append(text);
    // "-0" would read back as the integer 0 and lose its sign.
    if (text == "-0") out.append(".0");
}

const char* KindName(Node::Kind kind) {
    switch (kind) {
        case Node::Kind::Null: return "null";
        case Node::Kind::Bool: return "a boolean";
        case Node::Kind::Int:
        case Node::Kind::UInt: return "an integer";
        case Node::Kind::Float: return "a number";
        case Node::Kind::String: return "a string";
        case Node::Kind::Object: return "an object";
        case Node::Kind::Array: return "an array";
    }
    return "a value";
}

// A piece of outside text for a message, cut short.
std::string Excerpt(std::string_view s) {
    constexpr size_t kMax = 40;
    return s.size() <= kMax ? std::string(s) : std::string(s.substr(0, kMax)) + "...";
}

// Paths link from the value up to the root, so the chain is collected first and then walked
// backwards. The key items, index 2 and the key name give "items[2].name".
std::string PathText(const Path* path) {
    if (!path) return "the top level";
    std::vector<const Path*> chain;
    for (const Path* p = path; p; p = p->parent) chain.push_back(p);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Path* p = *it;
        if (p->isIndex) {
            out += '[' + std::to_string(p->index) + ']';
        } else {
            if (!out.empty()) out += '.';
            out.append(p->key);
        }
    }
    return '"' + out + '"';
}

// Reads one JSON text (RFC 8259, nothing more: no comments, no trailing commas, strings of
// well-formed UTF-8, no byte after the value but spaces, a NUL byte included) straight into the
// document, enforcing the limits as it goes, in text order.
// It keeps nothing of its own, so a document that is reused makes no allocation once its lists
// have grown to the texts it reads. Objects and arrays are read by recursion bounded by the
// depth limit.
class JsonTextReader {
public:
    // Holds references to the limits and the document, and a view of the text; all three must
    // outlive the reader.
    JsonTextReader(std::string_view text, const JsonLimits& limits, Document& doc) : text_(text), limits_(limits), doc_(doc) {}

    // The deepest nesting and the longest array read: what limits the document meets.
    uint32_t deepest() const { return deepest_; }
    uint32_t longestArray() const { return longestArray_; }

    // Byte positions in messages count from the start of the text, a byte order mark included.
    void Read() {
        // A byte order mark before the text is read past, as readers of UTF-8 files do.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;
        SkipSpace();
        Value(0, kNone);
        SkipSpace();
        if (at_ < text_.size()) Unexpected("the end of the text");
    }

private:
    // Stands for "no parent", so it can never be a node's index.
    static constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

    [[noreturn]] void Fail(std::string_view kind, const std::string& detail) const {
        throw JsonException("JSON: " + std::string(kind) + " at byte " + std::to_string(at_) + ": " + detail);
    }
    // Names what stands at the current position, printable ASCII as a character and other bytes in
    // hex, so that raw bytes do not get into the message.
    [[noreturn]] void Unexpected(std::string_view expected) const {
        if (at_ >= text_.size()) Fail("syntax error", "unexpected end of input; expected " + std::string(expected));
        const auto c = static_cast<unsigned char>(text_[at_]);
        std::string shown;
        if (c >= 0x20 && c < 0x7F) {
            shown = std::string("'") + static_cast<char>(c) + "'";
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            shown = std::string("the byte 0x") + kHex[c >> 4] + kHex[c & 0xF];
        }
        Fail("syntax error", "unexpected " + shown + "; expected " + std::string(expected));
    }

    bool AtEnd() const { return at_ >= text_.size(); }
    char Peek() const { return text_[at_]; }

    void SkipSpace() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
            ++at_;
        }
    }

    // A new node under `parent` (kNone at the top), taking the key last read when the parent
    // is an object.
    uint32_t Add(Node::Kind kind, uint32_t parent) {
        Node node;
        node.kind = kind;
        if (parent != kNone) {
            // This reference is good until the push_back below, which may move the nodes; what is
            // needed from the parent is done before that.
            Node& p = doc_.nodes[parent];
            // Tested before counting: with a limit of 3, the fourth element finds count at 3 and
            // is refused. Members of objects have no such limit.
            if (p.kind == Node::Kind::Array && p.count >= limits_.maxArrayLength) {
                throw JsonException("JSON: an array holds more than " + std::to_string(limits_.maxArrayLength) + " elements");
            }
            ++p.count;
            if (p.kind == Node::Kind::Object) {
                // Works because a value's node is added before any nested key is read and
                // overwrites keyOffset_ and keyLength_.
                node.keyOffset = keyOffset_;
                node.keyLength = keyLength_;
            } else {
                longestArray_ = std::max(longestArray_, p.count);
            }
        }
        const auto index = static_cast<uint32_t>(doc_.nodes.size());
        // One past the node's subtree. That is final for a plain value, and Container sets it
        // again when its last child is in. In [1,[2]] the outer array is node 0 with end 4, the 1
        // has end 2, the inner array is node 2 with end 4 and the 2 has end 4, so nodes[i].end
        // leads to the next sibling.
        node.end = index + 1;
        doc_.nodes.push_back(node);
        return index;
    }

    void Value(uint32_t depth, uint32_t parent) {
        if (AtEnd()) Unexpected("a value");
        switch (Peek()) {
            case '{': return Container(Node::Kind::Object, depth, parent);
            case '[': return Container(Node::Kind::Array, depth, parent);
            case '"': {
                // Locals and not the key fields, which still hold the name of the member this
                // value belongs to.
                uint32_t offset = 0, length = 0;
                String(offset, length);
                const uint32_t i = Add(Node::Kind::String, parent);
                doc_.nodes[i].textOffset = offset;
                doc_.nodes[i].textLength = length;
                return;
            }
            case 't': Literal("true"); doc_.nodes[Add(Node::Kind::Bool, parent)].boolean = true; return;
            case 'f': Literal("false"); Add(Node::Kind::Bool, parent); return;
            case 'n': Literal("null"); Add(Node::Kind::Null, parent); return;
            // Anything else is tried as a number, which reports "expected a value" when it is
            // none. A comma before a closing bracket, as in [1,], ends up there too.
            default: return Number(parent);
        }
    }

    // Adds its own node before its children, so a parent always stands before its subtree in the
    // list. It is held by index, since adding children may move the nodes.
    void Container(Node::Kind kind, uint32_t depth, uint32_t parent) {
        // Depth counts the containers around this one. With a limit of 1, [1] passes at depth 0
        // and the inner array of [[1]] is refused at depth 1. Plain values do not count.
        if (depth >= limits_.maxDepth) {
            throw JsonException("JSON: objects and arrays nest deeper than " + std::to_string(limits_.maxDepth) + " levels");
        }
        deepest_ = std::max(deepest_, depth + 1);
        const bool isObject = kind == Node::Kind::Object;
        const char close = isObject ? '}' : ']';
        const uint32_t self = Add(kind, parent);
        ++at_;
        SkipSpace();
        // An empty container is recognised here alone. Inside the loop a member or element must
        // follow, which is what refuses a trailing comma.
        if (!AtEnd() && Peek() == close) {
            ++at_;
            doc_.nodes[self].end = static_cast<uint32_t>(doc_.nodes.size());
            return;
        }
        while (true) {
            if (isObject) {
                if (AtEnd() || Peek() != '"') Unexpected("a string, the name of an object's member");
                // A name that repeats is not refused: both members get nodes, in text order.
                String(keyOffset_, keyLength_);
                SkipSpace();
                if (AtEnd() || Peek() != ':') Unexpected("':'");
                ++at_;
                SkipSpace();
            }
            Value(depth + 1, self);
            SkipSpace();
            if (!AtEnd() && Peek() == ',') {
                ++at_;
                SkipSpace();
                continue;
            }
            if (!AtEnd() && Peek() == close) {
                ++at_;
                break;
            }
            Unexpected(isObject ? "',' or '}'" : "',' or ']'");
        }
        doc_.nodes[self].end = static_cast<uint32_t>(doc_.nodes.size());
    }

    // Compares just the word's own length, so truex gets past here and the x is refused by whoever
    // expects the next token.
    void Literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) Fail("syntax error", "invalid literal; expected " + std::string(word));
        at_ += word.size();
    }

    // Four hex digits of a \u escape.
    uint32_t Hex4() {
        // The position never passes the end of the text, so the subtraction cannot wrap.
        if (text_.size() - at_ < 4) Fail("invalid string", "'\\u' must be followed by 4 hex digits");
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text_[at_ + static_cast<size_t>(k)];
            uint32_t d = 0;
            if (c >= '0' && c <= '9') d = static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') d = static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') d = static_cast<uint32_t>(c - 'A' + 10);
            else Fail("invalid string", "'\\u' must be followed by 4 hex digits");
            v = v * 16 + d;
        }
        at_ += 4;
        return v;
    }


    // A string at the opening quote, unescaped onto the document's strings.
    void String(uint32_t& offset, uint32_t& length) {
        ++at_;
        std::string& out = doc_.strings;
        // The result is handed out as an offset and a length, not as a view, because the shared
        // string may move as it grows.
        const size_t start = out.size();
        size_t run = at_;  // start of the bytes that go over unchanged
        while (true) {
            if (AtEnd()) Fail("syntax error", "unexpected end of input; expected '\"'");
            const auto c = static_cast<unsigned char>(Peek());
            if (c == '"') {
                out.append(text_.substr(run, at_ - run));
                ++at_;
                break;
            }
            if (c < 0x20) Fail("invalid string", "a control character must be escaped");
            if (c >= 0x80) {
                const size_t n = Utf8Length(text_, at_);
                if (n == 0) Fail("invalid string", "ill-formed UTF-8 byte");
                // Well-formed sequences are stepped over whole and copied later with the rest of
                // the run.
                at_ += n;
                continue;
            }
            if (c != '\\') {
                ++at_;
                continue;
            }
            // Copies what came before the backslash; after the escape, run starts anew behind it.
            // For a\nb the parts added are a, the line feed and b.
            out.append(text_.substr(run, at_ - run));
            ++at_;
            if (AtEnd()) Fail("syntax error", "unexpected end of input; expected an escape");
            const char e = Peek();
            ++at_;
            switch (e) {
                case '"': out.push_back('"'); break;
                case '\\': out.push_back('\\'); break;
                case '/': out.push_back('/'); break;
                case 'b': out.push_back('\b'); break;
                case 'f': out.push_back('\f'); break;
                case 'n': out.push_back('\n'); break;
                case 'r': out.push_back('\r'); break;
                case 't': out.push_back('\t'); break;
                case 'u': {
                    uint32_t cp = Hex4();
                    // Surrogates count as a pair or not at all, since one alone has no UTF-8 form.
                    if (cp >= 0xDC00 && cp <= 0xDFFF) Fail("invalid string", "a low surrogate must follow a high one");
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        if (text_.substr(at_, 2) != "\\u") Fail("invalid string", "a high surrogate must be followed by a low one");
                        at_ += 2;
                        const uint32_t low = Hex4();
                        if (low < 0xDC00 || low > 0xDFFF) Fail("invalid string", "a high surrogate must be followed by a low one");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    Utf8::Append(out, cp);
                    break;
                }
                // Steps back so the message gives the position of the character after the
                // backslash.
                default: --at_; Fail("invalid string", "forbidden character after backslash");
            }
            run = at_;
        }
        offset = static_cast<uint32_t>(start);
        length = static_cast<uint32_t>(out.size() - start);
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?: an integer node when it has neither
    // fraction nor exponent and fits 64 bits (signed when negative), else a real number whose
    // digits are kept; one too large for a double is refused.
    void Number(uint32_t parent) {
        const size_t start = at_;
        const auto digit = [this] { return !AtEnd() && Peek() >= '0' && Peek() <= '9'; };
        const auto digits = [&] {
            if (!digit()) Unexpected("a digit");
            while (digit()) ++at_;
        };
        if (!AtEnd() && Peek() == '-') ++at_;
        if (!digit()) {
            if (at_ == start) Unexpected("a value");
            Unexpected("a digit");
        }
        // A leading zero stands alone: of 01 just the 0 is read, and the caller then refuses the
        // 1. Peek needs no end test, as digit() has just found a character.
        if (Peek() == '0') {
            ++at_;
        } else {
            digits();
        }
        bool real = false;
        if (!AtEnd() && Peek() == '.') {
            real = true;
            ++at_;
            digits();
        }
        if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
            real = true;
            ++at_;
            if (!AtEnd() && (Peek() == '+' || Peek() == '-')) ++at_;
            digits();
        }
        const std::string_view token = text_.substr(start, at_ - start);
        const char* first = token.data();
        const char* last = token.data() + token.size();
        // Negative whole numbers become Int nodes and the others UInt. 18446744073709551615 still
        // fits as UInt, while 18446744073709551616 fails from_chars and goes on to be a real
        // number.
        if (!real) {
            if (token.front() == '-') {
                int64_t v = 0;
                if (const auto r = std::from_chars(first, last, v); r.ec == std::errc() && r.ptr == last) {
                    doc_.nodes[Add(Node::Kind::Int, parent)].integer = v;
                    return;
                }
            } else {
                uint64_t v = 0;
                if (const auto r = std::from_chars(first, last, v); r.ec == std::errc() && r.ptr == last) {
                    doc_.nodes[Add(Node::Kind::UInt, parent)].unsignedInteger = v;
                    return;
                }
            }
        }
        // A whole number beyond 64 bits is a real one, as is any with a fraction or exponent.
        double v = 0;
        // The value itself is dropped; the parse is there to find numbers too large for a double.
        // One too close to zero, such as 1e-999, is out of range as well but gets its node.
        if (const auto r = std::from_chars(first, last, v); r.ec == std::errc::result_out_of_range && TooLarge(token)) {
            Fail("number overflow", "'" + Excerpt(token) + "' is too large for a number");
        }
        const uint32_t i = Add(Node::Kind::Float, parent);
        // Keeping the digits lets the field's own type decide later: a float is parsed straight
        // from them without rounding to a double first, and error messages can quote them.
        doc_.nodes[i].textOffset = static_cast<uint32_t>(doc_.strings.size());
        doc_.nodes[i].textLength = static_cast<uint32_t>(token.size());
        doc_.strings.append(token);
    }

    // Whether a number out of a double's range is so by its size rather than by being too
    // close to zero: its first significant digit stands at a positive power of ten.
    static bool TooLarge(std::string_view token) {
        size_t i = token.front() == '-' ? 1 : 0;
        int64_t place = 0;  // the power of ten of the first significant digit, plus one
        bool seen = false, afterPoint = false;
        // Finds place from the digits before the exponent: 123 gives 3, 1 gives 1 and 0.001 gives
        // -2. Zeros in front of the first significant digit matter just after the point.
        for (; i < token.size() && token[i] != 'e' && token[i] != 'E'; ++i) {
            const char c = token[i];
            if (c == '.') {
                afterPoint = true;
                continue;
            }
            if (!seen && c != '0') seen = true;
            if (seen && !afterPoint) ++place;
            if (!seen && afterPoint) --place;
        }
        // With no digit but zeros the number is zero, whatever its exponent.
        if (!seen) return false;
        int64_t exponent = 0;
        if (i < token.size()) {
            const char* first = token.data() + i + 1;
            // from_chars does not accept a plus sign, so it is stepped over.
            if (*first == '+') ++first;
            if (std::from_chars(first, token.data() + token.size(), exponent).ec != std::errc()) {
                // An exponent beyond 64 bits: its sign says which way.
                return token[i + 1] != '-';
            }
        }
        // Compared without the sum, which an exponent near 64 bits' end would overflow.
        return exponent > -place;
    }

    std::string_view text_;
    const JsonLimits& limits_;
    Document& doc_;
    size_t at_ = 0;
    // The name last read by Container, waiting for Add to put it on the member's node.
    uint32_t keyOffset_ = 0, keyLength_ = 0;
    uint32_t deepest_ = 0, longestArray_ = 0;
};

}  // namespace

// ---- writing ----

void Writer::String(std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    text.push_back('"');
    size_t run = 0;  // start of the bytes that go out unchanged
    size_t i = 0;
    const auto flush = [&](size_t upTo) { text.append(s.substr(run, upTo - run)); };
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0x80) {
            if (const size_t n = Utf8Length(s, i)) {
                i += n;
                continue;
            }
            flush(i);
            text.append("\xEF\xBF\xBD");  // U+FFFD for a byte that is not UTF-8
            // One byte is replaced at a time and reading goes on at the next, so a broken sequence
            // of two bad bytes gives two replacement characters.
            run = ++i;
            continue;
        }
        flush(i);
        switch (c) {
            case '"': text.append("\\\""); break;
            case '\\': text.append("\\\\"); break;
            case '\b': text.append("\\b"); break;
            case '\f': text.append("\\f"); break;
            case '\n': text.append("\\n"); break;
            case '\r': text.append("\\r"); break;
            case '\t': text.append("\\t"); break;
            default:
                text.append("\\u00");
                text.push_back(kHex[c >> 4]);
                text.push_back(kHex[c & 0xF]);
        }
        run = ++i;
    }
    flush(i);
    text.push_back('"');
}

void Writer::Int(int64_t v) {
    // Enough for the longest 64-bit values, which take 20 characters with the sign, so to_chars
    // cannot run out of room and its error is not looked at.
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    text.append(buffer, r.ptr);
}

void Writer::UInt(uint64_t v) {
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    text.append(buffer, r.ptr);
}

void Writer::Float(float v) { WriteReal(text, v); }
void Writer::Double(double v) { WriteReal(text, v); }

// Gives a member's name ready to go before its value: hp becomes "hp": with the quotes and the
// colon.
std::string QuotedName(std::string_view name) {
    Writer w;
    w.String(name);
    w.Char(':');
    // The move is needed because a member of a local object is not moved out on return by itself.
    return std::move(w.text);
}

// ---- reading ----

Document Document::Parse(std::string_view text, const JsonLimits& limits) {
    Document doc;
    ParseInto(text, limits, doc);
    return doc;
}

namespace {

// How deep and how long a text turned out to be, so that a later read with other limits can be
// judged without reading the text again.
struct ReadShape {
    uint32_t deepest = 0, longestArray = 0;
};

// Replaces what doc held. If the size test throws, doc is still untouched; if the reader throws,
// it holds the part read so far.
ReadShape ReadInto(std::string_view text, const JsonLimits& limits, Document& doc) {
    if (text.size() > limits.maxTextBytes) {
        throw JsonException("JSON: the text is " + std::to_string(text.size()) + " bytes, more than the limit of " +
                            std::to_string(limits.maxTextBytes));
    }
    doc.nodes.clear();
    doc.strings.clear();
    // The node count is an estimate, 104 for a text of 600 bytes, and may be outgrown.
    doc.nodes.reserve(text.size() / 6 + 4);
    doc.strings.reserve(text.size());
    JsonTextReader reader(text, limits, doc);
    reader.Read();
    return {reader.deepest(), reader.longestArray()};
}

// This thread's kept document and the text it holds (valid only after a read that succeeded).
struct KeptDocument {
    Document doc;
    std::string text;
    ReadShape shape;
    bool valid = false;
    // True while a KeptRead has the document out; a second read on the thread must then leave it
    // alone.
    bool inUse = false;
};
// One per thread, so no lock is needed, and a KeptRead must be destroyed on the thread that made
// it.
thread_local KeptDocument t_kept;

}  // namespace

void ParseInto(std::string_view text, const JsonLimits& limits, Document& doc) { ReadInto(text, limits, doc); }

KeptRead::KeptRead(std::string_view text, const JsonLimits& limits) {
    KeptDocument& kept = t_kept;
    // Reading into the kept document now would change it under the outer KeptRead. doc_ then
    // points into this very object, which is why copying is deleted.
    if (kept.inUse) {
        ParseInto(text, limits, own_);
        doc_ = &own_;
        return;
    }
    // The same text must also meet the limits given now. If its longest array has 50 elements and
    // the limit is 10, it is read anew, and that read throws just as a first one would.
    const bool reusable = kept.valid && kept.text == text && text.size() <= limits.maxTextBytes &&
                          kept.shape.deepest <= limits.maxDepth && kept.shape.longestArray <= limits.maxArrayLength;
    if (!reusable) {
        // Cleared first because ReadInto overwrites the document as it goes. If it throws, the
        // remains are not taken for the old text's document.
        kept.valid = false;
        kept.shape = ReadInto(text, limits, kept.doc);
        kept.text.assign(text);
        kept.valid = true;
    }
    // Set after the read: when a constructor throws, the destructor does not run, and the flag
    // would stay on for the rest of the thread's life.
    kept.inUse = true;
    holdsKept_ = true;
    doc_ = &kept.doc;
}

KeptRead::~KeptRead() {
    // A nested read that used its own document must not release the one its outer read still
    // holds.
    if (holdsKept_) t_kept.inUse = false;
}

// Always throws, so the checks below can end in it without returning a result.
void ThrowAt(const Path* path, const std::string& problem) {
    throw JsonException("JSON value at " + PathText(path) + ": " + problem);
}

void ThrowWrongKind(const Path* path, std::string_view expected, Node::Kind found) {
    ThrowAt(path, "expected " + std::string(expected) + ", found " + KindName(found));
}

void CheckInteger(const Document& doc, const Node& n, const Path* path, int64_t min, uint64_t max) {
    (void)doc;
    if (n.kind == Node::Kind::Int) {
        // An Int node can be zero as well as negative, since -0 is read as one. The sign is tested
        // before the cast, which would turn a negative number into a huge unsigned one.
        if (n.integer < min || (n.integer >= 0 && static_cast<uint64_t>(n.integer) > max))
            ThrowAt(path, std::to_string(n.integer) + " is out of the field's range");
        return;
    }
    if (n.kind == Node::Kind::UInt) {
        // Tested against max alone, so callers are expected to pass a min of zero or less.
        if (n.unsignedInteger > max) ThrowAt(path, std::to_string(n.unsignedInteger) + " is out of the field's range");
        return;
    }
    // Refuses any real number, even one with a whole value: 1.0 and 1e3 have Float nodes, as does
    // a whole number beyond 64 bits.
    if (n.kind == Node::Kind::Float) ThrowAt(path, "expected a whole number, found " + Excerpt(doc.Text(n)));
    ThrowWrongKind(path, "an integer", n.kind);
}

namespace {

// The non-finite values this utility writes as strings.
template <class F>
bool NonFinite(std::string_view s, F& out) {
    if (s == "NaN") out = std::numeric_limits<F>::quiet_NaN();
    else if (s == "Infinity") out = std::numeric_limits<F>::infinity();
    else if (s == "-Infinity") out = -std::numeric_limits<F>::infinity();
    else return false;
    return true;
}

template <class F>
bool ParseReal(std::string_view s, F& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text has to be used up, so digits followed by anything else fail.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Gives zero for kinds that are not numbers, without an error, and relies on CheckReal having
// refused them before.
template <class F>
F ReadReal(const Document& doc, const Node& n) {
    F v{};
    switch (n.kind) {
        case Node::Kind::Int: return static_cast<F>(n.integer);
        case Node::Kind::UInt: return static_cast<F>(n.unsignedInteger);
        case Node::Kind::Float: ParseReal(doc.Text(n), v); return v;
        case Node::Kind::String: NonFinite(doc.Text(n), v); return v;
        default: return v;
    }
}

}  // namespace

// Integers of any size pass, as they convert to the nearest value. Of strings, just the three
// names of non-finite values do.
void CheckReal(const Document& doc, const Node& n, const Path* path, bool isFloat) {
    if (n.kind == Node::Kind::Int || n.kind == Node::Kind::UInt) return;
    if (n.kind == Node::Kind::Float) {
        float f = 0;
        double d = 0;
        // Parsed as the field's own type: 1e39 is fine for a double but beyond a float, so it is
        // refused when isFloat is set.
        if (isFloat ? ParseReal(doc.Text(n), f) : ParseReal(doc.Text(n), d)) return;
        ThrowAt(path, Excerpt(doc.Text(n)) + " is out of the range of a " + (isFloat ? "float" : "double"));
    }
    if (n.kind == Node::Kind::String) {
        double d = 0;
        if (NonFinite(doc.Text(n), d)) return;
        ThrowAt(path, "expected a number, found the string \"" + Excerpt(doc.Text(n)) + "\"");
    }
    ThrowWrongKind(path, "a number", n.kind);
}

float ReadFloat(const Document& doc, const Node& n) { return ReadReal<float>(doc, n); }
double ReadDouble(const Document& doc, const Node& n) { return ReadReal<double>(doc, n); }

}  // namespace Engine::Json
