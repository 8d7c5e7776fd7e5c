/*
 * Keeps one append-only log of what a member hears: the callbacks that Listen adds to the room
 * push entries at its end, and the queries scan it without changing it. An entry's place therefore
 * stays valid, so a caller can take size() as a mark before an action and later ask only for what
 * came after it. The free functions at the end turn seats, deck orders and privacy flags into
 * stamp ids and report text.
 */
#include "RoomLobby.h"

#include <algorithm>

#include "net/room/AppNetworkManager.h"

namespace OvaniClient {

namespace {
std::string StampText(const std::string& sender, int32_t id) { return sender + ":" + std::to_string(id); }
}  // namespace

// The callbacks hold this object's address, so it must stay in place and outlive the room's use of
// them. A second call on the same room would log each event twice.
void LobbyEars::Listen(Ovani::AppNetworkManager& room) {
    room.onRoomUpdate.push_back([this](const Ovani::AppNetworkManager::Room& r) {
        Heard h;
        h.kind = Heard::Kind::Room;
        h.roomPrivate = r.Private;
        heard_.push_back(std::move(h));
    });
    room.onRoomMemberUpdate.push_back([this](const Ovani::AppNetworkManager::PlayerList&, const Ovani::AppNetworkManager::CardList&,
                                             const Ovani::AppNetworkManager::OrderList& order,
                                             Ovani::ViewPlayerUpdatedType type, const std::string&) {
        // A join or a departure is the room's own news, not a member's update.
        if (type != Ovani::ViewPlayerUpdatedType::None) return;
        Heard h;
        h.kind = Heard::Kind::Members;
        h.deckOrder = order;
        heard_.push_back(std::move(h));
    });
    room.onRoomStamp.push_back([this](const Ovani::AppNetworkManager::Player& sender, int32_t id) {
        Heard h;
        h.kind = Heard::Kind::Stamp;
        h.sender = sender.UserId;
        h.stamp = id;
        heard_.push_back(std::move(h));
    });
}

std::vector<bool> LobbyEars::RoomFlags(size_t from) const {
    std::vector<bool> flags;
    for (size_t k = from; k < heard_.size(); ++k) {
        if (heard_[k].kind == Heard::Kind::Room) flags.push_back(heard_[k].roomPrivate);
    }
    return flags;
}

// The range is half-open: with from 2 and to 5, places 2, 3 and 4 count. Capping at the log's size
// lets the SIZE_MAX default mean "to the end", and a from at or past the end gives 0.
size_t LobbyEars::MemberUpdates(size_t from, const std::vector<uint32_t>* order, size_t to) const {
    size_t n = 0;
    for (size_t k = from; k < std::min(to, heard_.size()); ++k) {
        if (heard_[k].kind == Heard::Kind::Members && (!order || heard_[k].deckOrder == *order)) ++n;
    }
    return n;
}

// The not-found value grows with the log, so compare it with size() before more is heard.
size_t LobbyEars::StampAt(const std::string& sender, int32_t id) const {
    for (size_t k = 0; k < heard_.size(); ++k) {
        if (heard_[k].kind == Heard::Kind::Stamp && heard_[k].sender == sender && heard_[k].stamp == id) return k;
    }
    return heard_.size();
}

size_t LobbyEars::LastRoomUpdateAt(bool roomPrivate) const {
    // Testing before decrementing keeps the unsigned index from wrapping below 0, also on an empty
    // log.
    for (size_t k = heard_.size(); k-- > 0;) {
        if (heard_[k].kind == Heard::Kind::Room && heard_[k].roomPrivate == roomPrivate) return k;
    }
    return heard_.size();
}

std::string LobbyEars::Stamps() const {
    std::string out;
    for (const Heard& h : heard_) {
        if (h.kind != Heard::Kind::Stamp) continue;
        if (!out.empty()) out += ' ';
        out += StampText(h.sender, h.stamp);
    }
    return out;
}

LobbyHeard LobbyEars::Summary() const {
    LobbyHeard s;
    s.roomPrivate = RoomFlags();
    s.memberUpdates = static_cast<int>(MemberUpdates());
    for (const Heard& h : heard_) {
        if (h.kind == Heard::Kind::Stamp) s.stamps.push_back(StampText(h.sender, h.stamp));
    }
    return s;
}

// Seats 0 to 3 give 0, 1, 0, 1, so an id alone does not tell who sent it.
int32_t LobbyStampOf(int seat) { return seat % 2; }

std::string JoinOrder(const std::vector<uint32_t>& order) {
    std::string out;
    for (uint32_t v : order) out += (out.empty() ? "" : ",") + std::to_string(v);
    return out;
}

// An empty list gives "none" here, but an empty string in JoinOrder.
std::string JoinPrivacy(const std::vector<bool>& flags) {
    std::string out;
    for (bool f : flags) out += std::string(out.empty() ? "" : ",") + (f ? "private" : "open");
    return out.empty() ? "none" : out;
}

}  // namespace OvaniClient
