#include "engine/core/KeptNames.h"

#include <cstring>
#include <mutex>
#include <set>

namespace Engine::KeptNames {

namespace {
// Set nodes do not move, so the strings in them keep their addresses as the set grows. Leaked on
// purpose: a kept name may be read by objects that outlive the statics' destruction.
struct KeptNameTable {
    std::mutex lock;
    std::set<std::string, std::less<>> names;
};
KeptNameTable& KeptNameTableOf() {
    static KeptNameTable* table = new KeptNameTable;
    return *table;
}
}  // namespace

const std::string& Get(std::string_view name) {
    KeptNameTable& t = KeptNameTableOf();
    std::lock_guard<std::mutex> hold(t.lock);
    auto it = t.names.find(name);
    if (it == t.names.end()) it = t.names.emplace(name).first;
    return *it;
}

const std::string& Joined(std::initializer_list<std::string_view> parts) {
    // The names joined here are a few dozen characters; a longer one is joined on the heap.
    constexpr size_t kRoom = 256;
    char room[kRoom];
    size_t length = 0;
    for (const std::string_view part : parts) length += part.size();
    if (length > kRoom) {
        std::string joined;
        joined.reserve(length);
        for (const std::string_view part : parts) joined.append(part);
        return Get(joined);
    }
    size_t at = 0;
    for (const std::string_view part : parts) {
        if (!part.empty()) std::memcpy(room + at, part.data(), part.size());
        at += part.size();
    }
    return Get(std::string_view(room, length));
}

}  // namespace Engine::KeptNames
