#pragma once
// The room's view of the signed-in player over the user data (UserDataManager): what a world
// uses when it was given no IRoomUser of its own. It also tells the room when the account or
// the profile changes, so the own member record follows them.
#include "net/ports/RoomUserPort.h"

namespace Ovani {

class AppNetworkManager;

class RoomUserData final : public Network::Ports::IRoomUser {
public:
    std::string MyId() const override;
    std::string UserName() const override;
    uint32_t MyProfileTitleId() const override;
    std::string Token() const override;
    std::string SelectedUserDeckId() const override;
    void SetAndSaveGameData(const std::string& gameId, bool isGuestGame, std::function<void(bool saved)> done) override;

    // Subscribes the room to the user data's account and profile changes (and the reverse).
    static void Subscribe(AppNetworkManager& room);
    static void Unsubscribe(AppNetworkManager& room);
};

}  // namespace Ovani
