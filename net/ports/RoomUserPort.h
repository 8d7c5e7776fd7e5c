#pragma once
// The signed-in player as the room sees it. The room takes its own member record from here;
// RoomUserData is the implementation over the user data, and tests give their own.
#include <cstdint>
#include <functional>
#include <string>

namespace Ovani::Network::Ports {

class IRoomUser {
public:
    virtual ~IRoomUser() = default;
    virtual std::string MyId() const = 0;
    virtual std::string UserName() const = 0;
    virtual uint32_t MyProfileTitleId() const = 0;
    // The access token, read once when a user socket is made.
    virtual std::string Token() const = 0;
    // The user deck id of the selected deck ("" when none).
    virtual std::string SelectedUserDeckId() const = 0;
    // Stores the room battle's game id and guest flag and saves; `done` runs once with the
    // outcome (on the main thread).
    virtual void SetAndSaveGameData(const std::string& gameId, bool isGuestGame, std::function<void(bool saved)> done) = 0;
};

// Where the real-time server is: the registered addresses, walked in turn after errors.
class ISocketEndpoints {
public:
    virtual ~ISocketEndpoints() = default;
    // "wss://host[:port]" (or "ws://" to this machine); "" when none is registered.
    virtual std::string GetSocketUrl() const = 0;
    virtual void NextSocketEndpoint() = 0;
};

}  // namespace Ovani::Network::Ports
