/*
 * Converts dates and durations between engine values and MessagePack, holding no state of its own.
 * Both readers look at the type of the next item first: a map goes through the resolver to a keyed
 * helper record, while everything else goes to the primitive reader. Writing never produces the
 * map form, so old data takes the new form once it is saved again.
 */
#include "serialization/formatters/MsgPackDateTimeFormatter.h"

#include "serialization/MessagePack.h"

namespace Framework::Serialize::Formatters {

int MsgPackDateTimeFormatter::Serialize(MP::ByteBuffer& bytes, int offset, const Engine::DateTime& value,
                                        const MP::IFormatterResolver&) const {
    return MP::MessagePackBinary::WriteTimestamp(bytes, offset, MP::ToTimestamp(value));
}

Engine::DateTime MsgPackDateTimeFormatter::Deserialize(MP::ByteView bytes, int offset, const MP::IFormatterResolver& r,
                                                       int& readSize) const {
    using B = MP::MessagePackBinary;
    if (B::GetMessagePackType(bytes, offset) == MP::MessagePackType::Map) {
        int size = 0;
        MsgPackDateTime older = r.GetFormatterWithVerify<MsgPackDateTime>().Deserialize(bytes, offset, r, size);
        // The optional tells a missing "ticks" from a stored tick count of 0, which passes this
        // test.
        if (!older.Ticks) throw MP::InvalidDataError("older date record has no \"ticks\"");
        int64_t ticks = older.Ticks->Value;
        // Both bounds are inclusive; the check stands before the constructor so that a damaged
        // count ends as a data error naming the number.
        if (ticks < Engine::DateTime::MinTicks || ticks > Engine::DateTime::MaxTicks) {
            throw MP::InvalidDataError("older date record holds ticks outside the date range: " + std::to_string(ticks));
        }
        // A map without "kind" leaves the member at Unspecified, so 0 passes; a stored 3 throws
        // here instead of being cast to a kind with no name.
        int32_t kind = static_cast<int32_t>(older.Kind);
        if (kind < 0 || kind > 2) throw MP::InvalidDataError("older date record holds an unknown kind: " + std::to_string(kind));
        // Set only after the checks, so a rejected record leaves the caller's readSize untouched.
        readSize = size;
        return Engine::DateTime(ticks, static_cast<Engine::DateTimeKind>(kind));
    }
    int size = 0;
    MP::Timestamp t = B::ReadTimestamp(bytes, offset, size);
    Engine::DateTime d = MP::FromTimestamp(t);
    readSize = size;
    return d;
}

int MsgPackTimeSpanFormatter::Serialize(MP::ByteBuffer& bytes, int offset, const Engine::TimeSpan& value,
                                        const MP::IFormatterResolver&) const {
    return MP::MessagePackBinary::WriteInt64(bytes, offset, value.Ticks());
}

Engine::TimeSpan MsgPackTimeSpanFormatter::Deserialize(MP::ByteView bytes, int offset, const MP::IFormatterResolver& r,
                                                       int& readSize) const {
    using B = MP::MessagePackBinary;
    if (B::GetMessagePackType(bytes, offset) == MP::MessagePackType::Map) {
        // readSize comes from the record read and covers the whole map, not just the tick number,
        // so the caller resumes after the map.
        MsgPackTimeSpan older = r.GetFormatterWithVerify<MsgPackTimeSpan>().Deserialize(bytes, offset, r, readSize);
        return Engine::TimeSpan(older.Ticks);
    }
    return Engine::TimeSpan(B::ReadInt64(bytes, offset, readSize));
}

}  // namespace Framework::Serialize::Formatters
