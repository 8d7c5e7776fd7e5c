#pragma once
// The game's date and duration formatters. They write the standard forms (a date as the
// timestamp extension in universal time, a duration as its tick count) and also read the older
// stored forms, maps of the types' internal fields:
//   date     {"ticks": {"_ticks": N}, "kind": K}
//   duration {"_ticks": N}
#include <cstdint>
#include <optional>

#include "engine/text/DateTime.h"
#include "serialization/Record.h"
#include "serialization/StandardFormatters.h"

namespace Framework::Serialize::Formatters {

namespace MP = Ovani::MessagePack;

class MsgPackDateTimeFormatter final : public MP::IMessagePackFormatter<Engine::DateTime> {
public:
    // The date kind as stored: a 32-bit enum (0 unspecified, 1 universal, 2 local).
    enum class DateTimeKind : int32_t { Unspecified = 0, Utc = 1, Local = 2 };

    struct MsgPackDateTime {
        struct TicksData {
            int64_t Value = 0;
            OVANI_KEYED_RECORD(TicksData, AutoProperty("Value", &TicksData::Value, Key("_ticks")));
        };
        std::optional<TicksData> Ticks;
        DateTimeKind Kind = DateTimeKind::Unspecified;
        OVANI_KEYED_RECORD(MsgPackDateTime,
                           AutoProperty("Ticks", &MsgPackDateTime::Ticks, Key("ticks")),
                           AutoProperty("Kind", &MsgPackDateTime::Kind, Key("kind")));
    };

    int Serialize(MP::ByteBuffer& bytes, int offset, const Engine::DateTime& value,
                  const MP::IFormatterResolver& r) const override;
    Engine::DateTime Deserialize(MP::ByteView bytes, int offset, const MP::IFormatterResolver& r,
                                 int& readSize) const override;
};

class MsgPackTimeSpanFormatter final : public MP::IMessagePackFormatter<Engine::TimeSpan> {
public:
    struct MsgPackTimeSpan {
        int64_t Ticks = 0;
        OVANI_KEYED_RECORD(MsgPackTimeSpan, AutoProperty("Ticks", &MsgPackTimeSpan::Ticks, Key("_ticks")));
    };

    int Serialize(MP::ByteBuffer& bytes, int offset, const Engine::TimeSpan& value,
                  const MP::IFormatterResolver& r) const override;
    Engine::TimeSpan Deserialize(MP::ByteView bytes, int offset, const MP::IFormatterResolver& r,
                                 int& readSize) const override;
};

}  // namespace Framework::Serialize::Formatters
