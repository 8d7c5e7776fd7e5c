/*
 * Encodes values at the write position of a growing byte buffer. Most writes reserve the largest
 * room the item can need, let an encoder fill it and commit the end pointer it returns; raw bytes
 * and untyped values go to helpers that return a size instead. The buffer is the thread's, the
 * writer's own or a caller's, chosen by the constructor and fixed from then on.
 */
#include "serialization/MsgPackWriter.h"

namespace Framework {
namespace {

using Ovani::MessagePack::MessagePackBinary;

struct ThreadBuffer {
    Ovani::MessagePack::ByteBuffer bytes;
    bool inUse = false;
};

ThreadBuffer& Local() {
    thread_local ThreadBuffer buffer;
    return buffer;
}

}  // namespace

MsgPackWriter::MsgPackWriter() {
    ThreadBuffer& local = Local();
    if (local.bytes.empty()) local.bytes.resize(4096);
    if (!local.inUse) {
        // The thread's buffer; it outlives this writer and keeps its grown size.
        local.inUse = true;
        ownsThreadBuffer_ = true;
        buffer_ = &local.bytes;
    } else {
        // Another writer is still open on this thread: sharing its buffer would overwrite it.
        own_.resize(4096);
        buffer_ = &own_;
    }
}

// The flag cleared is that of the thread running the destructor, so a writer must be destroyed on
// the thread that made it.
MsgPackWriter::~MsgPackWriter() {
    if (ownsThreadBuffer_) Local().inUse = false;
}

// Only a pointer to the target is kept, so the target must outlive the writer. The thread's buffer
// is neither taken nor released here.
MsgPackWriter::MsgPackWriter(ByteBuffer& target, int offset) : buffer_(&target), offset_(offset) {
    MessagePackBinary::EnsureCapacity(target, offset, 0);
}

// Growing can move the bytes, so pointers from an earlier Reserve are dead afterwards; offset_ is
// an index and still holds.
void MsgPackWriter::Grow(size_t n) { MessagePackBinary::EnsureCapacity(*buffer_, offset_, static_cast<int>(n)); }

namespace E = Ovani::MessagePack::Encode;

// Room is reserved for the widest scalar, but Commit advances only past what was encoded: 5 takes
// one byte, and the next write reuses the rest.
void MsgPackWriter::Write(uint8_t v) { Commit(E::UInt(Reserve(E::kMaxScalar), v)); }
void MsgPackWriter::Write(uint16_t v) { Commit(E::UInt(Reserve(E::kMaxScalar), v)); }
void MsgPackWriter::Write(char16_t v) { Write(static_cast<uint16_t>(v)); }
void MsgPackWriter::Write(uint32_t v) { Commit(E::UInt(Reserve(E::kMaxScalar), v)); }
void MsgPackWriter::Write(uint64_t v) { Commit(E::UInt(Reserve(E::kMaxScalar), v)); }
void MsgPackWriter::Write(int8_t v) { Commit(E::Int(Reserve(E::kMaxScalar), v)); }
void MsgPackWriter::Write(int16_t v) { Commit(E::Int(Reserve(E::kMaxScalar), v)); }
void MsgPackWriter::Write(int32_t v) { Commit(E::Int(Reserve(E::kMaxScalar), v)); }
void MsgPackWriter::Write(int64_t v) { Commit(E::Int(Reserve(E::kMaxScalar), v)); }
void MsgPackWriter::WriteNil() { Commit(E::Code(Reserve(1), Ovani::MessagePack::MessagePackCode::Nil)); }
void MsgPackWriter::Write(bool v) { Commit(E::Bool(Reserve(1), v)); }
void MsgPackWriter::Write(float v) { Commit(E::Float32(Reserve(5), v)); }
void MsgPackWriter::Write(double v) { Commit(E::Float64(Reserve(9), v)); }
void MsgPackWriter::Write(std::span<const uint8_t> bytes) { offset_ += MessagePackBinary::WriteBytes(*buffer_, offset_, bytes); }

void MsgPackWriter::Write(const std::optional<ByteBuffer>& bytes) {
    if (!bytes) WriteNil();
    else Write(std::span<const uint8_t>(*bytes));
}

// The caller must write exactly count items after this, or count key and value pairs after a map
// header. A negative count must not come in, as the cast would turn -1 into 4294967295.
void MsgPackWriter::WriteArrayHeader(int count) {
    Commit(E::ArrayHeader(Reserve(E::kMaxHeader), static_cast<uint32_t>(count)));
}

void MsgPackWriter::WriteMapHeader(int count) { Commit(E::MapHeader(Reserve(E::kMaxHeader), static_cast<uint32_t>(count))); }

void MsgPackWriter::Write(std::string_view utf8) { Commit(E::Str(Reserve(E::kMaxHeader + utf8.size()), utf8)); }

void MsgPackWriter::Write(const std::optional<std::string>& utf8) {
    if (!utf8) WriteNil();
    else Write(std::string_view(*utf8));
}

void MsgPackWriter::Write(const Ovani::MessagePack::MsgObject& value) {
    offset_ += Ovani::MessagePack::MsgObject::Serialize(*buffer_, offset_, value);
}

MsgPackWriter::ByteBuffer MsgPackWriter::ToArray() const {
    return ByteBuffer(buffer_->begin(), buffer_->begin() + offset_);
}

// The view also ends with the writer: the next one on this thread may start again at offset 0 of
// the same buffer.
std::span<const uint8_t> MsgPackWriter::Written() const { return {buffer_->data(), static_cast<size_t>(offset_)}; }

}  // namespace Framework
