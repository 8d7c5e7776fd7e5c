#pragma once
// The codec of the name-keyed records (MapRecord.h): one MessagePack map per record, a fixmap
// (map 16 past 15 members) of every member in declaration order, each under its name.
//
// Values, written in the shortest form and read strictly:
//   int32 and enums   non-negative in the unsigned forms; read: fixints, cc cd ce d0 d1 d2
//   uint32            fixint cc cd ce;  uint16: fixint cc cd;  uint8: fixint cc
//   bool              c2 c3 only
//   float             ca; read: ca or any integer form, never a double (cb)
//   string            str; std::optional<std::string>: nil when none; read: nil or any str
//   Guid              d9 24 + 36 lower-case characters; read: 36 or 32 hex digits, any case
//   Vector3, Vector2  fixarray of floats; read: an array, further elements skipped, missing 0
//   Color32           94 + four bytes (fixint or cc); read the same, further elements skipped
//   bytes             bin; std::optional or an ArraySegment without array: nil
//   nested record     its map; std::optional of a class record: nil when none; a struct record
//                     (OVANI_MAP_STRUCT) is never nil, and a nil where it is expected is an error
//   list              array of the elements; std::optional of a list: nil when none
// Peers send nil for a text, a class record or a list that is absent, and an absent one must
// read back absent and go on as nil, never as "", a zero record or an empty list. So a member of
// those kinds is declared std::optional (a byte run may also be an ArraySegment), which the
// codec checks when it is instantiated; a list element that may be absent is declared
// std::optional too, and a nil element of any other list is an error.
// Reading takes keys in any order, skips keys it does not know (their values whole, nested
// items included), lets a repeated key keep its last value, and leaves every member whose key
// never came at zero. A key that is neither a string nor nil, a value of a form its member does
// not take, or input that ends early throws a MessagePackError; no record comes back then.
#include <bitset>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "engine/core/Guid.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "serialization/MapRecord.h"
#include "serialization/MessagePackBinary.h"
#include "serialization/MsgPackReader.h"
#include "serialization/MsgPackWriter.h"
#include "serialization/ReadDepthGuard.h"

namespace Framework::Serialize {

namespace detail {

template <class X>
struct IsOptionalOf : std::false_type {};
template <class X>
struct IsOptionalOf<std::optional<X>> : std::true_type {};
template <class X>
struct IsListOf : std::false_type {};
template <class X>
struct IsListOf<std::vector<X>> : std::true_type {};

// Kinds whose wire form may be nil: as members they must be std::optional, as list elements a
// nil is refused.
template <class M>
inline constexpr bool kNilOnWire =
    std::is_same_v<M, std::string> || IsListOf<M>::value ||
    (Ovani::MessagePack::HasMapRecordMembers<M> && !Ovani::MessagePack::IsMapStruct<M>);

template <class F>
struct FieldMember;
template <class T, class M>
struct FieldMember<MapField<T, M>> {
    using type = M;
};

// The integer forms a member of width `bytes` and signedness takes; anything else is an error.
int64_t ReadMapInteger(MsgPackReader& r, bool isSigned, int bytes);
[[noreturn]] void ThrowStructNil();
// A nil where a value that cannot be absent is expected (`what` names it).
[[noreturn]] void ThrowNilValue(const char* what);
Engine::Guid ReadMapGuid(MsgPackReader& r);
void WriteMapGuid(MsgPackWriter& w, const Engine::Guid& g);
// Reads a fixed-size float array (3 for Vector3, 2 for Vector2): further elements skipped.
void ReadMapFloats(MsgPackReader& r, float* out, int n);
Engine::Color32 ReadMapColor(MsgPackReader& r);
inline bool SameKey(const MapKeyBytes& k, Ovani::MessagePack::ByteSegment s) {
    return k.name.size() == static_cast<size_t>(s.count) && std::memcmp(k.name.data(), s.data, k.name.size()) == 0;
}

template <class M>
void WriteMapValue(MsgPackWriter& w, const M& v) {
    namespace E = Ovani::MessagePack::Encode;
    if constexpr (std::is_same_v<M, bool>) {
        w.Commit(E::Bool(w.Reserve(1), v));
    } else if constexpr (std::is_enum_v<M>) {
        w.Commit(E::Int(w.Reserve(E::kMaxScalar), static_cast<int64_t>(v)));
    } else if constexpr (std::is_same_v<M, float>) {
        w.Commit(E::Float32(w.Reserve(5), v));
    } else if constexpr (std::is_integral_v<M> && std::is_signed_v<M>) {
        w.Commit(E::Int(w.Reserve(E::kMaxScalar), static_cast<int64_t>(v)));
    } else if constexpr (std::is_integral_v<M>) {
        w.Commit(E::UInt(w.Reserve(E::kMaxScalar), static_cast<uint64_t>(v)));
    } else if constexpr (std::is_same_v<M, std::string>) {
        w.Commit(E::Str(w.Reserve(E::kMaxHeader + v.size()), v));
    } else if constexpr (std::is_same_v<M, std::optional<std::string>>) {
        w.Write(v);
    } else if constexpr (std::is_same_v<M, Engine::Guid>) {
        WriteMapGuid(w, v);
    } else if constexpr (std::is_same_v<M, Engine::Vector3>) {
        uint8_t* p = w.Reserve(16);
        *p++ = 0x93;
        p = E::Float32(p, v.x);
        p = E::Float32(p, v.y);
        w.Commit(E::Float32(p, v.z));
    } else if constexpr (std::is_same_v<M, Engine::Vector2>) {
        uint8_t* p = w.Reserve(11);
        *p++ = 0x92;
        p = E::Float32(p, v.x);
        w.Commit(E::Float32(p, v.y));
    } else if constexpr (std::is_same_v<M, Engine::Color32>) {
        uint8_t* p = w.Reserve(9);
        *p++ = 0x94;
        p = E::UInt(p, v.r);
        p = E::UInt(p, v.g);
        p = E::UInt(p, v.b);
        w.Commit(E::UInt(p, v.a));
    } else if constexpr (std::is_same_v<M, std::vector<uint8_t>>) {
        w.Write(std::span<const uint8_t>(v));
    } else if constexpr (std::is_same_v<M, std::optional<std::vector<uint8_t>>>) {
        w.Write(v);
    } else if constexpr (std::is_same_v<M, ArraySegment>) {
        if (!v.HasArray()) w.WriteNil();
        else w.Write(v.span());
    } else if constexpr (Ovani::MessagePack::HasMapRecordMembers<M>) {
        v.PackMap(w);
    } else if constexpr (IsOptionalOf<M>::value) {
        if (!v) w.WriteNil();
        else WriteMapValue(w, *v);
    } else if constexpr (IsListOf<M>::value) {
        w.Commit(E::ArrayHeader(w.Reserve(E::kMaxHeader), static_cast<uint32_t>(v.size())));
        for (const auto& e : v) WriteMapValue(w, e);
    } else {
        static_assert(sizeof(M) == 0, "type not supported by the map record codec");
    }
}

// Reads a value into `v`, nil included.
template <class M>
void ReadMapValue(MsgPackReader& r, M& v) {
    if constexpr (std::is_same_v<M, bool>) {
        v = r.ReadBoolean();
    } else if constexpr (std::is_enum_v<M>) {
        static_assert(sizeof(M) == 4, "map records carry 32-bit enums");
        v = static_cast<M>(static_cast<int32_t>(ReadMapInteger(r, true, 4)));
    } else if constexpr (std::is_same_v<M, float>) {
        v = r.ReadFloat();
    } else if constexpr (std::is_integral_v<M>) {
        v = static_cast<M>(ReadMapInteger(r, std::is_signed_v<M>, static_cast<int>(sizeof(M))));
    } else if constexpr (std::is_same_v<M, std::string>) {
        if (r.IsNil()) ThrowNilValue("a text");
        const auto s = r.ReadStringSegment();
        v.assign(reinterpret_cast<const char*>(s.data), static_cast<size_t>(s.count));
    } else if constexpr (std::is_same_v<M, std::optional<std::string>>) {
        v = r.ReadString();
    } else if constexpr (std::is_same_v<M, Engine::Guid>) {
        v = ReadMapGuid(r);
    } else if constexpr (std::is_same_v<M, Engine::Vector3>) {
        float f[3] = {};
        ReadMapFloats(r, f, 3);
        v = Engine::Vector3(f[0], f[1], f[2]);
    } else if constexpr (std::is_same_v<M, Engine::Vector2>) {
        float f[2] = {};
        ReadMapFloats(r, f, 2);
        v = Engine::Vector2(f[0], f[1]);
    } else if constexpr (std::is_same_v<M, Engine::Color32>) {
        v = ReadMapColor(r);
    } else if constexpr (std::is_same_v<M, std::vector<uint8_t>>) {
        if (r.IsNil()) ThrowNilValue("a byte run");
        v = r.ReadBytes().value_or(std::vector<uint8_t>());
    } else if constexpr (std::is_same_v<M, std::optional<std::vector<uint8_t>>>) {
        v = r.ReadBytes();
    } else if constexpr (std::is_same_v<M, ArraySegment>) {
        auto bytes = r.ReadBytes();
        v = bytes ? ArraySegment(std::move(*bytes)) : ArraySegment();
    } else if constexpr (Ovani::MessagePack::HasMapRecordMembers<M>) {
        if (r.IsNil()) {
            if constexpr (Ovani::MessagePack::IsMapStruct<M>) ThrowStructNil();
            else ThrowNilValue("a record");
        }
        v.UnpackMap(r);
    } else if constexpr (IsOptionalOf<M>::value) {
        if (r.IsNil()) {
            r.SkipNil();
            v.reset();
        } else {
            // Into the value already held, so that its lists keep their storage.
            if (!v) v.emplace();
            ReadMapValue(r, *v);
        }
    } else if constexpr (IsListOf<M>::value) {
        if (r.IsNil()) ThrowNilValue("a list");
        const int n = r.ReadArrayHeader();  // bounded by the bytes that remain
        const size_t count = static_cast<size_t>(n);
        // The elements already held are read over (each read gives what a fresh element would),
        // so that theirs keep their storage; new ones are appended and the rest dropped.
        if (v.size() > count) v.erase(v.begin() + static_cast<std::ptrdiff_t>(count), v.end());
        v.reserve(Ovani::MessagePack::InitialCapacity(static_cast<uint64_t>(n)));
        for (size_t i = 0; i < count; ++i) {
            if (i == v.size()) v.emplace_back();
            ReadMapValue(r, v[i]);
        }
    } else {
        static_assert(sizeof(M) == 0, "type not supported by the map record codec");
    }
}

}  // namespace detail

template <class T, class... Fields>
class MapRecordCodec {
    static_assert((!detail::kNilOnWire<typename detail::FieldMember<Fields>::type> && ...),
                  "a text, class record or list member may come as nil: declare it std::optional");

public:
    constexpr explicit MapRecordCodec(Fields... fields) : fields_(fields...) {}

    void Pack([[maybe_unused]] const T& record, MsgPackWriter& w) const {
        namespace E = Ovani::MessagePack::Encode;
        w.Commit(E::MapHeader(w.Reserve(E::kMaxHeader), static_cast<uint32_t>(sizeof...(Fields))));
        std::apply(
            [&](const auto&... f) {
                (
                    [&] {
                        uint8_t* p = w.Reserve(f.key.size);
                        std::memcpy(p, f.key.bytes.data(), f.key.size);
                        w.Commit(p + f.key.size);
                        detail::WriteMapValue(w, record.*(f.ptr));
                    }(),
                    ...);
            },
            fields_);
    }

    // Reads over whatever `record` holds: a member whose key comes is read in place (a read gives
    // the same value whatever the member held, and keeps the storage of its lists), and every
    // member whose key never came ends at zero, whatever the constructor would give it.
    void Unpack(T& record, MsgPackReader& r) const {
        Ovani::MessagePack::ReadDepthGuard depth;
        std::bitset<sizeof...(Fields)> read;
        const int pairs = r.ReadMapHeader();
        for (int i = 0; i < pairs; ++i) {
            if (r.IsNil()) {  // a nil key names no member
                r.SkipNil();
                r.ReadNextBlock();
                continue;
            }
            const Ovani::MessagePack::ByteSegment key = r.ReadStringSegment();
            int index = -1, at = 0;
            std::apply([&](const auto&... f) { ((index < 0 && detail::SameKey(f.key, key) ? index = at : 0, ++at), ...); },
                       fields_);
            (void)at;
            if (index < 0) {
                r.ReadNextBlock();
            } else {
                read.set(static_cast<size_t>(index));
                ReadAt(record, r, index, std::index_sequence_for<Fields...>{});
            }
        }
        ZeroUnread(record, read, std::index_sequence_for<Fields...>{});
    }

private:
    template <size_t... I>
    void ZeroUnread([[maybe_unused]] T& record, [[maybe_unused]] const std::bitset<sizeof...(Fields)>& read,
                    std::index_sequence<I...>) const {
        ((read.test(I) ? void() : void(record.*(std::get<I>(fields_).ptr) =
                                           std::remove_cvref_t<decltype(record.*(std::get<I>(fields_).ptr))>{})),
         ...);
    }
    template <size_t... I>
    void ReadAt([[maybe_unused]] T& record, [[maybe_unused]] MsgPackReader& r, [[maybe_unused]] int index, std::index_sequence<I...>) const {
        ((static_cast<int>(I) == index ? (detail::ReadMapValue(r, record.*(std::get<I>(fields_).ptr)), 0) : 0), ...);
    }
    std::tuple<Fields...> fields_;
};

namespace detail {

template <class T>
struct MakeMapCodecOf {
    template <class... Fields>
    constexpr MapRecordCodec<T, Fields...> operator()(Fields... fields) const {
        return MapRecordCodec<T, Fields...>(fields...);
    }
};

}  // namespace detail

}  // namespace Framework::Serialize
