/*
 * Supplies the untemplated parts of the map record codec: the value readers and the Guid writer
 * that ReadMapValue and WriteMapValue call. Values are consumed from the reader's current offset,
 * so calls must follow wire order. ReadMapInteger decodes its bytes itself and also serves the
 * colour components; the others build on the reader's own calls.
 */
#include "serialization/MapRecordCodec.h"

#include "serialization/MessagePackError.h"
#include "serialization/WireGuid.h"

namespace Framework::Serialize::detail {

namespace MP = Ovani::MessagePack;
namespace C = Ovani::MessagePack::MessagePackCode;

// Works for widths of 1, 2 and 4 bytes. The code must fit the member's width even when the number
// would: cd 00 05 is refused for a uint8. The offset moves only on success.
int64_t ReadMapInteger(MsgPackReader& r, bool isSigned, int bytes) {
    const auto input = r.bytes();
    const int at = r.offset();
    MP::MessagePackBinary::Require(input, at, 1);
    const uint8_t* p = input.data() + at;
    const uint8_t c = p[0];
    int64_t value = 0;
    int size = 1;
    auto payload = [&](int n) {
        MP::MessagePackBinary::Require(input, at, static_cast<uint64_t>(1 + n));
        uint64_t v = 0;
        for (int i = 1; i <= n; ++i) v = (v << 8) | p[i];
        size = 1 + n;
        return v;
    };
    if (c <= C::MaxFixInt) {
        value = c;
    } else if (c >= C::MinNegativeFixInt && isSigned) {
        value = static_cast<int8_t>(c);
    } else if (c == C::UInt8) {
        value = static_cast<int64_t>(payload(1));
    } else if (c == C::UInt16 && bytes >= 2) {
        value = static_cast<int64_t>(payload(2));
    } else if (c == C::UInt32 && bytes >= 4) {
        value = static_cast<int64_t>(payload(4));
    } else if (c == C::Int8 && isSigned) {
        // The payload comes back unsigned, so the narrowing cast restores the sign: d0 ff gives
        // 255, then -1.
        value = static_cast<int8_t>(payload(1));
    } else if (c == C::Int16 && isSigned && bytes >= 2) {
        value = static_cast<int16_t>(payload(2));
    } else if (c == C::Int32 && isSigned && bytes >= 4) {
        value = static_cast<int32_t>(payload(4));
    } else {
        throw MP::InvalidCodeError(c);
    }
    const int bits = bytes * 8;
    const int64_t max = isSigned ? (int64_t{1} << (bits - 1)) - 1 : (int64_t{1} << bits) - 1;
    const int64_t min = isSigned ? -(int64_t{1} << (bits - 1)) : 0;
    // An accepted code can still exceed the member: cc c8 is 200, too much for an int8 with its
    // maximum of 127.
    if (value > max || value < min) throw MP::OverflowError();
    r.set_offset(at + size);
    return value;
}

void ThrowStructNil() { throw MP::InvalidOperationError("typecode is null, struct not supported"); }

void ThrowNilValue(const char* what) {
    throw MP::InvalidDataError(std::string("nil where ") + what + " that cannot be absent is expected");
}

Engine::Guid ReadMapGuid(MsgPackReader& r) {
    const MP::ByteSegment s = r.ReadStringSegment();
    Engine::Guid g;
    if (!MP::TryParseWireGuid(s.view(), g)) {
        throw MP::InvalidDataError("Guid text of an unexpected form: " + std::string(s.view().substr(0, 40)));
    }
    return g;
}

void WriteMapGuid(MsgPackWriter& w, const Engine::Guid& g) {
    const std::string text = g.ToString("D");
    // Two header bytes plus 36 characters of text.
    uint8_t* p = w.Reserve(38);
    p[0] = C::Str8;
    p[1] = 36;
    std::memcpy(p + 2, text.data(), 36);
    w.Commit(p + 38);
}

// Missing elements leave `out` untouched, so the caller zeroes it first.
void ReadMapFloats(MsgPackReader& r, float* out, int n) {
    const int count = r.ReadArrayHeader();
    for (int i = 0; i < count; ++i) {
        if (i < n) out[i] = r.ReadFloat();
        else r.ReadNextBlock();
    }
}

Engine::Color32 ReadMapColor(MsgPackReader& r) {
    const int count = r.ReadArrayHeader();
    // A three-element array therefore gives alpha 0.
    uint8_t c[4] = {};
    for (int i = 0; i < count; ++i) {
        if (i < 4) c[i] = static_cast<uint8_t>(ReadMapInteger(r, false, 1));
        else r.ReadNextBlock();
    }
    return Engine::Color32(c[0], c[1], c[2], c[3]);
}

}  // namespace Framework::Serialize::detail
