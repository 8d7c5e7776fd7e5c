#pragma once
// What a member of the room run hears of the room screen's traffic before the game starts: the
// room record's updates (its privacy), the member updates (the players and the deck order) and
// the members' stamps, in the order they came. The run's lobby sends them through the room's
// own operations, as the players of a room screen do, and waits on what each member heard.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Ovani {
class AppNetworkManager;
}

namespace OvaniClient {

// A member's lobby, as the run reports it: every room update's privacy flag in order, the member
// updates (players or deck order) and the stamps as "sender:id".
struct LobbyHeard {
    std::vector<bool> roomPrivate;
    int memberUpdates = 0;
    std::vector<std::string> stamps;
};

class LobbyEars {
public:
    struct Heard {
        enum class Kind { Room, Members, Stamp } kind = Kind::Room;
        bool roomPrivate = false;          // Room: the room's flag
        std::vector<uint32_t> deckOrder;   // Members: the deck order the update carried
        std::string sender;                // Stamp: its sender's user id
        int32_t stamp = 0;                 // Stamp: its id
    };

    // Hears the room's updates, its member updates of no join or departure, and its stamps from
    // now on (until the room's Disconnect drops its listeners).
    void Listen(Ovani::AppNetworkManager& room);

    // How much was heard: a mark for the queries below.
    size_t size() const { return heard_.size(); }
    // The privacy flags of the room updates heard from place `from` on.
    std::vector<bool> RoomFlags(size_t from = 0) const;
    // The member updates heard from place `from` (to place `to`) on; with `order`, only those
    // whose deck order is that one.
    size_t MemberUpdates(size_t from = 0, const std::vector<uint32_t>* order = nullptr, size_t to = SIZE_MAX) const;
    // Where the stamp of that sender and id was first heard; none: size().
    size_t StampAt(const std::string& sender, int32_t id) const;
    bool HeardStamp(const std::string& sender, int32_t id) const { return StampAt(sender, id) < size(); }
    // Where the room update with the flag was last heard; none: size().
    size_t LastRoomUpdateAt(bool roomPrivate) const;
    // Every stamp heard as "sender:id", in order, space-separated.
    std::string Stamps() const;
    LobbyHeard Summary() const;

private:
    std::vector<Heard> heard_;
};

// The out-game stamp the seat sends: the first two of the lobby's stamp list by turns (both name a
// stamp in the default stamp group of the client's packaged content and in the one the stand-ins'
// home schedule names), so that a receiver giving one member's stamp to another is seen.
int32_t LobbyStampOf(int seat);

// "a,b,c" of a list of numbers, and of flags as "private" and "open".
std::string JoinOrder(const std::vector<uint32_t>& order);
std::string JoinPrivacy(const std::vector<bool>& flags);

}  // namespace OvaniClient
