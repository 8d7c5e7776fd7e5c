#pragma once
// The serializer's entry points: a value to a MessagePack byte run and back, through a resolver
// (the process's default resolver when none is named). The LZ4 forms wrap and unwrap the run
// as the room events carry it.
#include "serialization/Formatter.h"
#include "serialization/Lz4Block.h"

namespace Ovani::MessagePack {

class MessagePackSerializer {
public:
    template <class T>
    static ByteBuffer Serialize(const T& value, const IFormatterResolver& resolver) {
        ByteBuffer buffer;
        int n = resolver.GetFormatterWithVerify<T>().Serialize(buffer, 0, value, resolver);
        buffer.resize(static_cast<size_t>(n));
        return buffer;
    }
    template <class T>
    static ByteBuffer Serialize(const T& value) {
        return Serialize(value, DefaultResolver());
    }

    // Reads one value from the start of `bytes`.
    template <class T>
    static T Deserialize(ByteView bytes, const IFormatterResolver& resolver) {
        int readSize = 0;
        return resolver.GetFormatterWithVerify<T>().Deserialize(bytes, 0, resolver, readSize);
    }
    template <class T>
    static T Deserialize(ByteView bytes) {
        return Deserialize<T>(bytes, DefaultResolver());
    }

    // The process's default resolver: the package's standard resolver until the game sets its
    // own once at engine load.
    static const IFormatterResolver& DefaultResolver();
    static void SetDefaultResolver(const IFormatterResolver& resolver);
};

class LZ4MessagePackSerializer {
public:
    template <class T>
    static ByteBuffer Serialize(const T& value, const IFormatterResolver& resolver) {
        return Lz4Block::Wrap(MessagePackSerializer::Serialize(value, resolver));
    }
    template <class T>
    static ByteBuffer Serialize(const T& value) {
        return Serialize(value, MessagePackSerializer::DefaultResolver());
    }
    // Reads the wrapped form and also plain MessagePack.
    template <class T>
    static T Deserialize(ByteView bytes, const IFormatterResolver& resolver) {
        if (!Lz4Block::IsWrapped(bytes)) return MessagePackSerializer::Deserialize<T>(bytes, resolver);
        ByteBuffer plain = Lz4Block::Unwrap(bytes);
        return MessagePackSerializer::Deserialize<T>(plain, resolver);
    }
    template <class T>
    static T Deserialize(ByteView bytes) {
        return Deserialize<T>(bytes, MessagePackSerializer::DefaultResolver());
    }
};

}  // namespace Ovani::MessagePack
