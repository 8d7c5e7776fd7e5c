#pragma once
// The record codec of the API, master and socket records: each record writes itself as one
// MessagePack map whose keys are the decimal strings "1", "2", ... numbering its fields, and
// reads itself back from one, in any key order, skipping keys it does not know.
//
// A record declares its codec once, next to its fields, and gets Pack and Unpack from it:
//
//   struct Master : Framework::IPackable, Framework::IUnpackable<Master> {
//       std::string Name; uint32_t Size = 0;
//       static constexpr auto kCodec = Framework::Serialize::MakeRecordCodec<Master>(
//           Framework::Serialize::K(1, &Master::Name), Framework::Serialize::K(2, &Master::Size));
//       void Pack(Framework::MsgPackWriter& w) const override { kCodec.Pack(*this, w); }
//       Master& Unpack(Framework::MsgPackReader& r) override { kCodec.Unpack(*this, r); return *this; }
//   };
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "serialization/MsgPackReader.h"
#include "serialization/MsgPackWriter.h"
#include "serialization/ReadDepthGuard.h"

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

template <class T, class M>
struct CodecField {
    int key;
    M T::*ptr;
    FieldOption option;
};

template <class T, class M>
constexpr CodecField<T, M> K(int key, M T::*ptr, FieldOption option = FieldOption::None) {
    return {key, ptr, option};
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

template <class M>
void WriteValue(MsgPackWriter& w, const M& v) {
    using Ovani::MessagePack::MsgArray;
    using Ovani::MessagePack::MsgObject;
    if constexpr (std::is_same_v<M, bool>) w.Write(v);
    else if constexpr (std::is_enum_v<M>) w.Write(static_cast<uint32_t>(v));
    else if constexpr (std::is_integral_v<M>) w.Write(v);
    else if constexpr (std::is_same_v<M, std::string>) w.Write(std::string_view(v));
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
    else if constexpr (std::is_integral_v<M>) {
        int32_t n = r.ReadInt32();
        if (n < std::numeric_limits<M>::min() || n > std::numeric_limits<M>::max()) throw Ovani::MessagePack::OverflowError();
        v = static_cast<M>(n);
    } else if constexpr (std::is_same_v<M, std::string>) v = r.ReadString().value_or(std::string());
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

}  // namespace detail

template <class T, class... Fields>
class RecordCodec {
public:
    constexpr explicit RecordCodec(Fields... fields) : fields_(fields...) {}

    void Pack(const T& record, MsgPackWriter& w) const {
        int count = 0;
        std::apply([&](const auto&... f) { ((count += detail::IsAbsent(record.*(f.ptr)) ? 0 : 1), ...); }, fields_);
        w.WriteMapHeader(count);
        std::apply(
            [&](const auto&... f) {
                (
                    [&] {
                        const auto& v = record.*(f.ptr);
                        if (detail::IsAbsent(v)) return;
                        RecordKeys::Write(w, f.key);
                        detail::WriteValue(w, v);
                    }(),
                    ...);
            },
            fields_);
    }

    void Unpack(T& record, MsgPackReader& r) const {
        // A record may hold its own kind (through a shared record or a list); each record read
        // is one level, so input nested without end is rejected instead of exhausting the stack.
        Ovani::MessagePack::ReadDepthGuard depth;
        int pairs = r.ReadMapHeader();
        for (int i = 0; i < pairs; ++i) {
            RecordKey key = RecordKeys::Read(r);
            bool known = false;
            if (key.number > 0) {
                std::apply([&](const auto&... f) { ((known = known || ReadField(f, key.number, record, r)), ...); }, fields_);
            } else if (!key.nil) {
                int number = ParseNumber(key.text());
                if (number > 0) {
                    std::apply([&](const auto&... f) { ((known = known || ReadField(f, number, record, r)), ...); }, fields_);
                }
            }
            if (!known) r.ReadNextBlock();
        }
    }

private:
    template <class F>
    static bool ReadField(const F& f, int number, T& record, MsgPackReader& r) {
        if (f.key != number) return false;
        auto& v = record.*(f.ptr);
        if (r.IsNil()) {
            r.SkipNil();
            if (f.option != FieldOption::NilKeepsCurrent) detail::ReadNil(v);
        } else {
            detail::ReadValue(r, v);
        }
        return true;
    }
    // Keys above the shared table ("61", ...) still name fields.
    static int ParseNumber(std::string_view s) {
        if (s.empty() || s.size() > 6 || s[0] == '0') return 0;
        int n = 0;
        for (char c : s) {
            if (c < '0' || c > '9') return 0;
            n = n * 10 + (c - '0');
        }
        return n;
    }

    std::tuple<Fields...> fields_;
};

template <class T, class... Fields>
constexpr RecordCodec<T, Fields...> MakeRecordCodec(Fields... fields) {
    return RecordCodec<T, Fields...>(fields...);
}

}  // namespace Serialize
}  // namespace Framework
