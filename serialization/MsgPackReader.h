#pragma once
// The program's MessagePack cursor over a caller-owned input. Each read consumes one item and
// advances offset(); a read that meets a form it does not accept throws and leaves offset()
// where it was. Every length and count is checked against the input before use.
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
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

    // The common short forms are read inline; every other form, and every error, goes through
    // the checked readers of MessagePackBinary.
    bool IsNil() const {
        if (Left() >= 1) return bytes_[static_cast<size_t>(offset_)] == Ovani::MessagePack::MessagePackCode::Nil;
        return IsNilChecked();
    }
    // Steps over one byte (the nil a caller has just tested for).
    void SkipNil();
    int ReadMapHeader() {
        int n;
        return TryReadFixHeader(Ovani::MessagePack::MessagePackCode::MinFixMap, 2, n) ? n : ReadMapHeaderChecked();
    }
    int ReadArrayHeader() {
        int n;
        return TryReadFixHeader(Ovani::MessagePack::MessagePackCode::MinFixArray, 1, n) ? n : ReadArrayHeaderChecked();
    }
    int32_t ReadInt32() {
        int32_t v;
        return TryReadInteger(v) ? v : ReadInt32Checked();
    }
    uint32_t ReadUInt32() {
        uint32_t v;
        return TryReadInteger(v) ? v : ReadUInt32Checked();
    }
    int64_t ReadInt64() {
        int64_t v;
        return TryReadInteger(v) ? v : ReadInt64Checked();
    }
    uint64_t ReadUInt64() {
        uint64_t v;
        return TryReadInteger(v) ? v : ReadUInt64Checked();
    }
    bool ReadBoolean() {
        if (Left() >= 1) {
            const uint8_t c = bytes_[static_cast<size_t>(offset_)];
            if (c == Ovani::MessagePack::MessagePackCode::False || c == Ovani::MessagePack::MessagePackCode::True) {
                ++offset_;
                return c == Ovani::MessagePack::MessagePackCode::True;
            }
        }
        return ReadBooleanChecked();
    }
    float ReadFloat() {
        float f;
        return TryReadFloat(Ovani::MessagePack::MessagePackCode::Float32, f) ? f : ReadFloatChecked();
    }
    double ReadDouble() {
        double d;
        return TryReadFloat(Ovani::MessagePack::MessagePackCode::Float64, d) ? d : ReadDoubleChecked();
    }
    // No string for nil.
    std::optional<std::string> ReadString();
    // The raw UTF-8 bytes of a string item inside the input, neither decoded nor copied.
    ByteSegment ReadStringSegment() {
        if (Left() >= 1) {
            const uint8_t c = bytes_[static_cast<size_t>(offset_)];
            if ((c & 0xe0u) == 0xa0u) {
                const size_t n = c & 0x1fu;
                if (n + 1 <= Left()) {
                    ByteSegment s{Here() + 1, static_cast<int>(n)};
                    offset_ += static_cast<int>(n) + 1;
                    return s;
                }
            } else if (c == Ovani::MessagePack::MessagePackCode::Str8 && Left() >= 2) {
                const size_t n = Here()[1];
                if (n + 2 <= Left()) {
                    ByteSegment s{Here() + 2, static_cast<int>(n)};
                    offset_ += static_cast<int>(n) + 2;
                    return s;
                }
            }
        }
        return ReadStringSegmentChecked();
    }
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
    // The bytes left at the cursor (none when the cursor stands outside the input).
    size_t Left() const {
        return offset_ >= 0 && static_cast<size_t>(offset_) < bytes_.size() ? bytes_.size() - static_cast<size_t>(offset_) : 0;
    }
    const uint8_t* Here() const { return bytes_.data() + offset_; }
    static uint32_t BigEndian32(const uint8_t* p) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return __builtin_bswap32(v);
    }
    static uint64_t BigEndian64(const uint8_t* p) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        return __builtin_bswap64(v);
    }
    static uint16_t BigEndian16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

    // A float 32 (F = float) or float 64 (F = double) item.
    template <class F>
    bool TryReadFloat(uint8_t code, F& out) {
        constexpr size_t n = sizeof(F);
        if (Left() < n + 1 || bytes_[static_cast<size_t>(offset_)] != code) return false;
        if constexpr (n == 4) {
            const uint32_t u = BigEndian32(Here() + 1);
            std::memcpy(&out, &u, n);
        } else {
            const uint64_t u = BigEndian64(Here() + 1);
            std::memcpy(&out, &u, n);
        }
        offset_ += static_cast<int>(n + 1);
        return true;
    }

    // A fixmap or fixarray header (`base` is its first code) whose count the rest of the input
    // can hold, at `perElement` bytes at least per element.
    bool TryReadFixHeader(uint8_t base, size_t perElement, int& count) {
        if (Left() < 1) return false;
        const uint8_t c = bytes_[static_cast<size_t>(offset_)];
        const size_t n = c & 0x0fu;
        if ((c & 0xf0u) != base || perElement * n > Left() - 1) return false;
        ++offset_;
        count = static_cast<int>(n);
        return true;
    }

    // An integer in a form that the read of T accepts (signed forms only for a signed T, no form
    // wider than T) and a value that fits T; false leaves the cursor and lets the checked reader
    // answer, or raise its error.
    template <class T>
    bool TryReadInteger(T& out) {
        const size_t left = Left();
        if (left == 0) return false;
        const uint8_t* p = Here();
        const uint8_t c = p[0];
        if (c <= 0x7f) {
            out = static_cast<T>(c);
            offset_ += 1;
            return true;
        }
        constexpr bool kSigned = std::is_signed_v<T>;
        uint64_t u = 0;
        int64_t s = 0;
        bool negative = false;
        int size = 0;
        switch (c) {
            case 0xcc: if (left < 2) return false; u = p[1]; size = 2; break;
            case 0xcd: if (left < 3) return false; u = BigEndian16(p + 1); size = 3; break;
            case 0xce: if (left < 5) return false; u = BigEndian32(p + 1); size = 5; break;
            case 0xcf: if (sizeof(T) < 8 || left < 9) return false; u = BigEndian64(p + 1); size = 9; break;
            default:
                if constexpr (!kSigned) {
                    return false;
                } else {
                    if (c >= 0xe0) { s = static_cast<int8_t>(c); size = 1; }
                    else if (c == 0xd0) { if (left < 2) return false; s = static_cast<int8_t>(p[1]); size = 2; }
                    else if (c == 0xd1) { if (left < 3) return false; s = static_cast<int16_t>(BigEndian16(p + 1)); size = 3; }
                    else if (c == 0xd2) { if (left < 5) return false; s = static_cast<int32_t>(BigEndian32(p + 1)); size = 5; }
                    else if (c == 0xd3 && sizeof(T) == 8) { if (left < 9) return false; s = static_cast<int64_t>(BigEndian64(p + 1)); size = 9; }
                    else return false;
                    negative = s < 0;
                    if (!negative) u = static_cast<uint64_t>(s);
                }
        }
        if (negative) {
            if (s < static_cast<int64_t>(std::numeric_limits<T>::min())) return false;
            out = static_cast<T>(s);
        } else {
            if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
            out = static_cast<T>(u);
        }
        offset_ += size;
        return true;
    }

    bool IsNilChecked() const;
    int ReadMapHeaderChecked();
    int ReadArrayHeaderChecked();
    int32_t ReadInt32Checked();
    uint32_t ReadUInt32Checked();
    int64_t ReadInt64Checked();
    uint64_t ReadUInt64Checked();
    bool ReadBooleanChecked();
    float ReadFloatChecked();
    double ReadDoubleChecked();
    ByteSegment ReadStringSegmentChecked();

    std::span<const uint8_t> bytes_;
    int offset_ = 0;
};

}  // namespace Framework
