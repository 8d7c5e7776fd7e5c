#pragma once
// The engine's JSON utility: a record to one line of JSON and back, over the record's member
// table (OVANI_RECORD, engine/core/Members.h), so one member list serves the MessagePack
// formatters and this text form alike.
//
//   std::string line = Engine::JsonUtility::ToJson(param);
//   auto param = Engine::JsonUtility::FromJson<BallCreateParam>(line);
//   Engine::JsonUtility::FromJsonOverwrite(line, existing);
//
// Writing: one line, no spaces. A record is an object with its fields in declaration order, the
// fields of its base records first (a base's own bases before it). Fields declared with Field or
// AutoProperty are written under the name given, private ones included; Property members (get
// and set operations) are not fields and are left out. Booleans are true/false; integers and
// enums are numbers; a float or double is the shortest text that reads back to the same value
// (a negative zero as "-0.0"; NaN and the infinities, which JSON cannot hold, as the strings
// "NaN", "Infinity", "-Infinity"); strings are escaped, with each byte that is not UTF-8
// replaced by U+FFFD. Vector2/3/4 are {"x","y"(,"z")(,"w")}, Quaternion {"x","y","z","w"}, Color
// and Color32 {"r","g","b","a"}, Vector2Int/3Int like the float vectors; std::vector is an
// array; nested records are objects by the same rules. The text is the same bytes on every
// client for the same values.
//
// Reading: the text comes from peers too (creation events), so it is bounded (JsonLimits: text
// size, nesting depth, array length) and checked whole before anything is written: malformed
// text, a value of the wrong type or out of its type's range throws JsonException naming the
// place ("positions[3].x") and leaves the target as it was. Keys the record does not declare are
// skipped with all they hold; declared fields the text lacks keep their values (FromJson: the
// type's defaults). A present array replaces the whole vector; a present object overwrites the
// nested record's fields it names. When a key is repeated the last one counts. A float field
// takes any number; an integer field takes only whole numbers in its type's range.
//
// A record may declare OnBeforeSerialize() (called before it is written; such a record is
// written through a non-const reference) and OnAfterDeserialize() (called once its fields are
// read), as DictionarySerializer does.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Members.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Engine {

// Text that is not JSON, does not fit the record, or exceeds the reading limits.
class JsonException : public FormatException {
public:
    explicit JsonException(const std::string& what) : FormatException(what) {}
};

struct JsonLimits {
    size_t maxTextBytes = size_t{1} << 20;
    uint32_t maxDepth = 32;          // objects and arrays inside each other, the outermost counted
    uint32_t maxArrayLength = 65536;  // elements of one array
};

namespace Json {

// ---- writing: the one-line text, appended to `text` ----
class Writer {
public:
    std::string text;
    void Char(char c) { text.push_back(c); }
    void Raw(std::string_view s) { text.append(s); }
    void Bool(bool v) { Raw(v ? std::string_view("true") : std::string_view("false")); }
    void String(std::string_view s);
    void Int(int64_t v);
    void UInt(uint64_t v);
    void Float(float v);
    void Double(double v);
};

// ---- reading: the parsed text, every value a node in document order ----
struct Node {
    enum class Kind : uint8_t { Null, Bool, Int, UInt, Float, String, Object, Array };
    Kind kind = Kind::Null;
    bool boolean = false;
    uint32_t end = 0;    // the node after this one and everything inside it
    uint32_t count = 0;  // members of an object, elements of an array
    uint32_t keyOffset = 0, keyLength = 0;    // an object member's name, in the document's strings
    uint32_t textOffset = 0, textLength = 0;  // a string, or a number's own digits
    int64_t integer = 0;
    uint64_t unsignedInteger = 0;
};

class Document {
public:
    // Throws JsonException for text that is not one JSON value or exceeds the limits.
    static Document Parse(std::string_view text, const JsonLimits& limits);

    std::vector<Node> nodes;
    std::string strings;

    std::string_view Key(const Node& n) const { return {strings.data() + n.keyOffset, n.keyLength}; }
    std::string_view Text(const Node& n) const { return {strings.data() + n.textOffset, n.textLength}; }
};

// Where a value sits, for error messages: member names and array indices from the top.
struct Path {
    const Path* parent = nullptr;
    std::string_view key;
    size_t index = 0;
    bool isIndex = false;
};

[[noreturn]] void ThrowAt(const Path* path, const std::string& problem);
[[noreturn]] void ThrowWrongKind(const Path* path, std::string_view expected, Node::Kind found);

// Number checks and conversions, shared by every field of that type.
void CheckInteger(const Document& doc, const Node& n, const Path* path, int64_t min, uint64_t max);
void CheckReal(const Document& doc, const Node& n, const Path* path, bool isFloat);
float ReadFloat(const Document& doc, const Node& n);
double ReadDouble(const Document& doc, const Node& n);

// The member table of a type written as an object: the record's own, or the engine's for the
// maths value types.
template <class T>
struct ValueMembers {};
template <class T>
    requires HasRecordMembers<T>
struct ValueMembers<T> {
    static auto Get() { return T::OvaniRecordMembers(); }
};
#define OVANI_JSON_VALUE_MEMBERS(Type, ...)                \
    template <>                                            \
    struct ValueMembers<Type> {                            \
        static auto Get() {                                \
            using namespace ::Engine::RecordDecl;          \
            return std::make_tuple(__VA_ARGS__);           \
        }                                                  \
    };
OVANI_JSON_VALUE_MEMBERS(Vector2, Field("x", &Vector2::x), Field("y", &Vector2::y))
OVANI_JSON_VALUE_MEMBERS(Vector3, Field("x", &Vector3::x), Field("y", &Vector3::y), Field("z", &Vector3::z))
OVANI_JSON_VALUE_MEMBERS(Vector4, Field("x", &Vector4::x), Field("y", &Vector4::y), Field("z", &Vector4::z),
                         Field("w", &Vector4::w))
OVANI_JSON_VALUE_MEMBERS(Quaternion, Field("x", &Quaternion::x), Field("y", &Quaternion::y),
                         Field("z", &Quaternion::z), Field("w", &Quaternion::w))
OVANI_JSON_VALUE_MEMBERS(Vector2Int, Field("x", &Vector2Int::x), Field("y", &Vector2Int::y))
OVANI_JSON_VALUE_MEMBERS(Vector3Int, Field("x", &Vector3Int::x), Field("y", &Vector3Int::y),
                         Field("z", &Vector3Int::z))
OVANI_JSON_VALUE_MEMBERS(Color, Field("r", &Color::r), Field("g", &Color::g), Field("b", &Color::b),
                         Field("a", &Color::a))
OVANI_JSON_VALUE_MEMBERS(Color32, Field("r", &Color32::r), Field("g", &Color32::g), Field("b", &Color32::b),
                         Field("a", &Color32::a))
#undef OVANI_JSON_VALUE_MEMBERS

template <class T>
concept ObjectValue = requires { ValueMembers<T>::Get(); };

template <class T>
concept BeforeSerializeHook = requires(T& t) { t.OnBeforeSerialize(); };
template <class T>
concept AfterDeserializeHook = requires(T& t) { t.OnAfterDeserialize(); };

template <class T>
struct ValueCodec {
    static_assert(sizeof(T) == 0, "the engine's JSON does not write this type");
};

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

// Whether writing T calls an OnBeforeSerialize somewhere inside it.
template <class T>
constexpr bool NeedsPrepare();

template <class Tuple, size_t... I>
constexpr bool AnyMemberNeedsPrepare(std::index_sequence<I...>) {
    return (false || ... || [] {
        using E = std::tuple_element_t<I, Tuple>;
        if constexpr (E::kIsBase) return NeedsPrepare<typename E::Class>();
        else if constexpr (E::kIsProperty) return false;
        else return NeedsPrepare<typename E::Type>();
    }());
}

template <class T>
constexpr bool NeedsPrepare() {
    if constexpr (IsVector<T>::value) {
        return NeedsPrepare<typename T::value_type>();
    } else if constexpr (ObjectValue<T>) {
        using Tuple = decltype(ValueMembers<T>::Get());
        return BeforeSerializeHook<T> ||
               AnyMemberNeedsPrepare<Tuple>(std::make_index_sequence<std::tuple_size_v<Tuple>>{});
    } else {
        return false;
    }
}

// Calls OnBeforeSerialize on T and on everything inside it, inner values first.
template <class T>
void Prepare(T& value);

// ---- scalars ----
template <>
struct ValueCodec<bool> {
    static void Write(Writer& w, bool v) { w.Bool(v); }
    static void Check(const Document& doc, uint32_t i, const Path* path) {
        if (doc.nodes[i].kind != Node::Kind::Bool) ThrowWrongKind(path, "true or false", doc.nodes[i].kind);
    }
    static void Apply(const Document& doc, uint32_t i, bool& v) { v = doc.nodes[i].boolean; }
};

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct ValueCodec<T> {
    static void Write(Writer& w, T v) {
        if constexpr (std::is_signed_v<T>) w.Int(static_cast<int64_t>(v));
        else w.UInt(static_cast<uint64_t>(v));
    }
    static void Check(const Document& doc, uint32_t i, const Path* path) {
        CheckInteger(doc, doc.nodes[i], path, static_cast<int64_t>(std::numeric_limits<T>::min()),
                     static_cast<uint64_t>(std::numeric_limits<T>::max()));
    }
    static void Apply(const Document& doc, uint32_t i, T& v) {
        const Node& n = doc.nodes[i];
        v = n.kind == Node::Kind::UInt ? static_cast<T>(n.unsignedInteger) : static_cast<T>(n.integer);
    }
};

template <class T>
    requires std::is_enum_v<T>
struct ValueCodec<T> {
    using U = std::underlying_type_t<T>;
    static void Write(Writer& w, T v) { ValueCodec<U>::Write(w, static_cast<U>(v)); }
    static void Check(const Document& doc, uint32_t i, const Path* path) { ValueCodec<U>::Check(doc, i, path); }
    static void Apply(const Document& doc, uint32_t i, T& v) {
        U u{};
        ValueCodec<U>::Apply(doc, i, u);
        v = static_cast<T>(u);
    }
};

template <>
struct ValueCodec<float> {
    static void Write(Writer& w, float v) { w.Float(v); }
    static void Check(const Document& doc, uint32_t i, const Path* path) { CheckReal(doc, doc.nodes[i], path, true); }
    static void Apply(const Document& doc, uint32_t i, float& v) { v = ReadFloat(doc, doc.nodes[i]); }
};

template <>
struct ValueCodec<double> {
    static void Write(Writer& w, double v) { w.Double(v); }
    static void Check(const Document& doc, uint32_t i, const Path* path) { CheckReal(doc, doc.nodes[i], path, false); }
    static void Apply(const Document& doc, uint32_t i, double& v) { v = ReadDouble(doc, doc.nodes[i]); }
};

template <>
struct ValueCodec<std::string> {
    static void Write(Writer& w, const std::string& v) { w.String(v); }
    static void Check(const Document& doc, uint32_t i, const Path* path) {
        if (doc.nodes[i].kind != Node::Kind::String) ThrowWrongKind(path, "a string", doc.nodes[i].kind);
    }
    static void Apply(const Document& doc, uint32_t i, std::string& v) { v.assign(doc.Text(doc.nodes[i])); }
};

// ---- lists ----
template <class E, class A>
struct ValueCodec<std::vector<E, A>> {
    static void Write(Writer& w, const std::vector<E, A>& v) {
        w.Char('[');
        for (size_t k = 0; k < v.size(); ++k) {
            if (k) w.Char(',');
            if constexpr (std::is_same_v<E, bool>) ValueCodec<bool>::Write(w, static_cast<bool>(v[k]));
            else ValueCodec<E>::Write(w, v[k]);
        }
        w.Char(']');
    }
    static void Check(const Document& doc, uint32_t i, const Path* path) {
        const Node& n = doc.nodes[i];
        if (n.kind != Node::Kind::Array) ThrowWrongKind(path, "an array", n.kind);
        size_t k = 0;
        for (uint32_t c = i + 1; c < n.end; c = doc.nodes[c].end, ++k) {
            const Path at{path, {}, k, true};
            ValueCodec<E>::Check(doc, c, &at);
        }
    }
    static void Apply(const Document& doc, uint32_t i, std::vector<E, A>& v) {
        const Node& n = doc.nodes[i];
        std::vector<E, A> made(n.count);
        size_t k = 0;
        for (uint32_t c = i + 1; c < n.end; c = doc.nodes[c].end, ++k) {
            if constexpr (std::is_same_v<E, bool>) {
                bool b = false;
                ValueCodec<bool>::Apply(doc, c, b);
                made[k] = b;
            } else {
                ValueCodec<E>::Apply(doc, c, made[k]);
            }
        }
        v = std::move(made);
    }
};

// ---- records and the maths value types: objects over a member table ----
template <class T>
class MemberOps {
public:
    virtual ~MemberOps() = default;
    std::string_view name;
    std::string quotedName;  // "name":
    virtual void Write(Writer& w, const T& owner) const = 0;
    virtual void Check(const Document& doc, uint32_t i, const Path* path) const = 0;
    virtual void Apply(const Document& doc, uint32_t i, T& owner) const = 0;
};

template <class T, class Member>
class FieldOps final : public MemberOps<T> {
    using M = typename Member::Type;

public:
    explicit FieldOps(Member m) : m_(m) {}
    void Write(Writer& w, const T& owner) const override { ValueCodec<M>::Write(w, m_.Get(owner)); }
    void Check(const Document& doc, uint32_t i, const Path* path) const override { ValueCodec<M>::Check(doc, i, path); }
    void Apply(const Document& doc, uint32_t i, T& owner) const override { ValueCodec<M>::Apply(doc, i, m_.Ref(owner)); }

private:
    Member m_;
};

std::string QuotedName(std::string_view name);

template <class T>
class MemberTable {
public:
    MemberTable() { Add<T>(); }
    const std::vector<std::unique_ptr<MemberOps<T>>>& ops() const { return ops_; }

    // The field named `key`; `hint` is where the previous key matched, since text written by
    // this utility holds the fields in table order.
    const MemberOps<T>* Find(std::string_view key, size_t& hint) const {
        const size_t n = ops_.size();
        if (hint < n && ops_[hint]->name == key) return ops_[hint++].get();
        for (size_t k = 0; k < n; ++k) {
            if (ops_[k]->name == key) {
                hint = k + 1;
                return ops_[k].get();
            }
        }
        return nullptr;
    }

private:
    template <class R>
    void Add() {
        auto members = ValueMembers<R>::Get();
        std::apply([&](const auto&... m) { (AddBase(m), ...); }, members);
        std::apply([&](const auto&... m) { (AddField(m), ...); }, members);
    }
    template <class E>
    void AddBase(const E&) {
        if constexpr (E::kIsBase) Add<typename E::Class>();
    }
    template <class E>
    void AddField(const E& m) {
        if constexpr (!E::kIsBase) {
            if constexpr (!E::kIsProperty) {
                auto op = std::make_unique<FieldOps<T, E>>(m);
                op->name = m.name;
                op->quotedName = QuotedName(m.name);
                ops_.push_back(std::move(op));
            }
        }
    }
    std::vector<std::unique_ptr<MemberOps<T>>> ops_;
};

template <class T>
const MemberTable<T>& TableOf() {
    static const MemberTable<T> table;
    return table;
}

template <class T>
    requires ObjectValue<T>
struct ValueCodec<T> {
    static void Write(Writer& w, const T& v) {
        w.Char('{');
        bool first = true;
        for (const auto& op : TableOf<T>().ops()) {
            if (!first) w.Char(',');
            first = false;
            w.Raw(op->quotedName);
            op->Write(w, v);
        }
        w.Char('}');
    }
    static void Check(const Document& doc, uint32_t i, const Path* path) {
        const Node& n = doc.nodes[i];
        if (n.kind != Node::Kind::Object) ThrowWrongKind(path, "an object", n.kind);
        const MemberTable<T>& table = TableOf<T>();
        size_t hint = 0;
        for (uint32_t c = i + 1; c < n.end; c = doc.nodes[c].end) {
            const std::string_view key = doc.Key(doc.nodes[c]);
            if (const MemberOps<T>* op = table.Find(key, hint)) {
                const Path at{path, key};
                op->Check(doc, c, &at);
            }
        }
    }
    static void Apply(const Document& doc, uint32_t i, T& v) {
        const Node& n = doc.nodes[i];
        const MemberTable<T>& table = TableOf<T>();
        size_t hint = 0;
        for (uint32_t c = i + 1; c < n.end; c = doc.nodes[c].end) {
            if (const MemberOps<T>* op = table.Find(doc.Key(doc.nodes[c]), hint)) op->Apply(doc, c, v);
        }
        if constexpr (AfterDeserializeHook<T>) v.OnAfterDeserialize();
    }
};

template <class T>
void Prepare(T& value) {
    if constexpr (!NeedsPrepare<T>()) {
        (void)value;
    } else if constexpr (IsVector<T>::value) {
        for (auto& e : value) Prepare(e);
    } else {
        auto members = ValueMembers<T>::Get();
        std::apply(
            [&](const auto&... m) {
                (
                    [&] {
                        using E = std::decay_t<decltype(m)>;
                        if constexpr (E::kIsBase) Prepare(static_cast<typename E::Class&>(value));
                        else if constexpr (!E::kIsProperty) Prepare(m.Ref(value));
                    }(),
                    ...);
            },
            members);
        if constexpr (BeforeSerializeHook<T>) value.OnBeforeSerialize();
    }
}

}  // namespace Json

namespace JsonUtility {

// One line of JSON for a record (or a vector, quaternion or colour).
template <class T>
    requires Json::ObjectValue<T>
std::string ToJson(const T& value) {
    static_assert(!Json::NeedsPrepare<T>(),
                  "a record with OnBeforeSerialize (or holding one) is written through a non-const reference");
    Json::Writer w;
    w.text.reserve(128);
    Json::ValueCodec<T>::Write(w, value);
    return std::move(w.text);
}

// The same, calling OnBeforeSerialize first where the record (or what it holds) declares it.
template <class T>
    requires(Json::ObjectValue<T> && Json::NeedsPrepare<T>())
std::string ToJson(T& value) {
    Json::Prepare(value);
    Json::Writer w;
    w.text.reserve(128);
    Json::ValueCodec<T>::Write(w, value);
    return std::move(w.text);
}

// Reads the text over `target`: the fields it names change, the others keep their values.
// Throws JsonException, leaving `target` as it was, when the text does not fit.
template <class T>
    requires Json::ObjectValue<T>
void FromJsonOverwrite(std::string_view text, T& target, const JsonLimits& limits = {}) {
    const Json::Document doc = Json::Document::Parse(text, limits);
    Json::ValueCodec<T>::Check(doc, 0, nullptr);
    Json::ValueCodec<T>::Apply(doc, 0, target);
}

// A new T read from the text; the fields it does not name keep T's defaults.
template <class T>
    requires Json::ObjectValue<T>
T FromJson(std::string_view text, const JsonLimits& limits = {}) {
    T value{};
    FromJsonOverwrite(text, value, limits);
    return value;
}

}  // namespace JsonUtility

}  // namespace Engine
