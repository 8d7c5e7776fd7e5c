/*
 * Counts what a run reaches, per family, in lists kept sorted for binary search. Names, numbers
 * and most other codes go through one mutex, while codes with a direct slot only bump an atomic. A
 * snapshot merges these stores into ordinary maps that own their text, so it can outlive the world
 * it came from. The static forms find the current world's counts and do nothing without a world.
 */
#include "engine/core/Coverage.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"

namespace Engine {

void Coverage::Counts::Add(const Counts& more) {
    for (size_t f = 0; f < kFamilies; ++f) {
        for (const auto& [name, n] : more.names[f]) names[f][name] += n;
        for (const auto& [code, n] : more.codes[f]) codes[f][code] += n;
    }
}

namespace {
// A battle notes about a hundred names in all (states, sounds, pieces), a few dozen in its
// largest family, of some twenty characters each; the room reserved is a few times that.
constexpr size_t kNamesPerFamily = 128;
constexpr size_t kTextBlock = 8192;
}  // namespace

Coverage::Coverage() {
    // Room for many codes beyond the slots, so that no code seen for the first time mid-battle
    // allocates.
    for (auto& codes : codeCounts_) codes.reserve(128);
    for (auto& numbers : numberCounts_) numbers.reserve(kNamesPerFamily);
    for (auto& names : nameCounts_) names.reserve(kNamesPerFamily);
    textBlocks_.reserve(8);
    textBlocks_.push_back(std::make_unique<char[]>(kTextBlock));
    textRoom_ = kTextBlock;
}

// Called with the mutex held. The view returned stays good when the block list grows, because only
// the block pointers move, not the characters.
std::string_view Coverage::StoreText(std::string_view name) {
    // The used part never exceeds the block, so the subtraction cannot wrap. With 8190 of 8192
    // used, a name of 5 characters opens a new block and the last 2 bytes stay unused.
    if (textRoom_ - textUsed_ < name.size()) {
        // A name longer than a usual block gets one of exactly its own size.
        const size_t size = std::max(kTextBlock, name.size());
        textBlocks_.push_back(std::make_unique<char[]>(size));
        textRoom_ = size;
        textUsed_ = 0;
    }
    char* at = textBlocks_.back().get() + textUsed_;
    std::copy(name.begin(), name.end(), at);
    textUsed_ += name.size();
    return {at, name.size()};
}

void Coverage::Note(Family family, std::string_view name) {
    std::lock_guard lock(mutex_);
    auto& names = nameCounts_[static_cast<size_t>(family)];
    auto it = std::lower_bound(names.begin(), names.end(), name, [](const auto& e, std::string_view n) { return e.first < n; });
    if (it != names.end() && it->first == name) {
        ++it->second;
    } else {
        // The text is copied only on first sight, and the list must view that copy because the
        // caller's text may not last. Inserting at the lower bound keeps the order the search
        // relies on.
        names.insert(it, {StoreText(name), 1});
    }
}

namespace {
void CountIn(std::vector<std::pair<int, uint64_t>>& counts, int key) {
    auto it = std::lower_bound(counts.begin(), counts.end(), key, [](const auto& e, int k) { return e.first < k; });
    if (it != counts.end() && it->first == key) {
        ++it->second;
    } else {
        counts.insert(it, {key, 1});
    }
}
}  // namespace

void Coverage::NoteNumber(Family family, int number) {
    std::lock_guard lock(mutex_);
    CountIn(numberCounts_[static_cast<size_t>(family)], number);
}

void Coverage::NoteCode(Family family, int code) {
    // Code 1005 takes slot 128 + 5 = 133 and needs no lock; code 500 has no slot and goes to the
    // sorted list below. Relaxed order is enough because these are plain tallies that guard no
    // other data.
    if (const int slot = DirectSlot(code); slot >= 0) {
        directCodes_[static_cast<size_t>(family)][static_cast<size_t>(slot)].fetch_add(1, std::memory_order_relaxed);
        return;
    }
    std::lock_guard lock(mutex_);
    CountIn(codeCounts_[static_cast<size_t>(family)], code);
}

Coverage::Counts Coverage::Snapshot() const {
    std::lock_guard lock(mutex_);
    Counts out;
    for (size_t f = 0; f < kFamilies; ++f) {
        for (const auto& [name, n] : nameCounts_[f]) out.names[f].emplace(std::string(name), n);
        // Added, not assigned, as the same name may have come in as text: "7" noted twice and the
        // number 7 three times give 5.
        for (const auto& [number, n] : numberCounts_[f]) out.names[f][std::to_string(number)] += n;
        for (const auto& [code, n] : codeCounts_[f]) out.codes[f][code] = n;
        // Slots still at zero are left out, so only codes seen appear. The mutex does not hold
        // these counters still: codes noted meanwhile may or may not be included.
        for (size_t slot = 0; slot < directCodes_[f].size(); ++slot) {
            if (const uint64_t n = directCodes_[f][slot].load(std::memory_order_relaxed)) out.codes[f][DirectCode(static_cast<int>(slot))] = n;
        }
    }
    return out;
}

void Coverage::NoteInCurrent(Family family, std::string_view name) {
    if (World* world = World::CurrentOrNull()) world->Get<Coverage>().Note(family, name);
}

void Coverage::NoteNumberInCurrent(Family family, int number) {
    if (World* world = World::CurrentOrNull()) world->Get<Coverage>().NoteNumber(family, number);
}

void Coverage::NoteCodeInCurrent(Family family, int code) {
    if (World* world = World::CurrentOrNull()) world->Get<Coverage>().NoteCode(family, code);
}

}  // namespace Engine
