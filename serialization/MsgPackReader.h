#pragma once
// The program's MessagePack cursor over a caller-owned input. Each read consumes one item and
// advances offset(); a read that meets a form it does not accept throws and leaves offset()
// where it was. Every length and count is checked against the input before use.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "serialization/EngineValueTraits.h"
#include "serialization/MessagePackBinary.h"
#include "serialization/MsgObject.h"

namespace Framework {

class MsgPackReader {
public:
    using ByteBuffer = Ovani::MessagePack::ByteBuffer;
    using ByteSegment = Ovani::MessagePack::ByteSegment;

    explicit MsgPackReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool IsNil() const;
    // Steps over one byte (the nil a caller has just tested for).
    void SkipNil();
    int ReadMapHeader();
    int ReadArrayHeader();
    int32_t ReadInt32();
    uint32_t ReadUInt32();
    int64_t ReadInt64();
    uint64_t ReadUInt64();
    bool ReadBoolean();
    float ReadFloat();
    double ReadDouble();
    // No string for nil.
    std::optional<std::string> ReadString();
    // The raw UTF-8 bytes of a string item inside the input, neither decoded nor copied.
    ByteSegment ReadStringSegment();
    // No array for nil.
    std::optional<ByteBuffer> ReadBytes();
    // Skips the next whole item with everything nested in it.
    void ReadNextBlock();
    // The next item as an untyped value tree.
    Ovani::MessagePack::MsgObject Unpack();
    Ovani::MessagePack::MessagePackType NextType() const;

    template <Ovani::MessagePack::EngineValueType T>
    T ReadEngineType() {
        using Traits = Ovani::MessagePack::EngineValueTraits<T>;
        // A component that fails to read must not leave the cursor inside the value.
        const int start = offset_;
        try {
            int n = ReadArrayHeader();
            if (n != static_cast<int>(Traits::Count)) {
                throw Ovani::MessagePack::InvalidDataError("engine value of " + std::to_string(Traits::Count) +
                                                           " components stored with " + std::to_string(n));
            }
            std::array<float, Traits::Count> c{};
            for (float& f : c) f = ReadFloat();
            return Traits::Make(c);
        } catch (...) {
            offset_ = start;
            throw;
        }
    }

    int offset() const { return offset_; }
    void set_offset(int offset) { offset_ = offset; }
    std::span<const uint8_t> bytes() const { return bytes_; }
    bool AtEnd() const { return static_cast<size_t>(offset_) >= bytes_.size(); }

private:
    std::span<const uint8_t> bytes_;
    int offset_ = 0;
};

}  // namespace Framework
