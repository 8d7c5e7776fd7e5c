#pragma once
// What the room asks of the application (net/ports/AppPorts.h), over the application's own
// services: its one-button dialogs are the system dialogs, its change into the battle is the
// transition manager's, its battle-start event goes to the attribution service. A service that
// is not there yet (before the root scene has made it) is logged, and the call does nothing.
// And what the attribution event reads of the room (app/ports/RoomFacts.h): the world's room and
// the player's friend list.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "app/ports/RoomConnection.h"
#include "app/ports/RoomFacts.h"
#include "net/ports/AppPorts.h"

namespace Engine {
class World;
}

namespace Ovani {

class SystemOneButtonDialogController;

class SystemRoomDialogs final : public Network::Ports::IRoomDialogs {
public:
    uint64_t CreateOkDialog(const std::string& title, const std::string& message, std::function<void()> onOk) override;
    void HideDialog(uint64_t handle) override;

private:
    // The dialogs open by handle; the button's action forgets its own first, as the dialog goes
    // back to the manager's cache and may be handed to another message.
    std::map<uint64_t, Engine::Ref<SystemOneButtonDialogController>> open_;
    uint64_t next_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class TransitionRoomScene final : public Network::Ports::ISceneTransition {
public:
    bool TransitionInGameScene() override;
    bool TransitionOutGameScene() override;
};

class RoomBattleAttribution final : public Network::Ports::IAttribution {
public:
    void LogMultiBattleStart(bool isPrivate) override;
};

class RoomFactsOfWorld final : public IRoomFacts {
public:
    explicit RoomFactsOfWorld(Engine::World& world) : world_(world) {}
    bool IsRoomPrivate() const override;
    std::string HostPlayerUserId() const override;
    std::vector<std::string> PlayerUserIds() const override;
    bool IsFriend(const std::string& userId) const override;

private:
    Engine::World& world_;
};

// Gives the world the four, each only where the world has none yet (a test's fake stays).
void InstallRoomAppPorts(Engine::World& world);

// The room as the scene changes and the reboot drive it: only a world that made its room has one
// to load or to close, and a reboot leaves no socket of it open.
class RoomConnectionOfWorld final : public IRoomConnection {
public:
    void BeginLoading() override;
    void Disconnect() override;
};

// Gives the world the room connection, where it has none yet.
void InstallRoomConnection(Engine::World& world);

}  // namespace Ovani
