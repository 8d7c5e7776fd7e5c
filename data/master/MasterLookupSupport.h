#pragma once
// What the lookup files of the master data manager share: the miss line and the probes.
// Included by those .cpp files only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/master/MasterTables.h"
#include "engine/core/Debug.h"
#include "engine/core/LogReach.h"

namespace Ovani::Master {

// Logs "[Master] 該当する<what>がありません <parameter>: <argument>" and answers nothing. A battle
// asks for rows its data lacks many times over: the line is built only when the log takes it.
inline std::nullptr_t Miss(const char* what, const char* parameter, uint32_t argument) {
    if (!Engine::LogReaches(Engine::LogType::Error)) return nullptr;
    Engine::Debug::LogError(std::string("[Master] 該当する") + what + "がありません " + parameter + ": " +
                            std::to_string(argument));
    return nullptr;
}

template <class Map, class Key>
auto Find(const Map& map, const Key& key) -> typename Map::mapped_type {
    auto it = map.find(key);
    return it == map.end() ? typename Map::mapped_type() : it->second;
}

// The rows of a table (list or dictionary) that pass the filter, in table order.
template <class T, class Container, class Pred>
RecordList<T> Where(const Container& rows, Pred pred) {
    RecordList<T> out;
    for (const auto& entry : rows) {
        const Rec<T>* row;
        if constexpr (requires { entry.second; }) row = &entry.second;
        else row = &entry;
        if (pred(**row)) out.push_back(*row);
    }
    return out;
}

// How many rows of a table pass the filter: Where's size, with no list made.
template <class T, class Container, class Pred>
size_t CountWhere(const Container& rows, Pred pred) {
    size_t n = 0;
    for (const auto& entry : rows) {
        const Rec<T>* row;
        if constexpr (requires { entry.second; }) row = &entry.second;
        else row = &entry;
        if (pred(**row)) ++n;
    }
    return n;
}

// The first row that passes the filter, or nothing.
template <class T, class Container, class Pred>
Rec<T> First(const Container& rows, Pred pred) {
    for (const auto& entry : rows) {
        const Rec<T>* row;
        if constexpr (requires { entry.second; }) row = &entry.second;
        else row = &entry;
        if (pred(**row)) return *row;
    }
    return nullptr;
}

}  // namespace Ovani::Master

// A probe of a table, or of an index, of the manager that logs its miss.
#define OVANI_KEYED(table, what, parameter)                         \
    if (auto found = Find(*tables_.table, parameter)) return found; \
    return Miss(what, #parameter, parameter)
#define OVANI_INDEXED(index, what, parameter)                       \
    if (auto found = Find(indices_.index, parameter)) return found; \
    return Miss(what, #parameter, parameter)
