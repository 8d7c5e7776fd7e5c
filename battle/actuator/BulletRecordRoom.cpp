#include "battle/actuator/BulletRecordRoom.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GuidText.h"

namespace Ovani::BulletRecordRoom {

namespace {
// More than a busy battle's bullet bodies: a room of four in one process leaves four battles'
// worth, and the smallest go first when there are more.
constexpr std::size_t kKept = 256;

struct Left {
    std::string generalObject, guid;
};

struct Rooms {
    std::vector<Left> left;
    ~Rooms() { gone = true; }
    // Set when this thread's rooms end with its other thread-locals: a bullet that outlives them
    // lets its strings go with it.
    static inline thread_local bool gone = false;
};

Rooms& ThisThread() {
    thread_local Rooms rooms;
    return rooms;
}

bool Holds(const std::string& room, std::size_t length) { return room.capacity() >= length; }
}  // namespace

void Fit(BulletCreateParam& room, const BulletCreateParam& record, bool namesItself) {
    const std::size_t general = record.GeneralObjectString.size();
    const std::size_t guid = namesItself ? std::max(record.GuidString.size(), Engine::GuidText::kLength) : record.GuidString.size();
    if (Holds(room.GeneralObjectString, general) && Holds(room.GuidString, guid)) return;
    if (Rooms::gone) return;
    std::vector<Left>& left = ThisThread().left;
    // The smallest left that holds both, so that larger ones stay for the records that need them.
    auto best = left.end();
    for (auto it = left.begin(); it != left.end(); ++it) {
        if (!Holds(it->generalObject, general) || !Holds(it->guid, guid)) continue;
        if (best == left.end() || it->generalObject.capacity() < best->generalObject.capacity()) best = it;
    }
    if (best == left.end()) return;
    room.GeneralObjectString = std::move(best->generalObject);
    room.GuidString = std::move(best->guid);
    *best = std::move(left.back());
    left.pop_back();
}

void Leave(BulletCreateParam& room) {
    if (Rooms::gone) return;
    // Strings within the small-string buffer hold no block worth keeping.
    const std::size_t small = std::string().capacity();
    if (room.GeneralObjectString.capacity() <= small && room.GuidString.capacity() <= small) return;
    std::vector<Left>& left = ThisThread().left;
    if (left.size() >= kKept) {
        auto smallest = std::min_element(left.begin(), left.end(), [](const Left& a, const Left& b) {
            return a.generalObject.capacity() + a.guid.capacity() < b.generalObject.capacity() + b.guid.capacity();
        });
        if (smallest->generalObject.capacity() + smallest->guid.capacity() >=
            room.GeneralObjectString.capacity() + room.GuidString.capacity())
            return;
        *smallest = std::move(left.back());
        left.pop_back();
    }
    // The list's own room is made once, at the first bullet that leaves any.
    if (left.capacity() == 0) left.reserve(kKept);
    room.GeneralObjectString.clear();
    room.GuidString.clear();
    left.push_back(Left{std::move(room.GeneralObjectString), std::move(room.GuidString)});
}

std::size_t LeftCount() { return Rooms::gone ? 0 : ThisThread().left.size(); }

}  // namespace Ovani::BulletRecordRoom
