#pragma once
// The member table of a record: one declaration next to the record's fields, from which every
// record codec of the client (the MessagePack formatters of serialization/, the engine's JSON of
// engine/json/) builds its member list, so the codecs cannot drift apart. A record lists its
// members in declaration order:
//
//   struct SaveRecord : SaveBase {
//       uint32_t Id = 0;
//       int32_t level = 0;
//       std::optional<std::string> Name;   // an automatically implemented property
//       OVANI_RECORD(SaveRecord,
//           Field("Id", &SaveRecord::Id),
//           Field("level", &SaveRecord::level, Private),
//           AutoProperty("Name", &SaveRecord::Name),
//           Base<SaveBase>())
//   };
//
// The table only describes; what each codec makes of a member kind (a private field, a
// property, a member key) is written with that codec. serialization/Record.h adds the keyed form
// (OVANI_KEYED_RECORD) that only the MessagePack codec knows.
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Engine {

// A member's key: a string, an integer, or none.
struct MemberKey {
    enum class Kind { None, Int, String };
    Kind kind = Kind::None;
    int intKey = 0;
    std::string_view stringKey;
};

namespace RecordDecl {

enum class Visibility { Public, Private };
inline constexpr Visibility Public = Visibility::Public;
inline constexpr Visibility Private = Visibility::Private;

constexpr MemberKey Key(std::string_view s) { return MemberKey{MemberKey::Kind::String, 0, s}; }
constexpr MemberKey Key(int i) { return MemberKey{MemberKey::Kind::Int, i, {}}; }

// An instance field (or, with `autoProperty`, the hidden field of an automatically implemented
// property: the record formatters key it by the property's name, and a member key on the
// property belongs to the property, not to the field).
template <class C, class M>
struct FieldMember {
    using Class = C;
    using Type = M;
    std::string_view name;
    M C::*ptr;
    MemberKey key;
    Visibility visibility;
    bool autoProperty;
    static constexpr bool kIsBase = false;
    static constexpr bool kIsProperty = false;
    bool HasGetter() const { return true; }
    bool HasSetter() const { return true; }
    template <class T>
    const M& Get(const T& o) const { return o.*ptr; }
    template <class T>
    M& Ref(T& o) const { return o.*ptr; }
    template <class T>
    void Set(T& o, M&& v) const { o.*ptr = std::move(v); }
};

// A property with its own get and set operations (either may be absent).
template <class C, class M>
struct PropertyMember {
    using Class = C;
    using Type = M;
    std::string_view name;
    M (*getter)(const C&);
    void (*setter)(C&, M);
    MemberKey key;
    Visibility visibility;
    static constexpr bool kIsBase = false;
    static constexpr bool kIsProperty = true;
    bool HasGetter() const { return getter != nullptr; }
    bool HasSetter() const { return setter != nullptr; }
    template <class T>
    M Get(const T& o) const { return getter(o); }
    template <class T>
    void Set(T& o, M&& v) const { setter(o, std::move(v)); }
};

// The members inherited from a base record.
template <class B>
struct BaseMembers {
    using Class = B;
    static constexpr bool kIsBase = true;
};

template <class C, class M>
constexpr FieldMember<C, M> Field(std::string_view name, M C::*ptr, MemberKey key = {}, Visibility v = Public) {
    return {name, ptr, key, v, false};
}
template <class C, class M>
constexpr FieldMember<C, M> Field(std::string_view name, M C::*ptr, Visibility v) {
    return {name, ptr, {}, v, false};
}
template <class C, class M>
constexpr FieldMember<C, M> AutoProperty(std::string_view name, M C::*ptr, MemberKey key = {}, Visibility v = Public) {
    return {name, ptr, key, v, true};
}
template <class C, class M>
constexpr FieldMember<C, M> AutoProperty(std::string_view name, M C::*ptr, Visibility v) {
    return {name, ptr, {}, v, true};
}
template <class C, class M>
constexpr PropertyMember<C, M> Property(std::string_view name, M (*getter)(const C&), void (*setter)(C&, M),
                                        MemberKey key = {}, Visibility v = Public) {
    return {name, getter, setter, key, v};
}
template <class B>
constexpr BaseMembers<B> Base() {
    return {};
}

}  // namespace RecordDecl

template <class T>
concept HasRecordMembers = requires { T::OvaniRecordMembers(); };

}  // namespace Engine

#define OVANI_RECORD(Self, ...)                                          \
    static auto OvaniRecordMembers() {                                   \
        using namespace ::Engine::RecordDecl;                            \
        return std::make_tuple(__VA_ARGS__);                             \
    }                                                                    \
    using OvaniRecordType = Self
