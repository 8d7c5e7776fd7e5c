#pragma once
// The game's enum formatter: an enum is written as its underlying integer in the fixed-width
// form of the underlying type (a 32-bit enum is always d2 and four bytes), and read back from
// any 32-bit integer form or from a map of one pair whose value is that integer.
#include <cstdint>
#include <limits>
#include <type_traits>

#include "serialization/Formatter.h"

namespace Framework::Serialize::Formatters {

namespace MP = Ovani::MessagePack;

template <class T>
class MsgPackEnumFormatter final : public MP::IMessagePackFormatter<T> {
    static_assert(std::is_enum_v<T>);
    using U = std::underlying_type_t<T>;

public:
    int Serialize(MP::ByteBuffer& bytes, int offset, const T& value, const MP::IFormatterResolver&) const override {
        using B = MP::MessagePackBinary;
        U v = static_cast<U>(value);
        if constexpr (std::is_same_v<U, int8_t>) return B::WriteInt8Fixed(bytes, offset, v);
        else if constexpr (std::is_same_v<U, uint8_t>) return B::WriteUInt8Fixed(bytes, offset, v);
        else if constexpr (std::is_same_v<U, int16_t>) return B::WriteInt16Fixed(bytes, offset, v);
        else if constexpr (std::is_same_v<U, uint16_t>) return B::WriteUInt16Fixed(bytes, offset, v);
        else if constexpr (std::is_signed_v<U> && sizeof(U) == 4) return B::WriteInt32Fixed(bytes, offset, v);
        else if constexpr (sizeof(U) == 4) return B::WriteUInt32Fixed(bytes, offset, v);
        else if constexpr (std::is_signed_v<U>) return B::WriteInt64Fixed(bytes, offset, v);
        else return B::WriteUInt64Fixed(bytes, offset, v);
    }

    T Deserialize(MP::ByteView bytes, int offset, const MP::IFormatterResolver& resolver, int& readSize) const override {
        using B = MP::MessagePackBinary;
        if (B::GetMessagePackType(bytes, offset) == MP::MessagePackType::Map) {
            int header = 0;
            uint32_t pairs = B::ReadMapHeader(bytes, offset, header);
            if (pairs != 1) {
                // Not an enum's form: consume the whole map so the caller stays in step.
                readSize = B::ReadNextBlock(bytes, offset);
                return static_cast<T>(0);
            }
            int pos = offset + header;
            pos += B::ReadNextBlock(bytes, pos);  // the key, whatever it is
            int size = 0;
            int32_t v = resolver.GetFormatterWithVerify<int32_t>().Deserialize(bytes, pos, resolver, size);
            readSize = pos + size - offset;
            return Convert(v);
        }
        return Convert(B::ReadInt32(bytes, offset, readSize));
    }

    // From the 32-bit value on the wire to the enum: unsigned 32-bit enums take its bits,
    // unsigned 8-bit enums its low byte, others the value itself when it fits.
    static T Convert(int32_t v) {
        if constexpr (std::is_same_v<U, uint32_t>) return static_cast<T>(static_cast<uint32_t>(v));
        else if constexpr (std::is_same_v<U, uint8_t>) return static_cast<T>(static_cast<uint8_t>(v & 0xff));
        else {
            if constexpr (sizeof(U) < 4 || (sizeof(U) == 8 && std::is_unsigned_v<U>)) {
                if (static_cast<int64_t>(v) < static_cast<int64_t>(std::numeric_limits<U>::min()) ||
                    (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<U>::max()))) {
                    throw MP::OverflowError();
                }
            }
            return static_cast<T>(static_cast<U>(v));
        }
    }
};

}  // namespace Framework::Serialize::Formatters
