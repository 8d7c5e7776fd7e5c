/*
 * Holds any MessagePack item as an untyped value that remembers its exact kind, and converts it to
 * and from bytes. Reading picks the kind from the code byte and descends recursively into arrays
 * and maps, refusing excessive nesting and repeated map keys. Writing switches on the kind, so
 * integers go out at the width they are held in. The numeric accessors widen between kinds and
 * throw when the value does not fit, while equality, hashing and the debug text keep kinds apart.
 */
#include "serialization/MsgObject.h"

#include <cstdio>
#include <functional>
#include <limits>
#include <string_view>
#include <unordered_set>

namespace Ovani::MessagePack {

MsgObject::MsgObject() = default;
MsgObject::MsgObject(std::nullptr_t) {}
MsgObject::MsgObject(bool v) : value_(v) {}
MsgObject::MsgObject(int8_t v) : value_(v) {}
MsgObject::MsgObject(uint8_t v) : value_(v) {}
MsgObject::MsgObject(int16_t v) : value_(v) {}
MsgObject::MsgObject(uint16_t v) : value_(v) {}
MsgObject::MsgObject(int32_t v) : value_(v) {}
MsgObject::MsgObject(uint32_t v) : value_(v) {}
// Both long and long long are taken and stored as int64_t. On a given platform int64_t is just one
// of the two, and without both overloads a call with the other would be ambiguous.
MsgObject::MsgObject(long v) : value_(static_cast<int64_t>(v)) {}
MsgObject::MsgObject(unsigned long v) : value_(static_cast<uint64_t>(v)) {}
MsgObject::MsgObject(long long v) : value_(static_cast<int64_t>(v)) {}
MsgObject::MsgObject(unsigned long long v) : value_(static_cast<uint64_t>(v)) {}
MsgObject::MsgObject(char16_t v) : value_(v) {}
MsgObject::MsgObject(float v) : value_(v) {}
MsgObject::MsgObject(double v) : value_(v) {}
// Without this overload a string literal would become a bool, since pointer to bool is a standard
// conversion and beats the user-defined one to std::string. The pointer must not be null.
MsgObject::MsgObject(const char* v) : value_(std::string(v)) {}
MsgObject::MsgObject(std::string v) : value_(std::move(v)) {}
MsgObject::MsgObject(std::string_view v) : value_(std::string(v)) {}
MsgObject::MsgObject(ByteBuffer v) : value_(std::move(v)) {}
MsgObject::MsgObject(Timestamp v) : value_(v) {}
MsgObject::MsgObject(MsgArray v) : value_(std::move(v)) {}
MsgObject::MsgObject(MsgMap v) : value_(std::move(v)) {}
MsgObject::MsgObject(const MsgObject&) = default;
// Being noexcept lets a vector of these values move its elements when it grows instead of
// deep-copying whole subtrees.
MsgObject::MsgObject(MsgObject&&) noexcept = default;
MsgObject& MsgObject::operator=(const MsgObject&) = default;
MsgObject& MsgObject::operator=(MsgObject&&) noexcept = default;
MsgObject::~MsgObject() = default;

// Compares the kind first and then the content, so a uint8_t 5 and an int32_t 5 are not equal and
// count as two different map keys. A floating-point NaN is not equal even to itself.
bool operator==(const MsgObject& a, const MsgObject& b) { return a.value_ == b.value_; }

// The message includes the debug text of the whole value, so for a large array or map it can be
// long.
void MsgObject::ThrowKind() const {
    throw InvalidOperationError("untyped MessagePack value is of another kind: " + ToDebugString());
}

// Accepts each integer kind and the char kind, widening to 64 bits. Nil, booleans, floats, strings
// and the rest are not converted but end in ThrowKind.
int64_t MsgObject::AsInt64() const {
    switch (kind()) {
        case Kind::SByte: return std::get<int8_t>(value_);
        case Kind::Byte: return std::get<uint8_t>(value_);
        case Kind::Int16: return std::get<int16_t>(value_);
        case Kind::UInt16: return std::get<uint16_t>(value_);
        case Kind::Int32: return std::get<int32_t>(value_);
        case Kind::UInt32: return std::get<uint32_t>(value_);
        case Kind::Int64: return std::get<int64_t>(value_);
        case Kind::UInt64: {
            uint64_t v = std::get<uint64_t>(value_);
            // The upper half of the unsigned range has no int64_t counterpart: 9223372036854775807
            // passes, and one more throws.
            if (v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) throw OverflowError();
            return static_cast<int64_t>(v);
        }
        case Kind::Char: return std::get<char16_t>(value_);
        default: ThrowKind();
    }
}

uint64_t MsgObject::AsUInt64() const {
    // Handled before the signed path, because AsInt64 would reject values above the int64_t
    // maximum that are valid here.
    if (kind() == Kind::UInt64) return std::get<uint64_t>(value_);
    int64_t v = AsInt64();
    // A negative value is reported as an overflow instead of wrapping, so -1 does not turn into
    // 18446744073709551615.
    if (v < 0) throw OverflowError();
    return static_cast<uint64_t>(v);
}

double MsgObject::AsDouble() const {
    if (kind() == Kind::Single) return std::get<float>(value_);
    if (kind() == Kind::Double) return std::get<double>(value_);
    // Converted straight from unsigned for the same range reason as in AsUInt64. Integers beyond
    // 2^53 may be rounded to the nearest double.
    if (kind() == Kind::UInt64) return static_cast<double>(std::get<uint64_t>(value_));
    return static_cast<double>(AsInt64());
}

// Scans the entries in order and returns the first whose key is a string equal to `key`; keys of
// other kinds are skipped. A null result means either that the key is absent or that this value is
// not a map. The pointer refers into this object's own storage, so it must not be used after the
// map is changed or destroyed.
const MsgObject* MsgObject::Find(std::string_view key) const {
    const MsgMap* m = std::get_if<MsgMap>(&value_);
    if (!m) return nullptr;
    for (const MsgMapEntry& e : *m) {
        if (const std::string* s = e.key.TryGet<std::string>(); s && *s == key) return &e.value;
    }
    return nullptr;
}

// Numbers carry a prefix for their kind, so values that differ just in width can be told apart in
// a message: u8:5 against i32:5. Strings are quoted but not escaped, and binary shows its size
// alone.
std::string MsgObject::ToDebugString() const {
    char buf[64];
    switch (kind()) {
        case Kind::Nil: return "nil";
        case Kind::Boolean: return std::get<bool>(value_) ? "true" : "false";
        case Kind::SByte: return "i8:" + std::to_string(std::get<int8_t>(value_));
        case Kind::Byte: return "u8:" + std::to_string(std::get<uint8_t>(value_));
        case Kind::Int16: return "i16:" + std::to_string(std::get<int16_t>(value_));
        case Kind::UInt16: return "u16:" + std::to_string(std::get<uint16_t>(value_));
        case Kind::Int32: return "i32:" + std::to_string(std::get<int32_t>(value_));
        case Kind::UInt32: return "u32:" + std::to_string(std::get<uint32_t>(value_));
        case Kind::Int64: return "i64:" + std::to_string(std::get<int64_t>(value_));
        case Kind::UInt64: return "u64:" + std::to_string(std::get<uint64_t>(value_));
        case Kind::Char: return "char:" + std::to_string(static_cast<int>(std::get<char16_t>(value_)));
        // Nine significant digits are enough to tell any two floats apart, and seventeen do the
        // same for doubles below.
        case Kind::Single: std::snprintf(buf, sizeof buf, "f32:%.9g", static_cast<double>(std::get<float>(value_))); return buf;
        case Kind::Double: std::snprintf(buf, sizeof buf, "f64:%.17g", std::get<double>(value_)); return buf;
        case Kind::String: return "\"" + std::get<std::string>(value_) + "\"";
        case Kind::Binary: return "bin[" + std::to_string(std::get<ByteBuffer>(value_).size()) + "]";
        case Kind::Timestamp: {
            const Timestamp& t = std::get<Timestamp>(value_);
            return "ts:" + std::to_string(t.seconds) + "." + std::to_string(t.nanoseconds);
        }
        case Kind::Array: {
            std::string s = "[";
            const MsgArray& a = std::get<MsgArray>(value_);
            for (size_t i = 0; i < a.size(); ++i) s += (i ? "," : "") + a[i].ToDebugString();
            return s + "]";
        }
        case Kind::Map: {
            std::string s = "{";
            const MsgMap& m = std::get<MsgMap>(value_);
            for (size_t i = 0; i < m.size(); ++i) s += (i ? "," : "") + m[i].key.ToDebugString() + ":" + m[i].value.ToDebugString();
            return s + "}";
        }
    }
    return "?";
}

// Writes the value at `offset` and returns the number of bytes it took, which is how the container
// cases find where the next element starts. The fixed-width writers keep an integer's kind through
// a round trip: an int32_t 5 is written as int 32 and is read back as int32_t, not as a byte.
int MsgObject::Serialize(ByteBuffer& bytes, int offset, const MsgObject& v) {
    using B = MessagePackBinary;
    switch (v.kind()) {
        case Kind::Nil: return B::WriteNil(bytes, offset);
        case Kind::Boolean: return B::WriteBoolean(bytes, offset, std::get<bool>(v.value_));
        case Kind::SByte: return B::WriteInt8Fixed(bytes, offset, std::get<int8_t>(v.value_));
        case Kind::Byte: return B::WriteUInt8Fixed(bytes, offset, std::get<uint8_t>(v.value_));
        case Kind::Int16: return B::WriteInt16Fixed(bytes, offset, std::get<int16_t>(v.value_));
        case Kind::UInt16: return B::WriteUInt16Fixed(bytes, offset, std::get<uint16_t>(v.value_));
        case Kind::Int32: return B::WriteInt32Fixed(bytes, offset, std::get<int32_t>(v.value_));
        case Kind::UInt32: return B::WriteUInt32Fixed(bytes, offset, std::get<uint32_t>(v.value_));
        case Kind::Int64: return B::WriteInt64Fixed(bytes, offset, std::get<int64_t>(v.value_));
        case Kind::UInt64: return B::WriteUInt64Fixed(bytes, offset, std::get<uint64_t>(v.value_));
        // MessagePack has no character type, so the kind is lost here: u'A' goes out as the
        // integer 65 and reads back as a uint8_t.
        case Kind::Char: return B::WriteUInt64(bytes, offset, std::get<char16_t>(v.value_));
        case Kind::Single: return B::WriteSingle(bytes, offset, std::get<float>(v.value_));
        case Kind::Double: return B::WriteDouble(bytes, offset, std::get<double>(v.value_));
        case Kind::String: return B::WriteString(bytes, offset, std::get<std::string>(v.value_));
        case Kind::Binary: return B::WriteBytes(bytes, offset, std::get<ByteBuffer>(v.value_));
        case Kind::Timestamp: return B::WriteTimestamp(bytes, offset, std::get<Timestamp>(v.value_));
        case Kind::Array: {
            const MsgArray& a = std::get<MsgArray>(v.value_);
            // `pos` is an absolute position in the buffer, whereas the return value is relative to
            // `offset`.
            int pos = offset + B::WriteArrayHeader(bytes, offset, static_cast<uint32_t>(a.size()));
            for (const MsgObject& e : a) pos += Serialize(bytes, pos, e);
            return pos - offset;
        }
        case Kind::Map: {
            const MsgMap& m = std::get<MsgMap>(v.value_);
            int pos = offset + B::WriteMapHeader(bytes, offset, static_cast<uint32_t>(m.size()));
            for (const MsgMapEntry& e : m) {
                // Key and value alternate, in the order the entries are held, and the header
                // counts pairs rather than items.
                pos += Serialize(bytes, pos, e.key);
                pos += Serialize(bytes, pos, e.value);
            }
            return pos - offset;
        }
    }
    return 0;
}

namespace {

// A hash consistent with operator==: equal values have equal kinds and equal contents.
size_t KeyHash(const MsgObject& v) {
    using K = MsgObject::Kind;
    // Mixing in the kind makes equal contents of different kinds likely to hash apart, in line
    // with operator==, which treats them as different.
    size_t h = static_cast<size_t>(v.kind()) * 0x9e3779b97f4a7c15ull;
    switch (v.kind()) {
        case K::Nil: return h;
        case K::Boolean: return h ^ std::hash<bool>()(v.Get<bool>());
        case K::String: return h ^ std::hash<std::string_view>()(v.Get<std::string>());
        case K::Single: return h ^ std::hash<float>()(v.Get<float>());
        case K::Double: return h ^ std::hash<double>()(v.Get<double>());
        // Needs its own case because AsInt64, used for the other integers, throws above the
        // int64_t maximum.
        case K::UInt64: return h ^ std::hash<uint64_t>()(v.Get<uint64_t>());
        case K::Char: return h ^ std::hash<uint32_t>()(v.Get<char16_t>());
        case K::Binary: {
            const ByteBuffer& b = v.Get<ByteBuffer>();
            return h ^ std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
        }
        // Nanoseconds are left out, which is allowed: timestamps within the same second collide
        // and the equality test separates them. Arrays and maps likewise hash by their size alone.
        case K::Timestamp: return h ^ std::hash<int64_t>()(v.Get<Timestamp>().seconds);
        case K::Array: return h ^ v.AsArray().size();
        case K::Map: return h ^ v.AsMap().size();
        default: return h ^ std::hash<int64_t>()(v.AsInt64());  // the other integer kinds
    }
}

// Whether the key of entry `last` repeats the key of an earlier entry. Short maps compare
// directly; longer ones keep a hash set of entry indices, so a long map costs no more than
// linear time.
class RepeatedKeyCheck {
public:
    // The hash and equality objects keep a pointer to the map, so the map must outlive this check
    // and stay at the same address. Entries may still be appended, because the set stores indices,
    // which survive a reallocation of the entries.
    explicit RepeatedKeyCheck(const MsgMap& map) : map_(map), set_(0, Hash{&map}, Equal{&map}) {}
    // Must be called once for each entry, in order from index 0, after the entry has been
    // appended. A skipped index would never enter the set, and a later duplicate of it would go
    // unnoticed.
    bool Repeats(size_t last) {
        if (last < kLinear) {
            for (size_t i = 0; i < last; ++i) {
                if (map_[i].key == map_[last].key) return true;
            }
            return false;
        }
        // Entries 0 to 15 were compared directly and never stored, so they are put into the set
        // when entry 16 arrives, before it is tested against them.
        if (last == kLinear) {
            for (size_t i = 0; i < kLinear; ++i) set_.insert(i);
        }
        // The insert fails exactly when an earlier index has an equal key, so a failed insert
        // means a repeat.
        return !set_.insert(last).second;
    }

private:
    static constexpr size_t kLinear = 16;
    struct Hash {
        const MsgMap* map;
        size_t operator()(size_t i) const { return KeyHash((*map)[i].key); }
    };
    struct Equal {
        const MsgMap* map;
        bool operator()(size_t a, size_t b) const { return (*map)[a].key == (*map)[b].key; }
    };
    const MsgMap& map_;
    std::unordered_set<size_t, Hash, Equal> set_;
};

// Reads one item at `offset`, sets `readSize` to its full length with nested items included, and
// calls itself with `depth + 1` for each element, key and value.
MsgObject ReadObject(ByteView bytes, int offset, int& readSize, int depth) {
    namespace C = MessagePackCode;
    using B = MessagePackBinary;
    // Checked before any byte is read, so hostile or damaged nesting cannot exhaust the call
    // stack. An item inside 100 nested arrays has depth 100 and is read; one level further throws.
    if (depth > kMaxDepth) throw InvalidDataError("MessagePack data nests deeper than " + std::to_string(kMaxDepth) + " levels");
    uint8_t code = B::PeekCode(bytes, offset);
    switch (B::GetMessagePackType(bytes, offset)) {
        case MessagePackType::Integer:
            // The kind follows the encoding, not the size of the number: the single byte 05
            // becomes a uint8_t, while d2 00 00 00 05 becomes an int32_t.
            if (code <= C::MaxFixInt || code == C::UInt8) return MsgObject(B::ReadByte(bytes, offset, readSize));
            if (code >= C::MinNegativeFixInt || code == C::Int8) return MsgObject(B::ReadSByte(bytes, offset, readSize));
            if (code == C::Int16) return MsgObject(B::ReadInt16(bytes, offset, readSize));
            if (code == C::Int32) return MsgObject(B::ReadInt32(bytes, offset, readSize));
            if (code == C::Int64) return MsgObject(B::ReadInt64(bytes, offset, readSize));
            if (code == C::UInt16) return MsgObject(B::ReadUInt16(bytes, offset, readSize));
            if (code == C::UInt32) return MsgObject(B::ReadUInt32(bytes, offset, readSize));
            return MsgObject(B::ReadUInt64(bytes, offset, readSize));
        case MessagePackType::Nil: readSize = 1; return MsgObject();
        case MessagePackType::Boolean: return MsgObject(B::ReadBoolean(bytes, offset, readSize));
        case MessagePackType::Float:
            if (code == C::Float32) return MsgObject(B::ReadSingle(bytes, offset, readSize));
            return MsgObject(B::ReadDouble(bytes, offset, readSize));
        // The segment points into the input, so the text is copied and the result does not depend
        // on the input's lifetime.
        case MessagePackType::String: return MsgObject(std::string(B::ReadStringSegment(bytes, offset, readSize).view()));
        // ReadBytes gives no array just for nil, and nil has its own case above, so the optional
        // holds a value here.
        case MessagePackType::Binary: return MsgObject(*B::ReadBytes(bytes, offset, readSize));
        case MessagePackType::Extension: {
            int header = 0;
            ExtensionHeader h = B::ReadExtensionHeader(bytes, offset, header);
            // Timestamps are the one extension that has a kind here. ReadTimestamp then starts
            // again from `offset`, header included, so the header size read above is not added.
            if (h.typeCode != -1) throw InvalidOperationError("Invalid primitive bytes.");
            return MsgObject(B::ReadTimestamp(bytes, offset, readSize));
        }
        case MessagePackType::Array: {
            int header = 0;
            uint32_t n = B::ReadArrayHeader(bytes, offset, header);
            MsgArray a;
            a.reserve(InitialCapacity(n));
            int pos = offset + header;
            for (uint32_t i = 0; i < n; ++i) {
                int size = 0;
                a.push_back(ReadObject(bytes, pos, size, depth + 1));
                pos += size;
            }
            // For 92 01 02 the header takes one byte and each element one, so `readSize` is 3. An
            // empty array gives just the header size.
            readSize = pos - offset;
            return MsgObject(std::move(a));
        }
        case MessagePackType::Map: {
            int header = 0;
            uint32_t n = B::ReadMapHeader(bytes, offset, header);
            MsgMap m;
            m.reserve(InitialCapacity(n));
            // Declared after the map it refers to, and sees each entry as it is appended below.
            RepeatedKeyCheck repeated(m);
            int pos = offset + header;
            for (uint32_t i = 0; i < n; ++i) {
                int size = 0;
                MsgObject key = ReadObject(bytes, pos, size, depth + 1);
                pos += size;
                MsgObject value = ReadObject(bytes, pos, size, depth + 1);
                pos += size;
                // Appended before the check, because the check looks keys up by their index in the
                // map.
                m.push_back({std::move(key), std::move(value)});
                // A map is a dictionary: one entry per key. A repeated key is damaged data, as
                // for the typed dictionaries, not a second entry.
                if (repeated.Repeats(m.size() - 1)) {
                    throw InvalidDataError("An item with the same key has already been added. Key: " +
                                           m.back().key.ToDebugString());
                }
            }
            readSize = pos - offset;
            return MsgObject(std::move(m));
        }
        default: throw InvalidCodeError(code);
    }
}

}  // namespace

MsgObject MsgObject::Deserialize(ByteView bytes, int offset, int& readSize) { return ReadObject(bytes, offset, readSize, 0); }

}  // namespace Ovani::MessagePack
