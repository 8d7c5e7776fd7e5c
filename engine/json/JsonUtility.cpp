#include "engine/json/JsonUtility.h"
#include "engine/json/JsonScratch.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

namespace Engine::Json {

namespace {

// The byte length of the UTF-8 sequence starting at s[i], or 0 when it is not a well-formed
// one (overlong forms, surrogates and code points above U+10FFFF are not).
size_t Utf8Length(std::string_view s, size_t i) {
    const auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = at(i);
    const size_t left = s.size() - i;
    const auto tail = [&](size_t k) { return (at(i + k) & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF) return left >= 2 && tail(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (left < 3 || !tail(1) || !tail(2)) return 0;
        const unsigned char c1 = at(i + 1);
        if (c == 0xE0 && c1 < 0xA0) return 0;  // overlong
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

// Builds the document from the parser's events, enforcing the limits as it goes.
class Builder {
public:
    using json = nlohmann::json;

    Builder(Document& doc, const JsonLimits& limits) : doc_(doc), limits_(limits) {}

    bool null() { return Add(Node::Kind::Null) != kFailed; }
    bool boolean(bool v) {
        const uint32_t i = Add(Node::Kind::Bool);
        if (i == kFailed) return false;
        doc_.nodes[i].boolean = v;
        return true;
    }
    bool number_integer(json::number_integer_t v) {
        const uint32_t i = Add(Node::Kind::Int);
        if (i == kFailed) return false;
        doc_.nodes[i].integer = v;
        return true;
    }
    bool number_unsigned(json::number_unsigned_t v) {
        const uint32_t i = Add(Node::Kind::UInt);
        if (i == kFailed) return false;
        doc_.nodes[i].unsignedInteger = v;
        return true;
    }
    // The digits are kept: a float field reads them itself, rounding once.
    bool number_float(json::number_float_t, const json::string_t& text) {
        const uint32_t i = Add(Node::Kind::Float);
        if (i == kFailed) return false;
        Store(text, doc_.nodes[i].textOffset, doc_.nodes[i].textLength);
        return true;
    }
    bool string(json::string_t& text) {
        const uint32_t i = Add(Node::Kind::String);
        if (i == kFailed) return false;
        Store(text, doc_.nodes[i].textOffset, doc_.nodes[i].textLength);
        return true;
    }
    bool binary(json::binary_t&) { return Fail("binary values are not JSON"); }
    bool start_object(std::size_t) { return Open(Node::Kind::Object); }
    bool key(json::string_t& name) {
        Store(name, keyOffset_, keyLength_);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Node::Kind::Array); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at ...": the bracketed code says nothing more.
        if (const size_t close = what.find("] "); what.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
            what.erase(0, close + 2);
        error_ = "JSON: " + what + " (byte " + std::to_string(position) + ")";
        return false;
    }

    const std::string& error() const { return error_; }

private:
    static constexpr uint32_t kFailed = std::numeric_limits<uint32_t>::max();

    bool Fail(std::string message) {
        error_ = "JSON: " + std::move(message);
        return false;
    }

    void Store(const std::string& text, uint32_t& offset, uint32_t& length) {
        offset = static_cast<uint32_t>(doc_.strings.size());
        length = static_cast<uint32_t>(text.size());
        doc_.strings.append(text);
    }

    uint32_t Add(Node::Kind kind) {
        Node node;
        node.kind = kind;
        if (!open_.empty()) {
            const uint32_t parent = open_.back();
            Node& p = doc_.nodes[parent];
            if (p.kind == Node::Kind::Array && p.count >= limits_.maxArrayLength) {
                Fail("an array holds more than " + std::to_string(limits_.maxArrayLength) + " elements");
                return kFailed;
            }
            ++p.count;
            if (p.kind == Node::Kind::Object) {
                node.keyOffset = keyOffset_;
                node.keyLength = keyLength_;
            }
        }
        const auto index = static_cast<uint32_t>(doc_.nodes.size());
        node.end = index + 1;
        doc_.nodes.push_back(node);
        return index;
    }

    bool Open(Node::Kind kind) {
        if (open_.size() >= limits_.maxDepth)
            return Fail("objects and arrays nest deeper than " + std::to_string(limits_.maxDepth) + " levels");
        const uint32_t i = Add(kind);
        if (i == kFailed) return false;
        open_.push_back(i);
        return true;
    }

    bool Close() {
        const uint32_t i = open_.back();
        open_.pop_back();
        doc_.nodes[i].end = static_cast<uint32_t>(doc_.nodes.size());
        return true;
    }

    Document& doc_;
    const JsonLimits& limits_;
    std::vector<uint32_t> open_;
    uint32_t keyOffset_ = 0, keyLength_ = 0;
    std::string error_;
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

std::string QuotedName(std::string_view name) {
    Writer w;
    w.String(name);
    w.Char(':');
    return std::move(w.text);
}

// ---- reading ----

Document Document::Parse(std::string_view text, const JsonLimits& limits) {
    Document doc;
    ParseInto(text, limits, doc);
    return doc;
}

void ParseInto(std::string_view text, const JsonLimits& limits, Document& doc) {
    if (text.size() > limits.maxTextBytes) {
        throw JsonException("JSON: the text is " + std::to_string(text.size()) + " bytes, more than the limit of " +
                            std::to_string(limits.maxTextBytes));
    }
    doc.nodes.clear();
    doc.strings.clear();
    doc.nodes.reserve(text.size() / 6 + 4);
    doc.strings.reserve(text.size());
    Builder builder(doc, limits);
    const bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    if (!ok) throw JsonException(builder.error().empty() ? std::string("JSON: the text does not parse") : builder.error());
}

void ThrowAt(const Path* path, const std::string& problem) {
    throw JsonException("JSON value at " + PathText(path) + ": " + problem);
}

void ThrowWrongKind(const Path* path, std::string_view expected, Node::Kind found) {
    ThrowAt(path, "expected " + std::string(expected) + ", found " + KindName(found));
}

void CheckInteger(const Document& doc, const Node& n, const Path* path, int64_t min, uint64_t max) {
    (void)doc;
    if (n.kind == Node::Kind::Int) {
        if (n.integer < min || (n.integer >= 0 && static_cast<uint64_t>(n.integer) > max))
            ThrowAt(path, std::to_string(n.integer) + " is out of the field's range");
        return;
    }
    if (n.kind == Node::Kind::UInt) {
        if (n.unsignedInteger > max) ThrowAt(path, std::to_string(n.unsignedInteger) + " is out of the field's range");
        return;
    }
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
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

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

void CheckReal(const Document& doc, const Node& n, const Path* path, bool isFloat) {
    if (n.kind == Node::Kind::Int || n.kind == Node::Kind::UInt) return;
    if (n.kind == Node::Kind::Float) {
        float f = 0;
        double d = 0;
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
