/*
 * Resolves the map keys that the header's inline reader passes on, and writes keys by number.
 * RecordKeys::Read matches "1" to "60" against one shared table and copies other text;
 * ReadRecordKey builds on it to number longer decimal keys and to tell names from numbers. Only
 * the key is consumed, so the reader is left at its value.
 */
#include "serialization/RecordCodec.h"

#include <array>
#include <cstring>

namespace Framework::Serialize {
namespace {

const std::array<std::string, RecordKeys::kCount + 1>& KeyTexts() {
    static const std::array<std::string, RecordKeys::kCount + 1> texts = [] {
        // Slot 0 stays empty so that a key's number is its index; the table lives in static
        // storage, so RecordKey may keep pointers into it.
        std::array<std::string, RecordKeys::kCount + 1> t;
        for (int i = 1; i <= RecordKeys::kCount; ++i) t[i] = std::to_string(i);
        return t;
    }();
    return texts;
}

}  // namespace

bool ArraySegmentComparer::Equals(ByteSegment a, ByteSegment b) {
    return a.count == b.count && (a.count == 0 || std::memcmp(a.data, b.data, static_cast<size_t>(a.count)) == 0);
}

int32_t ArraySegmentComparer::GetHashCode(ByteSegment a) {
    uint32_t hash = 0;
    // Longer segments that share four bytes collide ("12345" and "12346" both give 0x31323334),
    // and Equals tells them apart.
    for (int i = 0; i < a.count && i < 4; ++i) hash = (hash << 8) | a.data[i];
    return static_cast<int32_t>(hash);
}

RecordKey RecordKeys::Read(MsgPackReader& reader) {
    RecordKey key;
    if (reader.IsNil()) {
        reader.SkipNil();
        key.nil = true;
        return key;
    }
    ByteSegment s = reader.ReadStringSegment();
    // "1".."60": one or two digits, no leading zero.
    if (s.count >= 1 && s.count <= 2 && s.data[0] >= '1' && s.data[0] <= '9') {
        int n = s.data[0] - '0';
        bool digits = true;
        if (s.count == 2) {
            if (s.data[1] >= '0' && s.data[1] <= '9') n = n * 10 + (s.data[1] - '0');
            else digits = false;
        }
        // "61" to "99" parse but lie past the table, so they fall through to the decoded copy.
        if (digits && n <= kCount) {
            key.shared = &KeyTexts()[n];
            key.number = n;
            return key;
        }
    }
    key.decoded.assign(s.view());
    return key;
}

const std::string& RecordKeys::Text(int n) {
    static const std::string empty;
    return n >= 1 && n <= kCount ? KeyTexts()[n] : empty;
}

void RecordKeys::Write(MsgPackWriter& writer, int n) {
    if (n >= 1 && n <= kCount) writer.Write(std::string_view(KeyTexts()[n]));
    else writer.Write(std::to_string(n));
}

namespace detail {

ReadKey ReadRecordKey(MsgPackReader& r) {
    RecordKey key = RecordKeys::Read(r);
    // A nil key is number 0 and not foreign, so one such key keeps Unpack from raising the
    // field-name error.
    if (key.nil) return {};
    if (key.number > 0) return {key.number, false};
    const std::string_view text = key.text();
    bool digits = !text.empty();
    int number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') digits = false;
    }
    // Keys above the shared table ("61", ...) still name fields; a leading zero names none.
    if (digits && text.size() <= 6 && text[0] != '0') {
        // At most six digits get here, so the sum cannot overflow: "120" runs 1, 12, 120.
        for (char c : text) number = number * 10 + (c - '0');
    }
    // "007" gives 0 without being foreign, and its value is skipped; an empty key counts as
    // foreign.
    return {number, !digits};
}

void ThrowFieldNameMap(std::string_view recordName) {
    throw Ovani::MessagePack::InvalidDataError(
        "record " + std::string(recordName) +
        " is read by decimal keys, but the map's keys are all names: a record of the field-name form (OVANI_RECORD) "
        "read as one of the decimal-key form (OVANI_PACKABLE)");
}

}  // namespace detail

}  // namespace Framework::Serialize
