#pragma once
// Writing a record's JSON line into text that is kept and reused: for a caller that writes many
// lines one after the other and hands each on at once (the parameters of creations, which copy
// what they are given), so that each line does not take new storage.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "engine/core/KeptLinks.h"
#include "engine/json/JsonUtility.h"

namespace Engine::JsonUtility {

namespace detail {

// Builds the member table of T (of a list's elements) and of every record written inside it.
template <class T>
void BuildTables();
template <class T>
void BuildMemberTables();

template <class E>
void BuildMemberTable() {
    // A base's fields are written from its heir's own table; a property is not written.
    if constexpr (E::kIsBase) BuildMemberTables<typename E::Class>();
    else if constexpr (!E::kIsProperty) BuildTables<typename E::Type>();
}

template <class Tuple, size_t... I>
void BuildEachMemberTable(std::index_sequence<I...>) {
    (BuildMemberTable<std::tuple_element_t<I, Tuple>>(), ...);
}

template <class T>
void BuildMemberTables() {
    using Tuple = decltype(Json::ValueMembers<T>::Get());
    BuildEachMemberTable<Tuple>(std::make_index_sequence<std::tuple_size_v<Tuple>>{});
}

template <class T>
void BuildTables() {
    if constexpr (Json::IsVector<T>::value) {
        BuildTables<typename T::value_type>();
    } else if constexpr (Json::ObjectValue<T>) {
        (void)Json::TableOf<T>();
        BuildMemberTables<T>();
    }
}

// The member tables of a record written into kept lines, built as the process starts: those
// lines are written while a battle plays (each creation's parameters), and the first line of
// each record would otherwise build its tables in that frame.
template <class T>
struct KeptLineTables {
    static inline const bool built = (BuildTables<T>(), true);
};

}  // namespace detail

// The same line as ToJson, written over `out` (whose storage is kept); `out` is returned.
template <class T>
    requires(Json::ObjectValue<T> && !Json::NeedsPrepare<T>())
const std::optional<std::string>& ToJsonInto(std::optional<std::string>& out, const T& value) {
    (void)detail::KeptLineTables<T>::built;
    Json::Writer w;
    if (out) w.text.swap(*out);
    w.text.clear();
    if (w.text.capacity() < 128) w.text.reserve(128);
    Json::ValueCodec<T>::Write(w, value);
    if (out) {
        out->swap(w.text);
    } else {
        out.emplace(std::move(w.text));
    }
    return out;
}

// A line kept by its caller (one per thread, as a thread_local) across calls.
struct KeptJsonLine {
    std::optional<std::string> text;
    bool inUse = false;
    // The line of a call made while this one is held (KeptLinks.h).
    std::unique_ptr<KeptJsonLine> inner;
};

// The kept line for one call: a call made while another holds the line takes the next free one
// of its inner lines instead.
class KeptJsonLease {
public:
    explicit KeptJsonLease(KeptJsonLine& kept) : lease_(kept) {}

    // The same line as ToJson; it stays until the next Write or the lease's end.
    template <class T>
    const std::optional<std::string>& Write(const T& value) {
        return ToJsonInto(lease_.link().text, value);
    }

private:
    LinkLease<KeptJsonLine> lease_;
};

}  // namespace Engine::JsonUtility
