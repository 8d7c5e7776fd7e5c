#pragma once
// The serializer package's standard formatters: primitives, strings, byte arrays, nullable
// values, the untyped value, dates as the timestamp extension, durations as tick counts,
// engine value types as fixarrays of float 32, and the plain collection forms. The game's own
// formatters (formatters/) build on them; the resolvers of StandardResolvers.h hand them out.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Guid.h"
#include "engine/text/DateTime.h"
#include "serialization/Collections.h"
#include "serialization/EngineValueTraits.h"
#include "serialization/Formatter.h"
#include "serialization/MsgObject.h"
#include "serialization/ReadDepthGuard.h"

namespace Ovani::MessagePack {

// --- integers, floats, booleans, characters ---

template <class T>
class PrimitiveFormatter final : public IMessagePackFormatter<T> {
public:
    int Serialize(ByteBuffer& bytes, int offset, const T& value, const IFormatterResolver&) const override {
        using B = MessagePackBinary;
        if constexpr (std::is_same_v<T, bool>) return B::WriteBoolean(bytes, offset, value);
        else if constexpr (std::is_same_v<T, float>) return B::WriteSingle(bytes, offset, value);
        else if constexpr (std::is_same_v<T, double>) return B::WriteDouble(bytes, offset, value);
        else if constexpr (std::is_same_v<T, char16_t>) return B::WriteUInt64(bytes, offset, static_cast<uint16_t>(value));
        else if constexpr (std::is_signed_v<T>) return B::WriteInt64(bytes, offset, static_cast<int64_t>(value));
        else return B::WriteUInt64(bytes, offset, static_cast<uint64_t>(value));
    }
    T Deserialize(ByteView bytes, int offset, const IFormatterResolver&, int& readSize) const override {
        using B = MessagePackBinary;
        if constexpr (std::is_same_v<T, bool>) return B::ReadBoolean(bytes, offset, readSize);
        else if constexpr (std::is_same_v<T, float>) return B::ReadSingle(bytes, offset, readSize);
        else if constexpr (std::is_same_v<T, double>) return B::ReadDouble(bytes, offset, readSize);
        else if constexpr (std::is_same_v<T, char16_t>) return B::ReadChar(bytes, offset, readSize);
        else if constexpr (std::is_same_v<T, int8_t>) return B::ReadSByte(bytes, offset, readSize);
        else if constexpr (std::is_same_v<T, uint8_t>) return B::ReadByte(bytes, offset, readSize);
        else if constexpr (std::is_same_v<T, int16_t>) return B::ReadInt16(bytes, offset, readSize);
        else if constexpr (std::is_same_v<T, uint16_t>) return B::ReadUInt16(bytes, offset, readSize);
        else if constexpr (std::is_signed_v<T> && sizeof(T) == 4) return B::ReadInt32(bytes, offset, readSize);
        else if constexpr (sizeof(T) == 4) return B::ReadUInt32(bytes, offset, readSize);
        else if constexpr (std::is_signed_v<T>) return static_cast<T>(B::ReadInt64(bytes, offset, readSize));
        else return static_cast<T>(B::ReadUInt64(bytes, offset, readSize));
    }
};

template <class T>
inline constexpr bool IsPrimitiveV = std::is_arithmetic_v<T> && !std::is_same_v<T, char> && !std::is_same_v<T, long double>;

// --- strings and byte arrays ---

// A string that is never absent: nil reads as the empty string.
class StringFormatter final : public IMessagePackFormatter<std::string> {
public:
    int Serialize(ByteBuffer& bytes, int offset, const std::string& value, const IFormatterResolver&) const override {
        return MessagePackBinary::WriteString(bytes, offset, value);
    }
    std::string Deserialize(ByteView bytes, int offset, const IFormatterResolver&, int& readSize) const override {
        auto s = MessagePackBinary::ReadString(bytes, offset, readSize);
        return s ? std::move(*s) : std::string();
    }
};

// The package's byte array: bin 8/16/32.
class ByteArrayFormatter final : public IMessagePackFormatter<std::vector<uint8_t>> {
public:
    int Serialize(ByteBuffer& bytes, int offset, const std::vector<uint8_t>& value, const IFormatterResolver&) const override {
        return MessagePackBinary::WriteBytes(bytes, offset, value);
    }
    std::vector<uint8_t> Deserialize(ByteView bytes, int offset, const IFormatterResolver&, int& readSize) const override {
        auto b = MessagePackBinary::ReadBytes(bytes, offset, readSize);
        return b ? std::move(*b) : std::vector<uint8_t>();
    }
};

// --- absent values ---

// A value that may be absent: nil, or the value through the resolver's formatter of T.
template <class T>
class NullableFormatter final : public IMessagePackFormatter<std::optional<T>> {
public:
    int Serialize(ByteBuffer& bytes, int offset, const std::optional<T>& value, const IFormatterResolver& r) const override {
        if (!value) return MessagePackBinary::WriteNil(bytes, offset);
        return r.GetFormatterWithVerify<T>().Serialize(bytes, offset, *value, r);
    }
    std::optional<T> Deserialize(ByteView bytes, int offset, const IFormatterResolver& r, int& readSize) const override {
        if (MessagePackBinary::IsNil(bytes, offset)) {
            readSize = 1;
            return std::nullopt;
        }
        ReadDepthGuard guard;
        return r.GetFormatterWithVerify<T>().Deserialize(bytes, offset, r, readSize);
    }
};

// A shared record that may be absent (for records that refer to each other).
template <class T>
class SharedFormatter final : public IMessagePackFormatter<std::shared_ptr<T>> {
public:
    int Serialize(ByteBuffer& bytes, int offset, const std::shared_ptr<T>& value, const IFormatterResolver& r) const override {
        if (!value) return MessagePackBinary::WriteNil(bytes, offset);
        return r.GetFormatterWithVerify<T>().Serialize(bytes, offset, *value, r);
    }
    std::shared_ptr<T> Deserialize(ByteView bytes, int offset, const IFormatterResolver& r, int& readSize) const override {
        if (MessagePackBinary::IsNil(bytes, offset)) {
            readSize = 1;
            return nullptr;
        }
        ReadDepthGuard guard;
        return std::make_shared<T>(r.GetFormatterWithVerify<T>().Deserialize(bytes, offset, r, readSize));
    }
};

// --- the untyped value ---

class UntypedObjectFormatter final : public IMessagePackFormatter<MsgObject> {
public:
    int Serialize(ByteBuffer& bytes, int offset, const MsgObject& value, const IFormatterResolver&) const override {
        return MsgObject::Serialize(bytes, offset, value);
    }
    MsgObject Deserialize(ByteView bytes, int offset, const IFormatterResolver&, int& readSize) const override {
        return MsgObject::Deserialize(bytes, offset, readSize);
    }
};

// --- dates and durations ---

// A date as the timestamp extension, taken to universal time (local and unspecified dates count
// as local time); read back in universal time.
Timestamp ToTimestamp(const Engine::DateTime& value);
// Throws InvalidDataError for a moment outside the date's range.
Engine::DateTime FromTimestamp(const Timestamp& value);

class StandardDateTimeFormatter final : public IMessagePackFormatter<Engine::DateTime> {
public:
    int Serialize(ByteBuffer& bytes, int offset, const Engine::DateTime& value, const IFormatterResolver&) const override;
    Engine::DateTime Deserialize(ByteView bytes, int offset, const IFormatterResolver&, int& readSize) const override;
};

// A duration as its tick count in the smallest integer form.
class StandardTimeSpanFormatter final : public IMessagePackFormatter<Engine::TimeSpan> {
public:
    int Serialize(ByteBuffer& bytes, int offset, const Engine::TimeSpan& value, const IFormatterResolver&) const override {
        return MessagePackBinary::WriteInt64(bytes, offset, value.Ticks());
    }
    Engine::TimeSpan Deserialize(ByteView bytes, int offset, const IFormatterResolver&, int& readSize) const override {
        return Engine::TimeSpan(MessagePackBinary::ReadInt64(bytes, offset, readSize));
    }
};

// A globally unique identifier as its 36-character text.
class GuidFormatter final : public IMessagePackFormatter<Engine::Guid> {
public:
    int Serialize(ByteBuffer& bytes, int offset, const Engine::Guid& value, const IFormatterResolver&) const override {
        return MessagePackBinary::WriteString(bytes, offset, value.ToString());
    }
    Engine::Guid Deserialize(ByteView bytes, int offset, const IFormatterResolver&, int& readSize) const override;
};

// --- engine value types ---

template <EngineValueType T>
class EngineValueFormatter final : public IMessagePackFormatter<T> {
public:
    using Traits = EngineValueTraits<T>;
    int Serialize(ByteBuffer& bytes, int offset, const T& value, const IFormatterResolver&) const override {
        int pos = offset + MessagePackBinary::WriteArrayHeader(bytes, offset, Traits::Count);
        for (float f : Traits::Get(value)) pos += MessagePackBinary::WriteSingle(bytes, pos, f);
        return pos - offset;
    }
    T Deserialize(ByteView bytes, int offset, const IFormatterResolver&, int& readSize) const override {
        int pos = offset;
        int size = 0;
        uint32_t n = MessagePackBinary::ReadArrayHeader(bytes, pos, size);
        if (n != Traits::Count) {
            throw InvalidDataError("engine value of " + std::to_string(Traits::Count) + " components stored with " +
                                   std::to_string(n));
        }
        pos += size;
        std::array<float, Traits::Count> c{};
        for (float& f : c) {
            f = MessagePackBinary::ReadSingle(bytes, pos, size);
            pos += size;
        }
        readSize = pos - offset;
        return Traits::Make(c);
    }
};

// --- enums: the package's form, the underlying value in the smallest integer form ---

template <class T>
class StandardEnumFormatter final : public IMessagePackFormatter<T> {
public:
    using U = std::underlying_type_t<T>;
    int Serialize(ByteBuffer& bytes, int offset, const T& value, const IFormatterResolver& r) const override {
        return PrimitiveFormatter<U>().Serialize(bytes, offset, static_cast<U>(value), r);
    }
    T Deserialize(ByteView bytes, int offset, const IFormatterResolver& r, int& readSize) const override {
        return static_cast<T>(PrimitiveFormatter<U>().Deserialize(bytes, offset, r, readSize));
    }
};

// --- plain collections ---

// Reads an array header and its elements; nil is an empty array.
template <class E, class Container>
Container ReadPlainSequence(ByteView bytes, int offset, const IFormatterResolver& r, int& readSize) {
    if (MessagePackBinary::IsNil(bytes, offset)) {
        readSize = 1;
        return Container();
    }
    int size = 0;
    uint32_t n = MessagePackBinary::ReadArrayHeader(bytes, offset, size);
    int pos = offset + size;
    const IMessagePackFormatter<E>& f = r.GetFormatterWithVerify<E>();
    Container out;
    out.reserve(InitialCapacity(n));
    for (uint32_t i = 0; i < n; ++i) {
        out.push_back(f.Deserialize(bytes, pos, r, size));
        pos += size;
    }
    readSize = pos - offset;
    return out;
}

template <class E, class Container>
int WritePlainSequence(ByteBuffer& bytes, int offset, const Container& value, const IFormatterResolver& r) {
    const IMessagePackFormatter<E>& f = r.GetFormatterWithVerify<E>();
    int pos = offset + MessagePackBinary::WriteArrayHeader(bytes, offset, static_cast<uint32_t>(value.size()));
    for (const E& e : value) pos += f.Serialize(bytes, pos, e, r);
    return pos - offset;
}

template <class E>
class StandardArrayFormatter final : public IMessagePackFormatter<std::vector<E>> {
public:
    int Serialize(ByteBuffer& bytes, int offset, const std::vector<E>& value, const IFormatterResolver& r) const override {
        return WritePlainSequence<E>(bytes, offset, value, r);
    }
    std::vector<E> Deserialize(ByteView bytes, int offset, const IFormatterResolver& r, int& readSize) const override {
        return ReadPlainSequence<E, std::vector<E>>(bytes, offset, r, readSize);
    }
};

template <class E>
class StandardListFormatter final : public IMessagePackFormatter<List<E>> {
public:
    int Serialize(ByteBuffer& bytes, int offset, const List<E>& value, const IFormatterResolver& r) const override {
        return WritePlainSequence<E>(bytes, offset, value, r);
    }
    List<E> Deserialize(ByteView bytes, int offset, const IFormatterResolver& r, int& readSize) const override {
        return ReadPlainSequence<E, List<E>>(bytes, offset, r, readSize);
    }
};

template <class Map>
int WritePlainMap(ByteBuffer& bytes, int offset, const Map& value, const IFormatterResolver& r) {
    using K = typename Map::key_type;
    using V = typename Map::mapped_type;
    const IMessagePackFormatter<K>& kf = r.GetFormatterWithVerify<K>();
    const IMessagePackFormatter<V>& vf = r.GetFormatterWithVerify<V>();
    int pos = offset + MessagePackBinary::WriteMapHeader(bytes, offset, static_cast<uint32_t>(value.size()));
    for (const auto& [k, v] : value) {
        pos += kf.Serialize(bytes, pos, k, r);
        pos += vf.Serialize(bytes, pos, v, r);
    }
    return pos - offset;
}

// Whether a nil item could stand for a key of type K: keys that are strings, records or
// nullables could be read from nil (a string as the empty one), numbers and enums never.
template <class K>
inline constexpr bool NilCouldBeKeyV = !std::is_arithmetic_v<K> && !std::is_enum_v<K>;

// A dictionary refuses a nil key rather than file its entry under whatever nil reads as.
template <class K>
void RefuseNilKey(ByteView bytes, int offset) {
    if constexpr (NilCouldBeKeyV<K>) {
        if (MessagePackBinary::IsNil(bytes, offset)) throw ArgumentNullError("key");
    }
}

// Reads a map header and its pairs; nil is an empty map. A nil key fails; a repeated key fails
// when `rejectDuplicates` is set and keeps the last value otherwise.
template <class Map>
Map ReadPlainMap(ByteView bytes, int offset, const IFormatterResolver& r, int& readSize, bool rejectDuplicates) {
    using K = typename Map::key_type;
    using V = typename Map::mapped_type;
    if (MessagePackBinary::IsNil(bytes, offset)) {
        readSize = 1;
        return Map();
    }
    int size = 0;
    uint32_t n = MessagePackBinary::ReadMapHeader(bytes, offset, size);
    int pos = offset + size;
    const IMessagePackFormatter<K>& kf = r.GetFormatterWithVerify<K>();
    const IMessagePackFormatter<V>& vf = r.GetFormatterWithVerify<V>();
    Map out;
    out.reserve(InitialCapacity(n));
    for (uint32_t i = 0; i < n; ++i) {
        RefuseNilKey<K>(bytes, pos);
        K k = kf.Deserialize(bytes, pos, r, size);
        pos += size;
        V v = vf.Deserialize(bytes, pos, r, size);
        pos += size;
        if (rejectDuplicates) {
            if (!out.emplace(std::move(k), std::move(v)).second) {
                throw InvalidDataError("An item with the same key has already been added.");
            }
        } else {
            out.insert_or_assign(std::move(k), std::move(v));
        }
    }
    readSize = pos - offset;
    return out;
}

template <class K, class V>
class StandardDictionaryFormatter final : public IMessagePackFormatter<Dictionary<K, V>> {
public:
    int Serialize(ByteBuffer& bytes, int offset, const Dictionary<K, V>& value, const IFormatterResolver& r) const override {
        return WritePlainMap(bytes, offset, value, r);
    }
    Dictionary<K, V> Deserialize(ByteView bytes, int offset, const IFormatterResolver& r, int& readSize) const override {
        return ReadPlainMap<Dictionary<K, V>>(bytes, offset, r, readSize, true);
    }
};

}  // namespace Ovani::MessagePack
