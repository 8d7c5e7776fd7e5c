#pragma once
// The LZ4 wrap of a MessagePack byte run, as the room events and the wave assets carry it.
// A run of fewer than 64 bytes stays as it is. A longer run becomes one MessagePack ext 32 item
// of type 99 whose body is the run's length as an int 32 item (d2 + 4 bytes big-endian)
// followed by the run compressed as one raw LZ4 block (no frame):
//   c9 <u32 BE: 5 + block length> 63 d2 <i32 BE: run length> <LZ4 block>
// A reader takes either form: an ext of type 99 is decompressed, anything else is plain.
#include <cstdint>
#include <span>
#include <vector>

#include "serialization/MessagePackBinary.h"

namespace Ovani::MessagePack {

class Lz4Block {
public:
    static constexpr int8_t kExtensionTypeCode = 99;
    // Runs shorter than this are not worth compressing and go out unwrapped.
    static constexpr size_t kNotCompressedSize = 64;
    // The largest run the reader will expand (and the writer will wrap): far above any event
    // batch (64000 bytes) or wave asset, low enough that a forged length cannot exhaust memory.
    static constexpr size_t kMaxUncompressedSize = 64u * 1024u * 1024u;

    // The wrap of `plain`: a copy when shorter than 64 bytes, else the ext-99 form.
    static ByteBuffer Wrap(ByteView plain);
    // Whether `bytes` begins with an ext item of type 99 (any ext header form). Never throws.
    static bool IsWrapped(ByteView bytes);
    // The plain MessagePack run: the decompressed body of an ext-99 item, or a copy of `bytes`
    // when they are not wrapped. A wrapped input that is truncated, states an impossible
    // length, has bytes after the item or does not decompress to exactly the stated length
    // throws a MessagePackError (TruncatedDataError or InvalidDataError).
    static ByteBuffer Unwrap(ByteView bytes);
    // The same, refusing before anything is expanded a wrapped run that states more than
    // `maxSize` bytes (a reader that knows how much its kind of record can hold).
    static ByteBuffer Unwrap(ByteView bytes, size_t maxSize);
    // The same written over `into`, which ends holding the plain run and nothing else: a reader
    // that keeps `into` from one record to the next reuses its storage. After a throw it holds
    // part of a run or the last one and is to be written over again.
    static void Unwrap(ByteView bytes, size_t maxSize, ByteBuffer& into);
};

}  // namespace Ovani::MessagePack
