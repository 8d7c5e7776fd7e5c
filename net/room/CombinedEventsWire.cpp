#include "net/room/CombinedEventsWire.h"

#include <cstring>
#include <string_view>

#include "serialization/MessagePackBinary.h"

namespace Ovani {

namespace E = Ovani::MessagePack::Encode;
namespace Code = Ovani::MessagePack::MessagePackCode;

namespace {

// The record's keys with their fixstr headers, as the map codec writes them.
constexpr std::string_view kEventsKey = "\xa6" "events";
constexpr std::string_view kBytesKey = "\xa5" "bytes";
constexpr std::string_view kEventCodeKey = "\xa9" "eventCode";
constexpr std::string_view kLengthKey = "\xa6" "length";

uint8_t* Put(uint8_t* p, std::string_view raw) {
    std::memcpy(p, raw.data(), raw.size());
    return p + raw.size();
}

// A forward reader that fails (and stays failed) at the first byte that is not what the written
// form has there.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> bytes) : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return p_ == end_; }
    size_t left() const { return static_cast<size_t>(end_ - p_); }

    bool Raw(std::string_view raw) {
        if (!ok_ || left() < raw.size() || std::memcmp(p_, raw.data(), raw.size()) != 0) return ok_ = false;
        p_ += raw.size();
        return true;
    }
    uint8_t Byte() {
        if (!ok_ || left() < 1) return Fail();
        return *p_++;
    }
    uint32_t BE(int n) {
        if (!ok_ || left() < static_cast<size_t>(n)) return Fail();
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | *p_++;
        return v;
    }
    // The forms the map codec reads a uint16 from: fixint, uint 8, uint 16.
    uint16_t UInt16() {
        const uint8_t c = Byte();
        if (c <= 0x7f) return c;
        if (c == Code::UInt8) return static_cast<uint16_t>(BE(1));
        if (c == Code::UInt16) return static_cast<uint16_t>(BE(2));
        return Fail();
    }
    uint32_t ArrayHeader() {
        const uint8_t c = Byte();
        if (c >= Code::MinFixArray && c <= Code::MaxFixArray) return c - Code::MinFixArray;
        if (c == Code::Array16) return BE(2);
        return Fail();
    }
    // A bin, as a view.
    std::span<const uint8_t> Bin() {
        const uint8_t c = Byte();
        const int width = c == Code::Bin8 ? 1 : c == Code::Bin16 ? 2 : c == Code::Bin32 ? 4 : 0;
        if (width == 0) {
            Fail();
            return {};
        }
        const uint32_t n = BE(width);
        if (!ok_ || left() < n) {
            Fail();
            return {};
        }
        const std::span<const uint8_t> out(p_, n);
        p_ += n;
        return out;
    }

private:
    uint8_t Fail() {
        ok_ = false;
        return 0;
    }
    const uint8_t* p_;
    const uint8_t* end_;
    bool ok_ = true;
};

}  // namespace

void WriteCombinedEvents(Framework::MsgPackWriter& w, std::span<const CombinedEventsParameter::EventParameter> events,
                         std::span<const uint8_t> bytes) {
    // One reservation for the map, its keys and the whole list: an entry is at most a fixmap,
    // two keys and two uint 16.
    constexpr size_t kEntryMost = 1 + kEventCodeKey.size() + 3 + kLengthKey.size() + 3;
    uint8_t* p = w.Reserve(1 + kEventsKey.size() + E::kMaxHeader + events.size() * kEntryMost + kBytesKey.size());
    p = E::MapHeader(p, 2);
    p = Put(p, kEventsKey);
    p = E::ArrayHeader(p, static_cast<uint32_t>(events.size()));
    for (const auto& e : events) {
        p = E::MapHeader(p, 2);
        p = Put(p, kEventCodeKey);
        p = E::UInt(p, e.eventCode);
        p = Put(p, kLengthKey);
        p = E::UInt(p, e.length);
    }
    w.Commit(Put(p, kBytesKey));
    w.Write(bytes);
}

std::optional<CombinedEventsView> ReadWrittenCombinedEvents(std::span<const uint8_t> plain) {
    Cursor c(plain);
    CombinedEventsView view;
    if (!c.Raw("\x82") || !c.Raw(kEventsKey)) return std::nullopt;
    const uint32_t n = c.ArrayHeader();
    // A stated count the bytes left cannot hold goes to the map codec, before anything is reserved.
    constexpr size_t kEntryLeast = 1 + kEventCodeKey.size() + 1 + kLengthKey.size() + 1;
    if (!c.ok() || n > c.left() / kEntryLeast) return std::nullopt;
    view.events.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        c.Raw("\x82");
        c.Raw(kEventCodeKey);
        const uint16_t code = c.UInt16();
        c.Raw(kLengthKey);
        const uint16_t length = c.UInt16();
        if (!c.ok()) return std::nullopt;
        view.events.push_back({code, length});
    }
    if (!c.Raw(kBytesKey)) return std::nullopt;
    view.bytes = c.Bin();
    if (!c.ok() || !c.atEnd()) return std::nullopt;
    return view;
}

}  // namespace Ovani
