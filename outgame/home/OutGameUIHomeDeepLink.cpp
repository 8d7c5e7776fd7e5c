// The home frame's deep links: the room or friend link the start-up stored, verified by the
// server and taken up at the end of the arrival chain. A link is outside input: what acts is
// only what the server verified, and no log line names a room or a player.
#include <charconv>
#include <map>
#include <string>
#include <utility>

#include "app/links/Attribution.h"
#include "app/links/SchemeController.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/loop/WaitTimer.h"
#include "net/api/friend/FriendRequests.h"
#include "net/api/game/GameRequests.h"
#include "net/room/AppNetworkManager.h"
#include "outgame/home/OutGameUIHomeFrameWindowPresenter.h"
#include "outgame/ports/OutGameUIPorts.h"

namespace Ovani::OutGame {

using Utility::DeepLinkTrackTag;
using Utility::SchemeMethodType;
using Utility::UserDataManager;

namespace {

// Only these four tags earn a route of their own. Any other tag, including one added later, joins
// as None until it gets a case here.
JoinRoute RouteOf(DeepLinkTrackTag tag) {
    switch (tag) {
        case DeepLinkTrackTag::Qr: return JoinRoute::QR;
        case DeepLinkTrackTag::Line: return JoinRoute::Line;
        case DeepLinkTrackTag::Twitter: return JoinRoute::Twitter;
        case DeepLinkTrackTag::CopiedLink: return JoinRoute::LinkCopy;
        default: return JoinRoute::None;
    }
}

}  // namespace

// Reads the pairs between the first '?' and the '#' after it. For "x?roomid=7&roomid=9#z" the map
// holds roomid with "7" only. Callers treat a missing key like an empty value, so nothing here
// reports an error.
std::map<std::string, std::string> OutGameUIHomeFrameWindowPresenter::QueryOf(const std::string& uri) {
    std::map<std::string, std::string> query;
    const size_t start = uri.find('?');
    if (start == std::string::npos) return query;
    const size_t end = uri.find('#', start);
    // The length leaves out both marks: in "a?b=1#c" start is 1 and end is 5, so 3 characters,
    // "b=1", are taken.
    const std::string text = uri.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    size_t at = 0;
    // With "a=1&b" (size 5) the pairs start at 0 and 4, then at becomes 6 and the loop ends. At
    // equal to the size is still a valid substr position and gives an empty pair, which the
    // empty-key test drops. This happens for an empty query or a trailing '&'.
    while (at <= text.size()) {
        size_t next = text.find('&', at);
        if (next == std::string::npos) next = text.size();
        const std::string pair = text.substr(at, next - at);
        // Only the first '=' splits, so "k=a=b" has the value "a=b". Without one, eq is npos, the
        // whole pair becomes the key and the value stays empty.
        const size_t eq = pair.find('=');
        std::string key, value;
        // A broken escape keeps the pair out: it cannot be the one the server signed.
        if (SchemeController::TryUnescape(pair.substr(0, eq), key) &&
            (eq == std::string::npos || SchemeController::TryUnescape(pair.substr(eq + 1), value)) && !key.empty() &&
            !query.count(key)) {
            query[key] = value;
        }
        at = next + 1;
    }
    return query;
}

// Has the stored link verified, compares the id inside the verified address with the one stored
// beside it, and passes the verified id on to TakeRoomLink or TakeFriendLink. A link refused on
// the way is cleared, so the next arrival does not meet it again.
Engine::Task<void> OutGameUIHomeFrameWindowPresenter::CheckSchemaPamameter() {
    // The coroutine keeps its own share of the flag. After each wait it must be read before any
    // member, since the presenter may have been disposed or destroyed meanwhile.
    std::shared_ptr<bool> alive = alive_;
    UserDataManager& user = UserDataManager::Instance();
    const SchemeMethodType type = user.schemeType;
    if (type == SchemeMethodType::None) co_return;
    // Copied, so the string parsed after the wait is the very one sent for verification, whatever
    // has been stored in between.
    const std::string uri = user.schemeURI;
    if (uri.empty()) {
        user.ResetSchemeParam();
        co_return;
    }
    auto verify = std::make_shared<Api::Game::DeepLinkVerifySignedUriRequest>();
    verify->body.Uri = uri;
    verify->Send();
    Engine::Task<void> verified = verify->Wait();
    co_await verified;
    if (!*alive) co_return;
    // A failed request and a negative answer end alike: the link is used up without a message to
    // the player.
    if (!verify->IsSucceeded() || !verify->ResponseData.Valid) {
        user.ResetSchemeParam();
        co_return;
    }
    // What the server verified is the link's address: its own room id or user code acts, and a
    // stored one that differs (a forwarded link carrying another) drops the link.
    const std::map<std::string, std::string> query = QueryOf(uri);
    if (type == SchemeMethodType::Room) {
        auto it = query.find("roomid");
        // A missing roomid becomes an empty string, which equals an unset stored id. Such a link
        // passes the comparison and ends at the empty check in TakeRoomLink, as a room not found.
        const std::string verifiedRoom = it == query.end() ? std::string() : it->second;
        if (verifiedRoom != user.schemeParamRoomId.value_or(std::string())) {
            Engine::Debug::LogWarning("[Home] the room link's verified address names another room; the link is dropped");
            user.ResetSchemeParam();
            co_return;
        }
        Engine::Task<void> room = TakeRoomLink(verifiedRoom);
        co_await room;
        co_return;
    }
    // Every type other than None and Room is handled as a friend link.
    auto it = query.find("usercode");
    const std::string verifiedCode = it == query.end() ? std::string() : it->second;
    const std::optional<uint64_t> stored = user.schemeParamUserCode;
    const std::optional<uint64_t> parsed = SchemeController::ParseUserCode(verifiedCode);
    // The comparison needs both numbers. With no stored code the verified one acts alone, and a
    // verified code that does not parse goes on as an empty optional, for which TakeFriendLink
    // shows the search error.
    if (parsed && stored && *parsed != *stored) {
        Engine::Debug::LogWarning("[Home] the friend link's verified address names another player; the link is dropped");
        user.ResetSchemeParam();
        co_return;
    }
    Engine::Task<void> friendLink = TakeFriendLink(parsed);
    co_await friendLink;
}

// Fetches the room, checks that its quest can be played now, then asks to join. The outcome
// arrives later through the room events or the timer, so the task ends before the join is decided.
// Refusals on the way go through OnCallbackRoomLeave or OnErrorDailyClearLimitOver, which clear
// the link and show a dialog.
Engine::Task<void> OutGameUIHomeFrameWindowPresenter::TakeRoomLink(std::string roomId) {
    std::shared_ptr<bool> alive = alive_;
    UserDataManager& user = UserDataManager::Instance();
    // Stays up past the end of this task while the join is pending. On the failure paths
    // ShowRoomError takes it down.
    ShowLoading();
    if (roomId.empty()) {
        OnCallbackRoomLeave();
        co_return;
    }
    auto get = std::make_shared<Api::Game::GameGetRoomRequest>();
    get->body.RoomId = roomId;
    get->Send();
    Engine::Task<void> answered = get->Wait();
    co_await answered;
    // The loading window belongs to LoadingWindowManager and outlives this presenter, so it has to
    // come down here too.
    if (!*alive) co_return HideLoading();
    const auto& room = get->ResponseData.Room;
    if (!get->IsSucceeded() || !room) {
        OnCallbackRoomLeave();
        co_return;
    }
    // The room joined is the one the server described, and only when it is the verified one.
    if (room->Id != roomId) {
        Engine::Debug::LogWarning("[Home] the room reply names another room than the link");
        OnCallbackRoomLeave();
        co_return;
    }
    const Master::Quest* quest = user.GetQuest(room->QuestId);
    if (!quest) {
        // A quest this player's data does not hold cannot be played here.
        Engine::Debug::LogWarning("[Home] the room's quest is not in the quest schedule");
        OnCallbackRoomLeave();
        co_return;
    }
    // A group without a schedule at this moment is closed, and the player sees the same message as
    // for a missing room.
    const Master::QuestGroupSchedule* schedule = user.GetQuestGroupSchedule(quest->GroupId, Now());
    if (!schedule) {
        OnCallbackRoomLeave();
        co_return;
    }
    const auto* record = user.GetUserQusetGroup(schedule->QuestGroupId);
    // A limit of 0 means unlimited, and no record means no clears yet. With a limit of 3, a count
    // of 2 may still join and a count of 3 is refused.
    if (record && schedule->DailyClearLimit != 0 && record->DailyClearCount >= schedule->DailyClearLimit) {
        OnErrorDailyClearLimitOver();
        co_return;
    }
    AppNetworkManager& network = AppNetworkManager::Current();
    // Kept as designed: a join refused because a room is already joined takes the room-not-found
    // step, which disconnects that room too.
    if (!network.JoinRoom(room->Id)) {
        OnCallbackRoomLeave();
        co_return;
    }
    // Read before ResetSchemeParam below, while the link's tag is still the stored one.
    AdUtility::MultiJoinRoute() = RouteOf(user.schemeTrackTag);
    // One flag is shared by the join handler, the leave handler and the timer: the first to fire
    // sets it to false and the others then do nothing. roomWait_ only observes it, so
    // OnCallbackRoomLeave and Dispose can end the wait from outside.
    auto pending = std::make_shared<bool>(true);
    roomWait_ = pending;
    // The handler stays in the manager's list after the wait. The alive test comes first because
    // it must not touch this once the presenter is gone.
    network.onRoomJoin.push_back([this, pending, alive] {
        if (!*alive || !*pending) return;
        *pending = false;
        OnCallbackRoomJoin();
    });
    network.onRoomLeave.push_back([this, pending, alive] {
        if (!*alive || !*pending) return;
        *pending = false;
        OnCallbackRoomLeave();
    });
    // From here the link counts as used: a join that later fails or times out is not repeated by
    // the next arrival.
    user.ResetSchemeParam();
    // A join that hears neither event gives up after our time-out (docs/protocol.md), on the
    // wait clock as the room's other time-outs, whatever the frames do.
    joinTimer_ = std::make_shared<Engine::WaitTimer>(
        [this, pending, alive] {
            if (!*alive || !*pending) return;
            Engine::Debug::LogWarning("[Home] the room join was not answered in time");
            *pending = false;
            // The flag is already false, so a leave event caused by the Disconnect inside cannot
            // show the dialog a second time.
            OnCallbackRoomLeave();
        },
        kRoomJoinTimeoutMs, -1);
}

// Reached from the join handler, which has already ended the wait. Stopping the timer here
// releases it early.
void OutGameUIHomeFrameWindowPresenter::OnCallbackRoomJoin() {
    if (joinTimer_) joinTimer_->Dispose();
    UserDataManager::Instance().ResetSchemeParam();
    ShowOnceMade(Lazily(OutGameScreenNames::RoomLobby)).Forget("[Home] ");
}

void OutGameUIHomeFrameWindowPresenter::OnCallbackRoomLeave() {
    // Must come before Disconnect, or a leave event raised by it would enter this method again
    // through the handler set in TakeRoomLink.
    if (auto pending = roomWait_.lock()) *pending = false;
    if (joinTimer_) joinTimer_->Dispose();
    // Looked up as optional because early refusals, such as an empty room id, arrive before
    // TakeRoomLink has asked for the manager.
    if (auto* network = Engine::World::Current().FindOptional<AppNetworkManager>()) network->Disconnect();
    UserDataManager::Instance().ResetSchemeParam();
    ShowRoomError("ルーム検索", "ルームが見つかりませんでした").Forget("[Home] ");
}

// Called before JoinRoom, so a wait or a room ended here is one left over from earlier. The steps
// are those of OnCallbackRoomLeave, in the same order; only the text differs.
void OutGameUIHomeFrameWindowPresenter::OnErrorDailyClearLimitOver() {
    if (auto pending = roomWait_.lock()) *pending = false;
    if (joinTimer_) joinTimer_->Dispose();
    if (auto* network = Engine::World::Current().FindOptional<AppNetworkManager>()) network->Disconnect();
    UserDataManager::Instance().ResetSchemeParam();
    ShowRoomError("確認",
                  "挑戦できる回数に制限のあるステージです\n\n本日挑戦できる回数の制限に達しました\n"
                  "このステージに挑戦できません\n\n<size=20>※AM5:00を過ぎると挑戦回数がリセットされます</size>")
        .Forget("[Home] ");
}

// Takes its texts by value because the task runs on after the caller has returned. The dialog is
// loaded on first use and kept for later errors.
Engine::Task<void> OutGameUIHomeFrameWindowPresenter::ShowRoomError(std::string title, std::string body) {
    std::shared_ptr<bool> alive = alive_;
    try {
        if (!errorDialog_) {
            errorDialog_ = std::make_shared<OutGameUISimpleTextDialogWindowPresenter>();
            Engine::Task<void> load = errorDialog_->LoadWindow();
            co_await load;
        }
    } catch (...) {
        // Without this a failed load would leave the loading window over the home screen. The
        // exception still travels on to the caller.
        HideLoading();
        throw;
    }
    // Comes before the alive check, so the loading window also goes when the presenter is already
    // gone.
    HideLoading();
    if (!*alive) co_return;
    errorDialog_->SetTitle(title);
    errorDialog_->SetBodyText(body);
    Engine::Task<void> show = errorDialog_->Show(true);
    co_await show;
}

// Searches the player by code and opens the found-player window. The link is cleared when the
// search error is shown or once the window has been shown.
Engine::Task<void> OutGameUIHomeFrameWindowPresenter::TakeFriendLink(std::optional<uint64_t> code) {
    std::shared_ptr<bool> alive = alive_;
    UserDataManager& user = UserDataManager::Instance();
    // An unreadable code and the player's own code both end in the search error, with no request
    // sent.
    if (!code || *code == user.MyCode()) {
        OnCallErrorSearchFriend();
        co_return;
    }
    auto search = std::make_shared<Api::Friend::FriendSearchRequest>();
    search->body.UserCode = *code;
    // An empty status never equals PlayerNotFound, so a failure without a status shows nothing
    // here.
    search->onError += [this, alive](std::optional<ErrorStatus> status) {
        if (*alive && status == ErrorStatus::PlayerNotFound) OnCallErrorSearchFriend();
    };
    search->Send();
    Engine::Task<void> answered = search->Wait();
    co_await answered;
    // Kept as designed: after an error other than PlayerNotFound the link stays pending for the
    // next arrival chain.
    if (!*alive || !search->IsSucceeded() || !search->ResponseData.Result) co_return;
    Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> get = Lazily(HomeScreenNames::FriendFound);
    auto found = co_await get;
    if (!*alive || !found) co_return;
    // The window gets the user id from the reply, not the user code that was searched.
    Engine::Task<void> init = InitializeWindow(found.get(), {search->ResponseData.Result->UserId});
    co_await init;
    if (!*alive) co_return;
    Engine::Task<void> show = found->Show(true);
    co_await show;
    // Needs no alive check, as it touches only the singleton.
    user.ResetSchemeParam();
}

void OutGameUIHomeFrameWindowPresenter::OnCallErrorSearchFriend() {
    UserDataManager::Instance().ResetSchemeParam();
    // The presenter and the flag are passed as parameters because a coroutine copies those into
    // its frame. Captures would live in the temporary lambda, which is gone by the time the load
    // resumes.
    [](OutGameUIHomeFrameWindowPresenter* self, std::shared_ptr<bool> alive) -> Engine::Task<void> {
        if (!self->searchErrorDialog_) {
            self->searchErrorDialog_ = std::make_shared<OutGameUISimpleTextDialogWindowPresenter>();
            Engine::Task<void> load = self->searchErrorDialog_->LoadWindow();
            co_await load;
            if (!*alive) co_return;
        }
        self->searchErrorDialog_->SetTitle("検索エラー");
        self->searchErrorDialog_->SetBodyText("プレイヤーIDが間違っているか\n検索したプレイヤーが存在しません");
        Engine::Task<void> show = self->searchErrorDialog_->Show(true);
        co_await show;
    }(this, alive_).Forget("[Home] ");
}

}  // namespace Ovani::OutGame
