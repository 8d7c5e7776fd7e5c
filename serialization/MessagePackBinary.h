#pragma once
// The MessagePack item primitives: write one item at an offset of a growable buffer, or read
// one item at an offset of an input. Every read checks the input's bounds and every count
// read from it before anything is allocated, and throws a MessagePackError on bad input.
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "serialization/MessagePackError.h"

namespace Ovani::MessagePack {

using ByteBuffer = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

enum class MessagePackType { Unknown, Integer, Nil, Boolean, Float, String, Binary, Array, Map, Extension };

namespace MessagePackCode {
inline constexpr uint8_t MinFixInt = 0x00, MaxFixInt = 0x7f;
inline constexpr uint8_t MinFixMap = 0x80, MaxFixMap = 0x8f;
inline constexpr uint8_t MinFixArray = 0x90, MaxFixArray = 0x9f;
inline constexpr uint8_t MinFixStr = 0xa0, MaxFixStr = 0xbf;
inline constexpr uint8_t Nil = 0xc0, NeverUsed = 0xc1, False = 0xc2, True = 0xc3;
inline constexpr uint8_t Bin8 = 0xc4, Bin16 = 0xc5, Bin32 = 0xc6;
inline constexpr uint8_t Ext8 = 0xc7, Ext16 = 0xc8, Ext32 = 0xc9;
inline constexpr uint8_t Float32 = 0xca, Float64 = 0xcb;
inline constexpr uint8_t UInt8 = 0xcc, UInt16 = 0xcd, UInt32 = 0xce, UInt64 = 0xcf;
inline constexpr uint8_t Int8 = 0xd0, Int16 = 0xd1, Int32 = 0xd2, Int64 = 0xd3;
inline constexpr uint8_t FixExt1 = 0xd4, FixExt2 = 0xd5, FixExt4 = 0xd6, FixExt8 = 0xd7, FixExt16 = 0xd8;
inline constexpr uint8_t Str8 = 0xd9, Str16 = 0xda, Str32 = 0xdb;
inline constexpr uint8_t Array16 = 0xdc, Array32 = 0xdd, Map16 = 0xde, Map32 = 0xdf;
inline constexpr uint8_t MinNegativeFixInt = 0xe0, MaxNegativeFixInt = 0xff;
}  // namespace MessagePackCode

// The timestamp extension (type -1), as seconds since 1970-01-01T00:00:00Z and nanoseconds.
struct Timestamp {
    int64_t seconds = 0;
    uint32_t nanoseconds = 0;
    friend bool operator==(const Timestamp&, const Timestamp&) = default;
};

struct ExtensionHeader {
    int8_t typeCode = 0;
    uint32_t length = 0;
};

// A view of raw bytes inside an input: start offset and count.
struct ByteSegment {
    const uint8_t* data = nullptr;
    int count = 0;
    std::string_view view() const { return {reinterpret_cast<const char*>(data), static_cast<size_t>(count)}; }
};

// How many elements to reserve ahead for a count read from the input. The count is already
// checked against the bytes that remain, but one byte of input can stand for a large element, so
// the reservation stops at a modest size and longer containers grow as they are filled.
inline size_t InitialCapacity(uint64_t count) { return count < 1024 ? static_cast<size_t>(count) : 1024; }

// Item encoders that write at a pointer the caller has made room at (see MsgPackWriter::Reserve)
// and return the end of what they wrote. They choose the same forms as MessagePackBinary.
namespace Encode {

inline constexpr size_t kMaxScalar = 9;  // the longest integer or float item
inline constexpr size_t kMaxHeader = 5;  // the longest string, bin, array or map header

inline uint8_t* BE16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
    return p + 2;
}
inline uint8_t* BE32(uint8_t* p, uint32_t v) {
    v = __builtin_bswap32(v);
    std::memcpy(p, &v, 4);
    return p + 4;
}
inline uint8_t* BE64(uint8_t* p, uint64_t v) {
    v = __builtin_bswap64(v);
    std::memcpy(p, &v, 8);
    return p + 8;
}
inline uint8_t* Code(uint8_t* p, uint8_t code) {
    *p = code;
    return p + 1;
}
// Smallest form for the value; non-negative values in the unsigned forms.
inline uint8_t* UInt(uint8_t* p, uint64_t v) {
    if (v <= 0x7f) return Code(p, static_cast<uint8_t>(v));
    if (v <= 0xff) {
        p[0] = MessagePackCode::UInt8;
        p[1] = static_cast<uint8_t>(v);
        return p + 2;
    }
    if (v <= 0xffff) return BE16(Code(p, MessagePackCode::UInt16), static_cast<uint16_t>(v));
    if (v <= 0xffffffffull) return BE32(Code(p, MessagePackCode::UInt32), static_cast<uint32_t>(v));
    return BE64(Code(p, MessagePackCode::UInt64), v);
}
inline uint8_t* Int(uint8_t* p, int64_t v) {
    if (v >= 0) return UInt(p, static_cast<uint64_t>(v));
    if (v >= -32) return Code(p, static_cast<uint8_t>(v));
    if (v >= -128) {
        p[0] = MessagePackCode::Int8;
        p[1] = static_cast<uint8_t>(v);
        return p + 2;
    }
    if (v >= -32768) return BE16(Code(p, MessagePackCode::Int16), static_cast<uint16_t>(v));
    if (v >= -2147483648LL) return BE32(Code(p, MessagePackCode::Int32), static_cast<uint32_t>(v));
    return BE64(Code(p, MessagePackCode::Int64), static_cast<uint64_t>(v));
}
inline uint8_t* Bool(uint8_t* p, bool v) { return Code(p, v ? MessagePackCode::True : MessagePackCode::False); }
inline uint8_t* Float32(uint8_t* p, float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return BE32(Code(p, MessagePackCode::Float32), u);
}
inline uint8_t* Float64(uint8_t* p, double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    return BE64(Code(p, MessagePackCode::Float64), u);
}
// fixstr up to 31 bytes, then str 8, 16 and 32.
inline uint8_t* StrHeader(uint8_t* p, uint32_t n) {
    if (n <= 31) return Code(p, static_cast<uint8_t>(MessagePackCode::MinFixStr + n));
    if (n <= 0xff) {
        p[0] = MessagePackCode::Str8;
        p[1] = static_cast<uint8_t>(n);
        return p + 2;
    }
    if (n <= 0xffff) return BE16(Code(p, MessagePackCode::Str16), static_cast<uint16_t>(n));
    return BE32(Code(p, MessagePackCode::Str32), n);
}
inline uint8_t* Str(uint8_t* p, std::string_view s) {
    p = StrHeader(p, static_cast<uint32_t>(s.size()));
    if (!s.empty()) std::memcpy(p, s.data(), s.size());
    return p + s.size();
}
inline uint8_t* ArrayHeader(uint8_t* p, uint32_t n) {
    if (n <= 15) return Code(p, static_cast<uint8_t>(MessagePackCode::MinFixArray + n));
    if (n <= 0xffff) return BE16(Code(p, MessagePackCode::Array16), static_cast<uint16_t>(n));
    return BE32(Code(p, MessagePackCode::Array32), n);
}
inline uint8_t* MapHeader(uint8_t* p, uint32_t n) {
    if (n <= 15) return Code(p, static_cast<uint8_t>(MessagePackCode::MinFixMap + n));
    if (n <= 0xffff) return BE16(Code(p, MessagePackCode::Map16), static_cast<uint16_t>(n));
    return BE32(Code(p, MessagePackCode::Map32), n);
}

}  // namespace Encode

class MessagePackBinary {
public:
    // Grows `bytes` so that offset + appendLength fits: to the larger of twice its size and the
    // needed end (256 when the needed end is at most 255).
    static void EnsureCapacity(ByteBuffer& bytes, int offset, int appendLength);

    // --- writing; each returns the number of bytes written at offset ---
    static int WriteNil(ByteBuffer& bytes, int offset);
    static int WriteBoolean(ByteBuffer& bytes, int offset, bool value);
    // Smallest form for the value (positive values always in the unsigned forms).
    static int WriteUInt64(ByteBuffer& bytes, int offset, uint64_t value);
    static int WriteInt64(ByteBuffer& bytes, int offset, int64_t value);
    // Fixed-width forms whatever the value.
    static int WriteInt8Fixed(ByteBuffer& bytes, int offset, int8_t value);
    static int WriteUInt8Fixed(ByteBuffer& bytes, int offset, uint8_t value);
    static int WriteInt16Fixed(ByteBuffer& bytes, int offset, int16_t value);
    static int WriteUInt16Fixed(ByteBuffer& bytes, int offset, uint16_t value);
    static int WriteInt32Fixed(ByteBuffer& bytes, int offset, int32_t value);
    static int WriteUInt32Fixed(ByteBuffer& bytes, int offset, uint32_t value);
    static int WriteInt64Fixed(ByteBuffer& bytes, int offset, int64_t value);
    static int WriteUInt64Fixed(ByteBuffer& bytes, int offset, uint64_t value);
    static int WriteSingle(ByteBuffer& bytes, int offset, float value);
    static int WriteDouble(ByteBuffer& bytes, int offset, double value);
    static int WriteBytes(ByteBuffer& bytes, int offset, ByteView value);  // bin 8/16/32
    static int WriteArrayHeader(ByteBuffer& bytes, int offset, uint32_t count);
    static int WriteMapHeader(ByteBuffer& bytes, int offset, uint32_t count);
    static int WriteStringHeader(ByteBuffer& bytes, int offset, uint32_t byteCount);
    static int WriteString(ByteBuffer& bytes, int offset, std::string_view utf8);
    static int WriteExtensionHeader(ByteBuffer& bytes, int offset, int8_t typeCode, uint32_t length);
    static int WriteExtension(ByteBuffer& bytes, int offset, int8_t typeCode, ByteView data);
    static int WriteTimestamp(ByteBuffer& bytes, int offset, Timestamp value);
    static int WriteRaw(ByteBuffer& bytes, int offset, ByteView raw);

    // --- reading; each reads the item at offset and sets readSize to its length ---
    static MessagePackType GetMessagePackType(ByteView bytes, int offset);
    static uint8_t PeekCode(ByteView bytes, int offset);
    static bool IsNil(ByteView bytes, int offset);
    static void ReadNil(ByteView bytes, int offset, int& readSize);
    // Counts are checked against the bytes that remain (one byte per element, two per pair).
    static uint32_t ReadArrayHeader(ByteView bytes, int offset, int& readSize);
    static uint32_t ReadMapHeader(ByteView bytes, int offset, int& readSize);
    static bool ReadBoolean(ByteView bytes, int offset, int& readSize);
    static uint8_t ReadByte(ByteView bytes, int offset, int& readSize);
    static int8_t ReadSByte(ByteView bytes, int offset, int& readSize);
    static int16_t ReadInt16(ByteView bytes, int offset, int& readSize);
    static uint16_t ReadUInt16(ByteView bytes, int offset, int& readSize);
    static int32_t ReadInt32(ByteView bytes, int offset, int& readSize);
    static uint32_t ReadUInt32(ByteView bytes, int offset, int& readSize);
    static int64_t ReadInt64(ByteView bytes, int offset, int& readSize);
    static uint64_t ReadUInt64(ByteView bytes, int offset, int& readSize);
    static char16_t ReadChar(ByteView bytes, int offset, int& readSize);
    static float ReadSingle(ByteView bytes, int offset, int& readSize);
    static double ReadDouble(ByteView bytes, int offset, int& readSize);
    // nil gives no string.
    static std::optional<std::string> ReadString(ByteView bytes, int offset, int& readSize);
    static ByteSegment ReadStringSegment(ByteView bytes, int offset, int& readSize);
    // nil gives no array.
    static std::optional<ByteBuffer> ReadBytes(ByteView bytes, int offset, int& readSize);
    static ExtensionHeader ReadExtensionHeader(ByteView bytes, int offset, int& readSize);
    static Timestamp ReadTimestamp(ByteView bytes, int offset, int& readSize);
    // The length of the next whole item, nested items included; nesting is limited to kMaxDepth.
    static int ReadNextBlock(ByteView bytes, int offset);

    // Throws TruncatedDataError unless `count` bytes remain at offset.
    static void Require(ByteView bytes, int offset, uint64_t count);
};

}  // namespace Ovani::MessagePack
