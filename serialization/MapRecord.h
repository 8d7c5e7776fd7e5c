#pragma once
// The one declaration of a name-keyed record (room-event payloads, the records they carry,
// stage tables): its members in wire order, each written under its own name as the map key.
//
//   // AssistInfo.h: includes only serialization/MapRecord.h
//   struct AssistInfoParameter {
//       OVANI_MAP_RECORD(AssistInfoParameter,
//           (int32_t, AssistNum),
//           (int32_t, AssistMaxNum, 200))      // a third element is the constructor's default
//   };
//   // RoomEventRecords.cpp, one .cpp per record family:
//   OVANI_MAP_RECORD_DEFINE(AssistInfoParameter)
//
// A value type that has no null (a nil where it is expected fails the read) declares itself with
// OVANI_MAP_STRUCT instead. Every member is written every time; reading starts from a record
// whose members are all zero, so a constructor's default never survives a read.
//
// The codec (MapRecordCodec.h) is instantiated only where OVANI_MAP_RECORD_DEFINE stands; the
// resolver's formatter (formatters/MapRecordFormatter.h) calls PackMap and UnpackMap. This form
// never mixes with the decimal keys of OVANI_PACKABLE in one record (serialization/README.md).
#include <boost/preprocessor/comparison/equal.hpp>
#include <boost/preprocessor/control/iif.hpp>
#include <boost/preprocessor/punctuation/comma_if.hpp>
#include <boost/preprocessor/seq/for_each.hpp>
#include <boost/preprocessor/seq/for_each_i.hpp>
#include <boost/preprocessor/stringize.hpp>
#include <boost/preprocessor/tuple/elem.hpp>
#include <boost/preprocessor/tuple/size.hpp>
#include <boost/preprocessor/variadic/to_seq.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Framework {
class MsgPackWriter;
class MsgPackReader;
}  // namespace Framework

namespace Framework::Serialize {

// A member's key as written: the shortest string header and the name's bytes, made once per
// record at compile time, so writing a key is a copy.
struct MapKeyBytes {
    std::array<uint8_t, 48> bytes{};
    uint8_t size = 0;
    std::string_view name;
    constexpr MapKeyBytes() = default;
    constexpr explicit MapKeyBytes(std::string_view n) : name(n) {
        size_t at = 0;
        if (n.size() <= 31) {
            bytes[at++] = static_cast<uint8_t>(0xa0 + n.size());
        } else {
            bytes[at++] = 0xd9;
            bytes[at++] = static_cast<uint8_t>(n.size());
        }
        for (char c : n) bytes[at++] = static_cast<uint8_t>(c);
        size = static_cast<uint8_t>(at);
    }
};

template <class T, class M>
struct MapField {
    MapKeyBytes key;
    M T::*ptr;
};

template <class T, class M>
constexpr MapField<T, M> MapKey(std::string_view name, M T::*ptr) {
    if (name.size() > 45) throw "member name too long for a map record key";
    return {MapKeyBytes(name), ptr};
}

// A run of bytes inside a shared array (array, offset, count), so a large buffer can be written
// as a bin without first copying the slice out of it. No array is the null run (written nil).
struct ArraySegment {
    std::shared_ptr<const std::vector<uint8_t>> array;
    int offset = 0;
    int count = 0;

    ArraySegment() = default;
    ArraySegment(std::shared_ptr<const std::vector<uint8_t>> a, int off, int n) : array(std::move(a)), offset(off), count(n) {}
    explicit ArraySegment(std::vector<uint8_t> bytes)
        : array(std::make_shared<const std::vector<uint8_t>>(std::move(bytes))), offset(0), count(static_cast<int>(array->size())) {}
    bool HasArray() const { return array != nullptr; }
    std::span<const uint8_t> span() const {
        return array ? std::span<const uint8_t>(array->data() + offset, static_cast<size_t>(count)) : std::span<const uint8_t>();
    }
};

namespace detail {
template <class T>
struct MakeMapCodecOf;
}  // namespace detail

}  // namespace Framework::Serialize

namespace Ovani::MessagePack {

// Declared with OVANI_MAP_RECORD or OVANI_MAP_STRUCT.
template <class T>
concept HasMapRecordMembers = requires { typename T::OvaniMapRecordType; };
// Declared with OVANI_MAP_STRUCT: a value type, written always as its map, never as nil.
template <class T>
concept IsMapStruct = requires { typename T::OvaniMapStructType; };

}  // namespace Ovani::MessagePack

#define OVANI_MAP_MEMBER_2(t) BOOST_PP_TUPLE_ELEM(2, 0, t) BOOST_PP_TUPLE_ELEM(2, 1, t){};
#define OVANI_MAP_MEMBER_3(t) BOOST_PP_TUPLE_ELEM(3, 0, t) BOOST_PP_TUPLE_ELEM(3, 1, t){BOOST_PP_TUPLE_ELEM(3, 2, t)};
#define OVANI_MAP_MEMBER(r, _, t) \
    BOOST_PP_IIF(BOOST_PP_EQUAL(BOOST_PP_TUPLE_SIZE(t), 3), OVANI_MAP_MEMBER_3, OVANI_MAP_MEMBER_2)(t)
#define OVANI_MAP_KEY(r, Type, i, t)                                                            \
    BOOST_PP_COMMA_IF(i)::Framework::Serialize::MapKey(BOOST_PP_STRINGIZE(BOOST_PP_TUPLE_ELEM(1, t)), \
                                                        &Type::BOOST_PP_TUPLE_ELEM(1, t))

#define OVANI_MAP_RECORD_OPERATIONS(Type)                 \
    using OvaniMapRecordType = Type;                      \
    void PackMap(::Framework::MsgPackWriter& writer) const; \
    void UnpackMap(::Framework::MsgPackReader& reader);

#define OVANI_MAP_RECORD(Type, ...)                                                                   \
    BOOST_PP_SEQ_FOR_EACH(OVANI_MAP_MEMBER, _, BOOST_PP_VARIADIC_TO_SEQ(__VA_ARGS__))                 \
    /* Hands the member list to `make`; instantiated by OVANI_MAP_RECORD_DEFINE only. */              \
    template <class OvaniMake>                                                                        \
    static constexpr auto OvaniMapFields(OvaniMake make) {                                            \
        return make(BOOST_PP_SEQ_FOR_EACH_I(OVANI_MAP_KEY, Type, BOOST_PP_VARIADIC_TO_SEQ(__VA_ARGS__))); \
    }                                                                                                 \
    OVANI_MAP_RECORD_OPERATIONS(Type)

// A record without members: written as the empty map.
#define OVANI_MAP_RECORD_EMPTY(Type)                                  \
    template <class OvaniMake>                                        \
    static constexpr auto OvaniMapFields(OvaniMake make) {            \
        return make();                                                \
    }                                                                 \
    OVANI_MAP_RECORD_OPERATIONS(Type)

#define OVANI_MAP_STRUCT(Type, ...)      \
    OVANI_MAP_RECORD(Type, __VA_ARGS__) \
    using OvaniMapStructType = Type;

#define OVANI_MAP_RECORD_DEFINE(Type)                                                                          \
    static_assert(::Ovani::MessagePack::HasMapRecordMembers<Type> &&                                            \
                      std::is_same_v<Type::OvaniMapRecordType, Type>,                                          \
                  "OVANI_MAP_RECORD_DEFINE needs OVANI_MAP_RECORD in the class");                              \
    void Type::PackMap(::Framework::MsgPackWriter& writer) const {                                             \
        static constexpr auto codec = Type::OvaniMapFields(::Framework::Serialize::detail::MakeMapCodecOf<Type>{}); \
        codec.Pack(*this, writer);                                                                             \
    }                                                                                                          \
    void Type::UnpackMap(::Framework::MsgPackReader& reader) {                                                 \
        static constexpr auto codec = Type::OvaniMapFields(::Framework::Serialize::detail::MakeMapCodecOf<Type>{}); \
        codec.Unpack(*this, reader);                                                                           \
    }
