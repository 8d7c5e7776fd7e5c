#pragma once
// The one declaration of an API, master or room-event record: its members and their decimal
// keys in one list, from which the record gets its fields, Pack and Unpack.
//
//   // Card.h
//   struct Card : Framework::IPackable, Framework::IUnpackable<Card> {
//       OVANI_PACKABLE(Card,
//           (1, uint32_t, Id),
//           (2, std::string, Name),
//           (4, std::string, Subname),          // keys may leave gaps
//           (8, CardAttribute, Attribute),
//           (9, int32_t, Level, 1))             // a fourth element is the default
//   };
//   // Card.cpp (or one .cpp of the record family)
//   OVANI_PACKABLE_DEFINE(Card)
//
// Each member is value-initialised (0, false, empty) unless a default is given. A member type
// with a comma in it needs an alias first (`using Counts = std::map<uint32_t, uint32_t>;`).
//
// What the declaration leaves in the class is cheap for every file that includes the record:
// the members, the two overrides and a member template naming the fields, which nothing
// instantiates there. The codec itself (RecordCodec.h) is built only where OVANI_PACKABLE_DEFINE
// stands, and so are the formatters of room events (formatters/PackableFormatter.h), which
// call the record's own Pack and Unpack. See serialization/README.md for which records use this
// form and which use OVANI_RECORD.
#include <boost/preprocessor/control/iif.hpp>
#include <boost/preprocessor/comparison/equal.hpp>
#include <boost/preprocessor/punctuation/comma_if.hpp>
#include <boost/preprocessor/seq/for_each.hpp>
#include <boost/preprocessor/seq/for_each_i.hpp>
#include <boost/preprocessor/tuple/elem.hpp>
#include <boost/preprocessor/tuple/size.hpp>
#include <boost/preprocessor/variadic/to_seq.hpp>

#include "serialization/RecordCodec.h"

#define OVANI_PACKABLE_MEMBER_3(t) BOOST_PP_TUPLE_ELEM(3, 1, t) BOOST_PP_TUPLE_ELEM(3, 2, t){};
#define OVANI_PACKABLE_MEMBER_4(t) BOOST_PP_TUPLE_ELEM(4, 1, t) BOOST_PP_TUPLE_ELEM(4, 2, t){BOOST_PP_TUPLE_ELEM(4, 3, t)};
#define OVANI_PACKABLE_MEMBER(r, _, t) \
    BOOST_PP_IIF(BOOST_PP_EQUAL(BOOST_PP_TUPLE_SIZE(t), 4), OVANI_PACKABLE_MEMBER_4, OVANI_PACKABLE_MEMBER_3)(t)
#define OVANI_PACKABLE_KEY(r, Type, i, t) \
    BOOST_PP_COMMA_IF(i)::Framework::Serialize::K(BOOST_PP_TUPLE_ELEM(0, t), &Type::BOOST_PP_TUPLE_ELEM(2, t))

#define OVANI_PACKABLE(Type, ...)                                                                        \
    BOOST_PP_SEQ_FOR_EACH(OVANI_PACKABLE_MEMBER, _, BOOST_PP_VARIADIC_TO_SEQ(__VA_ARGS__))               \
    /* Hands the field list to `make`; instantiated by OVANI_PACKABLE_DEFINE only. */                     \
    template <class OvaniMake>                                                                           \
    static constexpr auto OvaniPackableFields(OvaniMake make) {                                          \
        return make(BOOST_PP_SEQ_FOR_EACH_I(OVANI_PACKABLE_KEY, Type, BOOST_PP_VARIADIC_TO_SEQ(__VA_ARGS__))); \
    }                                                                                                    \
    using OvaniPackableType = Type;                                                                      \
    void Pack(::Framework::MsgPackWriter& writer) const override;                                        \
    Type& Unpack(::Framework::MsgPackReader& reader) override;

#define OVANI_PACKABLE_DEFINE(Type)                                                                     \
    static_assert(::Framework::Serialize::detail::DeclaredPackable<Type>(),                              \
                  "OVANI_PACKABLE_DEFINE needs OVANI_PACKABLE in the class, and no OVANI_RECORD beside it"); \
    void Type::Pack(::Framework::MsgPackWriter& writer) const {                                          \
        static constexpr auto codec = Type::OvaniPackableFields(::Framework::Serialize::detail::MakeCodecOf<Type>{}); \
        codec.Pack(*this, writer);                                                                       \
    }                                                                                                    \
    Type& Type::Unpack(::Framework::MsgPackReader& reader) {                                             \
        static constexpr auto codec = Type::OvaniPackableFields(::Framework::Serialize::detail::MakeCodecOf<Type>{}); \
        codec.Unpack(*this, reader);                                                                     \
        return *this;                                                                                    \
    }
