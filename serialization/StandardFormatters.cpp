#include "serialization/StandardFormatters.h"

namespace Ovani::MessagePack {
namespace {

constexpr int64_t kTicksPerSecond = Engine::TimeSpan::TicksPerSecond;
// Seconds from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochSeconds = 62'135'596'800;

}  // namespace

Timestamp ToTimestamp(const Engine::DateTime& value) {
    Engine::DateTime utc = value.Kind() == Engine::DateTimeKind::Utc ? value : value.ToUniversalTime();
    int64_t ticks = utc.Ticks();
    Timestamp t;
    t.seconds = ticks / kTicksPerSecond - kUnixEpochSeconds;
    t.nanoseconds = static_cast<uint32_t>((ticks % kTicksPerSecond) * 100);
    return t;
}

Engine::DateTime FromTimestamp(const Timestamp& value) {
    constexpr int64_t maxSeconds = Engine::DateTime::MaxTicks / kTicksPerSecond - kUnixEpochSeconds;
    if (value.seconds < -kUnixEpochSeconds || value.seconds > maxSeconds) {
        throw InvalidDataError("timestamp of " + std::to_string(value.seconds) + " seconds is outside the date range");
    }
    int64_t ticks = (value.seconds + kUnixEpochSeconds) * kTicksPerSecond + value.nanoseconds / 100;
    if (ticks > Engine::DateTime::MaxTicks) throw InvalidDataError("timestamp is outside the date range");
    return Engine::DateTime(ticks, Engine::DateTimeKind::Utc);
}

int StandardDateTimeFormatter::Serialize(ByteBuffer& bytes, int offset, const Engine::DateTime& value,
                                         const IFormatterResolver&) const {
    return MessagePackBinary::WriteTimestamp(bytes, offset, ToTimestamp(value));
}

Engine::DateTime StandardDateTimeFormatter::Deserialize(ByteView bytes, int offset, const IFormatterResolver&,
                                                        int& readSize) const {
    int size = 0;
    Timestamp t = MessagePackBinary::ReadTimestamp(bytes, offset, size);
    Engine::DateTime d = FromTimestamp(t);
    readSize = size;
    return d;
}

Engine::Guid GuidFormatter::Deserialize(ByteView bytes, int offset, const IFormatterResolver&, int& readSize) const {
    int size = 0;
    ByteSegment text = MessagePackBinary::ReadStringSegment(bytes, offset, size);
    Engine::Guid g;
    if (!Engine::Guid::TryParse(text.view(), g)) throw InvalidDataError("not a GUID: " + std::string(text.view().substr(0, 40)));
    readSize = size;
    return g;
}

}  // namespace Ovani::MessagePack
