/*
 * Converts dates to and from the wire timestamp and reads GUIDs from their text. Writing a date
 * goes through ToTimestamp and reading one comes back through FromTimestamp, both working in ticks
 * counted from year 1. Nothing here keeps state, and input that doesn't fit ends in
 * InvalidDataError.
 */
#include "serialization/StandardFormatters.h"
#include "serialization/WireGuid.h"

namespace Ovani::MessagePack {
namespace {

constexpr int64_t kTicksPerSecond = Engine::TimeSpan::TicksPerSecond;
// Seconds from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochSeconds = 62'135'596'800;

}  // namespace

// One tick is 100 ns. The epoch is subtracted after the division, so a date before 1970 gets
// negative seconds while its nanoseconds still count forward: half a second before 1970 gives -1
// and 500,000,000.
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
    // Must precede the multiplication below, which could overflow int64 for arbitrary seconds.
    if (value.seconds < -kUnixEpochSeconds || value.seconds > maxSeconds) {
        throw InvalidDataError("timestamp of " + std::to_string(value.seconds) + " seconds is outside the date range");
    }
    int64_t ticks = (value.seconds + kUnixEpochSeconds) * kTicksPerSecond + value.nanoseconds / 100;
    // The first check sees only whole seconds; a large nanoseconds part added to the last one can
    // still pass MaxTicks.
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

// Fixes the accepted shape before the engine's parser sees the text: 32 hex digits, or 36
// characters with hyphens at 8, 13, 18 and 23. A wrong shape leaves `result` untouched.
bool TryParseWireGuid(std::string_view text, Engine::Guid& result) {
    if (text.size() != 36 && text.size() != 32) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool hyphen = text.size() == 36 && (i == 8 || i == 13 || i == 18 || i == 23);
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (hyphen ? c != '-' : !hex) return false;
    }
    return Engine::Guid::TryParse(text, result);
}

Engine::Guid GuidFormatter::Deserialize(ByteView bytes, int offset, const IFormatterResolver&, int& readSize) const {
    int size = 0;
    ByteSegment text = MessagePackBinary::ReadStringSegment(bytes, offset, size);
    Engine::Guid g;
    // Quotes at most 40 characters, so a long string can't swell the message.
    if (!TryParseWireGuid(text.view(), g)) throw InvalidDataError("not a GUID: " + std::string(text.view().substr(0, 40)));
    readSize = size;
    return g;
}

}  // namespace Ovani::MessagePack
