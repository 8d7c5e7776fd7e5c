#include "serialization/Lz4Block.h"

#include <lz4.h>

#include <algorithm>
#include <climits>
#include <string>

namespace Ovani::MessagePack {

namespace {

namespace C = MessagePackCode;

// c9, the 4-byte body length, the type byte, d2 and the 4-byte run length.
constexpr size_t kHeaderSize = 11;

// One LZ4 sequence can expand to at most 255 bytes of output per byte of block, so a stated
// length beyond this cannot come from the block that follows; it is refused before anything
// is allocated for it.
constexpr uint64_t kMaxExpansion = 255;

void PutBE32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

}  // namespace

ByteBuffer Lz4Block::Wrap(ByteView plain) {
    if (plain.size() < kNotCompressedSize) return ByteBuffer(plain.begin(), plain.end());
    if (plain.size() > kMaxUncompressedSize) {
        throw InvalidOperationError("LZ4 wrap: a run of " + std::to_string(plain.size()) +
                                    " bytes is larger than the limit of " + std::to_string(kMaxUncompressedSize));
    }
    const int n = static_cast<int>(plain.size());
    const int bound = LZ4_compressBound(n);
    ByteBuffer out(kHeaderSize + static_cast<size_t>(bound));
    const int block = LZ4_compress_default(reinterpret_cast<const char*>(plain.data()),
                                           reinterpret_cast<char*>(out.data() + kHeaderSize), n, bound);
    if (block <= 0) throw InvalidOperationError("LZ4 wrap: the compressor failed on " + std::to_string(n) + " bytes");
    out[0] = C::Ext32;
    PutBE32(out.data() + 1, static_cast<uint32_t>(block) + 5);
    out[5] = static_cast<uint8_t>(kExtensionTypeCode);
    out[6] = C::Int32;
    PutBE32(out.data() + 7, static_cast<uint32_t>(n));
    out.resize(kHeaderSize + static_cast<size_t>(block));
    return out;
}

bool Lz4Block::IsWrapped(ByteView bytes) {
    if (bytes.empty()) return false;
    const uint8_t code = bytes[0];
    size_t typeAt = 0;
    switch (code) {
        case C::FixExt1: case C::FixExt2: case C::FixExt4: case C::FixExt8: case C::FixExt16: typeAt = 1; break;
        case C::Ext8: typeAt = 2; break;
        case C::Ext16: typeAt = 3; break;
        case C::Ext32: typeAt = 5; break;
        default: return false;
    }
    return bytes.size() > typeAt && static_cast<int8_t>(bytes[typeAt]) == kExtensionTypeCode;
}

ByteBuffer Lz4Block::Unwrap(ByteView bytes) { return Unwrap(bytes, kMaxUncompressedSize); }

ByteBuffer Lz4Block::Unwrap(ByteView bytes, size_t maxSize) {
    ByteBuffer out;
    Unwrap(bytes, maxSize, out);
    return out;
}

void Lz4Block::Unwrap(ByteView bytes, size_t maxSize, ByteBuffer& into) {
    maxSize = std::min(maxSize, kMaxUncompressedSize);
    if (!IsWrapped(bytes)) {
        into.assign(bytes.begin(), bytes.end());
        return;
    }
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        throw InvalidDataError("LZ4 block: input of " + std::to_string(bytes.size()) + " bytes is too large");
    }
    int headerSize = 0;
    // Checks that the whole body is present.
    const ExtensionHeader ext = MessagePackBinary::ReadExtensionHeader(bytes, 0, headerSize);
    const size_t end = static_cast<size_t>(headerSize) + ext.length;
    if (end != bytes.size()) {
        throw InvalidDataError("LZ4 block: " + std::to_string(bytes.size() - end) +
                               " bytes follow the compressed item");
    }
    // The body starts with the run's length as an integer item; the writer uses int 32, a
    // reader takes any integer form.
    const ByteView body = bytes.subspan(static_cast<size_t>(headerSize), ext.length);
    if (body.empty()) throw TruncatedDataError("LZ4 block: the body holds no length");
    int lengthSize = 0;
    const int64_t stated = MessagePackBinary::ReadInt64(body, 0, lengthSize);
    const ByteView block = body.subspan(static_cast<size_t>(lengthSize));
    if (stated < 0 || static_cast<uint64_t>(stated) > maxSize) {
        throw InvalidDataError("LZ4 block: stated length " + std::to_string(stated) + " is outside 0.." + std::to_string(maxSize));
    }
    if (static_cast<uint64_t>(stated) > kMaxExpansion * block.size()) {
        throw InvalidDataError("LZ4 block: stated length " + std::to_string(stated) + " cannot come from a block of " +
                               std::to_string(block.size()) + " bytes");
    }
    if (stated == 0) {
        // The only block of an empty run is a single zero token.
        if (block.size() == 1 && block[0] == 0) {
            into.clear();
            return;
        }
        throw InvalidDataError("LZ4 block: the block does not decompress to the stated 0 bytes");
    }
    into.resize(static_cast<size_t>(stated));
    const int got = LZ4_decompress_safe(reinterpret_cast<const char*>(block.data()), reinterpret_cast<char*>(into.data()),
                                        static_cast<int>(block.size()), static_cast<int>(stated));
    if (got != stated) {
        throw InvalidDataError("LZ4 block: the block does not decompress to the stated " + std::to_string(stated) +
                               " bytes");
    }
}

}  // namespace Ovani::MessagePack
