// Feeds arbitrary bytes to the MessagePack reads that take outside input (room events, socket
// frames, API replies, stored files). A read may refuse the input with a MessagePackError; it
// must never crash, read out of bounds, allocate for a count the input cannot hold, or give
// values that do not survive being written and read again.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz/FuzzRecords.h"
#include "serialization/Lz4Block.h"
#include "serialization/MessagePackBinary.h"
#include "serialization/MsgObject.h"
#include "serialization/MsgPackReader.h"
#include "serialization/resolvers/MsgPackResolver.h"

OVANI_PACKABLE_DEFINE(FuzzRecords::Chain)

namespace {

using Ovani::MessagePack::ByteBuffer;
using Ovani::MessagePack::ByteView;
using Ovani::MessagePack::MessagePackBinary;
using Ovani::MessagePack::MessagePackError;
using Ovani::MessagePack::MsgObject;

void Check(bool ok) {
    if (!ok) std::abort();
}

// Every value read untyped is written back and read again; the second write must give the
// bytes of the first, and skipping must measure the item as reading did.
void UntypedValues(ByteView input) {
    Framework::MsgPackReader reader(input);
    try {
        while (!reader.AtEnd()) {
            const int start = reader.offset();
            const MsgObject value = reader.Unpack();
            Check(MessagePackBinary::ReadNextBlock(input, start) == reader.offset() - start);
            ByteBuffer first, second;
            const int n1 = MsgObject::Serialize(first, 0, value);
            int readSize = 0;
            const MsgObject again = MsgObject::Deserialize(ByteView(first.data(), static_cast<size_t>(n1)), 0, readSize);
            Check(readSize == n1);
            const int n2 = MsgObject::Serialize(second, 0, again);
            Check(n1 == n2 && std::equal(first.begin(), first.begin() + n1, second.begin()));
        }
    } catch (const MessagePackError&) {
    }
}

// The typed reads a record's formatter makes, each at the start of the input.
void TypedReads(ByteView input) {
    auto attempt = [&](auto read) {
        Framework::MsgPackReader reader(input);
        try {
            read(reader);
            Check(reader.offset() > 0 && static_cast<size_t>(reader.offset()) <= input.size());
        } catch (const MessagePackError&) {
            Check(reader.offset() == 0);
        }
    };
    attempt([](auto& r) { r.ReadInt32(); });
    attempt([](auto& r) { r.ReadUInt64(); });
    attempt([](auto& r) { r.ReadInt64(); });
    attempt([](auto& r) { r.ReadFloat(); });
    attempt([](auto& r) { r.ReadDouble(); });
    attempt([](auto& r) { r.ReadBoolean(); });
    attempt([](auto& r) { r.ReadString(); });
    attempt([](auto& r) { r.ReadBytes(); });
    attempt([](auto& r) { r.ReadArrayHeader(); });
    attempt([](auto& r) { r.ReadMapHeader(); });
    attempt([](auto& r) { r.ReadNextBlock(); });
    attempt([](auto& r) { r.template ReadEngineType<FuzzRecords::Point3>(); });
}

// An API record through the record codec; what reads once must write and read again to the
// same bytes.
void CodecRecord(ByteView input) {
    try {
        Framework::MsgPackReader reader(input);
        FuzzRecords::Chain first;
        first.Unpack(reader);
        Framework::MsgPackWriter w1;
        first.Pack(w1);
        const ByteBuffer written = w1.ToArray();
        Framework::MsgPackReader again(written);
        FuzzRecords::Chain second;
        second.Unpack(again);
        Framework::MsgPackWriter w2;
        second.Pack(w2);
        Check(w2.ToArray() == written);
    } catch (const MessagePackError&) {
    }
}

// The stored records' read through their resolver chain. What reads once must write and read
// again to the same bytes.
template <class T>
void StoredRecord(ByteView input) {
    using Ovani::MessagePack::MessagePackSerializer;
    const auto& resolver = Framework::Serialize::Resolvers::MsgPackResolver::Instance();
    try {
        const T first = MessagePackSerializer::Deserialize<T>(input, resolver);
        const ByteBuffer written = MessagePackSerializer::Serialize(first, resolver);
        const T second = MessagePackSerializer::Deserialize<T>(written, resolver);
        Check(MessagePackSerializer::Serialize(second, resolver) == written);
    } catch (const MessagePackError&) {
    }
}

// The LZ4-aware read of a room event: unwrap when wrapped, then read the plain run.
void Lz4Payload(ByteView input) {
    try {
        const ByteBuffer plain = Ovani::MessagePack::Lz4Block::Unwrap(input);
        if (!Ovani::MessagePack::Lz4Block::IsWrapped(input)) Check(plain.size() == input.size());
        UntypedValues(plain);
    } catch (const MessagePackError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ByteView input(data, size);
    UntypedValues(input);
    TypedReads(input);
    Lz4Payload(input);
    StoredRecord<FuzzRecords::FieldNamed>(input);
    StoredRecord<FuzzRecords::Keyed>(input);
    CodecRecord(input);
    return 0;
}
