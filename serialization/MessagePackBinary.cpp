/*
 * Encodes values as MessagePack into a growable byte buffer and decodes them from a read-only
 * view. No state is kept between calls: a caller passes the offset and advances it by the byte
 * count that a write returns or that a read stores in readSize. Writes grow the buffer before
 * storing through it, and multi-byte fields go through one pair of big-endian helpers. Reads look
 * at the code byte first, check that the bytes they need exist, and throw on an unexpected code,
 * truncated data or a value that does not fit. Skipping an unknown item reuses the same header
 * readers, so it applies the same bounds checks as decoding.
 */
#include "serialization/MessagePackBinary.h"
#include "serialization/ReadLengthLimit.h"

#include <bit>
#include <cstring>
#include <limits>
#include <string>

namespace Ovani::MessagePack {
namespace {

namespace C = MessagePackCode;

// Fills from the last byte backwards, so the most significant byte lands first: v = 0x1234 with n
// = 2 stores 0x34 in p[1], then 0x12 in p[0]. Bits above the n bytes are dropped, which lets
// callers pass a sign-extended 64-bit value for a narrower field. The caller must already have
// made room for n bytes.
void PutBE(uint8_t* p, uint64_t v, int n) {
    for (int i = n - 1; i >= 0; --i) {
        p[i] = static_cast<uint8_t>(v);
        v >>= 8;
    }
}

// Does no bounds check, so callers go through Payload or check the range themselves. The result is
// zero-extended; a signed field has to be narrowed to its own width to recover its sign.
uint64_t GetBE(const uint8_t* p, int n) {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
    return v;
}

int WriteCodeAndBE(ByteBuffer& bytes, int offset, uint8_t code, uint64_t v, int n) {
    // Growing may move the storage, so data() is taken only after this call. The extra byte is the
    // code.
    MessagePackBinary::EnsureCapacity(bytes, offset, n + 1);
    bytes[offset] = code;
    PutBE(bytes.data() + offset + 1, v, n);
    return n + 1;
}

// Reads the fixed-size payload that follows the code byte.
uint64_t Payload(ByteView bytes, int offset, int n) {
    // Widened before the addition; the 1 covers the code byte, which sits in front of the n
    // payload bytes.
    MessagePackBinary::Require(bytes, offset, static_cast<uint64_t>(n) + 1);
    return GetBE(bytes.data() + offset + 1, n);
}

// Every integer form, as a sign flag and magnitude: returns true when negative (value in `neg`).
struct AnyInt {
    bool negative = false;
    int64_t s = 0;    // valid when negative
    uint64_t u = 0;   // valid when not negative
};

// Returns false, leaving readSize alone, when the code is not an integer form; ReadSingle and
// ReadDouble rely on that to reject other types. Truncated data throws instead.
bool ReadAnyInt(ByteView bytes, int offset, int& readSize, AnyInt& out) {
    uint8_t code = MessagePackBinary::PeekCode(bytes, offset);
    if (code <= C::MaxFixInt) { out.u = code; readSize = 1; return true; }
    // The code byte is itself the two's complement value: 0xff is -1 and 0xe0 is -32.
    if (code >= C::MinNegativeFixInt) { out.negative = true; out.s = static_cast<int8_t>(code); readSize = 1; return true; }
    switch (code) {
        case C::UInt8: out.u = Payload(bytes, offset, 1); readSize = 2; return true;
        case C::UInt16: out.u = Payload(bytes, offset, 2); readSize = 3; return true;
        case C::UInt32: out.u = Payload(bytes, offset, 4); readSize = 5; return true;
        case C::UInt64: out.u = Payload(bytes, offset, 8); readSize = 9; return true;
        // Narrowing to the exact width restores the sign: a payload of 0xfe arrives as 254 and
        // becomes -2. These cases break rather than return so that the sign is sorted out below.
        case C::Int8: out.s = static_cast<int8_t>(Payload(bytes, offset, 1)); readSize = 2; break;
        case C::Int16: out.s = static_cast<int16_t>(Payload(bytes, offset, 2)); readSize = 3; break;
        case C::Int32: out.s = static_cast<int32_t>(Payload(bytes, offset, 4)); readSize = 5; break;
        case C::Int64: out.s = static_cast<int64_t>(Payload(bytes, offset, 8)); readSize = 9; break;
        default: return false;
    }
    // A signed form may hold a non-negative value.
    if (out.s >= 0) { out.u = static_cast<uint64_t>(out.s); out.negative = false; }
    else out.negative = true;
    return true;
}

// Signed reads accepting the forms up to `maxSigned` bytes and unsigned forms up to `maxUnsigned` bytes.
int64_t ReadSigned(ByteView bytes, int offset, int& readSize, int maxBytes, int64_t lo, int64_t hi) {
    uint8_t code = MessagePackBinary::PeekCode(bytes, offset);
    // Stays 0 for both fixint ranges, which carry their value in the code byte and so pass any
    // maxBytes.
    int width = 0;
    switch (code) {
        case C::UInt8: case C::Int8: width = 1; break;
        case C::UInt16: case C::Int16: width = 2; break;
        case C::UInt32: case C::Int32: width = 4; break;
        case C::UInt64: case C::Int64: width = 8; break;
        default:
            // The default label also catches fixints, so only codes strictly between the two
            // fixint ranges are refused here.
            if (code > C::MaxFixInt && code < C::MinNegativeFixInt) throw InvalidCodeError(code);
    }
    // The width of the encoding decides, not the value: an Int32 form holding 5 is refused by
    // ReadInt16 although 5 would fit.
    if (width > maxBytes) throw InvalidCodeError(code);
    AnyInt v;
    ReadAnyInt(bytes, offset, readSize, v);
    // Width alone is not enough, because unsigned forms are accepted too: ReadSByte on a UInt8
    // form holding 200 passes the width test, then fails here since 200 > 127. The cast of hi is
    // sound because callers pass a non-negative upper bound.
    if (v.negative) {
        if (v.s < lo) throw OverflowError();
        return v.s;
    }
    if (v.u > static_cast<uint64_t>(hi)) throw OverflowError();
    return static_cast<int64_t>(v.u);
}

// Unsigned reads: positive fixint and the uint forms up to `maxBytes`; no signed form.
uint64_t ReadUnsigned(ByteView bytes, int offset, int& readSize, int maxBytes, uint64_t hi) {
    uint8_t code = MessagePackBinary::PeekCode(bytes, offset);
    int width = 0;
    // Signed codes and negative fixints end in the final else, even when a signed form holds a
    // non-negative number. That is why v.u can be used below without looking at v.negative.
    if (code <= C::MaxFixInt) width = 0;
    else if (code == C::UInt8) width = 1;
    else if (code == C::UInt16) width = 2;
    else if (code == C::UInt32) width = 4;
    else if (code == C::UInt64) width = 8;
    else throw InvalidCodeError(code);
    if (width > maxBytes) throw InvalidCodeError(code);
    AnyInt v;
    ReadAnyInt(bytes, offset, readSize, v);
    if (v.u > hi) throw OverflowError();
    return v.u;
}

// Returns the full encoded length of one item, nested content included, without building any
// values. Recursion is bounded by depth, so deeply nested input ends in an exception instead of
// exhausting the stack; the outermost item has depth 0, and depth kMaxDepth itself is still
// allowed.
int SkipItem(ByteView bytes, int offset, int depth) {
    if (depth > kMaxDepth) throw InvalidDataError("MessagePack data nests deeper than " + std::to_string(kMaxDepth) + " levels");
    uint8_t code = MessagePackBinary::PeekCode(bytes, offset);
    int readSize = 0;
    switch (MessagePackBinary::GetMessagePackType(bytes, offset)) {
        case MessagePackType::Integer: {
            AnyInt v;
            // The result can be ignored because the type switch has already established an integer
            // code; the call is made for readSize and its bounds check.
            ReadAnyInt(bytes, offset, readSize, v);
            return readSize;
        }
        case MessagePackType::Nil:
        case MessagePackType::Boolean: return 1;
        case MessagePackType::Float:
            MessagePackBinary::Require(bytes, offset, code == C::Float32 ? 5 : 9);
            return code == C::Float32 ? 5 : 9;
        case MessagePackType::String: MessagePackBinary::ReadStringSegment(bytes, offset, readSize); return readSize;
        case MessagePackType::Binary: {
            // Code byte plus length field: 2, 3 or 5 bytes. header - 1 is therefore the width of
            // the length field, so a Bin16 item with 300 bytes reads a 2-byte length and returns
            // 303.
            int header = code == C::Bin8 ? 2 : code == C::Bin16 ? 3 : 5;
            uint64_t n = Payload(bytes, offset, header - 1);
            MessagePackBinary::Require(bytes, offset, header + n);
            return header + static_cast<int>(n);
        }
        case MessagePackType::Extension: {
            ExtensionHeader h = MessagePackBinary::ReadExtensionHeader(bytes, offset, readSize);
            // ReadExtensionHeader reports only the header in readSize, though it has checked that
            // the body is present, so the body length is added here. The string case needs no such
            // step, as its readSize covers the text.
            return readSize + static_cast<int>(h.length);
        }
        case MessagePackType::Array: {
            uint32_t n = MessagePackBinary::ReadArrayHeader(bytes, offset, readSize);
            int pos = offset + readSize;
            // An element's start is known only once the previous one has been measured, so pos
            // moves by each returned length.
            for (uint32_t i = 0; i < n; ++i) pos += SkipItem(bytes, pos, depth + 1);
            return pos - offset;
        }
        case MessagePackType::Map: {
            uint32_t n = MessagePackBinary::ReadMapHeader(bytes, offset, readSize);
            int pos = offset + readSize;
            for (uint32_t i = 0; i < n; ++i) {
                // Key first, then value; a key may be any item, including a nested container.
                pos += SkipItem(bytes, pos, depth + 1);
                pos += SkipItem(bytes, pos, depth + 1);
            }
            return pos - offset;
        }
        default: throw InvalidCodeError(code);
    }
}

}  // namespace

void MessagePackBinary::Require(ByteView bytes, int offset, uint64_t count) {
    // The order of the tests matters: once offset is known to lie within the data, the subtraction
    // cannot wrap, whereas offset + count could. With 10 bytes and offset 8, a count of 2 passes
    // and 3 throws. An offset equal to the size is valid only for a count of 0.
    if (offset < 0 || static_cast<uint64_t>(offset) > bytes.size() || bytes.size() - static_cast<uint64_t>(offset) < count) {
        throw TruncatedDataError("MessagePack data ends early: " + std::to_string(count) + " bytes needed at offset " +
                                 std::to_string(offset) + " of " + std::to_string(bytes.size()));
    }
}

// Treats bytes.size() as room rather than as the amount written, so the buffer usually ends with
// unused bytes and the caller must track the real length. Growth takes the larger of the need and
// double the current size, with a minimum of 256: from 256 bytes, a need of 300 gives 512 and a
// need of 1000 gives 1000. Pointers into the buffer may be invalid afterwards.
void MessagePackBinary::EnsureCapacity(ByteBuffer& bytes, int offset, int appendLength) {
    size_t needed = static_cast<size_t>(offset) + static_cast<size_t>(appendLength);
    if (needed <= bytes.size()) return;
    size_t grown = needed <= 255 ? 256 : needed;
    if (bytes.size() * 2 > grown) grown = bytes.size() * 2;
    bytes.resize(grown);
}

int MessagePackBinary::WriteNil(ByteBuffer& bytes, int offset) {
    EnsureCapacity(bytes, offset, 1);
    bytes[offset] = C::Nil;
    return 1;
}

int MessagePackBinary::WriteBoolean(ByteBuffer& bytes, int offset, bool value) {
    EnsureCapacity(bytes, offset, 1);
    bytes[offset] = value ? C::True : C::False;
    return 1;
}

// Picks the shortest form: 127 is one byte, 200 takes two (UInt8 code, 0xc8) and 256 takes three.
int MessagePackBinary::WriteUInt64(ByteBuffer& bytes, int offset, uint64_t v) {
    if (v <= 0x7f) {
        EnsureCapacity(bytes, offset, 1);
        bytes[offset] = static_cast<uint8_t>(v);
        return 1;
    }
    if (v <= 0xff) return WriteCodeAndBE(bytes, offset, C::UInt8, v, 1);
    if (v <= 0xffff) return WriteCodeAndBE(bytes, offset, C::UInt16, v, 2);
    if (v <= 0xffffffffull) return WriteCodeAndBE(bytes, offset, C::UInt32, v, 4);
    return WriteCodeAndBE(bytes, offset, C::UInt64, v, 8);
}

int MessagePackBinary::WriteInt64(ByteBuffer& bytes, int offset, int64_t v) {
    // Non-negative values use the unsigned forms, so the signed codes below are written only for
    // negative numbers. This keeps such output readable by the unsigned readers, which refuse
    // signed codes.
    if (v >= 0) return WriteUInt64(bytes, offset, static_cast<uint64_t>(v));
    uint64_t u = static_cast<uint64_t>(v);
    if (v >= -32) {
        EnsureCapacity(bytes, offset, 1);
        bytes[offset] = static_cast<uint8_t>(u);
        return 1;
    }
    // u is the sign-extended 64-bit pattern and only its low bytes are stored: -33 is written as
    // Int8 with 0xdf, and -200 as Int16 with 0xff38.
    if (v >= -128) return WriteCodeAndBE(bytes, offset, C::Int8, u, 1);
    if (v >= -32768) return WriteCodeAndBE(bytes, offset, C::Int16, u, 2);
    if (v >= -2147483648LL) return WriteCodeAndBE(bytes, offset, C::Int32, u, 4);
    return WriteCodeAndBE(bytes, offset, C::Int64, u, 8);
}

// The Fixed writers keep the full width whatever the value, so WriteInt32Fixed of 5 takes five
// bytes where WriteInt64 takes one. Readers judge by width and signedness, so the matching reader
// is needed: ReadInt16 or ReadUInt32 would refuse that Int32 form.
int MessagePackBinary::WriteInt8Fixed(ByteBuffer& b, int o, int8_t v) { return WriteCodeAndBE(b, o, C::Int8, static_cast<uint8_t>(v), 1); }
int MessagePackBinary::WriteUInt8Fixed(ByteBuffer& b, int o, uint8_t v) { return WriteCodeAndBE(b, o, C::UInt8, v, 1); }
int MessagePackBinary::WriteInt16Fixed(ByteBuffer& b, int o, int16_t v) { return WriteCodeAndBE(b, o, C::Int16, static_cast<uint16_t>(v), 2); }
int MessagePackBinary::WriteUInt16Fixed(ByteBuffer& b, int o, uint16_t v) { return WriteCodeAndBE(b, o, C::UInt16, v, 2); }
int MessagePackBinary::WriteInt32Fixed(ByteBuffer& b, int o, int32_t v) { return WriteCodeAndBE(b, o, C::Int32, static_cast<uint32_t>(v), 4); }
int MessagePackBinary::WriteUInt32Fixed(ByteBuffer& b, int o, uint32_t v) { return WriteCodeAndBE(b, o, C::UInt32, v, 4); }
int MessagePackBinary::WriteInt64Fixed(ByteBuffer& b, int o, int64_t v) { return WriteCodeAndBE(b, o, C::Int64, static_cast<uint64_t>(v), 8); }
int MessagePackBinary::WriteUInt64Fixed(ByteBuffer& b, int o, uint64_t v) { return WriteCodeAndBE(b, o, C::UInt64, v, 8); }

int MessagePackBinary::WriteSingle(ByteBuffer& bytes, int offset, float value) {
    // Copies the bit pattern rather than converting the number, so the value survives exactly.
    return WriteCodeAndBE(bytes, offset, C::Float32, std::bit_cast<uint32_t>(value), 4);
}

int MessagePackBinary::WriteDouble(ByteBuffer& bytes, int offset, double value) {
    return WriteCodeAndBE(bytes, offset, C::Float64, std::bit_cast<uint64_t>(value), 8);
}

// There is no single-byte header for binary data, so an empty value still takes two bytes: the
// Bin8 code and a zero length. That keeps it distinct from nil when read back.
int MessagePackBinary::WriteBytes(ByteBuffer& bytes, int offset, ByteView value) {
    size_t n = value.size();
    int header;
    if (n <= 0xff) header = WriteCodeAndBE(bytes, offset, C::Bin8, n, 1);
    else if (n <= 0xffff) header = WriteCodeAndBE(bytes, offset, C::Bin16, n, 2);
    else header = WriteCodeAndBE(bytes, offset, C::Bin32, n, 4);
    return header + WriteRaw(bytes, offset + header, value);
}

// Writes only the count; the caller must follow it with exactly that many items, or later reads
// will lose their place.
int MessagePackBinary::WriteArrayHeader(ByteBuffer& bytes, int offset, uint32_t count) {
    if (count <= 15) {
        EnsureCapacity(bytes, offset, 1);
        bytes[offset] = static_cast<uint8_t>(C::MinFixArray + count);
        return 1;
    }
    if (count <= 0xffff) return WriteCodeAndBE(bytes, offset, C::Array16, count, 2);
    return WriteCodeAndBE(bytes, offset, C::Array32, count, 4);
}

// count is the number of pairs, so twice as many items must follow, each key directly before its
// value.
int MessagePackBinary::WriteMapHeader(ByteBuffer& bytes, int offset, uint32_t count) {
    if (count <= 15) {
        EnsureCapacity(bytes, offset, 1);
        bytes[offset] = static_cast<uint8_t>(C::MinFixMap + count);
        return 1;
    }
    if (count <= 0xffff) return WriteCodeAndBE(bytes, offset, C::Map16, count, 2);
    return WriteCodeAndBE(bytes, offset, C::Map32, count, 4);
}

// n counts UTF-8 bytes, not characters. A length of 31 fits in the code byte, 32 needs Str8 with a
// length byte.
int MessagePackBinary::WriteStringHeader(ByteBuffer& bytes, int offset, uint32_t n) {
    if (n <= 31) {
        EnsureCapacity(bytes, offset, 1);
        bytes[offset] = static_cast<uint8_t>(C::MinFixStr + n);
        return 1;
    }
    if (n <= 0xff) return WriteCodeAndBE(bytes, offset, C::Str8, n, 1);
    if (n <= 0xffff) return WriteCodeAndBE(bytes, offset, C::Str16, n, 2);
    return WriteCodeAndBE(bytes, offset, C::Str32, n, 4);
}

int MessagePackBinary::WriteString(ByteBuffer& bytes, int offset, std::string_view utf8) {
    // Room for the header and the text in one step, as the growth rule counts it.
    EnsureCapacity(bytes, offset, static_cast<int>(utf8.size()) + 5);
    int header = WriteStringHeader(bytes, offset, static_cast<uint32_t>(utf8.size()));
    return header + WriteRaw(bytes, offset + header,
                             ByteView(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()));
}

int MessagePackBinary::WriteExtensionHeader(ByteBuffer& bytes, int offset, int8_t typeCode, uint32_t length) {
    uint8_t t = static_cast<uint8_t>(typeCode);
    int n;
    switch (length) {
        // The fixed forms have no length field, so the type byte directly follows the code and can
        // be written as a one-byte payload, two bytes in total.
        case 1: n = WriteCodeAndBE(bytes, offset, C::FixExt1, t, 1); return n;
        case 2: n = WriteCodeAndBE(bytes, offset, C::FixExt2, t, 1); return n;
        case 4: n = WriteCodeAndBE(bytes, offset, C::FixExt4, t, 1); return n;
        case 8: n = WriteCodeAndBE(bytes, offset, C::FixExt8, t, 1); return n;
        case 16: n = WriteCodeAndBE(bytes, offset, C::FixExt16, t, 1); return n;
        default: break;
    }
    // Other lengths, zero included, put the length between the code and the type. A length of 3
    // gives the Ext8 code, 3 and the type, so n is 2 and the result 3.
    if (length <= 0xff) n = WriteCodeAndBE(bytes, offset, C::Ext8, length, 1);
    else if (length <= 0xffff) n = WriteCodeAndBE(bytes, offset, C::Ext16, length, 2);
    else n = WriteCodeAndBE(bytes, offset, C::Ext32, length, 4);
    EnsureCapacity(bytes, offset + n, 1);
    bytes[offset + n] = t;
    return n + 1;
}

int MessagePackBinary::WriteExtension(ByteBuffer& bytes, int offset, int8_t typeCode, ByteView data) {
    int h = WriteExtensionHeader(bytes, offset, typeCode, static_cast<uint32_t>(data.size()));
    return h + WriteRaw(bytes, offset + h, data);
}

int MessagePackBinary::WriteTimestamp(ByteBuffer& bytes, int offset, Timestamp value) {
    uint64_t secs = static_cast<uint64_t>(value.seconds);
    // Selects the shortest of three layouts. Seconds must fit in 34 bits for the packed forms; a
    // negative value has its top bits set after the cast and so goes to the 15-byte form.
    if ((secs >> 34) == 0) {
        // Nanoseconds sit above the 34 bits of seconds; values up to 999999999 fit in the
        // remaining 30. One second and 0 ns gives 1 and the 6-byte form, while one second and 1 ns
        // gives 0x400000001 and the 10-byte form.
        uint64_t data = (static_cast<uint64_t>(value.nanoseconds) << 34) | secs;
        if ((data & 0xffffffff00000000ull) == 0) {
            EnsureCapacity(bytes, offset, 6);
            bytes[offset] = C::FixExt4;
            // 0xff is type code -1, the one ReadTimestamp insists on.
            bytes[offset + 1] = 0xff;
            PutBE(bytes.data() + offset + 2, data, 4);
            return 6;
        }
        EnsureCapacity(bytes, offset, 10);
        bytes[offset] = C::FixExt8;
        bytes[offset + 1] = 0xff;
        PutBE(bytes.data() + offset + 2, data, 8);
        return 10;
    }
    EnsureCapacity(bytes, offset, 15);
    bytes[offset] = C::Ext8;
    bytes[offset + 1] = 12;
    bytes[offset + 2] = 0xff;
    // The long form stores nanoseconds before seconds, and the 12 written above counts just these
    // two fields, without the type byte.
    PutBE(bytes.data() + offset + 3, value.nanoseconds, 4);
    PutBE(bytes.data() + offset + 7, secs, 8);
    return 15;
}

// raw must not point into bytes, since growing the buffer could move the data before it is copied.
// The empty check avoids handing memcpy a null pointer from an empty view.
int MessagePackBinary::WriteRaw(ByteBuffer& bytes, int offset, ByteView raw) {
    EnsureCapacity(bytes, offset, static_cast<int>(raw.size()));
    if (!raw.empty()) std::memcpy(bytes.data() + offset, raw.data(), raw.size());
    return static_cast<int>(raw.size());
}

uint8_t MessagePackBinary::PeekCode(ByteView bytes, int offset) {
    Require(bytes, offset, 1);
    return bytes[offset];
}

MessagePackType MessagePackBinary::GetMessagePackType(ByteView bytes, int offset) {
    uint8_t c = PeekCode(bytes, offset);
    if (c <= C::MaxFixInt || c >= C::MinNegativeFixInt) return MessagePackType::Integer;
    // These range tests depend on their order: map, array and string codes occupy consecutive
    // ranges above the positive fixints, so each test needs only an upper limit once the lower
    // ranges are ruled out.
    if (c <= C::MaxFixMap) return MessagePackType::Map;
    if (c <= C::MaxFixArray) return MessagePackType::Array;
    if (c <= C::MaxFixStr) return MessagePackType::String;
    switch (c) {
        case C::Nil: return MessagePackType::Nil;
        case C::False: case C::True: return MessagePackType::Boolean;
        case C::Bin8: case C::Bin16: case C::Bin32: return MessagePackType::Binary;
        case C::Ext8: case C::Ext16: case C::Ext32:
        case C::FixExt1: case C::FixExt2: case C::FixExt4: case C::FixExt8: case C::FixExt16: return MessagePackType::Extension;
        case C::Float32: case C::Float64: return MessagePackType::Float;
        case C::UInt8: case C::UInt16: case C::UInt32: case C::UInt64:
        case C::Int8: case C::Int16: case C::Int32: case C::Int64: return MessagePackType::Integer;
        case C::Str8: case C::Str16: case C::Str32: return MessagePackType::String;
        case C::Array16: case C::Array32: return MessagePackType::Array;
        case C::Map16: case C::Map32: return MessagePackType::Map;
        default: return MessagePackType::Unknown;
    }
}

bool MessagePackBinary::IsNil(ByteView bytes, int offset) { return PeekCode(bytes, offset) == C::Nil; }

void MessagePackBinary::ReadNil(ByteView bytes, int offset, int& readSize) {
    uint8_t c = PeekCode(bytes, offset);
    if (c != C::Nil) throw InvalidCodeError(c);
    readSize = 1;
}

uint32_t MessagePackBinary::ReadArrayHeader(ByteView bytes, int offset, int& readSize) {
    uint8_t c = PeekCode(bytes, offset);
    uint64_t n;
    if (c >= C::MinFixArray && c <= C::MaxFixArray) { n = c - C::MinFixArray; readSize = 1; }
    else if (c == C::Array16) { n = Payload(bytes, offset, 2); readSize = 3; }
    else if (c == C::Array32) { n = Payload(bytes, offset, 4); readSize = 5; }
    else throw InvalidCodeError(c);
    // An element takes at least one byte, so a count above the bytes left cannot be genuine.
    // Refusing it here stops a five-byte header from making a caller loop over or allocate for
    // billions of elements. The subtraction cannot wrap, because the header bytes were already
    // read.
    if (n > bytes.size() - static_cast<size_t>(offset) - static_cast<size_t>(readSize)) {
        throw TruncatedDataError("MessagePack array of " + std::to_string(n) + " elements at offset " + std::to_string(offset) +
                                 " is longer than the remaining data");
    }
    ReadLengthLimit::Check(n, "an array");
    return static_cast<uint32_t>(n);
}

uint32_t MessagePackBinary::ReadMapHeader(ByteView bytes, int offset, int& readSize) {
    uint8_t c = PeekCode(bytes, offset);
    uint64_t n;
    if (c >= C::MinFixMap && c <= C::MaxFixMap) { n = c - C::MinFixMap; readSize = 1; }
    else if (c == C::Map16) { n = Payload(bytes, offset, 2); readSize = 3; }
    else if (c == C::Map32) { n = Payload(bytes, offset, 4); readSize = 5; }
    else throw InvalidCodeError(c);
    // A pair needs at least two bytes, one per item: a map of 3 pairs with 5 bytes left is
    // refused. n is 64 bits wide, so doubling a 32-bit count cannot overflow.
    if (n * 2 > bytes.size() - static_cast<size_t>(offset) - static_cast<size_t>(readSize)) {
        throw TruncatedDataError("MessagePack map of " + std::to_string(n) + " pairs at offset " + std::to_string(offset) +
                                 " is longer than the remaining data");
    }
    return static_cast<uint32_t>(n);
}

bool MessagePackBinary::ReadBoolean(ByteView bytes, int offset, int& readSize) {
    uint8_t c = PeekCode(bytes, offset);
    if (c != C::False && c != C::True) throw InvalidCodeError(c);
    readSize = 1;
    return c == C::True;
}

// The narrowing casts in these readers lose nothing, because the shared helpers have already held
// the value to the range passed in.
uint8_t MessagePackBinary::ReadByte(ByteView b, int o, int& r) { return static_cast<uint8_t>(ReadUnsigned(b, o, r, 1, 0xff)); }
int8_t MessagePackBinary::ReadSByte(ByteView b, int o, int& r) { return static_cast<int8_t>(ReadSigned(b, o, r, 1, -128, 127)); }
int16_t MessagePackBinary::ReadInt16(ByteView b, int o, int& r) { return static_cast<int16_t>(ReadSigned(b, o, r, 2, -32768, 32767)); }
uint16_t MessagePackBinary::ReadUInt16(ByteView b, int o, int& r) { return static_cast<uint16_t>(ReadUnsigned(b, o, r, 2, 0xffff)); }
int32_t MessagePackBinary::ReadInt32(ByteView b, int o, int& r) {
    return static_cast<int32_t>(ReadSigned(b, o, r, 4, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
uint32_t MessagePackBinary::ReadUInt32(ByteView b, int o, int& r) { return static_cast<uint32_t>(ReadUnsigned(b, o, r, 4, 0xffffffffu)); }
int64_t MessagePackBinary::ReadInt64(ByteView b, int o, int& r) {
    return ReadSigned(b, o, r, 8, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}
uint64_t MessagePackBinary::ReadUInt64(ByteView b, int o, int& r) { return ReadUnsigned(b, o, r, 8, ~0ull); }
char16_t MessagePackBinary::ReadChar(ByteView b, int o, int& r) { return static_cast<char16_t>(ReadUInt16(b, o, r)); }

float MessagePackBinary::ReadSingle(ByteView bytes, int offset, int& readSize) {
    uint8_t c = PeekCode(bytes, offset);
    if (c == C::Float32) {
        uint32_t v = static_cast<uint32_t>(Payload(bytes, offset, 4));
        readSize = 5;
        return std::bit_cast<float>(v);
    }
    // Integer forms are accepted as well and converted, with rounding where float lacks the
    // precision. A Float64 is refused rather than narrowed, since ReadAnyInt returns false for it.
    AnyInt v;
    if (!ReadAnyInt(bytes, offset, readSize, v)) throw InvalidCodeError(c);
    return v.negative ? static_cast<float>(v.s) : static_cast<float>(v.u);
}

double MessagePackBinary::ReadDouble(ByteView bytes, int offset, int& readSize) {
    uint8_t c = PeekCode(bytes, offset);
    if (c == C::Float64) {
        uint64_t v = Payload(bytes, offset, 8);
        readSize = 9;
        return std::bit_cast<double>(v);
    }
    // Widening a Float32 is exact, so it is accepted here, unlike the reverse in ReadSingle.
    if (c == C::Float32) return ReadSingle(bytes, offset, readSize);
    AnyInt v;
    if (!ReadAnyInt(bytes, offset, readSize, v)) throw InvalidCodeError(c);
    return v.negative ? static_cast<double>(v.s) : static_cast<double>(v.u);
}

// Returns a pointer into bytes, not a copy, so the segment is usable only as long as that storage
// stays alive and in place. Nil is an invalid code here; ReadString handles it before calling.
ByteSegment MessagePackBinary::ReadStringSegment(ByteView bytes, int offset, int& readSize) {
    uint8_t c = PeekCode(bytes, offset);
    uint64_t n;
    int header;
    if (c >= C::MinFixStr && c <= C::MaxFixStr) { n = c - C::MinFixStr; header = 1; }
    else if (c == C::Str8) { n = Payload(bytes, offset, 1); header = 2; }
    else if (c == C::Str16) { n = Payload(bytes, offset, 2); header = 3; }
    else if (c == C::Str32) { n = Payload(bytes, offset, 4); header = 5; }
    else throw InvalidCodeError(c);
    Require(bytes, offset, header + n);
    readSize = header + static_cast<int>(n);
    return ByteSegment{bytes.data() + offset + header, static_cast<int>(n)};
}

std::optional<std::string> MessagePackBinary::ReadString(ByteView bytes, int offset, int& readSize) {
    if (IsNil(bytes, offset)) {
        readSize = 1;
        return std::nullopt;
    }
    ByteSegment s = ReadStringSegment(bytes, offset, readSize);
    // Copies the text, so the result does not depend on the input buffer. Nil gives nullopt,
    // whereas a zero-length string gives an empty string.
    return std::string(s.view());
}

std::optional<ByteBuffer> MessagePackBinary::ReadBytes(ByteView bytes, int offset, int& readSize) {
    uint8_t c = PeekCode(bytes, offset);
    int header;
    if (c == C::Nil) { readSize = 1; return std::nullopt; }
    if (c == C::Bin8) header = 2;
    else if (c == C::Bin16) header = 3;
    else if (c == C::Bin32) header = 5;
    else throw InvalidCodeError(c);
    uint64_t n = Payload(bytes, offset, header - 1);
    Require(bytes, offset, header + n);
    readSize = header + static_cast<int>(n);
    const uint8_t* p = bytes.data() + offset + header;
    return ByteBuffer(p, p + n);
}

ExtensionHeader MessagePackBinary::ReadExtensionHeader(ByteView bytes, int offset, int& readSize) {
    uint8_t c = PeekCode(bytes, offset);
    ExtensionHeader h;
    int lengthBytes = 0;
    switch (c) {
        case C::FixExt1: h.length = 1; break;
        case C::FixExt2: h.length = 2; break;
        case C::FixExt4: h.length = 4; break;
        case C::FixExt8: h.length = 8; break;
        case C::FixExt16: h.length = 16; break;
        case C::Ext8: lengthBytes = 1; break;
        case C::Ext16: lengthBytes = 2; break;
        case C::Ext32: lengthBytes = 4; break;
        default: throw InvalidCodeError(c);
    }
    if (lengthBytes) h.length = static_cast<uint32_t>(Payload(bytes, offset, lengthBytes));
    // Payload vouched only for the code and the length field, and the fixed forms skipped it
    // altogether; this covers the type byte read next.
    Require(bytes, offset, 2 + lengthBytes);
    h.typeCode = static_cast<int8_t>(bytes[offset + 1 + lengthBytes]);
    readSize = 2 + lengthBytes;
    Require(bytes, offset, static_cast<uint64_t>(readSize) + h.length);
    return h;
}

Timestamp MessagePackBinary::ReadTimestamp(ByteView bytes, int offset, int& readSize) {
    int header = 0;
    ExtensionHeader h = ReadExtensionHeader(bytes, offset, header);
    if (h.typeCode != -1) throw InvalidDataError("extension type " + std::to_string(h.typeCode) + " is not a timestamp");
    const uint8_t* p = bytes.data() + offset + header;
    Timestamp t;
    if (h.length == 4) {
        t.seconds = static_cast<int64_t>(GetBE(p, 4));
    } else if (h.length == 8) {
        uint64_t data = GetBE(p, 8);
        // Undoes the packing of WriteTimestamp: 0x400000001 gives 1 ns from the top 30 bits and 1
        // second from the low 34.
        t.nanoseconds = static_cast<uint32_t>(data >> 34);
        t.seconds = static_cast<int64_t>(data & 0x3ffffffffull);
    } else if (h.length == 12) {
        t.nanoseconds = static_cast<uint32_t>(GetBE(p, 4));
        t.seconds = static_cast<int64_t>(GetBE(p + 4, 8));
    } else {
        throw InvalidDataError("timestamp of " + std::to_string(h.length) + " bytes");
    }
    // Thirty bits can hold up to 1073741823 and the 12-byte form a full 32-bit number, so a
    // decoded field may exceed one second's worth.
    if (t.nanoseconds > 999999999u) throw InvalidDataError("timestamp nanoseconds out of range");
    readSize = header + static_cast<int>(h.length);
    return t;
}

// Returns the number of bytes to add to offset to reach the next item, and throws if the item is
// truncated, nested too deeply or has an unknown code.
int MessagePackBinary::ReadNextBlock(ByteView bytes, int offset) { return SkipItem(bytes, offset, 0); }

}  // namespace Ovani::MessagePack
