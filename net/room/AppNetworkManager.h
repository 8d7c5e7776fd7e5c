#pragma once
// The one object through which a client takes part in a room of up to four players, one per
// world: it creates or joins the room's game channel, holds the own player record and the
// member lists, knows the host and whose turn it is, follows the battle's network state, raises
// the room's events, and decides what follows when the connection, the host, the turn player or
// another member is lost. It also carries the game-event transport (batched, LZ4-wrapped,
// flushed every 0.1 s, run in arrival order once per frame) and the waiting barriers. Without a
// room it answers as a solo battle does: host, own turn while playing, events run locally.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/loop/PlayerLoop.h"
#include "net/api/game/GameRequests.h"
#include "net/room/AppNetworkEvents.h"
#include "net/room/BarrierNames.h"
#include "net/room/GameChannel.h"
#include "net/room/RoomEventRecords.h"
#include "net/room/SocketManager.h"
#include "net/room/events/AppNetworkSenders.h"
#include "net/room/events/RoomLog.h"

namespace Engine {
class World;
}

namespace Ovani {

namespace Network::Ports {
class IRoomUser;
}

using Socket::Channel::ViewPlayerUpdatedType;

class AppNetworkManager final : public Socket::Channel::IGameChannelListener, public AppNetworkEventSenders {
public:
    using Player = Data::Game::Player;
    using Room = Data::Game::Room;
    using UserDeckCard = Utility::UserDeckCard;
    using PlayerList = Socket::Channel::PlayerList;
    using CardList = Socket::Channel::CardList;
    using OrderList = Socket::Channel::OrderList;

    static constexpr const char* TITLE_RESTART_INGAME = "エラー";
    static constexpr const char* MSG_DISCONNECTED = "サーバから切断されました\nソロプレイでゲームを続行します";
    static constexpr const char* MSG_HOST_PLAYER_LEFT = "ホストプレイヤーが離脱しました\nソロプレイでゲームを続行します";
    static constexpr const char* MSG_TURN_PLAYER_LEFT = "操作中のプレイヤーが離脱しました\nソロプレイでゲームを続行します";
    // Shown when a room battle could not start (its game could not be saved or loaded).
    static constexpr const char* MSG_GAME_START_FAILED = "サーバから切断されました";
    static constexpr uint8_t MAX_PLAYERS = 4;
    static constexpr float COMBINED_EVENT_SEND_INTERVAL = 0.1f;
    static constexpr int kCombinedEventsBufferSize = 64000;
    // Messages waiting to run; past this many the room is lost rather than memory.
    static constexpr size_t kMaxReceiveQueue = 4096;
    // What one member may have waiting to run: a flooding member never crowds out the others.
    static constexpr size_t kMaxReceiveQueuePerMember = kMaxReceiveQueue / MAX_PLAYERS;
    // The barriers one other member may have arrived at and this client not yet passed.
    static constexpr size_t kMaxPendingArrivalsPerMember = 64;
    // A battle is at most a barrier or two ahead of another client: arrivals past this many
    // open barriers hold the receive queue no longer.
    static constexpr size_t kHoldingArrivalsPerMember = 2;

    enum class State : int32_t { Wait = 0, Load = 1, Play = 2, End = 3 };

    struct GameEventBinary {
        AppNetworkEventCode eventCode;
        std::vector<uint8_t> bytes;
        std::string senderId;
    };

    explicit AppNetworkManager(Engine::World& world);
    ~AppNetworkManager() override;
    AppNetworkManager(const AppNetworkManager&) = delete;
    AppNetworkManager& operator=(const AppNetworkManager&) = delete;

    // The world's room (made on first use).
    static AppNetworkManager& Of(Engine::World& world);
    static AppNetworkManager& Current();

    // --- room events; subscribers of all six are dropped by Disconnect, of onRoomLeave after
    // each firing. A subscriber that throws is logged; the others still run.
    std::vector<std::function<void()>> onRoomCreate;
    std::vector<std::function<void()>> onRoomJoin;
    std::vector<std::function<void(const PlayerList&, const CardList&, const OrderList&, ViewPlayerUpdatedType, const std::string&)>>
        onRoomMemberUpdate;
    std::vector<std::function<void(const Player&, int32_t)>> onRoomStamp;
    std::vector<std::function<void(const Room&)>> onRoomUpdate;
    std::vector<std::function<void()>> onRoomLeave;
    // Every member has arrived at the waiting barrier of this name (heard when the last arrival
    // comes in, or the departure of the last member it waited for, before any event that follows
    // it); heard once each time the barrier is waited at.
    std::vector<std::function<void(std::string_view)>> onWaitingStateComplete;

    // --- queries
    bool IsMultiplay() const { return mJoinedGameChannel != nullptr; }
    bool IsOnline() const;
    bool IsHost() const;
    bool IsMyTurn() const;
    bool CheckOwnUserID(const std::string& userId) const { return userId == mSelfPlayer.UserId; }
    bool CheckHostUserID(const std::string& userId) const { return IsMultiplay() && userId == mHostUserId; }
    bool IsRoomPrivate() const;
    std::string RoomID() const;
    uint32_t QuestID() const;
    const Player* OwnGamePlayer() const;
    PlayerGameState SelfPlayerState() const;
    int SelfPlayerID() const;
    std::string HostPlayerName() const;
    std::string HostPlayerUserId() const;
    const PlayerList& Players() const { return *players_; }
    const CardList& PlayerCards() const { return *playerCards_; }
    const OrderList& DeckOrders() const { return *deckOrders_; }
    State state() const { return mState; }
    const std::string& hostUserId() const { return mHostUserId; }
    // Who plays for the member `userId` at the place in the receive queue reached now: the member
    // itself while it is one there, or once its departure's place is behind, the host (empty when
    // the host has left too), as the member's slots go to the host there. Every client reaches
    // the same places in the same order whenever the news of a departure came to it, so a judge
    // of who may send for a member asks this, not the members as the news left them.
    std::string PlayedBy(const std::string& userId) const;
    const Player& selfPlayer() const { return mSelfPlayer; }
    const std::shared_ptr<Socket::Channel::GameChannel>& joinedGameChannel() const { return mJoinedGameChannel; }
    // The battle's slots as they were dealt: the turn order with every slot the host took over
    // from a member who left given back to that member (empty without an order). Every client
    // holds the same, whenever it heard of a departure; what is shared by the room and hangs on
    // who plays which slot (the timing gauge's members, the union vorch's turn member) reads it.
    std::vector<Api::Game::PlayerInfo> DealtOrder() const;
    void DealtOrder(std::vector<Api::Game::PlayerInfo>& into) const;
    // The card slots' owners as the room named them when its last game started: slot k is the
    // member at place k of the deck order then (empty before any game started, or when the order
    // named a seat no member held). The server deals its order afresh when a member leaves, and
    // each client hears of that at a moment of its own, early or late in its loading; the game's
    // slots stay as they were dealt, so only this is the same on every client.
    const std::vector<Api::Game::PlayerInfo>& GameStartSlots() const { return mGameStartSlots; }

    // --- room operations
    bool CreateRoom(const std::string& roomId, uint32_t questId, bool isPrivate);
    bool JoinRoom(const std::string& roomId);
    void SetPlayerParameter();
    void UpdatePlayerParameter();
    void SetPlayerState(PlayerGameState state);
    void UpdateDeckOrder(const OrderList& order);
    void SetRoomPrivate(bool isPrivate);
    void OutGameSendStamp(int32_t stampId);
    void Disconnect();
    // Rebuilds the own record from the user data (the account changed); nothing while online.
    void CreateGamePlayer();
    // The profile changed: only the profile title is refreshed.
    void OnUserProfileChanged();

    // --- battle hooks
    void OnLoadingBegin();
    void OnLoadingEnd();
    void OnGameEnd();
    // The restart dialog's OK.
    void RestartIngame();

    // --- game-event transport
    template <class T>
    void SendGameEventBinary(AppNetworkEventCode eventCode, const T& content, ChannelMessageReceiverGroup receiverGroup);
    void FlushCombinedEvents();
    void GameEventBinaryInternal(int eventCode, std::vector<uint8_t> bytes, ChannelMessageReceiverGroup receiverGroup);
    AppNetworkEventExecutor& EventExecutor() { return executor_; }
    // The per-frame receive step and the late timed flush (the loop runs them).
    void ProcessReceivedEvents();
    void LateFlush(float deltaTime);
    size_t receiveQueueSize() const { return mProcessingGameEventBinaries.size(); }
    size_t batchedEventCount() const { return mCombinedEventsParameter.events ? mCombinedEventsParameter.events->size() : 0; }
    float sendTimer() const { return mCombinedEventsSendTimer; }

    // --- waiting barriers, by name (WaitingStateName gives the name of a state of an enum)
    void StartWaitingState(std::string_view stateName);
    bool IsWaitingStateReady(std::string_view stateName);
    void EndWaitingState(std::string_view stateName);
    template <BarrierEnum E>
    void StartWaitingState(E state) { StartWaitingState(WaitingStateName(state)); }
    template <BarrierEnum E>
    bool IsWaitingStateReady(E state) { return IsWaitingStateReady(WaitingStateName(state)); }
    template <BarrierEnum E>
    void EndWaitingState(E state) { EndWaitingState(WaitingStateName(state)); }
    void OnStartWaitingState(const std::string& userId, const std::string& stateName);
    size_t BarriersWaitedAt(const std::string& userId) const;
    // Every member as the room now knows them (one who left is not waited for once the departure's
    // place in the receive queue is reached) has arrived at the open barrier of this name: it is complete, though it stays listed until the client's battle
    // passes it. False for a barrier nobody waits at.
    bool HasEveryMemberArrived(std::string_view stateName) const;
    // The same without the members whose departure's place is still ahead in the queue: such a
    // barrier waits only for this client's own frames to reach that place, not for the sockets.
    bool HasEveryRemainingMemberArrived(std::string_view stateName) const;
    const std::map<std::string, std::vector<std::string>, std::less<>>& waitingStates() const { return mWaitingStateReadyUserIds; }

    // --- from the game channel and the socket manager
    void OnRoomCreate() override;
    void OnRoomJoin() override;
    void OnRoomMemberUpdate(const PlayerList& players, const CardList& cards, const OrderList& order, ViewPlayerUpdatedType viewType,
                            const std::string& userId) override;
    void OnRoomStamp(const Player& sender, int32_t stampId) override;
    void OnRoomUpdate(const Room& room) override;
    void OnRoomLeave() override;
    void OnGameEventBinary(uint16_t eventCode, std::vector<uint8_t> bytes, const std::string& senderId) override;
    void OnGameEventCodeOutOfRange(int32_t eventCode, const std::string& senderId) override;
    void OnGameStarted(const std::string& gameId) override;

    Network::SocketManager& socketManager() { return socketManager_; }
    Engine::World& world() { return world_; }
    // The room's rate-limited lines about what its peers sent.
    RoomLog& roomLog() { return roomLog_; }
    bool restartDialogOpen() const { return mIngameRestartDialog != 0; }

private:
    void SendGameEventCore(AppNetworkEventCode eventCode, ChannelMessageReceiverGroup receiverGroup, const void* content,
                           std::type_index type, int (*serialize)(const void* content, std::vector<uint8_t>& scratch));
    void RunLocal(AppNetworkEventCode eventCode, const void* content, std::type_index type);
    bool JoinChannel(const std::shared_ptr<Socket::Channel::GameChannel>& channel);
    bool EnterRoom(const std::string& roomId, const std::function<std::shared_ptr<Socket::Channel::GameChannel>()>& makeChannel);
    const Player* HostPlayer() const;
    void CheckMultiplayState(bool playing);
    // The slots of members neither among `members` nor in the room now go to the host; a lost host
    // or turn player loses the room instead.
    void TakeOverLeavers(const std::vector<std::string>& members, bool playing);
    void LoseRoom(const char* warning, const char* message, bool playing);
    void OpenRestartDialog(const char* message);
    void ClearBatch();
    void TakeChannelLists();
    void ReachMemberChanges();
    bool HearComplete(std::string_view stateName);
    bool IsMember(const std::string& userId) const;
    // Among `members` (those a change reached named) or a member now (who joined since).
    bool PresentAmong(const std::vector<std::string>& members, const std::string& userId) const;
    bool EveryMemberAmong(const std::vector<std::string>& arrived) const;
    Network::Ports::IRoomUser* User() const;
    template <class... A, class F>
    static void Fire(std::vector<F>& subscribers, const char* what, A&&... args);

    Engine::World& world_;
    Network::SocketManager& socketManager_;
    std::unique_ptr<Network::Ports::IRoomUser> defaultUser_;
    Engine::PlayerLoop::HandlerId updateHandler_ = 0;
    Engine::PlayerLoop::HandlerId lateHandler_ = 0;
    AppNetworkEventExecutor executor_;

    std::shared_ptr<PlayerList> players_ = std::make_shared<PlayerList>();
    std::shared_ptr<CardList> playerCards_ = std::make_shared<CardList>();
    std::shared_ptr<OrderList> deckOrders_ = std::make_shared<OrderList>();
    Player mSelfPlayer;
    std::shared_ptr<Socket::Channel::GameChannel> mJoinedGameChannel;
    State mState = State::Wait;
    std::string mHostUserId;
    std::map<std::string, std::vector<std::string>, std::less<>> mWaitingStateReadyUserIds;
    // The open barriers already heard complete (until this client's battle passes them).
    std::set<std::string, std::less<>> mHeardCompleteStates;
    // Members whose barrier arrivals were forgotten as a flood: theirs hold the queue no longer
    // until one of them completes a barrier.
    std::vector<std::string> mFloodingUserIds;
    uint64_t mIngameRestartDialog = 0;
    // The slots of this battle the host took over: each slot's dealt owner, and whom it went to.
    struct TakenOverSlot {
        Api::Game::PlayerInfo dealt;
        std::string takenBy;
    };
    std::map<size_t, TakenOverSlot> mTakenOverSlots;
    std::vector<Api::Game::PlayerInfo> mGameStartSlots;

    CombinedEventsParameter mCombinedEventsParameter;
    std::shared_ptr<std::vector<uint8_t>> mCombinedEventsBuffer;
    std::vector<uint8_t> mSerializeScratch;  // each payload is written here, then copied
    int mCombinedEventsBufferCount = 0;
    float mCombinedEventsSendTimer = 0;
    std::deque<GameEventBinary> mProcessingGameEventBinaries;
    std::map<std::string, size_t, std::less<>> mQueuedPerSender;  // of mProcessingGameEventBinaries
    // A change of the members takes effect on the barriers at its place in the room's order: the
    // events queued before it run first. Places as counts of the events taken from the queue.
    // Until its place is reached, a member it drops is still waited for: the battle passes no
    // barrier before what that member sent before leaving has run.
    struct MemberChange {
        uint64_t queuedAt = 0;
        std::vector<std::string> members;
    };
    uint64_t mQueueTaken = 0;
    std::deque<MemberChange> mMemberChanges;
    std::vector<std::string> mReachedMembers;  // as the last change reached named them
    // When this client's battle arrived at each open barrier, as a count of its own arrivals:
    // barriers one change completes together are heard in that order, the same on every client.
    std::map<std::string, uint64_t, std::less<>> mOwnArrivalAt;
    uint64_t mOwnArrivals = 0;
    bool mPendProcessingGameEventBinary = false;
    RoomLog roomLog_;
};

}  // namespace Ovani
