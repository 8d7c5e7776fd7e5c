/*
 * Adapts the room's ports to the application: dialogs, scene changes, the battle-start event, and
 * facts about the room and its players. The two Install functions place the adapters in a world.
 * The adapters look up the manager or room they need at the time of the call, so they can be
 * installed before those services exist. Only SystemRoomDialogs keeps changing state: a table of
 * open dialogs that CreateOkDialog fills and that a press or HideDialog empties.
 */
#include "app/boot/RoomAppPorts.h"

#include <string>

#include "app/links/Attribution.h"
#include "app/scene/TransitionManager.h"
#include "app/system/dialog/SystemDialogController.h"
#include "app/system/dialog/SystemDialogManager.h"
#include "engine/core/Debug.h"
#include "data/user/UserDataManager.h"
#include "engine/core/World.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

uint64_t SystemRoomDialogs::CreateOkDialog(const std::string& title, const std::string& message,
                                           std::function<void()> onOk) {
    // Handles count up from 1, so the first dialog gets 1 and the second 2. One is returned even
    // when no dialog could be shown; it then has no entry in open_, and HideDialog does nothing
    // with it.
    const uint64_t handle = ++next_;
    SystemDialogManager* manager = SystemDialogManager::Instance();
    if (!manager) {
        Engine::Debug::LogError("SystemDialog: no dialog service; the dialog \"" + title + "\" is not shown");
        return handle;
    }
    // The dialog may outlive this object. alive_ goes away with the object, so the lock then fails
    // and the press leaves open_ alone, but onOk still runs.
    std::weak_ptr<bool> alive = alive_;
    auto pressed = [this, alive, handle, onOk = std::move(onOk)] {
        // Erasing before onOk also means that a HideDialog with this handle from inside onOk finds
        // nothing and returns.
        if (auto a = alive.lock(); a && *a) open_.erase(handle);
        if (onOk) onOk();
    };
    if (SystemOneButtonDialogController* dialog = manager->CreateOkDialog(title, message, std::move(pressed))) {
        open_[handle] = Engine::Ref(dialog);
    }
    return handle;
}

// An unknown handle, or one already pressed or hidden, is ignored. onOk is not called from here.
void SystemRoomDialogs::HideDialog(uint64_t handle) {
    auto it = open_.find(handle);
    if (it == open_.end()) return;
    // Copied out first, since the erase makes the iterator invalid.
    Engine::Ref<SystemOneButtonDialogController> dialog = it->second;
    open_.erase(it);
    SystemDialogManager* manager = SystemDialogManager::Instance();
    if (SystemOneButtonDialogController* d = dialog.get(); d && manager) manager->HideDialog(d, false).Forget("SystemDialog: ");
}

namespace {
// The application's transition service, or null with a line naming the scene not loaded.
TransitionManager* Transitions(const char* scene) {
    TransitionManager* transitions = TransitionManager::Instance();
    if (!transitions) {
        Engine::Debug::LogError(std::string("TransitionManager: no transition service; the ") + scene + " is not loaded");
    }
    return transitions;
}
}  // namespace

bool TransitionRoomScene::TransitionInGameScene() {
    TransitionManager* transitions = Transitions("battle scene");
    // False means either that there is no transition manager or that the manager refused the
    // change.
    return transitions && transitions->TransitionInGameScene();
}

bool TransitionRoomScene::TransitionOutGameScene() {
    TransitionManager* transitions = Transitions("out-game scene");
    return transitions && transitions->TransitionOutGameScene();
}

// The event reads whether the room is private from the room itself (AdUtility's room facts).
void RoomBattleAttribution::LogMultiBattleStart(bool /*isPrivate*/) { AdUtility::LogMultiBattleStart(); }

// A world without a room answers as not private, with an empty host id and an empty player list,
// so callers need no check of their own.
bool RoomFactsOfWorld::IsRoomPrivate() const {
    const auto* room = world_.Find<AppNetworkManager>();
    return room && room->IsRoomPrivate();
}

std::string RoomFactsOfWorld::HostPlayerUserId() const {
    const auto* room = world_.Find<AppNetworkManager>();
    return room ? room->HostPlayerUserId() : std::string();
}

std::vector<std::string> RoomFactsOfWorld::PlayerUserIds() const {
    std::vector<std::string> ids;
    if (const auto* room = world_.Find<AppNetworkManager>()) {
        for (const auto& player : room->Players()) ids.push_back(player.UserId);
    }
    return ids;
}

bool RoomFactsOfWorld::IsFriend(const std::string& userId) const {
    // UserDataManager::Instance() takes no world, so world_ is made the current one for the length
    // of the search.
    Engine::World::Scope scope(world_);
    for (const auto& friendInfo : Utility::UserDataManager::Instance().FriendInfoList()) {
        if (friendInfo.UserId == userId) return true;
    }
    return false;
}

void InstallRoomAppPorts(Engine::World& world) {
    namespace Ports = Network::Ports;
    if (!world.FindOptional<Ports::IRoomDialogs>()) world.Provide<Ports::IRoomDialogs>(std::make_shared<SystemRoomDialogs>());
    if (!world.FindOptional<Ports::ISceneTransition>()) {
        world.Provide<Ports::ISceneTransition>(std::make_shared<TransitionRoomScene>());
    }
    if (!world.FindOptional<Ports::IAttribution>()) {
        world.Provide<Ports::IAttribution>(std::make_shared<RoomBattleAttribution>());
    }
    // These facts hold a reference to the world, so they must not be used after it is gone; the
    // other three adapters hold none.
    if (!world.FindOptional<IRoomFacts>()) world.Provide<IRoomFacts>(std::make_shared<RoomFactsOfWorld>(world));
}

void RoomConnectionOfWorld::BeginLoading() {
    // The room is looked up at the call, so one made after the installation is found too.
    if (auto* room = Engine::World::Current().Find<AppNetworkManager>()) room->OnLoadingBegin();
}

void RoomConnectionOfWorld::Disconnect() {
    if (auto* room = Engine::World::Current().Find<AppNetworkManager>()) room->Disconnect();
}

void InstallRoomConnection(Engine::World& world) {
    if (!world.FindOptional<IRoomConnection>()) world.Provide<IRoomConnection>(std::make_shared<RoomConnectionOfWorld>());
}

}  // namespace Ovani
