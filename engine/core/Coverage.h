#pragma once
// What a run of the client reached, counted where it happens: the battle states entered, the
// play snapshots written (by the state they record), the director's presentation objects made,
// the room's event codes sent and handled, the sound cues played. Each world keeps its own counts
// (a service of the world), so the main job can say at its end what its battle showed; nothing in
// the game reads them back.
//
// Counting allocates only for a name seen for the first time (codes count in lists that have
// room for every room event code from the start), so a battle that runs on adds no allocation
// per frame. Safe from any thread.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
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
    // card pictures' service, a ball's marker), named where it runs.
    enum class Family : uint8_t { State, SavePoint, Object, EventSent, EventHandled, Sound, Piece, Count };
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
    void NoteCode(Family family, int code);
    Counts Snapshot() const;

    // Into the world being stepped on this thread; nothing when there is none (a bare test).
    static void NoteInCurrent(Family family, std::string_view name);
    static void NoteCodeInCurrent(Family family, int code);

private:
    mutable std::mutex mutex_;
    Counts counts_;  // the names; the codes are in codeCounts_
    // Each family's codes and counts, sorted by code.
    std::array<std::vector<std::pair<int, uint64_t>>, kFamilies> codeCounts_;
};

}  // namespace Engine
