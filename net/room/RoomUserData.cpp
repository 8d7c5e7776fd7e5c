/*
 * Answers the room's questions about the signed-in player by reading the UserDataManager singleton
 * at each call, so nothing is cached here and a changed account shows at once. Saving is
 * asynchronous and reports through a callback, and Subscribe and Unsubscribe tie the room to
 * account and profile changes.
 */
#include "net/room/RoomUserData.h"

#include <memory>

#include "data/user/UserDataManager.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

namespace {
Utility::UserDataManager& User() { return Utility::UserDataManager::Instance(); }
}  // namespace

std::string RoomUserData::MyId() const { return User().MyId(); }
std::string RoomUserData::UserName() const { return User().UserName(); }
uint32_t RoomUserData::MyProfileTitleId() const { return User().MyProfileTitleId(); }
std::string RoomUserData::Token() const { return User().token; }

std::string RoomUserData::SelectedUserDeckId() const {
    auto& user = User();
    const auto& decks = user.UserDeckArray();
    const uint32_t index = user.SelectDeckIndex();
    // With 3 decks, index 3 or an empty slot gives the empty id rather than a read past the end.
    if (index >= decks.size() || !decks[index]) return {};
    return decks[index]->UserDeckId;
}

void RoomUserData::SetAndSaveGameData(const std::string& gameId, bool isGuestGame, std::function<void(bool)> done) {
    Engine::Task<bool> save = User().SetAndSaveGameData(gameId, isGuestGame);
    // The lambda holds its own copy of the task, so the result can still be read after this method
    // has returned.
    save.OnCompleted([save, done = std::move(done)] {
        bool saved = false;
        try {
            // Result() rethrows what the save threw; that counts as not saved, so done hears false
            // instead of an exception.
            saved = save.Result();
        } catch (const std::exception&) {
            saved = false;
        }
        done(saved);
    });
}

void RoomUserData::Subscribe(AppNetworkManager& room) {
    User().AddOnChangeUserAccountAction(Engine::Delegate<void()>(&room, &AppNetworkManager::CreateGamePlayer));
    User().AddOnChangeUserProfileAction(Engine::Delegate<void()>(&room, &AppNetworkManager::OnUserProfileChanged));
}

void RoomUserData::Unsubscribe(AppNetworkManager& room) {
    // Removal works by an equal delegate, so object and method must be the same pair as in
    // Subscribe.
    User().RemoveOnChangeUserAccountAction(Engine::Delegate<void()>(&room, &AppNetworkManager::CreateGamePlayer));
    User().RemoveOnChangeUserProfileAction(Engine::Delegate<void()>(&room, &AppNetworkManager::OnUserProfileChanged));
}

}  // namespace Ovani
