#pragma once
// The record codec of the API, master and room-event records: each record writes itself as one
// MessagePack map whose keys are the decimal strings "1", "2", ... numbering its fields, and
// reads itself back from one, in any key order, skipping keys it does not know.
//
// Records declare themselves with OVANI_PACKABLE (Packable.h), which builds on this codec; a
// record needs a codec of its own only for a field option the declaration has no room for:
//
//   struct Present : Framework::IPackable, Framework::IUnpackable<Present> {
//       uint32_t ReceivedAt = 0;
//       static constexpr auto kCodec = Framework::Serialize::MakeRecordCodec<Present>(
//           Framework::Serialize::K(5, &Present::ReceivedAt, Framework::Serialize::FieldOption::NilKeepsCurrent));
//       void Pack(Framework::MsgPackWriter& w) const override { kCodec.Pack(*this, w); }
//       Present& Unpack(Framework::MsgPackReader& r) override { kCodec.Unpack(*this, r); return *this; }
//   };
//
// Every key's bytes are encoded once, when the codec is made; writing a field is one room check
// for its key and value. Reading takes the one- and two-digit keys inline.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "serialization/MsgPackReader.h"
#include "serialization/MsgPackWriter.h"
#include "serialization/ReadDepthGuard.h"
#include "serialization/Record.h"
#include "serialization/TypeName.h"

namespace Framework {

// A record that writes itself through the record codec.
class IPackable {
public:
    virtual ~IPackable() = default;
    virtual void Pack(MsgPackWriter& writer) const = 0;
};

// A record that reads itself through the record codec and returns itself filled.
template <class T>
class IUnpackable {
public:
    virtual ~IUnpackable() = default;
    virtual T& Unpack(MsgPackReader& reader) = 0;
};

// Marks the records that go through the encrypted envelope (the save and backup records).
// Nothing reads it.
struct PackableAttribute {};

namespace Serialize {

using Ovani::MessagePack::ByteSegment;

// Equality and hash of raw byte segments: the key table of the record codec and of the keyed
// record formatters compare keys by their bytes, never decoding them.
struct ArraySegmentComparer {
    static bool Equals(ByteSegment a, ByteSegment b);
    // The first up to four bytes read as a big-endian number ("7" is 0x37, "12" is 0x3132).
    static int32_t GetHashCode(ByteSegment a);
    size_t operator()(ByteSegment a) const { return static_cast<uint32_t>(GetHashCode(a)); }
    bool operator()(ByteSegment a, ByteSegment b) const { return Equals(a, b); }
};

// A map key of a record as read: the shared string of "1".."60", a decoded other string, or nil.
struct RecordKey {
    const std::string* shared = nullptr;
    std::string decoded;
    bool nil = false;
    // 1..60 for the shared keys, 0 for any other key and for nil.
    int number = 0;
    std::string_view text() const { return shared ? std::string_view(*shared) : std::string_view(decoded); }
};

class RecordKeys {
public:
    static constexpr int kCount = 60;
    // Reads one map key. Throws the invalid-code error for a key that is neither a string nor nil.
    static RecordKey Read(MsgPackReader& reader);
    // The shared string of key n (1..60).
    static const std::string& Text(int n);
    // Writes key n as its decimal string.
    static void Write(MsgPackWriter& writer, int n);
};

// Field options.
enum class FieldOption : uint32_t {
    None = 0,
    NilKeepsCurrent = 1,  // a nil value leaves the field as it is
};

// A field key as written: its string header and decimal digits (keys up to 999999).
struct KeyBytes {
    std::array<uint8_t, 8> bytes{};
    uint8_t size = 0;
    static constexpr KeyBytes Of(int key) {
        KeyBytes k;
        char digits[8] = {};
        int n = 0;
        for (int v = key; v > 0 && n < 7; v /= 10) digits[n++] = static_cast<char>('0' + v % 10);
        k.bytes[0] = static_cast<uint8_t>(0xa0 + n);
        for (int i = 0; i < n; ++i) k.bytes[static_cast<size_t>(1 + i)] = static_cast<uint8_t>(digits[n - 1 - i]);
        k.size = static_cast<uint8_t>(n + 1);
        return k;
    }
};

template <class T, class M>
struct CodecField {
    int key;
    M T::*ptr;
    FieldOption option;
    KeyBytes keyBytes;
};

template <class T, class M>
constexpr CodecField<T, M> K(int key, M T::*ptr, FieldOption option = FieldOption::None) {
    return {key, ptr, option, KeyBytes::Of(key)};
}

namespace detail {

template <class X>
struct IsOptional : std::false_type {};
template <class X>
struct IsOptional<std::optional<X>> : std::true_type {};
template <class X>
struct IsShared : std::false_type {};
template <class X>
struct IsShared<std::shared_ptr<X>> : std::true_type {};
template <class X>
struct IsVector : std::false_type {};
template <class X>
struct IsVector<std::vector<X>> : std::true_type {};

template <class X>
concept NumberList = IsVector<X>::value && std::is_integral_v<typename X::value_type>;
template <class X>
concept Record = requires(const X& c, X& m, MsgPackWriter& w, MsgPackReader& r) {
    c.Pack(w);
    m.Unpack(r);
};

// Whether the field is left out (with its key) when it holds nothing.
template <class M>
bool IsAbsent(const M& v) {
    if constexpr (IsOptional<M>::value) {
        if constexpr (std::is_same_v<typename M::value_type, std::string>) return false;  // a null string is nil
        else return !v.has_value();
    } else if constexpr (IsShared<M>::value) {
        return !v;
    } else {
        return false;
    }
}

// Values written in at most kMaxScalar bytes.
template <class M>
inline constexpr bool IsScalar = std::is_arithmetic_v<M> || std::is_enum_v<M>;

template <class M>
uint8_t* EncodeScalar(uint8_t* p, const M& v) {
    namespace E = Ovani::MessagePack::Encode;
    if constexpr (std::is_same_v<M, bool>) return E::Bool(p, v);
    else if constexpr (std::is_enum_v<M>) return E::UInt(p, static_cast<uint32_t>(v));  // written unsigned
    else if constexpr (std::is_same_v<M, float>) return E::Float32(p, v);
    else if constexpr (std::is_same_v<M, double>) return E::Float64(p, v);
    else if constexpr (std::is_signed_v<M>) return E::Int(p, v);
    else return E::UInt(p, v);
}

// Writes the key and the value; scalars and strings with one room check.
template <class M>
void WriteKeyed(MsgPackWriter& w, const KeyBytes& key, const M& v);

template <class M>
void WriteValue(MsgPackWriter& w, const M& v) {
    using Ovani::MessagePack::MsgArray;
    using Ovani::MessagePack::MsgObject;
    namespace E = Ovani::MessagePack::Encode;
    if constexpr (IsScalar<M> && !std::is_same_v<M, long double>) w.Commit(EncodeScalar(w.Reserve(E::kMaxScalar), v));
    else if constexpr (std::is_same_v<M, std::string>) w.Commit(E::Str(w.Reserve(E::kMaxHeader + v.size()), v));
    else if constexpr (std::is_same_v<M, std::optional<std::string>>) w.Write(v);
    else if constexpr (std::is_same_v<M, std::vector<uint8_t>>) w.Write(std::span<const uint8_t>(v));
    else if constexpr (IsOptional<M>::value) WriteValue(w, *v);
    else if constexpr (IsShared<M>::value) WriteValue(w, *v);
    else if constexpr (Record<M>) v.Pack(w);
    else if constexpr (IsVector<M>::value) {
        using E = typename M::value_type;
        w.WriteArrayHeader(static_cast<int>(v.size()));
        for (const E& e : v) {
            if constexpr (NumberList<E>) {
                // Inner lists of numbers go through the untyped writer: fixed-width uint 64.
                MsgArray inner;
                inner.reserve(e.size());
                for (auto n : e) inner.emplace_back(static_cast<uint64_t>(n));
                w.Write(MsgObject(std::move(inner)));
            } else {
                WriteValue(w, e);
            }
        }
    } else {
        static_assert(sizeof(M) == 0, "type not supported by the record codec");
    }
}

template <class M>
void WriteKeyed(MsgPackWriter& w, const KeyBytes& key, const M& v) {
    namespace E = Ovani::MessagePack::Encode;
    if constexpr (IsScalar<M> && !std::is_same_v<M, long double>) {
        uint8_t* p = w.Reserve(sizeof key.bytes + E::kMaxScalar);
        std::memcpy(p, key.bytes.data(), sizeof key.bytes);  // a whole word; only key.size counts
        w.Commit(EncodeScalar(p + key.size, v));
    } else if constexpr (std::is_same_v<M, std::string>) {
        uint8_t* p = w.Reserve(sizeof key.bytes + E::kMaxHeader + v.size());
        std::memcpy(p, key.bytes.data(), sizeof key.bytes);
        w.Commit(E::Str(p + key.size, v));
    } else {
        uint8_t* p = w.Reserve(sizeof key.bytes);
        std::memcpy(p, key.bytes.data(), sizeof key.bytes);
        w.Commit(p + key.size);
        WriteValue(w, v);
    }
}

// Reads a value that is not nil (the caller has handled nil).
template <class M>
void ReadValue(MsgPackReader& r, M& v) {
    if constexpr (std::is_same_v<M, bool>) v = r.ReadBoolean();
    else if constexpr (std::is_enum_v<M>) v = static_cast<M>(r.ReadInt32());
    else if constexpr (std::is_same_v<M, uint32_t> || std::is_same_v<M, uint16_t> || std::is_same_v<M, uint8_t>) {
        uint32_t n = r.ReadUInt32();
        if (n > std::numeric_limits<M>::max()) throw Ovani::MessagePack::OverflowError();
        v = static_cast<M>(n);
    } else if constexpr (std::is_same_v<M, uint64_t>) v = r.ReadUInt64();
    else if constexpr (std::is_same_v<M, int64_t>) v = r.ReadInt64();
    else if constexpr (std::is_same_v<M, float>) v = r.ReadFloat();
    else if constexpr (std::is_same_v<M, double>) v = r.ReadDouble();
    else if constexpr (std::is_integral_v<M>) {
        int32_t n = r.ReadInt32();
        if (n < std::numeric_limits<M>::min() || n > std::numeric_limits<M>::max()) throw Ovani::MessagePack::OverflowError();
        v = static_cast<M>(n);
    } else if constexpr (std::is_same_v<M, std::string>) {
        const ByteSegment text = r.ReadStringSegment();
        v.assign(reinterpret_cast<const char*>(text.data), static_cast<size_t>(text.count));
    }
    else if constexpr (std::is_same_v<M, std::optional<std::string>>) v = r.ReadString();
    else if constexpr (std::is_same_v<M, std::vector<uint8_t>>) v = r.ReadBytes().value_or(std::vector<uint8_t>());
    else if constexpr (IsOptional<M>::value) {
        typename M::value_type inner{};
        ReadValue(r, inner);
        v = std::move(inner);
    } else if constexpr (IsShared<M>::value) {
        auto inner = std::make_shared<typename M::element_type>();
        ReadValue(r, *inner);
        v = std::move(inner);
    } else if constexpr (Record<M>) {
        M fresh{};
        fresh.Unpack(r);
        v = std::move(fresh);
    } else if constexpr (IsVector<M>::value) {
        using E = typename M::value_type;
        int n = r.ReadArrayHeader();  // bounded by the remaining bytes
        v.clear();
        v.reserve(Ovani::MessagePack::InitialCapacity(static_cast<uint64_t>(n)));
        for (int i = 0; i < n; ++i) {
            if (r.IsNil()) {
                r.SkipNil();  // null elements are dropped
                continue;
            }
            E e{};
            ReadValue(r, e);
            v.push_back(std::move(e));
        }
    } else {
        static_assert(sizeof(M) == 0, "type not supported by the record codec");
    }
}

// What a nil value leaves in the field: the type's default (empty string, 0, false, no record);
// a list keeps what it holds.
template <class M>
void ReadNil(M& v) {
    if constexpr (IsVector<M>::value && !std::is_same_v<M, std::vector<uint8_t>>) return;
    else v = M{};
}

// The key of one map pair: its number (0 for none), and whether it is a string that is not a
// decimal number (the key of a record of the field-name form).
struct ReadKey {
    int number = 0;
    bool foreign = false;
};

// Reads one map key; "1".."99" inline, the rest through RecordKeys.
ReadKey ReadRecordKey(MsgPackReader& r);

inline ReadKey ReadRecordKeyInline(MsgPackReader& r) {
    const auto bytes = r.bytes();
    const size_t at = static_cast<size_t>(r.offset());
    if (at + 3 <= bytes.size()) {
        const uint8_t* p = bytes.data() + at;
        if (p[0] == 0xa1 && p[1] >= '1' && p[1] <= '9') {
            r.set_offset(r.offset() + 2);
            return {p[1] - '0', false};
        }
        if (p[0] == 0xa2 && p[1] >= '1' && p[1] <= '9' && p[2] >= '0' && p[2] <= '9') {
            r.set_offset(r.offset() + 3);
            return {(p[1] - '0') * 10 + (p[2] - '0'), false};
        }
    }
    return ReadRecordKey(r);
}

// A map of a record read by the wrong form: every key is a field name. Raised rather than
// leaving every field at its default.
[[noreturn]] void ThrowFieldNameMap(std::string_view recordName);

}  // namespace detail

template <class T, class... Fields>
class RecordCodec {
public:
    constexpr explicit RecordCodec(Fields... fields) : fields_(fields...) {
        slot_.fill(kNoSlot);
        int index = 0;
        ((fields.key > 0 && fields.key < kSlotKeys && slot_[static_cast<size_t>(fields.key)] == kNoSlot
              ? (slot_[static_cast<size_t>(fields.key)] = static_cast<uint8_t>(index), 0)
              : 0,
          ++index),
         ...);
    }

    void Pack(const T& record, MsgPackWriter& w) const {
        namespace E = Ovani::MessagePack::Encode;
        int count = 0;
        std::apply([&](const auto&... f) { ((count += detail::IsAbsent(record.*(f.ptr)) ? 0 : 1), ...); }, fields_);
        w.Commit(E::MapHeader(w.Reserve(E::kMaxHeader), static_cast<uint32_t>(count)));
        std::apply(
            [&](const auto&... f) {
                (
                    [&] {
                        const auto& v = record.*(f.ptr);
                        if (detail::IsAbsent(v)) return;
                        detail::WriteKeyed(w, f.keyBytes, v);
                    }(),
                    ...);
            },
            fields_);
    }

    void Unpack(T& record, MsgPackReader& r) const {
        // A record may hold its own kind (through a shared record or a list); each record read
        // is one level, so input nested without end is rejected instead of exhausting the stack.
        Ovani::MessagePack::ReadDepthGuard depth;
        const int pairs = r.ReadMapHeader();
        int known = 0, foreign = 0;
        for (int i = 0; i < pairs; ++i) {
            const detail::ReadKey key = detail::ReadRecordKeyInline(r);
            bool found = false;
            if (key.number > 0 && key.number < kSlotKeys) {
                const uint8_t slot = slot_[static_cast<size_t>(key.number)];
                if (slot != kNoSlot) {
                    kReaders[slot](*this, record, r);
                    found = true;
                }
            } else if (key.number > 0) {
                std::apply([&](const auto&... f) { ((found = found || ReadField(f, key.number, record, r)), ...); }, fields_);
            }
            if (found) ++known;
            else r.ReadNextBlock();
            if (key.foreign) ++foreign;
        }
        // Unknown keys are skipped, but a map whose keys are all field names is a record of the
        // save form read as a decimal-key record: every field would silently stay at its default.
        if (pairs > 0 && known == 0 && foreign == pairs) detail::ThrowFieldNameMap(Ovani::MessagePack::detail::RawTypeName<T>());
    }

private:
    // Keys below kSlotKeys find their field through slot_, one table look-up and one call; the
    // rest (and repeated keys in a hand-made codec) through a walk over the fields.
    static constexpr int kSlotKeys = 64;
    static constexpr uint8_t kNoSlot = 0xff;
    static_assert(sizeof...(Fields) < kNoSlot, "too many fields for one record");

    using FieldReader = void (*)(const RecordCodec&, T&, MsgPackReader&);
    template <size_t I>
    static void ReadFieldAt(const RecordCodec& codec, T& record, MsgPackReader& r) {
        ReadValueOf(std::get<I>(codec.fields_), record, r);
    }
    template <size_t... I>
    static constexpr std::array<FieldReader, sizeof...(Fields)> MakeReaders(std::index_sequence<I...>) {
        return {&ReadFieldAt<I>...};
    }
    static constexpr std::array<FieldReader, sizeof...(Fields)> kReaders = MakeReaders(std::index_sequence_for<Fields...>{});

    template <class F>
    static bool ReadField(const F& f, int number, T& record, MsgPackReader& r) {
        if (f.key != number) return false;
        ReadValueOf(f, record, r);
        return true;
    }
    template <class F>
    static void ReadValueOf(const F& f, T& record, MsgPackReader& r) {
        auto& v = record.*(f.ptr);
        if (r.IsNil()) {
            r.SkipNil();
            if (f.option != FieldOption::NilKeepsCurrent) detail::ReadNil(v);
        } else {
            detail::ReadValue(r, v);
        }
    }

    std::tuple<Fields...> fields_;
    std::array<uint8_t, kSlotKeys> slot_{};
};

template <class T, class... Fields>
constexpr RecordCodec<T, Fields...> MakeRecordCodec(Fields... fields) {
    return RecordCodec<T, Fields...>(fields...);
}

namespace detail {

// Makes the codec of T from the fields OVANI_PACKABLE lists.
template <class T>
struct MakeCodecOf {
    template <class... Fields>
    constexpr RecordCodec<T, Fields...> operator()(Fields... fields) const {
        return RecordCodec<T, Fields...>(fields...);
    }
};

// T is declared with OVANI_PACKABLE itself and not also with OVANI_RECORD: one record, one form.
template <class T>
constexpr bool DeclaredPackable() {
    if constexpr (Ovani::MessagePack::HasPackableMembers<T>) {
        return std::is_same_v<typename T::OvaniPackableType, T> && !Ovani::MessagePack::HasRecordMembers<T>;
    } else {
        return false;
    }
}

}  // namespace detail

}  // namespace Serialize
}  // namespace Framework
