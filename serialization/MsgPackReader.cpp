/*
 * Serves the reads that the header's inline paths hand on, and those that have no inline path. A
 * read passes the input and the cursor to MessagePackBinary or MsgObject, then moves offset_ by
 * the size reported. The cursor is the only state that changes, so calls must follow the order of
 * the items in the input.
 */
#include "serialization/MsgPackReader.h"

namespace Framework {

using Ovani::MessagePack::MessagePackBinary;

bool MsgPackReader::IsNilChecked() const { return MessagePackBinary::IsNil(bytes_, offset_); }

// The byte's value is not looked at, so a caller must have seen IsNil return true, or the first
// byte of another item is lost.
void MsgPackReader::SkipNil() {
    MessagePackBinary::Require(bytes_, offset_, 1);
    offset_ += 1;
}

// Forms a whole method body, and expr must fill the local readSize. The cursor moves after expr
// returns, so a throw leaves it on the item. A five-byte string in its short form at offset 10
// gives readSize 6 and offset 16.
#define OVANI_READ(expr)          \
    int readSize = 0;             \
    auto value = expr;            \
    offset_ += readSize;          \
    return value

int MsgPackReader::ReadMapHeaderChecked() { OVANI_READ(static_cast<int>(MessagePackBinary::ReadMapHeader(bytes_, offset_, readSize))); }
int MsgPackReader::ReadArrayHeaderChecked() { OVANI_READ(static_cast<int>(MessagePackBinary::ReadArrayHeader(bytes_, offset_, readSize))); }
int32_t MsgPackReader::ReadInt32Checked() { OVANI_READ(MessagePackBinary::ReadInt32(bytes_, offset_, readSize)); }
uint32_t MsgPackReader::ReadUInt32Checked() { OVANI_READ(MessagePackBinary::ReadUInt32(bytes_, offset_, readSize)); }
int64_t MsgPackReader::ReadInt64Checked() { OVANI_READ(MessagePackBinary::ReadInt64(bytes_, offset_, readSize)); }
uint64_t MsgPackReader::ReadUInt64Checked() { OVANI_READ(MessagePackBinary::ReadUInt64(bytes_, offset_, readSize)); }
bool MsgPackReader::ReadBooleanChecked() { OVANI_READ(MessagePackBinary::ReadBoolean(bytes_, offset_, readSize)); }
float MsgPackReader::ReadFloatChecked() { OVANI_READ(MessagePackBinary::ReadSingle(bytes_, offset_, readSize)); }
double MsgPackReader::ReadDoubleChecked() { OVANI_READ(MessagePackBinary::ReadDouble(bytes_, offset_, readSize)); }
std::optional<std::string> MsgPackReader::ReadString() { OVANI_READ(MessagePackBinary::ReadString(bytes_, offset_, readSize)); }
MsgPackReader::ByteSegment MsgPackReader::ReadStringSegmentChecked() { OVANI_READ(MessagePackBinary::ReadStringSegment(bytes_, offset_, readSize)); }
std::optional<MsgPackReader::ByteBuffer> MsgPackReader::ReadBytes() { OVANI_READ(MessagePackBinary::ReadBytes(bytes_, offset_, readSize)); }
Ovani::MessagePack::MsgObject MsgPackReader::Unpack() { OVANI_READ(Ovani::MessagePack::MsgObject::Deserialize(bytes_, offset_, readSize)); }

#undef OVANI_READ

void MsgPackReader::ReadNextBlock() { offset_ += MessagePackBinary::ReadNextBlock(bytes_, offset_); }

Ovani::MessagePack::MessagePackType MsgPackReader::NextType() const {
    return MessagePackBinary::GetMessagePackType(bytes_, offset_);
}

}  // namespace Framework
