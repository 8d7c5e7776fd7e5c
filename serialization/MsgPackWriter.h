#pragma once
// The program's thin MessagePack writer. Every hand-written record writes itself through it.
// Writers on one thread share that thread's buffer (4096 bytes at first, grown by doubling,
// never shrunk), so a record costs one copy, made by ToArray.
//
// Besides the virtual operations, Reserve and Commit let a caller encode several items straight
// into the buffer with the encoders of MessagePackBinary.h (one room check for a whole key and
// value): the record codec writes that way, so a derived writer sees only what is written through
// the virtual operations.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "serialization/EngineValueTraits.h"
#include "serialization/MessagePackBinary.h"
#include "serialization/MsgObject.h"

namespace Framework {

class MsgPackWriter {
public:
    using ByteBuffer = Ovani::MessagePack::ByteBuffer;

    MsgPackWriter();
    // Writes into `target` from `offset` on (growing it by the same rule), as a formatter writes
    // into the buffer it is handed; offset() and Written() then count from the start of `target`.
    MsgPackWriter(ByteBuffer& target, int offset);
    virtual ~MsgPackWriter();
    MsgPackWriter(const MsgPackWriter&) = delete;
    MsgPackWriter& operator=(const MsgPackWriter&) = delete;

    // Integers in the smallest form for the value, whatever the declared width.
    virtual void Write(uint8_t value);
    virtual void Write(uint16_t value);
    virtual void Write(char16_t value);
    virtual void Write(uint32_t value);
    virtual void Write(uint64_t value);
    virtual void Write(int8_t value);
    virtual void Write(int16_t value);
    virtual void Write(int32_t value);
    virtual void Write(int64_t value);
    virtual void WriteNil();
    virtual void Write(bool value);
    virtual void Write(float value);
    virtual void Write(double value);
    // bin 8/16/32; no array writes nil.
    virtual void Write(std::span<const uint8_t> bytes);
    virtual void Write(const std::optional<ByteBuffer>& bytes);
    virtual void WriteArrayHeader(int count);
    virtual void WriteMapHeader(int count);
    // fixstr/str 8/16/32 by UTF-8 byte count; no string writes nil.
    virtual void Write(std::string_view utf8);
    virtual void Write(const std::optional<std::string>& utf8);
    // The untyped value in its fixed-width forms.
    virtual void Write(const Ovani::MessagePack::MsgObject& value);
    virtual ByteBuffer ToArray() const;

    void Write(const std::string& utf8) { Write(std::string_view(utf8)); }
    void Write(const char* utf8) { Write(std::string_view(utf8)); }
    void Write(const ByteBuffer& bytes) { Write(std::span<const uint8_t>(bytes)); }

    // Vectors, quaternions and colours: a fixarray of float 32 components.
    template <Ovani::MessagePack::EngineValueType T>
    void WriteEngineType(const T& value) {
        auto c = Ovani::MessagePack::EngineValueTraits<T>::Get(value);
        WriteArrayHeader(static_cast<int>(c.size()));
        for (float f : c) Write(f);
    }

    // Room for `n` more bytes at the write position; the pointer stays valid until the next
    // write. Commit then moves the position to the end of what was encoded there.
    uint8_t* Reserve(size_t n) {
        if (static_cast<size_t>(offset_) + n > buffer_->size()) Grow(n);
        return buffer_->data() + offset_;
    }
    void Commit(const uint8_t* end) { offset_ = static_cast<int>(end - buffer_->data()); }

    int offset() const { return offset_; }
    // The bytes written so far (valid until the next write).
    std::span<const uint8_t> Written() const;
    // The size of the buffer this writer writes into (the thread's buffer unless it was taken).
    size_t BufferCapacity() const { return buffer_->size(); }

protected:
    ByteBuffer& buffer() { return *buffer_; }
    void Advance(int n) { offset_ += n; }

private:
    void Grow(size_t n);

    ByteBuffer* buffer_;
    ByteBuffer own_;  // used when another writer on this thread holds the thread's buffer
    bool ownsThreadBuffer_ = false;
    int offset_ = 0;
};

}  // namespace Framework
