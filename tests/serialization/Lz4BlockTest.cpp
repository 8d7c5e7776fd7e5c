/*
 * Tests the wrapping of a byte run as a MessagePack ext item of type 99 that holds an LZ4 block,
 * and its unwrapping. Sample runs go through Wrap, then through Unwrap and a Python script using
 * msgpack and lz4, so a second implementation checks the format. Other tests feed Unwrap with
 * Python's items, a reused buffer, plain MessagePack and damaged items, and the last one covers
 * the serializer that uses the same format.
 */
#include "serialization/Lz4Block.h"
#include "serialization/MessagePack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ExternalTool.h"
#include "PythonMsgpack.h"

using Ovani::MessagePack::ByteBuffer;
using Ovani::MessagePack::Lz4Block;
using Ovani::MessagePack::MessagePackError;
using OvaniTest::FromHex;
using OvaniTest::RunPython;
using OvaniTest::TempFile;
using OvaniTest::ToHex;

namespace {

// Runs of the sizes around the 64-byte threshold and well above it, some compressible (an
// event batch repeats its keys) and some not.
std::vector<ByteBuffer> SampleRuns() {
    // The fixed seed gives the same bytes on each call; a random run added mid-list changes the
    // random ones after it.
    std::mt19937 rng(1234);
    auto random = [&](size_t n) {
        ByteBuffer b(n);
        for (auto& x : b) x = static_cast<uint8_t>(rng());
        return b;
    };
    auto pattern = [](size_t n) {
        ByteBuffer b(n);
        // The literals are split because a hex escape takes in all hex digits after it: \xa9 would
        // swallow the e of eventCode.
        static const std::string unit = std::string("\x82\xa9") + "eventCode" + "\xcd\x03\xe8\xa6" + "length" + "\x10";
        for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(unit[i % unit.size()]);
        return b;
    };
    // 0, 1 and 63 bytes stay plain; 64 is the first length to be wrapped, even for random bytes
    // that hardly compress.
    return {ByteBuffer{}, pattern(1), pattern(63), pattern(64), random(64), pattern(65),
            pattern(1000), random(1000), pattern(64000), random(70000)};
}

// An empty line gives an empty buffer, so the empty run keeps its place and the lists stay
// aligned.
std::vector<ByteBuffer> ReadHexLines(const std::string& text) {
    std::vector<ByteBuffer> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) out.push_back(FromHex(line));
    return out;
}

// Bytes are widened before the shift, so 0x80 << 24 stays unsigned. Nothing checks bounds: at + 3
// must lie inside the buffer.
uint32_t BE32(const ByteBuffer& b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}

}  // namespace

TEST(Lz4BlockTest, WrapKeepsShortRunsAndWrapsLongOnesInTheElevenByteHeaderForm) {
    const auto runs = SampleRuns();
    TempFile input(".hex");
    std::string hexLines;
    for (const auto& run : runs) {
        ByteBuffer wrapped = Lz4Block::Wrap(run);
        hexLines += ToHex(wrapped) + "\n";
        if (run.size() < 64) {
            EXPECT_EQ(wrapped, run) << run.size();
            EXPECT_FALSE(Lz4Block::IsWrapped(wrapped));
            continue;
        }
        // Eleven header bytes and at least one of block. ASSERT, because the indexes below would
        // read past a shorter buffer.
        ASSERT_GE(wrapped.size(), 12u);
        EXPECT_EQ(wrapped[0], 0xc9);
        EXPECT_EQ(BE32(wrapped, 1), wrapped.size() - 6) << "ext body = everything after the type byte";
        EXPECT_EQ(wrapped[5], 0x63);
        EXPECT_EQ(wrapped[6], 0xd2);
        // For the 64-byte run, bytes 7 to 10 are 00 00 00 40; the block starts at 11.
        EXPECT_EQ(BE32(wrapped, 7), run.size());
        EXPECT_TRUE(Lz4Block::IsWrapped(wrapped));
    }
    input.WriteText(hexLines);

    // python3-msgpack must see one ext 99 item and python3-lz4 must expand its block; unwrapped
    // runs pass through as they are.
    const std::string out = RunPython(R"PY(
import binascii, msgpack, lz4.block
for line in open(')PY" + input.path() + R"PY(').read().split('\n')[:-1]:
    raw = binascii.unhexlify(line)
    if len(raw) >= 1 and raw[0] == 0xc9:
        ext = msgpack.unpackb(raw)
        assert isinstance(ext, msgpack.ExtType) and ext.code == 99, ext
        assert ext.data[0] == 0xd2
        n = int.from_bytes(ext.data[1:5], 'big', signed=True)
        raw = lz4.block.decompress(ext.data[5:], uncompressed_size=n)
        assert len(raw) == n
    print(binascii.hexlify(raw).decode())
)PY");
    const auto decoded = ReadHexLines(out);
    ASSERT_EQ(decoded.size(), runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(decoded[i], runs[i]) << "run " << i;
        EXPECT_EQ(Lz4Block::Unwrap(Lz4Block::Wrap(runs[i])), runs[i]) << "run " << i;
    }
}

TEST(Lz4BlockTest, UnwrapsWhatPythonLz4WritesInEveryExtHeaderForm) {
    // python3-msgpack picks ext 8 / 16 / 32 by the body size, so the reader meets all three; the
    // hand-built form is the writer's own (always ext 32).
    const std::string out = RunPython(R"PY(
import binascii, msgpack, lz4.block, random
random.seed(7)
def body(data):
    return b'\xd2' + len(data).to_bytes(4, 'big') + lz4.block.compress(data, store_size=False)
runs = [b'ab' * 40, bytes(random.getrandbits(8) for _ in range(300)), bytes(random.getrandbits(8) for _ in range(70000))]
for data in runs:
    b = body(data)
    print(binascii.hexlify(data).decode())
    print(binascii.hexlify(msgpack.packb(msgpack.ExtType(99, b))).decode())
    print(binascii.hexlify(b'\xc9' + len(b).to_bytes(4, 'big') + b'\x63' + b).decode())
)PY");
    const auto lines = ReadHexLines(out);
    // Three lines per run: data, packb item, hand-built item. Asserted first, since the loop reads
    // i + 1 and i + 2.
    ASSERT_EQ(lines.size(), 9u);
    std::vector<uint8_t> headers;
    for (size_t i = 0; i < lines.size(); i += 3) {
        headers.push_back(lines[i + 1][0]);
        EXPECT_EQ(Lz4Block::Unwrap(lines[i + 1]), lines[i]) << "packb form of run " << i / 3;
        EXPECT_EQ(Lz4Block::Unwrap(lines[i + 2]), lines[i]) << "ext 32 form of run " << i / 3;
    }
    // The bodies come out under 256 bytes, under 65536 and above it, which gives ext 8, 16 and 32
    // in that order.
    EXPECT_EQ(headers, (std::vector<uint8_t>{0xc7, 0xc8, 0xc9}));
}

// A reader keeps one buffer for every run it expands: each run unwrapped over whatever run the
// buffer last held, longer or shorter, wrapped or plain or empty, is that run and nothing more.
TEST(Lz4BlockTest, ARunUnwrappedOverAKeptBufferIsThatRunAlone) {
    const std::vector<ByteBuffer> runs = SampleRuns();
    std::vector<ByteBuffer> wire;
    for (const ByteBuffer& run : runs) wire.push_back(Lz4Block::Wrap(run));
    ByteBuffer kept;
    for (size_t last = 0; last < runs.size(); ++last) {
        for (size_t next = 0; next < runs.size(); ++next) {
            // This call only sets what the buffer holds; the next is the one under test. Ten runs
            // give 100 ordered pairs, each run over itself included.
            Lz4Block::Unwrap(wire[last], Lz4Block::kMaxUncompressedSize, kept);
            Lz4Block::Unwrap(wire[next], Lz4Block::kMaxUncompressedSize, kept);
            EXPECT_EQ(kept, runs[next]) << "run " << next << " over run " << last;
        }
    }
}

TEST(Lz4BlockTest, PlainMessagePackPassesThroughUnwrap) {
    // c7020501ff is an ext 8 item of type 5, so the type decides what is wrapped, not the ext
    // header.
    for (const char* hex : {"", "c0", "93010203", "c7020501ff", "d66300000000"}) {
        ByteBuffer plain = FromHex(hex);
        // d6 63 is a fixext 4 of type 99: wrapped, and too short to hold a length and a block.
        if (std::string(hex) == "d66300000000") {
            EXPECT_THROW(Lz4Block::Unwrap(plain), MessagePackError);
        } else {
            EXPECT_EQ(Lz4Block::Unwrap(plain), plain) << hex;
        }
    }
}

TEST(Lz4BlockTest, DamagedOrForgedWrapsAreRejectedBeforeAllocation) {
    ByteBuffer good = Lz4Block::Wrap(ByteBuffer(500, 0x41));
    // Overwrites the big-endian length after the d2 byte and leaves the block alone, so 499 and
    // 501 miss its real 500 by one.
    auto withLength = [&](uint32_t n) {
        ByteBuffer b = good;
        b[7] = static_cast<uint8_t>(n >> 24);
        b[8] = static_cast<uint8_t>(n >> 16);
        b[9] = static_cast<uint8_t>(n >> 8);
        b[10] = static_cast<uint8_t>(n);
        return b;
    };
    struct Case {
        const char* name;
        ByteBuffer bytes;
    };
    ByteBuffer trailing = good;
    trailing.push_back(0xc0);
    ByteBuffer badBlock = good;
    // After the token at 11 and one literal at 12 comes the match offset: ffff means 65535 back
    // when one byte has been written.
    badBlock[13] = badBlock[14] = 0xff;  // the first match reaches back before the start
    ByteBuffer notAnInt = good;
    notAnInt[6] = 0xc0;
    std::vector<Case> cases = {
        {"header only", ByteBuffer(good.begin(), good.begin() + 6)},
        {"body cut short", ByteBuffer(good.begin(), good.end() - 1)},
        {"length of 2 GiB from a tiny block", withLength(0x7fffffff)},
        {"negative length", withLength(0xffffffff)},
        {"length above the block's reach", withLength(500 * 255)},
        {"length one more than the run", withLength(501)},
        {"length one less than the run", withLength(499)},
        {"bytes after the item", trailing},
        {"damaged block", badBlock},
        {"length is not an integer", notAnInt},
        {"empty ext 8 body", FromHex("c70063")},
        {"zero length with a non-empty block", FromHex("c70763d2000000001122")},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(Lz4Block::Unwrap(c.bytes), MessagePackError) << c.name;
    }
    // Body: d2, a zero length and the block 00, a token with no literals and no match.
    EXPECT_EQ(Lz4Block::Unwrap(FromHex("c70663d20000000000")), ByteBuffer{}) << "the empty run's block";
}

TEST(Lz4BlockTest, TheLz4SerializerWrapsLongPayloadsAndReadsBothForms) {
    using Ovani::MessagePack::LZ4MessagePackSerializer;
    using Ovani::MessagePack::MessagePackSerializer;
    const std::vector<int32_t> longPayload(100, 1000);  // 1 + 2 + 100 * 3 bytes
    const std::vector<int32_t> shortPayload{1, 2, 3};

    const ByteBuffer wrapped = LZ4MessagePackSerializer::Serialize(longPayload);
    EXPECT_TRUE(Lz4Block::IsWrapped(wrapped));
    // 303 bytes pass the 64-byte threshold, and a hundred equal numbers compress well.
    EXPECT_LT(wrapped.size(), MessagePackSerializer::Serialize(longPayload).size());
    EXPECT_EQ(LZ4MessagePackSerializer::Deserialize<std::vector<int32_t>>(wrapped), longPayload);

    const ByteBuffer plain = LZ4MessagePackSerializer::Serialize(shortPayload);
    EXPECT_EQ(ToHex(plain), "93010203");
    EXPECT_EQ(LZ4MessagePackSerializer::Deserialize<std::vector<int32_t>>(plain), shortPayload);
    // A long payload written without LZ4 is read too: the reader goes by the bytes, not the size.
    EXPECT_EQ(LZ4MessagePackSerializer::Deserialize<std::vector<int32_t>>(MessagePackSerializer::Serialize(longPayload)),
              longPayload);
}
