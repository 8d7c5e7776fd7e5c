#include "engine/core/Coverage.h"

#include <algorithm>

#include "engine/core/World.h"

namespace Engine {

void Coverage::Counts::Add(const Counts& more) {
    for (size_t f = 0; f < kFamilies; ++f) {
        for (const auto& [name, n] : more.names[f]) names[f][name] += n;
        for (const auto& [code, n] : more.codes[f]) codes[f][code] += n;
    }
}

Coverage::Coverage() {
    // Room for every room event code (under a hundred) and more, so that no code seen for the
    // first time mid-battle allocates.
    for (auto& codes : codeCounts_) codes.reserve(128);
}

void Coverage::Note(Family family, std::string_view name) {
    std::lock_guard lock(mutex_);
    auto& counts = counts_.names[static_cast<size_t>(family)];
    // A heterogeneous find: a name seen before costs no allocation.
    if (auto it = counts.find(name); it != counts.end()) {
        ++it->second;
    } else {
        counts.emplace(std::string(name), 1);
    }
}

void Coverage::NoteCode(Family family, int code) {
    std::lock_guard lock(mutex_);
    auto& codes = codeCounts_[static_cast<size_t>(family)];
    auto it = std::lower_bound(codes.begin(), codes.end(), code, [](const auto& e, int c) { return e.first < c; });
    if (it != codes.end() && it->first == code) {
        ++it->second;
    } else {
        codes.insert(it, {code, 1});
    }
}

Coverage::Counts Coverage::Snapshot() const {
    std::lock_guard lock(mutex_);
    Counts out = counts_;
    for (size_t f = 0; f < kFamilies; ++f) {
        for (const auto& [code, n] : codeCounts_[f]) out.codes[f][code] = n;
    }
    return out;
}

void Coverage::NoteInCurrent(Family family, std::string_view name) {
    if (World* world = World::CurrentOrNull()) world->Get<Coverage>().Note(family, name);
}

void Coverage::NoteCodeInCurrent(Family family, int code) {
    if (World* world = World::CurrentOrNull()) world->Get<Coverage>().NoteCode(family, code);
}

}  // namespace Engine
