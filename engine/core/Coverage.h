#pragma once
// What a run of the client reached, counted where it happens: the battle states entered, the
// play snapshots written (by the state they record), the director's presentation objects made,
// the room's event codes sent and handled, the sound cues played. Each world keeps its own counts
// (a service of the world), so the main job can say at its end what its battle showed; nothing in
// the game reads them back.
//
// Counting makes no allocation in a battle's frames: names and codes count in lists that have
// room from the start for more than a battle shows, and a name's text seen for the first time is
// copied into a store reserved with them. Safe from any thread.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class World;

class Coverage {
public:
    // Piece: a step of the battle's presentation that no other figure shows (the mascot, the
    // card pictures' service, a ball's marker), named where it runs. EnemySkill: the enemy skills
    // that reached their actuators, by skill id (codes).
    enum class Family : uint8_t { State, SavePoint, Object, EventSent, EventHandled, Sound, Piece, EnemySkill, Count };
    static constexpr size_t kFamilies = static_cast<size_t>(Family::Count);

    // Counts by name; event codes count by number.
    struct Counts {
        std::array<std::map<std::string, uint64_t, std::less<>>, kFamilies> names;
        std::array<std::map<int, uint64_t>, kFamilies> codes;
        const std::map<std::string, uint64_t, std::less<>>& Names(Family f) const { return names[static_cast<size_t>(f)]; }
        const std::map<int, uint64_t>& Codes(Family f) const { return codes[static_cast<size_t>(f)]; }
        // Adds another world's counts (the worlds of one run).
        void Add(const Counts& more);
    };

    Coverage();

    void Note(Family family, std::string_view name);
    // Counts the name that is the number's decimal text, without making the text each time.
    void NoteNumber(Family family, int number);
    void NoteCode(Family family, int code);
    Counts Snapshot() const;

    // Into the world being stepped on this thread; nothing when there is none (a bare test).
    static void NoteInCurrent(Family family, std::string_view name);
    static void NoteNumberInCurrent(Family family, int number);
    static void NoteCodeInCurrent(Family family, int code);

private:
    // A name's own copy of its text, kept for the world's life.
    std::string_view StoreText(std::string_view name);

    // The slot of a code that counts without the lock, or -1: the room's event codes lie in two
    // short runs, from 0 and from 1000, and are noted at every event a battle sends and handles.
    static constexpr int kDirectRun = 128;
    static int DirectSlot(int code) {
        if (code >= 0 && code < kDirectRun) return code;
        if (code >= 1000 && code < 1000 + kDirectRun) return kDirectRun + (code - 1000);
        return -1;
    }
    static int DirectCode(int slot) { return slot < kDirectRun ? slot : 1000 + (slot - kDirectRun); }

    mutable std::mutex mutex_;
    // Each family's counts of the codes that have a slot; the other codes count in codeCounts_.
    std::array<std::array<std::atomic<uint64_t>, 2 * kDirectRun>, kFamilies> directCodes_{};
    // Each family's names and counts, sorted by name; each name a view of the text store.
    std::array<std::vector<std::pair<std::string_view, uint64_t>>, kFamilies> nameCounts_;
    // Each family's codes and counts, sorted by code.
    std::array<std::vector<std::pair<int, uint64_t>>, kFamilies> codeCounts_;
    // Each family's names noted by their number, and counts, sorted by number; a snapshot names them.
    std::array<std::vector<std::pair<int, uint64_t>>, kFamilies> numberCounts_;
    // The names' texts, back to back in blocks that never move; a block is added when the last is full.
    std::vector<std::unique_ptr<char[]>> textBlocks_;
    size_t textUsed_ = 0;  // of the last block
    size_t textRoom_ = 0;  // the last block's size
};

}  // namespace Engine
